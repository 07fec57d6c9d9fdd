// The catalogue page over the fixture's tables: the early stop, groups and
// their strip, multi-code cells and their selection, the axes swap, the
// hidden state and the product links.
#include "main/catalogue/PartsDispCells.h"
#include "tests/main/catalogue/GuideFixture.h"

namespace guidetest {
namespace {

// Fixture for the page controller tests. The tables, start(), page, view, messages() and guide all
// come from GuideFixture, and every test here writes its tables with table() before it calls
// start().
class Pages : public GuideFixture {
protected:
    // Shortcut to the controller held by guide; every test here calls start() before the first
    // use.
    TPartsDispController &pages() { return guide->Pages(); }
};

// With only the fixture's own tables, looking up SFC-2 lands in the third of three groups. Its
// strip entry carries the filled mark and the others the hollow one, and the grid, the selected
// cell and the title are those of that group.
TEST_F(Pages, ACodeInTheThirdGroupMarksItsColumnAndSelectsItsCell)
{
    start();
    // An empty page name together with a code makes the controller find the page from the code.
    ASSERT_TRUE(pages().ShowPageOrCode(QString(), QStringLiteral("SFC-2")));
    EXPECT_TRUE(page.stripVisible);
    ASSERT_EQ(page.strip.size(), 3u);
    EXPECT_TRUE(page.strip[2].Html.contains(QStringLiteral(" ● ")));
    EXPECT_TRUE(page.strip[0].Html.contains(QStringLiteral(" ○ ")));
    EXPECT_EQ(page.grid.MatrixId, QStringLiteral("MGC"));
    EXPECT_EQ(page.cell, std::make_pair(1, 2));
    EXPECT_EQ(page.title, QStringLiteral("シャフト"));
    // The breadcrumb numbers its links 0 to 3, one link per level.
    EXPECT_EQ(view.breadcrumb, QStringLiteral("<A href=\"0\">取扱商品一覧</A> ＞ <A href=\"1\">シャフト</A> ＞ "
                                              "<A href=\"2\">ストレート</A> ＞ <A href=\"3\">溝付き</A>"));
    // The page's own group clicks leave no back entries.
    EXPECT_EQ(guide->History().size(), 1u);
    EXPECT_EQ(guide->History().back().Kind, 0);
}

// The navicode table is read in file order, and reading stops at the first row of another page.
// A-1 is taken, B-1 belongs to 0101 and ends the read, so A-2 is never seen even though it is on
// page 0201.
TEST_F(Pages, ReadingAPageStopsAfterItsOwnRows)
{
    table("PARTS_NAVICODE_TBL.ini", {"[NAVICODE]", "A-1=\"0201\",A,0,,0,M0201,1,1,,a,,1,0,0,,",
                                     "B-1=\"0101\",B,0,,0,M0201,1,2,,b,,1,0,0,,",
                                     "A-2=\"0201\",A,0,,0,M0201,1,3,,c,,1,0,0,,"});
    start();
    ASSERT_TRUE(pages().LoadPage(QStringLiteral("0201")));
    ASSERT_EQ(pages().Page().Navis.size(), 1u);
    EXPECT_EQ(pages().Page().Navis[0].NaviCode, QStringLiteral("A-1"));
    EXPECT_FALSE(page.stripVisible);
}

// Three codes share cell (1, 1). The entries are ordered by their code text, so G-10 comes before
// G-2 and G-3, and searching G-3 selects index 2, the third entry.
TEST_F(Pages, AMultiCodeCellSortsByTextAndMarksTheSearchedCode)
{
    table("PARTS_NAVICODE_TBL.ini", {"[NAVICODE]", "G-2=\"0201\",G,1,,0,M0201,1,1,,歯車,二,2,0,3,,",
                                     "G-10=\"0201\",G,1,,0,M0201,1,1,,歯車,十,10,0,0,,",
                                     "G-3=\"0201\",G,1,,0,M0201,1,1,,歯車,三,3,0,12,,"});
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QString(), QStringLiteral("G-3")));
    // CellState gives the cell's hidden state text. Parsing it yields the entry list and the
    // selected index, or nothing when the text is not a state.
    const auto state = partscells::ParseProductState(pages().CellState(1, 1));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Selected, 2);
    ASSERT_EQ(state->Entries.size(), 3u);
    EXPECT_EQ(state->Entries[0].first, QStringLiteral("G-10"));
    EXPECT_EQ(state->Entries[1].first, QStringLiteral("G-2"));
    // Each entry pairs its code with its event icon number, here the 12 from the G-3 row.
    EXPECT_EQ(state->Entries[2], std::make_pair(QStringLiteral("G-3"), QStringLiteral("12")));
    const QString html = page.At(1, 1)->Html;
    // The selected entry gets the red filled mark, and its select link carries its index, 2.
    EXPECT_TRUE(html.contains(QStringLiteral("<FONT color=\"red\"> ● </FONT><A href=\"クリックして選択2\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("evt_icon12.jpg")));
    EXPECT_EQ(page.grid.RowHeights.at(1), 261 + 24);
}

// One row of the selection table below: which entry is clicked, and which icon the cell must show
// afterwards.
struct SelectCase {
    const char *name;
    int entry;
    const char *icon; // the cell's event icon afterwards; empty: none
};

// Runs TheCellFollowsTheChosenEntry once per SelectCase, on the Pages fixture.
class EntrySelection : public Pages, public ::testing::WithParamInterface<SelectCase> {};

// The cell holds G-1, G-2 and G-3 with icons 0, 4 and 15. Clicking the select link with an index
// rebuilds the cell around that entry: index 1 picks G-2 and shows evt_icon4.jpg, while index 0
// picks G-1, whose 0 leaves no icon at all.
TEST_P(EntrySelection, TheCellFollowsTheChosenEntry)
{
    const SelectCase &c = GetParam();
    table("PARTS_NAVICODE_TBL.ini", {"[NAVICODE]", "G-1=\"0201\",G,1,,0,M0201,1,1,,歯車,,1,0,0,,",
                                     "G-2=\"0201\",G,1,,0,M0201,1,1,,歯車,,2,0,4,,",
                                     "G-3=\"0201\",G,1,,0,M0201,1,1,,歯車,,3,0,15,,"});
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QStringLiteral("0201"), QString()));
    // The anchor text is the select prefix followed by the entry index, the same form the cell's
    // own links carry.
    pages().sgdDetailAnchorClick(1, 1, QStringLiteral("クリックして選択") + QString::number(c.entry));
    const auto state = partscells::ParseProductState(pages().CellState(1, 1));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Selected, c.entry);
    const QString html = page.At(1, 1)->Html;
    EXPECT_EQ(html.count(QStringLiteral("evt_icon")), *c.icon ? 1 : 0);
    if (*c.icon)
        EXPECT_TRUE(html.contains(QStringLiteral("evt_icon%1.jpg").arg(QString::fromUtf8(c.icon))));
    // Whatever entry is chosen, exactly one filled mark stays in the cell.
    EXPECT_EQ(html.count(QStringLiteral(" ● ")), 1);
    // The design link follows the selection. The entries are G-1 to G-3 in that order, so index n
    // opens G-(n+1).
    EXPECT_TRUE(html.contains(QStringLiteral("DE:G-%1").arg(c.entry + 1)));
}

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Pages, EntrySelection,
                         ::testing::Values(SelectCase{"IconInserted", 1, "4"}, SelectCase{"TwoDigits", 2, "15"},
                                           SelectCase{"IconRemoved", 0, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The grid has two columns C1 and C2 and two rows R1 and R2, with P-1 at (1, 1) and P-2 at (1, 2).
// One press of the swap button exchanges the labels and moves P-2 to (2, 1); a second press puts
// everything back.
TEST_F(Pages, SwapExchangesLabelsAndPlacesAndASecondPressRestoresThem)
{
    table("PARTS_MATRIX_TBL.ini", {"[MATRIX]", "CNT=4", "1=M0201,0,1,C1", "2=M0201,0,2,C2", "3=M0201,1縦軸,1,R1",
                                   "4=M0201,1縦軸,2,R2"});
    table("PARTS_NAVICODE_TBL.ini", {"[NAVICODE]", "P-1=\"0201\",P,0,,0,M0201,1,1,,a,,1,0,0,,",
                                     "P-2=\"0201\",P,0,,0,M0201,1,2,,b,,1,0,0,,"});
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QStringLiteral("0201"), QString()));
    EXPECT_EQ(page.grid.ColLabels, (QStringList{"C1", "C2"}));
    ASSERT_TRUE(page.At(1, 2));
    pages().sbtnChgXYClick();
    EXPECT_TRUE(pages().Swapped());
    EXPECT_EQ(page.grid.ColLabels, (QStringList{"R1", "R2"}));
    EXPECT_EQ(page.grid.RowLabels, (QStringList{"C1", "C2"}));
    EXPECT_TRUE(page.At(2, 1));
    EXPECT_FALSE(page.At(1, 2));
    pages().sbtnChgXYClick();
    EXPECT_EQ(page.grid.ColLabels, (QStringList{"C1", "C2"}));
    EXPECT_TRUE(page.At(1, 2));
    // Closing writes FDispChged as true to the ini, even though the second press restored the
    // axes.
    pages().FormCloseQuery();
    EXPECT_TRUE(ini.readBool(QStringLiteral("frmPartsDisp"), QStringLiteral("FDispChged"), false));
}

