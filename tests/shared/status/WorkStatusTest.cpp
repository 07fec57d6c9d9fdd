/*
 * Tests TWorkStatus against one user's stores in a temporary folder: a user and a machine registry
 * file, an ini file and a secret store, plus a fake SQL server, a scripted user interface and a
 * switches record. The tests check how the status merges machine and user registry values, reads
 * and writes profile and settings, finds the drive kind from mounts, checks internet access, and
 * runs the login and registration queries. make() builds new store objects on each call, so a
 * status that is destroyed and then rebuilt reads back what the first one wrote. Results are
 * observed through the store files, the fake SQL's recorded requests and the scripted UI's
 * messages.
 */
#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/SecretStore.h"
#include "shared/status/ProfileText.h"
#include "shared/status/WorkStatus.h"
#include "tests/shared/sql/FakeRemoteSql.h"
#include "tests/support/FreePort.h"
#include "tests/support/RecordSets.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>

namespace {

using Field = TProfileBlock::Field;
// The registry key the status uses for user values, so the helpers below read and write where the
// status does.
const QString kKey = QString::fromLatin1(TWorkStatus::kRegistryKey);

// One user's stores and files in a temporary folder.
class StatusFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // freshFolder gives each test its own folder; the user and machine subfolders each hold
        // one registry store.
        root = testsupport::freshFolder("status");
        QDir().mkpath(root + "/user");
        QDir().mkpath(root + "/machine");
        // Installs the scripted interface for the fixture's lifetime, so message boxes the status
        // raises can be counted through ui.messages().
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
    }

    void machineStore(const QByteArray &values)
    {
        // Replaces the whole machine file: the section header followed by the given
        // "name=sz:value" lines with CRLF endings. A second call swaps the machine values, as the
        // administrator test does.
        testsupport::writeFile(root + "/machine/Registry.ini", "[Software\\NOVARI CORP\\BrixoW]\r\n" + values);
    }
    void userValues(const QList<QPair<QString, QString>> &values)
    {
        // ASSERT_TRUE stops the test at once if the values cannot be written.
        ASSERT_TRUE(testsupport::writeRegistryValues(root + "/user", kKey, values));
    }
    QString userValue(const QString &name)
    {
        // A name that is absent reads as an empty string through value_or.
        return testsupport::readRegistryValue(root + "/user", kKey, name).value_or(QString());
    }

    std::unique_ptr<TWorkStatus> make()
    {
        // Each call replaces the store objects the previous status pointed at. A status from
        // make() therefore has to be destroyed before the next call; the tests do this with
        // reset(), a closing scope, or a temporary used in one expression.
        userStore = std::make_unique<platform::Registry>(root + "/user");
        machine = std::make_unique<platform::Registry>(root + "/machine");
        ini = std::make_unique<platform::IniFile>(root + "/BrixoW.ini", platform::IniFile::Mode::WriteThrough);
        secrets = std::make_unique<platform::SecretStore>(root + "/secret");
        TWorkStatusContext c;
        c.UserStore = userStore.get();
        c.MachineStore = machine.get();
        c.UserIni = ini.get();
        c.Secrets = secrets.get();
        // The status is given the address of switches, so tests can change switches after make()
        // and the next call sees the change.
        c.Switches = &switches;
        c.Sql = &sql;
        // The status asks mountFacts about this folder with a trailing slash added (see
        // DriveTypeComesFromTheProgramFoldersMount).
        c.ProgramFolder = root + "/program";
        // Empty unless a test assigns mountFacts before calling make().
        c.MountFacts = mountFacts;
        // Records every dialog title and returns dialogResult. In LoginFallsBackToTheDialog, 1
        // makes Login succeed, -1 fails without a message, and 0 fails with a message.
        c.LoginDialog = [this](const QString &title) {
            dialogTitles << title;
            return dialogResult;
        };
        return std::make_unique<TWorkStatus>(std::move(c));
    }

    QString root;
    std::function<std::optional<TMountFacts>(const QString &)> mountFacts;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    std::unique_ptr<platform::Registry> userStore, machine;
    std::unique_ptr<platform::IniFile> ini;
    std::unique_ptr<platform::SecretStore> secrets;
    TCommSwitches switches;
    FakeRemoteSql sql;
    QStringList dialogTitles;
    int dialogResult = -1;
};

