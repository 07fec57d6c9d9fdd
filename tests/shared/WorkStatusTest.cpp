/*
 * Tests TWorkStatus, which reads the user's and the machine's registry stores, BrixoW.ini and a
 * secret store when built, and leaves what it holds in the user's store and BrixoW.ini once
 * destroyed. It also tests the member type, drive type and account check helpers. StatusFixture
 * gives each test a fresh folder; make() hands a status raw pointers to new store objects, the
 * fixture's switches, a scripted remote SQL and a login dialog callback. Most tests write stores,
 * call make(), read fields, destroy the status and read the user's store back through a separate
 * Registry.
 */
#include "WorkStatus.h"
#include "BuildConfig.h"
#include "FakeRemoteSql.h"
#include "IniFile.h"
#include "ProfileText.h"
#include "Registry.h"
#include "ScopedEnv.h"
#include "ScriptedUserInterface.h"
#include "SecretStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QTcpServer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using Field = TProfileBlock::Field;
// The key the status reads and writes, so the helpers below touch the same values the status sees.
const QString kKey = QString::fromLatin1(TWorkStatus::kRegistryKey);

// One user's stores and files in a temporary folder.
class StatusFixture : public ::testing::Test {
protected:
    // Each test gets its own folder; while scope lives, message boxes go to ui, so ui.messages()
    // counts what a test showed.
    void SetUp() override
    {
        root = testsupport::freshFolder("status");
        QDir().mkpath(root + "/user");
        QDir().mkpath(root + "/machine");
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
    }

    // Replaces the machine store's file whole, so a later call drops every value written before;
    // each value is a line such as "SYS_Version=sz:1.90\r\n".
    void machineStore(const QByteArray &values)
    {
        testsupport::writeFile(root + "/machine/Registry.ini", "[Software\\NOVARI CORP\\BrixoW]\r\n" + values);
    }
    // Opens the key with creation allowed and writes each pair as a string; a key that fails to
    // open stops the test.
    void userValues(const QList<QPair<QString, QString>> &values)
    {
        platform::Registry store(root + "/user");
        ASSERT_TRUE(store.openKey(kKey, true));
        for (const auto &[name, value] : values)
            store.writeString(name, value);
    }
    // A new Registry reads the files on disk, so it shows only what a status has already written
    // back.
    QString userValue(const QString &name)
    {
        platform::Registry store(root + "/user");
        store.openKeyReadOnly(kKey);
        return store.readString(name);
    }

    // The context takes raw pointers into these members, and each call replaces them, so a status
    // from an earlier make() must be destroyed before the next call.
    std::unique_ptr<TWorkStatus> make()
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
        c.Sql = &sql;
        c.ProgramFolder = root + "/program";
        c.InternetCheckTimeoutMs = 3000;
        // Records each title the status asks with and answers with dialogResult; the dialog test
        // reads 1 as success, 0 as a failed login and -1 as a cancel.
        c.LoginDialog = [this](const QString &title) {
            dialogTitles << title;
            return dialogResult;
        };
        return std::make_unique<TWorkStatus>(std::move(c));
    }

    QString root;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    std::unique_ptr<platform::Registry> userStore, machine;
    std::unique_ptr<platform::IniFile> ini;
    std::unique_ptr<platform::SecretStore> secrets;
    TCommSwitches switches;
    FakeRemoteSql sql;
    QStringList dialogTitles;
    // Left at -1, the dialog answers as a cancel unless a test sets it.
    int dialogResult = -1;
};

// One take-over case: the user's version and install path, the machine's registry lines, and the
// version, login id and ZOR id expected afterwards, with whether one error box appears.
struct TakeOverCase {
    const char *name;
    const char *userSys;
    const char *userPath;
    const char *machine; // registry lines
    const char *sysVersion;
    const char *loginId;
    const char *zorId;
    bool errorBox;
};

class RegistryTakeOver : public StatusFixture, public ::testing::WithParamInterface<TakeOverCase> {};

