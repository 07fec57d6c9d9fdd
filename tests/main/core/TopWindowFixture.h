/*
 * Each test builds its settings files and stored user values in a fresh folder, then makes a
 * controller or a full window. Programs started, documents opened, SQL, messages and the clock are
 * routed back into fields the test reads. Tests set fields such as brixowIni, version and
 * starterWorks first; start and startController write the ini files and publish the version body
 * at that moment. restart tears everything down for a second start with different settings.
 */
#pragma once
// The top window's tests: one user's folders, settings and stores, the
// maker's version file and reachability page on loopback, the server session
// and the screens as fakes; the window itself or its controller over a
// stand-in window.
#include "main/core/BrixowMain.h"
#include "main/core/TopWindowController.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "tests/main/core/FakeScreens.h"
#include "tests/shared/sql/FakeRemoteSql.h"
#include "tests/support/DataModuleFolders.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace topwindow {

using platform::MessageAnswer;
// The settings key under which the stored user values are written and read.
inline const QString kKey = QString::fromLatin1(TWorkStatus::kRegistryKey);
// The version body the tests treat as offering an update, with a setup URL on loopback.
inline constexpr const char *kNewer =
    "2000\r\n0\r\nmsg\r\nNewLogin=OFF\r\nHTTPS=OFF\r\n9999,https://127.0.0.1/setup.exe\r\n";
inline constexpr const char *kCurrent = "1900\r\n0\r\nmsg\r\nNewLogin=OFF\r\nHTTPS=OFF\r\n";
// The exact insert the controller should send for the stored user values; the doubled quote
// escapes the LoginID o'neil.
inline constexpr const char *kUsageRow =
    "Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES "
    "(10001, '', 'o''neil', '0', '1900', '1900')";

// Records what the controller asks of its window.
class FakeTopView : public TTopWindowView {
public:
    // Reports the window as shown by default, so the controller acts as it would for a visible
    // window.
    bool IsShown() const override { return shown; }
    QString Caption() const override { return caption; }
    void SetCaption(const QString &text) override { caption = text; }
    void SetOnlineText(const QString &text) override { online = text; }
    void SetSiteLinkVisible(bool visible) override { siteLink = visible; }
    // Registered and unregistered are recorded as different calls, so a test sees which state was
    // set.
    void SetMemberButton(bool registered) override { calls << (registered ? "Registered" : "Unregistered"); }
    void ShowTopMenu() override { calls << "ShowTopMenu"; }
    void OpenPartFile(const QString &path) override { calls << "OpenPartFile:" + path; }
    void PromptMember() override { calls << "PromptMember"; }
    void ShowCatalogueNotice() override { calls << "CatalogueNotice"; }
    void CloseWorkWindow() override { calls << "CloseWorkWindow"; }
    // Counted rather than flagged, so a test can check that the window closed exactly once.
    void CloseWindow() override { ++closed; }

    bool shown = true;
    QString caption = QStringLiteral("アプリ版ブリクソ");
    QString online;
    bool siteLink = true;
    QStringList calls;
    int closed = 0;
};

