/*
 * Tests that building the data module reads the per-user ini files, copies older files into the
 * user folder once, opens the remote session and the calendar, and writes settings back when the
 * module is destroyed. Each test gets a fresh folder tree from the fixture, writes ini text into
 * it, builds the module with make() and checks its fields, the global WorkStatus and CommDataM
 * pointers, the fake SQL store and the scripted user interface. Most tests put MOVE_DONE=1 in the
 * main ini so the one-time copy from the program folder leaves their files alone. The last tests
 * cover parsing the version text, the PDF viewer question and deleting files by age.
 */
#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/CommData.h"
#include "shared/status/ProfileText.h"
#include "shared/status/UserFiles.h"
#include "shared/status/WorkStatus.h"
#include "tests/shared/sql/FakeRemoteSql.h"
#include "tests/support/DataModuleFolders.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A program folder, a per-user folder and the two stores of one run.
class DataModuleFixture : public ::testing::Test {
protected:
    // Each test starts from a new folder under root. The calendar hook is replaced by a recorder
    // that logs "path|value" and returns calendarResult, so a test can make the calendar start
    // fail by setting that field before make().
    void SetUp() override
    {
        root = testsupport::freshFolder("dm");
        options = testsupport::dataModuleFolders(root);
        // The module reaches the remote store through this pointer, which lets tests read back
        // each session it opened and count the closes.
        options.Sql = &sql;
        options.InitCalendar = [this](const QString &path, int value) {
            calendarCalls << QStringLiteral("%1|%2").arg(path).arg(value);
            return calendarResult;
        };
        // Messages and questions raised while the module runs go to the scripted ui for as long as
        // scope lives, which is the whole test.
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
    }

    QString userFile(const QString &name) const { return options.UserFolder + "/" + name; }
    void userIni(const QString &name, const QByteArray &text) { testsupport::writeFile(userFile(name), text); }
    // Each call builds a new module that reads the files as they are on disk at that moment.
    // Destroying it, by reset or at the end of a block, is what writes the settings back.
    std::unique_ptr<TCommDataM> make() { return std::make_unique<TCommDataM>(options); }

    // Both spellings of the proxy variable are unset while the fixture lives, so proxy results
    // depend only on the ini text a test writes.
    testsupport::ScopedEnv noProxy1{"http_proxy", std::nullopt};
    testsupport::ScopedEnv noProxy2{"HTTP_PROXY", std::nullopt};
    QString root;
    TCommDataOptions options;
    FakeRemoteSql sql;
    QStringList calendarCalls;
    // Zero lets the calendar start quietly; RemoteSessionAndCalendar sets 5 to make it fail.
    int calendarResult = 0;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
};

// Marks the one-time copy from the program folder as done, so a test's own ini files are read as
// written and nothing is copied over them.
constexpr const char *kDone = "[SETTING]\r\nMOVE_DONE=1\r\n";

// One row of the settings table: the ini text given, and the proxy switch, online check, server
// host and folders expected once the module is built.
struct SettingsCase {
    const char *name;
    const char *brixowIni; // after [SETTING] MOVE_DONE=1
    const char *controlIni;
    bool useProxy;
    bool onlineCheck;
    const char *serverHost;  // empty: the production host
    const char *orderFolder; // below the documents folder when relative
    const char *dxfFolder;
};

class ReadSettingsTable : public DataModuleFixture, public ::testing::WithParamInterface<SettingsCase> {};

