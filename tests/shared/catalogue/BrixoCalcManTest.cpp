// Catalogue codes into parameters and weights: one table of codes over the
// sample weight table with a few test families added, each row also checked
// with the table read anew at every step; the sample families once more
// through CalcPartWeight over the catalogue the build wrote.
#include "shared/catalogue/BrixoCalcMan.h"

#include "BuildConfig.h"
#include "SampleCatalogue.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/records/CommParts.h"
#include "shared/text/BrixoError.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

namespace {

const QString kTable = QStringLiteral("BRIXO_CALC_DATA.ini");

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Writes the lines scrambled as the catalogue tool does.
void writeScrambled(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += ScrambleLine(platform::ansi::fromUnicode(line), buildconfig::kScrambleKey) + "\r\n";
    testsupport::writeFile(path, bytes);
}

// The sample weight table with test families added at the top of its
// sections: TST (#3 times the gravity), RND (#3 as it stands), TWK ("WK"
// twice), TPH (#12 and #4), TPX (#4 and #5 of a three-item code) and
// malformed entries.
QString testCatalogue()
{
    static const QString dir = [] {
        const QMap<QString, QStringList> extra{
            {"TYPES", {"TST=T1", "RND=R", "TWK=W2", "TPH=P12", "TPX=PX", "EMP=,1", "NOF=NOPE"}},
            {"MATE_DUP", {"ONE=3.0"}},
            {"MATE", {"SUS=2", "BADG=abc", "A5052=9.99", "ONE=5"}},
            {"BEARING", {"BAD=heavy", "NEG=-3"}},
            {"CALC_FORM", {"T1=#3*WK", "R=#3", "W2=WK+WK", "P12=#12*100+#4", "PX=#4+#5"}},
        };
        const QString source = QDir(u8(samplecatalogue::kSourceDir)).filePath(kTable);
        QStringList lines;
        for (const QString &line : QString::fromUtf8(testsupport::readFile(source)).split(u'\n')) {
            const QString trimmed = line.trimmed();
            lines.append(trimmed);
            if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
                lines.append(extra.value(trimmed.mid(1, trimmed.size() - 2)));
        }
        const QString folder = testsupport::freshFolder(QStringLiteral("brixodb"));
        writeScrambled(QDir(folder).filePath(kTable), lines);
        return folder;
    }();
    return dir;
}

QString paramsText(const TCataLogCodeRec &rec)
{
    QStringList items;
    for (const TParam &p : rec.Params)
        items.append(p.Name + u'=' + p.Value);
    return items.join(u'|');
}

QString weightClassText(const TCataLogCodeRec &rec)
{
    return QStringList{rec.FormulaId, rec.Gravity, rec.MaterialGroup}.join(u',') +
           (rec.IsBearing ? QStringLiteral(",bearing") : QString());
}

struct WeightCase {
    const char *code;
    int weight;
    const char *error = "";              // ErrorText afterwards
    const char *params = nullptr;        // "NAME=VALUE|...", nullptr: unchecked
    const char *resolved = nullptr;      // the formula evaluated, nullptr: unchecked
    const char *weightClass = nullptr;   // "formula id,gravity,group[,bearing]"
    bool sample = false;                 // a family of the sample catalogue
};

const char *const kEmptyItem = "カタログコードのパースエラー：パラメータが空です。カタログコードを確認してください。";

const WeightCase kCases[] = {
    // The examples the rules are written with, the rounding rows first.
    {"RND-S45C-2.0", 2},
    {"RND-S45C-3.0", 4},
    {"RND-S45C-2.5", 3},
    {"RND-S45C-99998.6", 99999},
    {"RND-S45C-99999.4", 0, "重量計算エラー：計算結果が不正です：100000", nullptr, "99999.4"},
    {"abc-def", 0, "重量係数取得エラー：ナビコードの重量区分データがありません", "ABC= |DEF= "},
    {"TST-SUS-50", 100, "", "TST= |SUS= |=50", "50*2", "T1,2,AL"},
    {"A--B", 0, kEmptyItem},
    {"A-B-", 0, kEmptyItem},
    {"PLA-SS400", 0, "比重取得エラー：パラメータの数不足しています：2", "PLA= |SS=400", nullptr, nullptr, true},
    {"GRA-S45C-M3-Z20-T15", 319, "", nullptr, "PI/4*((M*Z)^2-12.5^2)*T*7.85/1000", "103,7.85,AL", true},
    {"TWK-S45C-1", 0, "重量計算エラー：計算式実行でエラー：7.85+WK"},
    {"TPH-S45C-1-2-3-4-5-6-7-8-9-10", 1002, "", nullptr, "10*100+2"},
    {"BRG-SUJ2-B6204ZZ", 110, "", "BRG= |SUJ=2|B=6204ZZ", "", "901,7.83,AL,bearing", true},
    {"PLA-A5052-W50-L100-T9", 121, "", nullptr, "W*L*T*2.68/1000", "201,2.68,RE", true},
    {"BKA-A5052-W40-L60-H30", 195, "", nullptr, "W*L*H*2.70/1000", "301,2.70,AL", true},
    {"TST SUS\t50", 100, "", "TST= |SUS= |=50"},
    {"TST,,SUS", 0, kEmptyItem},
    {"TST-SUS-\"5 0\"", 0, "重量計算エラー：計算式実行でエラー：5 0*2", "TST= |SUS= |=5 0"},

    // Every sample family.
    {"SFA-S45C-D20-L150", 370, "", "SFA= |S=45C|D=20|L=150", "PI*(D/2)^2*L*7.85/1000", "101,7.85,AL", true},
    {"SFA-SUS304-D10-L100", 63, "", nullptr, nullptr, nullptr, true},
    {"SFA-SUJ2-D30-L200", 1107, "", nullptr, nullptr, nullptr, true},
    {"sfb-s45c-d20-l150-p12-f25", 331, "", nullptr, "PI/4*(D^2*(L-F)+P^2*F)*7.85/1000", nullptr, true},
    {"SFC-S45C-D20-L150-M8-Q15", 359, "", nullptr, "PI/4*(20^2*150-2*8^2*15)*7.85/1000", nullptr, true},
    {"PLA-SS400-W50-L100-T9", 354, "", nullptr, nullptr, nullptr, true},
    {"PLB-SS400-W50-L100-T9-S10-E30", 334, "", nullptr, nullptr, nullptr, true},
    {"BKA-S50C-W40-L60-H30", 566, "", nullptr, nullptr, nullptr, true},
    {"BKA-A7075-W40-L60-H30", 202, "", nullptr, nullptr, nullptr, true},
    {"BKB-SS400-W40-L60-H30-T10", 283, "", nullptr, nullptr, nullptr, true},
    {"GRA-S45C-M1-Z30-T10", 52, "", nullptr, "PI/4*((M*Z)^2-8^2)*T*7.85/1000", nullptr, true},
    {"GRA-S45C-M1.5-Z20-T10", 50, "", "GRA= |S=45C|M=1.5|Z=20|T=10", nullptr, nullptr, true},
    {"GRA-POM-M0.5-Z40-T5", 3, "", nullptr, nullptr, "103,1.41,AL", true},
    {"BRG-SUJ2-B6200", 32, "", nullptr, nullptr, nullptr, true},
    {"BRG-SUJ2-B6204", 106, "", nullptr, nullptr, nullptr, true},

    // Failures of each step.
    {"", 0},
    {"50-S45C-1", 0, "重量係数取得エラー：ナビコードが空です", "=50|S=45C|=1"},
    {"EMP-S45C-1", 0, "重量係数取得エラー：ナビコードの重量区分値がありません"},
    {"SFA-XYZ-D20-L150", 0, "比重取得エラー：比重のデータがありません：XYZ", nullptr, nullptr, nullptr, true},
    {"TST-ONE-50", 0, "比重取得エラー：比重のデータがありません：ONE"},
    {"NOF-S45C-1", 0, "重量計算エラー：計算式が見つかりませんでした：NOPE"},
    {"TST-BADG-50", 0, "重量計算エラー：計算式実行でエラー：50*abc"},
    {"TPX-S45C-7", 0, "重量計算エラー：計算式実行でエラー：#4+#5"},
    {"SFA-S45C-D20", 0, "重量計算エラー：計算式実行でエラー：PI*(D/2)^2*L*7.85/1000", nullptr, nullptr, nullptr,
     true},
    {"RND-S45C-0", 0, "重量計算エラー：計算結果が不正です：0"},
    {"RND-S45C-0.3", 1},
    {"BRG-SUJ2-B6300", 0, "重量計算エラー：ベアリング重量が不正です：", nullptr, nullptr, nullptr, true},
    {"BRG-SUJ2-BAD", 0, "重量計算エラー：ベアリング重量が不正です：heavy"},
    {"BRG-SUJ2-NEG", -2}, // a stored negative weight has no range test
    {"TST-SUS-12H", 36, "", nullptr, "12H*2"}, // values other than decimal numbers stay as typed

    // Mended: leading zeros would make octal numbers, a name-only bearing
    // item would look for a key ending in a blank.
    {"TST-SUS-0100", 200, "", "TST= |SUS= |=0100", "100*2"},
    {"PLA-SS400-W050-L100-T9", 354, "", nullptr, nullptr, nullptr, true},
    {"SFC-S45C-D020-L0150-M8-Q15", 359, "", nullptr, "PI/4*(20^2*150-2*8^2*15)*7.85/1000", nullptr, true},
    {"BRG-SUJ2-HK", 5, "", "BRG= |SUJ=2|HK= ", nullptr, nullptr, true},
};

void PrintTo(const WeightCase &c, std::ostream *os)
{
    *os << '"' << c.code << '"';
}

class WeightTable : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WeightTable, ParsesAndWeighs)
{
    const WeightCase &c = GetParam();
    const QString code = u8(c.code);
    if (c.params) {
        TCataLogCodeRec rec;
        QString error;
        EXPECT_TRUE(ParseCatalogCode(code, rec, 1, error));
        EXPECT_EQ(paramsText(rec), u8(c.params));
        EXPECT_EQ(rec.ParamCount, int(rec.Params.size()));
    }
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared table" : "table read at every step");
        TBrixoWtCalc calc(testCatalogue());
        calc.ShareTables = shared;
        EXPECT_EQ(calc.CalcWeight(code), c.weight);
        EXPECT_EQ(calc.ErrorText, u8(c.error));
        if (c.resolved) {
            EXPECT_EQ(calc.ResolvedFormula, u8(c.resolved));
        }
        if (c.weightClass) {
            EXPECT_EQ(weightClassText(calc.CodeRec), u8(c.weightClass));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, WeightTable, ::testing::ValuesIn(kCases));

TEST(CalcPartWeight, WeighsTheSampleFamiliesFromTheBuiltCatalogue)
{
    const QString built = u8(samplecatalogue::kBuiltDir);
    int rows = 0;
    for (const WeightCase &c : kCases) {
        if (!c.sample)
            continue;
        ++rows;
        QString error = QStringLiteral("untouched");
        EXPECT_EQ(brixo::CalcPartWeight(u8(c.code), error, built), c.weight) << c.code;
        EXPECT_EQ(error, c.weight > 0 ? QStringLiteral("untouched") : u8(c.error)) << c.code;
    }
    EXPECT_GT(rows, 15);
    QString error = QStringLiteral("untouched");
    EXPECT_EQ(brixo::CalcPartWeight(QString(), error, built), 0);
    EXPECT_EQ(error, QStringLiteral("untouched"));
}

TEST(ParseCatalogCode, KindZeroKeepsTheFirstValueAsThickness)
{
    TCataLogCodeRec rec;
    rec.Gravity = QStringLiteral("left over");
    QString error = QStringLiteral("left over");
    ASSERT_TRUE(ParseCatalogCode(QStringLiteral("t9-ss400-w50x"), rec, 0, error));
    EXPECT_EQ(error, QStringLiteral("数値が不正です")); // "50x" is no number, yet the parse goes on
    EXPECT_EQ(rec.Kind, 0);
    EXPECT_EQ(rec.Code, QStringLiteral("T9-SS400-W50X"));
    EXPECT_EQ(rec.NaviCode, QStringLiteral("T"));
    EXPECT_EQ(rec.Thickness, QStringLiteral("9"));
    EXPECT_TRUE(rec.Gravity.isEmpty());
    EXPECT_EQ(rec.ParamCount, 3);
    EXPECT_EQ(rec.Params[2].Index, 3);

    ASSERT_TRUE(ParseCatalogCode(QStringLiteral("t9-ss400-w50"), rec, 1, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(rec.Kind, 1);
    EXPECT_TRUE(rec.Thickness.isEmpty());

    // Only ASCII letters are upper-cased; no items at all is no error text.
    ASSERT_TRUE(ParseCatalogCode(QStringLiteral("sfa-ａｂ"), rec, 1, error));
    EXPECT_EQ(rec.Code, QStringLiteral("SFA-ａｂ"));
    EXPECT_FALSE(ParseCatalogCode(QStringLiteral(" \t "), rec, 1, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(rec.ParamCount, 0);
}

// Nothing of a table outlives a calculation: an edit counts at the next one.
TEST(WeightCalc, AChangedTableCountsAtTheNextCalculation)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("brixodb"));
    const QString path = QDir(dir).filePath(kTable);
    const auto write = [&](const char *gravity) {
        writeScrambled(path, {"[TYPES]", "TST=T1", "[MATE]", u8("SUS=") + u8(gravity), "[CALC_FORM]", "T1=#3*WK"});
    };
    write("2");
    TBrixoWtCalc calc(dir);
    EXPECT_EQ(calc.CalcWeight(QStringLiteral("TST-SUS-50")), 100);
    write("3");
    EXPECT_EQ(calc.CalcWeight(QStringLiteral("TST-SUS-50")), 150);
    EXPECT_EQ(calc.Formula, QStringLiteral("#3*WK"));
    EXPECT_EQ(calc.ResolvedFormula, QStringLiteral("50*3"));
    EXPECT_EQ(calc.CalcWeight(QStringLiteral("TST-XYZ-50")), 0);
    EXPECT_TRUE(calc.Formula.isEmpty()); // not the last code's formula
}

TEST(WeightCalc, AnUnreadableTableEndsWithItsMessage)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("brixodb"));
    ASSERT_TRUE(QDir(dir).mkdir(kTable)); // a folder where the table should be
    QString expected;
    try {
        TEncMemIniFile table(QDir(dir).filePath(kTable));
    } catch (const std::exception &e) {
        expected = ErrorMessageOf(e);
    }
    ASSERT_FALSE(expected.isEmpty());
    TBrixoWtCalc calc(dir);
    EXPECT_EQ(calc.CalcWeight(QStringLiteral("SFA-S45C-D20-L150")), 0);
    EXPECT_EQ(calc.ErrorText, expected);
    EXPECT_EQ(calc.CalcWeight(QStringLiteral("A--B")), 0); // the code is read before the table
    EXPECT_EQ(calc.ErrorText, u8(kEmptyItem));
}

} // namespace