// With nothing at (1, 1), the swap is recorded but the grid is not redrawn. P-2 stays at (1, 2)
// until the page is shown again, which places it at (2, 1).
TEST_F(Pages, SwapOnAnEmptyFirstCellTakesEffectAtTheNextPage)
{
    table("PARTS_NAVICODE_TBL.ini", {"[NAVICODE]", "P-2=\"0201\",P,0,,0,M0201,1,2,,b,,1,0,0,,"});
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QStringLiteral("0201"), QString()));
    pages().sbtnChgXYClick();
    EXPECT_TRUE(pages().Swapped());
    EXPECT_TRUE(page.At(1, 2));
    ASSERT_TRUE(pages().ShowPageOrCode(QStringLiteral("0201"), QString()));
    EXPECT_TRUE(page.At(2, 1));
}

// Page 0101 needs group GB, which this group table lacks. The page therefore fails with one
// message for the group and one for the page, whose name is shown as 101 without the leading zero.
TEST_F(Pages, AMissingGroupAbortsThePageWithItsMessage)
{
    table("PARTS_GROUP_TBL.ini", {"[GROUP]", "GA=0101,1,第一,,0,0,1"});
    start();
    EXPECT_FALSE(pages().ShowPageOrCode(QStringLiteral("0101"), QString()));
    EXPECT_EQ(messages(), (QStringList{"グループID=GB がありません", "101ページは、見つかりませんでした。"}));
}

