// The import: a line's part, its file name, and the whole file's steps.
#include "shared/pages/PageAnswers.h"
#include "tests/main/saved/ImpExpFixture.h"

#include <functional>

using impexptest::ImpExpFixture;
using platform::MessageAnswer;

namespace impexpimport {

// The 13 fields of a line, with the changes of a case.
QStringList csvLineFields(const QList<QPair<int, QString>> &changes = {})
{
    // Base record, by index as the OrderCode case checks it: 0 order code, 1 catalogue code, 2
    // left empty, 3 to 5 go to USER_SINACD, USER_SINANM and DRAW_PART_NO, 6 to AMOUNT, 7 to 9 to
    // DRAWING_CHECK, DESIGN and DRAFTING, 10 to MEMO, 11 to COMPANY_NAME, and 12 gives both
    // stamps.
    QStringList f{QStringLiteral("SFA-D20-L100"),
                  QStringLiteral("SFA-D20-L100"),
                  QString(),
                  QStringLiteral("DWG-1"),
                  QStringLiteral("軸"),
                  QStringLiteral("P1"),
                  QStringLiteral("3"),
                  QStringLiteral("検"),
                  QStringLiteral("設"),
                  QStringLiteral("製"),
                  QStringLiteral("メモ"),
                  QStringLiteral("ノヴァリ"),
                  QStringLiteral("2026/01/02 03:04:05")};
    // Changes are applied in order, so a later pair for the same index wins. Each index must lie
    // in 0..12, because operator[] does not grow the list.
    for (const auto &[index, value] : changes)
        f[index] = value;
    return f;
}

// Renders one record through the page's own quoting. The failure checks also build their expected
// log text with it, so they follow whatever quoting the import log uses.
QString csvLine(const QStringList &fields)
{
    return pageanswers::QuotedRow(fields);
}

} // namespace impexpimport

using impexpimport::csvLine;
using impexpimport::csvLineFields;

// ---------------------------------------------------------------- one line's part

struct ImpExpPartCase {
    // Becomes the test name's suffix through the naming lambda, so it must be a valid identifier
    // and unique within the suite.
    const char *name;
    // Index and value pairs laid over the base record.
    QList<QPair<int, QString>> changes;
    // Case-specific expectations, run on the part read back after the checks that every case
    // shares.
    std::function<void(const brixo::TOrunParts &)> check;
};

// gtest builds a new fixture object for each case, so one case's files and log do not carry into
// the next.
class ImportPart : public ImpExpFixture, public ::testing::WithParamInterface<ImpExpPartCase> {};

TEST_P(ImportPart, LineMakesThePart)
{
    // Made fresh for the case. ImportRow is given an existing folder here, unlike the
    // missing-folder test, which goes through ImportCsv.
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // ImportRow takes a record already split into fields, so header checks and CSV parsing play no
    // part here. It returns false when no file is made.
    ASSERT_TRUE(controller().ImportRow(csvLineFields(GetParam().changes), dest));
    // Exactly one file is expected, so its name need not be known here; naming is covered by
    // ImportName.
    const QStringList made = files(dest);
    ASSERT_EQ(made.size(), 1);
    const brixo::TOrunParts part = readPart(QDir(dest).filePath(made.front()));
    // Expected for every case, whatever the changes.
    EXPECT_EQ(part.checkstatus.ch(), '1');
    // The part carries the running status's SysVersionNo, not a value taken from the record.
    EXPECT_EQ(part.SysVersionNo.get(), status().GetSysVersionNo());
    GetParam().check(part);
}

