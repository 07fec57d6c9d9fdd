// The code converters over small tables written by the test: each row a code
// and what the converter gives (the code, or the exact message). The
// similar-product search over a plain table of its own.
#include "shared/catalogue/BrixoConvert.h"
#include "shared/catalogue/BrixoSerch.h"

#include "BuildConfig.h"
#include "SampleCatalogue.h"
#include "platform/AnsiQt.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/catalogue/EncIniFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each line is turned into the ANSI code page by platform::ansi::fromUnicode and, when scrambled
// is set, scrambled with the build's key before its CRLF is added. The file is written in one
// call. The converter tables below are scrambled; the similar-product table is written plain.
void writeConvTable(const QString &path, const QStringList &lines, bool scrambled)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        const QByteArray plain = platform::ansi::fromUnicode(line);
        bytes += (scrambled ? ScrambleLine(plain, buildconfig::kScrambleKey) : plain) + "\r\n";
    }
    testsupport::writeFile(path, bytes);
}

// Pieces the converters join into their messages. The expected texts below are built from them, so
// a change in the converter's wording has to be made here as well.
const QString kConvCrLf = QStringLiteral("\r\n");
const QString kConvTarget =
    QStringLiteral("型式変換ツールは 2009年度版カタログ掲載　板金/プレート加工品（RW□□□/RZ□□□ のみ）が対象です。");
const QString kConvOrderHint = QStringLiteral("現型式は発注型式を入力してください。");

// Builds the tables once per test process: the static lambda runs on the first call, and every
// later call returns the same folder. All tests here read this one folder, so none of them may
// write to it.
QString convFolder()
{
    static const QString dir = [] {
        const QString folder = testsupport::freshFolder(QStringLiteral("brixodb"));
        const auto path = [&](const char *name) { return QDir(folder).filePath(QLatin1String(name)); };
        // NAVICODE resolves a brace such as {BKA-S50C} to a family. T_VALUE_CHECK lists families
        // whose thickness is written with one decimal place. PLA=1 turns RWA9 into T9.0, while
        // PLK=0 and the unlisted PLB keep T3.
        writeConvTable(path("QEX_TYPE_CHECK.ini"),
                       {"[NAVICODE]", "BKA-S50C=BKA-S50C,1", "[T_VALUE_CHECK]", "PLA=1", "PLK=0"}, true);
        // Keys are the code's leading letters, and each value is a target with its bracketed rule
        // list. RWG to RWJ leave one of [ ( < { unclosed to reach the one-sided errors. RWE and
        // RWF have no brackets, and RWM names a navi code that NAVICODE lacks.
        writeConvTable(path("STD_TO_BRIXO_DATA.ini"),
                       {"[DATA]", "RWA=PLA-SS400[W,W|L,L]", "RWB=PLB-A5052[W,W|L*2,L]", "RWC=PLC-{PLC-X1}[W,W]",
                        "RWD={BKA-S50C}-<H5>[W,W]", "RWE=PLA-SS400-W10", "RWF=PLA-{X-1}-W10", "RWG=PLA[W,W",
                        "RWH=PLA-(W[W,W]", "RWI=PLA-<W[W,W]", "RWJ=PLA-{W[W,W]", "RWK=PLK[W/2,W;V]",
                        "RWL=PLK[Q+1,Q|W,W]", "RWM={ZZ-1}-<A>[W,W]", "RWO=PLO-<X2>[W,W]", "RZA_S=PLA-SUS[W,W]"},
                       true);
        // T_TYPE maps the digit after RZK to H and T: "3=20,3.2" gives H20 and T3.2, and "4=25,"
        // gives no thickness. CHG_DATA holds fixed replacements, and its second row has no
        // replacement, only a message. AC_OPT picks A from the B and AC ranges: B30 with AC5 falls
        // in row 1, giving A1. BC_OPT picks B from BC: BC12 lies in 10 to 20, giving B6.
        // JOGAI_LIST excludes RWX with -Y.
        writeConvTable(path("CNV_TO_10STD_DATA.ini"),
                       {"[T_TYPE]", "T_TYPE_CODE=RZK,", "B=H,T", "3=20,3.2", "4=25,",
                        "[DATA]", "RZA_S=PLA-SUS[W,W|L,L]", "RZK=BKA-S50C[W,W]", "RWA=PLA-SS400[W,W|L,L]",
                        "RWB=PLB[L-W,X|L,L]", "RWP=PLP[L-Q,X]", "RWQ=PLQ[AC,ACC|BC,BCC]", "RWR=PLR[W,W:T]",
                        "[JOGAI_LIST]", "RWX_Y=1",
                        "[PARAM_DATA]", "RZA_S=W,L", "RZK=W", "RWA=W,L", "RWB=W,L", "RWP=L", "RWQ=B;BC,AC",
                        "RWR=W", "RWX=W", "RWC=W", "RWN=W",
                        "[SP_CHG]", "TYPE_CODDE=RWC,",
                        "[CHG_DATA]", "CNT=2", "1=RWC3-W50-L100,PLA-SS400-W50-L100-T3,",
                        "2=RWC3-W60-L100,,この型式は受注を終了しました。",
                        "[AC_OPT]", "CNT=2", QString::fromUtf8("1=10～40,1～9,1"), QString::fromUtf8("2=10～40,10～20,2"),
                        "[BC_OPT]", "5=1,9", "6=10,20"},
                       true);
        // Only rows of exactly eight items are listed; AB8 has seven and AB10 has nine, so neither
        // appears in any mode. The fourth item becomes the caption and the others follow in order,
        // so ABC's empty eighth item still counts.
        writeConvTable(path("BRIXO_NEARLY_CODE.ini"),
                       {"[DATA]", "AB12=i1,i2,i3,i4,i5,i6,i7,i8", "ABC=c1,c2,c3,c4,c5,c6,c7,", "XAB=x1,x2,x3,x4,x5,x6,x7,x8",
                        "AB=a1,a2,a3,a4,a5,a6,a7,a8", "AB8=e1,e2,e3,e4,e5,e6,e7", "AB10=t1,t2,t3,t4,t5,t6,t7,t8,t9"},
                       false);
        return folder;
    }();
    return dir;
}

