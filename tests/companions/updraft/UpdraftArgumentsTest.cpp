// The updater's arguments, the proxy it chooses and the settings it reads.
#include "BuildConfig.h"
#include "companions/updraft/UpdraftSettings.h"
#include "platform/SecretStore.h"
#include "tests/companions/updraft/UpdraftFixture.h"

#include <QDir>

using namespace updraft;

namespace {

// Uses a plain http scheme, so UseTls is false in every case that uses this address.
const QString kUrl = QStringLiteral("http://127.0.0.1:1/setup.exe");
// The only message expected whenever the arguments are refused.
const QString kArgsFailed = QStringLiteral("ダウロードに失敗しました!");

// Holds the expected outcome of make() for one argument list. proxyHost and proxyPort are checked
// only for valid cases.
struct ArgumentCase {
    const char *label;
    QStringList arguments;
    bool valid;
    QString url;
    QString windowClass;
    bool proxyGiven;
    QString proxyHost;
    int proxyPort;
};

} // namespace

TEST_F(UpdraftFixture, ArgumentsAsTheTableSays)
{
    const QString cls = QStringLiteral("TfrmBrixowMain");
    // Rules the table shows: with one argument, the address is trimmed. Two arguments add a class,
    // and four add a trimmed proxy host and a port. With three or five arguments only the address
    // is kept, and the case stays valid even when the class is bad. A class may hold only letters,
    // digits and underscores, and may not be empty. A port must be all digits from 1 to 65535.
    // Refused cases still keep DownloadUrl.
    const std::vector<ArgumentCase> cases{
        {"none", {}, false, "", "", false, "", 0},
        {"address alone, trimmed", {"  " + kUrl + " "}, true, kUrl, "", false, "", 0},
        {"address and class", {kUrl, cls}, true, kUrl, cls, false, "", 0},
        {"address, class and proxy", {kUrl, cls, " proxy.example ", "8080"}, true, kUrl, cls, true, "proxy.example",
         8080},
        {"three: the address alone", {kUrl, cls, "proxy.example"}, true, kUrl, "", false, "", 0},
        {"three with a bad class: the address alone", {kUrl, "../x", "proxy.example"}, true, kUrl, "", false, "", 0},
        {"five: the address alone", {kUrl, cls, "p", "80", "x"}, true, kUrl, "", false, "", 0},
        {"class of letters, digits and underscore", {kUrl, "T_frm9"}, true, kUrl, "T_frm9", false, "", 0},
        {"class leaving its folder", {kUrl, "../../etc"}, false, kUrl, "", false, "", 0},
        {"class with a slash", {kUrl, "a/b"}, false, kUrl, "", false, "", 0},
        {"class with a blank", {kUrl, "Tfrm Main"}, false, kUrl, "", false, "", 0},
        {"class in kana", {kUrl, QStringLiteral("クラス")}, false, kUrl, "", false, "", 0},
        {"empty class", {kUrl, ""}, false, kUrl, "", false, "", 0},
        {"dot class", {kUrl, "."}, false, kUrl, "", false, "", 0},
        {"bad class with a proxy", {kUrl, "a.b", "p", "80"}, false, kUrl, "", false, "", 0},
        {"port not a number", {kUrl, cls, "p", "80a"}, false, kUrl, cls, false, "", 0},
        {"port zero", {kUrl, cls, "p", "0"}, false, kUrl, cls, false, "", 0},
        {"port too large", {kUrl, cls, "p", "65536"}, false, kUrl, cls, false, "", 0},
        {"HTTPS in upper case", {"HTTPS://127.0.0.1:1/x"}, true, "HTTPS://127.0.0.1:1/x", "", false, "", 0},
    };
    for (const ArgumentCase &c : cases) {
        SCOPED_TRACE(c.label);
        TUpdraftController &u = make(c.arguments);
        EXPECT_EQ(u.ArgsValid, c.valid);
        EXPECT_EQ(u.DownloadUrl, c.url);
        // make also hands the address to the fake view.
        EXPECT_EQ(view.url, c.url);
        EXPECT_EQ(u.WaitClass, c.windowClass);
        EXPECT_EQ(u.ProxyGiven, c.proxyGiven);
        if (c.valid) {
            EXPECT_EQ(u.ProxyHost(), c.proxyHost);
            EXPECT_EQ(u.ProxyPort(), c.proxyPort);
        }
        EXPECT_EQ(u.UseTls, c.url.startsWith("https:", Qt::CaseInsensitive));
    }
}

