// The online ordering login form against the stand-in's web site over HTTPS
// (Qt WebEngine, offscreen) with a recording SQL session.
#include "main/core/ZorLogin.h"

#include "main/core/AccountCheck.h"
#include "maker/server/MakerServer.h"
#include "maker/site/MakerSite.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/SecretStore.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/CommSwitches.h"
#include "shared/status/WorkStatus.h"
#include "shared/web/WebProfile.h"
#include "tests/shared/sql/FakeRemoteSql.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/RecordSets.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using Field = TProfileBlock::Field;
using platform::MessageKind;

// This message ends a login attempt whose time-out timer fires; the wrong-password cases expect
// it.
const QString kTimedOut = QStringLiteral("処理がタイムアウトしました。\r\n自動ログインに失敗する場合は、Internet "
                                         "ExplorerでＺＯＲに先にログインしてください。");
// This message is shown when the account check refuses the entered id and password.
const QString kRefused = QStringLiteral("ユーザー認証に失敗しました。\r\nログインID、パスワードをお確かめください");

void pause(int ms)
{
    (void)testsupport::waitUntil([] { return false; }, ms);
}

// These are the columns of the user record set in the plain account check; kUser1 gives the values
// by position.
const QStringList kUserFields{"TOKUCD", "TANTOUCD",   "ID_NAME_KANJ", "NAME_KANJ", "TEL",
                              "FAX",    "CUSTOMERCD", "EMAIL",        "TOKUNAME"};
const QStringList kUser1{"C00001",
                         "10001",
                         "山田 太郎",
                         "設計部",
                         "03-1234-5678",
                         "03-1234-5679",
                         "10001",
                         "yamada@example.jp",
                         "株式会社サンプル機械"};

