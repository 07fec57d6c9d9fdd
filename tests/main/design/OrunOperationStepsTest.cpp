// The parts of the design screen's operations that need no screen: the price
// window's material list, the error-report address, the DXF request and the
// weight check's text.
#include "main/design/OrunOperationSteps.h"

#include "SampleCatalogue.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/BrixoCalcMan.h"
#include "shared/pages/FlashMessages.h"
#include "shared/records/OrunParts.h"
#include "tests/support/TestSupport.h"

#include "tests/shared/pages/OrunFixtures.h"

#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 literal, so the Japanese texts and codes compare as QString values.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A material table whose SFA block is followed by other types and a late
// SFA key that the scan must not reach.
QString materialTable()
{
    // The lines test the scan's limits: an SFA key in [OTHER] before [DATA], SF- and SFB- keys
    // around the SFA run, and a late SFA key after another type. The expected lists count the
    // lower-case "sfa-" key as SFA.
    const QString path = testsupport::freshFolder("materials") + QStringLiteral("/TB_NAME_MATERIAL_M.ini");
    const QStringList lines = {
        QStringLiteral("; materials"),  QStringLiteral("[OTHER]"),     QStringLiteral("SFA-NOPE=x"),
        QStringLiteral("[DATA]"),       QStringLiteral("SF-S45C=a"),   QStringLiteral("SFA-S45C=b"),
        QStringLiteral("SFA-SUS304=c"), QStringLiteral("sfa-SUJ2=d"),  QStringLiteral("SFB-S45C=e"),
        QStringLiteral("SFA-LATE=f"),   QStringLiteral("PLA-SS400=g"), QStringLiteral("PLA-A5052=h"),
    };
    // Written in the platform's ANSI encoding with CRLF line ends.
    testsupport::writeFile(path, platform::ansi::fromUnicode(lines.join(QStringLiteral("\r\n"))));
    return path;
}

struct MaterialCase {
    const char *orderCode;
    QStringList materials;
};

TEST(MaterialList, TakesTheNaviCodesBlockAndStopsAtItsEnd)
{
    const QString table = materialTable();
    // The text before the first hyphen picks the block. "SFA-S45C-D20-L150" and bare "SFA" give
    // the same three materials, and "PLA" reaches the last two lines of the file. An unknown type,
    // an empty code or a code with a leading hyphen gives an empty list.
    const MaterialCase cases[] = {
        {"SFA-S45C-D20-L150", {"S45C", "SUS304", "SUJ2"}}, // the late SFA key lies past the block
        {"SFA", {"S45C", "SUS304", "SUJ2"}},
        {"SF-S45C-D20", {"S45C"}},             // "SF-" is not "SFA-"
        {"PLA-SS400-W50", {"SS400", "A5052"}}, // a block at the end of the section
        {"SFB-S45C", {"S45C"}},
        {"XYZ-S45C", {}},
        {"-S45C", {}},
        {"", {}},
    };
    for (const MaterialCase &c : cases)
        EXPECT_EQ(orunops::MaterialList(table, u8(c.orderCode)), c.materials) << c.orderCode;
}

TEST(MaterialList, AMissingTableGivesNoMaterials)
{
    // A path in a fresh folder where no table was written.
    EXPECT_TRUE(orunops::MaterialList(testsupport::freshFolder("none") + QStringLiteral("/TB_NAME_MATERIAL_M.ini"),
                                      QStringLiteral("SFA-S45C"))
                    .isEmpty());
}

TEST(MaterialList, TheSampleCatalogueListsEachTypesMaterials)
{
    // Uses the built sample catalogue's table instead of the hand-written one.
    const QString table = u8(samplecatalogue::kBuiltDir) + QStringLiteral("/TB_NAME_MATERIAL_M.ini");
    EXPECT_EQ(orunops::MaterialList(table, QStringLiteral("SFA-S45C-D20-L150")),
              (QStringList{"S45C", "SUS304", "SUJ2"}));
    EXPECT_EQ(orunops::MaterialList(table, QStringLiteral("BKA-S50C-W40")), (QStringList{"S50C", "A7075"}));
}

