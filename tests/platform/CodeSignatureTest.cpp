/*
 * Checks verifyCodeSignature against detached signatures over a file. Two unrelated certificate
 * sets are generated once per suite. Before each test, and before each case of the refusal loop,
 * SetUp writes the installer bytes, signs them with our publisher, and trusts our CA file and
 * publisher subject with no CRL. Cases then spoil the file, the signature or the trust and expect
 * a refusal with a reason. Further tests cover a revoked signer and a signature made by the
 * openssl tool.
 */
#include "maker/server/LocalCertificates.h"
#include "maker/site/Downloads.h"
#include "platform/CodeSignature.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>

using platform::SignatureTrust;
using platform::verifyCodeSignature;

namespace {

// This is the subject the trust requires. The other set's publisher carries the same subject, so
// only its CA differs.
const QString kPublisher = QStringLiteral("CN=Brixo test publisher,O=Brixo stand-in");

// The stand-in's certificates (its CA, server and code-signing publisher),
// a second stand-in's as a stranger, and an installer signed by our
// publisher.
class CodeSignature : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Separate folders give two independent CAs, which every test shares through the static
        // members.
        ours_ = maker::ensureCertificates(testsupport::freshFolder("ours").toStdString());
        theirs_ = maker::ensureCertificates(testsupport::freshFolder("theirs").toStdString());
    }
    void SetUp() override
    {
        dir_ = testsupport::freshFolder("sig");
        testsupport::writeFile(file(), installer_);
        signature_ = sign(ours_.publisherCert, ours_.publisherKey);
        trust_ = {QString::fromStdString(ours_.caCert), kPublisher, {}};
    }
    // A null data argument signs the installer. A literal such as "other" is not null and is
    // signed as given.
    QByteArray sign(const std::string &cert, const std::string &key, const QByteArray &data = {}) const
    {
        const QByteArray bytes = data.isNull() ? installer_ : data;
        return QByteArray::fromStdString(maker::site::signDetached(bytes.toStdString(), cert, key));
    }
    QString file() const { return dir_ + "/Update"; }

    static inline maker::CertificateFiles ours_;
    static inline maker::CertificateFiles theirs_;
    QString dir_;
    // The spoil cases change the byte at offset 1000 or append one byte to these contents.
    const QByteArray installer_ = QByteArray(200000, 'M') + "installer";
    QByteArray signature_;
    // Brace-initialised in this order: CA file, publisher subject, CRL file.
    SignatureTrust trust_;
};

} // namespace

TEST_F(CodeSignature, PublisherSignatureOverTheFileIsAccepted)
{
    const auto check = verifyCodeSignature(file(), signature_, trust_);
    EXPECT_TRUE(check.valid) << check.reason.toStdString();
}

