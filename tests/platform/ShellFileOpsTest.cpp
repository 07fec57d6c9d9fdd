#include "platform/ShellFileOps.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct FolderCase {
    const char *path;
    bool system;
};

class IsSystemFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(IsSystemFolder, ByWholeComponents)
{
    EXPECT_EQ(platform::IsSystemFolder(QString::fromUtf8(GetParam().path), QStringLiteral("/opt/brixo")),
              GetParam().system)
        << GetParam().path;
}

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
    EXPECT_TRUE(platform::IsSystemFolder(dir.filePath("etc-link"), QString()));
    EXPECT_TRUE(platform::IsSystemFolder(dir.filePath("etc-link/not-there"), QString()));
    EXPECT_FALSE(platform::IsSystemFolder(dir.filePath("plain"), QString()));
    // The program folder reached through a link counts too.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("program-link")));
    EXPECT_TRUE(platform::IsSystemFolder(dir.filePath("sub"), dir.filePath("program-link")));
}

} // namespace
