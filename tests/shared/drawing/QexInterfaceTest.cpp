// The drawing-program driver: the job file it writes for each kind of job,
// the result texts, and runs of the stand-in programs QexCheck and QexPrint.
#include "shared/drawing/QexInterface.h"

#include "SampleCatalogue.h"
#include "platform/AnsiQt.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The run folder of the sample catalogue. Its select-parts subfolder holds QexCheck, QexPrint and
// the shape files; the run tests start those programs there, and OwnStandIn copies from it.
const QString kRun = QString::fromUtf8(samplecatalogue::kRunDir);

// Each Folders value makes two new folders, so no test sees another test's job or result files.
// The user folder name has blanks, which puts a blank into every job path, and the program folder
// is left empty so no program can be started from it.
struct Folders {
    QString user = testsupport::freshFolder(QStringLiteral("NOVARI CORP BrixoW"));
    QString program = testsupport::freshFolder(QStringLiteral("noprograms"));
};

// The work folder named as TEMP_PATH lies under UserFolder, in "tmp" there, as
// WritesTheJobOfItsKind expects. TimeoutMs bounds each run; HangIsStoppedAtTheTimeout lowers it to
// 300 and then raises it to 60000.
TQexContext contextFor(const Folders &f, const QString &program)
{
    TQexContext c;
    c.ProgramFolder = program;
    c.UserFolder = f.user;
    c.BrixodbDir = QString::fromUtf8(samplecatalogue::kBuiltDir);
    c.TimeoutMs = 20000;
    return c;
}

// The job file is written in the ANSI code page, so its bytes are decoded before they are compared
// with the Unicode text built by expectedJob.
QString jobText(const TQexInterMan &qex)
{
    return platform::ansi::toUnicode(testsupport::readFile(qex.JobFile()));
}

// The job file as written, CONTROL then DATA, every line "key=value".
QString expectedJob(const QString &tempPath, const QStringList &control, const QStringList &data)
{
    // Builds the golden text with CRLF endings: the CONTROL keys in fixed order, a blank line, the
    // DATA keys in fixed order, then a closing blank line. "$TMP" in a control value becomes
    // tempPath. control needs at least six values and data at least twenty, matched to the keys by
    // position, so data[18] is KETAOVER and data[19] is WEIGHT.
    QString text = QStringLiteral("[CONTROL]\r\n");
    const QStringList controlKeys{"SIZE", "COPY", "TIMEOUT", "FORMAT", "TEMP_PATH", "DXF"};
    for (int i = 0; i < controlKeys.size(); ++i)
        text += controlKeys[i] + '=' + QString(control[i]).replace(QStringLiteral("$TMP"), tempPath) + "\r\n";
    text += QStringLiteral("\r\n[DATA]\r\n");
    const QStringList dataKeys{"SINACD",  "SINANAME", "USER_SINANM", "USER_SINACD", "TOKUNAME",  "DRAFT",  "DESIGN",
                               "CHECK",   "SURYO",    "BUBAN",       "ZAISITU",     "NETUSHORI", "MENSHORI", "VER",
                               "COMMENT", "CATALOGNO", "DIMFLG",     "KIKAKUFLG",   "KETAOVER",  "WEIGHT"};
    for (int i = 0; i < dataKeys.size(); ++i)
        text += dataKeys[i] + '=' + data[i] + "\r\n";
    return text + QStringLiteral("\r\n");
}

// Most cases pass this as both order code and catalogue code, so SINACD, CATALOGNO and, for
// drawings, KETAOVER all show it.
const QString kCode = QStringLiteral("SFA-S45C-D20-L150");
// PI * 10^2 * 150 * 7.85 / 1000 = 369.9 g
const QString kWeight = QStringLiteral("370");

// One job kind. run drives the driver and returns its result; control holds the six CONTROL values
// and data the twenty DATA values expected in the written file.
struct JobCase {
    const char *name;
    std::function<int(TQexInterMan &)> run;
    QStringList control; // $TMP: the work folder
    QStringList data;
};

class JobFileTest : public ::testing::TestWithParam<JobCase> {};

