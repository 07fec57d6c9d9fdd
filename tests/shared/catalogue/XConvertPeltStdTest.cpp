// Bracket codes and standard codes over a small table written by the test:
// the condition checks, the answers of both directions (codes, statuses and
// the exact messages), and every sample bracket type through the sample
// catalogue's own table.
#include "shared/catalogue/XConvertPeltStd.h"

#include "BuildConfig.h"
#include "SampleCatalogue.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/FlashMessages.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Writes each line as ANSI bytes scrambled with the build key and ended by CR LF, so the converter
// reads this table as it would a scrambled catalogue table.
void writePeltTable(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += ScrambleLine(platform::ansi::fromUnicode(line), buildconfig::kScrambleKey) + "\r\n";
    testsupport::writeFile(path, bytes);
}

// Types K0..K6 check conditions 0..6 in every section; the others convert
// as named.
QString peltFolder()
{
    // A function-local static: the folder and its two tables are written once, on the first call,
    // and every later test in the process shares them.
    static const QString dir = [] {
        const QString folder = testsupport::freshFolder(QStringLiteral("xconv"));
        // One list per section in the order of the loop below: SENSOR gets the test entries, MOTOR
        // none, CYLINDER the GB pair; the bracket's first number 1, 2 or 3 picks the section, so
        // [2,1] finds no SF.
        const QStringList more[] = {
            {"SF=0,PLA,W,C0,,,,,$[A,W|B,L|T,T]$[T,T|W,A|L,B|C+0,C]",
             "SL=0,BKB,W,,,,,,$[A,W|B,L|C,H|T,T]$[T,T|W,A|L,B|H,C]", "NV=0,PLA,W,,,,,,[A,W]", "ND=0,PLA,W,,,,,,$[A,W]",
             "DF=0,PLA,W,X0|Y05,,,,,$[A+X,W|A+Y,L]$[W,A]", "NG=0,PLA,W,,,,,,$[A-B,W]$[W,A]",
             "FX=0,PLA,W,,,,,,$[A/2,W;V|B*2,L|Q,Q|A/0,H]$[W*2,A|V-W,B]"},
            {},
            {"GB-HOLE=0,GBS,H,H0|K1,W,,Q=1,,$[A,W|B,L]$[W,A|L,B]", "GB=0,GBX,W,,,,,,$[A,W]$[W,A]"}};
        QStringList lines;
        int n = 0;
        for (const char *section : {"SENSOR", "MOTOR", "CYLINDER"}) {
            lines << QStringLiteral("[%1]").arg(QLatin1String(section));
            // Every section gets K0 to K7 with field 1 set to the type's number and templates
            // mapping A to A; K7 is a condition the converter does not know.
            for (int c = 0; c <= 7; ++c)
                lines << QStringLiteral("K%1=%1,STD,,,,,,,$[A,A]$[A,A]").arg(c);
            // n steps through more[] in the same order as the sections.
            lines << more[n++];
        }
        writePeltTable(QDir(folder).filePath(QStringLiteral("XCONV_PELT_STD_DATA.ini")), lines);
        // In the answers, BKB, marked 2, gives status 2, while PLA, marked 1, and GBS, not listed,
        // give status 0.
        writePeltTable(QDir(folder).filePath(QStringLiteral("QEX_TYPE_CHECK.ini")), {"[KAPA1]", "PLA=1", "BKB=2"});
        return folder;
    }();
    return dir;
}

// Builds the exact expected XML: fname, status and message, then each code pair in the given
// order, so a test compares the whole Answer including element order; every pair goes through
// flash::XmlElement even when its value is empty.
QString peltResponse(const char *fname, const char *status, const QString &message,
                     const QList<QPair<QString, QString>> &codes)
{
    QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response><fname>") +
                  QLatin1String(fname) + QStringLiteral("</fname><status>") + QLatin1String(status) +
                  QStringLiteral("</status>") + flash::XmlElement(QStringLiteral("message"), message);
    for (const auto &[name, value] : codes)
        xml += flash::XmlElement(name, value);
    return xml + QStringLiteral("</response>");
}

// peltcode and peltcode2 are always both present, empty unless given.
QString peltToStdAnswer(const char *status, const QString &message, const QString &code = {}, const QString &code2 = {})
{
    return peltResponse("ORUN_ConvPeltToStd", status, message,
                        {{QStringLiteral("peltcode"), code}, {QStringLiteral("peltcode2"), code2}});
}

