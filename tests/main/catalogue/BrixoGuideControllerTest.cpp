// The navigator's controller over the fixture's tables: category selection
// and breadcrumb, the back history, the searches and the design link.
#include "tests/main/catalogue/GuideFixture.h"
#include "tests/support/TestSupport.h"

namespace guidetest {
namespace {

// An empty subclass so the controller tests share the fixture under the suite name Guide; each
// test calls start() itself.
class Guide : public GuideFixture {};

// The fixture's index rows give 10 nodes in pre-order: 0 the root, 1 to 3 シャフト, ストレート, 溝付き, 4 to 7
// プレート, フラット, 標準, その他, and 8 to 9 ベアリング, ユニット. So "02100-1" lands on 5 rather than on 7, the
// breadcrumb links every level from the root with its absolute index as href, and an unknown code
// keeps the earlier selection.
TEST_F(Guide, CodeWithDoubleZeroSelectsTheParentAndTheBreadcrumbLinksEachLevel)
{
    start();
    ASSERT_EQ(view.nodes, 10);
    guide->SelectCategoryByCode(QStringLiteral("02100-1"));
    EXPECT_EQ(guide->SelectedCategory(), 5);
    EXPECT_EQ(view.selected, 5);
    EXPECT_EQ(view.breadcrumb, QStringLiteral("<A href=\"0\">取扱商品一覧</A> ＞ <A href=\"4\">プレート</A> ＞ "
                                              "<A href=\"5\">フラット</A>"));
    guide->SelectCategoryByCode(QStringLiteral("01101-0"));
    EXPECT_EQ(guide->SelectedCategory(), 3);
    guide->SelectCategoryByCode(QStringLiteral("99999-9"));
    EXPECT_EQ(guide->SelectedCategory(), 3);
}

TEST_F(Guide, BackAfterThreeSelectionsReturnsToTheSecondAndAnEmptyStackDisablesIt)
{
    start();
    EXPECT_FALSE(view.back);
    // Each selection pushes the one it leaves, so the stack becomes 0, 2, 5 and three backs return
    // 5, 2 and then 0.
    for (int index : {2, 5, 8})
        guide->tvBunruiSelect(index);
    EXPECT_TRUE(view.back);
    guide->sbtnBackClick();
    EXPECT_EQ(guide->SelectedCategory(), 5);
    guide->sbtnBackClick();
    guide->sbtnBackClick();
    EXPECT_EQ(guide->SelectedCategory(), 0);
    EXPECT_FALSE(view.back);
    guide->sbtnBackClick();
    EXPECT_EQ(guide->SelectedCategory(), 0);
}

TEST_F(Guide, SelectNodeWaitsForItsTimerAndRunsTheFirstShowWhenItComesFirst)
{
    // Without FormShow, SelectNode shows the tree at once but selects only on its timer, so the
    // selection is still 0 right after and reaches 3 within the wait.
    start(false);
    guide->SelectNode(3);
    EXPECT_EQ(view.nodes, 10);
    EXPECT_EQ(guide->SelectedCategory(), 0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return guide->SelectedCategory() == 3; }, 2000));
    EXPECT_TRUE(view.breadcrumb.contains(QStringLiteral("溝付き")));
}

