// The conversion road: the top menu's 標準部品から加工部品へ変換, a standard
// plate code typed and 型式置換: a parts tab on the converted code that
// passes the check, is drawn and is saved with its weight, never asked on
// the page; a type without a replacement is told and opens nothing.
#include "main/catalogue/UnitSTDChg.h"
#include "main/core/BrixowMain.h"
#include "main/design/UnitOrun.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

namespace roads {
namespace {

struct Conversion {
    const char *name;
    const char *typed;
    const char *converted; // as the page shows it; empty: no tab opens
    int weight;            // grams, in the saved part
    const char *told;      // what the user is told instead (its beginning)
};

void PrintTo(const Conversion &c, std::ostream *os)
{
    *os << c.name;
}

class ConversionRoad : public RoadFixture, public ::testing::WithParamInterface<Conversion> {};

TEST_P(ConversionRoad, AStandardCodeBecomesAPartThatIsCheckedDrawnAndSaved)
{
    const Conversion &c = GetParam();
    TfrmSTDChg *screen = nullptr;
    TfrmOrun *parts = nullptr;
    int tabsBefore = 0;
    QString path;
    walk({
        {"標準部品から加工部品へ変換",
         [&] {
             auto *open = top().findChild<QPushButton *>(QStringLiteral("sbtnConvStd"));
             ASSERT_TRUE(open && open->isVisible());
             QTest::mouseClick(open, Qt::LeftButton);
             ASSERT_TRUE(screen = activeTab<TfrmSTDChg>()) << messagesText().toStdString();
         }},
        {"the code, 型式置換",
         [&] {
             typeText(screen->findChild<QLineEdit *>(QStringLiteral("edtTypeCD")), QString::fromUtf8(c.typed));
             tabsBefore = tabCount();
             if (!*c.converted)
                 ui.expectBox(QString::fromUtf8(c.told));
             clickButton(*screen, QStringLiteral("型式置換"));
         }},
        {"what opens",
         [&] {
             if (!*c.converted) {
                 EXPECT_EQ(tabCount(), tabsBefore);
                 ASSERT_FALSE(messageTexts().isEmpty());
                 EXPECT_TRUE(messageTexts().last().startsWith(QString::fromUtf8(c.told)))
                     << messagesText().toStdString();
                 return;
             }
             ASSERT_EQ(tabCount(), tabsBefore + 1) << messagesText().toStdString();
             ASSERT_TRUE(parts = activeTab<TfrmOrun>());
             ASSERT_TRUE(pageShows(*parts->OrunBrowser, QStringLiteral("Orun.state.sinacd"),
                                   QString::fromUtf8(c.converted)))
                 << evaluate(*parts->OrunBrowser, QStringLiteral("Orun.state.sinacd")).toStdString();
             EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
         }},
        {"コードチェック",
         [&] {
             if (parts)
                 EXPECT_EQ(checkCode(*parts), QStringLiteral("コードは正しく入力されています。"));
         }},
        {"図面作成", [&] {
             if (parts)
                 makeDrawing(*parts);
         }},
        {"部品保存 with the proposed name", [&] {
             if (parts)
                 path = savePart(*parts);
         }},
    });
    if (HasFatalFailure() || !*c.converted)
        return;

    const brixo::TOrunFILE image = readPartFile(path);
    ASSERT_EQ(image.Parts.size(), 1u) << path.toStdString();
    const brixo::TOrunParts &part = image.Parts.front();
    EXPECT_EQ(part.sinacd.text(), QString::fromUtf8(c.converted));
    EXPECT_EQ(part.checkstatus.ch(), '1');
    EXPECT_EQ(part.weight.get(), c.weight);
    EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

// Weights: the parts page's weight function over the sample's formulas
// (plates W × L × T, slotted plates less the slot, by the material's
// gravity), rounded up.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConversionRoad,
    ::testing::Values(Conversion{"SteelPlate", "RWA9-W50-L100", "PLA-SS400-T9.0-W50-L100", 354, ""},
                      Conversion{"SlottedPlate", "RZB6-W40-L30-S8-E25", "PLB-A5052-T6.0-W40-L60-S8-E25", 36, ""},
                      // Without its slot: the page offers the slot's sizes of
                      // the sample code, after the converted items.
                      Conversion{"SlottedPlateWithoutItsSlot", "RZB6-W40-L30", "PLB-A5052-T6.0-W40-L60-S5-E20", 38,
                                 ""},
                      // No replacement of its type: the conversion's own refusal.
                      Conversion{"ExcludedType", "RWX9-W50-L100", "", 0,
                                 "置換データの取得エラー：\r\n型式変換ツールは 2009年度版カタログ掲載"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace roads
