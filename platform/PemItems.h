#pragma once
// The certificates and revocation lists of a PEM file, read as
// X509_STORE_load_file reads them, for every store of the programs that
// takes an extra file: the HTTP client's (the "CAFile" setting) and the
// installer's signature check (that file and the "CRLFile" setting).
#include <openssl/types.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

class PemItems {
public:
    PemItems() = default;
    PemItems(const PemItems &) = delete;
    PemItems &operator=(const PemItems &) = delete;
    ~PemItems();

    // Nothing when the file cannot be read or holds no item.
    static std::shared_ptr<const PemItems> read(const std::string &path);

    // Adds the certificates (as trusted) and the revocation lists.
    bool addTo(X509_STORE *store) const;
    // Adds the revocation lists only, so that a list file adds no trust.
    bool addCrlsTo(X509_STORE *store) const;
    bool hasCrls() const { return !crls_.empty(); }

private:
    std::vector<X509 *> certs_;
    std::vector<X509_CRL *> crls_;
};

// A PEM file parsed once and again only when it changes: the system bundle
// takes tens of milliseconds to parse, and every https transfer with an
// extra CA file needs it. Nothing when the file is missing or holds no item.
std::shared_ptr<const PemItems> pemItems(const std::string &path);

} // namespace platform
