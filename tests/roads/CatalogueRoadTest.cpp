// The catalogue road: a product name searched from the toolbar's search
// pop-up, a page of the matches opened in the navigator, the design link of
// a product cell clicked where the user sees it, and the design tab on its
// code, which closes untouched without a question; and the navigator's way
// back after two pages.
#include "main/catalogue/UnitBrixoGuide.h"
#include "main/catalogue/UnitPartsDisp.h"
#include "main/catalogue/UnitPartsFind.h"
#include "main/design/UnitOrun.h"
#include "shared/widgets/HtmlGrid.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

namespace roads {
namespace {

class CatalogueRoad : public RoadFixture {
protected:
    // 商品検索 → 商品名検索 with the name: the navigator's finder.
    TfrmBrixoGuide *searchName(const QString &name)
    {
        toolbar("tbtnKensaku", [name](QDialog &popup) {
            auto *edit = popup.findChild<QLineEdit *>(QStringLiteral("edtPartsName"));
            ASSERT_TRUE(edit);
            typeText(edit, name);
            clickButton(popup, QStringLiteral("商品名検索"));
        });
        auto *guide = activeTab<TfrmBrixoGuide>();
        EXPECT_TRUE(guide) << messagesText().toStdString();
        return guide;
    }

    // The finder's page whose title begins so, clicked: the page shown.
    void openFoundPage(TfrmBrixoGuide &guide, const QString &titleStart, const QString &page)
    {
        THtmlGrid &pages = *guide.frmPartsFind->sgdDetail;
        ASSERT_TRUE(testsupport::waitUntil([&] { return pages.isVisible(); }));
        const GridCell cell = findGridCell(pages, [&](const QString &state, const QStringList &links) {
            return state.startsWith(titleStart) && links.contains(page);
        });
        ASSERT_GE(cell.col, 0) << "no page " << titleStart.toStdString();
        ASSERT_TRUE(clickGridLink(pages, cell.col, cell.row, page));
        ASSERT_TRUE(testsupport::waitUntil([&] { return guide.Controller().Pages().CurrentPage() == page; }))
            << guide.Controller().Pages().CurrentPage().toStdString() << "\n"
            << messagesText().toStdString();
    }

    // The back button, pressed while it is enabled: how many presses it took.
    static int backUntilDisabled(TfrmBrixoGuide &guide)
    {
        int presses = 0;
        while (guide.sbtnBack->isEnabled() && presses < 20) {
            QTest::mouseClick(guide.sbtnBack, Qt::LeftButton);
            ++presses;
        }
        return presses;
    }
};

TEST_F(CatalogueRoad, AFoundPagesDesignLinkOpensADesignTabOnItsCode)
{
    TfrmBrixoGuide *guide = nullptr;
    GridCell product;
    TfrmOrun *design = nullptr;
    walk({
        {"商品検索, 商品名検索 シャフト", [&] { ASSERT_TRUE(guide = searchName(QStringLiteral("シャフト"))); }},
        {"the work window at 900 × 600", [&] { resizeWork(900, 600); }},
        {"the page SF-(101)", [&] { openFoundPage(*guide, QStringLiteral("SF-(101) - "), QStringLiteral("0101")); }},
        {"the product cell's 設計",
         [&] {
             THtmlGrid &cells = *guide->frmPartsDisp->sgdDetail;
             ASSERT_TRUE(testsupport::waitUntil([&] {
                 product = findGridCell(cells, [](const QString &, const QStringList &links) {
                     return links.filter(QRegularExpression(QStringLiteral("^DE:SFA"))).size() > 0;
                 });
                 return product.col >= 0;
             }));
             const QString link = product.links.filter(QRegularExpression(QStringLiteral("^DE:SFA"))).first();
             const int before = tabCount();
             ASSERT_TRUE(clickGridLink(cells, product.col, product.row, link))
                 << "the design link cannot be scrolled into the page's view";
             ASSERT_EQ(tabCount(), before + 1) << messagesText().toStdString();
             ASSERT_TRUE(design = activeTab<TfrmOrun>());
         }},
        {"the design page on the code",
         [&] {
             EXPECT_TRUE(pageShows(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd.slice(0, 8)"),
                                   QStringLiteral("SFA-S45C")))
                 << evaluate(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd")).toStdString();
         }},
        {"the page settled, the untouched tab closed",
         [&] {
             waitUntilSettled(*design);
             EXPECT_FALSE(design->Modified);
             const int before = tabCount();
             closeActiveTab();
             EXPECT_EQ(tabCount(), before - 1);
         }},
    });
    EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

// Two pages (the first, a group of it, then the second page by its number),
// back to the first page's group: the way back holds what led there and no
// more, so one more press leads to where the search began.
TEST_F(CatalogueRoad, BackLeavesTheWayBackOneEntryShorter)
{
    TfrmBrixoGuide *guide = nullptr;
    walk({
        {"商品検索, 商品名検索 シャフト", [&] { ASSERT_TRUE(guide = searchName(QStringLiteral("シャフト"))); }},
        {"the page SF-(101)", [&] { openFoundPage(*guide, QStringLiteral("SF-(101) - "), QStringLiteral("0101")); }},
        {"its group 段付きシャフト（おねじ）",
         [&] {
             THtmlGrid &strip = *guide->frmPartsDisp->sgdTop;
             const GridCell group = findGridCell(strip, [](const QString &, const QStringList &links) {
                 return links.contains(QStringLiteral("SFB"));
             });
             ASSERT_GE(group.col, 0);
             ASSERT_TRUE(clickGridLink(strip, group.col, group.row, QStringLiteral("SFB")));
         }},
        {"the navigator's page field with 301",
         [&] {
             typeText(guide->edtPage, QStringLiteral("301"));
             QTest::mouseClick(guide->sbtnFindPage, Qt::LeftButton);
             ASSERT_EQ(guide->Controller().Pages().CurrentPage(), QStringLiteral("0301")) << messagesText().toStdString();
         }},
        {"back to the first page's group",
         [&] {
             // The page field left the search's category first, then the
             // group of the first page.
             int presses = 0;
             while (guide->sbtnBack->isEnabled() && guide->Controller().Pages().CurrentPage() != u"0101"_qs &&
                    presses < 5) {
                 QTest::mouseClick(guide->sbtnBack, Qt::LeftButton);
                 ++presses;
             }
             EXPECT_EQ(presses, 2);
             ASSERT_EQ(guide->Controller().Pages().CurrentPage(), QStringLiteral("0101"));
         }},
    });
    if (HasFatalFailure())
        return;
    // Only the way back to the search's category is left.
    EXPECT_EQ(backUntilDisabled(*guide), 1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

} // namespace
} // namespace roads
