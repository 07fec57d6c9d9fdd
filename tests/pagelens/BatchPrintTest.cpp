// The batch print run, with a recording dialog and a fake printer.
#include "pagelens/BatchPrint.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/text/BrixoError.h"
#include "tests/pagelens/BatchPrintFakes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes CNT as given, whatever the number of entries that follow, and stores the entries under
// F1, F2 and so on in list order. Tests can therefore make the count larger or smaller than the
// entries. The file goes in a fresh folder, and its path is returned.
QString writeBatch(int count, const QStringList &entries)
{
    const QString path = testsupport::freshFolder() + "/batch.ini";
    platform::IniFile ini(path);
    ini.writeInteger("TIFFILES", "CNT", count);
    for (int i = 0; i < entries.size(); ++i)
        ini.writeString("TIFFILES", "F" + QString::number(i + 1), entries[i]);
    ini.updateFile();
    return path;
}

// Members are built in declaration order, so dialog, the hooks and ui all exist before run is
// constructed over them. onPrint and onPump let a test act from inside a print or a pump without
// rebuilding run.
struct PagelensBatch : ::testing::Test {
    RecordingDialog dialog;
    QStringList printed;
    std::function<void(const QString &)> onPrint;
    std::function<void()> onPump;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    TBatchPrintRun run{dialog,
                       [this](const QString &path) {
                           // onPrint runs before the path is recorded. An entry whose hook throws
                           // therefore never reaches printed, and the failure test depends on
                           // this.
                           if (onPrint)
                               onPrint(path);
                           printed << path;
                       },
                       [this] {
                           if (onPump)
                               onPump();
                       }};
};

} // namespace

TEST_F(PagelensBatch, EmptyEntryIsLoggedAndTheOthersPrinted)
{
    // Windows paths pass unchanged, backslashes and all.
    run.BatchPath = writeBatch(3, {"C:\\tif\\a.tif", "", "C:\\tif\\new\\b.tif"});
    run.FormActivate();
    EXPECT_EQ(printed, (QStringList{"C:\\tif\\a.tif", "C:\\tif\\new\\b.tif"}));
    // Each entry opens with its own start marker. The empty second entry is logged by its key, F2,
    // rather than by a path, and the run goes on to the third entry.
    EXPECT_EQ(dialog.lines, (QStringList{"*** 印刷開始", "C:\\tif\\a.tif：印刷開始", "C:\\tif\\a.tif：印刷終了",
                                         "*** 印刷開始", "F2番目のデータは空です", "*** 印刷開始",
                                         "C:\\tif\\new\\b.tif：印刷開始", "C:\\tif\\new\\b.tif：印刷終了",
                                         "*** 印刷終了"}));
    // When the run ends, the button caption switches to the close text. The dialog stays open
    // until the button is clicked again.
    EXPECT_EQ(dialog.caption, "閉じる");
    EXPECT_FALSE(dialog.closed);
    run.BitBtn1Click();
    EXPECT_TRUE(dialog.closed);
}

TEST_F(PagelensBatch, CancelDuringAnEntryStopsBeforeTheNext)
{
    run.BatchPath = writeBatch(3, {"a.tif", "b.tif", "c.tif"});
    // The user clicks "キャンセル" while entry 1 prints.
    onPrint = [this](const QString &path) {
        // A click during a print cancels the run, but the current print completes. The next entry
        // is then logged as cancelled, by its path, instead of being started.
        if (path == "a.tif")
            run.BitBtn1Click();
    };
    run.FormActivate();
    EXPECT_EQ(printed, QStringList{"a.tif"});
    EXPECT_TRUE(dialog.lines.contains("b.tif：印刷キャンセル"));
    EXPECT_FALSE(dialog.lines.contains("b.tif：印刷開始"));
    EXPECT_EQ(dialog.lines.last(), "*** 印刷終了");
    EXPECT_EQ(dialog.caption, "閉じる");
}

