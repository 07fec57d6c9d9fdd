// The command-line table.
#include "pagelens/CommandLine.h"

#include <gtest/gtest.h>

// Switches match regardless of case (/All, /ALL, /disp, /DISP). A mode switch with nothing after
// it still selects its mode, with empty lists.
TEST(PagelensCommandLine, ModesAndArguments)
{
    // Each row gives the arguments and every field the parse should fill. Fields written as {}
    // must come back empty or false.
    const struct {
        QStringList args;
        TStartMode mode;
        QString file;
        bool yoko;
        QStringList files;
        QString listFile;
        QString batchFile;
    } rows[] = {
        {{}, TStartMode::None, {}, false, {}, {}, {}},
        {{"/p", "C:\\tmp\\batch.ini"}, TStartMode::Batch, {}, false, {}, {}, "C:\\tmp\\batch.ini"},
        {{"/All", "a.tif", "b.tif"}, TStartMode::PrintAll, {}, false, {"a.tif", "b.tif"}, {}, {}},
        {{"/ALL"}, TStartMode::PrintAll, {}, false, {}, {}, {}},
        {{"/disp", "a.tif"}, TStartMode::Display, {}, false, {"a.tif"}, {}, {}},
        {{"/DISP"}, TStartMode::Display, {}, false, {}, {}, {}},
        {{"/List", "list.ini"}, TStartMode::List, {}, false, {}, "list.ini", {}},
        {{"/LIST"}, TStartMode::List, {}, false, {}, {}, {}},
        {{"drawing.TIF", "/yoko"}, TStartMode::File, "drawing.TIF", true, {}, {}, {}},
        {{"drawing.tif", "/YOKO"}, TStartMode::File, "drawing.tif", true, {}, {}, {}},
        {{"drawing.tif"}, TStartMode::File, "drawing.tif", false, {}, {}, {}},
        // "/YOKO" counts only as the second argument.
        {{"drawing.tif", "x", "/YOKO"}, TStartMode::File, "drawing.tif", false, {}, {}, {}},
        {{"/YOKO", "drawing.tif"}, TStartMode::None, {}, false, {}, {}, {}},
        // A file of a format without a reader is not opened.
        {{"drawing.pcx", "/YOKO"}, TStartMode::None, {}, false, {}, {}, {}},
        {{"drawing.png"}, TStartMode::File, "drawing.png", false, {}, {}, {}},
    };
    for (const auto &row : rows) {
        // A file argument needs a known image extension. drawing.pcx yields TStartMode::None even
        // with /YOKO, while .TIF, .tif and .png give File mode.
        const TCommandLine line = ParseCommandLine(row.args);
        // The joined arguments label each failure so the failing row can be found; the empty row
        // gets an empty label.
        const std::string name = row.args.join(' ').toStdString();
        EXPECT_EQ(line.mode, row.mode) << name;
        EXPECT_EQ(line.file, row.file) << name;
        EXPECT_EQ(line.yoko, row.yoko) << name;
        EXPECT_EQ(line.files, row.files) << name;
        EXPECT_EQ(line.listFile, row.listFile) << name;
        EXPECT_EQ(line.batchFile, row.batchFile) << name;
    }
}