// One take-over row: the user store's version and install path, the machine store's lines, and the
// expected version, login ID, ZOR ID and whether exactly one error box appears.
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

// The user store always starts with the login own-id, the ZOR ID ownzor and MemberType ZOR; only
// the version and path change from row to row.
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
    // The login must reach the profile block as well as UserInfo.
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::LoginId), c.loginId);
    // Only MachineEmpty expects a message: when the machine store has no values, nothing is taken
    // over and one error box is shown.
    EXPECT_EQ(ui.messages().size(), c.errorBox ? 1 : 0);
    status.reset();
    // What the status held is what the user's store holds after the end.
    EXPECT_EQ(userValue("LoginID"), c.loginId);
    EXPECT_EQ(userValue("SYS_Version"), c.sysVersion);
}

// The rows show that machine values win when their version is the higher number, or when the user
// path is empty even with a newer user version (UserPathEmpty takes 1.85 over 1.90). A machine
// login and ZOR ID replace the user's only when the machine store has them (MachineLogin);
// otherwise own-id stays.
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
    // Built from the build's configured level, so the test does not depend on what that value is.
    const QByteArray admin = QByteArray("Admin_Level=sz:") + buildconfig::kAdminLevel + "\r\n";
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    userValues({{"Admin_Level", buildconfig::kAdminLevel}});
    // The same level in the user store alone does not make the status an administrator.
    EXPECT_FALSE(make()->IsAdmin);
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n" + admin);
    EXPECT_TRUE(make()->IsAdmin);
}

// Member text and ZOR ID going in; the numeric type and the text written back coming out.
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

// "ZOR" counts as type 1 only with a non-empty ZOR ID, otherwise it is 0 (EC). Empty or lower-case
// text gives 4, which writes back as "NOHAVE" just as type 2 does.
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
    // Building and destroying a status takes over 1.90 from the machine and writes the user store
    // back, with CHECK_DONE reset.
    make().reset();
    EXPECT_EQ(userValue("CHECK_DONE"), "0");

    // The user store now already holds 1.90, so the second build finds nothing newer and leaves
    // CHECK_DONE at "1".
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
    // The user store says ZOR, but the ZOR ID contains "@". The status drops that ID and falls
    // back to type 0, while the customer number from CST_NO still reaches the profile block.
    auto status = make();
    EXPECT_EQ(status->UserInfo.ZORID, "");
    EXPECT_EQ(status->UserInfo.MemberType, 0);
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::CustomerNo), "10001");
}

TEST_F(StatusFixture, ProfileAndSetInfoRoundTripThroughBrixoWIni)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    {
        // The first status lives in its own scope; its destruction writes the edited values to
        // BrixoW.ini and to the user store before the second make().
        auto status = make();
        // These are defaults: no BrixoW.ini exists yet.
        EXPECT_EQ(status->SetInfo.NaviTanKeta, 74);
        EXPECT_EQ(status->SetInfo.MakerName, ""); // read with an empty default
        EXPECT_EQ(status->AnsQ12, "1");
        status->UserInfo.TokuName = "株式会社サンプル機械";
        status->UserInfo.TEL = "03-1234-5678";
        // The customer code is expected in plain text under TOKUCD, while TEL is scrambled and the
        // password does not appear in the user store.
        status->UserInfo.ProfileBlock.setText(Field::CustomerCode, "C00001");
        status->UserInfo.LoginPW = "secret";
        status->SetInfo.NaviTanKeta = 40;
        status->SetInfo.MakerName = "メーカー";
    }
    const QByteArray file = testsupport::readFile(root + "/BrixoW.ini");
    EXPECT_FALSE(file.contains("03-1234-5678")); // scrambled
    EXPECT_TRUE(file.contains("TOKUCD=C00001"));
    EXPECT_FALSE(userValue("LoginPW").contains("secret"));
    auto status = make();
    EXPECT_EQ(status->UserInfo.TokuName, "株式会社サンプル機械");
    // On reading back, TokuName also fills the Company field of the profile block.
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::Company), "株式会社サンプル機械");
    EXPECT_EQ(status->UserInfo.ProfileBlock.text(Field::Tel), "03-1234-5678");
    EXPECT_EQ(status->UserInfo.LoginPW, "secret");
    EXPECT_EQ(status->SetInfo.NaviTanKeta, 40);
    EXPECT_EQ(status->SetInfo.MakerName, "メーカー");
}