TEST_F(Guide, AGroupClickIsABackEntryAndBackOnAnotherPageLoadsItsPageFirst)
{
    start();
    ASSERT_TRUE(guide->ShowCatalogPage(QStringLiteral("0101")));
    // The strip cell of the current group, GA on page 0101, carries the " ● " mark.
    EXPECT_TRUE(page.strip.front().Html.contains(QStringLiteral(" ● ")));
    // GC's matrix is MGC; the click records a back entry of kind 2 whose key names GA, the group
    // left.
    guide->Pages().sgdTopAnchorClick(QStringLiteral("GC"), 2);
    EXPECT_EQ(page.grid.MatrixId, QStringLiteral("MGC"));
    ASSERT_FALSE(guide->History().empty());
    EXPECT_EQ(guide->History().back().Key, QStringLiteral("0,GA"));
    EXPECT_EQ(guide->History().back().Kind, 2);
    view.page = QStringLiteral("201");
    guide->sbtnFindPageClick();
    EXPECT_EQ(guide->Pages().CurrentPage(), QStringLiteral("0201"));
    // Back to the category left, then to the group of the first page; each
    // back takes exactly its own entry, also the one that loads a page.
    ASSERT_EQ(guide->History().size(), 2u);
    guide->sbtnBackClick();
    EXPECT_EQ(guide->History().size(), 1u);
    // The last back loads page 0101 again before restoring GA with its matrix and mark, and leaves
    // the controller no longer navigating.
    guide->sbtnBackClick();
    EXPECT_EQ(guide->Pages().CurrentPage(), QStringLiteral("0101"));
    EXPECT_EQ(page.grid.MatrixId, QStringLiteral("MGA"));
    EXPECT_TRUE(page.strip[0].Html.contains(QStringLiteral(" ● ")));
    EXPECT_TRUE(guide->History().empty());
    EXPECT_FALSE(view.back);
    EXPECT_FALSE(guide->Navigating());
    // A group click after back is a back entry again.
    guide->Pages().sgdTopAnchorClick(QStringLiteral("GB"), 1);
    ASSERT_EQ(guide->History().size(), 1u);
    EXPECT_EQ(guide->History().back().Key, QStringLiteral("0,GA"));
}

// One navi code search: the text typed and the page, match list, message and selected cell
// expected; row 0 skips the cell check.
struct NaviCase {
    const char *name;
    const char *typed;
    const char *page;    // shown; empty: none
    QStringList matches; // the match list; empty: none shown
    const char *message; // empty: none
    int row = 0, col = 0;  // the selected cell
};

class NaviSearch : public GuideFixture, public ::testing::WithParamInterface<NaviCase> {};

TEST_P(NaviSearch, ShowsThePageOrTellsWhyNot)
{
    const NaviCase &c = GetParam();
    start();
    guide->FindNaviCode(QString::fromUtf8(c.typed));
    EXPECT_EQ(guide->Pages().CurrentPage(), QString::fromUtf8(c.page));
    EXPECT_EQ(view.matchList, c.matches);
    EXPECT_EQ(view.findCaption, c.matches.isEmpty() ? QString() : QStringLiteral("クリア"));
    EXPECT_EQ(messages().join(u'|'), QString::fromUtf8(c.message));
    if (c.row > 0)
        EXPECT_EQ(page.cell, std::make_pair(c.row, c.col));
    // The navi recent list gains an entry exactly when a page is shown.
    EXPECT_EQ(view.recent[TGuideMru::Navi].isEmpty(), !*c.page);
}