// The quantity cases pin field 6: 0 and 65535 are kept, while 70000, -1, a number followed by text
// and an empty field all give 1. For length, an 80-character order code keeps its first 74 and a
// 200-character ASCII memo is kept whole, yet 101 copies of U+3042 come back as 100, so the memo's
// cut is not a plain character count and never splits a character.
INSTANTIATE_TEST_SUITE_P(
    ImpExp, ImportPart,
    ::testing::Values(ImpExpPartCase{"OrderCode",
                                     {},
                                     [](const brixo::TOrunParts &p) {
                                         // Field 0 holds no short code here, so sinacd takes field
                                         // 0 as it stands. OrderCodeCutTo74 changes only field 0,
                                         // and sinacd follows it.
                                         EXPECT_EQ(p.sinacd.text(), "SFA-D20-L100");
                                         // With no short code in field 0, NaviTanCode stays empty.
                                         EXPECT_TRUE(p.NaviTanCode.empty());
                                         EXPECT_EQ(p.catalogcd.text(), "SFA-D20-L100");
                                         // The part name is not in the record; it follows the
                                         // code's type. PLB gives a different name and XYZ gives
                                         // none.
                                         EXPECT_EQ(p.partsname.text(), "ストレート シャフト");
                                         EXPECT_EQ(p.Kapa1Flag.get(), 1); // [KAPA1] SFA=1
                                         EXPECT_EQ(p.USER_SINACD.text(), "DWG-1");
                                         EXPECT_EQ(p.USER_SINANM.text(), "軸");
                                         EXPECT_EQ(p.DRAW_PART_NO.text(), "P1");
                                         EXPECT_EQ(p.AMOUNT.get(), 3);
                                         EXPECT_EQ(p.DRAWING_CHECK.text(), "検");
                                         EXPECT_EQ(p.DESIGN.text(), "設");
                                         EXPECT_EQ(p.DRAFTING.text(), "製");
                                         EXPECT_EQ(p.MEMO.text(), "メモ");
                                         EXPECT_EQ(p.COMPANY_NAME.text(), "ノヴァリ");
                                         // Both stamps come from field 12. Dropping '/', ' ' and
                                         // ':' from 2026/01/02 03:04:05 leaves 20260102030405, and
                                         // the twelve characters from the third onward give
                                         // 260102030405.
                                         EXPECT_EQ(p.CreatedStamp.text(), "260102030405");
                                         EXPECT_EQ(p.UpdatedStamp.text(), "260102030405");
                                     }},
                      ImpExpPartCase{"ShortCodeTakesTheCatalogueCode",
                                     {{0, "B1-000123"}, {1, "PLB-SS41-T10"}},
                                     [](const brixo::TOrunParts &p) {
                                         // A field 0 starting with B1- is taken as the short code,
                                         // and sinacd then takes the catalogue code from field 1
                                         // instead.
                                         EXPECT_EQ(p.NaviTanCode.text(), "B1-000123");
                                         EXPECT_EQ(p.sinacd.text(), "PLB-SS41-T10");
                                         EXPECT_EQ(p.catalogcd.text(), "PLB-SS41-T10");
                                         EXPECT_EQ(p.partsname.text(), "プレート");
                                         // The K1- and KAPA1- cases that follow keep this PLB
                                         // catalogue code yet expect 1, so those prefixes on field
                                         // 0 turn the flag on whatever the catalogue code gives.
                                         EXPECT_EQ(p.Kapa1Flag.get(), 0); // [KAPA1] PLB=0
                                     }},
                      ImpExpPartCase{"K1CodeOffersAddOn",
                                     {{0, "K1-PLB-SS41-T10"}, {1, "PLB-SS41-T10"}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.Kapa1Flag.get(), 1); }},
                      ImpExpPartCase{"Kapa1CodeOffersAddOn",
                                     {{0, "KAPA1-PLB-SS41-T10"}, {1, "PLB-SS41-T10"}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.Kapa1Flag.get(), 1); }},
                      ImpExpPartCase{"UnknownType",
                                     {{0, "XYZ-1"}, {1, "XYZ-1"}},
                                     [](const brixo::TOrunParts &p) {
                                         // An unknown type still makes a file, as the shared
                                         // one-file check demands, but with flag 0 and no part
                                         // name.
                                         EXPECT_EQ(p.Kapa1Flag.get(), 0);
                                         EXPECT_TRUE(p.partsname.empty());
                                     }},
                      ImpExpPartCase{"OrderCodeCutTo74",
                                     {{0, QString(80, u'A')}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.sinacd.text(), QString(74, u'A')); }},
                      ImpExpPartCase{"MemoOf200Kept",
                                     {{10, QString(200, u'm')}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.MEMO.text(), QString(200, u'm')); }},
                      ImpExpPartCase{
                          "MemoCutAtACharacter",
                          {{10, QString(101, QChar(0x3042))}},
                          [](const brixo::TOrunParts &p) { EXPECT_EQ(p.MEMO.text(), QString(100, QChar(0x3042))); }},
                      ImpExpPartCase{"QuantityAbove16Bits",
                                     {{6, "70000"}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.AMOUNT.get(), 1); }},
                      ImpExpPartCase{"QuantityLargest",
                                     {{6, "65535"}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.AMOUNT.get(), 65535); }},
                      ImpExpPartCase{
                          "QuantityZero", {{6, "0"}}, [](const brixo::TOrunParts &p) { EXPECT_EQ(p.AMOUNT.get(), 0); }},
                      ImpExpPartCase{"QuantityNegative",
                                     {{6, "-1"}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.AMOUNT.get(), 1); }},
                      ImpExpPartCase{"QuantityNoNumber",
                                     {{6, "3個"}},
                                     [](const brixo::TOrunParts &p) { EXPECT_EQ(p.AMOUNT.get(), 1); }},
                      ImpExpPartCase{
                          "QuantityEmpty", {{6, ""}}, [](const brixo::TOrunParts &p) { EXPECT_EQ(p.AMOUNT.get(), 1); }},
                      ImpExpPartCase{"StampOfAnotherShape",
                                     {{12, "2025-12-31T23:59:58"}},
                                     [](const brixo::TOrunParts &p) {
                                         // A stamp in another shape is not rejected; the same rule
                                         // is applied. 2025-12-31T23:59:58 loses its ':' to give
                                         // 2025-12-31T235958, and twelve characters from the third
                                         // give 25-12-31T235, with '-' and 'T' kept.
                                         EXPECT_EQ(p.CreatedStamp.text(), "25-12-31T235");
                                         // Created and updated stamps are set from the same text.
                                         EXPECT_EQ(p.UpdatedStamp.text(), p.CreatedStamp.text());
                                     }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImpExpFixture, ImportedFileCarriesOnePartAndItsNote)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    ASSERT_TRUE(controller().ImportRow(csvLineFields(), dest));
    brixo::TOrunFILE file;
    // The file is named IMPORT_, then field 0, then .nvf. Passing a TOrunFILE lets the header
    // fields be checked below.
    readPart(dest + QStringLiteral("/IMPORT_SFA-D20-L100.nvf"), &file);
    EXPECT_EQ(file.Version.get(), brixo::kNvfVersion);
    EXPECT_EQ(file.PartCount.get(), 1);
    // The note is built from field 12's text as written, not from the clock, followed by a fixed
    // suffix.
    EXPECT_EQ(file.FileNote.text(), "2026/01/02 03:04:05 インポートより生成");
    // A success logs a single line naming the full path of the file made.
    EXPECT_EQ(view.importLog.texts(), QStringList{"ファイル作成完了：" + dest + "/IMPORT_SFA-D20-L100.nvf"});
}