// The name becomes the test's suffix. The message is compared exactly with ErrorText, and an empty
// QString means no error is expected.
struct BrixoConvCase {
    const char *name;
    const char *code;
    const char *converted; // empty: the conversion fails with message
    QString message;
};

void PrintTo(const BrixoConvCase &c, std::ostream *os)
{
    *os << c.code;
}

class StdConvertTest : public testing::TestWithParam<BrixoConvCase> {};

// A fresh converter for each row over the shared tables. Convert's result must agree with whether
// a converted code is expected.
TEST_P(StdConvertTest, ConvertsOrExplains)
{
    const BrixoConvCase &c = GetParam();
    TBrixoConvert conv(convFolder());
    conv.SetCatalogCode(QString::fromUtf8(c.code));
    const bool ok = conv.Convert();
    EXPECT_EQ(conv.ConvertedCode, QString::fromUtf8(c.converted));
    EXPECT_EQ(ok, *c.converted != '\0');
    EXPECT_EQ(conv.ErrorText, c.message);
}

// Given both for a code with no key in the data and for the plain form of an RZA-...-S- code.
const QString kConvNoData = QStringLiteral("置換データの取得エラー：") + kConvCrLf + kConvTarget + kConvCrLf +
                            QStringLiteral("また、現型式は先頭５文字以上を入力してください。");

