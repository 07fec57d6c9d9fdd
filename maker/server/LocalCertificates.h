#pragma once
// The stand-in's TLS identity: a local test CA and a server certificate it
// signs (subjectAltName IP:127.0.0.1 and DNS:localhost) and a code-signing
// test publisher certificate, created in the data folder on first start.
// Programs trust ca.pem through their "CAFile" setting; the keys are
// readable by their owner only. The CA has also revoked a second
// certificate of the same publisher, which its revocation list crl.pem
// names, so that a revoked signer can be tried.
#include <string>

namespace maker {

struct CertificateFiles {
    std::string caCert;     // ca.pem
    std::string serverCert; // server.pem
    std::string serverKey;  // server.key
    // Test publisher whose signatures the site's downloads carry.
    std::string publisherCert; // publisher.pem
    std::string publisherKey;  // publisher.key
    // The same publisher's earlier certificate, revoked, and the CA's list.
    std::string revokedPublisherCert; // publisher-revoked.pem
    std::string revokedPublisherKey;  // publisher-revoked.key
    std::string crl;                  // crl.pem
};

// Common name of the test publisher (organisation "Brixo stand-in").
inline constexpr const char *kPublisherName = "Brixo test publisher";

// Creates what is missing; throws std::runtime_error on failure.
CertificateFiles ensureCertificates(const std::string &dataDir);

} // namespace maker