// ---------------------------------------------------------------- file names

struct ImpExpImportNameCase {
    const char *name;
    // Goes into field 0, which the file name is built from.
    QString first;
    QString folderSuffix; // what follows the destination folder's name
    QString file;         // the file made, or empty when the line fails
};

class ImportName : public ImpExpFixture, public ::testing::WithParamInterface<ImpExpImportNameCase> {};

TEST_P(ImportName, FileStaysInsideTheFolder)
{
    const ImpExpImportNameCase &c = GetParam();
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // folderSuffix lets one case pass the folder with a trailing '/', which must give the same
    // file.
    const bool made = controller().ImportRow(csvLineFields({{0, c.first}}), dest + c.folderSuffix);
    // ImportRow reports true exactly when a file is expected.
    EXPECT_EQ(made, !c.file.isEmpty());
    EXPECT_EQ(files(dest), c.file.isEmpty() ? QStringList() : QStringList{c.file});
    // A name that escaped the folder, for example by stepping up with '..', would land beside dest
    // in root; no IMPORT file may appear there.
    EXPECT_EQ(files(root).filter("IMPORT"), QStringList{}) << "nothing beside the folder";
    // On failure, the last log line begins with the failure text and the record as csvLine renders
    // it. The folder part that follows is checked in LineWithoutCatalogueCodeIsRefused.
    if (c.file.isEmpty()) {
        EXPECT_TRUE(
            view.importLog.texts().last().startsWith("ファイル作成失敗：CSV=" + csvLine(csvLineFields({{0, c.first}}))));
    }
}

