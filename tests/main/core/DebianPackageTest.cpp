// The Debian package as a machine receives it: made from this build,
// unpacked into a scratch root (no maintainer scripts run), its layout,
// control, desktop entry and MIME types checked, and its programs started
// from the unpacked tree.
#include "BuildConfig.h"
#include "PackageBuild.h"
#include "main/core/TopWindowController.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "shared/status/SettingsKeys.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kInstallDir = QString::fromUtf8(packagebuild::kInstallDir);

struct ToolRun {
    int code = -1; // -1: it did not start or end in time, or crashed
    QString output;
};

ToolRun runTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {-1, program + ": " + process.errorString()};
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return {-1, program + ": did not end"};
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

// What lies below a folder, by path inside it: folders end in "/", links in
// "@" (a link is not followed).
QStringList entriesBelow(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString entry = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            entry += u'@';
        else if (info.isDir())
            entry += u'/';
        entries << entry;
    }
    entries.sort();
    return entries;
}

// Each entry with its size and change time: any write shows.
QStringList snapshotOf(const QString &root)
{
    QStringList lines;
    for (const QString &entry : entriesBelow(root)) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(root + u'/' + entry.chopped(entry.endsWith(u'@') ? 1 : 0));
        ::lstat(path.constData(), &st);
        lines << entry + QStringLiteral(" %1 %2.%3").arg(st.st_size).arg(st.st_ctim.tv_sec).arg(st.st_ctim.tv_nsec);
    }
    return lines;
}

// Write rights off (on) for everything below root, as an installed tree
// stands for a user.
void setWritable(const QString &root, bool writable)
{
    QStringList paths{root};
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            paths << it.filePath();
    }
    const auto write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    for (const QString &path : paths) {
        const QFile::Permissions now = QFile::permissions(path);
        QFile::setPermissions(path, writable ? now | QFile::WriteOwner | QFile::WriteUser : now & ~write);
    }
}

// The unpacked tree as a user finds it, read-only, its Browser.ini naming
// the given servers; the file and the rights are given back at its end, so
// that the suite's other tests read the tree as unpacked.
class ReadOnlyTreeFor {
public:
    ReadOnlyTreeFor(const QString &root, const QString &programFolder, const testsupport::ServerAddresses &servers)
        : root_(root), browserIni_(programFolder + "/Browser.ini"), unpacked_(testsupport::readFile(browserIni_))
    {
        testsupport::writeFile(browserIni_,
                               testsupport::browserIniFor(programFolder, servers.siteHost, servers.versionUrl));
        setWritable(root_, false);
    }
    ~ReadOnlyTreeFor()
    {
        setWritable(root_, true);
        testsupport::writeFile(browserIni_, unpacked_);
    }
    ReadOnlyTreeFor(const ReadOnlyTreeFor &) = delete;
    ReadOnlyTreeFor &operator=(const ReadOnlyTreeFor &) = delete;

private:
    QString root_, browserIni_;
    QByteArray unpacked_;
};

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch = testsupport::freshFolder("package");
        const ToolRun made =
            runTool(packagebuild::kCpack, {"--config", packagebuild::kCpackConfig, "-B", scratch + "/out"});
        log = made.output;
        const QStringList debs = QDir(scratch + "/out").entryList({"*.deb"}, QDir::Files);
        if (made.code != 0 || debs.size() != 1)
            return;
        deb = scratch + "/out/" + debs.first();
        root = scratch + "/root";
        const ToolRun unpack = runTool("dpkg-deb", {"-x", deb, root});
        log += unpack.output;
        unpacked = unpack.code == 0;
    }
    static void TearDownTestSuite()
    {
        if (!root.isEmpty())
            setWritable(root, true); // so that the run's folders can go
    }
    void SetUp() override { ASSERT_TRUE(unpacked) << log.toStdString(); }

    static QString installed(const QString &path = QString()) { return root + kInstallDir + path; }
    // The unpacked package's field.
    static QString field(const QString &name) { return runTool("dpkg-deb", {"-f", deb, name}).output.trimmed(); }

    static inline QString scratch, deb, root, log;
    static inline bool unpacked = false;
};