TEST_F(PagelensBatch, NoEntriesWarnsAndCloses)
{
    // There are three ways to have no entries: a count of zero, no batch path at all, and a file
    // that does not exist. Each one gives exactly one warning and closes the dialog without
    // logging a line.
    for (const QString &path : {writeBatch(0, {}), QString(), testsupport::freshFolder() + "/missing.ini"}) {
        RecordingDialog fresh;
        TBatchPrintRun empty(fresh, [this](const QString &p) { printed << p; }, {});
        empty.BatchPath = path;
        // Clears the previous iteration's messages, so the expected count of one holds for each
        // path.
        ui.clear();
        empty.FormActivate();
        ASSERT_EQ(ui.messages().size(), 1) << path.toStdString();
        EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(ui.messages()[0].text, "ファイル登録数が０です");
        EXPECT_TRUE(fresh.closed);
        EXPECT_TRUE(fresh.lines.isEmpty());
    }
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(PagelensBatch, FailedEntryIsLoggedAndEndsTheRun)
{
    run.BatchPath = writeBatch(3, {"a.tif", "bad.tif", "c.tif"});
    // Throwing from the print hook makes that entry fail. The error's text is logged after the
    // path, the remaining entries are skipped, and one error message is shown.
    onPrint = [](const QString &path) {
        if (path == "bad.tif")
            throw TBrixoError(QStringLiteral("画像を読み込めません：bad.tif"));
    };
    run.FormActivate();
    EXPECT_EQ(printed, QStringList{"a.tif"});
    EXPECT_TRUE(dialog.lines.contains("bad.tif：画像を読み込めません：bad.tif"));
    EXPECT_FALSE(dialog.lines.contains("c.tif：印刷開始"));
    EXPECT_EQ(dialog.caption, "閉じる");
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
}

// The run goes over the entries the file holds, however large its count.
TEST_F(PagelensBatch, ACountBeyondTheEntriesStopsAtTheLastOne)
{
    struct Case {
        int count;
        QStringList entries;
        int starts;
    };
    // For {2147483647, {"a.tif", ""}, 2}, the run starts both entries but prints only a.tif. For
    // {2, {a, b, c}, 2}, the count stops the run after b.tif.
    const Case cases[] = {
        {2147483647, {}, 0},
        {2147483647, {"a.tif", ""}, 2},
        {1000, {"", "", "c.tif"}, 3},
        {2, {"a.tif", "b.tif", "c.tif"}, 2},
    };
    for (const Case &c : cases) {
        RecordingDialog fresh;
        QStringList done;
        TBatchPrintRun batch(fresh, [&](const QString &p) { done << p; }, {});
        batch.BatchPath = writeBatch(c.count, c.entries);
        batch.FormActivate();
        EXPECT_EQ(fresh.lines.count("*** 印刷開始"), c.starts) << c.count;
        EXPECT_EQ(fresh.lines.last(), "*** 印刷終了") << c.count;
        EXPECT_EQ(fresh.caption, "閉じる") << c.count;
        // The expected prints are the non-empty entries among the first starts entries. In the
        // third case, mid(0, 3) holds two empty strings and c.tif, so the result is 3 - 2 = 1.
        EXPECT_EQ(done.size(), c.entries.mid(0, c.starts).size() - c.entries.mid(0, c.starts).count(QString()));
    }
}

// Numbers the file has no key for are passed over: one entry numbered
// 2147483647 had the run count up to it, one empty line after another.
TEST_F(PagelensBatch, AnEntryWithAHugeNumberIsReachedWithoutCountingUpToIt)
{
    const QString path = testsupport::freshFolder() + "/batch.ini";
    // Keys F1, F7 and F2147483647 are visited in number order, which gives three starts: a.tif
    // prints, F7 is logged as empty, then z.tif prints.
    testsupport::writeFile(path, "[TIFFILES]\r\nCNT=2147483647\r\nF2147483647=z.tif\r\nF1=a.tif\r\nF7=\r\n");
    run.BatchPath = path;
    run.FormActivate();
    EXPECT_EQ(printed, (QStringList{"a.tif", "z.tif"}));
    EXPECT_EQ(dialog.lines.count("*** 印刷開始"), 3);
    EXPECT_TRUE(dialog.lines.contains("F7番目のデータは空です"));
    EXPECT_EQ(dialog.lines.last(), "*** 印刷終了");
}

// Cancel is seen at every entry, an empty one too.
TEST_F(PagelensBatch, CancelTakesEffectOverEmptyEntries)
{
    run.BatchPath = writeBatch(2147483647, {"", "", "", "d.tif"});
    int pumps = 0;
    // The second pump falls within entry F2's turn. That entry is empty, so the cancel line names
    // the key F2, and d.tif is never reached.
    onPump = [&] {
        if (++pumps == 2)
            run.BitBtn1Click();
    };
    run.FormActivate();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(dialog.lines, (QStringList{"*** 印刷開始", "F1番目のデータは空です", "*** 印刷開始",
                                         "F2：印刷キャンセル", "*** 印刷終了"}));
    EXPECT_EQ(dialog.caption, "閉じる");
}