// '/' is replaced by the full-width '／', so '../../x' stays a single file name inside dest with
// its dots kept. A tab becomes '_'. A 250-character code is refused, with no file and a failure
// log line.
INSTANTIATE_TEST_SUITE_P(
    ImpExp, ImportName,
    ::testing::Values(ImpExpImportNameCase{"Plain", "SFA-D20", "", "IMPORT_SFA-D20.nvf"},
                      ImpExpImportNameCase{"TrailingSeparator", "SFA-D20", "/", "IMPORT_SFA-D20.nvf"},
                      ImpExpImportNameCase{"SlashBecomesFullWidth", "SFA/D20", "", "IMPORT_SFA／D20.nvf"},
                      ImpExpImportNameCase{"ParentStepsStayInTheName", "../../x", "", "IMPORT_..／..／x.nvf"},
                      ImpExpImportNameCase{"ControlCharacter", "A\tB", "", "IMPORT_A_B.nvf"},
                      ImpExpImportNameCase{"NameTooLong", QString(250, u'N'), "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImpExpFixture, LineWithoutCatalogueCodeIsRefused)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // An empty catalogue code in field 1 is a record ImportRow refuses.
    const QStringList fields = csvLineFields({{1, ""}});
    EXPECT_FALSE(controller().ImportRow(fields, dest));
    EXPECT_EQ(files(dest), QStringList{});
    // The failure line is the record's CSV text followed by ' DIR=' and the destination folder.
    EXPECT_EQ(view.importLog.texts(), QStringList{"ファイル作成失敗：CSV=" + csvLine(fields) + " DIR=" + dest});
}

// ---------------------------------------------------------------- the whole file

TEST_F(ImpExpFixture, ImportMakesOneFilePerLine)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // Two records, written SFA first and B1 second; each becomes its own file named from field 0.
    const QString csv = writeCsv({csvLine(csvLineFields()), csvLine(csvLineFields({{0, "B1-000001"}, {1, "PLB-SS41-T10"}}))});
    ASSERT_TRUE(controller().ImportCsv(csv, dest));
    // Listed in name order here, not in record order.
    EXPECT_EQ(files(dest), (QStringList{"IMPORT_B1-000001.nvf", "IMPORT_SFA-D20-L100.nvf"}));
    // Progress is reported as a count before the first record and after each one: 0, 1, 2.
    EXPECT_EQ(view.importCounts, (QList<int>{0, 1, 2}));
    EXPECT_EQ(processed, 2);
    EXPECT_EQ(messageTexts(), QStringList{"インポート完了"});
    const QStringList log = view.importLog.texts();
    // Records are numbered from 1 in the log, and the header is not counted.
    EXPECT_EQ(log.first(), "1行目を取り込み中");
    EXPECT_EQ(log.last(), "インポート完了");
    // lines keeps each entry's time prefix, which texts() leaves out, as the comparisons above
    // show.
    EXPECT_TRUE(view.importLog.lines.first().startsWith("[26/01/02 03:04:05]"));
    // The page is marked busy for one run and is cleared when the import ends.
    EXPECT_EQ(view.busyRuns, 1);
    EXPECT_FALSE(view.busy);
}

// Fields holding what the comma-text rules split on come back whole.
TEST_F(ImpExpFixture, QuotedFieldsKeepCommasBlanksAndQuotes)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // Field 3 holds a comma, field 4 a blank, field 10 quotes including an already doubled pair,
    // and field 11 a leading full-width space.
    const QStringList fields =
        csvLineFields({{3, "A,B"}, {4, "左 右"}, {10, "say \"hi\", then \"\"go\"\""}, {11, "　全角"}});
    // Goes through ImportCsv, so the text is written to a file and split again.
    ASSERT_TRUE(controller().ImportCsv(writeCsv({csvLine(fields)}), dest));
    const brixo::TOrunParts part = readPart(dest + "/IMPORT_SFA-D20-L100.nvf");
    EXPECT_EQ(part.USER_SINACD.text(), "A,B");
    EXPECT_EQ(part.USER_SINANM.text(), "左 右");
    // The value's own doubled quotes survive, so the reader undoes exactly one level of doubling.
    EXPECT_EQ(part.MEMO.text(), "say \"hi\", then \"\"go\"\"");
    // A leading full-width space is not trimmed.
    EXPECT_EQ(part.COMPANY_NAME.text(), "　全角");
}