// GA and GB both ask for position 2 and GC asks for 9. GA keeps 2, GB takes the first free
// position, 1, and GC comes last, so the strip reads GB, GA, GC.
TEST_F(Pages, ClashingPositionsTakeTheFirstFreeColumn)
{
    table("PARTS_GROUP_TBL.ini", {"[GROUP]", "GA=0101,1,第一,,0,0,2", "GB=0101,2,第二,,0,0,2", "GC=0101,3,第三,,0,0,9"});
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QStringLiteral("0101"), QString()));
    ASSERT_EQ(page.strip.size(), 3u);
    EXPECT_EQ(page.strip[0].State, QStringLiteral("GB"));
    EXPECT_EQ(page.strip[1].State, QStringLiteral("GA"));
    EXPECT_EQ(page.strip[2].State, QStringLiteral("GC"));
    // The group at position 1 is shown first.
    EXPECT_EQ(page.grid.MatrixId, QStringLiteral("MGB"));
}

// Name and text fields are HTML-escaped before they go into the cell, so tags and ampersands show
// as text.
TEST_F(Pages, CatalogueTextIsEscaped)
{
    table("PARTS_NAVICODE_TBL.ini", {"[NAVICODE]", "E-1=\"0201\",E,0,,0,M0201,1,1,,\"<b>&\",\"a<i>\",1,0,0,,"});
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QStringLiteral("0201"), QString()));
    const QString html = page.At(1, 1)->Html;
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("a&lt;i&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&")));
}

// The state text is the selected index, the entry count, then code;icon pairs separated by commas.
// Index 1 of two entries gives 1;2;G-10;0,G-2;12, whose selected code is G-2.
TEST(PartsCells, HiddenStateRoundTripsAndReadsFromTheCellText)
{
    partscells::TProductState s;
    s.Selected = 1;
    s.Entries = {{"G-10", "0"}, {"G-2", "12"}};
    const QString text = partscells::EncodeProductState(s);
    EXPECT_EQ(text, QStringLiteral("1;2;G-10;0,G-2;12"));
    EXPECT_EQ(partscells::ParseProductState(text), s);
    EXPECT_EQ(partscells::SelectedCode(text), QStringLiteral("G-2"));
    // CellText joins the cell HTML and the hidden state, and GetHiddenState gets the state back
    // even with stray tags in the HTML.
    const QString cell = partscells::CellText(TGridCell{1, 1, QStringLiteral("<P>x</Z></P>"), text});
    EXPECT_EQ(partscells::GetHiddenState(cell), text);
    // Text that is not a state parses to nothing, and an index past the entries (5 of 1) yields no
    // code.
    EXPECT_FALSE(partscells::ParseProductState(QStringLiteral("SFA")));
    EXPECT_EQ(partscells::SelectedCode(QStringLiteral("5;1;A;0")), QString());
}

