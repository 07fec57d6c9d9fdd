/*
 * Drives the top window's controller through its start-up and its menu actions over the shared
 * fixture's fakes, checking what it shows, asks the server, writes to the settings and starts.
 * Parameter tables cover the show handler's command-line, reachability and version steps, the
 * usage row, the control table's ordering switch and a part file given as an argument. Each case
 * sets the fixture's fields before startController and reads the recorded view calls, messages and
 * SQL requests afterwards. The start-up work after the show handler runs either by waiting for its
 * timer or by calling Timer2Timer directly.
 */
#include "shared/records/BrixoNVF.h"
#include "shared/text/CommWait.h"
#include "tests/main/core/TopWindowFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <optional>

namespace topwindow {
namespace {

using ControllerFixture = TopWindowFixture;

// The texts of the messages shown, of one kind or of all.
QStringList texts(const platform::ScriptedUserInterface &ui, std::optional<platform::MessageKind> kind = std::nullopt)
{
    // With no kind, every message is kept; with a kind, only messages of that kind are kept, in
    // the order they were shown.
    QStringList all;
    for (const auto &m : ui.messages())
        if (!kind || m.kind == *kind)
            all << m.text;
    return all;
}

// The show handler's command-line, network and version steps.
struct StartCase {
    const char *name;
    const char *argument; // empty: none
    const char *brixowIni;
    // Chooses whether Control.ini's first check URL is the fixture's server or a loopback port
    // where nothing listens.
    bool reachable;
    // The body served as ver.dat, kNewer or kCurrent.
    const char *version;
    // Replies queued for the message boxes, used in order.
    std::vector<MessageAnswer> answers;
    bool starterWorks;
    // Whether ver.dat was fetched at least once.
    bool versionAsked;
    const char *updater; // arguments joined with "|"; empty: not started
    // Whether the view's CloseWindow ran.
    bool closes;
    // Expected OFFLine flag of the data module; it also decides the caption marker and whether the
    // site link is shown.
    bool offline;
    size_t sqlRequests;  // of the start-up work that follows
    const char *message; // shown among the messages; empty: none expected
};

class StartupTable : public ControllerFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupTable, ChecksTheNetworkAndOffersTheUpdate)
{
    const StartCase &c = GetParam();
    brixowIni = c.brixowIni;
    version = c.version;
    starterWorks = c.starterWorks;
    for (MessageAnswer a : c.answers)
        ui.queueAnswer(a);
    // An empty argument string means no extra command-line argument, so no empty entry reaches the
    // argument list.
    startController(*c.argument ? QStringList{c.argument} : QStringList{}, c.reachable);
    WaitWithMessages(600); // the start-up timer or the closing timer runs