TEST_F(UpdraftFixture, RefusedArgumentsShowTheFailureAndEndWithoutAFile)
{
    // Three refused lists: no arguments, a class that leaves its folder, and a port that is not a
    // number.
    for (const QStringList &arguments : {QStringList{}, QStringList{http.url("/setup.exe").c_str(), "../evil"},
                                         QStringList{http.url("/setup.exe").c_str(), "TfrmBrixowMain", "p", "x"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // The UI and the view are reset on each pass, so the message and close counts apply to one
        // run.
        ui.clear();
        view = FakeUpdraftView();
        run(arguments);
        EXPECT_EQ(messageTexts(), QStringList{kArgsFailed});
        EXPECT_EQ(messageKinds(), std::vector<MessageKind>{MessageKind::Warning});
        EXPECT_EQ(view.closed, 1);
        EXPECT_TRUE(looks.isEmpty());
    }
    // The checks after the loop cover all three runs: no HTTP request, no folder under root, and
    // nothing started.
    EXPECT_TRUE(requestLog().empty());
    EXPECT_FALSE(QFileInfo::exists(root + "/NOVARI CORP"));
    EXPECT_TRUE(startedFiles.isEmpty());
}

TEST_F(UpdraftFixture, SystemProxyOnlyWhenTheArgumentsGiveNone)
{
    struct Case {
        const char *label;
        QStringList arguments;
        QString systemHost;
        QString host;
        int port;
    };
    // The system proxy, with port 3128, is used only when the arguments name none; an empty system
    // host leaves host "" and port 0.
    const std::vector<Case> cases{
        {"system proxy taken", {kUrl}, "sys.example", "sys.example", 3128},
        {"none anywhere", {kUrl}, "", "", 0},
        {"arguments win", {kUrl, "TfrmBrixowMain", "arg.example", "8080"}, "sys.example", "arg.example", 8080},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        systemProxyHost = c.systemHost;
        systemProxyPort = 3128;
        TUpdraftController &u = make(c.arguments);
        EXPECT_EQ(u.ProxyHost(), c.host);
        EXPECT_EQ(u.ProxyPort(), c.port);
    }
}

TEST(UpdraftSettings, ReadFromTheMainProgramsFolder)
{
    const QString build = QString::fromUtf8(buildconfig::kUpdatePublisher);
    const QString folder = testsupport::freshFolder("brixow");
    {
        SCOPED_TRACE("no files");
        // When neither file exists, the strings stay empty and PublisherSubject falls back to
        // buildconfig::kUpdatePublisher.
        const TUpdraftSettings s = ReadUpdraftSettings(folder + "/missing");
        EXPECT_EQ(s.CaFile, "");
        EXPECT_EQ(s.CrlFile, "");
        EXPECT_EQ(s.PublisherSubject, build);
        EXPECT_EQ(s.ProxyUserName, "");
        EXPECT_EQ(s.ProxyPassWord, "");
    }
    // The password is stored in the protected form that SecretStore produces for this folder, and
    // reading it returns the plain text.
    platform::SecretStore secrets(folder);
    testsupport::writeFile(folder + "/Control.ini",
                           "[SETTING]\r\nCAFile=/etc/brixo/ca.pem\r\nCRLFile=/etc/brixo/crl.pem\r\n"
                           "UpdatePublisher=CN=Maker,O=Novari\r\n");
    testsupport::writeFile(folder + "/BrixoW.ini", "[SETTING]\r\nProxyUserName=taro\r\nProxyPassWord=" +
                                                       secrets.protect("s3cret").toUtf8() + "\r\n");
    {
        SCOPED_TRACE("all set");
        const TUpdraftSettings s = ReadUpdraftSettings(folder);
        EXPECT_EQ(s.CaFile, "/etc/brixo/ca.pem");
        EXPECT_EQ(s.CrlFile, "/etc/brixo/crl.pem");
        EXPECT_EQ(s.PublisherSubject, "CN=Maker,O=Novari");
        EXPECT_EQ(s.ProxyUserName, "taro");
        EXPECT_EQ(s.ProxyPassWord, "s3cret");
    }
    // Without an UpdatePublisher entry, the build's publisher applies again.
    testsupport::writeFile(folder + "/Control.ini", "[SETTING]\r\n");
    testsupport::writeFile(folder + "/BrixoW.ini", "[SETTING]\r\nProxyUserName=taro\r\nProxyPassWord=s3cret\r\n");
    {
        SCOPED_TRACE("password in the clear is not taken");
        const TUpdraftSettings s = ReadUpdraftSettings(folder);
        EXPECT_EQ(s.PublisherSubject, build);
        EXPECT_EQ(s.ProxyUserName, "taro");
        // A password that is not in protected form reads as empty, while the user name is still
        // taken.
        EXPECT_EQ(s.ProxyPassWord, "");
    }
}

// The proxy of the arguments carries the user name and password stored for
// the main program; an answer that is no signed installer is refused.
TEST_F(UpdraftFixture, ProxyOfTheArgumentsGetsTheStoredCredentials)
{
    // Both no-proxy lists are cleared, so neither can exempt the address from the proxy.
    testsupport::ScopedEnv noList1{"no_proxy", std::nullopt};
    testsupport::ScopedEnv noList2{"NO_PROXY", std::nullopt};
    std::mutex seenMutex;
    std::vector<std::pair<std::string, std::string>> seen; // target, Proxy-Authorization
    testsupport::TestHttpServer proxy;
    // The handler records the method with the absolute target a proxy receives, plus the
    // Proxy-Authorization header, and answers every request with the same short text.
    proxy.routes().Get(".*", [&](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(seenMutex);
        seen.emplace_back(req.method + " " + req.target, req.get_header_value("Proxy-Authorization"));
        res.set_content("proxied", "text/plain");
    });
    proxy.start();
    // The fixture's settings supply the stored credentials, as ReadUpdraftSettings would.
    settings.ProxyUserName = "taro";
    settings.ProxyPassWord = "s3cret";
    run({"http://updates.example/setup.exe", "TfrmBrixowMain", "127.0.0.1", QString::number(proxy.port())});
    std::lock_guard lock(seenMutex);
    // The three requests are a HEAD for the installer, a GET for the installer, and a GET for the
    // .p7s signature beside it.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "HEAD http://updates.example/setup.exe");
    EXPECT_EQ(seen[1].first, "GET http://updates.example/setup.exe");
    EXPECT_EQ(seen[2].first, "GET http://updates.example/setup.exe.p7s");
    // Every request, the signature fetch included, carries the same Basic header.
    for (const auto &s : seen)
        EXPECT_EQ(s.second, "Basic dGFybzpzM2NyZXQ=");
    // The proxy's plain-text answer is no signed installer, so nothing starts and a single message
    // reports the failed signature check.
    EXPECT_TRUE(startedFiles.isEmpty());
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].startsWith(QStringLiteral("インストーラーの署名を確認できませんでした。")));
}
