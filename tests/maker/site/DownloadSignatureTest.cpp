// The downloads carry a detached CMS signature of the test publisher that
// verifies against the stand-in's CA and fails for changed bytes.
#include "maker/site/Downloads.h"
#include "tests/maker/site/SiteFixture.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>

namespace {

// Outcome of one check; signer and codeSigning are filled only for a valid signature with exactly
// one signer.
struct Verdict {
    bool valid = false;
    std::string signer; // common name of the signing certificate
    bool codeSigning = false;
};

// Checks a detached DER CMS signature over data against the CAs in caFile; any parse or verify
// failure leaves valid false.
Verdict verify(const std::string &data, const std::string &der, const std::string &caFile)
{
    Verdict v;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.data());
    CMS_ContentInfo *cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size()));
    // Bytes that are not a CMS structure give the default verdict, not valid.
    if (!cms)
        return v;
    X509_STORE *store = X509_STORE_new();
    X509_STORE_load_file(store, caFile.c_str());
    // Debian's OpenSSL has no code-signing purpose; the key usage is checked below.
    X509_STORE_set_purpose(store, X509_PURPOSE_ANY);
    BIO *content = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
    // CMS_BINARY keeps the content as raw bytes, so line endings in the download are not
    // translated before hashing.
    v.valid = CMS_verify(cms, nullptr, store, content, nullptr, CMS_BINARY) == 1;
    STACK_OF(X509) *signers = CMS_get0_signers(cms);
    if (v.valid && signers && sk_X509_num(signers) == 1) {
        X509 *signer = sk_X509_value(signers, 0);
        // Zeroed buffer; a longer common name is truncated to fit.
        char cn[128] = {};
        X509_NAME_get_text_by_NID(X509_get_subject_name(signer), NID_commonName, cn, sizeof cn);
        v.signer = cn;
        v.codeSigning = (X509_get_extended_key_usage(signer) & XKU_CODE_SIGN) != 0;
    }
    // Frees only the stack; the certificates in it stay owned by the CMS structure freed below.
    sk_X509_free(signers);
    BIO_free(content);
    X509_STORE_free(store);
    CMS_ContentInfo_free(cms);
    return v;
}

// Parameterised by the download path, one instance per file listed below.
class DownloadTest : public SiteTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(DownloadTest, SignatureVerifiesAgainstTheTestCa)
{
    const auto file = send(GetParam());
    // The signature sits beside the file with ".p7s" added and is fetched over plain http.
    const auto signature = send(std::string(GetParam()) + ".p7s", {}, nullptr, "http");
    ASSERT_EQ(file.status, 200);
    ASSERT_EQ(signature.status, 200);
    ASSERT_FALSE(file.body.empty());
    const Verdict good = verify(file.body, signature.body, server->certificates().caCert);
    EXPECT_TRUE(good.valid);
    EXPECT_EQ(good.signer, maker::kPublisherName);
    EXPECT_TRUE(good.codeSigning);

    std::string changed = file.body;
    // Flips the lowest bit of the middle byte, e.g. index 5 of a 10-byte file, which must break
    // the signature.
    changed[changed.size() / 2] ^= 1;
    EXPECT_FALSE(verify(changed, signature.body, server->certificates().caCert).valid);
}

INSTANTIATE_TEST_SUITE_P(Files, DownloadTest,
                         ::testing::Values("/cp/brixo/Setup_CatalogPDF2011_Ver190219.exe",
                                           "/BRIXOW/Brixo_Upd1xx_243.exe"));

// The first check shows the foreign signature is itself sound, so the second fails only because of
// the CA.
TEST_F(SiteTest, SignatureFromAnotherCaIsRefused)
{
    // A second stand-in has its own CA; its publisher's signature must not
    // pass against ours.
    const std::string otherDir = dataDir + "-other";
    std::filesystem::create_directories(otherDir);
    const maker::CertificateFiles other = maker::ensureCertificates(otherDir);
    const std::string data = "payload";
    EXPECT_TRUE(
        verify(data, maker::site::signDetached(data, other.publisherCert, other.publisherKey), other.caCert).valid);
    EXPECT_FALSE(verify(data, maker::site::signDetached(data, other.publisherCert, other.publisherKey),
                        server->certificates().caCert)
                     .valid);
}

TEST_F(SiteTest, KeysStayInTheDataFolderReadableByTheOwnerOnly)
{
    for (const std::string &key : {server->certificates().publisherKey, server->certificates().serverKey}) {
        // rfind at position 0 is a starts-with test: the key path must begin with this suite's
        // data folder.
        EXPECT_EQ(key.rfind(dataDir, 0), 0u) << key;
        // No group or other permission bit may be set on either key.
        EXPECT_EQ(std::filesystem::status(key).permissions() &
                      (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none);
    }
}

} // namespace
