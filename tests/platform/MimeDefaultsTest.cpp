/*
 * Checks that platform::defaultDesktopEntry picks the same default desktop entry for a MIME type
 * as xdg-mime, across a table of folder layouts. Each layout's files are written under a fresh
 * root, and the XDG variables are pointed into it during SetUp, then restored in TearDown. One
 * test calls the function with a predicate that decides whether an entry's program exists. The
 * other runs the real xdg-mime with the same folders and compares the first line of its answer. A
 * separate test checks the text helpers defaultInMimeApps and firstListed directly.
 */
#include "platform/MimeDefaults.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>

namespace {

// Every list line and every entry's MimeType line below is keyed by this type.
const QString kType = QStringLiteral("application/x-brixo-nvf");

// One layout of the XDG folders: files below a root ("config/", "configdir/",
// "data/", "datadir/"), the current desktop, and the id xdg-mime answers.
struct Layout {
    const char *name;
    std::map<QString, QByteArray> files;
    QString desktop;
    QString expected;
};

// An entry whose program exists, and one whose program is gone.
QByteArray entry(bool installed)
{
    // The installed() check below tells the two kinds of entry apart only by the "/nonexistent/"
    // text in Exec.
    return QByteArray("[Desktop Entry]\nType=Application\nName=x\nExec=") +
           (installed ? "/bin/true" : "/nonexistent/brixo/BrixoW") + " %f\nMimeType=" + kType.toUtf8() + ";\n";
}

QByteArray list(const char *group, const char *ids)
{
    // The ids are written exactly as given, so a caller may leave out the trailing semicolon, as
    // some rows do, for example "sys.desktop".
    return QByteArray("[") + group + "]\n" + kType.toUtf8() + '=' + ids + "\n";
}

std::vector<Layout> layouts()
{
    // These four entries all declare the type. gone.desktop lives in the user data folder and
    // names a program that does not exist.
    const std::map<QString, QByteArray> entries{{"data/applications/good.desktop", entry(true)},
                                                {"data/applications/other.desktop", entry(true)},
                                                {"datadir/applications/sys.desktop", entry(true)},
                                                {"data/applications/gone.desktop", entry(false)}};
    // std::map::insert skips keys that are already present, so a layout's own file at the same
    // path as a shared entry is kept.
    auto with = [&](std::map<QString, QByteArray> extra) {
        extra.insert(entries.begin(), entries.end());
        return extra;
    };
    // The roots map as follows: "config" is handed over as the config home, "configdir" goes to
    // XDG_CONFIG_DIRS, "data" is the data home, and "datadir" goes to XDG_DATA_DIRS. In
    // MissingProgramPassedOver, only the first id of a defaults line counts. gone.desktop fails
    // the program check, so good.desktop is never tried and the datadir list gives sys.desktop. In
    // DesktopListBeforeCommonOne, the lower-cased "BrixoTop" part of the desktop name selects
    // brixotop-mimeapps.list ahead of mimeapps.list. NothingListed skips with(), so no entry
    // declares the type and the expected answer is empty.
    return {
        {"UsersListFirst",
         with({{"config/mimeapps.list", list("Default Applications", "good.desktop;")},
               {"data/applications/mimeapps.list", list("Default Applications", "other.desktop;")}}),
         {},
         "good.desktop"},
        {"ConfigDirsBeforeDataLists",
         with({{"configdir/mimeapps.list", list("Default Applications", "sys.desktop;")},
               {"data/applications/mimeapps.list", list("Default Applications", "other.desktop;")}}),
         {},
         "sys.desktop"},
        {"MissingProgramPassedOver",
         with({{"config/mimeapps.list", list("Default Applications", "gone.desktop;good.desktop;")},
               {"datadir/applications/mimeapps.list", list("Default Applications", "sys.desktop")}}),
         {},
         "sys.desktop"},
        {"DesktopListBeforeCommonOne",
         with({{"config/mimeapps.list", list("Default Applications", "good.desktop;")},
               {"config/brixotop-mimeapps.list", list("Default Applications", "other.desktop;")}}),
         "X-Other:BrixoTop",
         "other.desktop"},
        {"OnlyTheDefaultsGroupCounts",
         with({{"config/mimeapps.list", list("Added Associations", "good.desktop;") + "[Other]\n" +
                                            kType.toUtf8() + "=other.desktop;\n"},
               {"datadir/applications/mimeinfo.cache", list("MIME Cache", "sys.desktop;good.desktop;")}}),
         {},
         "sys.desktop"},
        {"CacheTakenWithoutProgramCheck",
         with({{"config/mimeapps.list", list("Default Applications", "gone.desktop;")},
               {"data/applications/mimeinfo.cache", list("MIME Cache", "gone.desktop;")}}),
         {},
         "gone.desktop"},
        {"DefaultsListBeforeCache",
         with({{"data/applications/defaults.list", list("Default Applications", "other.desktop")},
               {"data/applications/mimeinfo.cache", list("MIME Cache", "good.desktop;")}}),
         {},
         "other.desktop"},
        {"EntriesNamingTheTypeLast", with({{"config/mimeapps.list", "[Default Applications]\ntext/plain=good.desktop;\n"}}),
         {}, "gone.desktop"},
        {"HighestInitialPreferenceWins",
         with({{"datadir/applications/vendor/pref.desktop", entry(true) + "InitialPreference=3\n"},
               {"datadir/applications/low.desktop", entry(true) + "InitialPreference=2\n"}}),
         {},
         "pref.desktop"},
        {"NothingListed", {{"config/mimeapps.list", "[Default Applications]\ntext/plain=good.desktop;\n"}}, {}, {}},
    };
}

class MimeDefaults : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        // Each parameter gets its own root, so files from one layout never leak into the next.
        root_ = testsupport::freshFolder("xdg");
        for (const auto &[path, bytes] : GetParam().files)
            testsupport::writeFile(root_ + '/' + path, bytes);
        // All four folders are created even when a layout puts no file in them, for example
        // NothingListed.
        for (const char *folder : {"config", "configdir", "data/applications", "datadir/applications"})
            QDir().mkpath(root_ + '/' + folder);
        // The home folders are not set here. defaultDesktopEntry receives them through folders(),
        // and the xdg-mime test adds them to the child's environment.
        env_ = {{"XDG_CONFIG_DIRS", root_ + "/configdir"},
                {"XDG_DATA_DIRS", root_ + "/datadir"},
                {"XDG_CURRENT_DESKTOP", GetParam().desktop},
                {"XDG_MENU_PREFIX", {}}};
        for (const auto &[name, value] : env_) {
            // The previous value is read before it is overwritten, so TearDown can put it back.
            saved_[name] = qgetenv(name.toUtf8().constData());
            qputenv(name.toUtf8().constData(), value.toUtf8());
        }
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved_)
            qputenv(name.toUtf8().constData(), value);
    }
    // The member order is data home, then config home, matching the dataHome and configHome fields
    // used below.
    platform::XdgFolders folders() const { return {root_ + "/data", root_ + "/config"}; }
    // Installed as xdg-mime sees it: the entry's program can be found.
    static bool installed(const QString &path)
    {
        QFile file(path);
        // An unreadable or absent file counts as not installed.
        return file.open(QIODevice::ReadOnly) && !file.readAll().contains("/nonexistent/");
    }

    QString root_;
    std::map<QString, QString> env_;
    std::map<QString, QByteArray> saved_;
};

