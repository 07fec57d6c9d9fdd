// The site's pages over HTTP(S) with the programs' own client: version file,
// control page, login pages and sessions, the order page's owner check and
// the error report.
#include "maker/server/AdminCommand.h"
#include "maker/site/HtmlText.h"
#include "maker/site/VersionFile.h"
#include "platform/AnsiCodec.h"
#include "tests/maker/site/SiteFixture.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace {

using maker::site::urlEncode;

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(SiteTest, VersionFileIsServedFromTheChosenFile)
{
    auto res = send("/BRIXOW/BRIXOWVerInfoV3.dat");
    ASSERT_EQ(res.status, 200);
    // The default offers no newer version than the build's 2.00.
    EXPECT_EQ(res.body.substr(0, 6), "2000\r\n");
    // The body is decoded from the ANSI code page before searching, and the installer line must
    // name this loopback host over https.
    EXPECT_TRUE(contains(platform::ansi::decode(res.body), "HTTPS=ON\r\n9999,https://127.0.0.1:"));

    const std::string newer =
        platform::ansi::encode("2100\r\n0\r\n新しいバージョンがあります\r\nNewLogin=ON\r\n"
                               "HTTPS=ON\r\n20xx,https://127.0.0.1/BRIXOW/Brixo_Upd1xx_243.exe\r\n");
    // Overwriting the file and fetching again shows the site reads the file on each request and
    // serves it byte for byte.
    std::ofstream(site->versionFile(), std::ios::binary | std::ios::trunc) << newer;
    res = send("/BRIXOW/BRIXOWVerInfoV3.dat", {}, nullptr, "http");
    EXPECT_EQ(res.body, newer);
}

// The maker's staff offer a newer version with the administration command:
// the served file names it on its first line and keeps the installer
// address of this port; a number the file cannot hold changes nothing.
TEST_F(SiteTest, TheAdminCommandOffersANewerVersionInTheServedFile)
{
    // Starts from the default text for this port so the expected result can be built from it.
    const std::string standing = platform::ansi::encode(maker::site::defaultVersionText(server->port()));
    std::ofstream(site->versionFile(), std::ios::binary | std::ios::trunc) << standing;
    // Runs the offer-version command as the staff would, under the database lock, returning its
    // exit code and optionally its error text.
    const auto admin = [](const std::string &number, std::string *err = nullptr) {
        std::istringstream in;
        std::ostringstream out, errors;
        std::lock_guard lock(server->databaseMutex());
        const int code = maker::runAdminCommand(server->database(), {"offer-version", number}, in, out, errors,
                                                site->versionFile());
        if (err)
            *err = errors.str();
        return code;
    };
    // A decimal, zero, a value above 65535, mixed digits and letters, and an empty string must
    // each exit with 1, print the range message and leave the served file unchanged.
    for (const char *bad : {"2.01", "0", "70000", "20x0", ""}) {
        std::string err;
        EXPECT_EQ(admin(bad, &err), 1) << bad;
        EXPECT_TRUE(contains(err, "the version must be a number of 1 to 65535")) << bad << ": " << err;
        EXPECT_EQ(send("/BRIXOW/BRIXOWVerInfoV3.dat").body, standing) << bad;
    }

    ASSERT_EQ(admin("2010"), 0);
    const auto res = send("/BRIXOW/BRIXOWVerInfoV3.dat");
    ASSERT_EQ(res.status, 200);
    // Only the first line changes: "2000\r\n0\r\n..." becomes "2010\r\n0\r\n...", keeping
    // everything from the first CRLF.
    EXPECT_EQ(res.body, "2010" + standing.substr(standing.find("\r\n")));
}

TEST_F(SiteTest, ControlPageSaysOkDoneOverPlainHttp)
{
    const auto res = send("/BRIXOW/BirxoControl.htm", {}, nullptr, "http");
    EXPECT_EQ(res.status, 200);
    EXPECT_TRUE(contains(res.body, "OK DONE"));
}

// The guide opens in a new window, as on the program's own news page: the
// program shows it from its documents when it sees that request.
TEST_F(SiteTest, TheNewsPageOpensTheGuideInANewWindow)
{
    const auto res = send("/brixow/news/index.html");
    ASSERT_EQ(res.status, 200);
    EXPECT_TRUE(contains(res.body, "<a href=\"/campaign/cd/20091216/yguide/yguide.html\" target=\"_blank\">"))
        << res.body;
}

// Parameterised by the address of each login page listed below.
class LoginPageTest : public SiteTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(LoginPageTest, HasTheIdAndPasswordInputsInAForm)
{
    const auto res = send(GetParam());
    ASSERT_EQ(res.status, 200);
    EXPECT_TRUE(contains(res.body, "<form"));
    EXPECT_TRUE(contains(res.body, "name=\"TOKUCD\""));
    EXPECT_TRUE(contains(res.body, "name=\"PASSWORD\""));
}