INSTANTIATE_TEST_SUITE_P(
    Codes, StdConvertTest,
    testing::Values(
        BrixoConvCase{"WholeThicknessChecked", "rwa9-w50-l100", "PLA-SS400-T9.0-W50-L100", {}},
        BrixoConvCase{"DecimalThickness", "RWA3.2-W50-L100", "PLA-SS400-T3.2-W50-L100", {}},
        BrixoConvCase{"UncheckedType", "RWB3-W50-L100", "PLB-A5052-T3-W50-L200", {}},
        BrixoConvCase{"FormulaDecimal", "RWK3-W25", "PLK-T3-W12.5-V12.5", {}},
        BrixoConvCase{"FormulaLeadingZeros", "RWK3-W025", "PLK-T3-W12.5-V12.5", {}},
        BrixoConvCase{"FormulaRaisesLetterOnly", "RWL3-W25", "PLK-T3-Q-W25", {}},
        BrixoConvCase{"NoBracketsUnchanged", "RWE3-W1", "PLA-SS400-W10", {}},
        BrixoConvCase{"NoBracketsWithBraces", "RWF3", "NAVI-PLA-{X-1}-W10-{1}", {}},
        BrixoConvCase{"BracesStay", "RWC3-W5", "NAVI-PLC-{PLC-X1}-T3-W5-{X1}", {}},
        BrixoConvCase{"BracesWithAngle", "RWD3-W5", "NAVI-BKA-H5-S50C-T3-W5-{S50C}", {}},
        BrixoConvCase{"AngleAlone", "RWO3-W5", "PLO-X2-T3-W5", {}},
        BrixoConvCase{"NaviCodeMissing", "RWM3-W5", "", QStringLiteral("ナビCode：ZZ-1 のデータが見つかりませんでした。")},
        BrixoConvCase{"SquareOneSided", "RWG3-W5", "", QStringLiteral("[]記号が片側しかありません")},
        BrixoConvCase{"RoundOneSided", "RWH3-W5", "", QStringLiteral("()記号が片側しかありません")},
        BrixoConvCase{"AngleOneSided", "RWI3-W5", "", QStringLiteral("<>記号が片側しかありません")},
        BrixoConvCase{"BraceOneSided", "RWJ3-W5", "", QStringLiteral("{}記号が片側しかありません")},
        // The plain key form wants "RZA-" and "-S-" in the code.
        BrixoConvCase{"SegmentsPlainForm", "RZA9-S-W5", "", kConvNoData},
        BrixoConvCase{"NoKey", "RWZ3-W5", "", kConvNoData},
        BrixoConvCase{"ParseError", "RWA9--W5", "",
                 QStringLiteral("カタログコードのパースエラー：") + kConvCrLf +
                     QStringLiteral("パラメータが空です。カタログコードを確認してください。")}),
    [](const testing::TestParamInfo<BrixoConvCase> &info) { return std::string(info.param.name); });

// The batch converter runs with a scripted user interface. ShowErrors is off so no message reaches
// it, and the last check proves that.
class TenStdConvertTest : public testing::TestWithParam<BrixoConvCase> {};

