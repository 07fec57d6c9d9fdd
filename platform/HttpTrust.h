#pragma once
// The certificates an https transfer trusts: the system bundle and folder
// that curl would read itself, and the extra CA file. Each file is parsed
// once and again only when it changes, and each combination of files makes
// one store that every transfer shares. Parsing the bundle takes tens of
// milliseconds, and under the sanitizers on a busy machine seconds.
#include <memory>
#include <string>

typedef struct x509_store_st X509_STORE;

namespace platform {

struct TrustedFiles {
    std::string bundle; // PEM; empty: none
    std::string folder; // hashed certificate folder, read lazily; empty: none
    std::string extraCa;
};

// Nothing when a file cannot be read or holds no certificate; unreadable then
// names it. Safe to call from several threads at once.
std::shared_ptr<X509_STORE> trustStore(const TrustedFiles &files, std::string &unreadable);

} // namespace platform