INSTANTIATE_TEST_SUITE_P(Paths, LoginPageTest,
                         ::testing::Values("/zor/user/user_login01.jsp?OK_URL=http://127.0.0.1/BRIXOW/BirxoControl.htm",
                                           "/zor/user/user_login02.jsp", "/zorkanri/kanri/novari_login01.jsp",
                                           "/zorkanri/kanri/novari_login02.jsp", "/kapa1/kapa1-mente/index.php"));

TEST_F(SiteTest, LoginStartsASessionAndGoesOnToOkUrl)
{
    const std::string okUrl = url("/BRIXOW/BirxoControl.htm", "http");
    const std::string page = "/zor/user/user_login01.jsp?OK_URL=" + okUrl;
    const auto res = post(page, "TOKUCD=user1&PASSWORD=pass1");
    // A good login answers 302 with Location equal to OK_URL exactly, here an http address on this
    // port.
    EXPECT_EQ(res.status, 302);
    EXPECT_EQ(res.header("Location").value_or(""), okUrl);
    const std::string setCookie = res.header("Set-Cookie").value_or("");
    ASSERT_TRUE(contains(setCookie, "BRIXOSID="));
    EXPECT_TRUE(contains(setCookie, "HttpOnly"));

    // The cookie follows the host over http as well.
    const std::string cookie = setCookie.substr(0, setCookie.find(';'));
    // Sent over http with the cookie from the https answer, the page must see the session.
    const auto again = send(page, cookie, nullptr, "http");
    EXPECT_TRUE(contains(again.body, "すでにログイン済みです。"));
    // Without the cookie the same page shows no session.
    EXPECT_FALSE(contains(send(page).body, "すでにログイン済みです。"));
}

TEST_F(SiteTest, FailedLoginAnswersAtTheLoginAddressWithTheFailureText)
{
    // Wrong password, unknown id, empty password, and quoted OR clauses in both fields: each must
    // fail the same way.
    for (const char *form : {"TOKUCD=user1&PASSWORD=wrong", "TOKUCD=nobody&PASSWORD=pass1", "TOKUCD=user1&PASSWORD=",
                             "TOKUCD=user1%27%20OR%20%271%27%3D%271&PASSWORD=x%27%20OR%20%271%27%3D%271"}) {
        const auto res = post("/zor/user/user_login01.jsp?OK_URL=/BRIXOW/BirxoControl.htm", form);
        EXPECT_EQ(res.status, 200) << form;
        EXPECT_TRUE(contains(res.body, "！エラー！　認証に失敗しました")) << form;
        // No cookie may be set for a failed login.
        EXPECT_FALSE(res.header("Set-Cookie")) << form;
        EXPECT_TRUE(contains(res.body, "name=\"PASSWORD\"")) << form;
    }
}

TEST_F(SiteTest, LoginDoesNotRedirectOffTheLoopbackHost)
{
    // Another host, a scheme-relative address, a host hidden after userinfo, tab and backslash
    // variants, and a javascript address: each must be refused as a target.
    for (const char *okUrl : {"http://example.com/x", "//example.com/x", "http://127.0.0.1@example.com/",
                              "/\t/example.com/x", "/\\example.com/x", "javascript:alert(1)"}) {
        const auto res = post("/zor/user/user_login01.jsp?OK_URL=" + urlEncode(okUrl), "TOKUCD=user1&PASSWORD=pass1");
        // The login still succeeds but answers 200 with the success text instead of a redirect.
        EXPECT_EQ(res.status, 200) << okUrl;
        EXPECT_FALSE(res.header("Location")) << okUrl;
        EXPECT_TRUE(contains(res.body, "正常にログインしました。")) << okUrl;
    }
}

TEST_F(SiteTest, AdministratorPagesTakeOnlyAdministrators)
{
    const char *admin = "/zorkanri/kanri/novari_login02.jsp";
    // An ordinary customer's good credentials fail at the administrator login.
    EXPECT_TRUE(contains(post(admin, "TOKUCD=user1&PASSWORD=pass1").body, "！エラー！　認証に失敗しました"));
    const auto res = post(admin, "TOKUCD=staff&PASSWORD=staff1");
    EXPECT_TRUE(contains(res.body, "正常にログインしました。"));
    const std::string setCookie = res.header("Set-Cookie").value_or("");
    const std::string cookie = setCookie.substr(0, setCookie.find(';'));
    // The administrator's session is turned away from the customer login with its own error text.
    EXPECT_TRUE(contains(send("/zor/user/user_login02.jsp", cookie).body, "！エラー！　管理者でログイン中です"));
    EXPECT_TRUE(contains(send(admin, cookie).body, "すでにログイン済みです。"));
}