// Each job kind writes its golden text even when the program cannot start.
TEST_P(JobFileTest, WritesTheJobOfItsKind)
{
    const Folders f;
    TQexInterMan qex(contextFor(f, f.program));
    const JobCase &c = GetParam();
    // The program folder is empty, so the run returns -1 with "実行エラー:2", but the job file is still
    // there to compare.
    const int result = c.run(qex);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(qex.LastMessage(), QStringLiteral("実行エラー:2"));
    const QString tmp = QDir(f.user).filePath("tmp");
    // Compared as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(jobText(qex).toStdString(), expectedJob(tmp, c.control, c.data).toStdString());
}

// Order codes of 74 and 75 characters probe the edge. At 74 the code goes into KETAOVER as it is;
// at 75 KETAOVER gets LongCodeNote instead, while SINACD keeps the full code in both.
const QString kLong = QString(75, 'A');
const QString kNote = TQexInterMan::LongCodeNote();
// The TOKUNAME that validation fills in when none is given, as ValidationFillsDefaults shows.
const QString kMaker = QStringLiteral("株式会社ノヴァリ");
// VER is written as this prefix followed by PrintData().VER. The default "1.00" gives this text,
// and "2.00" in the title-field case gives the Ver2.00 text.
const QString kVer = QStringLiteral("ブリクソ Ver1.00");