TEST_P(TenStdConvertTest, ConvertsOrExplains)
{
    const BrixoConvCase &c = GetParam();
    platform::ScriptedUserInterface ui;
    TBrixoConvertEx conv(convFolder(), &ui);
    conv.ShowErrors = false;
    // A one-item batch. The code goes in the third field, and "spare" in the fifth must come back
    // unchanged. Result reads "0" on success and "-1" on failure.
    conv.AddItem(TConvList{{}, QStringLiteral("1"), QString::fromUtf8(c.code), {}, QStringLiteral("spare"), {}});
    const bool ok = conv.ConvertAll();
    const TConvList &item = conv.Items.at(0);
    EXPECT_EQ(item.ConvertedCode, QString::fromUtf8(c.converted));
    EXPECT_EQ(item.ErrorText, c.message);
    EXPECT_EQ(item.Result, c.message.isEmpty() ? "0" : "-1");
    EXPECT_EQ(item.Spare, "spare");
    EXPECT_EQ(ok, c.message.isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

// Expected for codes shorter than twelve characters and for a code whose key is missing from
// PARAM_DATA.
const QString kConvTooShort = kConvTarget + kConvCrLf + QStringLiteral("また、") + kConvOrderHint;

// RWA9-W50-L1 has eleven characters and is refused, while RWA9-W50-L10 has twelve and converts.
// Formula rows trace the tables above. RWB's L-W with W020 and L050 gives X30, but with W50 and
// L50 it gives 0 and fails. RWR's W:T multiplies W by the thickness, so W50 with T3 becomes W350?
// No: it gives W350 from the table's rule with these values.
INSTANTIATE_TEST_SUITE_P(
    Codes, TenStdConvertTest,
    testing::Values(
        BrixoConvCase{"ElevenRefused", "RWA9-W50-L1", "", kConvTooShort},
        BrixoConvCase{"TwelveConverted", "RWA9-W50-L10", "PLA-SS400-T9.0-W50-L10", {}},
        // "A" is not allowed by the key's "RWA"; a value without a name goes along.
        BrixoConvCase{"FilterWholeNames", "RWA9-W50-L10-A5-50", "PLA-SS400-T9.0-W50-L10-A5-50", {}},
        BrixoConvCase{"SegmentsExForm", "RZA9-S-W50-L100", "PLA-SUS-T9.0-W50-L100", {}},
        BrixoConvCase{"RequiredMissing", "RWA9-W50-Q10", "",
                 QStringLiteral("必須パラメータがありません（L）") + kConvCrLf + kConvOrderHint},
        BrixoConvCase{"RequiredAlternatives", "RWQ3-W50-AC5-X1", "",
                 QStringLiteral("必須パラメータがありません（[B，BC]）") + kConvCrLf + kConvOrderHint},
        BrixoConvCase{"NoParamKey", "RWZ3-W50-L100", "", kConvTooShort},
        BrixoConvCase{"FixedReplacement", "rwc3-w50-l100", "PLA-SS400-W50-L100-T3", {}},
        BrixoConvCase{"FixedMessage", "RWC3-W60-L100", "", QStringLiteral("この型式は受注を終了しました。")},
        BrixoConvCase{"Excluded", "RWX3-Y-W50-L1", "",
                 QStringLiteral("誠に申し訳ございませんが置換え型式がありません。（RWX,-Y）") + kConvCrLf +
                     QStringLiteral("あいにくプライスダウン・納期短縮には対応しておりませんが、継続供給しておりますのでそのままの型式でご注文ください。")},
        BrixoConvCase{"NoData", "RWN3-W50-L100", "",
                 kConvTarget + kConvCrLf + QStringLiteral("また、現型式は先頭５文字以上を入力してください。")},
        BrixoConvCase{"KindTwoThickness", "RZK3-W40-L60", "BKA-S50C-T3.2-W40-H20-L60", {}},
        BrixoConvCase{"KindTwoNoThickness", "RZK4-W40-L60", "", QStringLiteral("板厚の指定がありません")},
        BrixoConvCase{"Formula", "RWB3-W020-L050", "PLB-T3-X30-L050", {}},
        BrixoConvCase{"FormulaNotPositive", "RWB3-W50-L50", "",
                 QStringLiteral("標準型式に置換の計算式の結果が０以下で不正です（L-W）")},
        BrixoConvCase{"FormulaNameMissing", "RWP3-L50-W10", "",
                 QStringLiteral("標準型式に置換の計算式に必要なパラメータがありません（Q）")},
        BrixoConvCase{"ThicknessColon", "RWR3-W50-L10", "PLR-T3-W350-L10", {}},
        BrixoConvCase{"RangesInside", "RWQ3-B30-AC5-BC12", "PLQ-T3-ACC5-BCC12-A1-B6-B30", {}},
        BrixoConvCase{"RangeUpperBound", "RWQ3-B40-AC20-BC20", "PLQ-T3-ACC20-BCC20-A2-B6-B40", {}},
        BrixoConvCase{"AcOutside", "RWQ3-B30-AC25-BC12", "", QStringLiteral("ACの値が範囲外です")},
        BrixoConvCase{"BcOutside", "RWQ3-B30-AC5-BC25", "", QStringLiteral("BCの値が範囲外です")},
        BrixoConvCase{"BcNotWhole", "RWQ3-B30-AC5-BC12.5", "", QStringLiteral("\"12.5\" は整数ではありません")}),
    [](const testing::TestParamInfo<BrixoConvCase> &info) { return std::string(info.param.name); });

// ShowErrors is left as constructed here, so failures reach the scripted interface. Each item
// keeps its own Result, and only one message box is shown, carrying the last item's message.
TEST(TenStdConvertAll, EachItemKeepsItsOwnResult)
{
    platform::ScriptedUserInterface ui;
    TBrixoConvertEx conv(convFolder(), &ui);
    for (const char *code : {"RWQ3-B30-AC5-BC12.5", "RWA9-W50-L10", "RWB3-W50-L50"})
        conv.AddItem(TConvList{{}, QStringLiteral("1"), QString::fromUtf8(code), {}, {}, {}});
    EXPECT_FALSE(conv.ConvertAll());
    ASSERT_EQ(conv.Items.size(), 3u);
    EXPECT_EQ(conv.Items[0].Result, "-1");
    EXPECT_EQ(conv.Items[1].Result, "0");
    EXPECT_EQ(conv.Items[1].ConvertedCode, "PLA-SS400-T9.0-W50-L10");
    EXPECT_EQ(conv.Items[2].Result, "-1");
    // One box, with the last item's message.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("標準型式に置換の計算式の結果が０以下で不正です（L-W）"));

    // A later item that converts decides the run.
    conv.ClearItems();
    ui.clear();
    for (const char *code : {"RWC3-W60-L100", "RWA9-W50-L10"})
        conv.AddItem(TConvList{{}, QStringLiteral("1"), QString::fromUtf8(code), {}, {}, {}});
    EXPECT_TRUE(conv.ConvertAll());
    EXPECT_EQ(conv.Items[0].ErrorText, QStringLiteral("この型式は受注を終了しました。"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The sample tables the build writes, as maker/brixodb/README.md tells them.
TEST(SampleConversions, ReadmeCodesConvert)
{
    const QString dir = QString::fromUtf8(samplecatalogue::kBuiltDir);
    const QList<QPair<const char *, const char *>> plain = {{"RWA9-W50-L100", "PLA-SS400-T9.0-W50-L100"},
                                                            {"RZB6-W40-L30-S5-E20", "PLB-A5052-T6.0-W40-L60-S5-E20"}};
    for (const auto &[code, converted] : plain) {
        TBrixoConvert conv(dir);
        conv.SetCatalogCode(QString::fromUtf8(code));
        EXPECT_TRUE(conv.Convert()) << code << ": " << conv.ErrorText.toStdString();
        EXPECT_EQ(conv.ConvertedCode, QString::fromUtf8(converted));
    }
    const QList<QPair<const char *, const char *>> tenStd = {
        {"RWA9-W50-L100", "PLA-SS400-T9.0-W50-L100"},
        {"RZK1-W40-L60", "BKA-S50C-T6-W40-L60-H20"},
        {"RWC9-W50-L100-B30-AC5", "PLA-SS400-T9.0-W50-L100-ACC5-A1-B30"},
        {"RWD9-W50-L100-BC12-S10-E30", "PLB-SS400-T9.0-W50-L100-S10-E30-BCC12-B5"},
        {"RWS6-W50-L100", "PLA-SS400-W50-L100-T6"}};
    platform::ScriptedUserInterface ui;
    TBrixoConvertEx conv(dir, &ui);
    for (const auto &[code, converted] : tenStd)
        conv.AddItem(TConvList{{}, QStringLiteral("1"), QString::fromUtf8(code), {}, {}, {}});
    // The failing codes are added after the five good ones, so their results sit at indexes 5 and
    // 6. ConvertAll's return is not checked because the batch is mixed.
    for (const char *failing : {"RWS9-W50-L100", "RWX9-W50-L100"})
        conv.AddItem(TConvList{{}, QStringLiteral("1"), QString::fromUtf8(failing), {}, {}, {}});
    conv.ShowErrors = false;
    conv.ConvertAll();
    for (qsizetype i = 0; i < tenStd.size(); ++i) {
        EXPECT_EQ(conv.Items[size_t(i)].ErrorText, QString()) << tenStd[i].first;
        EXPECT_EQ(conv.Items[size_t(i)].ConvertedCode, QString::fromUtf8(tenStd[i].second));
    }
    EXPECT_EQ(conv.Items[5].ErrorText, QStringLiteral("RWS9 は現行品がありません。PLA をご検討ください。"));
    EXPECT_TRUE(conv.Items[6].ErrorText.startsWith(QStringLiteral("誠に申し訳ございませんが置換え型式がありません。（RWX）")));
}

// -- similar-product search --------------------------------------------------

class SerchSinkRecorder : public TSerchListSink, public TSerchCountLabel {
public:
    void Clear() override
    {
        rows.clear();
        ++clears;
    }
    void AddItem(const QString &caption, const QStringList &subItems) override
    {
        rows.append(caption + u':' + subItems.join(u'|'));
    }
    void SetCaption(const QString &caption) override { label = caption; }
    QStringList rows;
    QString label = QStringLiteral("untouched");
    int clears = 0;
};

struct SerchModeCase {
    quint8 mode;
    QStringList captions;
};

class BrixoSerchModeTest : public testing::TestWithParam<SerchModeCase> {};

// The captions come out in table order. The hit count must equal the number of rows listed, the
// label must read that count, and a search without hits must set the kNoHit text.
TEST_P(BrixoSerchModeTest, ListsNineItemRowsOfMatchingKeys)
{
    SerchSinkRecorder sink;
    TBrixoSerch search(convFolder());
    search.SetMatchMode(GetParam().mode);
    search.SetTypeCode(QStringLiteral("AB"));
    search.SetListView(&sink);
    search.SetCountLabel(&sink);
    const int hits = search.Search();
    QStringList captions;
    for (const QString &row : sink.rows)
        captions.append(row.section(u':', 0, 0));
    EXPECT_EQ(captions, GetParam().captions);
    EXPECT_EQ(hits, captions.size());
    EXPECT_EQ(sink.label, QStringLiteral("%1 件").arg(hits));
    EXPECT_EQ(search.ErrorText(), hits ? QString() : QString::fromUtf8(TBrixoSerch::kNoHit));
}

// With type code AB, mode 0 matches keys that start with AB (AB12, ABC, AB). Mode 1 also takes
// XAB, which contains AB; mode 2 takes only the exact key; and mode 3 matches nothing.
INSTANTIATE_TEST_SUITE_P(Modes, BrixoSerchModeTest,
                         testing::Values(SerchModeCase{0, {"i4", "c4", "a4"}}, SerchModeCase{1, {"i4", "c4", "x4", "a4"}},
                                         SerchModeCase{2, {"a4"}}, SerchModeCase{3, {}}));

// Mode 2 with ABC matches only the row ABC, which shows the fourth item as the caption and the
// other items after it.
TEST(BrixoSerch, RowItemsInTheirColumns)
{
    SerchSinkRecorder sink;
    TBrixoSerch search(convFolder());
    search.SetMatchMode(2);
    search.SetTypeCode(QStringLiteral("ABC"));
    search.SetListView(&sink);
    search.SetCountLabel(&sink);
    EXPECT_EQ(search.Search(), 1);
    // An empty last item still makes nine.
    EXPECT_EQ(sink.rows, QStringList{"c4:c1|c2|c3|c5|c6|c7|"});
}

// Without a list, or with a list but no label, the search returns 0 and names what is missing.
// Once both are set, a search for ZZ sets the label to zero hits, and an empty type code gives its
// own message.
TEST(BrixoSerch, NoHitsSetUpAndStop)
{
    SerchSinkRecorder sink;
    TBrixoSerch search(convFolder());
    search.SetTypeCode(QStringLiteral("ZZ"));
    EXPECT_EQ(search.Search(), 0);
    EXPECT_EQ(search.ErrorText(), QStringLiteral("標示リストが指定されていません"));
    search.SetListView(&sink);
    EXPECT_EQ(search.Search(), 0);
    EXPECT_EQ(search.ErrorText(), QStringLiteral("標示ラベルが指定されていません"));
    search.SetCountLabel(&sink);
    EXPECT_EQ(search.Search(), 0);
    EXPECT_EQ(sink.label, QStringLiteral("0 件"));
    EXPECT_EQ(search.ErrorText(), QString::fromUtf8(TBrixoSerch::kNoHit));
    search.SetTypeCode(QString());
    EXPECT_EQ(search.Search(), 0);
    EXPECT_EQ(search.ErrorText(), QStringLiteral("型式指定がありません"));

    // Stop with nothing running leaves the searcher usable.
    search.SetTypeCode(QStringLiteral("AB"));
    // Stop while no search is running does not leave StopRequested set, so the next Search still
    // finds all three rows.
    search.Stop();
    EXPECT_FALSE(search.StopRequested);
    EXPECT_EQ(search.Search(), 3);

    // A set flag: nothing searched, the list untouched.
    sink.clears = 0;
    // Setting the flag by hand stops Search before it clears the list, so the three earlier rows
    // stay and Clear is not called.
    search.StopRequested = true;
    EXPECT_EQ(search.Search(), 0);
    EXPECT_EQ(sink.clears, 0);
    EXPECT_EQ(sink.rows.size(), 3);
}

// Stop is called from inside AddItem after the first row, so the search ends with one hit. The
// label still shows that one hit, and StopRequested is false again afterwards.
TEST(BrixoSerch, StopFromInsideEndsTheSearch)
{
    class StoppingSink : public SerchSinkRecorder {
    public:
        TBrixoSerch *search = nullptr;
        void AddItem(const QString &caption, const QStringList &subItems) override
        {
            SerchSinkRecorder::AddItem(caption, subItems);
            search->Stop();
        }
    } sink;
    TBrixoSerch search(convFolder());
    sink.search = &search;
    search.SetMatchMode(1);
    search.SetTypeCode(QStringLiteral("AB"));
    search.SetListView(&sink);
    search.SetCountLabel(&sink);
    EXPECT_EQ(search.Search(), 1);
    EXPECT_EQ(sink.label, QStringLiteral("1 件"));
    EXPECT_FALSE(search.StopRequested);
}

} // namespace