// The user's store always starts with its own login "own-id" and "ownzor"; the case decides which
// values the machine store replaces.
TEST_P(RegistryTakeOver, TakesTheNewerMachineValuesAndKeepsTheUsersLogin)
{
    const TakeOverCase &c = GetParam();
    machineStore(c.machine);
    userValues({{"SYS_Version", c.userSys},
                {"EXE_Version", c.userSys},
                {"InstallPath", c.userPath},
                {"LoginID", "own-id"},
                {"ZORID", "ownzor"},
                {"MemberType", "ZOR"}});
    auto status = make();
    EXPECT_EQ(status->SysVersion, c.sysVersion);
    EXPECT_EQ(status->UserInfo.LoginID, c.loginId);
    EXPECT_EQ(status->UserInfo.ZORID, c.zorId);
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::LoginId), c.loginId);
    // Only the case with an empty machine store expects a box.
    EXPECT_EQ(ui.messages().size(), c.errorBox ? 1 : 0);
    // Destroying the status writes its values back, so the store read next holds what the status
    // ended with.
    status.reset();
    // What the status held is what the user's store holds after the end.
    EXPECT_EQ(userValue("LoginID"), c.loginId);
    EXPECT_EQ(userValue("SYS_Version"), c.sysVersion);
}

// MachineNewer takes 1.90 over 1.85 and UserNewer keeps the user's 1.90; with an empty user
// install path the machine's older 1.85 wins; the machine's LoginID and ZORID replace the user's
// only in the case whose machine lines carry them. The last lambda names each case after its name
// field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryTakeOver,
    ::testing::Values(
        TakeOverCase{"MachineNewer", "1.85", "/opt/b", "SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n", "1.90",
                     "own-id", "ownzor", false},
        TakeOverCase{"UserNewer", "1.90", "/opt/b", "SYS_Version=sz:1.85\r\nInstallPath=sz:/opt/b\r\n", "1.90",
                     "own-id", "ownzor", false},
        // As text "1.9" is the greater; as a number (19) it is not.
        TakeOverCase{"ComparedAsNumbers", "1.85", "/opt/b", "SYS_Version=sz:1.9\r\nInstallPath=sz:/opt/b\r\n", "1.85",
                     "own-id", "ownzor", false},
        TakeOverCase{"UserPathEmpty", "1.90", "", "SYS_Version=sz:1.85\r\nInstallPath=sz:/opt/b\r\n", "1.85", "own-id",
                     "ownzor", false},
        TakeOverCase{"MachineLogin", "", "",
                     "SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\nLoginID=sz:m-id\r\nZORID=sz:mzor\r\n", "1.90",
                     "m-id", "mzor", false},
        TakeOverCase{"MachineEmpty", "", "", "", "", "own-id", "ownzor", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StatusFixture, AdministratorOnlyFromTheMachineStore)
{
    const QByteArray admin = QByteArray("Admin_Level=sz:") + buildconfig::kAdminLevel + "\r\n";
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    // The admin level in the user's store alone does not make the status an administrator.
    userValues({{"Admin_Level", buildconfig::kAdminLevel}});
    // The temporary status is destroyed at the end of this statement, before the next make()
    // replaces the stores.
    EXPECT_FALSE(make()->IsAdmin);
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n" + admin);
    EXPECT_TRUE(make()->IsAdmin);
}

// Registry text and ZOR id in; the type expected and the text written back for that type.
struct MemberCase {
    const char *text;
    const char *zorId;
    int type;
    const char *written;
};

class MemberTypeTable : public ::testing::TestWithParam<MemberCase> {};

TEST_P(MemberTypeTable, ReadsAndWritesTheRegistryText)
{
    const MemberCase &c = GetParam();
    const quint8 type = MemberTypeFromText(c.text, c.zorId);
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(MemberTypeText(type), c.written);
}

// "EC" gives 0; "ZOR" gives 1 only with a ZOR id, otherwise 0, written "EC"; "NOHAVE" gives 2; an
// empty text and the lowercase "zor" both give 4, written "NOHAVE", so the match is exact in case.
INSTANTIATE_TEST_SUITE_P(Types, MemberTypeTable,
                         ::testing::Values(MemberCase{"EC", "", 0, "EC"}, MemberCase{"ZOR", "10001", 1, "ZOR"},
                                           MemberCase{"ZOR", "", 0, "EC"}, MemberCase{"NOHAVE", "", 2, "NOHAVE"},
                                           MemberCase{"", "", 4, "NOHAVE"}, MemberCase{"zor", "1", 4, "NOHAVE"}));

// A newly installed version sends its usage row once: taking the machine's
// newer version over asks for it again; an unchanged version does not.
TEST_F(StatusFixture, TakingOverANewerVersionAsksForTheUsageRowAgain)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    userValues({{"SYS_Version", "1.85"}, {"InstallPath", "/opt/b"}, {"CHECK_DONE", "1"}});
    // The machine's 1.90 replaces the user's 1.85, and CHECK_DONE is set back to "0" when the
    // status is destroyed.
    make().reset();
    EXPECT_EQ(userValue("CHECK_DONE"), "0");

    // The first status left 1.90 in the user's store, so this run finds the version unchanged and
    // leaves CHECK_DONE at "1".
    userValues({{"CHECK_DONE", "1"}});
    make().reset();
    EXPECT_EQ(userValue("CHECK_DONE"), "1");
}

