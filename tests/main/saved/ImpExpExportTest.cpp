// The export page: the folder list, the rows, the export's rules and file,
// the round trip through an import, the logs, the error report.
#include "shared/records/BrixoRWFile.h"
#include "shared/status/ErrorReport.h"
#include "shared/text/CsvCodec.h"
#include "tests/main/saved/ImpExpFixture.h"

#include <QFile>

using impexptest::ImpExpFixture;
using impexptest::PartValues;
using platform::MessageAnswer;
using platform::MessageKind;

namespace impexpexport {

// Adds a parts folder and an export folder under root to the import/export fixture, with helpers
// that run an export and read its CSV back.
class ImpExpExportFixture : public ImpExpFixture {
protected:
    ImpExpExportFixture() : parts(root + QStringLiteral("/parts")), out(root + QStringLiteral("/export"))
    {
        // Only the export folder is made here; the test that needs a missing export folder uses a
        // path below it.
        QDir().mkpath(out);
    }

    // Lists the folder and exports into out under name with what is checked.
    void exportAs(const QString &name = QStringLiteral("out.csv"))
    {
        // Sets the view's folder and name and presses the export button, so the export uses the
        // rows and checks already listed; a test lists the folder before calling it.
        view.exportFolder = out;
        view.exportFileName = name;
        controller().sbtnExpClick();
    }
    // Parses the whole file, header line included, with the same CSV codec the export writes with.
    QList<QStringList> csvRows(const QString &path) const { return brixo::csv::ReadRows(testsupport::readFile(path)); }
    // The first field of each line after the header.
    QStringList exportedCodes(const QString &path) const
    {
        QStringList codes;
        const QList<QStringList> rows = csvRows(path);
        // Starts at 1 to skip the header; the first field is the code written first for each part,
        // such as the short code B1-000003 rather than IN-3.
        for (qsizetype i = 1; i < rows.size(); ++i)
            codes << rows[i].front();
        return codes;
    }
    const QString parts;
    const QString out;
};

} // namespace impexpexport

using impexpexport::ImpExpExportFixture;

// ---------------------------------------------------------------- the list

TEST(ImpExpRows, StatusLabels)
{
    // Each known status has its label; '3' and the zero byte get an empty label, which the row
    // detail then leaves out, as d.nvf shows below.
    EXPECT_EQ(impexp::StatusLabel('1'), "○規格内＞");
    EXPECT_EQ(impexp::StatusLabel('2'), "×規格外＞");
    EXPECT_EQ(impexp::StatusLabel('4'), "×特注＞");
    EXPECT_EQ(impexp::StatusLabel('0'), "△未完成＞");
    EXPECT_EQ(impexp::StatusLabel('3'), "");
    EXPECT_EQ(impexp::StatusLabel('\0'), "");
}

