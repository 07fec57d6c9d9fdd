#pragma once
// A throw-away certificate authority and a server certificate it signed, made
// at run time: the server certificate names IP 127.0.0.1 and "localhost".
#include <string>

namespace testsupport {

struct TestCertificates {
    std::string caCertFile;     // PEM, the CA to trust
    std::string serverCertFile; // PEM
    std::string serverKeyFile;  // PEM, unencrypted
};

// Writes the files into folder; throws std::runtime_error when OpenSSL fails.
TestCertificates makeTestCertificates(const std::string &folder);

} // namespace testsupport