TEST_F(StatusFixture, ZorIdWithAtSignIsClearedWithTheCustomerCode)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    userValues({{"SYS_Version", "1.90"},
                {"InstallPath", "/opt/b"},
                {"ZORID", "me@example.jp"},
                {"MemberType", "ZOR"},
                {"CST_NO", "10001"}});
    testsupport::writeFile(root + "/BrixoW.ini", "[USER]\r\nTOKUCD=C00001\r\n");
    // A ZORID holding '@' is emptied and the member type falls to 0 despite the stored "ZOR"; the
    // profile block still takes CST_NO as its customer number.
    auto status = make();
    EXPECT_EQ(status->UserInfo.ZORID, "");
    EXPECT_EQ(status->UserInfo.MemberType, 0);
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::CustomerNo), "10001");
}

TEST_F(StatusFixture, ProfileAndSetInfoRoundTripThroughBrixoWIni)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    {
        auto status = make();
        // An empty BrixoW.ini gives NaviTanKeta 74, an empty MakerName and AnsQ12 "1".
        EXPECT_EQ(status->SetInfo.NaviTanKeta, 74);
        EXPECT_EQ(status->SetInfo.MakerName, ""); // read with an empty default
        EXPECT_EQ(status->AnsQ12, "1");
        status->UserInfo.TokuName = "株式会社サンプル機械";
        status->UserInfo.TEL = "03-1234-5678";
        status->UserInfo.ProfileBlock.setText(Field::CustomerCode, "C00001");
        status->UserInfo.LoginPW = "secret";
        status->SetInfo.NaviTanKeta = 40;
        status->SetInfo.MakerName = "メーカー";
    }
    const QByteArray file = testsupport::readFile(root + "/BrixoW.ini");
    EXPECT_FALSE(file.contains("03-1234-5678")); // scrambled
    EXPECT_TRUE(file.contains("TOKUCD=C00001"));
    // The password reaches the user's store, but not as its plain text.
    EXPECT_FALSE(userValue("LoginPW").contains("secret"));
    auto status = make();
    EXPECT_EQ(status->UserInfo.TokuName, "株式会社サンプル機械");
    // The Company field comes back equal to the TokuName set before, and Tel to the TEL set
    // before, so the profile block is rebuilt from the saved user fields.
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::Company), "株式会社サンプル機械");
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::Tel), "03-1234-5678");
    EXPECT_EQ(status->UserInfo.LoginPW, "secret");
    EXPECT_EQ(status->SetInfo.NaviTanKeta, 40);
    EXPECT_EQ(status->SetInfo.MakerName, "メーカー");
}

