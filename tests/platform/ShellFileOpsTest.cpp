/*
 * Tests the shell file operations through their results. IsSystemFolder, IsSameFolder and
 * IsSameFile decide on resolved paths, while CopyFileOver, MoveFileOver, CopyFolder, MoveFolder
 * and MoveToTrash act on real files and report through ShellOpResult, whose ok() and Error the
 * tests read. The path checks use a table or links built in a fresh folder. The operation tests
 * run in the ShellOps fixture, which points HOME and XDG_DATA_HOME into its own folder so the
 * trash is created there. Each failing operation is checked to leave the files as they were, and
 * most also to name the path at fault in Error.
 */
#include "platform/ShellFileOps.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// One row of the IsSystemFolder table: a path and whether it must count as a system folder.
struct FolderCase {
    const char *path;
    bool system;
};

class IsSystemFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(IsSystemFolder, ByWholeComponents)
{
    // The second argument is the program folder, so it and everything below it count as system
    // too.
    EXPECT_EQ(platform::IsSystemFolder(QString::fromUtf8(GetParam().path), QStringLiteral("/opt/brixo")),
              GetParam().system)
        << GetParam().path;
}

// Matching goes by whole path components: "/usr2" and the program folder with a "2" appended only
// share a prefix and are not below, while "/home/../usr/bin" resolves into "/usr" and counts.
INSTANTIATE_TEST_SUITE_P(Table, IsSystemFolder,
                         ::testing::Values(FolderCase{"/", true}, FolderCase{"/usr", true},
                                           FolderCase{"/usr/share/doc", true}, FolderCase{"/usr2", false},
                                           FolderCase{"/etc/", true}, FolderCase{"/lib64", true},
                                           FolderCase{"/libx32/a", true}, FolderCase{"/var/tmp/x", true},
                                           FolderCase{"/proc/1", true}, FolderCase{"/opt/brixo", true},
                                           FolderCase{"/opt/brixo/brixodb", true}, FolderCase{"/opt/brixo2", false},
                                           FolderCase{"/home/user/parts", false},
                                           FolderCase{"/home/../usr/bin", true}, FolderCase{"/tmp/parts", false}));

TEST(IsSystemFolderLinks, ResolvesLinksToTheFolderTheyReach)
{
    const QDir dir(testsupport::freshFolder());
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), dir.filePath("etc-link")));
    // The program folder is empty here, so only the system list can make these true.
    EXPECT_TRUE(platform::IsSystemFolder(dir.filePath("etc-link"), QString()));
    // etc-link/not-there does not exist, yet it counts because the link part of it reaches /etc.
    EXPECT_TRUE(platform::IsSystemFolder(dir.filePath("etc-link/not-there"), QString()));
    EXPECT_FALSE(platform::IsSystemFolder(dir.filePath("plain"), QString()));
    // The program folder reached through a link counts too.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("program-link")));
    // dir/sub lies below dir, which is named here only through program-link.
    EXPECT_TRUE(platform::IsSystemFolder(dir.filePath("sub"), dir.filePath("program-link")));
}

TEST(SameFolderAndFile, AreTheResolvedFolderAndTheFileItself)
{
    const QDir dir(testsupport::freshFolder());
    ASSERT_TRUE(dir.mkpath("parts/sub"));
    ASSERT_TRUE(QFile::link(dir.filePath("parts"), dir.filePath("link")));
    testsupport::writeFile(dir.filePath("parts/a.nvf"), "a");
    testsupport::writeFile(dir.filePath("parts/b.nvf"), "a");
    ASSERT_TRUE(QFile::link(dir.filePath("parts/a.nvf"), dir.filePath("a-link.nvf")));
    // A hard link is the file itself with no link to follow, so only a check of file identity can
    // match it.
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("parts/a.nvf")).constData(),
                     QFile::encodeName(dir.filePath("hard.nvf")).constData()),
              0);

    EXPECT_TRUE(platform::IsSameFolder(dir.filePath("parts"), dir.filePath("link")));
    // ".." and a trailing slash are resolved away before the folders are compared.
    EXPECT_TRUE(platform::IsSameFolder(dir.filePath("parts/sub/.."), dir.filePath("link/")));
    // A folder and its subfolder are different folders even though one path is a prefix of the
    // other.
    EXPECT_FALSE(platform::IsSameFolder(dir.filePath("parts"), dir.filePath("parts/sub")));

    EXPECT_TRUE(platform::IsSameFile(dir.filePath("parts/a.nvf"), dir.filePath("link/a.nvf")));
    EXPECT_TRUE(platform::IsSameFile(dir.filePath("parts/a.nvf"), dir.filePath("a-link.nvf")));
    EXPECT_TRUE(platform::IsSameFile(dir.filePath("parts/a.nvf"), dir.filePath("hard.nvf")));
    // Equal bytes are another file; a missing file is none.
    EXPECT_FALSE(platform::IsSameFile(dir.filePath("parts/a.nvf"), dir.filePath("parts/b.nvf")));
    EXPECT_FALSE(platform::IsSameFile(dir.filePath("parts/a.nvf"), dir.filePath("parts/none.nvf")));
}