// The fixture runs one HTTPS server and site for the whole suite. Each test gets fresh registry,
// ini and secret stores under a new folder, a recording SQL session, and a TWorkStatus pointed at
// the site's login pages.
class ZorLoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // No GPU offscreen; the engine's sandbox cannot run as root.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", geteuid() == 0 ? "--disable-gpu --no-sandbox" : "--disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        dataDir = testsupport::freshFolder("maker").toStdString();
        maker::MakerServer::Options options;
        options.dataDir = dataDir;
        server = new maker::MakerServer(options);
        maker::site::SiteOptions siteOptions;
        siteOptions.dataDir = dataDir;
        // The site is built on the server before start(), so its pages are served from the first
        // request.
        site = new maker::site::MakerSite(*server, siteOptions);
        server->start();
        SetApplicationWebStorage("ZorLoginTest", testsupport::freshFolder("web"));
        // Every cookie added to the program's web profile records its name. Tests use this list to
        // tell whether the site set its session cookie.
        QObject::connect(ApplicationWebProfile()->cookieStore(), &QWebEngineCookieStore::cookieAdded,
                         [](const QNetworkCookie &cookie) { cookies << QString::fromLatin1(cookie.name()); });
    }

    static void TearDownTestSuite()
    {
        // The site was built on *server, so the server is stopped first and the site deleted
        // before it.
        server->stop();
        delete site;
        delete server;
        site = nullptr;
        server = nullptr;
    }

    void SetUp() override
    {
        // Each test starts logged out of the site.
        ApplicationWebProfile()->cookieStore()->deleteAllCookies();
        // deleteAllCookies completes asynchronously; the pause lets it finish before the name list
        // is cleared, or a late addition could leak between tests.
        pause(200);
        cookies.clear();
        root = testsupport::freshFolder("status");
        // Every test trusts the server's own CA by default; the certificate case overrides this.
        platform::setDefaultCaFile(server->certificates().caCert);
        // EC70Flag off selects the plain account check with several requests; tests that want the
        // single request set it.
        EC70Flag = false;
        // The scope makes ui receive every message and dialog of the test.
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
        status = make();
        // The control page is plain http and serves as the OK_URL the site sends the browser to
        // after a successful post.
        const std::string control = url("/BRIXOW/BirxoControl.htm", "http");
        status->Ini.QexWebUrl = QString::fromStdString(url("/zor/user/user_login01.jsp?OK_URL=" + control));
        status->Ini.ZorUrl =
            QString::fromStdString(url("/zor/user/user_login01.jsp?OK_URL=" + url("/zor/user/zorlogin.do", "http")));
        status->Ini.QexAdminUrl = QString::fromStdString(url("/kapa1/kapa1-mente/index.php"));
        status->Ini.ReloginUrl = QString::fromStdString(url("/zor/user/user_login02.jsp"));
        // The delays are short to keep tests quick. TimeoutMs is long enough that a time-out comes
        // only when a test starts Timer2 itself.
        timings.CheckDelayMs = 15;
        timings.TimeoutMs = 60000;
        timings.StartDelayMs = 10;
        timings.TimeoutPauseMs = 10;
    }

    void TearDown() override
    {
        status.reset();
        platform::setDefaultCaFile("");
        // The CA file and EC70Flag are globals, so they are put back for the next test.
        EC70Flag = false;
    }

    // Each call replaces the stores that an existing TWorkStatus uses, so any earlier status must
    // be reset first. SQL goes to the fake unless server is given.
    std::unique_ptr<TWorkStatus> make(std::function<int(const QString &)> loginDialog = {},
                                      TRemoteSql *server = nullptr)
    {
        userStore = std::make_unique<platform::Registry>(root + "/user");
        machine = std::make_unique<platform::Registry>(root + "/machine");
        ini = std::make_unique<platform::IniFile>(root + "/BrixoW.ini", platform::IniFile::Mode::WriteThrough);
        secrets = std::make_unique<platform::SecretStore>(root + "/secret");
        TWorkStatusContext c;
        c.UserStore = userStore.get();
        c.MachineStore = machine.get();
        c.UserIni = ini.get();
        c.Secrets = secrets.get();
        c.Switches = &switches;
        c.Sql = server ? server : &sql;
        c.ProgramFolder = root + "/program";
        c.LoginDialog = std::move(loginDialog);
        auto made = std::make_unique<TWorkStatus>(std::move(c));
        ui.clear(); // the missing installation's notice
        return made;
    }

    static std::string url(const std::string &path, const std::string &scheme = "https")
    {
        return scheme + "://127.0.0.1:" + std::to_string(server->port()) + path;
    }

    // The answers of a login check of user1 that succeeds (no EC70).
    void answerGoodLogin()
    {
        // Each push_back answers one request in order: the encrypted password, then the user and
        // id sets, then the order details.
        sql.answers.push_back({RecordSet({"PW"}, {{"stored"}})});
        sql.answers.push_back({RecordSet(kUserFields, {kUser1}), RecordSet({"ID"}, {{"10001"}})});
        sql.answers.push_back({RecordSet({"EIGYOCD", "TOKUNAME", "CHUBUKA", "CHUNAME", "NOUBUKA", "NOUNAME"},
                                    {{"01", "株式会社サンプル機械", "設計部", "山田 太郎", "資材課", "鈴木 一郎"}})});
    }
    void answerWrongPassword()
    {
        sql.answers.push_back({RecordSet({"PW"}, {{"stored"}})});
        // The empty id set makes the second request fail the check, so no third request is made.
        sql.answers.push_back({RecordSet(kUserFields, {kUser1}), RecordSet({"ID"}, {})});
    }

    std::unique_ptr<TfrmZORLogin> showForm()
    {
        auto form = std::make_unique<TfrmZORLogin>(nullptr, status.get());
        // Timings are set before show() so that auto-start and time-outs use the short values.
        form->SetTimings(timings);
        form->show();
        return form;
    }

    // The value of the page's input named name, "" when there is none.
    static QString pageValue(TfrmZORLogin &form, const QString &name)
    {
        // The script returns the value of the first element with that name, or '' when there is
        // none.
        return webwaits::evaluate(
            *form.WebBrowser->page(),
            QStringLiteral("(function(){var e=document.getElementsByName('%1')[0];return e?e.value:'';})()").arg(name));
    }

    static inline std::string dataDir;
    static inline maker::MakerServer *server = nullptr;
    static inline maker::site::MakerSite *site = nullptr;
    // The list is static because the cookie handler connected in SetUpTestSuite has no test object
    // to write to.
    static inline QStringList cookies;

    QString root;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    std::unique_ptr<platform::Registry> userStore, machine;
    std::unique_ptr<platform::IniFile> ini;
    std::unique_ptr<platform::SecretStore> secrets;
    TCommSwitches switches;
    FakeRemoteSql sql;
    std::unique_ptr<TWorkStatus> status;
    TZorLoginTimings timings;
};