struct ImpExpHeaderCase {
    const char *name;
    // Raw bytes of the header line, ending with CR LF.
    QByteArray header; // the first line, CP932
};

class ImportHeader : public ImpExpFixture, public ::testing::WithParamInterface<ImpExpHeaderCase> {};

TEST_P(ImportHeader, HeaderNotAsWrittenMakesNothing)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    const QString csv = root + QStringLiteral("/in.csv");
    // Written by hand so the header bytes are exactly the case's. The one record after it is
    // valid.
    testsupport::writeFile(csv, GetParam().header + platform::ansi::fromUnicode(csvLine(csvLineFields())) + "\r\n");
    // A bad header alone fails the import before any record makes a file.
    EXPECT_FALSE(controller().ImportCsv(csv, dest));
    EXPECT_EQ(files(dest), QStringList{});
    QByteArray shown = GetParam().header;
    // Every case's header ends with CR LF; chopping two bytes gives the text the message shows.
    shown.chop(2);
    const QString text = "ヘッダー情報が不正です：" + platform::ansi::toUnicode(shown);
    // The same text goes to one message box and is the only log line.
    EXPECT_EQ(messageTexts(), QStringList{text});
    EXPECT_EQ(view.importLog.texts(), QStringList{text});
}

// Each bad header starts from the fixture's correct one: one name changed by a character, the last
// name removed, an extra name added before the line end, or a lone unclosed quote. Replacements
// work on CP932 bytes, so the search text is encoded the same way first.
INSTANTIATE_TEST_SUITE_P(
    ImpExp, ImportHeader,
    ::testing::Values(
        ImpExpHeaderCase{"OneCharacterOff", QByteArray(impexptest::headerLine())
                                                .replace(platform::ansi::fromUnicode(QStringLiteral("数量")),
                                                         platform::ansi::fromUnicode(QStringLiteral("数値")))},
        ImpExpHeaderCase{"TwelveNames", QByteArray(impexptest::headerLine())
                                            .replace(platform::ansi::fromUnicode(QStringLiteral(",\"設計日時\"")), "")},
        ImpExpHeaderCase{"FourteenNames", QByteArray(impexptest::headerLine()).replace("\r\n", ",\"x\"\r\n")},
        ImpExpHeaderCase{"OpenQuote", platform::ansi::fromUnicode(QStringLiteral("\"ノヴァリ発注型式")) + "\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImpExpFixture, EmptyFileHasNoHeader)
{
    const QString csv = root + QStringLiteral("/empty.csv");
    testsupport::writeFile(csv, "");
    EXPECT_FALSE(controller().ImportCsv(csv, root));
    // An empty file gives the header message with nothing after the colon.
    EXPECT_EQ(messageTexts(), QStringList{"ヘッダー情報が不正です："});
}

struct ImpExpCountCase {
    // Number of fields the third record gets.
    int fields;
    // Files expected in dest afterwards.
    QStringList made;
};

class ImportFieldCount : public ImpExpFixture, public ::testing::WithParamInterface<ImpExpCountCase> {};

// A third line of the wrong count ends the import there; the lines before it
// stay imported.
TEST_P(ImportFieldCount, ThirdLineOfWrongCountEndsTheImport)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // The third record starts as the base with code C and is cut from the end, or padded with 'x',
    // to the case's count.
    QStringList third = csvLineFields({{0, "C"}});
    while (third.size() > GetParam().fields)
        third.removeLast();
    while (third.size() < GetParam().fields)
        third << QStringLiteral("x");
    const QString csv = writeCsv({csvLine(csvLineFields({{0, "A"}})), csvLine(csvLineFields({{0, "B"}})), csvLine(third)});
    // The import succeeds only when the third record has impexp::kFieldCount fields, the base
    // record's 13.
    const bool whole = GetParam().fields == impexp::kFieldCount;
    EXPECT_EQ(controller().ImportCsv(csv, dest), whole);
    // A and B are made before the third record is checked, and they stay. C exists only in the
    // 13-field case.
    EXPECT_EQ(files(dest), GetParam().made);
    if (!whole) {
        // The message names the record and the field count it had.
        const QString text = "3行目のデータ数が不正＝" + QString::number(GetParam().fields);
        EXPECT_EQ(messageTexts(), QStringList{text});
        // The log's last two lines are the progress line for record 3 and then the same message.
        EXPECT_EQ(view.importLog.texts().mid(view.importLog.lineCount() - 2), (QStringList{"3行目を取り込み中", text}));
    }
}

// Twelve and fourteen fields both stop the import. Names like 12Fields come from the count.
INSTANTIATE_TEST_SUITE_P(ImpExp, ImportFieldCount,
                         ::testing::Values(ImpExpCountCase{12, {"IMPORT_A.nvf", "IMPORT_B.nvf"}},
                                           ImpExpCountCase{13, {"IMPORT_A.nvf", "IMPORT_B.nvf", "IMPORT_C.nvf"}},
                                           ImpExpCountCase{14, {"IMPORT_A.nvf", "IMPORT_B.nvf"}}),
                         [](const auto &info) { return std::to_string(info.param.fields) + "Fields"; });

TEST_F(ImpExpFixture, LineThatCannotBeReadEndsTheImport)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // The second record opens a quote that never closes.
    const QString csv = writeCsv({csvLine(csvLineFields({{0, "A"}})), QStringLiteral("\"B\",\"open")});
    EXPECT_FALSE(controller().ImportCsv(csv, dest));
    EXPECT_EQ(files(dest), QStringList{"IMPORT_A.nvf"});
    // The parse failure is told once, in a single message box.
    ASSERT_EQ(ui.messages().size(), 1);
    // The second record, as the log counts them.
    EXPECT_TRUE(messageTexts().front().startsWith("2行目")) << messageTexts().front().toStdString();
}

// A damaged second record ends the import there and is named as the log
// numbers records (from 1, without the header), though the first record's
// comment holds a line break and the damage lies on the file's fourth line.
TEST_F(ImpExpFixture, RecordThatCannotBeReadEndsTheImportNamedByItsNumber)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // Record 3 is valid but must not be made, since the import stops at record 2.
    const QString csv = writeCsv({csvLine(csvLineFields({{0, "A"}, {10, "one\r\ntwo"}})),
                                  QStringLiteral("\"B\"x,\"open\""), csvLine(csvLineFields({{0, "C"}}))});
    EXPECT_FALSE(controller().ImportCsv(csv, dest));
    EXPECT_EQ(files(dest), QStringList{"IMPORT_A.nvf"});
    // The record number comes first, followed by the reason the record could not be read.
    const QString told = QString::fromUtf8("2行目：「\"」の後に余分な文字があります。");
    EXPECT_EQ(messageTexts(), QStringList{told});
    const QStringList log = view.importLog.texts();
    // The log ends with the progress line for record 2 and then the same message.
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"2行目を取り込み中", told}));
}