    EXPECT_EQ(versionRequests > 0, c.versionAsked);
    if (*c.updater) {
        // The fixture records each start as the program and its arguments joined by "|", so the
        // expected entry is the updater's path followed by the case's joined arguments.
        EXPECT_EQ(started, QStringList{options.ProgramFolder + "/Updraft|" + c.updater});
    } else {
        EXPECT_TRUE(started.isEmpty()) << started.join('\n').toStdString();
    }
    EXPECT_EQ(view.closed, c.closes ? 1 : 0);
    // The rest of the start-up runs only when the window stays.
    EXPECT_EQ(view.calls.contains("ShowTopMenu"), !c.closes);
    EXPECT_EQ(dm->OFFLine, c.offline);
    EXPECT_EQ(view.caption.contains("(ネット非接続モード）"), c.offline);
    EXPECT_EQ(view.siteLink, !c.offline);
    // Zero for the cases that close the window or start with /NO_CONNECT, since no start-up SQL is
    // sent in those cases.
    EXPECT_EQ(sql.requests.size(), c.sqlRequests);
    if (*c.message) {
        EXPECT_TRUE(texts(ui).join('\n').contains(QString::fromUtf8(c.message))) << texts(ui).join('\n').toStdString();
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
        StartCase{"SkipOnce", "", "SKIP=1\r\n", true, kNewer, {}, true, false, "", false, false, 1, ""},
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

TEST_F(ControllerFixture, SkipHoldsOffTheWebCheckOnceAndIsReset)
{
    // SKIP=1 holds off the ver.dat fetch for this start even though kNewer is being served.
    brixowIni = "SKIP=1\r\n";
    version = kNewer;
    startController();
    EXPECT_EQ(versionRequests, 0);
    // The show handler writes SKIP back as 0, so the next start checks again.
    EXPECT_EQ(iniValue("SETTING", "SKIP"), "0");
    // V1.90 matches the SYS_Version the fixture stores, and the caption has no offline marker.
    EXPECT_EQ(view.caption, "アプリ版ブリクソ V1.90");
}

// The usage row: sent while CHECK_DONE is not "1", marked done only when it
// went in.
struct UsageCase {
    const char *name;
    const char *checkDone; // empty: missing
    // Error the fake SQL raises; when set, its text must appear among the messages.
    const char *failure;
    // Whether the first SQL request was the usage-row insert.
    bool tried;
    const char *checkDoneAfter;
};

class UsageRowTable : public ControllerFixture, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageRowTable, IsSentOncePerVersion)
{
    const UsageCase &c = GetParam();
    if (*c.checkDone)
        userValues({{"CHECK_DONE", c.checkDone}});
    sql.failure = c.failure;
    startController();
    // Runs the start-up timer's work directly instead of waiting for the timer.
    controller->Timer2Timer();
    // When the insert is sent, it is the first request, ahead of the control-table read.
    const bool tried = !sql.requests.empty() && sql.requests.front() == QStringList{kUsageRow};
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(userValue("CHECK_DONE"), c.checkDoneAfter);
    const QString all = texts(ui).join('\n');
    // No confirmation message is shown in any case, including a successful insert.
    EXPECT_FALSE(all.contains("バージョンアップを確認しました"));
    if (*c.failure) {
        EXPECT_TRUE(all.contains(c.failure)) << all.toStdString();
    }
}

// A missing CHECK_DONE sends nothing and writes nothing. A failed insert leaves "0", so the row is
// tried again on the next start.
INSTANTIATE_TEST_SUITE_P(Cases, UsageRowTable,
                         ::testing::Values(UsageCase{"MissingMeansDone", "", "", false, "<none>"},
                                           UsageCase{"Done", "1", "", false, "1"}, UsageCase{"Due", "0", "", true, "1"},
                                           UsageCase{"FailedInsertIsTriedAgain", "0", "ORA-00942 表がありません", true,
                                                     "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The control table's EC70_START sets the ordering switch; the table is not
// asked offline or with /NO_CONNECT.
struct ControlCase {
    const char *name;
    const char *argument;
    const char *brixowIni;
    const char *ec70; // nullptr: no row
    const char *failure;
    // SQL requests expected: 0 when offline or started with /No_Connect, otherwise the single
    // control read.
    size_t requests;
    // EC70Flag expected after the run.
    bool ec70Flag;
    const char *message;
};

class ControlTable : public ControllerFixture, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlTable, SetsTheOrderingSwitch)
{
    const ControlCase &c = GetParam();
    // CHECK_DONE is already 1, so no usage row is sent and the control read is the only request.
    userValues({{"CHECK_DONE", "1"}});
    brixowIni = c.brixowIni;
    TSqlRecordSet set;
    set.Fields = QStringList{"VANTA_START", "EC70_START"};
    if (c.ec70)
        set.Rows = {{"1", c.ec70}};
    // One queued answer with both fields; it has a row only when ec70 is given.
    sql.answers.push_back({set});
    sql.failure = c.failure;
    startController(*c.argument ? QStringList{c.argument} : QStringList{});
    // An answer sets the switch either way.
    if (c.requests && !*c.failure)
        EC70Flag = !c.ec70Flag;
    controller->Timer2Timer();
    ASSERT_EQ(sql.requests.size(), c.requests);
    if (c.requests) {
        EXPECT_EQ(sql.requests[0], QStringList{"SELECT VANTA_START, EC70_START FROM APCONTROL WHERE ROWNUM = 1"});
    }
    // For NoRow the flag was preset to true and must end false, so an answer with no row clears
    // the switch.
    EXPECT_EQ(EC70Flag, c.ec70Flag);
    if (*c.message) {
        EXPECT_TRUE(texts(ui).contains(c.message)) << texts(ui).join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlTable,
    ::testing::Values(ControlCase{"On", "", "VerCheck=0\r\n", "1", "", 1, true, ""},
                      ControlCase{"Off", "", "VerCheck=0\r\n", "0", "", 1, false, ""},
                      ControlCase{"NoRow", "", "VerCheck=0\r\n", nullptr, "", 1, false, ""},
                      ControlCase{"Failed", "", "VerCheck=0\r\n", "1", "down", 1, false,
                                  "環境設定の読み込みに失敗しました"},
                      ControlCase{"Offline", "", "VerCheck=0\r\nOFFLine=1\r\n", "1", "", 0, false, ""},
                      ControlCase{"NoConnect", "/No_Connect", "VerCheck=0\r\n", "1", "", 0, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ControllerFixture, ServerStepsAreLeftOutOfflineAndWithNoConnect)
{
    userValues({{"CHECK_DONE", "0"}});
    // OFFLine=1 in BrixoW.ini starts offline even though the check URL is reachable.
    brixowIni = "VerCheck=0\r\nOFFLine=1\r\n";
    startController();
    controller->Timer2Timer();
    EXPECT_TRUE(sql.requests.empty());
    // Drops the controller, the data module and the view, so the next start reads the new
    // BrixoW.ini.
    restart();

    brixowIni = "VerCheck=0\r\n";
    // No answers the question asked at a /No_Connect start, as in the NoConnectNo start case.
    ui.queueAnswer(MessageAnswer::No);
    startController({"/No_Connect"});
    controller->Timer2Timer();
    EXPECT_TRUE(sql.requests.empty());
    // Without the network the unregistered user is not prompted either.
    EXPECT_FALSE(view.calls.contains("PromptMember"));
}

// A part file named on the command line: a readable .nvf opens in the
// redesign screen; one that cannot be read is told with its name, as the
// reader words it; other kinds of file are left alone.
struct FileCase {
    const char *name;
    const char *file;
    const char *content; // nullptr: nothing there; "<nvf>": a valid part file; "<dir>": a folder
    bool opens;
    const char *message; // the start of the error, followed by the path; empty: none
};

class PartFileArgument : public ControllerFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PartFileArgument, OpensAReadableNvfFileOrSaysWhyNot)
{
    const FileCase &c = GetParam();
    const QString path = root + "/" + c.file;
    // "<nvf>" writes a real encoded part file with one part, so readability depends on content;
    // the upper-case name opens too.
    if (c.content && QByteArray(c.content) == "<nvf>") {
        brixo::TOrunFILE image;
        image.PartCount.set(1);
        image.Parts.emplace_back();
        testsupport::writeFile(path, brixo::encodeNvf(image));
    } else if (c.content && QByteArray(c.content) == "<dir>") {
        // A folder under a .nvf name is reported the same way as a missing file.
        QDir().mkpath(path);
    } else if (c.content) {
        // Other content is written as given: "" makes an empty file, while nullptr writes nothing
        // at all.
        testsupport::writeFile(path, c.content);
    }
    brixowIni = "VerCheck=0\r\n";
    startController({path});
    controller->Timer2Timer();
    EXPECT_EQ(view.calls.contains("OpenPartFile:" + path), c.opens) << view.calls.join('\n').toStdString();
    const QStringList errors = texts(ui, platform::MessageKind::Error);
    if (*c.message) {
        // The error is the case's prefix with the full path appended, and it must be the only
        // error shown.
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(c.message) + path});
    } else {
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// A .bkt file is neither opened nor reported. A damaged part file gets its own message, distinct
// from content that is not a part file at all.
INSTANTIATE_TEST_SUITE_P(
    Files, PartFileArgument,
    ::testing::Values(FileCase{"Lower", "x.nvf", "<nvf>", true, ""}, FileCase{"UpperCase", "X.NVF", "<nvf>", true, ""},
                      FileCase{"BracketFile", "y.bkt", "FBKT", false, ""},
                      FileCase{"Missing", "gone.nvf", nullptr, false, "ファイルが見つかりません："},
                      FileCase{"Folder", "folder.nvf", "<dir>", false, "ファイルが見つかりません："},
                      FileCase{"Empty", "empty.nvf", "", false, "ブリクソ部品ファイルではありません："},
                      FileCase{"NotAPartFile", "text.nvf", "just text", false, "ブリクソ部品ファイルではありません："},
                      FileCase{"Damaged", "cut.nvf", "FNVF\x96\x00\x78\x9c\x01\x02", false,
                               "部品ファイルを読み込めませんでした："}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ControllerFixture, MemberPromptAndCatalogueNoticeFollowTheMemberType)
{
    brixowIni = "VerCheck=0\r\n";
    startController();
    controller->Timer2Timer();
    // The fixture's EC member gets the top menu, the registered button and the catalogue notice,
    // in that order.
    EXPECT_EQ(view.calls, (QStringList{"ShowTopMenu", "Registered", "CatalogueNotice"}));
    restart();

    // Not registered: the prompt; the notice once switched off stays off.
    userValues({{"MemberType", "NOHAVE"}});
    brixowIni = "VerCheck=0\r\nPDF_CATALOG_MES_DISP_VER190219=0\r\n";
    startController();
    controller->Timer2Timer();
    // With NOHAVE the prompt follows the top menu, no member button call is recorded, and the
    // notice switched off by its key is left out.
    EXPECT_EQ(view.calls, (QStringList{"ShowTopMenu", "PromptMember"}));
}

TEST_F(ControllerFixture, HelpMenuUpdateCheckClosesOnlyWhenTheUpdaterRuns)
{
    brixowIni = "VerCheck=0\r\n";
    version = kNewer;
    startController();

    // The updater is offered and accepted but fails to start: the failure is told and the window
    // stays.
    starterWorks = false;
    ui.queueAnswer(MessageAnswer::Yes);
    ui.queueAnswer(MessageAnswer::Ok);
    controller->UpdateCheck();
    EXPECT_TRUE(texts(ui).contains("Updateの起動に失敗しました"));
    EXPECT_EQ(view.closed, 0);

    starterWorks = true;
    ui.queueAnswer(MessageAnswer::Yes);
    ui.queueAnswer(MessageAnswer::Ok);
    controller->UpdateCheck();
    EXPECT_EQ(view.closed, 1);
    // Both accepted offers appear in started, the failed one included, because starts are recorded
    // before their outcome.
    EXPECT_EQ(started.size(), 2);

    // Declined: nothing starts, nothing closes.
    ui.queueAnswer(MessageAnswer::No);
    controller->UpdateCheck();
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(view.closed, 1);

    {
        // versionBody is read on the HTTP server's thread, so it is changed under the same mutex
        // as the route handler.
        std::lock_guard lock(mutex);
        versionBody = kCurrent;
    }
    controller->UpdateCheck();
    EXPECT_EQ(texts(ui).last(), "お使いのバージョンは最新です");
    {
        std::lock_guard lock(mutex);
        // A body that does not parse as a version file ends in the failure message, not an offer.
        versionBody = "garbage";
    }
    controller->UpdateCheck();
    EXPECT_EQ(texts(ui).last(), "バージョンチェックに失敗しました");
}

// A document, page or program that does not start is told with what was to
// be opened and the reason.
TEST_F(ControllerFixture, FailedStartsAreTold)
{
    brixowIni = "VerCheck=0\r\n";
    startController();
    openerWorks = false;
    starterWorks = false;
    // Each error joins the target, a CRLF and the reason the fixture's opener or starter gives.
    controller->OpenDocument("https://127.0.0.1/manual.html");
    // The program name is resolved inside the program folder, as the second message's path shows.
    controller->RunProgram("BrixoMente", {"/SET_EXT"});
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(ui.messages()[0].text,
              "起動に失敗しました：https://127.0.0.1/manual.html\r\n関連付けされたプログラムがありません");
    EXPECT_EQ(ui.messages()[1].text, "起動に失敗しました：" + options.ProgramFolder + "/BrixoMente\r\nno such program");

    // Started: nothing to tell.
    openerWorks = true;
    controller->OpenDocument("https://127.0.0.1/manual.html");
    // A successful start adds no message.
    EXPECT_EQ(ui.messages().size(), 2);
}

TEST_F(ControllerFixture, DateAndDocumentPathsComeFromTheClockAndTheSettings)
{
    // DocPath ends in a backslash, but the guide page path comes out with forward slashes under
    // the program folder.
    brixowIni = "VerCheck=0\r\nDocPath=Doc\\\r\n";
    startController();
    // The date comes from the fixture's clock, so setting the clock changes the text at once.
    EXPECT_EQ(controller->DateText(), "2026/03/04");
    clock.set(QDateTime(QDate(2027, 12, 31), QTime(23, 59)));
    EXPECT_EQ(controller->DateText(), "2027/12/31");
    EXPECT_EQ(controller->GuidePage(), options.ProgramFolder + "/Doc/yguide/yguide.html");
    // Backslashes in a relative path become forward slashes under the program folder.
    EXPECT_EQ(controller->ProgramFile("pdf\\a.pdf"), options.ProgramFolder + "/pdf/a.pdf");
}

// An installer a page offers is handed to the updater, which starts it only
// once its signature checks; the window closes only when the updater runs.
TEST_F(TopWindowFixture, DownloadGoesToTheUpdaterThenTheWindowCloses)
{
    startController();
    const QString installer = "https://127.0.0.1/cp/brixo/Brixo_Upd1xx_243.exe";
    // The first hand-over fails: the window must stay, the download path is still cleared, and
    // nothing goes to the document opener.
    starterWorks = false;
    controller->DownloadPath = installer;
    controller->StartDownloadAndClose();
    // The hand-over runs asynchronously, so the test polls up to two seconds for the start to be
    // recorded.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !started.isEmpty(); }, 2000));
    // The updater gets the installer URL and the window class name, as with the version offer.
    EXPECT_EQ(started, QStringList{options.ProgramFolder + "/Updraft|" + installer + "|TfrmBrixowMain"});
    EXPECT_EQ(texts(ui), QStringList{"起動に失敗しました"});
    EXPECT_EQ(view.closed, 0);
    EXPECT_TRUE(controller->DownloadPath.isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    starterWorks = true;
    controller->DownloadPath = installer;
    controller->StartDownloadAndClose();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.closed == 1; }, 2000));
    EXPECT_EQ(started.size(), 2);

    // Nothing to hand over: told, the window stays.
    controller->StartDownloadAndClose();
    ASSERT_TRUE(testsupport::waitUntil([&] { return texts(ui).size() == 2; }, 2000));
    EXPECT_EQ(texts(ui).last(), "ダウンロードパスがセットされていません");
    EXPECT_EQ(view.closed, 1);
}

} // namespace
} // namespace topwindow