struct WrongPasswordCase {
    const char *name;
    // adminAnswer makes the post's answer land on a page that counts as an administrator page.
    bool adminAnswer;  // the failure comes back on an administrator page
    bool passwordKept; // the typed password is still in the form
};

class ZorLoginWrongPassword : public ZorLoginTest, public ::testing::WithParamInterface<WrongPasswordCase> {};

TEST_P(ZorLoginWrongPassword, EndsAtTheTimeOutWithTheStoredLoginUnchanged)
{
    const WrongPasswordCase &c = GetParam();
    status->UserInfo.LoginID = "user1";
    status->UserInfo.LoginPW = "pass1";
    if (c.adminAnswer) {
        // The page is opened with a mark the post's answer does not carry,
        // and the address without it counts as an administrator page.
        status->Ini.QexAdminUrl = status->Ini.QexWebUrl;
        status->Ini.QexWebUrl += "#start";
    }
    answerWrongPassword();
    auto form = showForm();
    QSignalSpy finished(form.get(), &QDialog::finished);
    form->edtPW->setText("wrong");
    form->btnLogin->click();
    // The failure page first, however long a busy machine takes for it and
    // for the form to read it; then the attempt's time-out, at once.
    QWebEnginePage *page = form->WebBrowser->page();
    if (c.adminAnswer) {
        // The wait needs both loading to be over and the exact admin address.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !form->browserLoading() && page->url() == QUrl(status->Ini.QexAdminUrl); }));
        // Answered after the form's own reading of the page, asked before.
        const auto read = std::make_shared<bool>(false);
        // read is shared so the callback's flag stays valid even if the test returns early.
        page->toPlainText([read](const QString &) { *read = true; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return *read; }));
    } else {
        // On the login page, the form's reading of the failure empties the typed password.
        ASSERT_TRUE(testsupport::waitUntil([&] { return form->edtPW->text().isEmpty(); }));
    }
    EXPECT_EQ(finished.count(), 0) << "no time-out before the program's own";
    // A zero interval fires the attempt's time-out at once rather than after TimeoutMs.
    form->Timer2->start(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() > 0; }));

    EXPECT_EQ(form->LoginResult, 0);
    EXPECT_FALSE(form->CheckResult);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.messages()[0].text, kTimedOut);
    EXPECT_EQ(form->edtPW->text(), c.passwordKept ? "wrong" : "");
    // The page refused the post: no session.
    EXPECT_FALSE(cookies.contains(maker::site::SiteSessions::kCookie));
    // One account check for the attempt, and the stored login as it was.
    EXPECT_EQ(sql.requests.size(), 2u);
    EXPECT_EQ(status->UserInfo.LoginID, "user1");
    EXPECT_EQ(status->UserInfo.LoginPW, "pass1");
}

