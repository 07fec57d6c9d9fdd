// The navigator's form in a work window over the run folder's catalogue:
// opened by the toolbar's step, a navi code shows its page with the cell
// selected, the page's grid answers clicks on its rendered links, and the
// design link asks the work window for a design tab on the code.
#include "main/catalogue/UnitBrixoGuide.h"
#include "main/catalogue/UnitPartsDisp.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "shared/status/WorkStatus.h"
#include "shared/widgets/ElidedLabel.h"
#include "shared/widgets/HtmlGrid.h"
#include "tests/main/shell/FakeJobScreens.h"
#include "tests/main/catalogue/GuideWindowFixture.h"
#include "SampleCatalogue.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace guidetest {
namespace {

class GuideForm : public GuideWindowFixture {
protected:
    void addScreens() override
    {
        jobs.Add(TBrixoScreen::Orun, [this](const TBrixoOpenRequest &request, QWidget *owner) -> TBrixoCustomForm * {
            requests.push_back(request);
            return new FakeOrun(QStringLiteral("TfrmOrun"), QStringLiteral("Orun"), log, owner);
        });
    }

    std::vector<TBrixoOpenRequest> requests;
};


TEST_F(GuideForm, ANaviCodeShowsItsPageAndTheDesignLinkOpensADesignTab)
{
    window->Open(TBrixoScreen::BrixoGuide, {});
    TBrixoNavigator *navigator = window->Navigator();
    ASSERT_TRUE(navigator);
    navigator->SelectNode(0);
    auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
    ASSERT_TRUE(guide);
    ASSERT_TRUE(testsupport::waitUntilExposed(guide));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !guide->Controller().SelTimer().isActive(); }, 2000));
    EXPECT_EQ(guide->tvBunrui->topLevelItem(0)->text(0), QStringLiteral("取扱商品一覧"));
    EXPECT_EQ(window->TabSet()->TabCaption(0), QStringLiteral("商品検索"));

    navigator->FindNaviCode(QStringLiteral("BRG-B6204"));
    TfrmPartsDisp *page = guide->PartsDisp();
    EXPECT_EQ(guide->frmDisplay->currentWidget(), page);
    EXPECT_EQ(page->lbPageName->FullText(), QStringLiteral("深溝玉軸受"));
    EXPECT_TRUE(guide->sgdGuide->text().contains(QStringLiteral("深溝玉軸受")));
    int col = 0, row = 0;
    ASSERT_TRUE(page->sgdDetail->SelectedCell(col, row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(1, 1));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();

    // The picture's title is its tooltip; the design link opens a tab.
    // Once the grid is laid out.
    QPoint picture(-1, -1);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        picture = page->sgdDetail->AnchorPoint(1, 1, QStringLiteral("クリックして写真／図形の切り替え"));
        return picture.x() >= 0;
    }));
    EXPECT_EQ(page->sgdDetail->TitleAt(picture), QStringLiteral("BRG-B6204"));
    const QPoint design = page->sgdDetail->AnchorPoint(1, 1, QStringLiteral("DE:BRG-B6204"));
    ASSERT_GE(design.x(), 0);
    QTest::mouseClick(page->sgdDetail->viewport(), Qt::LeftButton, {}, design);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Code, QStringLiteral("BRG-B6204"));
    EXPECT_EQ(requests[0].Sender, guide);
    EXPECT_TRUE(window->IsOrderCode);
    EXPECT_EQ(window->TabSet()->Count(), 2);

    // A right click outside the cells goes back to the root.
    window->TabSet()->Activate(0);
    EXPECT_TRUE(guide->sbtnBack->isEnabled());
    QTest::mouseClick(page->sgdDetail->viewport(), Qt::RightButton, {}, QPoint(page->sgdDetail->viewport()->width() - 5,
                                                                              page->sgdDetail->viewport()->height() - 5));
    EXPECT_EQ(guide->tvBunrui->currentItem()->text(0), QStringLiteral("取扱商品一覧"));
}

// At the work window's own size a product cell under a page's group strip
// is taller than the view: its lower links are reached by scrolling within
// the cell.
TEST_F(GuideForm, AtTheWindowsOwnSizeTheDesignLinkScrollsIntoViewAndOpensADesignTab)
{
    // The window opens maximised; its own place is 900 by 600.
    ASSERT_TRUE(testsupport::waitUntilExposed(window));
    QCoreApplication::processEvents();
    window->showNormal();
    window->resize(900, 600);
    window->Open(TBrixoScreen::BrixoGuide, {});
    auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
    ASSERT_TRUE(guide);
    ASSERT_TRUE(testsupport::waitUntilExposed(guide));
    window->Navigator()->FindNaviCode(QStringLiteral("SFA-S45C"));
    THtmlGrid *grid = guide->PartsDisp()->sgdDetail;
    // Once the grid is laid out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->AnchorPoint(1, 1, QStringLiteral("DE:SFA-S45C")).x() >= 0; }));
    // A page's long name and the favourites' buttons no longer hold the
    // window wider than its own place.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 900);
    EXPECT_LE(window->minimumSizeHint().width(), 900);
    ASSERT_EQ(window->height(), 600);
    const QString design = QStringLiteral("DE:SFA-S45C");
    QPoint at = grid->AnchorPoint(1, 1, design);
    ASSERT_GE(at.x(), 0);
    ASSERT_GT(at.y(), grid->viewport()->height()) << "the link lies in view without scrolling";
    // As the scroll bar's arrow does it, step by step.
    QScrollBar *bar = grid->verticalScrollBar();
    while (!grid->viewport()->rect().contains(at) && bar->value() < bar->maximum()) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        at = grid->AnchorPoint(1, 1, design);
    }
    ASSERT_TRUE(grid->viewport()->rect().contains(at)) << at.y() << " of " << grid->viewport()->height();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Code, QStringLiteral("SFA-S45C"));
    EXPECT_EQ(window->TabSet()->Count(), 2);
}