// ---- the conditions ---------------------------------------------------------

struct PeltCondCase {
    char kind;       // '1' sensor, '2' motor, '3' cylinder
    int condition;   // the type K0..K7
    const char *params;
    // true expects status 0, false status 1.
    bool converts;
};

// Names a failing parameter in gtest's output instead of printing its bytes.
void PrintTo(const PeltCondCase &c, std::ostream *os)
{
    *os << "kind " << c.kind << " condition " << c.condition << " " << c.params;
}

class PeltConditionTest : public testing::TestWithParam<PeltCondCase> {};

TEST_P(PeltConditionTest, ConvertsOnlyWhenItsConditionHolds)
{
    const PeltCondCase &c = GetParam();
    TXConvertPeltStd conv(peltFolder());
    // For condition 2, kind '1' and kPeltShapeOk this builds
    // PELT-K2-SS400-A10.1-X0.05-V10-W8-L4-[1,1], which reaches the K2 entry of SENSOR.
    const QString code =
        QStringLiteral("PELT-K%1-SS400-%2-[%3,1]").arg(c.condition).arg(QLatin1String(c.params)).arg(QChar::fromLatin1(c.kind));
    // The call returns true whether or not the code converts; only the status in Answer tells.
    ASSERT_TRUE(conv.ConvPeltToStd(code));
    // Checking both statuses makes an answer of -1 fail either way.
    EXPECT_EQ(conv.Answer.contains(QStringLiteral("<status>1</status>")), !c.converts) << conv.Answer.toStdString();
    EXPECT_EQ(conv.Answer.contains(QStringLiteral("<status>0</status>")), c.converts) << conv.Answer.toStdString();
}

// Exact decimals: 10.1 - 2 x 0.05 is 10, and 8 / 2 is 4.
const char *const kPeltShapeOk = "A10.1-X0.05-V10-W8-L4";

// The first 21 cases run every kind against conditions 0 to 6 with the same values, so each
// difference comes from the checks that condition runs for that kind: with no N or M pair, sensor
// and cylinder fail condition 2 while the motor passes it.
INSTANTIATE_TEST_SUITE_P(
    EveryCell, PeltConditionTest,
    testing::Values(
        // Values that pass every test but the pair test.
        PeltCondCase{'1', 0, kPeltShapeOk, true}, PeltCondCase{'2', 0, kPeltShapeOk, true},
        PeltCondCase{'3', 0, kPeltShapeOk, true}, PeltCondCase{'1', 1, kPeltShapeOk, true},
        PeltCondCase{'2', 1, kPeltShapeOk, true}, PeltCondCase{'3', 1, kPeltShapeOk, true},
        PeltCondCase{'1', 2, kPeltShapeOk, false}, PeltCondCase{'2', 2, kPeltShapeOk, true},
        PeltCondCase{'3', 2, kPeltShapeOk, false}, PeltCondCase{'1', 3, kPeltShapeOk, true},
        PeltCondCase{'2', 3, kPeltShapeOk, true}, PeltCondCase{'3', 3, kPeltShapeOk, true},
        PeltCondCase{'1', 4, kPeltShapeOk, false}, PeltCondCase{'2', 4, kPeltShapeOk, true},
        PeltCondCase{'3', 4, kPeltShapeOk, true}, PeltCondCase{'1', 5, kPeltShapeOk, false},
        PeltCondCase{'2', 5, kPeltShapeOk, true}, PeltCondCase{'3', 5, kPeltShapeOk, true},
        PeltCondCase{'1', 6, kPeltShapeOk, false}, PeltCondCase{'2', 6, kPeltShapeOk, true},
        PeltCondCase{'3', 6, kPeltShapeOk, true},
        // An unknown condition.
        PeltCondCase{'1', 7, kPeltShapeOk, false}, PeltCondCase{'2', 7, kPeltShapeOk, false},
        // The E-test: no E or a first E of 0.
        PeltCondCase{'1', 1, "A1-E0", true}, PeltCondCase{'1', 1, "A1-E1", false},
        PeltCondCase{'3', 1, "A1-E0-E1", true}, PeltCondCase{'2', 2, "A1-E2", false},
        // The pair test: N against NA first, else M against MA.
        PeltCondCase{'1', 2, "N5-NA5", true}, PeltCondCase{'1', 2, "N5-NA6-M1-MA1", false},
        PeltCondCase{'3', 2, "M3-MA3", true}, PeltCondCase{'3', 2, "M3-MA4", false},
        PeltCondCase{'1', 2, "N5-MA5", false},
        // The shape test, each half, and a value that is no number.
        PeltCondCase{'2', 3, "A10.1-X0.05-V10.01-W8-L4", false}, PeltCondCase{'3', 3, "A10.1-X0.05-V10-W8-L4.1", false},
        PeltCondCase{'2', 1, "A10-X1-V8-W8", false}, PeltCondCase{'3', 3, "A10-X1-V8-W8-L4Q", false},
        // The length test: L - X may be 0, not below.
        PeltCondCase{'1', 3, "L2-X2", true}, PeltCondCase{'1', 3, "L2-X2.001", false},
        PeltCondCase{'3', 5, "L1-X2", false}, PeltCondCase{'2', 5, "L3-X2-Z1", false},
        // The Z-test; the motor's conditions 2 and 6 see no Z after the first E.
        PeltCondCase{'2', 4, "A1-Z1", false}, PeltCondCase{'3', 4, "A1-Z1", false},
        PeltCondCase{'2', 2, "A1-E0-Z1", true}, PeltCondCase{'2', 2, "A1-Z1-E0", false},
        PeltCondCase{'2', 6, "L3-X2-E0-Z1", true}, PeltCondCase{'2', 6, "L3-Z1-X2-E0", false},
        PeltCondCase{'3', 6, "L3-X2-E0-Z1", false}));