TEST_P(MimeDefaults, ReadsTheListsInXdgOrder)
{
    // The predicate gets a bare id and looks for it in both the data and datadir applications
    // folders.
    const QString found = platform::defaultDesktopEntry(kType, folders(), [&](const QString &id) {
        return installed(root_ + "/data/applications/" + id) || installed(root_ + "/datadir/applications/" + id);
    });
    EXPECT_EQ(found, GetParam().expected);
}

// The same answer as the tool it stands in for, where that tool is installed.
TEST_P(MimeDefaults, AgreesWithXdgMime)
{
    const QString tool = QStandardPaths::findExecutable("xdg-mime");
    if (tool.isEmpty())
        GTEST_SKIP() << "xdg-utils missing";
    QProcess process;
    // The test starts from the real environment and overrides only the XDG values, so xdg-mime
    // reads the same folders as the direct call.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", folders().dataHome);
    env.insert("XDG_CONFIG_HOME", folders().configHome);
    for (const auto &[name, value] : env_)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(tool, {"query", "default", kType});
    ASSERT_TRUE(process.waitForFinished(30000));
    // Only the first output line is compared, trimmed. When nothing is listed, empty output
    // matches the empty expected id.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0).trimmed(),
              GetParam().expected);
}

// Test names come from Layout::name, so each name must be unique and contain only identifier
// characters.
INSTANTIATE_TEST_SUITE_P(Layouts, MimeDefaults, ::testing::ValuesIn(layouts()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MimeAppsText, FirstIdOfTheTypesLineInTheDefaultsGroup)
{
    // For defaultInMimeApps, the Added Associations line and the "x"-prefixed key are skipped. The
    // first exact key in the defaults group gives c.desktop, and d.desktop and the later e.desktop
    // line are never reached. firstListed ignores groups and returns a.desktop.
    const QByteArray text = "[Added Associations]\n" + kType.toUtf8() + "=a.desktop;\n[Default Applications]\n" +
                            "x" + kType.toUtf8() + "=b.desktop\n" + kType.toUtf8() + "=c.desktop;d.desktop;\n" +
                            kType.toUtf8() + "=e.desktop;\n";
    EXPECT_EQ(platform::defaultInMimeApps(text, kType), "c.desktop");
    // No line has the key text/plain, so the result is a null QString.
    EXPECT_EQ(platform::defaultInMimeApps(text, "text/plain"), QString());
    EXPECT_EQ(platform::firstListed(text, kType), "a.desktop");
}

} // namespace