TEST_F(DebianPackage, HoldsTheRunFolderButTheStandInServer)
{
    QStringList expected = entriesBelow(QString::fromUtf8(packagebuild::kRunDir));
    expected.removeAll(QStringLiteral("maker-server"));
    EXPECT_EQ(entriesBelow(installed()), expected);

    // Stripped, and finding their libraries beside themselves.
    for (const char *binary : {"BrixoW", "Kapa1Man", "Pagelens", "BrixoMente", "EbookBrixo", "Updraft",
                               "libRemdb0.so.0", "libNCalendar.so", "select-parts/QexCheck", "select-parts/QexPrint"}) {
        const QString path = installed(u'/' + QString::fromUtf8(binary));
        EXPECT_FALSE(runTool("readelf", {"-S", "-W", path}).output.contains(".symtab")) << binary;
        if (!QString::fromUtf8(binary).startsWith(QLatin1String("select-parts/"))) {
            EXPECT_TRUE(runTool("readelf", {"-d", path}).output.contains("[$ORIGIN]")) << binary;
        }
    }

    // The machine store an installer writes.
    const QString store =
        QString::fromUtf8(testsupport::readFile(root + packagebuild::kStoreDir + QStringLiteral("/Registry.ini")));
    EXPECT_TRUE(store.contains("InstallPath=sz:" + kInstallDir + "\r\n")) << store.toStdString();
    EXPECT_TRUE(store.contains(QStringLiteral("SYS_Version=sz:") + packagebuild::kSysVersion)) << store.toStdString();
    EXPECT_TRUE(store.contains(QStringLiteral("EXE_Version=sz:") + packagebuild::kExeVersion)) << store.toStdString();

    // The launcher on the PATH starts the installed program.
    const QFileInfo launcher(root + "/usr/bin/brixow");
    EXPECT_TRUE(launcher.isExecutable());
    EXPECT_TRUE(testsupport::readFile(launcher.filePath()).contains("exec \"" + kInstallDir.toUtf8() + "/BrixoW\""));

    // The pages are the maker's at the host the build names.
    const QString browser = QString::fromUtf8(testsupport::readFile(installed("/Browser.ini")));
    EXPECT_TRUE(browser.contains(QStringLiteral("URL_BRIXO_NEWS=https://") + buildconfig::kProductionHost + "/"))
        << browser.toStdString();
}

TEST_F(DebianPackage, ItsControlNamesItsNeedsAndItsStandIns)
{
    const QString depends = field("Depends");
    // By hand: what no library names; read from the programs: Qt's.
    for (const char *package : {"qt6-translations-l10n", "fonts-ipafont", "xdg-utils", "shared-mime-info",
                                "desktop-file-utils", "libqt6core6", "libqt6webenginewidgets6", "libcurl4"})
        EXPECT_TRUE(depends.contains(QString::fromUtf8(package))) << package << " in " << depends.toStdString();
    EXPECT_FALSE(depends.contains("Remdb0", Qt::CaseInsensitive)) << "a library of the package itself";
    EXPECT_TRUE(field("Description").contains("stand-ins"));

    // The machine store is the administrator's to edit; no script runs.
    const QString control = testsupport::freshFolder("control");
    ASSERT_EQ(runTool("dpkg-deb", {"-e", deb, control}).code, 0);
    EXPECT_EQ(testsupport::readFile(control + "/conffiles"),
              QByteArray(packagebuild::kStoreDir) + "/Registry.ini\n");
    for (const char *script : {"preinst", "postinst", "prerm", "postrm"})
        EXPECT_FALSE(QFile::exists(control + "/" + script)) << script;
}