// ---- bracket code to standard code -------------------------------------------

struct PeltToStdCase {
    const char *code;
    QString answer;
};

void PrintTo(const PeltToStdCase &c, std::ostream *os)
{
    *os << c.code;
}

class PeltToStdTest : public testing::TestWithParam<PeltToStdCase> {};

TEST_P(PeltToStdTest, AnswersThePage)
{
    TXConvertPeltStd conv(peltFolder());
    // Every case, the failures included, returns true; the verdict is in Answer.
    EXPECT_TRUE(conv.ConvPeltToStd(QString::fromUtf8(GetParam().code)));
    EXPECT_EQ(conv.Answer, GetParam().answer);
}

// Shared by both directions for a code with an empty item between two dashes.
const QString kPeltEmptyItem = QStringLiteral("パラメータが空です。カタログコードを確認してください。");

// For the SF case the first template $[A,W|B,L|T,T] gives W30-L40-T2: the order follows the
// template, not the input, C0 is dropped and the bracket is kept. In FX, A/2 feeds both W and V,
// so A25 gives W12.5-V12.5, B0.1 gives L0.2, Q passes as a bare letter and A/0 leaves a bare H;
// A025 reads as 25.
INSTANTIATE_TEST_SUITE_P(
    Codes, PeltToStdTest,
    testing::Values(
        PeltToStdCase{"PELT-SF-SS400-T2-A30-B40-C0-[1,920]",
                      peltToStdAnswer("0", {}, QStringLiteral("PELT-PLA-SS400-W30-L40-T2-[1,920]"))},
        // A standard type that KAPA1 marks 2.
        PeltToStdCase{"PELT-SL-SS400-T2.3-A40-B50-C30-[1,920]",
                      peltToStdAnswer("2", {}, QStringLiteral("PELT-BKB-SS400-W40-L50-H30-T2.3-[1,920]"))},
        // Not convertible: no entry, an entry without both templates, a kind
        // without a section, a type of another section.
        PeltToStdCase{"PELT-ZZ-SS400-A1-[1,1]", peltToStdAnswer("1", {})},
        PeltToStdCase{"PELT-NV-SS400-A1-[1,1]", peltToStdAnswer("1", {})},
        PeltToStdCase{"PELT-ND-SS400-A1-[1,1]", peltToStdAnswer("1", {})},
        PeltToStdCase{"PELT-SF-SS400-A1-[9,1]", peltToStdAnswer("1", {})},
        PeltToStdCase{"PELT-SF-SS400-A1-[2,1]", peltToStdAnswer("1", {})},
        // Failures.
        PeltToStdCase{"", peltToStdAnswer("-1", QStringLiteral("PELTコードが空です"))},
        PeltToStdCase{"SF-SS400-T2-A30-[1,1]", peltToStdAnswer("-1", QStringLiteral("PELT-で始まるコードが必要です"))},
        PeltToStdCase{"PELT-SF-SS400-T2-A30", peltToStdAnswer("-1", QStringLiteral("設計対象商品情報が欠落しています"))},
        PeltToStdCase{"PELT-SF-SS400-T2-A30-]1,1[", peltToStdAnswer("-1", QStringLiteral("設計対象商品情報が欠落しています"))},
        PeltToStdCase{"PELT-SF-SS400-T2--A30-[1,1]", peltToStdAnswer("-1", kPeltEmptyItem)},
        PeltToStdCase{"PELT-SF-SS400-[1,1]", peltToStdAnswer("-1", {})},
        // Formulas: a default of 0, a name without one ("Y05" is no default
        // of Y), a negative result, decimals, several letters, an error.
        PeltToStdCase{"PELT-DF-SS400-A7-Y1-[1,1]", peltToStdAnswer("0", {}, QStringLiteral("PELT-PLA-SS400-W7-L8-[1,1]"))},
        PeltToStdCase{"PELT-DF-SS400-A7-[1,1]",
                      peltToStdAnswer("-1", QStringLiteral("置換の計算式に必要なパラメータがありません（Y）"))},
        PeltToStdCase{"PELT-NG-SS400-A2-B3-[1,1]",
                      peltToStdAnswer("-1", QStringLiteral("置換の計算式の結果がマイナスで不正です（A-B）"))},
        PeltToStdCase{"PELT-NG-SS400-A3-B3-[1,1]", peltToStdAnswer("0", {}, QStringLiteral("PELT-PLA-SS400-W0-[1,1]"))},
        PeltToStdCase{"PELT-FX-SS400-A25-B0.1-Q-[1,1]",
                      peltToStdAnswer("0", {}, QStringLiteral("PELT-PLA-SS400-W12.5-V12.5-L0.2-Q-H-[1,1]"))},
        PeltToStdCase{"PELT-FX-SS400-A025-B1-[1,1]",
                      peltToStdAnswer("0", {}, QStringLiteral("PELT-PLA-SS400-W12.5-V12.5-L2-H-[1,1]"))},
        // Marks, a group and braces: the names of AtList take "@", the
        // defaults go into the second code when the missing name is absent,
        // and the table's groups follow.
        PeltToStdCase{"PELT-GB-SS400-@A10-$B20-(P,5)-[3,7]-{HOLE}",
                      peltToStdAnswer("0", {}, QStringLiteral("PELT-GBS-SS400-@W10-L20-(Q,1)-[3,7]"),
                                  QStringLiteral("PELT-GBS-SS400-@W10-L20-H0-K1-(Q,1)-[3,7]"))},
        PeltToStdCase{"PELT-GB-SS400-A10-B20-[3,7]", peltToStdAnswer("0", {}, QStringLiteral("PELT-GBX-SS400-W10-[3,7]"))}));