TEST_F(ImpExpFixture, FailedLineIsToldWithItsNumber)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // Record 2 lacks its catalogue code, a record ImportRow refuses.
    const QStringList second = csvLineFields({{0, "B"}, {1, ""}});
    const QString csv = writeCsv({csvLine(csvLineFields({{0, "A"}})), csvLine(second), csvLine(csvLineFields({{0, "C"}}))});
    EXPECT_FALSE(controller().ImportCsv(csv, dest));
    // Record 1's file stays, and record 3 is never tried.
    EXPECT_EQ(files(dest), QStringList{"IMPORT_A.nvf"});
    // The message box names only the record number, while the log's last line adds the record's
    // CSV text.
    EXPECT_EQ(messageTexts(), QStringList{"2行目のファイル作成でエラー"});
    EXPECT_EQ(view.importLog.texts().last(), "2行目のデータファイル作成でエラー" + csvLine(second));
}

// The same file imported three times within one second: the plain name,
// the time-stamped name, then a counter on the time-stamped name; no file is
// replaced.
TEST_F(ImpExpFixture, ImportingAgainNeverReplacesAFile)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    const QString csv = writeCsv({csvLine(csvLineFields())});
    // The first import takes the plain name.
    ASSERT_TRUE(controller().ImportCsv(csv, dest));
    const QString first = dest + "/IMPORT_SFA-D20-L100.nvf";
    const QString stamped = dest + "/IMPORT_260102030405_SFA-D20-L100.nvf";
    const QString counted = dest + "/IMPORT_260102030405_SFA-D20-L100 (2).nvf";
    // Marks that show whether a later import wrote over the files.
    writePart(dest, QStringLiteral("IMPORT_SFA-D20-L100.nvf"), {QStringLiteral("FIRST")});
    // The plain name is now taken, so this import puts the 12-digit stamp 260102030405 after
    // IMPORT_.
    ASSERT_TRUE(controller().ImportCsv(csv, dest));
    // Marks the stamped file in turn, so the third import must not replace it either.
    writePart(dest, QStringLiteral("IMPORT_260102030405_SFA-D20-L100.nvf"), {QStringLiteral("SECOND")});
    // Both names are taken, so ' (2)' goes before the extension of the stamped name.
    ASSERT_TRUE(controller().ImportCsv(csv, dest));

    EXPECT_EQ(files(dest), (QStringList{"IMPORT_260102030405_SFA-D20-L100 (2).nvf",
                                        "IMPORT_260102030405_SFA-D20-L100.nvf", "IMPORT_SFA-D20-L100.nvf"}));
    // The marks remain, showing that neither later import wrote over an existing file; only the
    // counted file holds the imported code.
    EXPECT_EQ(readPart(first).sinacd.text(), "FIRST");
    EXPECT_EQ(readPart(stamped).sinacd.text(), "SECOND");
    EXPECT_EQ(readPart(counted).sinacd.text(), "SFA-D20-L100");
    const QStringList log = view.importLog.texts();
    // Each renaming is logged with the full path finally used.
    EXPECT_TRUE(log.contains("同名ありファイル名変更：" + stamped));
    EXPECT_TRUE(log.contains("同名ありファイル名変更：" + counted));
}