class OrderPageTest : public SiteTest {
protected:
    // Deleting first makes each test start from the same two lines of order 700, whatever an
    // earlier test left.
    void SetUp() override
    {
        std::lock_guard lock(server->databaseMutex());
        // Both lines share SEQ 700 and differ by IDX; the first carries a script tag in its name
        // to test escaping.
        server->database().execTrusted("DELETE FROM BRIXO_ORDER_TBL WHERE SEQ = 700");
        server->database().execTrusted(
            "INSERT INTO BRIXO_ORDER_TBL (SEQ, IDX, CST_CD, TOKUNAME, SINACD, SURYO, CHUNO) VALUES "
            "(700, 0, '10001', '<script>alert(1)</script>', 'SFJ20-100', 3, 'PO-7'), "
            "(700, 1, '010001', 'x', 'SFJ25-200', 1, 'PO-7')");
    }
    // Order page of SEQ 700, used both as the address and as the expected OK_URL.
    static constexpr const char *kPage = "/kapa1/brixo-login.php?PAGEID=32&SEQ=700&ORDER_MODE=2";
};

TEST_F(OrderPageTest, WithoutASessionShowsTheLoginComingBackHere)
{
    const auto res = send(kPage);
    EXPECT_FALSE(contains(res.body, "SFJ20-100"));
    EXPECT_TRUE(contains(res.body, "name=\"TOKUCD\""));
    EXPECT_TRUE(contains(res.body, "OK_URL=" + urlEncode(kPage)));
}

TEST_F(OrderPageTest, AnotherCustomerIsRefused)
{
    // user2 has a valid session but does not own the order, so the answer is 403 without its
    // lines.
    const auto res = send(kPage, login("user2", "pass2"));
    EXPECT_EQ(res.status, 403);
    EXPECT_FALSE(contains(res.body, "SFJ20-100"));
}

TEST_F(OrderPageTest, TheOwnerSeesTheLinesEscaped)
{
    const std::string cookie = login("user1", "pass1");
    const auto res = send(kPage, cookie);
    EXPECT_EQ(res.status, 200);
    EXPECT_TRUE(contains(res.body, "SFJ20-100"));
    EXPECT_TRUE(contains(res.body, "SFJ25-200"));
    EXPECT_FALSE(contains(res.body, "<script>"));
    EXPECT_TRUE(contains(res.body, "&lt;script&gt;"));
    // A missing order and an SEQ with appended SQL text must both be refused with a status of 400
    // or more.
    for (const char *other : {"/kapa1/brixo-login.php?PAGEID=32&SEQ=701&ORDER_MODE=2",
                              "/kapa1/brixo-login.php?PAGEID=32&SEQ=700%20OR%201=1&ORDER_MODE=2"})
        EXPECT_GE(send(other, cookie).status, 400) << other;
}

TEST_F(SiteTest, ErrorReportIsStoredAsSent)
{
    // The form echoes page and CATALOGCODE into its fields HTML-escaped, so the injected quote and
    // tag appear only as entities.
    const auto form = send("/kapa1/mailform/errform.php?page=ORUN&CATALOGCODE=%22%3E%3Cb%3E");
    EXPECT_TRUE(contains(form.body, "value=\"ORUN\""));
    EXPECT_TRUE(contains(form.body, "&quot;&gt;&lt;b&gt;"));
    EXPECT_FALSE(contains(form.body, "\"><b>"));

    // The name has a quote and comment marker, the message a CRLF; the session supplies the login
    // id.
    const auto res = post("/kapa1/mailform/errform.php",
                          "page=ORUN&CATALOGCODE=SFJ20-100&NAME=" + urlEncode("山田') --") +
                              "&EMAIL=a%40b.jp&MESSAGE=" + urlEncode("落ちました\r\n二行目"),
                          login("user1", "pass1"));
    EXPECT_EQ(res.status, 200);
    const auto rows = query("SELECT PAGE, CATALOGCODE, LOGINID, NAME, EMAIL, MESSAGE FROM SITE_ERROR_REPORT "
                            "WHERE CATALOGCODE = 'SFJ20-100'");
    ASSERT_EQ(rows.size(), 1u);
    // Each field must come back exactly as posted, the e-mail decoded from %40 and the line break
    // kept.
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"ORUN", "SFJ20-100", "user1", "山田') --", "a@b.jp", "落ちました\r\n二行目"}));
}

} // namespace
