/*
 * Tests the program's top window against fakes: a loopback server for the version file and the
 * reachability page, per-test config store and ini files, a scripted UI, fake SQL and FakeScreens.
 * start() writes the ini files, builds the data module and then the window, and shows it so the
 * show handler runs; tests then call Timer2Timer to run the start-up work that follows. Parameter
 * tables cover the network and version steps, the usage row, file arguments and each toolbar item.
 * The remaining tests cover registration, closing, window placement, menus, exceptions and the
 * status bar.
 */
#include "BrixoApplication.h"
#include "BrixowMain.h"
#include "CommData.h"
#include "CommWait.h"
#include "DataModuleFolders.h"
#include "FakeRemoteSql.h"
#include "FakeScreens.h"
#include "IniFile.h"
#include "Registry.h"
#include "ScopedEnv.h"
#include "ScriptedUserInterface.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "WorkStatus.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace {

using platform::MessageAnswer;
// The store key under which SetUp, userValues and userValue read and write the user's values.
const QString kKey = QString::fromLatin1(TWorkStatus::kRegistryKey);
// kNewer has a different first value and an extra last line giving an installer address; the tests
// treat it as an offer of a newer version and kCurrent as no offer.
const char *kNewer = "2000\r\n0\r\nmsg\r\nNewLogin=OFF\r\nHTTPS=OFF\r\n9999,https://127.0.0.1/setup.exe\r\n";
const char *kCurrent = "1900\r\n0\r\nmsg\r\nNewLogin=OFF\r\nHTTPS=OFF\r\n";
// The exact SQL the usage step must send, built from the values SetUp writes; the doubled quote is
// the SQL escape of the apostrophe in the login.
const char *kUsageRow = "Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES "
                        "(10001, '', 'o''neil', '0', '1900', '1900')";

// One user's program folder, settings and stores, the maker's version file
// and reachability page on loopback, and the top window over fakes.
class TopWindowFixture : public ::testing::Test {
protected:
    // The version handler counts each request and reads versionBody under the lock, because it
    // runs on a server thread while the test may change the body.
    void SetUp() override
    {
        root = testsupport::freshFolder("top");
        server.routes().Get(
            "/", [](const httplib::Request &, httplib::Response &res) { res.set_content("ok", "text/plain"); });
        server.routes().Get("/ver.dat", [this](const httplib::Request &, httplib::Response &res) {
            ++versionRequests;
            std::lock_guard lock(mutex);
            res.set_content(versionBody, "text/plain");
        });
        server.start();
        options = testsupport::dataModuleFolders(root);
        options.Sql = &sql;
        // Points the version-file address in Browser.ini at the loopback server.
        testsupport::writeFile(options.ProgramFolder + "/Browser.ini",
                               QByteArray("[URLS]\r\nURLVerInfoDat=") + server.url("/ver.dat").c_str() + "\r\n");
        userValues({{"SYS_Version", "1.90"},
                    {"EXE_Version", "1.90"},
                    {"InstallPath", "/opt/brixo"},
                    {"LoginID", "o'neil"},
                    {"CST_NO", "10001"},
                    {"MemberType", "EC"}});
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
    }

    // An ASSERT inside this void helper ends only the helper, not the test, so a failed open shows
    // up as a failure here and the test body goes on.
    void userValues(const QList<QPair<QString, QString>> &values)
    {
        platform::Registry store(root + "/config");
        ASSERT_TRUE(store.openKey(kKey, true));
        for (const auto &[name, value] : values)
            store.writeString(name, value);
    }
    QString userValue(const QString &name)
    {
        platform::Registry store(root + "/config");
        store.openKeyReadOnly(kKey);
        return store.valueExists(name) ? store.readString(name) : QStringLiteral("<none>");
    }
    QString iniValue(const QString &section, const QString &key)
    {
        return platform::IniFile(options.UserFolder + "/BrixoW.ini").readString(section, key, "<none>");
    }