TEST_F(ImpExpFixture, MissingFileIsTold)
{
    const QString missing = root + QStringLiteral("/none.csv");
    // The folder exists; only the missing file is told, in a message box and in the log alike.
    EXPECT_FALSE(controller().ImportCsv(missing, root));
    EXPECT_EQ(messageTexts(), QStringList{"ファイルが見つかりません：" + missing});
    EXPECT_EQ(view.importLog.texts(), QStringList{"ファイルが見つかりません：" + missing});
}

TEST_F(ImpExpFixture, MissingFolderIsMadeOnlyWhenTheUserAgrees)
{
    const QString csv = writeCsv({csvLine(csvLineFields())});
    const QString dest = root + QStringLiteral("/new/deep/dest");
    // The answer is queued before the call because the question is asked while ImportCsv runs.
    ui.queueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(controller().ImportCsv(csv, dest));
    // Cancel leaves every missing level uncreated, not just the last one.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/new")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    // The question is an error-kind message offering Yes and Cancel.
    EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::YesCancel);
    EXPECT_EQ(ui.messages()[0].text, "保存先のフォルダーが見つかりません：" + dest + "\r\nフォルダーを作成しますか？");

    ui.queueAnswer(MessageAnswer::Yes);
    // Yes creates the whole nested path, and the import then proceeds into it.
    EXPECT_TRUE(controller().ImportCsv(csv, dest));
    EXPECT_EQ(files(dest), QStringList{"IMPORT_SFA-D20-L100.nvf"});
}

// ---------------------------------------------------------------- the page's buttons

