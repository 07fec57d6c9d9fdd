/*
 * Checks CertificateChainTrusted against a table of cases built from two certificate sets made
 * once for the suite, one of them "ours" and one "other". Each case picks a server chain (the one
 * in our set, or an empty one), a CA file (ours, the other set's, or a path that does not exist)
 * and the address asked for, then makes one call that must give the expected answer. A last test
 * holds that neither the server certificate used as a CA file nor an empty CA path trusts the
 * chain.
 */
#include "shared/web/WebProfile.h"

#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

#include <QSslCertificate>
#include <gtest/gtest.h>

namespace {

// One row of the trust table. Each row after the first changes exactly one thing from OursByIp:
// the host, the CA set, the chain or the CA file.
struct TrustCase {
    const char *name;
    bool otherCa;     // the CA file holds another authority
    const char *host; // the address asked for
    bool emptyChain;
    bool missingCaFile;
    bool trusted;
};

class CertificateTrust : public ::testing::TestWithParam<TrustCase> {
protected:
    // Runs once before the suite's tests, so every case shares both certificate sets; separate
    // fresh folders keep the two sets' files apart.
    static void SetUpTestSuite()
    {
        ours = testsupport::makeTestCertificates(testsupport::freshFolder("ours").toStdString());
        other = testsupport::makeTestCertificates(testsupport::freshFolder("other").toStdString());
    }
    static inline testsupport::TestCertificates ours, other;
};

TEST_P(CertificateTrust, OnlyTheConfiguredAuthorityForTheAddressAsked)
{
    const TrustCase &c = GetParam();
    // An empty chain stands for a server that sent no certificate, and it must be refused even
    // with our CA file and a matching host.
    const QList<QSslCertificate> chain = c.emptyChain
                                             ? QList<QSslCertificate>()
                                             : QSslCertificate::fromPath(QString::fromStdString(ours.serverCertFile));
    QString caFile = QString::fromStdString(c.otherCa ? other.caCertFile : ours.caCertFile);
    // Points at a file name the test never writes, so trust must fail when the CA file cannot be
    // read.
    if (c.missingCaFile)
        caFile = testsupport::runRoot() + "/no-such-ca.pem";
    EXPECT_EQ(CertificateChainTrusted(chain, caFile, c.host), c.trusted);
}

INSTANTIATE_TEST_SUITE_P(Table, CertificateTrust,
                         ::testing::Values(TrustCase{"OursByIp", false, "127.0.0.1", false, false, true},
                                           TrustCase{"OursByName", false, "localhost", false, false, true},
                                           TrustCase{"OtherAuthority", true, "127.0.0.1", false, false, false},
                                           TrustCase{"OtherIp", false, "10.0.0.1", false, false, false},
                                           TrustCase{"OtherName", false, "example.com", false, false, false},
                                           TrustCase{"EmptyChain", false, "127.0.0.1", true, false, false},
                                           TrustCase{"NoCaFile", false, "127.0.0.1", false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CertificateTrustSetting, AServerCertificateIsNoAuthority)
{
    // A CA file that holds only the server's own certificate trusts nothing.
    const auto certs = testsupport::makeTestCertificates(testsupport::freshFolder("self").toStdString());
    const auto chain = QSslCertificate::fromPath(QString::fromStdString(certs.serverCertFile));
    // The server certificate, given as its own CA file, must not make its chain trusted.
    EXPECT_FALSE(CertificateChainTrusted(chain, QString::fromStdString(certs.serverCertFile), "127.0.0.1"));
    // An empty CA path trusts nothing either.
    EXPECT_FALSE(CertificateChainTrusted(chain, QString(), "127.0.0.1"));
}

} // namespace
