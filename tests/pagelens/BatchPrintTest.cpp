// The batch print run, with a recording dialog and a fake printer.
#include "pagelens/BatchPrint.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/text/BrixoError.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct RecordingDialog : TBatchPrintView {
    QStringList lines;
    QString caption;
    bool closed = false;
    void AddStatusLine(const QString &text) override { lines << text; }
    void setButtonCaption(const QString &text) override { caption = text; }
    void closeDialog() override { closed = true; }
};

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

struct PagelensBatch : ::testing::Test {
    RecordingDialog dialog;
    QStringList printed;
    std::function<void(const QString &)> onPrint;
    std::function<void()> onPump;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    TBatchPrintRun run{dialog,
                       [this](const QString &path) {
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
    EXPECT_EQ(dialog.lines, (QStringList{"*** 印刷開始", "C:\\tif\\a.tif：印刷開始", "C:\\tif\\a.tif：印刷終了",
                                         "*** 印刷開始", "F2番目のデータは空です", "*** 印刷開始",
                                         "C:\\tif\\new\\b.tif：印刷開始", "C:\\tif\\new\\b.tif：印刷終了",
                                         "*** 印刷終了"}));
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
    for (const QString &path : {writeBatch(0, {}), QString(), testsupport::freshFolder() + "/missing.ini"}) {
        RecordingDialog fresh;
        TBatchPrintRun empty(fresh, [this](const QString &p) { printed << p; }, {});
        empty.BatchPath = path;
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

TEST_F(PagelensBatch, ListWithACountAndNoEntries)
{
    run.BatchPath = writeBatch(1000, {});
    run.FormActivate();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(dialog.lines.count("*** 印刷開始"), 1000);
    EXPECT_EQ(dialog.lines.last(), "*** 印刷終了");
}