TEST_F(ImpExpExportFixture, FolderListsItsPartFilesOfAnyCase)
{
    // Files ending in nvf in either case are listed, but c.nvf cannot be read as a part and e.txt
    // has another extension, so three rows remain in name order.
    writePart(parts, "a.nvf", {"SFA-D20-L100", "B1-000001", "", '1', "memo"});
    writePart(parts, "b.NVF", {"PLB-SS41", "", "", '2'});
    writePart(parts, "d.nvf", {"XYZ-1", "", "", '3'});
    testsupport::writeFile(parts + "/c.nvf", "not a part file");
    testsupport::writeFile(parts + "/e.txt", "x");
    // A line put in the export log beforehand shows that listing a folder empties that log.
    view.exportLog.appendLine(QStringLiteral("old"));
    controller().ListExportFolder(parts);

    ASSERT_EQ(view.rows.size(), 3);
    EXPECT_EQ(view.partsCount, 3);
    EXPECT_TRUE(view.exportLog.lines.isEmpty());
    const impexp::TImpExpRow &a = view.rows[0];
    EXPECT_EQ(a.Path, parts + "/a.nvf");
    EXPECT_EQ(a.Caption, "SFA-D20-L100");
    // The cells come from the fixture's part values and stamps; a part without a short code shows
    // 未発行 in that cell, as b.NVF does.
    EXPECT_EQ(a.Cells, (QStringList{"12", "B1-000001", "", "2025/03/04 05:06", "2025/03/04 06:07", "", ""}));
    EXPECT_EQ(a.Detail, "○規格内＞備考：memo\r\nファイル名：a.nvf");
    // Only status '1' counts as standard; '2' and '3' do not.
    EXPECT_TRUE(a.Standard());
    EXPECT_FALSE(a.Checked);
    EXPECT_EQ(view.rows[1].Detail, "×規格外＞備考：\r\nファイル名：b.NVF");
    EXPECT_EQ(view.rows[1].Cells[1], "未発行");
    EXPECT_FALSE(view.rows[1].Standard());
    EXPECT_EQ(view.rows[2].Detail, "備考：\r\nファイル名：d.nvf");
    EXPECT_FALSE(view.rows[2].Standard());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ImpExpExportFixture, FirstShowTakesTheFavouritesAndNamesTheFile)
{
    const QString second = root + QStringLiteral("/fav2");
    writePart(second, "a.nvf", {"SFA-D20"});
    // CNT gives three favourites: the blank second is dropped and the third's trailing slash is
    // trimmed, leaving two folders. DEF 1 selects index 1 of that list, the second folder, whose
    // one part is listed.
    ini.writeString("PARTSMAN", "CNT", "3");
    ini.writeString("PARTSMAN", "1", root + "/fav1");
    ini.writeString("PARTSMAN", "2", " ");
    ini.writeString("PARTSMAN", "3", second + u'/');
    ini.writeString("PARTSMAN", "DEF", "1");
    controller().FormShow();
    EXPECT_EQ(view.folders, (QStringList{root + "/fav1", second}));
    EXPECT_EQ(view.folderIndex, 1);
    ASSERT_EQ(view.rows.size(), 1);
    // On the first show the export folder defaults to export under root and the file name is
    // stamped from the fixture's clock.
    EXPECT_EQ(view.exportFolder, root + "/export");
    EXPECT_EQ(view.exportFileName, "EXPORT_BRIXO_PARTS_260102030405.csv");
    EXPECT_EQ(view.tabCaption, "インポート／エクスポート");

    // Later activations keep what the user did; they list the folder again.
    view.exportFileName = QStringLiteral("mine.csv");
    view.tabCaption.clear();
    controller().FormShow();
    EXPECT_EQ(view.exportFileName, "mine.csv");
    EXPECT_EQ(view.folderIndex, 1);
    EXPECT_EQ(view.shows, 2);
    EXPECT_EQ(view.rows.size(), 1);
    EXPECT_EQ(view.tabCaption, "インポート／エクスポート");
}

TEST_F(ImpExpExportFixture, WithoutFavouritesThePartFolderIsListed)
{
    writePart(parts, "a.nvf", {"SFA-D20"});
    // With no favourites, a DEF of 4 has nothing to point at, so the parts folder becomes the only
    // entry and is selected.
    ini.writeString("PARTSMAN", "DEF", "4");
    controller().FormShow();
    EXPECT_EQ(view.folders, QStringList{parts});
    EXPECT_EQ(view.folderIndex, 0);
    EXPECT_EQ(view.rows.size(), 1);
}