    // The data module and the window, shown: the show handler has run.
    void start(const QStringList &extraArguments = {}, bool reachable = true)
    {
        // MOVE_DONE=1 is always written under [SETTING]. The test's brixowIni lines follow, so
        // they land in that section unless they open another one, as the placement test does with
        // [frmBrixowMain].
        testsupport::writeFile(options.UserFolder + "/BrixoW.ini", "[SETTING]\r\nMOVE_DONE=1\r\n" + brixowIni);
        testsupport::writeFile(options.UserFolder + "/Control.ini",
                               QByteArray("[SETTING]\r\nInternetCheckUrl1=") +
                                   (reachable ? server.url("/").c_str() : "http://127.0.0.1:1/") +
                                   "\r\nInternetCheckUrl2=\r\n");
        {
            std::lock_guard lock(mutex);
            versionBody = version;
        }
        // The data module is made before the window, and tests destroy them in the reverse order:
        // window first, then dm.
        dm = std::make_unique<TCommDataM>(options);
        TBrixoMainContext context;
        context.Screens = &screens;
        context.Sql = &sql;
        // The first argument is the program's own path; the test's arguments follow it.
        context.Arguments = QStringList{root + "/program/BrixoW"} + extraArguments;
        // Records each start as the program followed by its arguments, all joined with "|".
        context.StartProgram = [this](const QString &program, const QStringList &arguments) {
            started << program + "|" + arguments.join('|');
            platform::StartResult result;
            result.started = starterWorks;
            result.error = "no such program";
            return result;
        };
        context.OpenDocument = [this](const QString &target) {
            opened << target;
            platform::StartResult result;
            result.started = true;
            return result;
        };
        context.Terminate = [this] { ++terminated; };
        window = std::make_unique<TfrmBrixowMain>(std::move(context));
        QObject::connect(window.get(), &TfrmBrixowMain::closed, [this] { ++closedCount; });
        window->show();
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }
    std::vector<QStringList> sqlRequests() const { return sql.requests; }

    testsupport::ScopedEnv noProxy1{"http_proxy", std::nullopt};
    // Both spellings of the variable are unset, so neither one routes the version request through
    // a proxy.
    testsupport::ScopedEnv noProxy2{"HTTP_PROXY", std::nullopt};
    testsupport::TestHttpServer server;
    std::mutex mutex;
    std::string versionBody;
    // Atomic because the server thread increments it while the test thread reads it.
    std::atomic<int> versionRequests{0};
    QString root;
    // With VerCheck=0 the web version check stays off, unless a test replaces these lines.
    QByteArray brixowIni = "VerCheck=0\r\n";
    std::string version = kCurrent;
    TCommDataOptions options;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    FakeRemoteSql sql;
    FakeScreens screens;
    QStringList started;
    QStringList opened;
    bool starterWorks = true;
    int terminated = 0;
    int closedCount = 0;
    std::unique_ptr<TCommDataM> dm;
    std::unique_ptr<TfrmBrixowMain> window;
};

// The show handler's command-line, network and version steps.
struct StartCase {
    const char *name;
    const char *argument; // empty: none
    const char *brixowIni;
    bool reachable;
    const char *version;
    std::vector<MessageAnswer> answers;
    bool starterWorks;
    bool versionAsked;
    const char *updater; // arguments joined with "|"; empty: not started
    bool closes;
    bool offline;
    size_t sqlRequests;  // of the start-up work that follows
    const char *message; // shown among the messages; empty: none expected
};

class StartupTable : public TopWindowFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupTable, ChecksTheNetworkAndOffersTheUpdate)
{
    // For example, in NewerAccepted the answers Yes to the offer and Ok to the closing notice
    // start Updraft with the installer address and the window class, the window closes, and no
    // start-up SQL follows; in UpdaterFailsAndTheStartGoesOn the same answers end in a failure
    // message, and the start-up work sends its one request.
    const StartCase &c = GetParam();
    brixowIni = c.brixowIni;
    version = c.version;
    starterWorks = c.starterWorks;
    for (MessageAnswer a : c.answers)
        ui.queueAnswer(a);
    // An empty argument means none is passed; the argument's letter case varies between cases to
    // check that the match ignores case.
    start(*c.argument ? QStringList{c.argument} : QStringList{}, c.reachable);
    WaitWithMessages(600); // the start-up timer or the closing timer runs

