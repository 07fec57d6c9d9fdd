/*
 * Makes a throw-away certificate authority and a server certificate signed by it with OpenSSL, and
 * writes both, plus the server's private key, as PEM files. makeTestCertificates builds the CA
 * with makeCert, then the server certificate with the CA as issuer, and writes the three files
 * with writePem. Every OpenSSL step is passed through check, so the first failing call throws
 * std::runtime_error naming that step; the keys and certificates are held in unique_ptrs, so a
 * throw frees them.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace testsupport {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// Turns a failed OpenSSL step into std::runtime_error("test certificates: " + what).
void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

Key newKey()
{
    // An elliptic-curve key on the P-256 curve; null when generation fails.
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509 *cert, X509V3_CTX *ctx, int nid, const char *value)
{
    // The context gives the issuer and subject certificates that value forms such as "hash" and
    // "keyid:always" are worked out from.
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    check(ext != nullptr, "extension");
    const int added = X509_add_ext(cert, ext, -1);
    // Freed before the check, so that a failed add does not leak the extension when check throws.
    X509_EXTENSION_free(ext);
    check(added == 1, "add extension");
}

// A certificate for key, signed by issuerKey (issuer null: self-signed).
Cert makeCert(EVP_PKEY *key, const char *commonName, long serial, X509 *issuer, EVP_PKEY *issuerKey,
              const std::initializer_list<std::pair<int, const char *>> &extensions)
{
    Cert cert(X509_new(), &X509_free);
    check(cert != nullptr, "certificate");
    X509 *c = cert.get();
    // The version field counts from zero: 2 is an X.509 v3 certificate, which extensions need.
    check(X509_set_version(c, 2) == 1, "version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1, "serial");
    // Valid from an hour ago, so that small clock differences do not make it not yet valid, until
    // 30 days on (30 × 24 × 3600 = 2,592,000 seconds).
    check(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr, "not before");
    check(X509_gmtime_adj(X509_getm_notAfter(c), 30L * 24 * 3600) != nullptr, "not after");
    check(X509_set_pubkey(c, key) == 1, "public key");
    X509_NAME *name = X509_get_subject_name(c);
    check(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Brixo Tests"),
                                     -1, -1, 0) == 1,
          "name");
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1,
                                     -1, 0) == 1,
          "name");
    // The subject name is complete by now, so a self-signed certificate copies its full O and CN
    // as its issuer name.
    X509 *signer = issuer ? issuer : c;
    check(X509_set_issuer_name(c, X509_get_subject_name(signer)) == 1, "issuer");
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, signer, c, nullptr, nullptr, 0);
    for (const auto &[nid, value] : extensions)
        addExtension(c, &ctx, nid, value);
    // With no issuer key, the certificate is signed with its own key.
    check(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return cert;
}

void writePem(const std::string &path, X509 *cert, EVP_PKEY *key)
{
    // The file is closed when bio goes out of scope; a certificate alone, a key alone or both in
    // that order may be written.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "w"), &BIO_free);
    check(bio != nullptr, "open output file");
    if (cert)
        check(PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
    if (key)
        check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
}

} // namespace

TestCertificates makeTestCertificates(const std::string &folder)
{
    Key caKey = newKey();
    // The CA's subject key identifier is what the server's "keyid:always" authority key identifier
    // takes its value from.
    Cert ca = makeCert(caKey.get(), "Brixo Test CA", 1, nullptr, nullptr,
                       {{NID_basic_constraints, "critical,CA:TRUE"},
                        {NID_key_usage, "critical,keyCertSign,cRLSign"},
                        {NID_subject_key_identifier, "hash"}});
    Key serverKey = newKey();
    Cert server = makeCert(serverKey.get(), "localhost", 2, ca.get(), caKey.get(),
                           {{NID_basic_constraints, "critical,CA:FALSE"},
                            {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                            {NID_ext_key_usage, "serverAuth"},
                            {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                            {NID_subject_key_identifier, "hash"},
                            {NID_authority_key_identifier, "keyid:always"}});
    TestCertificates files{folder + "/test-ca.pem", folder + "/server-cert.pem", folder + "/server-key.pem"};
    writePem(files.caCertFile, ca.get(), nullptr);
    writePem(files.serverCertFile, server.get(), nullptr);
    writePem(files.serverKeyFile, nullptr, serverKey.get());
    return files;
}

} // namespace testsupport