// A proxy counts only with a non-blank address and a non-zero port. OnlineCheck starts true and is
// turned off when such a proxy is first found, unless OnlineDefaultSet=1 keeps the stored choice.
TEST_P(ReadSettingsTable, GivesTheDefaultsAndTheOneShotSwitch)
{
    const SettingsCase &c = GetParam();
    userIni("BrixoW.ini", QByteArray(kDone) + c.brixowIni);
    userIni("Control.ini", c.controlIni);
    auto dm = make();
    EXPECT_EQ(dm->UseProxy, c.useProxy);
    EXPECT_EQ(dm->OnlineCheck, c.onlineCheck);
    const QString host = *c.serverHost ? QString(c.serverHost) : QString(buildconfig::kProductionHost);
    EXPECT_EQ(WorkStatus->Ini.ServerHost, host);
    // Relative expected folders lie under the documents folder's data subfolder, so "DXF/" expects
    // DocumentsFolder + "/<data folder>/DXF/", while "/srv/orders/" is compared as is.
    const auto folder = [&](const char *f) {
        return QString(f).startsWith('/') ? QString(f) : options.DocumentsFolder + "/ブリクソデータ/" + f;
    };
    EXPECT_EQ(WorkStatus->Ini.OrderFolder, folder(c.orderFolder));
    EXPECT_EQ(WorkStatus->Ini.DxfFolder, folder(c.dxfFolder));
    // Damaged or missing files must fall back to defaults without showing any message.
    EXPECT_TRUE(ui.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadSettingsTable,
    ::testing::Values(
        SettingsCase{"Empty", "", "", false, true, "", "見積・発注/", "DXF/"},
        SettingsCase{"Damaged", "UseProxy=yes\r\nProxyPort=x\r\n\x01\x02garbage\r\n[", "[SETTING\r\nIP", false, true,
                     "", "見積・発注/", "DXF/"},
        SettingsCase{"ProxyPortZeroIsNoProxy", "UseProxy=1\r\nProxyAddress=proxy\r\nProxyPort=0\r\n", "", false, true,
                     "", "見積・発注/", "DXF/"},
        SettingsCase{"ProxyWithoutAddress", "UseProxy=1\r\nProxyAddress=  \r\nProxyPort=8080\r\n", "", false, true, "",
                     "見積・発注/", "DXF/"},
        SettingsCase{"FirstProxySwitchesTheCheckOff", "UseProxy=1\r\nProxyAddress=proxy\r\nProxyPort=8080\r\n", "",
                     true, false, "", "見積・発注/", "DXF/"},
        SettingsCase{"LaterChoiceKept",
                     "UseProxy=1\r\nProxyAddress=proxy\r\nProxyPort=8080\r\nOnlineDefaultSet=1\r\nOnlineCheck=1\r\n",
                     "", true, true, "", "見積・発注/", "DXF/"},
        SettingsCase{"OrderPathSetsTheDxfFolder", "OdrPath=\\srv\\orders\\\r\n", "", false, true, "", "/srv/orders/",
                     "/srv/orders/"},
        SettingsCase{"HostFromControlIni", "", "[SETTING]\r\nIP=10.1.2.3\r\n", false, true, "10.1.2.3", "見積・発注/",
                     "DXF/"},
        SettingsCase{"DebugUsesTheTestHost", "", "[SETTING]\r\nDEBUGMODE=1\r\nIP=10.1.2.3\r\n", false, true,
                     buildconfig::kTestSqlHost, "見積・発注/", "DXF/"}),
    [](const auto &info) { return std::string(info.param.name); });

// The URLs come from the program folder's Browser.ini. The navigation path, written with a
// backslash, becomes a file URL under the program folder and also serves as HomeUrl.
TEST_F(DataModuleFixture, FolderAndAddressDefaults)
{
    userIni("BrixoW.ini", kDone);
    testsupport::writeFile(options.ProgramFolder + "/Browser.ini",
                           "[URLS]\r\nURLZOR=https://site/zor\r\nNAVIHOMEPATH=navi\\home.htm\r\n");
    auto dm = make();
    const TBrixowIni &f = WorkStatus->Ini;
    EXPECT_EQ(f.DocFolder, "Doc/");
    EXPECT_EQ(f.PartFolder, options.DocumentsFolder + "/ブリクソデータ/部品/");
    EXPECT_EQ(f.ZorUrl, "https://site/zor");
    EXPECT_EQ(f.VersionUrl, QString("https://%1/BRIXOW/BRIXOWVerInfoV3.dat").arg(buildconfig::kProductionHost));
    EXPECT_EQ(f.NaviHomeUrl, "file://" + options.ProgramFolder + "/navi/home.htm");
    EXPECT_EQ(f.HomeUrl, f.NaviHomeUrl);
    EXPECT_EQ(f.ControlPageUrl, QString("http://%1/BRIXOW/BirxoControl.htm").arg(buildconfig::kProductionHost));
    EXPECT_FALSE(f.LocalSearch); // no local search data
    EXPECT_EQ(WorkStatus->ExeDir, options.ProgramFolder + "/");
}

// LocalSearch is on only when the Doc/novaricp/brixoset folder exists in the program folder and
// doLoacalKensaku is not 0. Each inner block destroys its module before the next one is built.
TEST_F(DataModuleFixture, LocalSearchNeedsItsDataAndTheSwitch)
{
    QDir().mkpath(options.ProgramFolder + "/Doc/novaricp/brixoset");
    userIni("BrixoW.ini", kDone);
    {
        auto dm = make();
        EXPECT_TRUE(WorkStatus->Ini.LocalSearch);
    }
    userIni("BrixoW.ini", QByteArray(kDone) + "doLoacalKensaku=0\r\n");
    {
        auto dm = make();
        EXPECT_FALSE(WorkStatus->Ini.LocalSearch);
    }
}

// Control.ini switches ask for one-time resets. Read_ListViewColInfo=0 and
// Read_ERListViewColInfo=0 clear the saved column layouts and are then set to 1, and
// KensakuSetUp=1 is set back to false, so no reset repeats on the next start.
TEST_F(DataModuleFixture, OneTimeResetsRunOnce)
{
    userIni("BrixoW.ini", QByteArray(kDone) +
                              "doLoacalKensaku=0\r\n[PartsList]\r\nListViewColInfo1=a\r\nListViewColInfo2=b\r\n"
                              "[KikakugaiList]\r\nListViewColInfo=c\r\n");
    userIni("Control.ini", "[SETTING]\r\nRead_ListViewColInfo=0\r\nRead_ERListViewColInfo=0\r\nKensakuSetUp=1\r\n");
    // Building and dropping the module at once runs the start-up resets and the write-back before
    // the files are read again.
    make().reset();
    platform::IniFile ini(userFile("BrixoW.ini"));
    platform::IniFile control(userFile("Control.ini"));
    EXPECT_EQ(ini.readString("PartsList", "ListViewColInfo1", "x"), "");
    // ListViewColInfo3 was never in the file. Reading "" rather than the default "x" shows that
    // the reset writes the key empty instead of leaving it out.
    EXPECT_EQ(ini.readString("PartsList", "ListViewColInfo3", "x"), "");
    EXPECT_EQ(ini.readString("KikakugaiList", "ListViewColInfo", "x"), "");
    EXPECT_TRUE(control.readBool("SETTING", "Read_ListViewColInfo", false));
    EXPECT_TRUE(control.readBool("SETTING", "Read_ERListViewColInfo", false));
    EXPECT_FALSE(control.readBool("SETTING", "KensakuSetUp", true));
}

// Changes made on a live module reach the file only when the module is destroyed at the end of the
// block. Other sections survive the write-back, and the proxy password is stored with a "v1:"
// prefix instead of as plain text.
TEST_F(DataModuleFixture, SettingsAreWrittenBackAtTheEnd)
{
    userIni("BrixoW.ini", QByteArray(kDone) + "[Other]\r\nKeep=me\r\n");
    {
        auto dm = make();
        dm->OFFLine = true;
        dm->UseProxy = true;
        dm->ProxyAddress = "proxy";
        dm->ProxyPort = 3128;
        dm->ProxyPassWord = "pp-secret";
        dm->VerCheck = false;
    }
    const QByteArray text = testsupport::readFile(userFile("BrixoW.ini"));
    EXPECT_FALSE(text.contains("pp-secret"));
    platform::IniFile ini(userFile("BrixoW.ini"));
    EXPECT_EQ(ini.readString("Other", "Keep", ""), "me");
    EXPECT_TRUE(ini.readString("SETTING", "ProxyPassWord", "").startsWith("v1:"));
    // A second module reads back what the first one wrote, including the password as it was set.
    auto dm = make();
    EXPECT_TRUE(dm->OFFLine);
    EXPECT_FALSE(dm->VerCheck);
    EXPECT_EQ(dm->ProxyPort, 3128);
    EXPECT_EQ(dm->ProxyPassWord, "pp-secret");
}

// Without MOVE_DONE, the start copies each known file into the user folder. It takes whichever of
// the older user copy and the program folder's copy was modified later, takes the program folder's
// copy on equal times, and copies a file found in only one place from there.
TEST_F(DataModuleFixture, MigrationTakesTheNewerCopyAndTheStatusHoldsIt)
{
    options.OlderUserCopy = root + "/older";
    const auto ini = [](const char *company) {
        // TokuName is stored scrambled, so the company name read into the status shows which copy
        // was taken.
        return QByteArray("[USER]\r\nTokuName=") + StoreScrambledText(company).toLatin1() + "\r\n";
    };
    testsupport::writeFile(options.OlderUserCopy + "/BrixoW.ini", ini("older"));
    testsupport::writeFile(options.ProgramFolder + "/BrixoW.ini", ini("program"));
    testsupport::writeFile(options.OlderUserCopy + "/Pagelens.ini", "older");
    testsupport::writeFile(options.ProgramFolder + "/Pagelens.ini", "program");
    testsupport::writeFile(options.ProgramFolder + "/NaviTan_Data.ini", "only program");
    testsupport::writeFile(options.OlderUserCopy + "/Control.ini", "older control");
    testsupport::writeFile(options.ProgramFolder + "/Control.ini", "[SETTING]\r\nIP=10.9.9.9\r\n");
    const QDateTime now = QDateTime::currentDateTime();
    // Sets a file's modification time. The test stops at once if the file cannot be opened or
    // stamped.
    const auto touch = [](const QString &path, const QDateTime &when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    touch(options.OlderUserCopy + "/BrixoW.ini", now.addSecs(-60));
    // The older copy was modified 60 seconds ago and the program copy an hour ago, so the older
    // copy's TokuName must win.
    touch(options.ProgramFolder + "/BrixoW.ini", now.addSecs(-3600));
    touch(options.OlderUserCopy + "/Pagelens.ini", now.addSecs(-60));
    touch(options.ProgramFolder + "/Pagelens.ini", now.addSecs(-60)); // equal: the program folder's

    auto dm = make();
    EXPECT_EQ(WorkStatus->UserInfo.TokuName, "older");
    EXPECT_EQ(testsupport::readFile(userFile("Pagelens.ini")), "program");
    EXPECT_EQ(testsupport::readFile(userFile("NaviTan_Data.ini")), "only program");
    EXPECT_EQ(WorkStatus->Ini.ServerHost, "10.9.9.9"); // Control.ini from the program folder only
    // The same start creates every user work folder and records MOVE_DONE in the ini the module
    // holds.
    for (const QString &sub : kUserWorkFolders)
        EXPECT_TRUE(QFileInfo(options.UserFolder + "/" + sub).isDir()) << sub.toStdString();
    EXPECT_TRUE(dm->IniCtrl->readBool("SETTING", "MOVE_DONE", false));
    dm.reset();

    // Once done, a later start copies nothing over the user's files.
    testsupport::writeFile(options.ProgramFolder + "/BRIXOW_Tree.dat", "tree");
    make().reset();
    EXPECT_FALSE(QFileInfo::exists(userFile("BRIXOW_Tree.dat")));
}

// A plain file at root/user stops the user folder from being made. The constructor throws and
// leaves neither global pointer set.
TEST_F(DataModuleFixture, AUserFolderThatCannotBeMadeEndsTheStart)
{
    testsupport::writeFile(root + "/user", "a file where the folder should be");
    EXPECT_THROW(make(), std::runtime_error);
    EXPECT_EQ(WorkStatus, nullptr);
    EXPECT_EQ(CommDataM, nullptr);
}

// Exactly one remote session is opened. UseSSL and CAFile come from Control.ini and the proxy
// comes from the main ini. The calendar hook is called once with the program folder's
// NCALENDAR.INI and 8, and the session is closed once when the module goes.
TEST_F(DataModuleFixture, RemoteSessionAndCalendar)
{
    userIni("BrixoW.ini", QByteArray(kDone) + "UseProxy=1\r\nProxyAddress=px\r\nProxyPort=8080\r\n"
                                              "ProxyUserName=pu\r\n");
    userIni("Control.ini", "[SETTING]\r\nUseSSL=0\r\nCAFile=/tmp/ca.pem\r\n");
    {
        auto dm = make();
        ASSERT_EQ(sql.opened.size(), 1u);
        const TRemoteSessionSettings &s = sql.opened[0];
        EXPECT_EQ(s.Host, buildconfig::kProductionHost);
        EXPECT_FALSE(s.UseSSL);
        EXPECT_EQ(s.ServiceId, "assy");
        EXPECT_FALSE(s.ShowProgress);
        EXPECT_TRUE(s.UseProxy);
        EXPECT_EQ(s.ProxyAddress, "px");
        EXPECT_EQ(s.ProxyPort, 8080);
        EXPECT_EQ(s.ProxyUserName, "pu");
        EXPECT_EQ(s.CAFile, "/tmp/ca.pem");
        EXPECT_TRUE(dm->SystemProxyFound);
        EXPECT_EQ(calendarCalls, QStringList{options.ProgramFolder + "/NCALENDAR.INI|8"});
        EXPECT_TRUE(ui.messages().isEmpty());
    }
    EXPECT_EQ(sql.closes, 1);

    // A result of 5 makes the calendar start fail. The start still completes and shows a single
    // message.
    calendarResult = 5;
    make().reset();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "NCalendar.dllの初期化に失敗しました。");
}

// With no hook the module starts the calendar itself, which fails until NCALENDAR.INI exists in
// the program folder.
TEST_F(DataModuleFixture, TheRealCalendarNeedsItsFile)
{
    options.InitCalendar = nullptr;
    userIni("BrixoW.ini", kDone);
    make().reset();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "NCalendar.dllの初期化に失敗しました。");
    ui.clear();
    testsupport::writeFile(options.ProgramFolder + "/NCALENDAR.INI", "[NCALENDAR]\r\n");
    make().reset();
    EXPECT_TRUE(ui.messages().isEmpty());
}

