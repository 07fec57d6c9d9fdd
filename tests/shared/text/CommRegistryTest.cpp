/*
 * Tests ReadLocalMachineString against a platform::Registry backed by a Registry.ini file in a
 * fresh folder. In that file, sections are key paths and each value carries a type prefix such as
 * sz: or dword:. Only string values come back. A missing value, a missing key path, a dword or a
 * hex entry all give an empty string. Reading never rewrites the file.
 */
#include "platform/Registry.h"
#include "shared/text/CommRegistry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadLocalMachineString, ReadsAStringAndGivesEmptyForAnythingElse)
{
    const QString folder = testsupport::freshFolder("machine");
    // Besides the string, the store holds a dword and a hex entry, to show that only sz-typed
    // values are returned.
    const QByteArray store("[Software\\NOVARI CORP\\BrixoW]\r\nSYS_Version=sz:1.90\r\nLevel=dword:3\r\n"
                           "Broken=hex:0\r\n");
    testsupport::writeFile(folder + "/Registry.ini", store);
    platform::Registry machine(folder);
    EXPECT_EQ(ReadLocalMachineString(machine, "Software\\NOVARI CORP\\BrixoW", "SYS_Version"), "1.90");
    EXPECT_EQ(ReadLocalMachineString(machine, "Software\\NOVARI CORP\\BrixoW", "Missing"), "");
    EXPECT_EQ(ReadLocalMachineString(machine, "Software\\NOVARI CORP\\Other", "SYS_Version"), "");
    EXPECT_EQ(ReadLocalMachineString(machine, "Software\\NOVARI CORP\\BrixoW", "Level"), ""); // not a string
    EXPECT_EQ(ReadLocalMachineString(machine, "Software\\NOVARI CORP\\BrixoW", "Broken"), "");
    // Read only: the store is left as it was, and the next read starts at the root again.
    EXPECT_EQ(testsupport::readFile(folder + "/Registry.ini"), store);
    // A second identical read still succeeds, so a lookup leaves the registry in no state that
    // changes where the next lookup starts.
    EXPECT_EQ(ReadLocalMachineString(machine, "Software\\NOVARI CORP\\BrixoW", "SYS_Version"), "1.90");
}

TEST(ReadLocalMachineString, ReadsTheBuildsMachineStore)
{
    // This overload takes no Registry and reads the build's own machine store; it expects an
    // install path to be present and an administrator level to be absent.
    EXPECT_FALSE(ReadLocalMachineString("Software\\NOVARI CORP\\BrixoW", "InstallPath").isEmpty());
    EXPECT_EQ(ReadLocalMachineString("Software\\NOVARI CORP\\BrixoW", "Admin_Level"), "");
}

} // namespace