// With no tables in the folder both directions answer -1 with the same message.
TEST(PeltToStd, WithoutItsTableFails)
{
    TXConvertPeltStd conv(testsupport::freshFolder(QStringLiteral("xconv-none")));
    EXPECT_TRUE(conv.ConvPeltToStd(QStringLiteral("PELT-SF-SS400-T2-[1,1]")));
    EXPECT_EQ(conv.Answer, peltToStdAnswer("-1", QStringLiteral("INIファイルがありません")));
    // Unlike ConvPeltToStd above, ConvStdToPelt returns false here.
    EXPECT_FALSE(conv.ConvStdToPelt(QStringLiteral("PLA-SS400-W1"), QStringLiteral("PELT-SF-SS400-T2-[1,1]")));
    EXPECT_EQ(conv.Answer, peltToStdAnswer("-1", QStringLiteral("INIファイルがありません")));
}

TEST(PeltToStd, ReadsTheBracketCodesParts)
{
    TXConvertPeltStd conv(peltFolder());
    // The dash inside (R,x-1) stays in its group rather than splitting the code.
    conv.ConvPeltToStd(QStringLiteral("PELT-GB-SS400-@A10-$B20-(P,5)-(R,x-1)-[3,7]-{HOLE}"));
    const TPeltCodeRec &r = conv.CodeRec;
    EXPECT_EQ(r.PeltType, QStringLiteral("GB"));
    EXPECT_EQ(r.PeltSub, QStringLiteral("SS400"));
    EXPECT_EQ(r.BracketText, QStringLiteral("3,7"));
    // Bracket and brace come back without their delimiters.
    EXPECT_EQ(r.BraceText, QStringLiteral("HOLE"));
    EXPECT_EQ(r.AtNames, QStringLiteral("A"));
    EXPECT_EQ(r.DollarNames, QStringLiteral("B"));
    // Groups are joined with '|' and each group's comma turns into '='.
    EXPECT_EQ(r.GroupText, QStringLiteral("P=5|R=x-1"));
    // TypeText is the code without prefix, marks, groups, bracket or brace.
    EXPECT_EQ(r.TypeText, QStringLiteral("GB-SS400-A10-B20"));
    // Only the named items become values; the type and the material do not.
    EXPECT_EQ(conv.PeltValues, (QStringList{"A=10", "B=20"}));
    // The brace text picks the GB-HOLE entry rather than GB: the same code without {HOLE} maps to
    // GBX.
    EXPECT_EQ(r.StdTypeName, QStringLiteral("GBS"));
    EXPECT_EQ(r.DefaultList, QStringLiteral("H0|K1"));
    // The entry's two $-parts split into the forward and the backward template.
    EXPECT_EQ(r.StdTemplate, QStringLiteral("A,W|B,L"));
    EXPECT_EQ(r.PeltTemplate, QStringLiteral("W,A|L,B"));
}

