#include "maker/server/LocalCertificates.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace maker {

namespace {

// Lets unique_ptr release OpenSSL objects through their own free functions.
template <class T, void (*Free)(T *)> struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// Every failure here ends the set-up with a runtime_error whose text starts with the same prefix.
[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error("certificate set-up: " + what);
}

KeyPtr newKey()
{
    // Every key here is an elliptic-curve key on the P-256 curve.
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        fail("cannot create a key");
    return key;
}

void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context names the issuer and subject certificates, so values such as "hash" and
    // "keyid:always" are computed from their keys.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1))
        fail(std::string("cannot add the extension ") + value);
    X509_EXTENSION_free(ext);
}

enum class CertKind { Authority, Server, Publisher };

CertPtr newCertificate(EVP_PKEY *key, const char *commonName, X509 *issuer, EVP_PKEY *issuerKey, long days,
                       CertKind kind)
{
    CertPtr cert(X509_new());
    // Version value 2 means X.509 version 3, which the extensions need.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the 16-byte serial a positive ASN.1 integer.
    serial[0] &= 0x7F;
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // The certificate is valid from one hour back. Days count whole days, so 825 gives 71,280,000
    // seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Brixo stand-in"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1,
                               0);
    // With no issuer the certificate is self-signed: its issuer name is its own subject, and its
    // own key signs it.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : cert.get();
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (kind == CertKind::Server) {
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    } else if (kind == CertKind::Publisher) {
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "codeSigning");
    } else {
        // pathlen:0 lets the authority sign end certificates but no further authorities.
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    if (!X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()))
        fail("cannot sign the certificate");
    return cert;
}

std::FILE *openForWriting(const std::string &path, bool secret)
{
    // Keys are created 0600 and certificates 0644. The mode applies only when open creates the
    // file; an existing file is truncated and keeps its permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    std::FILE *f = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (!f) {
        if (fd >= 0)
            ::close(fd);
        fail("cannot write " + path);
    }
    return f;
}

void writeKey(const std::string &path, EVP_PKEY *key)
{
    std::FILE *f = openForWriting(path, true);
    const bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose is checked too, since buffered PEM text can fail only when it is flushed.
    if (std::fclose(f) != 0 || !ok)
        fail("cannot write " + path);
}

void writeCert(const std::string &path, X509 *cert)
{
    std::FILE *f = openForWriting(path, false);
    const bool ok = PEM_write_X509(f, cert) == 1;
    if (std::fclose(f) != 0 || !ok)
        fail("cannot write " + path);
}

KeyPtr readKey(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        fail("cannot read " + path);
    // No password callback is given, matching writeKey, which writes keys unencrypted.
    KeyPtr key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    if (!key)
        fail("cannot read the key " + path);
    return key;
}

CertPtr readCert(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        fail("cannot read " + path);
    CertPtr cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    if (!cert)
        fail("cannot read the certificate " + path);
    return cert;
}

// The CA's revocation list, naming the revoked certificate.
void writeRevocationList(const std::string &path, X509 *ca, EVP_PKEY *caKey, X509 *revoked)
{
    std::unique_ptr<X509_CRL, Deleter<X509_CRL, X509_CRL_free>> crl(X509_CRL_new());
    std::unique_ptr<X509_REVOKED, Deleter<X509_REVOKED, X509_REVOKED_free>> entry(X509_REVOKED_new());
    // The revocation time is one hour back, like notBefore, and the next update is 825 days ahead.
    std::unique_ptr<ASN1_TIME, Deleter<ASN1_TIME, ASN1_TIME_free>> when(X509_gmtime_adj(nullptr, -3600));
    std::unique_ptr<ASN1_TIME, Deleter<ASN1_TIME, ASN1_TIME_free>> next(X509_gmtime_adj(nullptr, 825L * 24 * 3600));
    if (!crl || !entry || !when || !next || !X509_CRL_set_version(crl.get(), X509_CRL_VERSION_2) ||
        !X509_CRL_set_issuer_name(crl.get(), X509_get_subject_name(ca)) || !X509_CRL_set1_lastUpdate(crl.get(), when.get()) ||
        !X509_CRL_set1_nextUpdate(crl.get(), next.get()) ||
        !X509_REVOKED_set_serialNumber(entry.get(), X509_get_serialNumber(revoked)) ||
        !X509_REVOKED_set_revocationDate(entry.get(), when.get()) || !X509_CRL_add0_revoked(crl.get(), entry.get()))
        fail("cannot make the revocation list");
    (void)entry.release(); // the list owns it now
    // Entries are sorted by serial before the list is signed, so the signature covers the final
    // order.
    if (!X509_CRL_sort(crl.get()) || !X509_CRL_sign(crl.get(), caKey, EVP_sha256()))
        fail("cannot sign the revocation list");
    std::FILE *f = openForWriting(path, false);
    const bool ok = PEM_write_X509_CRL(f, crl.get()) == 1;
    if (std::fclose(f) != 0 || !ok)
        fail("cannot write " + path);
}

} // namespace

CertificateFiles ensureCertificates(const std::string &dataDir)
{
    namespace fs = std::filesystem;
    const CertificateFiles files{dataDir + "/ca.pem",
                                 dataDir + "/server.pem",
                                 dataDir + "/server.key",
                                 dataDir + "/publisher.pem",
                                 dataDir + "/publisher.key",
                                 dataDir + "/publisher-revoked.pem",
                                 dataDir + "/publisher-revoked.key",
                                 dataDir + "/crl.pem"};
    const std::string caKeyPath = dataDir + "/ca.key";
    // If either half of the authority is missing, a new one is made, and the issued certificates
    // are deleted so that issue makes them again under its key.
    if (!fs::exists(files.caCert) || !fs::exists(caKeyPath)) {
        KeyPtr caKey = newKey();
        CertPtr ca = newCertificate(caKey.get(), "Brixo local test CA", nullptr, nullptr, 3650, CertKind::Authority);
        writeKey(caKeyPath, caKey.get());
        writeCert(files.caCert, ca.get());
        fs::remove(files.serverCert);
        fs::remove(files.publisherCert);
        fs::remove(files.revokedPublisherCert);
    }
    // A certificate of the CA, unless it is there with its key; true when made.
    const auto issue = [&](const std::string &certPath, const std::string &keyPath, const char *name, CertKind kind) {
        if (fs::exists(certPath) && fs::exists(keyPath))
            return false;
        // The authority's key and certificate are read from disk each time, whether they were just
        // written or left from an earlier run.
        KeyPtr caKey = readKey(caKeyPath);
        CertPtr ca = readCert(files.caCert);
        KeyPtr key = newKey();
        CertPtr cert = newCertificate(key.get(), name, ca.get(), caKey.get(), 825, kind);
        writeKey(keyPath, key.get());
        writeCert(certPath, cert.get());
        return true;
    };
    issue(files.serverCert, files.serverKey, "localhost", CertKind::Server);
    issue(files.publisherCert, files.publisherKey, kPublisherName, CertKind::Publisher);
    // A newly issued revoked certificate has a new serial, so the old list is deleted and rebuilt
    // to name it.
    if (issue(files.revokedPublisherCert, files.revokedPublisherKey, kPublisherName, CertKind::Publisher))
        fs::remove(files.crl);
    // A missing list is built from the files now on disk.
    if (!fs::exists(files.crl))
        writeRevocationList(files.crl, readCert(files.caCert).get(), readKey(caKeyPath).get(),
                            readCert(files.revokedPublisherCert).get());
    return files;
}

} // namespace maker