TEST_F(ImpExpExportFixture, ChoosingAMissingFolderEmptiesTheList)
{
    writePart(parts, "a.nvf", {"SFA-D20"});
    ini.writeString("PARTSMAN", "CNT", "2");
    ini.writeString("PARTSMAN", "1", parts);
    ini.writeString("PARTSMAN", "2", root + "/gone");
    controller().FormShow();
    ASSERT_EQ(view.rows.size(), 1);
    // Choosing the missing second folder empties the rows and the count and reports the path;
    // choosing the first again lists its part.
    controller().cmbSavePathCloseUp(1);
    EXPECT_TRUE(view.rows.isEmpty());
    EXPECT_EQ(view.partsCount, 0);
    EXPECT_EQ(messageTexts(), QStringList{"フォルダーが見つかりませんでした\r\n" + root + "/gone"});
    controller().cmbSavePathCloseUp(0);
    EXPECT_EQ(view.rows.size(), 1);
}

TEST_F(ImpExpExportFixture, FolderButtonAddsTheChosenFolder)
{
    const QString other = root + QStringLiteral("/other");
    writePart(other, "x.nvf", {"SFA-D20"});
    controller().FormShow();
    // The dialog answers are used in order: the folder with a trailing slash, then a cancel, then
    // the same folder without the slash, which is found already listed once the slash is trimmed.
    dialogs.answers = {other + u'/', QString(), other};
    controller().sbtnSelFolderClick();
    EXPECT_EQ(dialogs.shown[0].title, "フォルダーを選択");
    // The dialog starts in the current folder; once a folder is added it starts there instead.
    EXPECT_EQ(dialogs.shown[0].startDir, parts);
    EXPECT_EQ(view.folders, (QStringList{parts, other}));
    EXPECT_EQ(view.folderIndex, 1);
    EXPECT_EQ(view.rows.size(), 1);
    controller().sbtnSelFolderClick(); // cancelled
    EXPECT_EQ(dialogs.shown[1].startDir, other);
    controller().sbtnSelFolderClick(); // already there
    EXPECT_EQ(view.folders.size(), 2);
}

TEST_F(ImpExpExportFixture, SelectAllFollowsTheFirstRow)
{
    for (const char *name : {"a.nvf", "b.nvf", "c.nvf"})
        writePart(parts, name, {QString::fromLatin1(name)});
    controller().ListExportFolder(parts);
    // Row 1 being checked does not matter: select all follows row 0, which is unchecked, so it
    // checks every row; with row 0 now checked, the next press clears them all.
    controller().RowChecked(1, true);
    controller().sbtnSelAllClick();
    EXPECT_TRUE(view.rows[0].Checked && view.rows[1].Checked && view.rows[2].Checked);
    controller().sbtnSelAllClick();
    EXPECT_FALSE(view.rows[0].Checked || view.rows[1].Checked || view.rows[2].Checked);
    // The controller's own rows agree with what the view shows.
    EXPECT_FALSE(controller().Rows()[1].Checked);
}

// ---------------------------------------------------------------- export rules

TEST_F(ImpExpExportFixture, NothingCheckedExportsEveryPartWithinTheStandard)
{
    writePart(parts, "1.nvf", {"IN-1"});
    writePart(parts, "2.nvf", {"OUT-2", "", "", '2'});
    writePart(parts, "3.nvf", {"IN-3", "B1-000003", "SFA-3"});
    writePart(parts, "4.nvf", {"SP-4", "", "", '4'});
    writePart(parts, "5.nvf", {"NEW-5", "", "", '0'});
    // With nothing checked, the export takes each standard row: statuses '2', '4' and '0' are
    // skipped, and the rows it writes are checked and counted, two here.
    controller().ListExportFolder(parts);
    exportAs();
    EXPECT_EQ(exportedCodes(out + "/out.csv"), (QStringList{"IN-1", "B1-000003"}));
    EXPECT_TRUE(view.rows[0].Checked);
    EXPECT_FALSE(view.rows[1].Checked);
    EXPECT_TRUE(view.rows[2].Checked);
    EXPECT_EQ(view.selCount, 2);
    EXPECT_TRUE(view.modified);
    EXPECT_EQ(messageTexts(), QStringList{"2件を出力しました。"});
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Information);
    const QStringList log = view.exportLog.texts();
    ASSERT_EQ(log.size(), 3);
    // Each log line numbers the written line and repeats its quoted fields; the part with a short
    // code writes B1-000003 first and its catalogue code SFA-3 second.
    EXPECT_TRUE(log[0].startsWith("1行目を出力完了：\"IN-1\",\"IN-1\",")) << log[0].toStdString();
    EXPECT_TRUE(log[1].startsWith("2行目を出力完了：\"B1-000003\",\"SFA-3\",")) << log[1].toStdString();
    EXPECT_EQ(log[2], "2件を出力しました。");
}

