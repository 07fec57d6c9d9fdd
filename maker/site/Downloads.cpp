#include "maker/site/Downloads.h"

#include "maker/site/StandInInstaller.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace maker::site {

namespace {

// The addresses the programs download from, below the data folder's
// "downloads" folder.
constexpr const char *kCatalogueSetup = "cp/brixo/Setup_CatalogPDF2011_Ver190219.exe";
constexpr const char *kUpdate = "BRIXOW/Brixo_Upd1xx_243.exe";
// Each name is both the path under downloads/ and, with a leading slash, the served address.
constexpr const char *kDownloads[] = {kCatalogueSetup, kUpdate};

// Lets unique_ptr release OpenSSL objects through their own free functions.
template <class T, void (*Free)(T *)> struct Deleter {
    void operator()(T *p) const { Free(p); }
};

// A missing or unreadable file yields an empty string.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::string signDetached(const std::string &data, const std::string &certFile, const std::string &keyFile)
{
    const std::string certPem = readFile(certFile);
    const std::string keyPem = readFile(keyFile);
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> certBio(
        BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size())));
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> keyBio(
        BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size())));
    std::unique_ptr<X509, Deleter<X509, X509_free>> cert(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    // If either file is missing or is not PEM, its pointer stays null and this throws.
    if (!cert || !key)
        throw std::runtime_error("cannot read the publisher certificate or key");
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> in(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
    std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>> cms(
        CMS_sign(cert.get(), key.get(), nullptr, in.get(), CMS_DETACHED | CMS_BINARY));
    if (!cms)
        throw std::runtime_error("cannot sign the download");
    unsigned char *der = nullptr;
    // With der null, i2d allocates the buffer itself. It is copied into out and then released with
    // OPENSSL_free.
    const int length = i2d_CMS_ContentInfo(cms.get(), &der);
    if (length <= 0)
        throw std::runtime_error("cannot write the signature");
    std::string out(reinterpret_cast<const char *>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return out;
}

void addDownloads(HttpRouter &router, SiteContext &site)
{
    namespace fs = std::filesystem;
    const std::string root = site.dataDir + "/downloads/";
    for (const char *name : kDownloads) {
        const fs::path file = root + name;
        // Existing files are left as they are, so a test can place its own payload before start.
        if (!fs::exists(file)) {
            fs::create_directories(file.parent_path());
            std::ofstream out(file, std::ios::binary);
            if (std::string_view(name) == kUpdate)
                out << standInInstaller();
            else
                out << "Brixo stand-in test payload: " << name << "\n";
        }
        const std::string path = std::string("/") + name;
        router.Get(path, [file = file.string()](const httplib::Request &, httplib::Response &res) {
            // The file is checked on every request, so removing it later gives 404 rather than an
            // empty body.
            if (!std::filesystem::is_regular_file(file)) {
                res.status = 404;
                return;
            }
            res.set_content(readFile(file), "application/octet-stream");
        });
        // site is captured by reference and must outlive the router.
        router.Get(path + ".p7s", [&site, file = file.string()](const httplib::Request &, httplib::Response &res) {
            if (!std::filesystem::is_regular_file(file)) {
                res.status = 404;
                return;
            }
            // Signed when asked, so that a payload swapped in by a test is
            // covered too.
            res.set_content(signDetached(readFile(file), site.certs.publisherCert, site.certs.publisherKey),
                            "application/pkcs7-signature");
        });
    }
}

} // namespace maker::site
