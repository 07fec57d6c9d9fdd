/*
 * Tests the system helpers: starting an external program, finding special folders, and registering
 * and querying file-type associations. Virtual folders must throw std::runtime_error with a fixed
 * message. Folders that have a path are compared against platform::folders. The association test
 * runs only when the desktop tools it relies on are installed.
 */
#include "platform/FileAssociations.h"
#include "shared/text/CommSystem.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <stdexcept>

using platform::SpecialFolder;

TEST(RunProgram, StartsByPathOrNameAndFailsForNothingToStart)
{
    // An empty program and a path that does not exist both give false. A bare name such as true is
    // found through PATH, and the extra arguments do not stop it starting.
    EXPECT_FALSE(RunProgram(QString()));
    EXPECT_FALSE(RunProgram("/nonexistent/Kapa1Man", {"0", "a", "b", "1"}));
    EXPECT_TRUE(RunProgram("true", {"/SET_EXT"}));
    const QString truePath = QStandardPaths::findExecutable("true");
    ASSERT_FALSE(truePath.isEmpty());
    EXPECT_TRUE(RunProgram(truePath));
}

TEST(GetSpecialFolderPath, VirtualFolderRaisesTheSystemsMessage)
{
    for (const SpecialFolder f : {SpecialFolder::Drives, SpecialFolder::Network}) {
        try {
            // Each virtual folder must throw; reaching the next line means no exception was
            // raised.
            GetSpecialFolderPath(f);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "仮想フォルダのため取得できません");
        }
    }
}

TEST(GetSpecialFolderPath, FoldersWithAPath)
{
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::LocalAppData), platform::folders::dataHome());
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::Personal), platform::folders::documentsFolder());
    // With an explicit executable folder, ProgramFiles is its parent: /opt/brixo/bin gives
    // /opt/brixo.
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::ProgramFiles, "/opt/brixo/bin"), "/opt/brixo");
    // By default the program folder is this executable's.
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolder::ProgramFiles),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/.."));
}

// The part-file types as the data module registers them at start, in this
// test program's own XDG folders.
TEST(FileTypes, RegisterThenQueryTheAssociatedProgram)
{
    if (!platform::FileAssociations::toolsAvailable())
        GTEST_SKIP() << "xdg-utils, shared-mime-info or desktop-file-utils missing";
    // With nothing registered, a query returns the literal string Error rather than an empty
    // string.
    EXPECT_EQ(GetAssociatedProgram(".nvf"), "Error");
    EXPECT_EQ(GetAssociatedProgram(".bkt"), "Error");

    const QString program = testsupport::freshFolder("run") + "/BrixoW";
    EXPECT_TRUE(RegisterFileType(program, "nvf", "BrixoNVF", "ﾌﾞﾘｸｿ部品ﾌｧｲﾙ"));
    // After registration the program path comes back wrapped in double quotes, and other
    // extensions stay unassociated.
    EXPECT_EQ(GetAssociatedProgram(".nvf"), '"' + program + '"');
    EXPECT_TRUE(GetAssociatedProgram(".nvf").toUpper().contains("BRIXOW"));
    EXPECT_EQ(GetAssociatedProgram(".bkt"), "Error");
    EXPECT_EQ(GetAssociatedProgram(".zz-no-such-type"), "Error");

    // An extension containing a path separator is refused and registers nothing, so .bkt still
    // reports Error.
    EXPECT_FALSE(RegisterFileType(program, "../bkt", "BrixoBKT", "d"));
    EXPECT_EQ(GetAssociatedProgram(".bkt"), "Error");
}