TEST_F(StatusFixture, DamagedFilesGiveTheDefaults)
{
    testsupport::writeFile(root + "/machine/Registry.ini", QByteArray("\x00\xff[[[\r\n=\r\n", 9));
    testsupport::writeFile(root + "/user/Registry.ini", "[Software\\NOVARI CORP\\BrixoW]\r\nLoginPW=sz:v1:AAAA\r\n");
    testsupport::writeFile(root + "/BrixoW.ini", "[BrixoSetInfo]\r\nNaviTanKeta=abc\r\n[USER]\r\nTEL=~sx1:%%%\r\n");
    // The unreadable machine file, the password and TEL that do not decode and the non-numeric
    // NaviTanKeta each fall back to a default instead of failing.
    auto status = make();
    EXPECT_EQ(status->SetInfo.NaviTanKeta, 74);
    EXPECT_EQ(status->UserInfo.TEL, "");
    EXPECT_EQ(status->UserInfo.LoginPW, ""); // a password that does not decode is dropped
    // With no member type read, the type is 4, as an empty text gives in MemberTypeTable.
    EXPECT_EQ(status->UserInfo.MemberType, 4);
}

TEST_F(StatusFixture, GetSysVersionNoRereadsOnlyTheVersions)
{
    machineStore("SYS_Version=sz:1.90\r\nEXE_Version=sz:1.91\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    // The version number is the version times 1000: "1.90" gives 1900.
    EXPECT_EQ(status->GetSysVersionNo(), 1900);
    status->UserInfo.LoginID = "typed-in";
    machineStore("SYS_Version=sz:2.1.0\r\nEXE_Version=sz:2.10\r\nInstallPath=sz:/opt/b\r\n");
    // The installer wrote a new version while the program ran.
    EXPECT_EQ(status->GetSysVersionNo(), 2100);
    EXPECT_EQ(status->GetExeVersionNo(), 2100);
    EXPECT_EQ(status->UserInfo.LoginID, "typed-in");
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The internet check against local pages; no proxy from the environment.
class InternetCheck : public StatusFixture {
protected:
    void SetUp() override
    {
        StatusFixture::SetUp();
        machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
        // Counted before the answer leaves (HEAD is served by the GET routes).
        server.routes().Get(".*", [this](const httplib::Request &, httplib::Response &res) {
            ++requests;
            res.set_content("page", "text/plain");
        });
        server.start();
        // Nothing listens on a port just freed.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        down = QStringLiteral("http://127.0.0.1:%1/down").arg(closed.serverPort());
        closed.close();
    }
    testsupport::ScopedEnv noProxy1{"http_proxy", std::nullopt};
    testsupport::ScopedEnv noProxy2{"HTTP_PROXY", std::nullopt};
    testsupport::TestHttpServer server;
    std::atomic<int> requests{0};
    QString down;
};

TEST_F(InternetCheck, SwitchesDecideWithoutTraffic)
{
    auto status = make();
    switches.InternetCheckUrl1 = QString::fromStdString(server.url("/a"));
    switches.OFFLine = true;
    // OFFLine answers false and a disabled OnlineCheck answers true, both before any request: the
    // count stays 0.
    EXPECT_FALSE(status->CheckInternet());
    switches.OFFLine = false;
    switches.OnlineCheck = false;
    EXPECT_TRUE(status->CheckInternet());
    EXPECT_EQ(requests, 0);
}

TEST_F(InternetCheck, TheSecondPageStandsInForTheFirst)
{
    auto status = make();
    switches.InternetCheckUrl1 = down;
    switches.InternetCheckUrl2 = QString::fromStdString(server.url("/b"));
    // The first URL is down, so one request to the second decides the answer.
    EXPECT_TRUE(status->CheckInternet());
    EXPECT_EQ(requests, 1);
    switches.InternetCheckUrl2 = down;
    // With both pages down the check fails without a box.
    EXPECT_FALSE(status->CheckInternet());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(InternetCheck, TheConfiguredProxyCarriesTheCheck)
{
    testsupport::CountingProxy proxy;
    auto status = make();
    switches.UseProxy = true;
    switches.ProxyAddress = "127.0.0.1";
    switches.ProxyPort = proxy.port();
    // Loopback pages never go through a proxy: a name the proxy answers for.
    switches.InternetCheckUrl1 = "http://brixo-check.invalid/page";
    // The name cannot resolve on its own, so true with one proxy request shows the check went
    // through the configured proxy.
    EXPECT_TRUE(status->CheckInternet());
    EXPECT_EQ(proxy.requests(), 1);
}

TEST(DriveType, FileSystemsMapToTheDriveKinds)
{
    QString message;
    // ext4 gives 0 with the hard disk message, nfs4 and fuse.sshfs give 2, iso9660 gives 1 with
    // the CD message, and an empty name with false gives 3.
    EXPECT_EQ(DriveTypeOfFileSystem("ext4", true, message), 0);
    EXPECT_EQ(message, "ハードディスクドライブ起動されました");
    EXPECT_EQ(DriveTypeOfFileSystem("nfs4", true, message), 2);
    EXPECT_EQ(DriveTypeOfFileSystem("fuse.sshfs", true, message), 2);
    EXPECT_EQ(DriveTypeOfFileSystem("iso9660", true, message), 1);
    EXPECT_EQ(message, "CD起動されました");
    EXPECT_EQ(DriveTypeOfFileSystem("", false, message), 3);
}

// The account check against scripted answers of the server.
TSqlRecordSet rows(QStringList fields, QList<QStringList> values)
{
    return TSqlRecordSet{std::move(fields), std::move(values)};
}

// The column names match the aliases of the user master select.
const TSqlRecordSet kUserRow =
    rows({"TOKUCD", "TANTOUCD", "ID_NAME_KANJ", "NAME_KANJ", "TEL", "FAX", "CUSTOMERCD", "EMAIL"},
         {{"C00001", "10001", "山田 太郎", "設計部", "03-1", "03-2", "10001", "y@e.jp"}});
const TSqlRecordSet kCustomerRow = rows({"EIGYOCD", "TOKUNAME", "CHUBUKA", "CHUNAME", "NOUBUKA", "NOUNAME"},
                                        {{"01", "株式会社サンプル機械", "設計部", "山田", "資材課", "鈴木"}});

TEST_F(StatusFixture, CheckLoginFillsTheUserFromTheServer)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    // Each inner list answers one batch of statements in order: the encrypted password, then the
    // user row and the account ID together, then the customer row.
    sql.answers = {{rows({"PW"}, {{"S'P"}})}, {kUserRow, rows({"ID"}, {{"10001"}})}, {kCustomerRow}};
    ASSERT_TRUE(status->CheckLogin("a'b", "pw"));
    ASSERT_EQ(sql.requests.size(), 3u);
    EXPECT_EQ(sql.requests[0], QStringList{"SELECT ZOR_ENCRYPT('pw') PW From Dual"});
    ASSERT_EQ(sql.requests[1].size(), 2);
    EXPECT_TRUE(sql.requests[1][0].endsWith("LOGINID = 'a''b'"));
    // The encrypted password from the first answer goes into the account statement with its quote
    // doubled.
    EXPECT_TRUE(sql.requests[1][1].endsWith("LOGINID = 'a''b') AND PASSWORD = 'S''P'"));
    EXPECT_TRUE(sql.requests[2][0].endsWith("CUSTOMER_CODE = 'C00001'"));
    const TNowUserInfo &u = status->UserInfo;
    EXPECT_EQ(u.MemberType, 1);
    EXPECT_EQ(u.LoginID, "a'b");
    EXPECT_EQ(u.ZORID, "10001");
    EXPECT_EQ(u.TokuName, "株式会社サンプル機械");
    // MC comes from EIGYOCD and the delivery person from NOUNAME in the customer row.
    EXPECT_EQ(u.MC, "01");
    EXPECT_EQ(u.ProfileBlock.text(Field::DeliveryPerson), "鈴木");
    EXPECT_EQ(u.ProfileBlock.text(Field::CustomerCode), "C00001");
    EXPECT_EQ(userValue("LoginID"), "a'b"); // written at once
    EXPECT_EQ(userValue("MemberType"), "ZOR");
}

TEST_F(StatusFixture, CheckLoginWithoutCustomerRecordGivesTypeZero)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    status->UserInfo.ProfileBlock.setText(Field::Company, "old company");
    // EC70Flag is global and switches the check to ASSY_AUTH; it is reset before the ASSERT so a
    // failing test cannot leave it set for the next one.
    EC70Flag = true;
    // The customer query returns no row: the type drops to 0 and the company name is emptied,
    // while the user name still comes from ntvUserName.
    sql.answers = {{rows({"status", "userCode", "ntvUserName", "customerCode"}, {{"0", "10001", "山田", "C9"}})},
                   {rows({"EIGYOCD"}, {})}};
    const bool ok = status->CheckLogin("user1", "pass1");
    EC70Flag = false;
    ASSERT_TRUE(ok);
    EXPECT_EQ(sql.requests[0], QStringList{"SELECT ASSY_AUTH('user1', 'pass1')"});
    EXPECT_EQ(status->UserInfo.MemberType, 0);
    EXPECT_EQ(status->UserInfo.TokuName, "");
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::Company), "");
    EXPECT_EQ(status->UserInfo.TantouName, "山田");
}