TEST_F(ImpExpExportFixture, CheckedPartOutsideTheStandardIsUncheckedWithAWarning)
{
    writePart(parts, "1.nvf", {"IN-1"});
    writePart(parts, "2.nvf", {"OUT-2", "", "", '2'});
    writePart(parts, "3.nvf", {"IN-3"});
    writePart(parts, "4.nvf", {"SP-4", "", "", '4'});
    controller().ListExportFolder(parts);
    // Rows 1 and 3 are out of the standard, so they are unchecked and named in a warning that
    // comes before the count, leaving only IN-3; row 0 was never checked and stays out.
    for (int row : {1, 2, 3})
        controller().RowChecked(row, true);
    exportAs();
    const QString warning = QStringLiteral("規格外の部品\r\nOUT-2\r\nSP-4\r\n"
                                           "上記の部品は、「規格内」では無いのでチェックを除外しました");
    EXPECT_EQ(messageTexts(), (QStringList{warning, "1件を出力しました。"}));
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(view.exportLog.texts().first(), warning);
    EXPECT_FALSE(view.rows[1].Checked);
    EXPECT_FALSE(view.rows[3].Checked);
    EXPECT_FALSE(view.rows[0].Checked) << "a row the user left unchecked stays so";
    EXPECT_EQ(exportedCodes(out + "/out.csv"), QStringList{"IN-3"});
}

// The list was read before the files changed: one in another tab, one
// deleted, one saved outside the standard. The export writes each checked
// file as it is now and names in its log those it leaves out.
TEST_F(ImpExpExportFixture, TheExportWritesEachCheckedFileAsItIsNow)
{
    writePart(parts, "1.nvf", {"IN-1"});
    // writePart returns the file's path, kept here to delete one file and to look for the other in
    // the log.
    const QString gone = writePart(parts, "2.nvf", {"IN-2"});
    const QString outside = writePart(parts, "3.nvf", {"IN-3"});
    controller().FormShow();
    controller().sbtnSelAllClick();
    // These changes come after the list was read: the first file gets a memo, the second is
    // removed and the third is saved with status '2'.
    writePart(parts, "1.nvf", {"IN-1", "", "", '1', "changed behind"});
    ASSERT_TRUE(QFile::remove(gone));
    writePart(parts, "3.nvf", {"IN-3", "", "", '2'});
    exportAs();
    const QList<QStringList> rows = csvRows(out + "/out.csv");
    ASSERT_EQ(rows.size(), 2);
    // The written row matches the fields of the file as it is now, including the memo at index 10.
    EXPECT_EQ(rows[1], impexp::ExportFields(readPart(parts + "/1.nvf")));
    EXPECT_EQ(rows[1][10], "changed behind");
    EXPECT_EQ(messageTexts(), QStringList{"1件を出力しました。"});
    const QStringList log = view.exportLog.texts();
    // The removed file is logged with the shared missing-file text and the file now out of the
    // standard with its own line, so only one part is counted.
    EXPECT_TRUE(log.contains(brixo::fileMissingText(gone))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains("「規格内」では無いので出力しませんでした：" + outside)) << log.join(u'\n').toStdString();
}