// ---- standard code back to the bracket code ---------------------------------

struct StdToPeltCase {
    const char *std, *pelt;
    // The expected return of ConvStdToPelt.
    bool built;
    QString answer;
};

void PrintTo(const StdToPeltCase &c, std::ostream *os)
{
    *os << c.std << " / " << c.pelt;
}

class StdToPeltTest : public testing::TestWithParam<StdToPeltCase> {};

// The success answer of the backward direction: status 0 and a single peltcode.
QString peltToPeltAnswer(const char *code)
{
    return peltResponse("ORUN_ConvStdToPelt", "0", {}, {{QStringLiteral("peltcode"), QString::fromUtf8(code)}});
}

TEST_P(StdToPeltTest, AnswersThePage)
{
    const StdToPeltCase &c = GetParam();
    TXConvertPeltStd conv(peltFolder());
    // Unlike the forward call, the return here says whether a code was built.
    EXPECT_EQ(conv.ConvStdToPelt(QString::fromUtf8(c.std), QString::fromUtf8(c.pelt)), c.built);
    EXPECT_EQ(conv.Answer, c.answer);
}

// In the first case the template $[T,T|W,A|L,B|C+0,C] turns W35 into A35 and L40 into B40, the
// material A5052 comes from the standard code, and the type SF and the bracket come from the
// bracket code.
INSTANTIATE_TEST_SUITE_P(
    Codes, StdToPeltTest,
    testing::Values(
        // A changed size and material; C0 of the plate from the defaults.
        StdToPeltCase{"PLA-A5052-W35-L40-T2", "PELT-SF-SS400-T2-A30-B40-C0-[1,920]", true,
                      peltToPeltAnswer("PELT-SF-A5052-T2-A35-B40-C0-[1,920]")},
        // The page's own answer goes back as well: its prefix, marks and parts go.
        StdToPeltCase{"PELT-GBS-SS400-@W12-L20-(Q,1)-[3,7]", "PELT-GB-SS400-@A10-$B20-(P,5)-[3,7]-{HOLE}", true,
                      peltToPeltAnswer("PELT-GB-SS400-@A12-$B20-(P,5)-[3,7]-{HOLE}")},
        // A marked item the standard code has no word for stays.
        StdToPeltCase{"GBS-SS400-W12", "PELT-GB-SS400-@A10-$K3-[3,7]-{HOLE}", true,
                      peltToPeltAnswer("PELT-GB-SS400-@A12-$K3-[3,7]-{HOLE}")},
        StdToPeltCase{"PLA-SS400-W10-L20", "PELT-FX-SS400-A1-[1,1]", false,
                      peltToStdAnswer("-1", QStringLiteral("置換の計算式に必要なパラメータがありません（V）"))},
        StdToPeltCase{"PLA-SS400-W10-V5", "PELT-FX-SS400-A1-[1,1]", false,
                      peltToStdAnswer("-1", QStringLiteral("置換の計算式の結果がマイナスで不正です（V-W）"))},
        StdToPeltCase{"", "PELT-SF-SS400-T2-[1,1]", false, peltToStdAnswer("-1", QStringLiteral("カタログコードが空です"))},
        StdToPeltCase{"PLA-SS400-W1", "", false, peltToStdAnswer("-1", QStringLiteral("PELT内部コードが空です"))},
        StdToPeltCase{"PLA-SS400-W1", "SF-SS400-T2-[1,1]", false,
                      peltToStdAnswer("-1", QStringLiteral("PELT-で始まるコードが必要です"))},
        StdToPeltCase{"PLA-SS400-W1", "PELT-SF-SS400-T2", false,
                      peltToStdAnswer("-1", QStringLiteral("設計対象商品情報が欠落しています"))},
        StdToPeltCase{"PLA-SS400-W1", "PELT-ZZ-SS400-T2-[1,1]", false, peltToStdAnswer("1", {})},
        StdToPeltCase{"PLA-SS400-W1--L2", "PELT-SF-SS400-T2-[1,1]", false, peltToStdAnswer("-1", kPeltEmptyItem)},
        // A standard code without items: no answer at all.
        StdToPeltCase{"PLA-SS400", "PELT-SF-SS400-T2-[1,1]", false, QString()}));