    EXPECT_EQ(versionRequests > 0, c.versionAsked);
    if (*c.updater) {
        // The updater is started from the program folder, with the arguments listed in the case.
        EXPECT_EQ(started, QStringList{options.ProgramFolder + "/Updraft|" + c.updater});
    } else {
        EXPECT_TRUE(started.isEmpty()) << started.join('\n').toStdString();
    }
    EXPECT_EQ(closedCount, c.closes ? 1 : 0);
    EXPECT_EQ(dm->OFFLine, c.offline);
    EXPECT_EQ(window->windowTitle().contains("(ネット非接続モード）"), c.offline);
    EXPECT_EQ(sql.requests.size(), c.sqlRequests);
    if (*c.message) {
        EXPECT_TRUE(messageTexts().join('\n').contains(QString::fromUtf8(c.message)))
            << messageTexts().join('\n').toStdString();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupTable,
    ::testing::Values(
        StartCase{"NoConnectYes", "/no_connect", "", true, kNewer, {MessageAnswer::Yes}, true, false, "", false, true,
                  0, "ネット非接続モードで起動されました。"},
        StartCase{"NoConnectNo", "/NO_CONNECT", "", true, kNewer, {MessageAnswer::No}, true, false, "", false, false,
                  0, "今後もネット非接続モードで起動しますか？"},
        StartCase{"VersionCheckOff", "", "VerCheck=0\r\n", true, kNewer, {}, true, false, "", false, false, 1, ""},
        StartCase{"Unreachable", "", "", false, kNewer, {}, true, false, "", false, false, 1, ""},
        StartCase{"Current", "", "", true, kCurrent, {}, true, true, "", false, false, 1, ""},
        StartCase{"NewerDeclined", "", "", true, kNewer, {MessageAnswer::No}, true, true, "", false, false, 1,
                  "最新バージョンがあります"},
        StartCase{"NewerAccepted", "", "", true, kNewer, {MessageAnswer::Yes, MessageAnswer::Ok}, true, true,
                  "https://127.0.0.1/setup.exe|TfrmBrixowMain", true, false, 0, "「ブリクソ」を一端終了します。"},
        StartCase{"NewerAcceptedBehindProxy", "", "UseProxy=1\r\nProxyAddress=proxy.local\r\nProxyPort=8080\r\n",
                  true, kNewer, {MessageAnswer::Yes, MessageAnswer::Ok}, true, true,
                  "https://127.0.0.1/setup.exe|TfrmBrixowMain|proxy.local|8080", true, false, 0, ""},
        StartCase{"UpdaterFailsAndTheStartGoesOn", "", "", true, kNewer, {MessageAnswer::Yes, MessageAnswer::Ok},
                  false, true, "https://127.0.0.1/setup.exe|TfrmBrixowMain", false, false, 1, "起動に失敗しました"}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TopWindowFixture, SkipHoldsOffTheWebCheckOnceAndIsReset)
{
    // With SKIP=1 the version check is skipped on this start, and SKIP is written back as 0, so
    // the next start checks again.
    brixowIni = "SKIP=1\r\n";
    version = kNewer;
    start();
    EXPECT_EQ(versionRequests, 0);
    EXPECT_EQ(iniValue("SETTING", "SKIP"), "0");
    // The title ends with the SYS_Version value that SetUp stored.
    EXPECT_TRUE(window->windowTitle().endsWith(" V1.90")) << window->windowTitle().toStdString();
}

// The usage row: sent while CHECK_DONE is not "1", marked done only when it
// went in.
struct UsageCase {
    const char *name;
    const char *checkDone; // empty: missing
    const char *failure;
    bool tried;
    const char *checkDoneAfter;
};

class UsageRowTable : public TopWindowFixture, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageRowTable, IsSentOncePerVersion)
{
    // For example, in FailedInsertIsTriedAgain CHECK_DONE is 0 and the insert fails, so the value
    // stays 0 and the next start sends the row again; in MissingMeansDone no value is written and
    // nothing is sent.
    const UsageCase &c = GetParam();
    if (*c.checkDone)
        userValues({{"CHECK_DONE", c.checkDone}});
    sql.failure = c.failure;
    start();
    // Runs the start-up work directly, instead of waiting for its timer.
    window->Timer2Timer();
    // Counts as tried only when the very first SQL request is the usage row.
    const bool tried = !sql.requests.empty() && sql.requests.front() == QStringList{kUsageRow};
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(userValue("CHECK_DONE"), c.checkDoneAfter);
    const QString texts = messageTexts().join('\n');
    // A successful insert is recorded silently, with no confirmation message.
    EXPECT_FALSE(texts.contains("バージョンアップを確認しました"));
    if (*c.failure) {
        EXPECT_TRUE(texts.contains(c.failure)) << texts.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UsageRowTable,
                         ::testing::Values(UsageCase{"MissingMeansDone", "", "", false, "<none>"},
                                           UsageCase{"Done", "1", "", false, "1"}, UsageCase{"Due", "0", "", true, "1"},
                                           UsageCase{"FailedInsertIsTriedAgain", "0", "ORA-00942 表がありません", true,
                                                     "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TopWindowFixture, ServerControlTableSetsTheOrderingSwitch)
{
    // "1" turns the switch on, "0" turns it off, and an empty value leaves the answer with no
    // rows, which also leaves it off.
    for (const char *value : {"1", "0", ""}) {
        sql.requests.clear();
        TSqlRecordSet set;
        set.Fields = QStringList{"VANTA_START", "EC70_START"};
        if (*value)
            set.Rows = {{"1", value}};
        sql.answers.push_back({set});
        start();
        window->Timer2Timer();
        ASSERT_EQ(sql.requests.size(), 1u);
        EXPECT_EQ(sql.requests[0], QStringList{"SELECT VANTA_START, EC70_START FROM APCONTROL WHERE ROWNUM = 1"});
        EXPECT_EQ(EC70Flag, QByteArray(value) == "1") << value;
        // Destroys the window and then the data module, so the next start builds both afresh
        // against the next queued answer.
        window.reset();
        dm.reset();
    }
    // When the control table cannot be read, the user is told the settings failed to load.
    sql.failure = "down";
    start();
    window->Timer2Timer();
    EXPECT_TRUE(messageTexts().contains("環境設定の読み込みに失敗しました"));
}

// Offline mode from the ini file and the no-connect argument, here in mixed case, each keep every
// server request from being sent.
TEST_F(TopWindowFixture, ServerStepsAreLeftOutOfflineAndWithNoConnect)
{
    userValues({{"CHECK_DONE", "0"}});
    brixowIni = "VerCheck=0\r\nOFFLine=1\r\n";
    start();
    window->Timer2Timer();
    EXPECT_TRUE(sql.requests.empty());
    window.reset();
    dm.reset();

    brixowIni = "VerCheck=0\r\n";
    start({"/No_Connect"});
    window->Timer2Timer();
    EXPECT_TRUE(sql.requests.empty());
}

struct FileCase {
    const char *name;
    const char *file;
    bool create;
    bool opens;
};

class PartFileArgument : public TopWindowFixture, public ::testing::WithParamInterface<FileCase> {};

// A file argument opens the redesign screen only when its extension is nvf, in either case, and
// the file exists; a .bkt file or a missing file makes no work window at all.
TEST_P(PartFileArgument, OpensAnNvfFileInTheRedesignScreen)
{
    const FileCase &c = GetParam();
    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::ReDesignKapa1};
    const QString path = root + "/" + c.file;
    if (c.create)
        testsupport::writeFile(path, "NVF");
    start({path});
    window->Timer2Timer();
    if (c.opens) {
        ASSERT_TRUE(screens.work);
        EXPECT_EQ(screens.work->calls,
                  (QStringList{"ShowWorkWindow", "Open:TfrmReDesignKapa1", "LocateReDesignFile:" + path}));
        ASSERT_EQ(screens.work->requests.size(), 1u);
        const TBrixoOpenRequest &request = screens.work->requests[0].request;
        // The request carries an empty folder and file name; the path itself reaches the screen
        // through LocateReDesignFile.
        EXPECT_EQ(request.Folder + "|" + request.FileName, "|");
        EXPECT_EQ(request.Sender, nullptr);
    } else {
        EXPECT_FALSE(screens.work);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PartFileArgument,
                         ::testing::Values(FileCase{"Lower", "x.nvf", true, true},
                                           FileCase{"UpperCase", "X.NVF", true, true},
                                           FileCase{"BracketFile", "y.bkt", true, false},
                                           FileCase{"Missing", "gone.nvf", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TopWindowFixture, UnregisteredUserIsAskedToRegister)
{
    // A user with no membership is shown the registration screen as soon as the start-up work
    // runs.
    userValues({{"MemberType", "NOHAVE"}});
    screens.offered = {TBrixoScreen::KaiinTouroku};
    start();
    window->Timer2Timer();
    ASSERT_EQ(screens.modals.size(), 1u);
    EXPECT_EQ(screens.modals[0].screen, TBrixoScreen::KaiinTouroku);
    EXPECT_EQ(screens.modals[0].args.Page, 0); // online: the wizard's first page
    EXPECT_EQ(screens.modals[0].args.LoginId, "o'neil");
    auto *button = window->findChild<QPushButton *>("sbtnKaiinTouroku");
    EXPECT_EQ(button->text(), "ブリクソ会員未登録\n（登録はこちら）");

    // Registered now: the button says so.
    screens.modalResult = QDialog::Accepted;
    window->KaiinTouroku(Qt::NoModifier);
    EXPECT_EQ(button->text(), "ブリクソ会員登録済\n（認証ID変更はこちら）");
}

TEST_F(TopWindowFixture, MemberButtonOpensTheSettingsOrWithCtrlAltTheWizard)
{
    screens.offered = {TBrixoScreen::KaiinTouroku, TBrixoScreen::Setting, TBrixoScreen::NewsBord};
    start();
    window->Timer2Timer();
    // A member is not prompted; the catalogue notice shows once.
    ASSERT_EQ(screens.modals.size(), 1u);
    EXPECT_EQ(screens.modals[0].screen, TBrixoScreen::NewsBord);
    EXPECT_EQ(window->findChild<QPushButton *>("sbtnKaiinTouroku")->text(),
              "ブリクソ会員登録済\n（認証ID変更はこちら）");
    window->KaiinTouroku(Qt::NoModifier);
    // With no modifier the member button opens the settings; with Ctrl and Alt held it opens the
    // registration wizard.
    window->KaiinTouroku(Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(screens.modals.size(), 3u);
    EXPECT_EQ(screens.modals[1].screen, TBrixoScreen::Setting);
    EXPECT_EQ(screens.modals[1].args.Page, 0);
    EXPECT_EQ(screens.modals[2].screen, TBrixoScreen::KaiinTouroku);
}

TEST_F(TopWindowFixture, CloseIsRefusedWhileAJobScreenIsBusy)
{
    screens.offered = {TBrixoScreen::WorkWindow};
    start();
    // Creates the work window through the fake, which also enables the go-to-sub button on the top
    // window.
    screens.EnsureWorkWindow(window.get());
    screens.work->busy = true;
    screens.work->show();
    // A refused close returns false, and both windows stay up.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(screens.work);
    EXPECT_TRUE(screens.work->isVisible());
    EXPECT_EQ(closedCount, 0);

    // Idle: one click closes both.
    screens.work->busy = false;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closedCount, 1);
    // Lets the deferred deletion run, so the QPointer becomes null.
    WaitWithMessages(20);
    EXPECT_FALSE(screens.work);
}

TEST_F(TopWindowFixture, WindowPlaceIsWrittenAndReadBack)
{
    start();
    window->setGeometry(30, 40, 800, 600);
    // Left and TOP are the place of the window's frame, as for every form.
    const QRect place = window->frameGeometry();
    // Destroying the window writes its place into the ini file.
    window.reset();
    EXPECT_EQ(iniValue("frmBrixowMain", "Left"), QString::number(place.left()));
    EXPECT_EQ(iniValue("frmBrixowMain", "TOP"), QString::number(place.top()));
    EXPECT_EQ(iniValue("frmBrixowMain", "Width"), "800");
    EXPECT_EQ(iniValue("frmBrixowMain", "Height"), "600");
    // Not maximised is written as "0".
    EXPECT_EQ(iniValue("frmBrixowMain", "MaxMized"), "0");
    dm.reset();

    // Read back; a place off the screen's top left comes back to 0.
    brixowIni = "VerCheck=0\r\n[frmBrixowMain]\r\nTOP=-20\r\nLeft=-5\r\nWidth=700\r\nHeight=500\r\n";
    start();
    // Where the window system puts a window asked for at 0, 0.
    QWidget origin;
    origin.setGeometry(0, 0, 100, 100);
    origin.show();
    EXPECT_EQ(window->geometry().topLeft(), origin.geometry().topLeft());
    EXPECT_EQ(window->geometry().size(), QSize(700, 500));
}

TEST_F(TopWindowFixture, ToolbarOffersOnlyTheScreensThatExist)
{
    // Nothing is offered, so every toolbar button starts disabled.
    start();
    for (const char *name : {"tbtnKensaku", "tbtnDesign", "tbtnKanri", "tbtnOrder", "tbtnMente"})
        EXPECT_FALSE(window->findChild<QToolButton *>(name)->isEnabled()) << name;
    window.reset();
    dm.reset();

    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::Pelt, TBrixoScreen::NaviTanMan};
    start();
    auto *search = window->findChild<QToolButton *>("tbtnKensaku");
    EXPECT_TRUE(search->isEnabled());
    EXPECT_FALSE(window->findChild<QToolButton *>("tbtnOrder")->isEnabled());
    // Each call builds a new menu listing only the items whose screens are offered.
    std::unique_ptr<QMenu> menu(window->ToolMenu(search));
    ASSERT_EQ(menu->actions().size(), 1);
    // Only the Pelt screen of the search items is offered, so item 5 is the single entry.
    EXPECT_EQ(menu->actions()[0]->data().toInt(), 5);
    menu->actions()[0]->trigger();
    ASSERT_TRUE(screens.work);
    EXPECT_EQ(screens.work->calls, (QStringList{"ShowWorkWindow", "Open:TfrmPelt"}));
    // Opening a work-window screen made the work window, which enabled go-to-sub.
    EXPECT_TRUE(window->findChild<QPushButton *>("sbtnGotoSub")->isEnabled());

    std::unique_ptr<QMenu> saved(window->ToolMenu(window->findChild<QToolButton *>("tbtnKanri")));
    QList<int> items;
    for (QAction *a : saved->actions())
        items << a->data().toInt();
    // Items 31 to 33 all open NaviTanMan, in modes 0, 1 and 2; here the third one is triggered.
    EXPECT_EQ(items, (QList<int>{31, 32, 33}));
    saved->actions()[2]->trigger();
    ASSERT_EQ(screens.modals.size(), 1u);
    EXPECT_EQ(screens.modals[0].screen, TBrixoScreen::NaviTanMan);
    EXPECT_EQ(screens.modals[0].args.Mode, 2);
}

// Every screen the toolbar reaches, the pop-ups with their fields excepted.
const std::set<TBrixoScreen> kToolScreens = {
    TBrixoScreen::WorkWindow, TBrixoScreen::TopMenu,       TBrixoScreen::Setting,      TBrixoScreen::NaviTanMan,
    TBrixoScreen::Orun,       TBrixoScreen::Pelt,          TBrixoScreen::BrixoGuide,   TBrixoScreen::STDChg,
    TBrixoScreen::ImpExp,     TBrixoScreen::ReDesignKapa1, TBrixoScreen::NaviCalcExp,  TBrixoScreen::EsteOrder,
    TBrixoScreen::B1K1Check,  TBrixoScreen::OrderedGet,    TBrixoScreen::KikakugaiList};

// Lists each action's data value in menu order, which identifies the items independent of their
// captions.
QList<int> itemsOf(const QMenu &menu)
{
    QList<int> items;
    for (QAction *a : menu.actions())
        items << a->data().toInt();
    return items;
}

TEST_F(TopWindowFixture, ItemsThatNeedATypedTextWaitForTheirPopups)
{
    screens.offered = kToolScreens;
    start();
    auto *search = window->findChild<QToolButton *>("tbtnKensaku");
    auto *design = window->findChild<QToolButton *>("tbtnDesign");
    EXPECT_EQ(search->text(), "　商品検索");
    EXPECT_EQ(design->text(), "　設　計");
    std::unique_ptr<QMenu> menu(window->ToolMenu(search));
    EXPECT_EQ(menu->title(), "　商品検索");
    // Without the pop-ups, items 2 and 4 of search and item 1 of design are left out, because they
    // need a typed text.
    EXPECT_EQ(itemsOf(*menu), (QList<int>{1, 5, 6, 7}));
    menu.reset(window->ToolMenu(design));
    EXPECT_EQ(itemsOf(*menu), (QList<int>{2, 3, 4}));
    menu.reset(); // the button's child
    window.reset();
    dm.reset();

    screens.offered.insert({TBrixoScreen::PopKensaku, TBrixoScreen::PopDesign});
    start();
    menu.reset(window->ToolMenu(window->findChild<QToolButton *>("tbtnKensaku")));
    EXPECT_EQ(itemsOf(*menu), (QList<int>{1, 2, 4, 5, 6, 7}));
    menu.reset(window->ToolMenu(window->findChild<QToolButton *>("tbtnDesign")));
    EXPECT_EQ(itemsOf(*menu), (QList<int>{1, 2, 3, 4}));
    // The design code opens the parts design screen as an order code.
    menu->actions()[0]->trigger();
    ASSERT_TRUE(screens.work);
    EXPECT_EQ(screens.work->calls, (QStringList{"ShowWorkWindow", "SetIsOrderCode:1", "Open:TfrmOrun"}));
}

struct ToolCase {
    const char *name;
    const char *button;
    int item;
    const char *caption;
    QStringList calls; // of the work window; empty: no work window
    std::optional<TBrixoScreen> modal;
    int mode;
    // Most items have no status hint, so the default expects an empty tip.
    const char *hint = "";
};

class ToolItem : public TopWindowFixture, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolItem, RunsItsRowOfTheDispatchTable)
{
    const ToolCase &c = GetParam();
    screens.offered = kToolScreens;
    start();
    std::unique_ptr<QMenu> menu(window->ToolMenu(window->findChild<QToolButton *>(c.button)));
    QAction *action = nullptr;
    // Finds the item by its data value, not by its position, so hidden items do not shift the
    // lookup.
    for (QAction *a : menu->actions())
        if (a->data().toInt() == c.item)
            action = a;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(action->statusTip(), QString::fromUtf8(c.hint));
    action->trigger();
    if (c.calls.isEmpty()) {
        EXPECT_FALSE(screens.work);
    } else {
        ASSERT_TRUE(screens.work);
        EXPECT_EQ(screens.work->calls, QStringList{"ShowWorkWindow"} + c.calls);
    }
    if (c.modal) {
        ASSERT_EQ(screens.modals.size(), 1u);
        EXPECT_EQ(screens.modals[0].screen, *c.modal);
        EXPECT_EQ(screens.modals[0].args.Mode, c.mode);
    } else {
        EXPECT_TRUE(screens.modals.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Toolbar, ToolItem,
    ::testing::Values(
        ToolCase{"SearchCatalogue", "tbtnKensaku", 1, "tsbnPartsList", {"Open:TfrmBrixoGuide", "SelectNode:0"}},
        ToolCase{"SearchBracket", "tbtnKensaku", 5, "tbtnPelt", {"Open:TfrmPelt"}},
        ToolCase{"SearchStandardCode", "tbtnKensaku", 6, "tbtnRuijiKensaku", {"Open:TfrmSTDChg"}},
        ToolCase{"DesignBracket", "tbtnDesign", 2, "tbtnPelt", {"Open:TfrmPelt"}},
        ToolCase{"DesignRedesign", "tbtnDesign", 3, "tbtnReDesign", {"Open:TfrmReDesignKapa1"}},
        ToolCase{"SavedShortCodes", "tbtnKanri", 1, "tbtnReDesign", {"Open:TfrmNaviCalcExp"}},
        ToolCase{"SavedHistory", "tbtnKanri", 2, "tbtnJisseki", {"Open:TfrmOrderedGet"}},
        ToolCase{"SavedFax", "tbtnKanri", 31, "tbtnFax", {}, TBrixoScreen::NaviTanMan, 0},
        ToolCase{"SavedFaxInput", "tbtnKanri", 32, "tbtnFaxInput", {}, TBrixoScreen::NaviTanMan, 1},
        ToolCase{"OrderEstimate", "tbtnOrder", 1, "tbtnOrderMan", {"Open:TfrmEsteOrder"}},
        ToolCase{"OrderSpecial", "tbtnOrder", 2, "tbtnMitumoriIrai", {"Open:TfrmKikakugaiList"}},
        ToolCase{"MenteImpExp", "tbtnMente", 1, "tbtnInpExp", {"Open:TfrmImpExp"}},
        ToolCase{"MenteSetting", "tbtnMente", 2, "tbtnSetting", {}, TBrixoScreen::Setting, 0},
        ToolCase{"MenteCodeCheck",
                 "tbtnMente",
                 3,
                 "設計済み型式確認\r\n（B1・K1型式確認）",
                 {"Open:TfrmB1K1Check"},
                 std::nullopt,
                 0,
                 "「B1-～」・「K1-～」の型式検索"}),
    [](const auto &info) { return std::string(info.param.name); });

// The last item of both the search and the design menus shows the same guide page in the top menu,
// and opens no work window.
TEST_F(TopWindowFixture, BracketGuideItemsShowThePageInTheTopMenu)
{
    screens.offered = kToolScreens;
    start();
    ASSERT_TRUE(screens.topMenu);
    for (const char *button : {"tbtnKensaku", "tbtnDesign"}) {
        std::unique_ptr<QMenu> menu(window->ToolMenu(window->findChild<QToolButton *>(button)));
        QAction *last = menu->actions().last();
        EXPECT_EQ(last->text(), "ブラケットソルテアチョイスとは");
        last->trigger();
    }
    ASSERT_EQ(screens.topMenu->pages.size(), 2);
    EXPECT_TRUE(screens.topMenu->pages[0].endsWith("/yguide/yguide.html")) << screens.topMenu->pages[0].toStdString();
    EXPECT_EQ(screens.topMenu->pages[1], screens.topMenu->pages[0]);
    EXPECT_FALSE(screens.work);
}

TEST_F(TopWindowFixture, HelpMenuUpdateCheckClosesOnlyWhenTheUpdaterRuns)
{
    brixowIni = "VerCheck=0\r\n";
    version = kNewer;
    start();
    QStringList captions;
    for (QAction *a : window->HelpMenu()->actions())
        captions << a->text();
    // Neither the association tool nor the settings form is part of this run.
    EXPECT_EQ(captions, (QStringList{"ブリクソ カタログPDFセットアップダウンロード",
                                     "ブリクソクラブ会員登録FAX申込用紙印刷", "アップデートチェック"}));

    // The updater fails to start, so the user is told and the window stays open.
    starterWorks = false;
    ui.queueAnswer(MessageAnswer::Yes);
    ui.queueAnswer(MessageAnswer::Ok);
    window->UpdateCheck();
    EXPECT_TRUE(messageTexts().contains("Updateの起動に失敗しました"));
    EXPECT_EQ(closedCount, 0);

    starterWorks = true;
    // Yes to the offer, then Ok to the closing notice; this time the updater runs and the window
    // closes.
    ui.queueAnswer(MessageAnswer::Yes);
    ui.queueAnswer(MessageAnswer::Ok);
    window->UpdateCheck();
    EXPECT_EQ(closedCount, 1);
    // One start per accepted offer: the failed one and this one.
    EXPECT_EQ(started.size(), 2);

    {
        std::lock_guard lock(mutex);
        versionBody = kCurrent;
    }
    // With the current version file, no question is asked, only the up-to-date notice.
    window->UpdateCheck();
    EXPECT_EQ(messageTexts().last(), "お使いのバージョンは最新です");
}

TEST_F(TopWindowFixture, ExceptionDuringTheWebCheckEndsTheRunAndSkipsItNextTime)
{
    brixowIni = "";
    start();
    // Marks the show handler as running, so the exception counts as part of the web check.
    window->InShow = true;
    ReportApplicationException("boom");
    // SKIP=1 makes the next start leave out the web check that failed.
    EXPECT_EQ(iniValue("SETTING", "SKIP"), "1");
    EXPECT_EQ(terminated, 1);
    ASSERT_GE(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0].text, "boom");
    EXPECT_TRUE(ui.messages()[1].text.startsWith("Web接続チェック処理でエラーが発生しました"));

    // Later exceptions only warn.
    ui.clear();
    ReportApplicationException("later");
    EXPECT_EQ(terminated, 1);
    ASSERT_EQ(ui.messages().size(), 2);
    // Outside the web check, an exception adds a warning but does not end the run.
    EXPECT_TRUE(ui.messages()[1].text.startsWith("アプリケーションレベルの例外エラーが発生しました"));
}

TEST_F(TopWindowFixture, StatusBarShowsTheOnlineStateAndHints)
{
    brixowIni = "";
    start();
    const QStringList panels = window->StatusPanels();
    // Six panels: panel 4 shows the online state and panel 5 takes the status tips.
    ASSERT_EQ(panels.size(), 6);
    EXPECT_EQ(panels[0], "設計画面へ");
    EXPECT_EQ(panels[4], "ON LINE");
    auto *gotoSub = window->findChild<QPushButton *>("sbtnGotoSub");
    QStatusTipEvent tip(gotoSub->statusTip());
    // A status tip sent to the window lands in the last panel.
    QCoreApplication::sendEvent(window.get(), &tip);
    EXPECT_EQ(window->StatusPanels()[5], "設計画面に切り替えます。　Ctrl + Tab キーでも切り替えることができます");
}

} // namespace