TEST_F(DebianPackage, ItsDesktopEntryAndMimeTypesAreValid)
{
    const QString entryPath = root + "/usr/share/applications/brixow.desktop";
    const ToolRun validated = runTool("desktop-file-validate", {entryPath});
    EXPECT_FALSE(validated.output.contains("error:")) << validated.output.toStdString();
    const QString entry = QString::fromUtf8(testsupport::readFile(entryPath));
    EXPECT_TRUE(entry.contains(QRegularExpression("^Name=.+$", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName[ja]=アプリ版ブリクソ\n")));
    EXPECT_TRUE(entry.contains("\nExec=\"" + kInstallDir + "/BrixoW\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-brixo-nvf;application/x-brixo-bkt;\n"));
    const QRegularExpressionMatch icon =
        QRegularExpression("^Icon=(.+)$", QRegularExpression::MultilineOption).match(entry);
    ASSERT_TRUE(icon.hasMatch());
    EXPECT_TRUE(testsupport::readFile(root + "/usr/share/icons/hicolor/scalable/apps/" + icon.captured(1) + ".svg")
                    .contains("<svg"));

    // The shared MIME database takes the definition and gives both types
    // their extension.
    const QString mime = testsupport::freshFolder("mime");
    QDir().mkpath(mime + "/packages");
    ASSERT_TRUE(QFile::copy(root + "/usr/share/mime/packages/brixo.xml", mime + "/packages/brixo.xml"));
    const ToolRun updated = runTool("update-mime-database", {mime});
    ASSERT_EQ(updated.code, 0) << updated.output.toStdString();
    const QByteArray globs = testsupport::readFile(mime + "/globs2");
    EXPECT_TRUE(globs.contains(":application/x-brixo-nvf:*.nvf\n")) << globs.toStdString();
    EXPECT_TRUE(globs.contains(":application/x-brixo-bkt:*.bkt\n")) << globs.toStdString();
}

// With the package's system entry the part files already open with BrixoW:
// the association tool writes no second one for the user.
TEST_F(DebianPackage, BrixoMenteLeavesThePackagesEntryAlone)
{
    struct Case {
        const char *name;
        bool systemEntry;
    };
    for (const Case c : {Case{"with the package's entry", true}, Case{"without it", false}}) {
        const QString user = testsupport::freshFolder("mente");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", user + "/data");
        env.insert("XDG_CONFIG_HOME", user + "/config");
        env.insert("XDG_DATA_DIRS", c.systemEntry ? root + "/usr/share" : testsupport::freshFolder("nothing"));
        const ToolRun ran = runTool(installed("/BrixoMente"), {"/SET_EXT"}, env);
        EXPECT_EQ(ran.code, 0) << c.name << ": " << ran.output.toStdString();
        EXPECT_EQ(QFileInfo::exists(user + "/data/applications/brixo-brixonvf.desktop"), !c.systemEntry) << c.name;
        EXPECT_EQ(QFileInfo::exists(user + "/data/applications/brixo-brixobkt.desktop"), !c.systemEntry) << c.name;
    }
}

// BrixoW starts from the read-only unpacked tree to its top window against
// the stand-in, and writes nothing into its folder.
TEST_F(DebianPackage, BrixoWStartsFromTheUnpackedTree)
{
    testsupport::MakerStandIn standIn;
    // The pages at this test's stand-in, not at the build's host.
    const ReadOnlyTreeFor tree(root, installed(), standIn.addresses());
    const QStringList before = snapshotOf(installed());

    // A user whose store is as an earlier start of the installed copy left
    // it, and whose Control.ini names the stand-in.
    testsupport::forgetBrixoUser();
    ASSERT_TRUE(testsupport::writeRegistryValues(platform::folders::userConfigFolder(),
                                                 QString::fromLatin1(settings::kRegistryKey),
                                                 {{QStringLiteral("SYS_Version"), QString::fromUtf8(packagebuild::kSysVersion)},
                                                  {QStringLiteral("EXE_Version"), QString::fromUtf8(packagebuild::kExeVersion)},
                                                  {QStringLiteral("InstallPath"), installed()}}));
    testsupport::writeUserControlIni(standIn.addresses());
    const QString userFolder = platform::folders::perUserFolder(platform::Product::BrixoW);

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(installed("/BrixoW"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool shown = testsupport::waitUntil(
        [&] { return platform::windowClassExists(QString::fromUtf8(kTopWindowClass)) ||
                     program.state() == QProcess::NotRunning; },
        120000);
    EXPECT_TRUE(shown && program.state() == QProcess::Running) << "no top window";
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_EQ(snapshotOf(installed()), before);
    // The close wrote the settings back, the top window's place among them.
    platform::IniFile settings(userFolder + "/BrixoW.ini");
    EXPECT_TRUE(settings.valueExists("frmBrixowMain", "Width"));
}

} // namespace