// ParseVersionInfo copies the parsed version text into the module and the status. A text of only
// two lines is invalid and resets CurrentVersionNo to 0 and UpdateUrl to empty.
TEST_F(DataModuleFixture, VersionFileFillsTheStatus)
{
    userIni("BrixoW.ini", kDone);
    auto dm = make();
    dm->ParseVersionInfo("1910\r\n3\r\n新しい版があります\r\nNewLogin=ON\r\nHTTPS=ON\r\n19xx,https://h/setup\r\n");
    EXPECT_EQ(dm->CurrentVersionNo, 1910);
    EXPECT_EQ(dm->SecondVersionNo, 3);
    EXPECT_EQ(WorkStatus->Ini.UpdateUrl, "https://h/setup");
    EXPECT_EQ(WorkStatus->Ini.VersionMessage, "新しい版があります");
    EXPECT_TRUE(WorkStatus->Ini.NewLogin);
    dm->ParseVersionInfo("1910\r\n3\r\n");
    EXPECT_EQ(dm->CurrentVersionNo, 0);
    EXPECT_EQ(WorkStatus->Ini.UpdateUrl, "");
}

// The answer sets OpenPDFViewer: Yes gives true and No gives false. The question is shown as an
// Information message.
TEST_F(DataModuleFixture, AskPdfViewerSetsTheSwitch)
{
    userIni("BrixoW.ini", kDone);
    auto dm = make();
    ui.queueAnswer(platform::MessageAnswer::Yes);
    dm->AskPdfViewer();
    EXPECT_TRUE(dm->OpenPDFViewer);
    ui.queueAnswer(platform::MessageAnswer::No);
    dm->AskPdfViewer();
    EXPECT_FALSE(dm->OpenPDFViewer);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Information);
}

