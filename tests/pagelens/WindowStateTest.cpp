// "Pagelens.ini" [STATUS].
#include "pagelens/WindowState.h"
#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// An IniFile with no path has no entries, so every value comes out as its default.
TEST(PagelensWindowState, DefaultsWhenTheFileIsEmpty)
{
    const platform::IniFile ini;
    const TWindowState state = LoadWindowState(ini);
    EXPECT_EQ(state.normal, QRect(0, 0, 700, 480));
    EXPECT_FALSE(state.maximized);
    EXPECT_TRUE(state.lastFolder.isEmpty());
}

// The second save is maximised, and its normal rect is not written. The file keeps 30,40,800,600
// from the first save, while Maximized and the last folder are overwritten.
TEST(PagelensWindowState, MaximisedKeepsTheNormalPlace)
{
    const QString path = PagelensIniPath(testsupport::freshFolder());
    {
        platform::IniFile ini(path);
        TWindowState normal;
        normal.normal = QRect(30, 40, 800, 600);
        normal.lastFolder = "C:\\drawings\\new";
        SaveWindowState(ini, normal);
        // updateFile writes to disk; the next block opens a new IniFile on the same path and reads
        // what was written.
        ini.updateFile();
    }
    {
        platform::IniFile ini(path);
        TWindowState maximised;
        maximised.maximized = true;
        maximised.normal = QRect(0, 0, 1920, 1080);
        maximised.lastFolder = "/home/u/tiff";
        SaveWindowState(ini, maximised);
        ini.updateFile();
    }
    const platform::IniFile ini(path);
    EXPECT_EQ(ini.readString("STATUS", "top", ""), "40");
    EXPECT_EQ(ini.readString("STATUS", "left", ""), "30");
    EXPECT_EQ(ini.readString("STATUS", "Width", ""), "800");
    EXPECT_EQ(ini.readString("STATUS", "Height", ""), "600");
    EXPECT_EQ(ini.readString("STATUS", "Maximized", ""), "1");
    const TWindowState back = LoadWindowState(ini);
    EXPECT_EQ(back.normal, QRect(30, 40, 800, 600));
    EXPECT_TRUE(back.maximized);
    EXPECT_EQ(back.lastFolder, "/home/u/tiff");
}