// One user's program folder, settings and stores, the maker's version file
// and reachability page on loopback, and the top window over fakes.
class TopWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::freshFolder("top");
        // The root route serves as the reachability page.
        server.routes().Get(
            "/", [](const httplib::Request &, httplib::Response &res) { res.set_content("ok", "text/plain"); });
        server.routes().Get("/ver.dat", [this](const httplib::Request &, httplib::Response &res) {
            // Counted before the lock; the counter is atomic because the handler runs on the
            // server's thread.
            ++versionRequests;
            std::lock_guard lock(mutex);
            res.set_content(versionBody, "text/plain");
        });
        server.start();
        options = testsupport::dataModuleFolders(root);
        options.Sql = &sql;
        // Browser.ini points the version-file URL at this loopback server.
        testsupport::writeFile(options.ProgramFolder + "/Browser.ini",
                               QByteArray("[URLS]\r\nURLVerInfoDat=") + server.url("/ver.dat").c_str() + "\r\n");
        userValues({{"SYS_Version", "1.90"},
                    {"EXE_Version", "1.90"},
                    {"InstallPath", "/opt/brixo"},
                    {"LoginID", "o'neil"},
                    {"CST_NO", "10001"},
                    {"MemberType", "EC"}});
        // Installs the scripted UI for the test's lifetime, so message boxes and dialogs take
        // their answers from its queue.
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
        // The window's caption becomes the application title; every test
        // starts from the program's own.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("アプリ版ブリクソ"));
    }

    void userValues(const QList<QPair<QString, QString>> &values)
    {
        ASSERT_TRUE(testsupport::writeRegistryValues(root + "/config", kKey, values));
    }
    QString userValue(const QString &name)
    {
        return testsupport::readRegistryValue(root + "/config", kKey, name).value_or(QStringLiteral("<none>"));
    }
    QString iniValue(const QString &section, const QString &key)
    {
        return platform::IniFile(options.UserFolder + "/BrixoW.ini").readString(section, key, "<none>");
    }

    // The data module and what the top window works with.
    template <class Context> Context makeContext(const QStringList &extraArguments, bool reachable)
    {
        // MOVE_DONE=1 always comes first, followed by the test's own lines; the file is rewritten
        // on every start.
        testsupport::writeFile(options.UserFolder + "/BrixoW.ini", "[SETTING]\r\nMOVE_DONE=1\r\n" + brixowIni);
        testsupport::writeFile(options.UserFolder + "/Control.ini",
                               QByteArray("[SETTING]\r\nInternetCheckUrl1=") +
                                   (reachable ? server.url("/").c_str() : "http://127.0.0.1:1/") +
                                   "\r\nInternetCheckUrl2=\r\n" + controlIni);
        {
            std::lock_guard lock(mutex);
            // Copied under the mutex because the server thread reads versionBody.
            versionBody = version;
        }
        dm = std::make_unique<TCommDataM>(options);
        Context context;
        context.Sql = &sql;
        context.Ui = &ui;
        context.Clock = &clock;
        // The first argument stands for the program path, and the test's arguments follow it.
        context.Arguments = QStringList{root + "/program/BrixoW"} + extraArguments;
        context.StartProgram = [this](const QString &program, const QStringList &arguments) {
            // Recorded before the outcome is chosen, so failed starts are recorded too.
            started << program + "|" + arguments.join('|');
            // When starter is set, it decides the outcome itself.
            if (starter)
                return starter(program, arguments);
            platform::StartResult result;
            result.started = starterWorks;
            result.error = "no such program";
            return result;
        };
        context.OpenDocument = [this](const QString &target) {
            opened << target;
            platform::StartResult result;
            result.started = openerWorks;
            result.error = "関連付けされたプログラムがありません";
            return result;
        };
        context.Terminate = [this] { ++terminated; };
        return context;
    }

    // The window, shown: the show handler has run.
    void start(const QStringList &extraArguments = {}, bool reachable = true)
    {
        TBrixoMainContext context = makeContext<TBrixoMainContext>(extraArguments, reachable);
        context.Screens = &screens;
        // The context holds pointers to the fixture's fakes; window and dm are declared last, so
        // they are destroyed before those fakes.
        window = std::make_unique<TfrmBrixowMain>(std::move(context));
        QObject::connect(window.get(), &TfrmBrixowMain::closed, [this] { ++closedCount; });
        window->show();
    }

    // The controller over a stand-in window, after the show handler.
    void startController(const QStringList &extraArguments = {}, bool reachable = true)
    {
        controller =
            std::make_unique<TTopWindowController>(makeContext<TTopWindowContext>(extraArguments, reachable), view);
        // FormShow runs the show handler here; the timer's start-up work is left to the test.
        controller->FormShow();
    }
    // Ends the controller and the data module, for a start with new settings.
    void restart()
    {
        // Ends the controller and the window before the data module itself.
        controller.reset();
        window.reset();
        dm.reset();
        // A fresh view drops the recorded calls, caption and close count.
        view = FakeTopView();
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }
    std::vector<QStringList> sqlRequests() const { return sql.requests; }

    // Unsets the proxy variables for the test, so requests to loopback do not go through a proxy.
    testsupport::ScopedEnv noProxy1{"http_proxy", std::nullopt};
    testsupport::ScopedEnv noProxy2{"HTTP_PROXY", std::nullopt};
    testsupport::TestHttpServer server;
    std::mutex mutex;
    std::string versionBody;
    std::atomic<int> versionRequests{0};
    QString root;
    // Defaults to VerCheck=0, so tests that do not set it skip the version check.
    QByteArray brixowIni = "VerCheck=0\r\n";
    QByteArray controlIni; // further Control.ini [SETTING] lines
    // Starts the programs for real when set.
    std::function<platform::StartResult(const QString &, const QStringList &)> starter;
    // The served version body defaults to one with nothing newer.
    std::string version = kCurrent;
    TCommDataOptions options;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    FakeRemoteSql sql;
    FakeScreens screens;
    QStringList started;
    QStringList opened;
    bool starterWorks = true;
    bool openerWorks = true;
    // A fixed clock, so date texts do not depend on when the test runs.
    TFixedClock clock{QDateTime(QDate(2026, 3, 4), QTime(9, 30))};
    FakeTopView view;
    std::unique_ptr<TTopWindowController> controller;
    int terminated = 0;
    int closedCount = 0;
    std::unique_ptr<TCommDataM> dm;
    std::unique_ptr<TfrmBrixowMain> window;
};

} // namespace topwindow
