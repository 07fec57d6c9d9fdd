// The add-on designer: its session check and what a save writes, over HTTP;
// then the one browser test of the whole flow in Qt WebEngine.
#include "maker/site/DesignerPage.h"
#include "maker/site/HtmlText.h"
#include "tests/maker/site/SiteFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <memory>

namespace {

using maker::site::urlEncode;

// Plain substring test used by every check of a response body in this file.
bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Designer address shared by the tests below; OK_URL in the login form must carry exactly this
// string, URL-encoded.
constexpr const char *kDesigner = "/kapa1/brixo-login.php?PAGEID=27&ORDER=SFJ30-150";

TEST_F(SiteTest, DesignerWithoutASessionShowsTheLoginBackToItself)
{
    // Both a GET and a POST of a complete form go through the session check; without a cookie
    // neither may reach the designer.
    for (const bool save : {false, true}) {
        const std::string form = "CATALOGCODE=SFJ30-150&FACE=" + urlEncode("上面") + "&AMOUNT=1";
        // The POST carries a full design (code, face, amount 1), so only the missing session can
        // stop it.
        const auto res = save ? post(kDesigner, form) : send(kDesigner);
        EXPECT_TRUE(contains(res.body, "name=\"TOKUCD\""));
        EXPECT_TRUE(contains(res.body, "OK_URL=" + urlEncode(kDesigner)));
        EXPECT_FALSE(contains(res.body, "直接KAPA1"));
    }
    // No cabinet row for the ordered code may exist afterwards, which shows the anonymous POST
    // wrote nothing.
    EXPECT_TRUE(query("SELECT 1 FROM TB_CABINET WHERE CATALOGCODE = 'SFJ30-150'").empty());
}

TEST_F(SiteTest, DesignerRefusesAnIncompleteDesign)
{
    const std::string cookie = login("user2", "pass2");
    // The logged-in GET must reach the face-selection page itself before the refused saves mean
    // anything.
    EXPECT_TRUE(contains(send(kDesigner, cookie).body, "<title>ブリクソ - 自由加工　面選択"));
    // Each form lacks one thing in turn: the face, the catalog code, an amount above zero, a
    // purely numeric amount ("2x").
    for (const std::string form : {"CATALOGCODE=SFJ30-151&AMOUNT=1", "CATALOGCODE=&FACE=x&AMOUNT=1",
                                   "CATALOGCODE=SFJ30-151&FACE=x&AMOUNT=0", "CATALOGCODE=SFJ30-151&FACE=x&AMOUNT=2x"}) {
        const auto res = post(kDesigner, form, cookie);
        EXPECT_EQ(res.status, 400) << form;
        EXPECT_FALSE(contains(res.body, "直接KAPA1")) << form;
    }
    // The LIKE prefix covers any drawing row whose catalog starts with the code these forms used.
    EXPECT_TRUE(query("SELECT 1 FROM KAPA1DRAW WHERE SCATALOG LIKE 'SFJ30-151%'").empty());
}

// Accepts a certificate only when its chain ends in the test CA and it is
// made out to the address asked for.
bool chainEndsInTestCa(const QList<QSslCertificate> &chain, const QString &caFile, const QString &host)
{
    // An empty chain has no leaf to check, so it is refused before any file is read.
    if (chain.isEmpty())
        return false;
    QFile f(caFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Every PEM certificate in the CA file becomes a trust anchor, so a bundle of several CAs also
    // works.
    const QList<QSslCertificate> cas = QSslCertificate::fromData(f.readAll(), QSsl::Pem);
    auto toX509 = [](const QSslCertificate &c) {
        const QByteArray der = c.toDer();
        const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
        return d2i_X509(nullptr, &p, der.size());
    };
    X509_STORE *store = X509_STORE_new();
    for (const QSslCertificate &ca : cas) {
        X509 *x = toX509(ca);
        // X509_STORE_add_cert keeps its own reference, so the converted copy is freed right away.
        X509_STORE_add_cert(store, x);
        X509_free(x);
    }
    STACK_OF(X509) *rest = sk_X509_new_null();
    // Everything after the first entry is offered as untrusted intermediates; chain[0] is taken as
    // the leaf.
    for (qsizetype i = 1; i < chain.size(); ++i)
        sk_X509_push(rest, toX509(chain[i]));
    X509 *leaf = toX509(chain[0]);
    X509_STORE_CTX *ctx = X509_STORE_CTX_new();
    // A DER that fails to parse gives a null leaf and the check stops here as refused.
    bool ok = leaf && X509_STORE_CTX_init(ctx, store, leaf, rest) == 1;
    if (ok) {
        X509_VERIFY_PARAM *param = X509_STORE_CTX_get0_param(ctx);
        const std::string name = host.toStdString();
        ok = X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str()) == 1 ||
             X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size()) == 1;
        X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
        // Verification runs only if one of the name settings succeeded.
        ok = ok && X509_verify_cert(ctx) == 1;
    }
    X509_STORE_CTX_free(ctx);
    X509_free(leaf);
    // pop_free releases the intermediate copies pushed above together with the stack.
    sk_X509_pop_free(rest, X509_free);
    X509_STORE_free(store);
    return ok;
}

