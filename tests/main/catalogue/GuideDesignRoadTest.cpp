// The road from the navigator to a design tab with our parts page in the
// browser engine: the toolbar's step opens the navigator on its root, a navi
// code shows its page with its cell selected, and the design link opens a
// parts design tab whose page completes the navi code to a full code.
#include "main/catalogue/UnitBrixoGuide.h"
#include "main/catalogue/UnitPartsDisp.h"
#include "main/design/UnitOrun.h"
#include "shared/widgets/HtmlGrid.h"
#include "tests/main/catalogue/GuideFixture.h"
#include "tests/main/design/OrunTabFixture.h"
#include "SampleCatalogue.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <QWebEngineView>

namespace {

class GuideDesignRoad : public OrunTabFixture {
protected:
    void SetUp() override
    {
        AddBrixoGuideScreen(jobs, [this] {
            return guidetest::SampleGuideContext(ini, mru, folder, QString::fromUtf8(samplecatalogue::kRunDir));
        });
        OrunTabFixture::SetUp();
    }

    TOrunScreenContext context() override
    {
        TOrunScreenContext c = OrunTabFixture::context();
        c.Screen.ProgramFolder = QString::fromUtf8(samplecatalogue::kRunDir);
        c.Screen.NaviTanIni = &naviTan;
        return c;
    }

    platform::IniFile naviTan{folder + QStringLiteral("/NaviTan_Data.ini")};
};

TEST_F(GuideDesignRoad, ANaviCodesDesignLinkOpensItsFullCodeOnTheDesignPage)
{
    window->Open(TBrixoScreen::BrixoGuide, {});
    TBrixoNavigator *navigator = window->Navigator();
    ASSERT_TRUE(navigator);
    navigator->SelectNode(0);
    auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
    ASSERT_TRUE(guide);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !guide->Controller().SelTimer().isActive(); }, 2000));

    navigator->FindNaviCode(QStringLiteral("BRG-B6204"));
    EXPECT_EQ(guide->Controller().Pages().CurrentPage(), QStringLiteral("0501"));
    THtmlGrid *grid = guide->PartsDisp()->sgdDetail;
    int col = 0, row = 0;
    ASSERT_TRUE(grid->SelectedCell(col, row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(1, 1));

    // Once the grid is laid out.
    QPoint design(-1, -1);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        design = grid->AnchorPoint(1, 1, QStringLiteral("DE:BRG-B6204"));
        return design.x() >= 0;
    }));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, design);
    ASSERT_EQ(window->TabSet()->Count(), 2);
    auto *orun = qobject_cast<TfrmOrun *>(window->TabSet()->FormAt(1));
    ASSERT_TRUE(orun);
    QString code;
    const bool shown = testsupport::waitUntil(
        [&] {
            code = webwaits::evaluate(*orun->OrunBrowser->page(),
                                      QStringLiteral("typeof Orun === 'undefined' ? '' : Orun.state.sinacd"));
            return code == QStringLiteral("BRG-SUJ2-B6204");
        },
        60000);
    ASSERT_TRUE(shown) << code.toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();
}

} // namespace