TEST(PartsCells, UrlsEscapeWhatIsNotPlainAndKeepTheRest)
{
    TCellPaths paths;
    paths.DocFolder = QStringLiteral("/opt/brixo/Doc/");
    EXPECT_EQ(paths.Url(QStringLiteral("page/0101_a-b.c~d.jpg")),
              QStringLiteral("file:///opt/brixo/Doc/page/0101_a-b.c~d.jpg"));
    EXPECT_EQ(paths.Url(QStringLiteral("page/a b#%.jpg")), QStringLiteral("file:///opt/brixo/Doc/page/a%20b%23%25.jpg"));
    EXPECT_EQ(paths.Url(QStringLiteral("photo/軸.jpg")), QStringLiteral("file:///opt/brixo/Doc/photo/%E8%BB%B8.jpg"));
}

// One product link case: the anchor clicked, the files expected to open and the message expected,
// with the program folder cut from both.
struct LinkCase {
    const char *name;
    const char *anchor;
    QStringList opened; // below the program folder
    const char *message;
};

class ProductLinks : public Pages, public ::testing::WithParamInterface<LinkCase> {};

// Two PDFs are put under Doc, a catalogue file and a price file. A CT anchor opens the first and a
// YN anchor the second. A YN anchor for SFC-2, whose price file name leads out of the price
// folder, is refused with a not-found message naming that path, and an unknown prefix opens
// nothing and says nothing.
TEST_P(ProductLinks, OpenThePdfOrTellWhy)
{
    const LinkCase &c = GetParam();
    testsupport::writeFile(program + QStringLiteral("/Doc/catalogpdf/P0101.pdf"), "%PDF");
    testsupport::writeFile(program + QStringLiteral("/Doc/Price/P101-P.pdf"), "%PDF");
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QString(), QStringLiteral("SFC-1")));
    const QString anchor = QString::fromUtf8(c.anchor);
    // SFC-2 sits in cell (1, 2), as the first test finds, and SFC-1 in (1, 1), so the click lands
    // in the cell that holds the code.
    pages().sgdDetailAnchorClick(1, anchor.endsWith(u'2') ? 2 : 1, anchor);
    QStringList opened;
    // Opened paths are compared relative to the program folder, without its separator.
    for (const QString &file : this->opened)
        opened << file.mid(program.size() + 1);
    EXPECT_EQ(opened, c.opened);
    // All messages are joined with | and the program folder is removed, so the expected text does
    // not depend on where the test runs.
    EXPECT_EQ(messages().join(u'|').replace(program + u'/', QString()), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ProductLinks,
    ::testing::Values(LinkCase{"Catalogue", "CT:SFC-1", {"Doc/catalogpdf/P0101.pdf"}, ""},
                      LinkCase{"Price", "YN:SFC-1", {"Doc/Price/P101-P.pdf"}, ""},
                      LinkCase{"UnsafeName", "YN:SFC-2", {}, "ファイルが見つかりません：Doc/Price/../x.pdf"},
                      LinkCase{"Other", "ZZ:SFC-1", {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A DE anchor opens the design work for its code. One with no code after the prefix, here on the
// empty cell (1, 5), only brings the message that no code could be got.
TEST_F(Pages, DesignLinkOpensTheSelectedEntryAndAnEmptyCellHasNoCode)
{
    start();
    ASSERT_TRUE(pages().ShowPageOrCode(QString(), QStringLiteral("SFC-1")));
    pages().sgdDetailAnchorClick(1, 1, QStringLiteral("DE:SFC-1"));
    EXPECT_EQ(work.calls, QStringList{"orun SFC-1"});
    pages().sgdDetailAnchorClick(1, 5, QStringLiteral("DE:"));
    EXPECT_EQ(messages(), QStringList{"ナビCodeの取得が出来ませんでした"});
}

} // namespace
} // namespace guidetest