TEST_F(ImpExpFixture, ImportButtonWantsFileAndFolder)
{
    // With no file chosen, Import only warns; it opens no dialog.
    controller().sbtnImpClick();
    // The only answer goes to the file dialog.
    dialogs.answers = {root + QStringLiteral("/in.csv")};
    controller().openImpButtonClick();
    // With a file chosen but no folder, the second warning asks for the folder.
    controller().sbtnImpClick();
    EXPECT_EQ(messageTexts(), (QStringList{"対象ファイルを選択してください", "保存先のフォルダーを選択してください"}));
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Warning);
    // Nothing was imported, so the page is not marked modified.
    EXPECT_FALSE(view.modified);

    // Only the file button opened a dialog.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, "インポートするファイルを選択");
    EXPECT_EQ(dialogs.shown[0].filter, "CSVファイル(*.csv)|*.csv");
    // The file dialog starts in root/docs.
    EXPECT_EQ(dialogs.shown[0].startDir, root + "/docs");
    EXPECT_EQ(view.importFile, root + "/in.csv");
}

TEST_F(ImpExpFixture, ImportButtonRunsTheChosenFileIntoTheChosenFolder)
{
    const QString csv = writeCsv({csvLine(csvLineFields())});
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // Answers are used in turn, first by the file dialog and then by the folder dialog; the folder
    // carries a trailing '/'.
    dialogs.answers = {csv, dest + u'/'};
    controller().openImpButtonClick();
    controller().sbtnSelIDirClick();
    EXPECT_EQ(dialogs.shown[1].title, "保存先のフォルダーを選択してください");
    // The folder dialog starts in root/parts, the folder the next test's export page shows.
    EXPECT_EQ(dialogs.shown[1].startDir, root + "/parts");
    // The trailing '/' is dropped when the folder is stored.
    EXPECT_EQ(view.importFolder, dest);
    controller().sbtnImpClick();
    // A finished import marks the page modified.
    EXPECT_TRUE(view.modified);
    EXPECT_EQ(files(dest), QStringList{"IMPORT_SFA-D20-L100.nvf"});
}

// An import into the folder the export page shows joins its list, the
// checks kept; one into another folder leaves the list as it was.
TEST_F(ImpExpFixture, AnImportIntoTheShownFolderJoinsItsList)
{
    const QString parts = root + QStringLiteral("/parts");
    const QString other = root + QStringLiteral("/other");
    // The export page's folder starts with one part, which is shown and then checked.
    writePart(parts, "a.nvf", {"SFA-D20"});
    QDir().mkpath(other);
    controller().FormShow();
    controller().RowChecked(0, true);
    // Three answers are used in turn: the file, then other for the first folder choice, then parts
    // for the second.
    dialogs.answers = {writeCsv({csvLine(csvLineFields())}), other, parts};
    controller().openImpButtonClick();
    controller().sbtnSelIDirClick();
    // Counts full re-shows of the list, to tell a re-show apart from a joined row.
    const int shows = view.shows;
    controller().sbtnImpClick();
    ASSERT_EQ(files(other), QStringList{"IMPORT_SFA-D20-L100.nvf"});
    // Importing into another folder leaves the list untouched, with no re-show.
    EXPECT_EQ(view.shows, shows);
    // The second folder choice takes parts, and the import makes the plain-named file there.
    controller().sbtnSelIDirClick();
    controller().sbtnImpClick();
    // The imported file joins as a new unchecked row listed first, and a.nvf keeps its check.
    ASSERT_EQ(view.rows.size(), 2);
    EXPECT_EQ(QFileInfo(view.rows[0].Path).fileName(), "IMPORT_SFA-D20-L100.nvf");
    EXPECT_FALSE(view.rows[0].Checked);
    EXPECT_EQ(QFileInfo(view.rows[1].Path).fileName(), "a.nvf");
    EXPECT_TRUE(view.rows[1].Checked);
    EXPECT_EQ(view.partsCount, 2);
}

TEST_F(ImpExpFixture, CancelledDialogsKeepWhatWasChosen)
{
    // Only two answers are queued, so the second file and folder dialogs get none.
    dialogs.answers = {root + QStringLiteral("/a.csv"), root + QStringLiteral("/d")};
    controller().openImpButtonClick();
    controller().sbtnSelIDirClick();
    controller().openImpButtonClick();
    controller().sbtnSelIDirClick();
    // A dialog closed without an answer keeps the earlier choice.
    EXPECT_EQ(controller().ImportFile(), root + "/a.csv");
    EXPECT_EQ(controller().ImportFolder(), root + "/d");
}