INSTANTIATE_TEST_SUITE_P(Table, ZorLoginWrongPassword,
                         ::testing::Values(WrongPasswordCase{"LoginPageClearsTheTypedPassword", false, false},
                                           WrongPasswordCase{"AdministratorPageKeepsIt", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ZorLoginTest, QuotesAndBackslashesReachTheServerDoubledAndThePageLiterally)
{
    const QString id = QStringLiteral("a'b\"c\\");
    const QString password = QStringLiteral("p\"w'\\</script>");
    // Only the encrypted form comes back: the check fails after its second
    // request.
    sql.answers.push_back({RecordSet({"PW"}, {{"stored"}})});
    auto form = showForm();
    // With auto-login off, the page fields are filled but the form is not posted.
    form->cbxAutoLogin->setChecked(false); // filled, not submitted
    form->edtID->setText(id);
    form->edtPW->setText(password);
    form->btnLogin->click();
    // The page value must equal the id exactly: quotes and the backslash are not escaped in the
    // page.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pageValue(*form, "TOKUCD") == id; }))
        << pageValue(*form, "TOKUCD").toStdString();
    EXPECT_EQ(pageValue(*form, "PASSWORD"), password);

    ASSERT_TRUE(testsupport::waitUntil([&] { return sql.requests.size() >= 2; }));
    // In SQL only the single quote is doubled. The password p"w'\</script> appears as
    // 'p"w''\</script>', with the double quote and backslash as typed.
    EXPECT_TRUE(sql.requests[0][0].contains(QStringLiteral("ZOR_ENCRYPT('p\"w''\\</script>')")))
        << sql.requests[0][0].toStdString();
    for (const QString &statement : sql.requests[1])
        EXPECT_TRUE(statement.contains(QStringLiteral("LOGINID = 'a''b\"c\\'"))) << statement.toStdString();
    // Reset cancels: LoginResult is -1 and the form hides.
    form->btnReset->click();
    EXPECT_EQ(form->LoginResult, -1);
    EXPECT_FALSE(form->isVisible());
}

struct CertificateCase {
    const char *name;
    bool trustServer; // the CA setting names the server's own CA
};

class ZorLoginCertificate : public ZorLoginTest, public ::testing::WithParamInterface<CertificateCase> {};

TEST_P(ZorLoginCertificate, APageOfAnotherAuthorityIsRefused)
{
    // These certificates come from a CA that is not the server's, so the default trust does not
    // cover them.
    const auto certs = testsupport::makeTestCertificates(testsupport::freshFolder("other-ca").toStdString());
    testsupport::TestHttpServer other(certs);
    std::atomic<int> served{0};
    // The counter is atomic because the handler runs on the server's thread.
    other.routes().Get("/login", [&served](const httplib::Request &, httplib::Response &res) {
        ++served;
        res.set_content("<form><input name=\"TOKUCD\"><input name=\"PASSWORD\" type=\"password\"></form>", "text/html");
    });
    other.start();
    if (GetParam().trustServer)
        platform::setDefaultCaFile(certs.caCertFile);
    status->Ini.QexWebUrl = QString::fromStdString(other.url("/login"));
    auto form = showForm();
    form->cbxAutoLogin->setChecked(false);
    form->edtID->setText("user1");
    form->edtPW->setText("pass1");
    form->btnLogin->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !form->browserLoading(); }));
    if (GetParam().trustServer) {
        EXPECT_GE(served.load(), 1);
        EXPECT_TRUE(testsupport::waitUntil([&] { return pageValue(*form, "TOKUCD") == "user1"; }, 10000));
    } else {
        // A zero count shows the TLS handshake was refused before any request reached the handler.
        EXPECT_EQ(served.load(), 0);
        EXPECT_EQ(pageValue(*form, "TOKUCD"), "");
    }
    form->btnReset->click();
}