TEST_F(StatusFixture, DamagedFilesGiveTheDefaults)
{
    // Bytes that do not form a readable store file.
    testsupport::writeFile(root + "/machine/Registry.ini", QByteArray("\x00\xff[[[\r\n=\r\n", 9));
    testsupport::writeFile(root + "/user/Registry.ini", "[Software\\NOVARI CORP\\BrixoW]\r\nLoginPW=sz:v1:AAAA\r\n");
    // A width that is not a number, and a TEL carrying a scramble prefix whose rest does not
    // unscramble.
    testsupport::writeFile(root + "/BrixoW.ini", "[BrixoSetInfo]\r\nNaviTanKeta=abc\r\n[USER]\r\nTEL=~sx1:%%%\r\n");
    auto status = make();
    EXPECT_EQ(status->SetInfo.NaviTanKeta, 74);
    EXPECT_EQ(status->UserInfo.TEL, "");
    EXPECT_EQ(status->UserInfo.LoginPW, ""); // a password that does not decode is dropped
    // With no readable MemberType the type is 4, the same as for unknown text in MemberTypeTable.
    EXPECT_EQ(status->UserInfo.MemberType, 4);
}

TEST_F(StatusFixture, GetSysVersionNoRereadsOnlyTheVersions)
{
    machineStore("SYS_Version=sz:1.90\r\nEXE_Version=sz:1.91\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    // "1.90" becomes 1900.
    EXPECT_EQ(status->GetSysVersionNo(), 1900);
    status->UserInfo.LoginID = "typed-in";
    // Both "2.1.0" and "2.10" are expected to become 2100.
    machineStore("SYS_Version=sz:2.1.0\r\nEXE_Version=sz:2.10\r\nInstallPath=sz:/opt/b\r\n");
    // The installer wrote a new version while the program ran.
    EXPECT_EQ(status->GetSysVersionNo(), 2100);
    EXPECT_EQ(status->GetExeVersionNo(), 2100);
    // A version reread must not reload other values or replace what the program set in UserInfo,
    // and it must not raise a message.
    EXPECT_EQ(status->UserInfo.LoginID, "typed-in");
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(StatusFixture, GetSysVersionNoReadsTheStoresOnlyAfterAChange)
{
    machineStore("SYS_Version=sz:1.90\r\nEXE_Version=sz:1.91\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    EXPECT_EQ(status->GetSysVersionNo(), 1900);

    // The same bytes' length and stamps: the file counts as unchanged, and an
    // unchanged store is not read again.
    const QByteArray path = QFile::encodeName(root + "/machine/Registry.ini");
    // The file's times are saved before editing so they can be put back afterwards.
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    {
        QFile f(root + "/machine/Registry.ini");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // "1.90" and "1.95" have the same length, so the file keeps its size.
        bytes.replace("1.90", "1.95");
        f.seek(0);
        f.write(bytes);
    }
    // Restores the access and modification times, so size and modification time match the first
    // read.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    EXPECT_EQ(status->GetSysVersionNo(), 1900);

    // A write through the program changes the user store: both are read again.
    status->WriteRegistry();
    // "1.95" becomes 1950 once the stores are read again.
    EXPECT_EQ(status->GetSysVersionNo(), 1950);
}

// The internet check against local pages; no proxy from the environment.
class InternetCheck : public StatusFixture {
protected:
    void SetUp() override
    {
        // Every check here needs a machine store holding a version.
        StatusFixture::SetUp();
        machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
        // Counted before the answer leaves (HEAD is served by the GET routes).
        server.routes().Get(".*", [this](const httplib::Request &, httplib::Response &res) {
            // Incremented on the server's handler thread, hence the atomic counter.
            ++requests;
            res.set_content("page", "text/plain");
        });
        server.start();
        // A loopback URL on a port from freedLoopbackPort, used as a page that gives no answer;
        // its requests never reach server.
        down = QStringLiteral("http://127.0.0.1:%1/down").arg(testsupport::freedLoopbackPort());
    }
    // Constructed before SetUp and restored when the fixture is destroyed, so the check cannot
    // pick up a proxy from the environment.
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
    // OFFLine gives false and OnlineCheck off gives true; neither sends a request, so the counter
    // stays at 0.
    switches.OFFLine = true;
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
    // The first page is down and the second answers: the result is true, and the only request
    // counted is the one for /b.
    EXPECT_TRUE(status->CheckInternet());
    EXPECT_EQ(requests, 1);
    switches.InternetCheckUrl2 = down;
    // With both pages down the check fails without a message box.
    EXPECT_FALSE(status->CheckInternet());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(InternetCheck, TheConfiguredProxyCarriesTheCheck)
{
    testsupport::CountingProxy proxy;
    auto status = make();
    switches.UseProxy = true;
    switches.ProxyAddress = "127.0.0.1";
    // The check goes to the counting proxy on loopback; the proxy's single request shows the check
    // used it.
    switches.ProxyPort = proxy.port();
    // Loopback pages never go through a proxy: a name the proxy answers for.
    switches.InternetCheckUrl1 = "http://brixo-check.invalid/page";
    EXPECT_TRUE(status->CheckInternet());
    EXPECT_EQ(proxy.requests(), 1);
}

TEST(DriveType, FileSystemsMapToTheDriveKinds)
{
    // Builds mount facts holding just a file system type; the second field is empty and the third
    // is -1.
    const auto fs = [](const char *type) { return std::optional<TMountFacts>(TMountFacts{type, QString(), -1}); };
    QString message;
    // message is an output; each call with a known type overwrites it.
    EXPECT_EQ(DriveTypeOf(fs("ext4"), message), 0);
    EXPECT_EQ(message, "ハードディスクドライブ起動されました");
    EXPECT_EQ(DriveTypeOf(fs("nfs4"), message), 2);
    EXPECT_EQ(DriveTypeOf(fs("fuse.sshfs"), message), 2);
    EXPECT_EQ(DriveTypeOf(fs("iso9660"), message), 1);
    EXPECT_EQ(message, "CD起動されました");
    // No facts at all gives 3.
    EXPECT_EQ(DriveTypeOf(std::nullopt, message), 3);
}

struct DriveCase {
    const char *name;
    const char *folder; // below the test's root
    int type;
    QString message;
};

class DriveTypeOfMounts : public ::testing::TestWithParam<DriveCase> {};

// A mount table and a /sys tree of a USB stick, a fixed disk, a network
// share, a device sysfs does not know and a memory file system.
TEST_P(DriveTypeOfMounts, FollowTheMountAndItsDevice)
{
    // Resolved so that the mount points written into the table match the resolved paths of the
    // folders being looked up.
    const QString root = QFileInfo(testsupport::freshFolder("mounts")).canonicalFilePath();
    const QString sys = root + "/sys";
    // Fakes sysfs: a disk folder with a removable flag and a partition subfolder, plus a
    // dev/block/major:minor link to that partition.
    const auto disk = [&](const QString &diskName, const QString &part, const QByteArray &removable,
                          const QString &numbers) {
        QDir().mkpath(sys + "/block/" + diskName + "/" + part);
        testsupport::writeFile(sys + "/block/" + diskName + "/removable", removable + "\n");
        testsupport::writeFile(sys + "/block/" + diskName + "/" + part + "/partition", "1\n");
        QDir().mkpath(sys + "/dev/block");
        QFile::link(sys + "/block/" + diskName + "/" + part, sys + "/dev/block/" + numbers);
    };
    disk("sda", "sda1", "0", "8:1");
    disk("sdb", "sdb1", "1", "8:17");
    // "gone" has a mount entry but no device link; "missing" is never created.
    for (const char *f : {"program", "usb/program", "net/program", "gone/program", "with blank/program"})
        QDir().mkpath(root + "/" + f);
    const QByteArray r = root.toUtf8();
    // Written in mountinfo's layout: ID, parent, major:minor, root, mount point, options, "-",
    // file system type, source and super options. The blank in the last mount point is escaped as
    // \040.
    const QByteArray table = "1 0 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                             "2 1 8:17 / " +
                             r +
                             "/usb rw shared:5 - vfat /dev/sdb1 rw\n"
                             "3 1 0:50 / " +
                             r +
                             "/net rw - nfs4 server:/export rw\n"
                             "4 1 8:33 / " +
                             r +
                             "/gone rw - ext4 /dev/sdc1 rw\n"
                             "5 1 0:60 / " +
                             r + "/with\\040blank rw - tmpfs tmpfs rw\n";

    QString message;
    // The deepest mount point that contains the folder is chosen: "program" falls under "/" on
    // sda1, "usb/program" under the usb mount on the removable sdb1.
    EXPECT_EQ(DriveTypeOf(MountFactsOf(root + "/" + GetParam().folder, table, sys), message), GetParam().type);
    EXPECT_EQ(message, GetParam().message);
}

// 8:33 has no link under dev/block, so its type is 3 and the message names the numbers. tmpfs
// counts as 0 with the hard disk message, and a folder that does not exist gives 3.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveTypeOfMounts,
    ::testing::Values(DriveCase{"Removable", "usb/program", 0, "リムーバブルドライブ起動されました"},
                      DriveCase{"FixedDisk", "program", 0, "ハードディスクドライブ起動されました"},
                      DriveCase{"Network", "net/program", 2, "ネットワークドライブ起動されました"},
                      DriveCase{"UnknownDevice", "gone/program", 3, "ドライブタイプ取得不可：8:33"},
                      DriveCase{"MemoryFileSystem", "with blank/program", 0, "ハードディスクドライブ起動されました"},
                      DriveCase{"MissingFolder", "missing", 3, "未知、不定、又は存在しないドライブです"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StatusFixture, DriveTypeComesFromTheProgramFoldersMount)
{
    QString asked;
    mountFacts = [&](const QString &folder) {
        asked = folder;
        return std::optional<TMountFacts>(TMountFacts{"vfat", "sdb1", 1});
    };
    auto status = make();
    // The hook receives the program folder with a trailing slash.
    EXPECT_EQ(asked, root + "/program/");
    // vfat with a third field of 1 gives type 0 with the removable message.
    EXPECT_EQ(status->DriveType, 0);
    EXPECT_EQ(status->DriveMessage, "リムーバブルドライブ起動されました");
}

// The account check against scripted answers of the server.
const TSqlRecordSet kUserRow =
    RecordSet({"TOKUCD", "TANTOUCD", "ID_NAME_KANJ", "NAME_KANJ", "TEL", "FAX", "CUSTOMERCD", "EMAIL"},
         {{"C00001", "10001", "山田 太郎", "設計部", "03-1", "03-2", "10001", "y@e.jp"}});
// One customer row; EIGYOCD becomes UserInfo.MC and NOUNAME the delivery person.
const TSqlRecordSet kCustomerRow = RecordSet({"EIGYOCD", "TOKUNAME", "CHUBUKA", "CHUNAME", "NOUBUKA", "NOUNAME"},
                                        {{"01", "株式会社サンプル機械", "設計部", "山田", "資材課", "鈴木"}});

TEST_F(StatusFixture, CheckLoginFillsTheUserFromTheServer)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
    // answers holds one list of record sets per request and one record set per statement in that
    // request: the password query, the two statements of the user lookup, and the customer lookup.
    sql.answers = {{RecordSet({"PW"}, {{"S'P"}})}, {kUserRow, RecordSet({"ID"}, {{"10001"}})}, {kCustomerRow}};
    ASSERT_TRUE(status->CheckLogin("a'b", "pw"));
    ASSERT_EQ(sql.requests.size(), 3u);
    EXPECT_EQ(sql.requests[0], QStringList{"SELECT ZOR_ENCRYPT('pw') PW From Dual"});
    ASSERT_EQ(sql.requests[1].size(), 2);
    // Single quotes are doubled in the SQL: a'b becomes 'a''b' and the returned S'P becomes
    // 'S''P'.
    EXPECT_TRUE(sql.requests[1][0].endsWith("LOGINID = 'a''b'"));
    EXPECT_TRUE(sql.requests[1][1].endsWith("LOGINID = 'a''b') AND PASSWORD = 'S''P'"));
    EXPECT_TRUE(sql.requests[2][0].endsWith("CUSTOMER_CODE = 'C00001'"));
    const TNowUserInfo &u = status->UserInfo;
    // Type 1 (ZOR), with the ZOR ID taken from the ID row.
    EXPECT_EQ(u.MemberType, 1);
    EXPECT_EQ(u.LoginID, "a'b");
    EXPECT_EQ(u.ZORID, "10001");
    EXPECT_EQ(u.TokuName, "株式会社サンプル機械");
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
    // EC70Flag switches the check to the single ASSY_AUTH query. It is cleared before the ASSERT,
    // so a failing test does not leave it set for later tests.
    EC70Flag = true;
    sql.answers = {{RecordSet({"status", "userCode", "ntvUserName", "customerCode"}, {{"0", "10001", "山田", "C9"}})},
                   {RecordSet({"EIGYOCD"}, {})}};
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
    // An ID or password made only of blanks fails before any query is sent.
    EXPECT_FALSE(status->CheckLogin("   ", "pw"));
    EXPECT_FALSE(status->CheckLogin("id", " "));
    EXPECT_TRUE(sql.requests.empty()); // blanks send nothing

    // An empty ID result means the password did not match: the check fails and UserInfo keeps its
    // earlier values.
    sql.answers = {{RecordSet({"PW"}, {{"x"}})}, {kUserRow, RecordSet({"ID"}, {})}};
    EXPECT_FALSE(status->CheckLogin("id", "wrong"));
    EXPECT_EQ(status->UserInfo.LoginID, "before");
    EXPECT_TRUE(ui.messages().isEmpty()); // a failed check is silent

    // A connection failure is the one case that shows a message; the text of the failure becomes
    // the message.
    sql.failure = "接続できません";
    EXPECT_FALSE(status->CheckLogin("id", "pw"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "接続できません");
    // The busy indicator is back to depth 0 after the failure.
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(StatusFixture, LoginFallsBackToTheDialog)
{
    machineStore("SYS_Version=sz:1.90\r\nInstallPath=sz:/opt/b\r\n");
    auto status = make();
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
    // A customer number that is not a plain number is expected to appear as 0 at the start of
    // VALUES.
    status->UserInfo.CST_NO = "10001 OR 1=1";
    status->UserInfo.TokuName = "O'Brien";
    ASSERT_TRUE(status->InsertUserRegistration());
    ASSERT_EQ(sql.requests.size(), 1u);
    const QString insert = sql.requests[0].value(0);
    EXPECT_TRUE(insert.contains("VALUES (0, ")) << insert.toStdString();
    EXPECT_TRUE(insert.contains("'O''Brien'"));
    // The row ends with the machine's system version.
    EXPECT_TRUE(insert.endsWith("'1.90')"));
    sql.failure = "refused";
    EXPECT_FALSE(status->InsertUserRegistration());
}

} // namespace