TEST(ErrorReportCode, TakesTheFirstCodeThePartHas)
{
    struct Case {
        const char *design, *catalogue, *order, *screen, *expected;
    };
    // Each case empties one more field. The design code wins, then the catalogue code, then the
    // order code, and the screen's code comes last. In the second case the order code
    // "B1-SFA-26000001" loses to the catalogue code.
    const Case cases[] = {
        {"NAVI-SFA-{D20}", "SFA-S45C", "B1-SFA-26000001", "SFA", "NAVI-SFA-{D20}"},
        {"", "SFA-S45C", "B1-SFA-26000001", "SFA", "SFA-S45C"},
        {"", "", "SFA-S45C-D20", "SFA", "SFA-S45C-D20"},
        {"", "", "", "SFA", "SFA"},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        brixo::TOrunParts part;
        part.DesignCode.setText(u8(c.design));
        part.catalogcd.setText(u8(c.catalogue));
        part.sinacd.setText(u8(c.order));
        // The expected code labels a failing case.
        EXPECT_EQ(orunops::ErrorReportCode(part, u8(c.screen)), u8(c.expected)) << c.expected;
    }
}

TEST(DxfRequest, ParsesBackToTheDrawingRequestWithTheCodeAsItWas)
{
    orunfixtures::Folder folder;
    // These codes contain percent escapes, markup, quotes and script characters, full-width text
    // and the empty string. Each must parse back unchanged, so escaping can be neither lost nor
    // applied twice.
    const char *codes[] = {"SFA-S45C-D20-L150", "A%26B", "A&B<C>", "50%", "'\");x//", "A%", "寸法-Ｌ１５０", ""};
    for (const char *code : codes) {
        TFlashData data(folder.base);
        ASSERT_TRUE(data.Parse(orunops::DxfRequest(u8(code)))) << code;
        EXPECT_EQ(data.Kind, 0) << code;
        EXPECT_EQ(data.FunctionName, QStringLiteral("ORUN_MakeDrawing"));
        EXPECT_EQ(data.FunctionNo, 53);
        EXPECT_EQ(data.Param(QStringLiteral("sinacd")), u8(code)) << code;
        // A non-empty code gives exactly one parameter, and an empty code gives none.
        EXPECT_EQ(data.Params.size(), *code ? 1 : 0) << "nothing but the code";
    }
}

// Splits on CRLF, the break the weight text uses. A trailing break would add an empty line and
// change the count of five.
std::vector<QString> linesOf(const QString &text)
{
    std::vector<QString> lines;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        lines.push_back(line);
    return lines;
}

TEST(WeightCheckText, ShowsTheWeightOrTheErrorAndTheFourLines)
{
    TBrixoWtCalc calc(u8(samplecatalogue::kBuiltDir));
    // PI*(20/2)^2*150*7.85/1000 comes to about 369.92. The expected 370 shows the weight is
    // rounded, not truncated.
    int grams = calc.CalcWeight(QStringLiteral("SFA-S45C-D20-L150"));
    ASSERT_EQ(grams, 370) << calc.ErrorText.toStdString();
    // The first line holds the weight or the error. The category, the full code, the formula as
    // written and the formula with the density filled in follow it.
    auto lines = linesOf(orunops::WeightCheckText(calc, grams));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], u8("重量＝370 グラム"));
    EXPECT_EQ(lines[1], u8("区分=101"));
    EXPECT_EQ(lines[2], u8("フル型式=SFA-S45C-D20-L150"));
    EXPECT_EQ(lines[3], u8("計算式元=PI*(D/2)^2*L*WK/1000"));
    EXPECT_EQ(lines[4], u8("計算式実=PI*(D/2)^2*L*7.85/1000"));

    // An unknown material makes CalcWeight return 0. The text then starts with the error, and the
    // written formula stays empty.
    grams = calc.CalcWeight(QStringLiteral("SFA-XYZ-D20-L150"));
    ASSERT_EQ(grams, 0);
    lines = linesOf(orunops::WeightCheckText(calc, grams));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], u8("エラー：比重取得エラー：比重のデータがありません：XYZ"));
    EXPECT_EQ(lines[1], u8("区分=101"));
    EXPECT_EQ(lines[2], u8("フル型式=SFA-XYZ-D20-L150"));
    EXPECT_EQ(lines[3], u8("計算式元="));
}

} // namespace