// RunCheck leaves KETAOVER empty and RunPrint puts the order code there. A third RunPrint argument
// of true writes FORMAT=0 instead of 1. An order code of "_" writes the catalogue code as SINACD
// and leaves KETAOVER empty.
INSTANTIATE_TEST_SUITE_P(
    QexJobs, JobFileTest,
    ::testing::Values(
        JobCase{"Check", [](TQexInterMan &q) { return q.RunCheck(kCode); },
                {"A4", "1", "60", "1", "$TMP", "OFF"},
                {kCode, "", "", "", kMaker, "", "", "", "", "", "", "", "", kVer, "", kCode, "ON", "ON", "", kWeight}},
        JobCase{"Drawing", [](TQexInterMan &q) { return q.RunPrint(kCode, kCode, false); },
                {"A4", "1", "60", "1", "$TMP", "OFF"},
                {kCode, "", "", "", kMaker, "", "", "", "", "", "", "", "", kVer, "", kCode, "ON", "ON", kCode,
                 kWeight}},
        JobCase{"DrawingFormatZero", [](TQexInterMan &q) { return q.RunPrint(kCode, kCode, true); },
                {"A4", "1", "60", "0", "$TMP", "OFF"},
                {kCode, "", "", "", kMaker, "", "", "", "", "", "", "", "", kVer, "", kCode, "ON", "ON", kCode,
                 kWeight}},
        JobCase{"DxfThenDrawingStaysOn",
                [](TQexInterMan &q) {
                    // After RunDxf, the next RunPrint on the same driver still writes DXF=ON.
                    q.RunDxf(kCode, kCode, false);
                    return q.RunPrint(kCode, kCode, false);
                },
                {"A4", "1", "60", "1", "$TMP", "ON"},
                {kCode, "", "", "", kMaker, "", "", "", "", "", "", "", "", kVer, "", kCode, "ON", "ON", kCode,
                 kWeight}},
        JobCase{"CatalogueCodeJob", [](TQexInterMan &q) { return q.RunPrint("_", kCode, false); },
                {"A4", "1", "60", "1", "$TMP", "OFF"},
                {kCode, "", "", "", kMaker, "", "", "", "", "", "", "", "", kVer, "", kCode, "ON", "ON", "", kWeight}},
        JobCase{"SeventyFourCharacters", [](TQexInterMan &q) { return q.RunPrint(kLong.left(74), kCode, false); },
                {"A4", "1", "60", "1", "$TMP", "OFF"},
                {kLong.left(74), "", "", "", kMaker, "", "", "", "", "", "", "", "", kVer, "", kCode, "ON", "ON",
                 kLong.left(74), kWeight}},
        JobCase{"SeventyFiveCharacters", [](TQexInterMan &q) { return q.RunPrint(kLong, kCode, false); },
                {"A4", "1", "60", "1", "$TMP", "OFF"},
                {kLong, "", "", "", kMaker, "", "", "", "", "", "", "", "", kVer, "", kCode, "ON", "ON", kNote,
                 kWeight}},
        JobCase{"TitleFieldsCutCleanedAndQuantityZero",
                [](TQexInterMan &q) {
                    TQexPrintData &d = q.PrintData();
                    d.SINANAME = QStringLiteral("ストレートシャフト");
                    // The CR and LF are removed, so "TEMP_PATH=/etc" stays inside the USER_SINANM
                    // value on one line and never becomes a key line of its own.
                    d.USER_SINANM = QStringLiteral("軸\r\nTEMP_PATH=/etc");
                    // The expected text keeps fifteen of the twenty double-byte characters, 30 of
                    // the 40 bytes, and drops the rest whole.
                    d.TOKUNAME = QStringLiteral("ノヴァリ工業株式会社ノヴァリ工業株式会社"); // 40 bytes
                    d.DRAFT = QStringLiteral("佐藤");
                    // A quantity of "0" is written as an empty SURYO.
                    d.SURYO = "0";
                    d.VER = "2.00";
                    d.WEIGHT = "123";
                    // A blank SIZE is replaced by the A4 default, while the WEIGHT "123" set above
                    // is written as given in place of the computed weight.
                    d.SIZE = " ";
                    return q.RunPrint(kCode, kCode, false);
                },
                {"A4", "1", "60", "1", "$TMP", "OFF"},
                {kCode, QStringLiteral("ストレートシャフト"), QStringLiteral("軸TEMP_PATH=/etc"), "",
                 QStringLiteral("ノヴァリ工業株式会社ノヴァリ工"), QStringLiteral("佐藤"), "", "", "", "", "", "", "",
                 QStringLiteral("ブリクソ Ver2.00"), "", kCode, "ON", "ON", kCode, "123"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QexJob, EmptyOrderCodeWritesNoJob)
{
    const Folders f;
    TQexInterMan qex(contextFor(f, f.program));
    // An empty order code is refused with -99 before anything is written, so no job file exists
    // afterwards.
    EXPECT_EQ(qex.RunPrint("", "", false), -99);
    EXPECT_EQ(qex.LastMessage(), QStringLiteral("発注型式が指定されていません"));
    EXPECT_FALSE(QFile::exists(qex.JobFile()));
}

TEST(QexJob, ValidationFillsDefaults)
{
    const Folders f;
    TQexInterMan qex(contextFor(f, f.program));
    // ValidatePrintData fills each empty field checked here with its default and copies SINACD
    // into CATALOGNO; a TIMEOUT of 4999 comes back as 60000.
    qex.PrintData().SINACD = kCode;
    qex.PrintData().TIMEOUT = 4999;
    ASSERT_TRUE(qex.ValidatePrintData());
    const TQexPrintData &d = qex.PrintData();
    EXPECT_EQ(d.VER, "1.00");
    EXPECT_EQ(d.SIZE, "A4");
    EXPECT_EQ(d.COPY, "1");
    EXPECT_EQ(d.FORMAT, "1");
    EXPECT_EQ(d.DXF, "OFF");
    EXPECT_EQ(d.TIMEOUT, 60000);
    EXPECT_EQ(d.TOKUNAME, kMaker);
    EXPECT_EQ(d.DIMFLG, "ON");
    EXPECT_EQ(d.KIKAKUFLG, "ON");
    EXPECT_EQ(d.CATALOGNO, kCode);
}

// A path the drawing program could not find again is refused, never sent
// with "?" in place of a character.
TEST(QexJob, PathWithoutShiftJisFormIsRefused)
{
    Folders f;
    // The emoji has no Shift-JIS form, so the job paths under this user folder cannot be written.
    // The run ends with -99 and leaves no job file.
    f.user = testsupport::freshFolder(QStringLiteral("user😀"));
    TQexInterMan qex(contextFor(f, f.program));
    EXPECT_EQ(qex.RunPrint(kCode, kCode, false), -99);
    EXPECT_TRUE(qex.LastMessage().contains(QStringLiteral("Shift-JISで表せない文字"))) << qex.LastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(qex.JobFile()));
}

TEST(QexResultText, Table)
{
    // GetResultText takes a result code and a text. Codes 22 and 4 show that text, and the other
    // listed codes their own texts, each with "(Code=n)" appended. Any other code, here 23, 101
    // and -5, gives the unexpected-code text with the bare number in parentheses.
    const std::pair<int, const char *> rows[] = {
        {0, "規格内です(Code=0)"},
        {3, "穴種コードの重複エラー(Code=3)"},
        {6, "形状IDが見当たらない(Code=6)"},
        {19, "/S /P両方指定しない(Code=19)"},
        {21, "PDFファイル生成失敗(Code=21)"},
        {22, "一行目(Code=22)"},
        {4, "一行目(Code=4)"},
        {23, "想定外エラーコード(23)"},
        {101, "想定外エラーコード(101)"},
        {-5, "想定外エラーコード(-5)"},
        {997, "例外発生エラー(Code=997)"},
        {998, "タイムアウトエラー(Code=998)"},
        {999, "未定義のエラー(Code=999)"},
    };
    // The code is streamed with each failure so that the failing row can be identified.
    for (const auto &[code, text] : rows)
        EXPECT_EQ(TQexInterMan::GetResultText(code, QStringLiteral("一行目")), QString::fromUtf8(text)) << code;
}

// Runs of the stand-ins installed in the run folder.
struct RunCase {
    const char *code;
    int result;
    // Compared as a prefix, because some results, such as code 5, continue with detail after the
    // fixed start.
    const char *message; // the last message begins with this
};

class StandInCheckTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(StandInCheckTest, GivesTheCodesResult)
{
    const Folders f;
    // Pointed at the run folder, so RunCheck really starts QexCheck there with each code.
    TQexInterMan qex(contextFor(f, kRun));
    const RunCase &c = GetParam();
    EXPECT_EQ(qex.RunCheck(QString::fromUtf8(c.code)), c.result);
    EXPECT_TRUE(qex.LastMessage().startsWith(QString::fromUtf8(c.message))) << qex.LastMessage().toStdString();
}

// Each code makes the programs in the run folder answer with the listed result. The 101 rows fall
// outside the known table and so show the unexpected-code text.
INSTANTIATE_TEST_SUITE_P(
    QexStandIn, StandInCheckTest,
    ::testing::Values(RunCase{"SFA-S45C-D20-L150", 0, "規格内です(Code=0)"},
                      RunCase{"BRG-SUJ2-B6204", 0, "規格内です(Code=0)"},
                      RunCase{"SFA-S45C-D20-L150-KC-KT", 0, "規格内です(Code=0)"},
                      RunCase{"SFA-S45C-D60-L150", 5, "軸径(D)が規格範囲"},
                      RunCase{"SFA-POM-D20-L150", 101, "想定外エラーコード(101)"},
                      RunCase{"SFA-S45C-D20-L9999", 101, "想定外エラーコード(101)"},
                      RunCase{"SFA-S45C-D20-D30-L150", 1, "穴種以外のパラメータが重複エラー(Code=1)"},
                      RunCase{"XYZ-S45C-D20", 6, "形状IDが見当たらない(Code=6)"},
                      RunCase{"GRA-POM-M0.5-Z40-T5", 20, "該当形状のXMLかPHPファイルの読み込み失敗(Code=20)"},
                      RunCase{"PLB-A5052-W50-L100-T9-S10-E30", 21, "PDFファイル生成失敗(Code=21)"}));

TEST(QexStandInPrint, DrawingIsAPdfWithCodeAndTitleFields)
{
    const Folders f;
    TQexInterMan qex(contextFor(f, kRun));
    TQexPrintData &d = qex.PrintData();
    d.SINANAME = QStringLiteral("ストレートシャフト");
    d.USER_SINACD = "DWG-0042";
    d.TOKUNAME = QStringLiteral("ノヴァリ工業");
    d.DRAFT = QStringLiteral("佐藤");
    // The title fields set above must appear in the drawing, so the PDF text is searched for each
    // of them below.
    ASSERT_EQ(qex.RunPrint(kCode, kCode, false), 0) << qex.LastMessage().toStdString();
    const QString pdf = qex.GetPdfName();
    ASSERT_FALSE(pdf.isEmpty()) << qex.LastMessage().toStdString();
    // The PDF is made inside the driver's work folder.
    EXPECT_TRUE(pdf.startsWith(qex.WorkFolder()));
    // A print job makes no DXF, so GetDxfName is empty and leaves its own message as the last one.
    EXPECT_TRUE(qex.GetDxfName().isEmpty());
    EXPECT_EQ(qex.LastMessage(), QStringLiteral("DXF名がありません"));
    EXPECT_GE(testsupport::pdfPageCount(pdf), 1);
    // Read without blanks.
    const QString text = testsupport::pdfText(pdf);
    // pdfText drops blanks, so each wanted text is matched without spaces; "370g" is the computed
    // weight with its unit.
    for (const QString &want : {kCode, QStringLiteral("DWG-0042"), QStringLiteral("ノヴァリ工業"),
                                QStringLiteral("佐藤"), QStringLiteral("370g"), QStringLiteral("ストレートシャフト")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
}

TEST(QexStandInPrint, DxfJobWritesDrawingAndDxf)
{
    const Folders f;
    TQexInterMan qex(contextFor(f, kRun));
    ASSERT_EQ(qex.RunDxf("PLA-SS400-W50-L100-T9", "PLA-SS400-W50-L100-T9", false), 0);
    const QString dxf = qex.GetDxfName();
    ASSERT_FALSE(dxf.isEmpty()) << qex.LastMessage().toStdString();
    const QByteArray bytes = testsupport::readFile(dxf);
    // Only the frame of the DXF is checked: an ENTITIES section at the start, at least one LINE
    // and the code inside, and EOF at the end, all with CRLF line ends.
    EXPECT_TRUE(bytes.startsWith("0\r\nSECTION\r\n2\r\nENTITIES\r\n"));
    EXPECT_TRUE(bytes.contains("LINE") && bytes.contains("PLA-SS400-W50-L100-T9"));
    EXPECT_TRUE(bytes.endsWith("0\r\nEOF\r\n"));
    EXPECT_FALSE(qex.GetPdfName().isEmpty());
}

TEST(QexStandInPrint, SpecialPartIsDrawnWithItsMessage)
{
    const Folders f;
    TQexInterMan qex(contextFor(f, kRun));
    // Result 5 still yields a drawing: the message marks the part as special, and a PDF exists.
    EXPECT_EQ(qex.RunPrint("SFA-S45C-D60-L150", "SFA-S45C-D60-L150", false), 5);
    EXPECT_TRUE(qex.LastMessage().endsWith(QStringLiteral("(Code=5)")));
    EXPECT_TRUE(qex.LastMessage().contains(QStringLiteral("特注")));
    EXPECT_FALSE(qex.GetPdfName().isEmpty());
}

// The stand-in that never ends is stopped at the (shortened) time-out, and
// nothing of it is left to answer the next job in the same folders. The next
// job has the usual time-out: a stand-in built with sanitizers starts slowly.
TEST(QexStandInRun, HangIsStoppedAtTheTimeout)
{
    const Folders f;
    TQexContext c = contextFor(f, kRun);
    // This code makes the program run without end, so the 300 ms time-out must give 998 and its
    // text.
    c.TimeoutMs = 300;
    TQexInterMan qex(c);
    EXPECT_EQ(qex.RunCheck("BKB-A7075-W40-L60-H30-T10"), 998);
    EXPECT_EQ(qex.LastMessage(), QStringLiteral("タイムアウトエラー(Code=998)"));
    // A second driver on the same folders with the usual time-out must get a fresh 0. That fails
    // if the stopped process or its result files were still around to answer.
    c.TimeoutMs = 60000;
    TQexInterMan next(c);
    EXPECT_EQ(next.RunCheck(kCode), 0);
}

// A program folder of its own with a rule table for the failures.
class OwnStandIn : public ::testing::Test {
protected:
    // Copies the two programs and the SFA shape file into a program folder whose name has a blank,
    // so runs use this folder and its rule table rather than the run folder.
    void SetUp() override
    {
        const QString parts = program + "/select-parts";
        QDir().mkpath(parts);
        for (const char *name : {"QexCheck", "QexPrint"})
            ASSERT_TRUE(QFile::copy(kRun + "/select-parts/" + name, parts + '/' + name));
        QDir().mkpath(parts + "/S/SFA");
        ASSERT_TRUE(QFile::copy(kRun + "/select-parts/S/SFA/parts_SFA.xml", parts + "/S/SFA/parts_SFA.xml"));
        // The rule table is CP932, as the maker's tables are.
        testsupport::writeFile(parts + "/QexRules.ini",
                               platform::ansi::fromUnicode(QStringLiteral("[RESULT]\r\n"
                                                                          "SFA-CRASH=crash\r\n"
                                                                          "SFA-ODD=23\r\n"
                                                                          "SFA-NOMSG=5\r\n"
                                                                          "SFA-MSG=22,Ｍ寸法が大きすぎます\r\n")));
        // An unterminated tag, so reading the SFB shape fails and the check answers 20.
        testsupport::writeFile(parts + "/S/SFB/parts_SFB.xml", "<shape type=\"SFB\"");
    }
    // Members are initialised when the fixture is built, before SetUp runs, so program is already
    // a fresh folder when SetUp fills it.
    Folders f;
    QString program = testsupport::freshFolder(QStringLiteral("program folder"));
};

TEST_F(OwnStandIn, FailuresBecomeResultCodes)
{
    TQexInterMan qex(contextFor(f, program));
    // Each row follows a rule in QexRules.ini. "crash" gives 997, code 23 gives the
    // unexpected-code text, and code 5 without a message gives only "(Code=5)". Code 22 gives its
    // own message with the code appended.
    const RunCase rows[] = {
        {"SFA-CRASH", 997, "例外発生エラー(Code=997)"},
        {"SFA-ODD", 23, "想定外エラーコード(23)"},
        {"SFA-NOMSG", 5, "(Code=5)"},
        {"SFA-MSG", 22, "Ｍ寸法が大きすぎます(Code=22)"},
        {"SFB-S45C-D20-L150-F30-P12", 20, "該当形状のXMLかPHPファイルの読み込み失敗(Code=20)"},
    };
    // One driver runs all rows, so an exact LastMessage also shows that each row replaced the
    // previous row's message.
    for (const RunCase &r : rows) {
        EXPECT_EQ(qex.RunCheck(QString::fromUtf8(r.code)), r.result) << r.code;
        EXPECT_EQ(qex.LastMessage(), QString::fromUtf8(r.message)) << r.code;
    }
}

TEST_F(OwnStandIn, ResultFilesMissingOrDamaged)
{
    TQexInterMan qex(contextFor(f, program));
    // WorkFolder ends with a separator, so the result file name is appended to it directly.
    const QString names = qex.WorkFolder() + "pdf_name.ini";
    // Code 23 leaves no pdf_name.ini, so GetPdfName gives an empty name and a message with the
    // full missing path.
    EXPECT_EQ(qex.RunPrint("SFA-ODD", kCode, false), 23);
    EXPECT_TRUE(qex.GetPdfName().isEmpty());
    EXPECT_EQ(qex.LastMessage(), QStringLiteral("ファイルが見つかりません：") + names);

    // An empty file, an unreadable one and one with an empty PDF key all give the same empty name
    // and message.
    const std::pair<QByteArray, const char *> files[] = {
        {"", "PDF名がありません"},
        {"\x01\x02garbage\xff\r\n", "PDF名がありません"},
        {"[CONTROL]\r\nPDF=\r\nDXF=x.dxf\r\n", "PDF名がありません"},
    };
    for (const auto &[bytes, message] : files) {
        testsupport::writeFile(names, bytes);
        EXPECT_TRUE(qex.GetPdfName().isEmpty());
        EXPECT_EQ(qex.LastMessage(), QString::fromUtf8(message));
    }
    // Result files of an earlier run never answer the next one.
    EXPECT_EQ(qex.RunPrint("SFA-ODD", kCode, false), 23);
    EXPECT_FALSE(QFile::exists(names));
}

TEST_F(OwnStandIn, JobPathWithBlankIsOneArgument)
{
    TQexInterMan qex(contextFor(f, program));
    // Both the job path and the program path contain blanks, so the run succeeds only if each is
    // passed as a single argument.
    ASSERT_TRUE(qex.JobFile().contains(' '));
    ASSERT_TRUE(program.contains(' '));
    EXPECT_EQ(qex.RunPrint(kCode, kCode, false), 0) << qex.LastMessage().toStdString();
    EXPECT_TRUE(QFile::exists(qex.GetPdfName()));
}

} // namespace