// Each later show of the tab (it was activated) lists the folder again:
// what another tab saved, moved or deleted meanwhile shows; the checks of
// the files still there and the log stay.
TEST_F(ImpExpExportFixture, TheFolderIsListedAgainEachTimeTheTabShows)
{
    writePart(parts, "a.nvf", {"IN-A"});
    const QString b = writePart(parts, "b.nvf", {"IN-B"});
    controller().FormShow();
    // Both rows are checked and exported so that the log has lines to compare after the next show.
    controller().RowChecked(0, true);
    controller().RowChecked(1, true);
    exportAs();
    const QStringList log = view.exportLog.texts();
    ASSERT_FALSE(log.isEmpty());
    // Between the shows a.nvf changes its code, b.nvf is removed and c.nvf appears.
    writePart(parts, "a.nvf", {"IN-A2"});
    ASSERT_TRUE(QFile::remove(b));
    writePart(parts, "c.nvf", {"IN-C"});
    controller().FormShow();
    ASSERT_EQ(view.rows.size(), 2);
    EXPECT_EQ(view.rows[0].Caption, "IN-A2");
    // a.nvf keeps its check under its new caption, the new c.nvf starts unchecked, and the count
    // follows the two files now there.
    EXPECT_TRUE(view.rows[0].Checked);
    EXPECT_EQ(view.rows[1].Caption, "IN-C");
    EXPECT_FALSE(view.rows[1].Checked);
    EXPECT_EQ(view.partsCount, 2);
    EXPECT_EQ(view.exportLog.texts(), log);
    EXPECT_EQ(view.exportFileName, "out.csv") << "the name the user typed stays";
}

TEST_F(ImpExpExportFixture, NothingToExportIsRefused)
{
    writePart(parts, "2.nvf", {"OUT-2", "", "", '2'});
    controller().ListExportFolder(parts);
    // The only row is out of the standard, so checking it leaves nothing to export: an error
    // message, no file, no count and no modified flag.
    controller().RowChecked(0, true);
    exportAs();
    EXPECT_EQ(messageTexts().last(), "エクスポートできるファイルが選択されていません");
    EXPECT_EQ(ui.messages().last().kind, MessageKind::Error);
    EXPECT_EQ(view.selCount, 0);
    EXPECT_EQ(files(out), QStringList{});
    EXPECT_FALSE(view.modified);
}

TEST_F(ImpExpExportFixture, ExportFolderMustBeNamed)
{
    writePart(parts, "1.nvf", {"IN-1"});
    controller().ListExportFolder(parts);
    // A folder of only a space counts as unnamed; the message goes both to a dialog and to the
    // export log.
    view.exportFolder = QStringLiteral(" ");
    view.exportFileName = QStringLiteral("out.csv");
    controller().sbtnExpClick();
    EXPECT_EQ(messageTexts(), QStringList{"エクスポートファイルの保存先を選択したください"});
    EXPECT_EQ(view.exportLog.texts(), QStringList{"エクスポートファイルの保存先を選択したください"});
}

TEST_F(ImpExpExportFixture, MissingExportFolderIsMadeOnYes)
{
    writePart(parts, "1.nvf", {"IN-1"});
    controller().ListExportFolder(parts);
    const QString deep = out + QStringLiteral("/a/b");
    // The first press is cancelled, so no folder is made; the second, answered Yes, makes both a
    // and b and writes the file, logging the folder it made.
    ui.queueAnswer(MessageAnswer::Cancel);
    view.exportFolder = deep;
    view.exportFileName = QStringLiteral("out.csv");
    controller().sbtnExpClick();
    EXPECT_FALSE(QFileInfo::exists(out + "/a"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "エクスポートファイルの保存先が存在しません。保存先を作成しますか？\r\n" + deep);
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::YesCancel);

    ui.queueAnswer(MessageAnswer::Yes);
    controller().sbtnExpClick();
    EXPECT_EQ(exportedCodes(deep + "/out.csv"), QStringList{"IN-1"});
    EXPECT_TRUE(view.exportLog.texts().contains("保存先を作成しました。\r\n" + deep));
}

struct ImpExpExportNameCase {
    const char *name;
    QString typed;
    QString written;
};