TEST_F(StatusFixture, FailedOrRefusedChecksLeaveTheStatus)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    status->UserInfo.LoginID = "before";
    // An id or a password of only spaces is refused before any statement is sent.
    EXPECT_FALSE(status->CheckLogin("   ", "pw"));
    EXPECT_FALSE(status->CheckLogin("id", " "));
    EXPECT_TRUE(sql.requests.empty()); // blanks send nothing

    // The account query finds no ID, so the check fails and LoginID keeps its earlier value.
    sql.answers = {{rows({"PW"}, {{"x"}})}, {kUserRow, rows({"ID"}, {})}};
    EXPECT_FALSE(status->CheckLogin("id", "wrong"));
    EXPECT_EQ(status->UserInfo.LoginID, "before");
    EXPECT_TRUE(ui.messages().isEmpty()); // a failed check is silent

    // A failing connection shows its text in one box, and busyDepth back at 0 shows the busy state
    // was ended on that path.
    sql.failure = "接続できません";
    EXPECT_FALSE(status->CheckLogin("id", "pw"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "接続できません");
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(StatusFixture, LoginFallsBackToTheDialog)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    // 1 is success, -1 a cancel with no box, 0 a failure with one box.
    dialogResult = 1;
    EXPECT_TRUE(status->Login("見積"));
    EXPECT_EQ(dialogTitles, QStringList{"見積"});
    dialogResult = -1;
    EXPECT_FALSE(status->Login(""));
    EXPECT_TRUE(ui.messages().isEmpty()); // cancelled
    dialogResult = 0;
    EXPECT_FALSE(status->Login(""));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "ログインに失敗しました");
}

TEST_F(StatusFixture, InsertUserRegistrationSendsOneRow)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    status->UserInfo.CST_NO = "10001 OR 1=1";
    status->UserInfo.TokuName = "O'Brien";
    // The non-numeric CST_NO goes in as 0, the quote in TokuName is doubled and the machine's 1.90
    // ends the row; a failing request makes the insert return false.
    ASSERT_TRUE(status->InsertUserRegistration());
    ASSERT_EQ(sql.requests.size(), 1u);
    const QString insert = sql.requests[0].value(0);
    EXPECT_TRUE(insert.contains("VALUES (0, ")) << insert.toStdString();
    EXPECT_TRUE(insert.contains("'O''Brien'"));
    EXPECT_TRUE(insert.endsWith("'1.90')"));
    sql.failure = "refused";
    EXPECT_FALSE(status->InsertUserRegistration());
}

} // namespace