// The same server chain is tried against the right and a freshly made foreign CA, two names it
// carries, and an IP and a host it does not.
TEST_F(SiteTest, BrowserCertificateCheckTakesOnlyTheTestCaForTheAddress)
{
    const QList<QSslCertificate> chain =
        QSslCertificate::fromPath(QString::fromStdString(server->certificates().serverCert));
    const QString ours = QString::fromStdString(server->certificates().caCert);
    const std::string otherDir = dataDir + "-browser-other";
    std::filesystem::create_directories(otherDir);
    // ensureCertificates in a separate folder yields a different CA, so the chain must fail
    // against it.
    const QString other = QString::fromStdString(maker::ensureCertificates(otherDir).caCert);
    EXPECT_TRUE(chainEndsInTestCa(chain, ours, "127.0.0.1"));
    EXPECT_FALSE(chainEndsInTestCa(chain, other, "127.0.0.1"));
    EXPECT_TRUE(chainEndsInTestCa(chain, ours, "localhost"));
    EXPECT_FALSE(chainEndsInTestCa(chain, ours, "10.0.0.1"));
    EXPECT_FALSE(chainEndsInTestCa(chain, ours, "example.com"));
    // An empty chain is refused even with the right CA.
    EXPECT_FALSE(chainEndsInTestCa({}, ours, "127.0.0.1"));
}

// WebEngine page that decides every certificate error with chainEndsInTestCa for the host of the
// failing URL, accepting only the test CA's chain.
class TestCaPage : public QWebEnginePage {
public:
    TestCaPage(QWebEngineProfile *profile, const QString &caFile) : QWebEnginePage(profile)
    {
        // caFile is captured by value, so the handler keeps its own copy of the path for as long
        // as the connection lives.
        connect(this, &QWebEnginePage::certificateError, this, [caFile](QWebEngineCertificateError error) {
            if (chainEndsInTestCa(error.certificateChain(), caFile, error.url().host()))
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });
    }
};

using testsupport::waitUntil;

void runScript(QWebEnginePage &page, const QString &script)
{
    // An answer after the wait gave up must not write into a finished frame.
    const auto ran = std::make_shared<bool>(false);
    page.runJavaScript(script, [ran](const QVariant &) { *ran = true; });
    // The result of waitUntil is not checked; a script that never answers just costs the wait.
    waitUntil([&] { return *ran; });
}

TEST_F(SiteTest, BrowserSavesADesignAndTheTitleGainsTheMarker)
{
    QWebEngineProfile profile; // off the record: cookies live in this test only
    TestCaPage page(&profile, QString::fromStdString(server->certificates().caCert));
    bool loaded = false;
    // loaded stays false on a failed load, so the waits below only pass on a successful one.
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&loaded](bool ok) { loaded = ok; });

    page.load(QUrl(QString::fromStdString(url(kDesigner))));
    ASSERT_TRUE(waitUntil([&] { return loaded; })) << "the designer did not load";
    // Reset so the next wait needs the load that follows the login submit, not the one already
    // seen.
    loaded = false;
    runScript(page, "document.getElementsByName('TOKUCD')[0].value = 'user1';"
                    "document.getElementsByName('PASSWORD')[0].value = 'pass1';"
                    "document.getElementsByName('PASSWORD')[0].form.submit();");
    ASSERT_TRUE(waitUntil([&] {
        // A login that fails reloads the login page, which also sets loaded, so the designer title
        // is required too.
        return loaded && page.title().startsWith(QString::fromUtf8(maker::site::kDesignerTitle));
    })) << "after login the title is "
        << page.title().toStdString();

    runScript(page, "document.querySelector('input[name=FACE]').checked = true;"
                    "document.getElementById('MEMO').value = 'ブラウザ保存';"
                    "document.getElementById('save').click();");
    // The save is recognised by the marker in the title alone; loaded is not reset for it.
    ASSERT_TRUE(waitUntil([&] { return page.title().contains(QStringLiteral("直接KAPA1")); }))
        << "after saving the title is " << page.title().toStdString();

    // The joins tie the cabinet header to its drawing attributes by session and to its drawing by
    // item code; instr gives 1 only when the drawing's catalog starts with the ordered code.
    const auto rows =
        query("SELECT H.CST_CD, D.BAITAI_KBN, D.CST_CD, substr(D.SINACD, 1, 3), A.MEMO, instr(D.SCATALOG, 'SFJ30-150') "
              "FROM TB_CABINET H JOIN TB_CABINET_DRAWATTRIBUTE A ON A.SESSIONID = H.SESSIONID "
              "JOIN KAPA1DRAW D ON D.SINACD = H.SINACD WHERE H.CATALOGCODE = 'SFJ30-150'");
    ASSERT_EQ(rows.size(), 1u);
    // The memo is expected as the checked face, a space, then the typed text; both customer codes
    // must be user1's 10001.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"10001", "1", "10001", "K1-", "上面 ブラウザ保存", "1"}));
}

} // namespace