// The operations over a folder of the test's own, whose trash lies on the
// same file system.
class ShellOps : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so dir must stay declared before home and
    // data, which are built from its path.
    ShellOps()
        : dir(testsupport::freshFolder(QStringLiteral("shellops"))), home("HOME", dir.path().toStdString()),
          data("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toStdString())
    {
        // The data folder is made at once so that the trash has a place below it.
        dir.mkpath(QStringLiteral("data"));
    }

    // Writes bytes to name below the fixture folder, creating any parent folders, and gives back
    // the full path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // "<missing>" stands in for an absent or unreadable file, so comparisons fail with a
        // readable value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QDir dir;
    testsupport::ScopedEnv home;
    testsupport::ScopedEnv data;
};

TEST_F(ShellOps, CopyReplacesTheTargetOrLeavesItAsItWas)
{
    const QString source = write(QStringLiteral("a/p.nvf"), "new");
    const QString target = write(QStringLiteral("b/p.nvf"), "old");
    // Both files exist, so this is a replacement of "old" by "new".
    ASSERT_TRUE(platform::CopyFileOver(source, target).ok());
    EXPECT_EQ(read(target), "new");

    // A folder in the way of the target: refused, nothing changes.
    QDir().mkpath(dir.filePath(QStringLiteral("c/p.nvf")));
    const platform::ShellOpResult refused = platform::CopyFileOver(source, dir.filePath(QStringLiteral("c/p.nvf")));
    EXPECT_FALSE(refused.ok());
    // The Error must name the target that was in the way.
    EXPECT_TRUE(refused.Error.contains(QStringLiteral("c/p.nvf"))) << refused.Error.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("c/p.nvf"))).isDir());
    EXPECT_EQ(read(source), "new");
    // A missing source names the source.
    EXPECT_TRUE(platform::CopyFileOver(dir.filePath(QStringLiteral("none.nvf")), target)
                    .Error.contains(QStringLiteral("none.nvf")));
    // The failed copy from a missing source left the target's earlier contents in place.
    EXPECT_EQ(read(target), "new");
}

TEST_F(ShellOps, MoveRenamesOverTheTargetAndKeepsTheSourceOnFailure)
{
    const QString source = write(QStringLiteral("a/p.nvf"), "new");
    const QString target = write(QStringLiteral("b/p.nvf"), "old");
    ASSERT_TRUE(platform::MoveFileOver(source, target).ok());
    // A move leaves nothing at the source.
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(read(target), "new");

    const QString again = write(QStringLiteral("a/q.nvf"), "q");
    QDir().mkpath(dir.filePath(QStringLiteral("b/q.nvf")));
    // A folder at the target path makes the move fail.
    EXPECT_FALSE(platform::MoveFileOver(again, dir.filePath(QStringLiteral("b/q.nvf"))).ok());
    EXPECT_EQ(read(again), "q");
}

TEST_F(ShellOps, FoldersAreNeverCopiedOrMovedIntoThemselves)
{
    write(QStringLiteral("top/sub/p.nvf"), "p");
    const QString top = dir.filePath(QStringLiteral("top"));
    // The targets are the folder itself, a folder nested inside it, and a new folder directly
    // inside it; each would put the folder into itself.
    for (const QString &target : {top, top + QStringLiteral("/sub/top"), top + QStringLiteral("/x")}) {
        EXPECT_FALSE(platform::CopyFolder(top, target).ok()) << target.toStdString();
        EXPECT_FALSE(platform::MoveFolder(top, target).ok()) << target.toStdString();
    }
    // The refused operations must not have created even the first level of a target.
    EXPECT_FALSE(QFileInfo::exists(top + QStringLiteral("/x")));

    ASSERT_TRUE(platform::CopyFolder(top, dir.filePath(QStringLiteral("copy"))).ok());
    EXPECT_EQ(read(dir.filePath(QStringLiteral("copy/sub/p.nvf"))), "p");
    // The move runs on top after it was copied, so both are checked on the same tree.
    ASSERT_TRUE(platform::MoveFolder(top, dir.filePath(QStringLiteral("moved"))).ok());
    EXPECT_EQ(read(dir.filePath(QStringLiteral("moved/sub/p.nvf"))), "p");
    EXPECT_FALSE(QFileInfo::exists(top));
}

TEST_F(ShellOps, TrashTakesTheFileOrLeavesItWhereItIs)
{
    const QString kept = write(QStringLiteral("a/p.nvf"), "p");
    ASSERT_TRUE(platform::MoveToTrash(kept).ok());
    EXPECT_FALSE(QFileInfo::exists(kept));
    // The file lands in files below the trash folder below XDG_DATA_HOME.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("data/Trash/files/p.nvf"))));

    // A plain file where the trash or its folder of files belongs: it
    // refuses, and nothing lands in a trash of the working folder.
    const QString refused = write(QStringLiteral("a/q.nvf"), "q");
    // The first round puts a plain file where the files folder belongs, the second where the trash
    // folder itself belongs; in the first round write's mkpath makes data/Trash again as a folder.
    for (const char *inTheWay : {"data/Trash/files", "data/Trash"}) {
        // Each round starts from no trash at all, clearing what the round before left.
        QDir(dir.filePath(QStringLiteral("data/Trash"))).removeRecursively();
        write(QString::fromLatin1(inTheWay), "not a folder");
        const platform::ShellOpResult result = platform::MoveToTrash(refused);
        EXPECT_FALSE(result.ok()) << inTheWay;
        EXPECT_TRUE(result.Error.contains(QStringLiteral("q.nvf")));
        EXPECT_EQ(read(refused), "q");
        // A refusal must not fall back to a files folder below the working folder.
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("files/q.nvf"))));
    }
}

} // namespace