// DeleteOldFiles removes files with a matching extension whose modification time is at least the
// given hours before now, and returns how many it removed. A missing folder, an empty folder path
// or an empty extension removes nothing.
TEST(DeleteOldFiles, JudgesAgeByModificationTime)
{
    const QString folder = testsupport::freshFolder("old");
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char *name;
        int hours;
        bool kept;
    } files[] = {{"a.pdf", 23, true}, {"b.pdf", 24, false}, {"c.PDF", 25, false}, {"d.tif", 25, true}};
    for (const auto &f : files) {
        testsupport::writeFile(folder + "/" + f.name, "x");
        QFile file(folder + "/" + f.name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-3600 * f.hours), QFileDevice::FileModificationTime));
    }
    QDir().mkpath(folder + "/sub");
    testsupport::writeFile(folder + "/sub/e.pdf", "x"); // not recursive
    EXPECT_EQ(DeleteOldFiles(folder, "pdf", 24, now), 2);
    for (const auto &f : files)
        EXPECT_EQ(QFileInfo::exists(folder + "/" + f.name), f.kept) << f.name;
    EXPECT_EQ(DeleteOldFiles(folder + "/missing", "pdf", 24, now), 0);
    EXPECT_EQ(DeleteOldFiles("", "pdf", 24, now), 0);
    EXPECT_EQ(DeleteOldFiles(folder, "", 24, now), 0);
}

} // namespace