// ---- the sample catalogue ---------------------------------------------------

// Every sample bracket type becomes a code of a family the drawing programs
// know, and comes back unchanged.
TEST(PeltSampleTable, EveryBracketTypeGoesThereAndBack)
{
    // The sample catalogue's table folder under the run folder, rather than the test's own table.
    const QString brixodb = QDir(QString::fromUtf8(samplecatalogue::kRunDir)).filePath(QStringLiteral("brixodb"));
    // Each row: a bracket code, the standard code it should become and the status; the PLA family
    // answers 0, BKB 2.
    const struct {
        const char *pelt, *std, *status;
    } rows[] = {
        {"PELT-SF-SS400-T2.3-A40-B40-C0-[1,910]", "PLA-SS400-W40-L40-T2.3", "0"},
        {"PELT-SL-SS400-T2.3-A40-B50-C30-[1,910]", "BKB-SS400-W40-L50-H30-T2.3", "2"},
        {"PELT-SV-SS400-T2.3-A40-B50-C30-[1,910]", "BKB-SS400-W40-L50-H30-T2.3", "2"},
        {"PELT-SC-SS400-T2-A30-B40-C25-[1,930]", "BKB-SS400-W30-L40-H25-T2", "2"},
        {"PELT-SB-A5052-T2-A30-B40-C0-[1,920]", "PLA-A5052-W30-L40-T2", "0"},
        {"PELT-SK-SS400-T2-A30-B50-C30-[1,920]", "BKB-SS400-W30-L50-H30-T2", "2"},
        {"PELT-MF-SS400-T6-A80-B80-C0-[2,MT0001]", "PLA-SS400-W80-L80-T6", "0"},
        {"PELT-ML-SS400-T9-A80-B100-C60-[2,MT0002]", "BKB-SS400-W80-L100-H60-T9", "2"},
        {"PELT-CF-A5052-T6-A60-B60-C0-[3,CY0001]", "PLA-A5052-W60-L60-T6", "0"},
        {"PELT-CT-SS400-T9-A60-B80-C40-[3,CY0001]", "BKB-SS400-W60-L80-H40-T9", "2"},
        {"PELT-EF-SS400-T9-A60-B80-C0-[3,CY0002]", "PLA-SS400-W60-L80-T9", "0"},
        {"PELT-EL-SS400-T12-A60-B100-C50-[3,CY0002]", "BKB-SS400-W60-L100-H50-T12", "2"},
    };
    for (const auto &row : rows) {
        const QString pelt = QString::fromUtf8(row.pelt);
        // From "-[" to the end, such as -[1,910] for the first row, appended to PELT- and the
        // standard code to form the expected answer.
        const QString bracket = pelt.mid(pelt.indexOf(QStringLiteral("-[")));
        // Each direction gets its own converter, so neither reads CodeRec or PeltValues set by the
        // other.
        TXConvertPeltStd there(brixodb);
        there.ConvPeltToStd(pelt);
        EXPECT_EQ(there.Answer, peltToStdAnswer(row.status, {}, QStringLiteral("PELT-") + QLatin1String(row.std) + bracket))
            << row.pelt;
        TXConvertPeltStd back(brixodb);
        // The way back gets the standard code and the original bracket code, and must give the
        // original bracket code back exactly.
        EXPECT_TRUE(back.ConvStdToPelt(QString::fromUtf8(row.std), pelt)) << row.pelt;
        EXPECT_EQ(back.Answer, peltToPeltAnswer(row.pelt)) << row.pelt;
    }
}

} // namespace