class ExportName : public ImpExpExportFixture, public ::testing::WithParamInterface<ImpExpExportNameCase> {};

TEST_P(ExportName, FileNameGetsItsExtension)
{
    writePart(parts, "1.nvf", {"IN-1"});
    controller().ListExportFolder(parts);
    // The corrected name is shown in the view and used for the file.
    exportAs(GetParam().typed);
    EXPECT_EQ(view.exportFileName, GetParam().written);
    EXPECT_EQ(files(out), QStringList{GetParam().written});
}

// As these cases show, a name without an extension gets .csv, a name that has one, in any case and
// even .old, is kept as typed, and a folder part is dropped before the extension is added.
INSTANTIATE_TEST_SUITE_P(ImpExp, ExportName,
                         ::testing::Values(ImpExpExportNameCase{"Appended", "parts", "parts.csv"},
                                           ImpExpExportNameCase{"UpperCaseKept", "PARTS.CSV", "PARTS.CSV"},
                                           ImpExpExportNameCase{"InsideKept", "parts.csv.old", "parts.csv.old"},
                                           ImpExpExportNameCase{"FolderPartDropped", "sub/parts", "parts.csv"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImpExpExportFixture, EmptyFileNameIsRefused)
{
    writePart(parts, "1.nvf", {"IN-1"});
    controller().ListExportFolder(parts);
    QDir().mkpath(out);
    // An empty name is refused before anything is written.
    exportAs(QString());
    EXPECT_EQ(messageTexts(), QStringList{"エクスポートファイル名を入力してください"});
    EXPECT_EQ(files(out), QStringList{});
}

TEST_F(ImpExpExportFixture, ExistingFileIsReplacedOnlyOnYes)
{
    writePart(parts, "1.nvf", {"IN-1"});
    controller().ListExportFolder(parts);
    testsupport::writeFile(out + "/out.csv", "earlier");
    // No keeps the earlier file and leaves the view unmodified; the second export, answered Yes,
    // replaces it.
    ui.queueAnswer(MessageAnswer::No);
    exportAs();
    EXPECT_EQ(testsupport::readFile(out + "/out.csv"), "earlier");
    EXPECT_EQ(messageTexts(), QStringList{"同名のファイルがあります。上書きして良いですか？"});
    EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_FALSE(view.modified);

    ui.queueAnswer(MessageAnswer::Yes);
    exportAs();
    EXPECT_EQ(exportedCodes(out + "/out.csv"), QStringList{"IN-1"});
}

TEST_F(ImpExpExportFixture, FailedWriteIsToldAndLeavesTheTarget)
{
    writePart(parts, "1.nvf", {"IN-1"});
    controller().ListExportFolder(parts);
    // A folder named out.csv, with something inside it, stands where the file would go, so the
    // save fails even after Yes: the folder survives and no count is logged.
    QDir().mkpath(out + "/out.csv/inside");
    ui.queueAnswer(MessageAnswer::Yes);
    exportAs();
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[1].text.startsWith("ファイルを保存できませんでした：" + out + "/out.csv"))
        << ui.messages()[1].text.toStdString();
    EXPECT_TRUE(QFileInfo(out + "/out.csv/inside").isDir());
    EXPECT_FALSE(view.exportLog.texts().join(u'\n').contains("件を出力しました。"));
}

// The file as the codec writes it: the header, every field quoted, quotes
// doubled, CP932, CR LF.
TEST_F(ImpExpExportFixture, ExportFileBytes)
{
    brixo::TOrunFILE image;
    // The part is built by hand so each exported field has a known value; the amount 12 is written
    // as text and the created stamp is written out with slashes and colons.
    image.PartCount.set(1);
    image.Parts.resize(1);
    brixo::TOrunParts &p = image.Parts.front();
    p.sinacd.setText("SFA-D20");
    p.catalogcd.setText("SFA-D20-CAT");
    p.DesignCode.setText("NAVI-SFA-{D20}");
    p.USER_SINACD.setText("図-1");
    p.USER_SINANM.setText("軸, 左");
    p.DRAW_PART_NO.setText("P1");
    p.AMOUNT.set(12);
    p.DRAWING_CHECK.setText("検");
    p.DESIGN.setText("設");
    p.DRAFTING.setText("製");
    p.MEMO.setText("say \"hi\"");
    p.COMPANY_NAME.setText("ノヴァリ");
    p.CreatedStamp.setText("250304050607");
    p.checkstatus.setCh('1');
    writeImage(parts, "1.nvf", image);
    controller().ListExportFolder(parts);
    exportAs();
    // The shared header line, then the row encoded with platform::ansi: the quotes keep the comma
    // in 軸, 左 inside one field and the quotes around hi are doubled.
    const QByteArray expected =
        impexptest::headerLine() +
        platform::ansi::fromUnicode(QStringLiteral("\"SFA-D20\",\"SFA-D20-CAT\",\"NAVI-SFA-{D20}\",\"図-1\",\"軸, 左\","
                                                   "\"P1\",\"12\",\"検\",\"設\",\"製\",\"say \"\"hi\"\"\",\"ノヴァリ\","
                                                   "\"2025/03/04 05:06:07\"\r\n"));
    EXPECT_EQ(testsupport::readFile(out + "/out.csv"), expected);
}

// ---------------------------------------------------------------- round trip

TEST_F(ImpExpExportFixture, ExportedFolderImportsIntoTheSameParts)
{
    // a is a plain standard part with a set created stamp, b has a short code, and c is out of the
    // standard and is not exported.
    PartValues plain{"SFA-D20-L100", "", "SFA-D20-L100-CAT", '1', QString()};
    plain.created = QStringLiteral("240102030405");
    const QString a = writePart(parts, "a.nvf", plain);
    const QString b = writePart(parts, "b.nvf", {"SFA-D20-L100-VERY-LONG", "B1-000042", "SFA-D20-L100"});
    writePart(parts, "c.nvf", {"OUT-1", "", "", '2'});
    {
        // Every field of the file filled, with what a CSV could trip over.
        brixo::TOrunFILE image;
        brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
        ASSERT_EQ(nvf.ReadFile(a, image), brixo::kPartFileRead);
        brixo::TOrunParts &p = image.Parts.front();
        p.DesignCode.setText("NAVI-SFA-{D20,L100}");
        p.USER_SINACD.setText("DWG \"7\"");
        p.USER_SINANM.setText("シャフト,左");
        p.DRAW_PART_NO.setText("12");
        p.AMOUNT.set(65535);
        p.DRAWING_CHECK.setText("検図者");
        p.DESIGN.setText("設計者");
        p.DRAFTING.setText("製図者");
        // 95 copies of one character and a six-character quoted phrase make a 101-character memo,
        // checking that long text and CSV quoting survive the round trip.
        p.MEMO.setText(QString(95, QChar(0x3042)) + QStringLiteral("\"a, b\""));
        p.COMPANY_NAME.setText("株式会社 ノヴァリ");
        p.UpdatedStamp.setText("250101010101");
        p.checkstatus.setCh('1');
        writeImage(parts, "a.nvf", image);
    }
    controller().ListExportFolder(parts);
    exportAs();
    const QString dest = root + QStringLiteral("/again");
    QDir().mkpath(dest);
    // The imported files are named IMPORT_ plus the code written first for each row, so b's copy
    // is named from its short code.
    ASSERT_TRUE(controller().ImportCsv(out + "/out.csv", dest));

    const QStringList made = files(dest);
    ASSERT_EQ(made, (QStringList{"IMPORT_B1-000042.nvf", "IMPORT_SFA-D20-L100.nvf"}));
    const brixo::TOrunParts original = readPart(a);
    const brixo::TOrunParts imported = readPart(dest + "/IMPORT_SFA-D20-L100.nvf");
    EXPECT_EQ(impexp::ExportFields(imported), impexp::ExportFields(original));
    EXPECT_EQ(imported.MEMO.text(), original.MEMO.text());
    EXPECT_EQ(imported.checkstatus.ch(), '1');
    // Both stamps of the imported copy take the original's created stamp; the updated stamp set on
    // a is not carried over, and b is handled the same way.
    EXPECT_EQ(imported.CreatedStamp.text(), "240102030405");
    EXPECT_EQ(imported.UpdatedStamp.text(), "240102030405");

    const brixo::TOrunParts shortOriginal = readPart(b);
    const brixo::TOrunParts shortImported = readPart(dest + "/IMPORT_B1-000042.nvf");
    EXPECT_EQ(impexp::ExportFields(shortImported), impexp::ExportFields(shortOriginal));
    EXPECT_EQ(shortImported.NaviTanCode.text(), "B1-000042");
    EXPECT_EQ(shortImported.sinacd.text(), "SFA-D20-L100") << "the order code becomes the catalogue code";
    EXPECT_EQ(shortImported.UpdatedStamp.text(), shortOriginal.CreatedStamp.text());
}

// ---------------------------------------------------------------- logs and report

struct ImpExpLogCase {
    // Lines put into each log beforehand, and the lines each log should hold after one more entry.
    int before;
    int after;
};

class ImpExpLogs : public ImpExpExportFixture, public ::testing::WithParamInterface<ImpExpLogCase> {};

TEST_P(ImpExpLogs, LogIsEmptiedAbove2000Lines)
{
    // Each action adds one line to its log: at 2000 lines the new one makes 2001, while above 2000
    // the log is emptied first and holds only the new line.
    for (int i = 0; i < GetParam().before; ++i) {
        view.importLog.appendLine(QStringLiteral("i"));
        view.exportLog.appendLine(QStringLiteral("e"));
    }
    controller().ImportCsv(root + QStringLiteral("/none.csv"), root);
    exportAs(); // nothing to export
    EXPECT_EQ(view.importLog.lineCount(), GetParam().after);
    EXPECT_EQ(view.exportLog.lineCount(), GetParam().after);
    // Import log lines carry the fixture clock's time in brackets before the text.
    EXPECT_EQ(view.importLog.lines.last(), "[26/01/02 03:04:05]ファイルが見つかりません：" + root + "/none.csv");
}

INSTANTIATE_TEST_SUITE_P(ImpExp, ImpExpLogs, ::testing::Values(ImpExpLogCase{2000, 2001}, ImpExpLogCase{2001, 1}),
                         [](const auto &info) { return std::to_string(info.param.before) + "Lines"; });

TEST_F(ImpExpExportFixture, ErrorReportOfflineShowsTheCommunicationCard)
{
    // Offline, the report shows the communication-card message and opens that file from the
    // catalogue's base folder.
    controller().sbtnErrOrunClick();
    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(brixo::kCommunicationCardMessage)});
    EXPECT_EQ(opened, QStringList{catalogue.base + QString::fromUtf8(brixo::kCommunicationCardFile)});
}

TEST_F(ImpExpExportFixture, ErrorReportOnlineOpensTheMakersForm)
{
    // Online, one web form address is opened, carrying the page and this tab's catalogue code, and
    // no message is shown.
    online = true;
    controller().sbtnErrOrunClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith("https://")) << opened[0].toStdString();
    EXPECT_TRUE(opened[0].endsWith("/kapa1/mailform/errform.php?page=4&CATALOGCODE=IMPORT_EXPORT"))
        << opened[0].toStdString();
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ImpExpExportFixture, CloseButtonClosesTheTabLater)
{
    // The press only asks for the tab to be closed; the view counts one request.
    controller().sbtnCloseClick();
    EXPECT_EQ(view.closeRequests, 1);
}