// A node chosen with the keyboard and then clicked shows its thumbnails
// again, after a page of its own has come to the front meanwhile.
TEST_F(GuideForm, AClickOnTheNodeChosenByKeyboardRerunsItsSelection)
{
    window->Open(TBrixoScreen::BrixoGuide, {});
    auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
    ASSERT_TRUE(guide);
    ASSERT_TRUE(testsupport::waitUntilExposed(guide));
    QTreeWidget *tree = guide->tvBunrui;
    tree->setFocus();
    // The last node shown is the bearing units, the one above it the
    // deep-groove bearings.
    QTest::keyClick(tree, Qt::Key_End);
    QTest::keyClick(tree, Qt::Key_Up);
    QTreeWidgetItem *bearings = tree->currentItem();
    ASSERT_TRUE(bearings);
    ASSERT_EQ(bearings->text(0), QStringLiteral("深溝玉軸受"));
    QWidget *finder = guide->Place(TGuideDisplay::Finder);
    EXPECT_EQ(guide->frmDisplay->currentWidget(), finder);
    for (int round = 0; round < 2; ++round) {
        // A page of that category: the selection stays where it was.
        window->Navigator()->FindNaviCode(QStringLiteral("BRG-B6204"));
        ASSERT_EQ(guide->frmDisplay->currentWidget(), guide->PartsDisp()) << round;
        ASSERT_EQ(tree->currentItem(), bearings) << round;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(bearings).center());
        EXPECT_EQ(guide->frmDisplay->currentWidget(), finder) << round;
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();
}

// The favourites' height and the left area's width come back as the user
// left them, session after session, through the real splitters of the
// work window.
TEST_F(GuideForm, TheFavouritesHeightAndTheLeftWidthComeBackUnchangedEverySession)
{
    const auto splitter = [](TfrmBrixoGuide *guide, Qt::Orientation orientation) -> QSplitter * {
        for (QSplitter *s : guide->findChildren<QSplitter *>())
            if (s->orientation() == orientation)
                return s;
        return nullptr;
    };
    QSize expected; // the left width and the favourites' height
    for (int session = 0; session < 4; ++session) {
        if (session > 0)
            openWindow();
        window->Open(TBrixoScreen::BrixoGuide, {});
        auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
        ASSERT_TRUE(guide);
        ASSERT_TRUE(testsupport::waitUntilExposed(guide));
        // The place is set once more after the first layout.
        QCoreApplication::processEvents();
        const QSize shown(guide->LeftWidth(), guide->FavoritesHeight());
        if (session == 0) {
            // The defaults; the left area is never narrower than its controls.
            EXPECT_GE(shown.width(), 220);
            EXPECT_EQ(shown.height(), 200);
            expected = shown;
        }
        EXPECT_EQ(shown, expected) << session;
        if (session == 1) {
            // The user moves both handles.
            QSplitter *left = splitter(guide, Qt::Horizontal);
            QSplitter *trees = splitter(guide, Qt::Vertical);
            ASSERT_TRUE(left && trees);
            const QList<int> across = left->sizes();
            left->setSizes({across[0] + 30, across[1] - 30});
            const QList<int> down = trees->sizes();
            trees->setSizes({down[0] - 40, down[1] + 40});
            expected += QSize(30, 40);
            ASSERT_EQ(QSize(guide->LeftWidth(), guide->FavoritesHeight()), expected);
        }
        window->CloseTabLater(guide);
        ASSERT_TRUE(testsupport::waitUntil([&] { return window.isNull(); }, 30000)) << session;
        EXPECT_EQ(QSize(ini.readInteger(QStringLiteral("BrixoGuide"), QStringLiteral("tvFavoriteWidth"), 0),
                        ini.readInteger(QStringLiteral("BrixoGuide"), QStringLiteral("tvFavoHeight"), 0)),
                  expected)
            << session;
    }
}

TEST_F(GuideForm, FavouritesSurviveTheTabAndAreShownAgain)
{
    window->Open(TBrixoScreen::BrixoGuide, {});
    auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
    ASSERT_TRUE(guide);
    guide->ShowCatalogPage(QStringLiteral("0401"));
    ASSERT_TRUE(guide->PartsDisp()->sgdDetail->CellState(1, 1).startsWith(QStringLiteral("0;3;GRA-S45C-M2;0,")));
    guide->PartsDisp()->sgdDetail->SelectCell(2, 1);
    guide->Controller().Pages().AddSelectedToFavorites();
    EXPECT_EQ(guide->tvFavorite->topLevelItem(0)->child(0)->text(0),
              QStringLiteral("GRA-POM-M1: 平歯車 [GRA 樹脂平歯車(POM)]"));
    window->CloseTabLater(guide);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isNull() || window->TabSet()->Count() == 0; }, 2000));
    EXPECT_EQ(testsupport::readFile(folder + QStringLiteral("/BRIXOW_Tree.dat")),
              platform::ansi::fromUnicode(QStringLiteral("お気に入り\r\n\tGRA-POM-M1: 平歯車 [GRA 樹脂平歯車(POM)]\r\n")));
}

} // namespace
} // namespace guidetest