// Case and full-width letters are folded; SFC-9 is reported like a missing code; a trailing *
// matches prefixes and a leading * substrings, listed in table order; a single match shows its
// page without a list.
INSTANTIATE_TEST_SUITE_P(
    Guide, NaviSearch,
    ::testing::Values(NaviCase{"Exact", "PLA-1", "0201", {}, "", 1, 1},
                      NaviCase{"LowerCase", "sfc-2", "0101", {}, "", 1, 2},
                      NaviCase{"FullWidth", "ＳＦＣ－２", "0101", {}, "", 1, 2},
                      NaviCase{"Hidden", "SFC-9", "", {}, "SFC-9は見つかりませんでした。"},
                      NaviCase{"Missing", "XYZ", "", {}, "XYZは見つかりませんでした。"},
                      NaviCase{"Prefix", "SFC*", "0101", {"SFC-1", "SFC-2"}, "", 1, 1},
                      NaviCase{"Substring", "*-1", "0101", {"SFA-1", "SFB-1", "SFC-1", "PLA-1", "TINY-1"}, "", 1, 1},
                      NaviCase{"OneMatchNoList", "pla*", "0201", {}, "", 1, 1},
                      NaviCase{"NoMatch", "*QQ", "", {}, "*QQは見つかりませんでした。"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Guide, TheClearButtonEndsTheMatchListAndASearchFromOutsideStartsAfresh)
{
    start();
    guide->FindNaviCode(QStringLiteral("SFC*"));
    ASSERT_EQ(view.matchList.size(), 2);
    // The list's drop-down comes later than the list itself, hence the wait for one
    // DropDownMatchList call.
    EXPECT_TRUE(testsupport::waitUntil([&] { return view.dropDowns == 1; }, 2000));
    guide->MatchListChoose(QStringLiteral("SFC-2"));
    EXPECT_EQ(page.cell, std::make_pair(1, 2));
    // A new search from outside the list hides it and puts the button caption back, even while a
    // list is open.
    guide->FindNaviCode(QStringLiteral("PLA-1"));
    EXPECT_TRUE(view.matchList.isEmpty());
    EXPECT_EQ(view.findCaption, QStringLiteral("検索"));
    EXPECT_EQ(guide->Pages().CurrentPage(), QStringLiteral("0201"));
}

TEST_F(Guide, PageSearchFormatsFourDigitsAndAnUnknownPageLeavesTheFormInFront)
{
    start();
    // "7" becomes page "0007", whose title comes from the page table and which joins the page
    // recent list.
    view.page = QStringLiteral("7");
    guide->sbtnFindPageClick();
    EXPECT_EQ(guide->Pages().CurrentPage(), QStringLiteral("0007"));
    EXPECT_EQ(page.title, QStringLiteral("小物"));
    EXPECT_EQ(view.recent[TGuideMru::Page], QStringList{"0007"});
    // The page's category is selected by its code, "00" or not.
    EXPECT_EQ(view.selected, 7);
    // With the finder in front, an unknown page only adds a message and leaves the display as it
    // was.
    view.display = TGuideDisplay::Finder;
    view.page = QStringLiteral("55");
    guide->sbtnFindPageClick();
    EXPECT_EQ(view.display, TGuideDisplay::Finder);
    EXPECT_EQ(messages().last(), QStringLiteral("55ページは、見つかりませんでした。"));
}

struct DesignCase {
    const char *name;
    const char *code;
    QStringList calls;
    const char *message;
};

class DesignLink : public GuideFixture, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(DesignLink, OpensTheDesignTabOnTheOrderCodeOrRefusesIt)
{
    const DesignCase &c = GetParam();
    start();
    guide->OpenDesign(QString::fromUtf8(c.code));
    EXPECT_EQ(work.calls, c.calls);
    EXPECT_EQ(messages().join(u'|'), QString::fromUtf8(c.message));
}

// The code is upper-cased before the design form opens; a "#" is refused with a message naming it
// and no work-link call.
INSTANTIATE_TEST_SUITE_P(Guide, DesignLink,
                         ::testing::Values(DesignCase{"OrderCode", "sfc-2", {"orun SFC-2"}, ""},
                                           DesignCase{"Refused", "SF#1", {}, "入力したコードに不正な文字が含まれています→\"#\""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Guide, LayoutAndRecentListsPersist)
{
    start();
    // With an empty settings file the layout starts at 220 by 200.
    EXPECT_EQ(view.layout, std::make_pair(220, 200));
    guide->FindNaviCode(QStringLiteral("PLA-1"));
    // FormClose saves the view's fixed sizes, 240 and 180, and the recent list, which the second
    // start() reads back from the registry.
    guide->FormClose();
    EXPECT_EQ(ini.readInteger(QStringLiteral("BrixoGuide"), QStringLiteral("tvFavoriteWidth"), 0), 240);
    EXPECT_EQ(ini.readInteger(QStringLiteral("BrixoGuide"), QStringLiteral("tvFavoHeight"), 0), 180);
    start();
    EXPECT_EQ(view.recent[TGuideMru::Navi], QStringList{"PLA-1"});
}

} // namespace
} // namespace guidetest
