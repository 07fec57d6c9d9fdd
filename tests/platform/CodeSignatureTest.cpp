#include "CodeSignature.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

using platform::verifyDetachedSignature;

namespace {

using Pkey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Pkey makeKey(bool rsa)
{
    EVP_PKEY *key = rsa ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048))
                        : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    return Pkey(key, &EVP_PKEY_free);
}

void writePublicKey(EVP_PKEY *key, const QString &path)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    testsupport::writeFile(path, QByteArray(data, int(size)));
    BIO_free(bio);
}

QByteArray sign(EVP_PKEY *key, const QByteArray &data)
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t size = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key);
    EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    QByteArray sig(qsizetype(size), '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &size,
                   reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(ctx);
    sig.truncate(qsizetype(size));
    return sig;
}

// An installer signed by the maker's key, and another key.
class Signature : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        dir_ = testsupport::freshFolder("sig");
        maker_ = makeKey(GetParam());
        other_ = makeKey(GetParam());
        ASSERT_TRUE(maker_ && other_);
        writePublicKey(maker_.get(), key());
        writePublicKey(other_.get(), dir_ + "/other.pem");
        testsupport::writeFile(file(), installer_);
        testsupport::writeFile(file() + ".sig", sign(maker_.get(), installer_));
    }
    QString file() const { return dir_ + "/Update.exe"; }
    QString key() const { return dir_ + "/maker.pem"; }

    QString dir_;
    Pkey maker_{nullptr, &EVP_PKEY_free};
    Pkey other_{nullptr, &EVP_PKEY_free};
    const QByteArray installer_ = QByteArray(200000, 'M') + "installer";
};

} // namespace

TEST_P(Signature, ValidSignatureIsAccepted)
{
    const auto check = verifyDetachedSignature(file(), key());
    EXPECT_TRUE(check.valid) << check.reason.toStdString();
    testsupport::writeFile(dir_ + "/elsewhere.sig", sign(maker_.get(), installer_));
    EXPECT_TRUE(verifyDetachedSignature(file(), key(), dir_ + "/elsewhere.sig").valid);
}

TEST_P(Signature, AnythingElseIsRefusedWithAReason)
{
    struct Case {
        const char *label;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases{
        {"changed file", [&] { testsupport::writeFile(file(), installer_ + "!"); }},
        {"signed by another key", [&] { testsupport::writeFile(file() + ".sig", sign(other_.get(), installer_)); }},
        {"missing signature", [&] { QFile::remove(file() + ".sig"); }},
        {"empty signature", [&] { testsupport::writeFile(file() + ".sig", ""); }},
        {"garbage signature", [&] { testsupport::writeFile(file() + ".sig", QByteArray(256, 'x')); }},
        {"missing key", [&] { QFile::remove(key()); }},
        {"garbage key", [&] { testsupport::writeFile(key(), "-----BEGIN PUBLIC KEY-----\nAAAA\n"); }},
        {"missing file", [&] { QFile::remove(file()); }},
    };
    for (const Case &c : cases) {
        SetUp();
        c.spoil();
        const auto check = verifyDetachedSignature(file(), key());
        EXPECT_FALSE(check.valid) << c.label;
        EXPECT_FALSE(check.reason.isEmpty()) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, Signature, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? std::string("RSA") : std::string("EC"); });

// The signature the openssl tool writes is the one we check.
TEST(SignatureTool, OpensslDgstSignatureIsAccepted)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl tool missing";
    const QString dir = testsupport::freshFolder("tool");
    testsupport::writeFile(dir + "/Update.exe", "installer bytes");
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.start(openssl, args);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    ASSERT_TRUE(run({"genpkey", "-algorithm", "RSA", "-out", dir + "/key.pem"}));
    ASSERT_TRUE(run({"pkey", "-in", dir + "/key.pem", "-pubout", "-out", dir + "/pub.pem"}));
    ASSERT_TRUE(
        run({"dgst", "-sha256", "-sign", dir + "/key.pem", "-out", dir + "/Update.exe.sig", dir + "/Update.exe"}));
    const auto check = verifyDetachedSignature(dir + "/Update.exe", dir + "/pub.pem");
    EXPECT_TRUE(check.valid) << check.reason.toStdString();
}