INSTANTIATE_TEST_SUITE_P(Table, ZorLoginCertificate,
                         ::testing::Values(CertificateCase{"ConfiguredAuthority", true},
                                           CertificateCase{"AnotherAuthority", false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct CheckOnlyCase {
    const char *name;
    bool ec70;
    // There is one inner list per SQL request, answered in order.
    std::vector<std::vector<TSqlRecordSet>> answers;
    bool accepted;
};

const QStringList kAuthFields{"status", "customerCode", "ntvCustomerName1", "ntvDeptName", "ntvUserName", "TEL",
                              "FAX",    "EMAIL",        "userCode"};
QStringList authRow(const QString &status)
{
    // The first column is the status: "0" is accepted and "1" refused in the table below.
    return {status,         "C00001",       "株式会社サンプル機械", "設計部", "山田 太郎",
            "03-1234-5678", "03-1234-5679", "yamada@example.jp",    "10001"};
}

std::vector<std::vector<TSqlRecordSet>> plainAnswers(const QList<QStringList> &users, const QList<QStringList> &ids)
{
    // There are two requests: the encrypted password, then the user set and the id set together.
    return {{RecordSet({"PW"}, {{"stored"}})}, {RecordSet(kUserFields, users), RecordSet({"ID"}, ids)}};
}

class ZorLoginCheckOnly : public ZorLoginTest, public ::testing::WithParamInterface<CheckOnlyCase> {};

TEST_P(ZorLoginCheckOnly, OneValidAccountOrARefusal)
{
    const CheckOnlyCase &c = GetParam();
    // With EC70 set, the check is one request on the auth fields. It is accepted only with exactly
    // one row whose status is "0", so two valid rows are refused.
    EC70Flag = c.ec70;
    for (const auto &answer : c.answers)
        sql.answers.push_back(answer);
    status->UserInfo.LoginID = "stored-id";
    const TNowUserInfo before = status->UserInfo;
    TfrmZORLogin form(nullptr, status.get());
    QSignalSpy finished(&form, &QDialog::finished);
    form.CheckOnly = true;
    form.edtID->setText("user1");
    form.edtPW->setText("pass1");
    // In check-only mode the click runs the check at once, so finished has already fired on
    // return.
    form.btnLoginClick();

    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(form.LoginResult, 0);
    EXPECT_EQ(form.CheckResult, c.accepted);
    EXPECT_EQ(form.EnteredID, "user1");
    // With EC70 there is one request. Otherwise there is one request per answer given, so
    // NoEncryptedPassword stops after its first request.
    EXPECT_EQ(sql.requests.size(), c.ec70 ? 1u : c.answers.size());
    if (c.accepted) {
        EXPECT_TRUE(ui.messages().isEmpty());
        EXPECT_EQ(form.UserBlock.text(Field::CustomerCode), "C00001");
        EXPECT_EQ(form.UserBlock.text(Field::Company), "株式会社サンプル機械");
        EXPECT_EQ(form.UserBlock.text(Field::OrderDept), "設計部");
        EXPECT_EQ(form.UserBlock.text(Field::OrderPerson), "山田 太郎");
        EXPECT_EQ(form.UserBlock.text(Field::EMail), "yamada@example.jp");
        EXPECT_EQ(form.UserBlock.text(Field::CustomerNo), "10001");
        EXPECT_EQ(form.UserBlock.text(Field::UserCode), "10001");
        EXPECT_EQ(form.UserBlock.text(Field::LoginId), "user1");
        // An accepted check ticks auto-login; a refused one leaves it off.
        EXPECT_TRUE(form.cbxAutoLogin->isChecked());
    } else {
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(ui.messages()[0].text, kRefused);
        EXPECT_EQ(form.UserBlock, TProfileBlock());
        EXPECT_FALSE(form.cbxAutoLogin->isChecked());
    }
    // The logged-in user is not touched either way.
    EXPECT_EQ(status->UserInfo.LoginID, before.LoginID);
    EXPECT_EQ(status->UserInfo.ProfileBlock, before.ProfileBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZorLoginCheckOnly,
    ::testing::Values(
        CheckOnlyCase{"Ec70OneValidRow", true, {{RecordSet(kAuthFields, {authRow("0")})}}, true},
        CheckOnlyCase{"Ec70OneRefusedRow", true, {{RecordSet(kAuthFields, {authRow("1")})}}, false},
        CheckOnlyCase{"Ec70NoRow", true, {{RecordSet(kAuthFields, {})}}, false},
        CheckOnlyCase{"Ec70TwoRefusedRows", true, {{RecordSet(kAuthFields, {authRow("1"), authRow("1")})}}, false},
        CheckOnlyCase{"Ec70TwoValidRows", true, {{RecordSet(kAuthFields, {authRow("0"), authRow("0")})}}, false},
        CheckOnlyCase{"OneAccount", false, plainAnswers({kUser1}, {{"10001"}}), true},
        CheckOnlyCase{"NoAccount", false, plainAnswers({kUser1}, {}), false},
        CheckOnlyCase{"TwoAccounts", false, plainAnswers({kUser1}, {{"10001"}, {"10001"}}), false},
        CheckOnlyCase{"AccountWithoutItsUser", false, plainAnswers({}, {{"10001"}}), false},
        CheckOnlyCase{"NoEncryptedPassword", false, {{RecordSet({"PW"}, {})}}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ZorLoginTest, CheckOnlyReportsAServerFailure)
{
    // With a failure text set, requests fail, and that text is shown as the message unchanged.
    sql.failure = "接続できません";
    TfrmZORLogin form(nullptr, status.get());
    form.CheckOnly = true;
    form.edtID->setText("user1");
    form.edtPW->setText("pass1");
    form.btnLoginClick();
    EXPECT_FALSE(form.CheckResult);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "接続できません");
}

TEST_F(ZorLoginTest, AnIdOfBlanksIsAskedForAgain)
{
    auto form = showForm();
    QSignalSpy finished(form.get(), &QDialog::finished);
    // An id of only blanks counts as empty: a warning is shown and no timer, SQL request or close
    // follows.
    form->edtID->setText("   ");
    form->edtPW->setText("pass1");
    form->btnLogin->click();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(ui.messages()[0].text, "ログインIDを入力してください");
    EXPECT_TRUE(form->btnLogin->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(sql.requests.empty());
}

TEST_F(ZorLoginTest, EnterMovesOnAndEscapeCancels)
{
    auto form = showForm();
    QSignalSpy finished(form.get(), &QDialog::finished);
    form->activateWindow();
    // Key clicks move focus only in the active window, so the test waits for it first.
    ASSERT_TRUE(testsupport::waitUntilActive(form.get()));
    form->edtID->setText("user1");
    form->edtID->setFocus();
    QTest::keyClick(form->edtID, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->edtPW);
    // The keypad Enter moves focus as Return does, and neither starts a login.
    QTest::keyClick(form->edtPW, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form->btnLogin);
    // Enter started nothing.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_TRUE(sql.requests.empty());

    // Escape closes the form as a cancel, with LoginResult -1.
    QTest::keyClick(form->btnLogin, Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(form->LoginResult, -1);
}

struct AutoStartCase {
    const char *name;
    const char *storedPassword;
    bool pressed;
};

class ZorLoginAutoStart : public ZorLoginTest, public ::testing::WithParamInterface<AutoStartCase> {};

TEST_P(ZorLoginAutoStart, PressesTheButtonOnlyWithIdAndPassword)
{
    status->UserInfo.LoginID = "user1";
    status->UserInfo.LoginPW = GetParam().storedPassword;
    sql.answers.push_back({RecordSet(kAuthFields, {authRow("0")})});
    EC70Flag = true;
    TfrmZORLogin form(nullptr, status.get());
    form.SetTimings(timings);
    form.CheckOnly = true;
    // Auto-start fills the stored id and password on show and presses the button only when both
    // are non-empty.
    form.SetAutoStart(true);
    QSignalSpy finished(&form, &QDialog::finished);
    form.show();
    EXPECT_EQ(form.edtID->text(), "user1");
    EXPECT_EQ(form.edtPW->text(), GetParam().storedPassword);
    // 300 ms is well past StartDelayMs (10), so a pending press would have run.
    pause(300);
    EXPECT_EQ(finished.count(), GetParam().pressed ? 1 : 0);
    EXPECT_EQ(form.CheckResult, GetParam().pressed);
    EXPECT_EQ(sql.requests.size(), GetParam().pressed ? 1u : 0u);
    EXPECT_EQ(form.LoginResult, GetParam().pressed ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Table, ZorLoginAutoStart,
                         ::testing::Values(AutoStartCase{"EmptyPassword", "", false},
                                           AutoStartCase{"IdAndPassword", "pass1", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Last, since the session it leaves is cleared only at the next start.
TEST_F(ZorLoginTest, SuccessLogsTheBrowserInBeforeTheFormCloses)
{
    answerGoodLogin();
    auto form = showForm();
    QSignalSpy finished(form.get(), &QDialog::finished);
    // Where the browser stood when the form closed: closing then blanks it.
    QString pathAtClose;
    // The form is the connection's context, so the lambda is dropped with the form.
    QObject::connect(form.get(), &QDialog::finished, form.get(),
                     [&] { pathAtClose = form->WebBrowser->page()->url().path(); });
    form->edtID->setText("user1");
    form->edtPW->setText("pass1");
    form->btnLogin->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() > 0; }));

    // LoginResult 1 is a full login, unlike 0 from a check only.
    EXPECT_EQ(form->LoginResult, 1);
    EXPECT_TRUE(form->CheckResult);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(form->windowTitle(), "お客様ログイン...ログイン完了！！");
    // The post went through: the browser followed the redirect and the
    // session cookie lies in the program's profile.
    EXPECT_EQ(pathAtClose, "/BRIXOW/BirxoControl.htm");
    EXPECT_TRUE(cookies.contains(maker::site::SiteSessions::kCookie)) << cookies.join(",").toStdString();
    // Three requests: the password, the user and id sets, and the order details answered by
    // answerGoodLogin.
    EXPECT_EQ(sql.requests.size(), 3u);
    EXPECT_EQ(status->UserInfo.LoginID, "user1");
    EXPECT_EQ(status->UserInfo.LoginPW, "pass1");
    EXPECT_EQ(status->UserInfo.TokuName, "株式会社サンプル機械");
    // A successful login stores the user as a member (1) with auto-login on.
    EXPECT_EQ(status->UserInfo.MemberType, 1);
    EXPECT_TRUE(status->UserInfo.AutoLogin);
}

TEST_F(ZorLoginTest, LogsInAgainstTheServerThroughTheLibrary)
{
    // The same login with the account check on the stand-in's SQL service.
    TRemdbSql remote;
    // The session goes to the server's SQL service over TLS with its own CA, in place of the
    // recording fake.
    TRemoteSessionSettings settings;
    settings.Host = QStringLiteral("127.0.0.1:%1").arg(server->port());
    settings.CAFile = QString::fromStdString(server->certificates().caCert);
    remote.open(settings);
    // The login URL is taken from the old status before reset() and make() replace it and its
    // stores.
    const QString loginUrl = status->Ini.QexWebUrl;
    status.reset();
    status = make({}, &remote);
    status->Ini.QexWebUrl = loginUrl;
    auto form = showForm();
    QSignalSpy finished(form.get(), &QDialog::finished);
    form->edtID->setText("user1");
    form->edtPW->setText("pass1");
    form->btnLogin->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() > 0; }));
    EXPECT_EQ(form->LoginResult, 1);
    EXPECT_TRUE(cookies.contains(maker::site::SiteSessions::kCookie));
    EXPECT_EQ(status->UserInfo.TantouName, "山田 太郎");
    EXPECT_EQ(status->UserInfo.MemberType, 1);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ZorLoginTest, StatusLoginShowsTheForm)
{
    status.reset(); // before its stores are replaced
    // With ShowZorLoginDialog as the login dialog, status->Login() shows the real form through ui.
    status = make(ShowZorLoginDialog);
    TWorkStatus *previous = WorkStatus;
    // The global WorkStatus is swapped for this test and set back at the end.
    WorkStatus = status.get();
    const std::string control = url("/BRIXOW/BirxoControl.htm", "http");
    status->Ini.QexWebUrl = QString::fromStdString(url("/zor/user/user_login01.jsp?OK_URL=" + control));
    QString title;
    // Answers are used in queue order: the first records the title and cancels, the second logs in
    // and waits for the form to finish.
    ui.queueDialogAnswer([&title](QDialog &dialog) {
        auto &form = dynamic_cast<TfrmZORLogin &>(dialog);
        title = form.lbTitile->text();
        form.btnReset->click();
    });
    ui.queueDialogAnswer([](QDialog &dialog) {
        auto &form = dynamic_cast<TfrmZORLogin &>(dialog);
        form.edtID->setText("user1");
        form.edtPW->setText("pass1");
        QSignalSpy finished(&form, &QDialog::finished);
        form.btnLogin->click();
        testsupport::waitUntil([&] { return finished.count() > 0; }, 60000);
    });
    answerGoodLogin();

    // Login's text becomes the form's title, and a cancel returns false without a failure message.
    EXPECT_FALSE(status->Login("発注にはログインが必要です"));
    EXPECT_EQ(title, "発注にはログインが必要です");
    EXPECT_TRUE(ui.messages().isEmpty()); // cancelled: no failure box
    // With an empty text, the dialog keeps its own default caption.
    EXPECT_TRUE(status->Login(QString()));
    ASSERT_EQ(ui.dialogs().size(), 2);
    EXPECT_EQ(ui.dialogs()[1].caption, "お客様ログイン");
    EXPECT_EQ(status->UserInfo.LoginID, "user1");
    WorkStatus = previous;
}

} // namespace

// The controllers' account check shows the form in its check-only mode with
// the caller's title and hands back what the form found.
TEST_F(ZorLoginTest, AccountCheckForControllersUsesTheCheckOnlyForm)
{
    EC70Flag = true;
    sql.answers.push_back({RecordSet(kAuthFields, {authRow("0")})});
    QString title;
    bool checkOnly = false;
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto &form = dynamic_cast<TfrmZORLogin &>(dialog);
        title = form.lbTitile->text();
        checkOnly = form.CheckOnly;
        form.edtID->setText("user1");
        form.edtPW->setText("pass1");
        form.btnLoginClick();
    });
    // The check shows the form in check-only mode with the caller's title and maps the form's
    // results into TAccountCheckResult.
    TZorLoginAccountCheck check(nullptr, status.get());
    const TAccountCheckResult result = check.CheckAccount({QStringLiteral("自動ログインします。"), false});
    EXPECT_EQ(title, QStringLiteral("自動ログインします。"));
    EXPECT_TRUE(checkOnly);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_TRUE(result.Checked);
    EXPECT_EQ(result.EnteredID, "user1");
    EXPECT_EQ(result.UserBlock.text(Field::CustomerCode), "C00001");

    // Closed without a check: cancelled, nothing found.
    ui.queueDialogAnswer([](QDialog &dialog) { dynamic_cast<TfrmZORLogin &>(dialog).btnResetClick(); });
    const TAccountCheckResult cancelled = check.CheckAccount({});
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_FALSE(cancelled.Checked);
}