TEST_F(CodeSignature, AnythingElseIsRefusedWithAReason)
{
    struct Case {
        const char *label;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases{
        {"one byte changed", [&] { testsupport::writeFile(file(), QByteArray(installer_).replace(1000, 1, "m")); }},
        {"a byte added", [&] { testsupport::writeFile(file(), installer_ + "!"); }},
        {"signature of other bytes", [&] { signature_ = sign(ours_.publisherCert, ours_.publisherKey, "other"); }},
        {"publisher of an unknown CA, same subject",
         [&] { signature_ = sign(theirs_.publisherCert, theirs_.publisherKey); }},
        {"another subject of our CA", [&] { signature_ = sign(ours_.serverCert, ours_.serverKey); }},
        {"the setting names another publisher",
         [&] { trust_.publisherSubject = QStringLiteral("CN=Someone else,O=Brixo stand-in"); }},
        {"subject right but not for code signing",
         [&] {
             // The trusted subject is set to the server certificate's own, so any refusal can only
             // come from the certificate's purpose.
             signature_ = sign(ours_.serverCert, ours_.serverKey);
             trust_.publisherSubject = QStringLiteral("CN=localhost,O=Brixo stand-in");
         }},
        {"no publisher set", [&] { trust_.publisherSubject.clear(); }},
        {"system store alone", [&] { trust_.caFile.clear(); }},
        {"CA file missing", [&] { trust_.caFile = dir_ + "/none.pem"; }},
        {"empty signature", [&] { signature_.clear(); }},
        {"garbage signature", [&] { signature_ = QByteArray(256, 'x'); }},
        {"signature cut short", [&] { signature_.chop(40); }},
        {"oversized signature", [&] { signature_ += QByteArray(platform::kMaxSignatureBytes, '\0'); }},
        {"file missing", [&] { QFile::remove(file()); }},
        {"CRL file missing", [&] { trust_.crlFile = dir_ + "/none.pem"; }},
        {"CRL file without a list", [&] { trust_.crlFile = QString::fromStdString(ours_.caCert); }},
    };
    for (const Case &c : cases) {
        // SetUp is called by hand so that each case starts from a fresh folder, an intact file, a
        // good signature and the default trust.
        SetUp();
        c.spoil();
        const auto check = verifyCodeSignature(file(), signature_, trust_);
        EXPECT_FALSE(check.valid) << c.label;
        EXPECT_FALSE(check.reason.isEmpty()) << c.label;
    }
}

// The CA revoked the publisher's second certificate: where its list is at
// hand (the CRL file, or in the CA file) a signature of that certificate is
// refused; without the list it is taken, since no list is fetched. The list
// names no other certificate.
TEST_F(CodeSignature, ARevokedSignerIsRefusedWhereTheListIsAtHand)
{
    const QString crl = QString::fromStdString(ours_.crl);
    // This file concatenates the CA's PEM with its revocation list, to show that a list inside the
    // CA file is honoured.
    const QString caWithList = dir_ + "/ca-and-list.pem";
    testsupport::writeFile(caWithList, testsupport::readFile(QString::fromStdString(ours_.caCert)) +
                                           testsupport::readFile(crl));
    struct Case {
        const char *label;
        bool revokedSigner;
        QString caFile, crlFile;
        bool valid;
    };
    const QString ca = QString::fromStdString(ours_.caCert);
    const std::vector<Case> cases{
        {"revoked, the CRL file", true, ca, crl, false},
        {"revoked, the list in the CA file", true, caWithList, {}, false},
        {"revoked, no list at hand", true, ca, {}, true},
        {"not revoked, the CRL file", false, ca, crl, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Revoked cases sign with the revoked certificate; the other cases keep SetUp's signature.
        const QByteArray signature = c.revokedSigner ? sign(ours_.revokedPublisherCert, ours_.revokedPublisherKey)
                                                     : signature_;
        const auto check = verifyCodeSignature(file(), signature, {c.caFile, kPublisher, c.crlFile});
        EXPECT_EQ(check.valid, c.valid) << check.reason.toStdString();
        if (!c.valid) {
            // A refusal for revocation starts with its own fixed prefix in the reason.
            EXPECT_TRUE(check.reason.startsWith(u"証明書が失効しています："_qs)) << check.reason.toStdString();
        }
    }
}

// The signature the openssl tool writes is the one we check.
TEST_F(CodeSignature, OpensslCmsSignatureIsAccepted)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    // Without the tool on PATH, the test is skipped rather than failed.
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl tool missing";
    QProcess p;
    // cms -sign writes a detached signature unless -nodetach is given. -binary keeps the input
    // bytes unconverted, and DER is the form that is read back.
    p.start(openssl, {"cms", "-sign", "-binary", "-outform", "DER", "-in", file(), "-signer",
                      QString::fromStdString(ours_.publisherCert), "-inkey",
                      QString::fromStdString(ours_.publisherKey), "-out", file() + ".p7s"});
    // Waits up to 60 s; on failure the message shows the tool's standard error.
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    const auto check = verifyCodeSignature(file(), testsupport::readFile(file() + ".p7s"), trust_);
    EXPECT_TRUE(check.valid) << check.reason.toStdString();
}
