// The thumbnail finder over the fixture's tables and the real navigator:
// the pages of a category, the name search, the title wrap and the clicks;
// and in the real navigator over the run folder, the sample's pictures.
#include "main/catalogue/GuidePlaces.h"
#include "main/catalogue/UnitPartsFind.h"
#include "main/shell/BrixoTabSet.h"
#include "shared/widgets/HtmlGrid.h"
#include "tests/main/catalogue/GuideFixture.h"
#include "tests/main/catalogue/GuideWindowFixture.h"
#include "tests/support/TestSupport.h"

#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace guidetest {
namespace {

// Stands in for the finder's widgets and keeps whatever the controller hands it, so tests can read
// the strip and page grids as plain data.
class RecordingFinderView : public TPartsFindView {
public:
    // Clears both recorded grids on every reset, so a node without children leaves an empty strip
    // rather than the last node's one; stripShown records whether the controller asked for a strip
    // at all.
    void ResetGrids(bool withStrip) override
    {
        ++resets;
        stripShown = withStrip;
        strip = pages = TFinderGrid{};
    }
    int PageGridWidth() const override { return width; }
    int ScrollBarHeight() const override { return 16; }
    void ShowStrip(const TFinderGrid &grid) override { strip = grid; }
    void ShowPages(const TFinderGrid &grid) override { pages = grid; }
    void FocusPages() override {}

    // The first test expects this width, 16 + 2 * 151 = 318, to give a page grid of two columns; a
    // test can change it to get another column count.
    int resets = 0, width = 16 + 2 * 151;
    bool stripShown = false;
    TFinderGrid strip, pages;
};

// Extends the base fixture's tables with a page table and a navi table whose rows each test leans
// on by number.
class PartsFind : public GuideFixture {
protected:
    // In the page rows, 0202 and 0301 carry 1 in the seventh field and the tests treat both as
    // hidden; 0101 alone carries 1 in the sixth field, which comes back as its icon; the eighth
    // and ninth fields give the title prefix and the caption.
    void writeTables() override
    {
        GuideFixture::writeTables();
        table("PARTS_PAGE_TBL.ini",
              {"[PAGE_NAME]", "CNT=6", "1=\"0101\",\"01101-0\",\"シャフト\",,,1,0,SF,軸の説明",
               "2=\"0102\",\"01100-0\",\"ｼｬﾌﾄ段付き\",,,0,0,,", "3=\"0201\",\"02101-0\",\"ABCプレート\",,,0,0,PL,",
               "4=\"0202\",\"02100-1\",\"隠しプレート\",,,0,1,,", "5=\"0007\",\"02100-1\",\"小物\",,,0,0,,",
               "6=\"0301\",\"03101-0\",\"よそのシャフト\",,,0,1,,"});
        // HID-1 points at the hidden page 0202, which is how the name search still reaches that
        // page; 0301 has no navi row and so stays unfound.
        table("PARTS_NAVICODE_TBL.ini",
              {"[NAVICODE]", "SFA-1=\"0101\",SFA,0,GA,0,MGA,1,1,SFA,軸,,1,0,0,P0101.pdf,P101-P.pdf",
               "HID-1=\"0202\",H,0,,0,M0201,1,1,HID,隠しシャフト,,1,0,0,,",
               "TINY-1=\"0007\",T,0,,0,M0201,1,1,,小物,,1,0,0,,"});
    }

    // The order matters: start() makes the guide, the places need it, the controller needs the
    // places, and the guide only forwards selections once SetFinder has been called.
    void startFinder()
    {
        start();
        places = std::make_unique<TGuidePlaces>(*guide, view);
        finder = std::make_unique<TPartsFindController>(TPartsFindContext{&ui}, finderView, *places);
        guide->SetFinder(finder.get());
    }

    QStringList pageNumbers() const
    {
        QStringList pages;
        for (const TPageInfo &p : finder->Pages())
            pages << p.Page;
        return pages;
    }

    std::vector<int> categoryIndexes() const
    {
        std::vector<int> indexes;
        for (const TCategoryInfo &c : finder->Categories())
            indexes.push_back(c.Index);
        return indexes;
    }

    // Members are destroyed in reverse order, so the controller goes first, before the places and
    // the view it was built on.
    RecordingFinderView finderView;
    std::unique_ptr<TGuidePlaces> places;
    std::unique_ptr<TPartsFindController> finder;
};

TEST_F(PartsFind, ANodeListsItsChildrenAndTheirPagesWithTheDoubleZeroPrefixAndWithoutHiddenPages)
{
    startFinder();
    // フラット (5): 標準 (6) and その他 (7); その他's code 02100-1 lists every "021" page.
    guide->tvBunruiSelect(5);
    EXPECT_EQ(view.display, TGuideDisplay::Finder);
    EXPECT_EQ(categoryIndexes(), (std::vector<int>{6, 7}));
    // 0201 appears twice: once under 標準 through its own code 02101-0, and once under その他, whose
    // code 02100-1 lists every "021" page; 0202 is left out as hidden, and 0007 comes in through
    // its code 02100-1.
    EXPECT_EQ(pageNumbers(), (QStringList{"0201", "0201", "0007"}));
    EXPECT_EQ(finder->Pages()[0].Title, QStringLiteral("PL - ABCプレート"));
    EXPECT_EQ(finder->Pages()[2].Title, QStringLiteral("小物"));
    EXPECT_TRUE(finderView.stripShown);
    EXPECT_EQ(finderView.strip.Header, QStringLiteral("■カテゴリーの一覧 （2件一致）"));
    // The strip's height is fixed by the controller; the test pins the value it hands the view.
    EXPECT_EQ(finderView.strip.FixedHeight, 227);
    EXPECT_EQ(finderView.strip.Cells[1].State, QStringLiteral("02100-1"));
    EXPECT_TRUE(finderView.strip.Cells[1].Html.contains(QStringLiteral("<A href=\"7\"")));
    // Two columns: three pages take two rows.
    EXPECT_EQ(finderView.pages.Cols, 2);
    EXPECT_EQ(finderView.pages.Rows, 2);
    EXPECT_EQ(finderView.pages.Header, QStringLiteral("■ページの一覧 （3件一致） "));
}

TEST_F(PartsFind, ANodeWithoutChildrenListsItsOwnPagesAndShowsNoStrip)
{
    startFinder();
    guide->tvBunruiSelect(3);
    // Node 3 has no children, so the category list is empty and the view is told to show no strip.
    EXPECT_TRUE(finder->Categories().empty());
    EXPECT_FALSE(finderView.stripShown);
    ASSERT_EQ(pageNumbers(), QStringList{"0101"});
    const TPageInfo &p = finder->Pages()[0];
    EXPECT_EQ(p.Index, 3);
    EXPECT_EQ(p.Title, QStringLiteral("SF - シャフト"));
    EXPECT_EQ(p.Caption, QStringLiteral("軸の説明"));
    EXPECT_EQ(p.Icon, QStringLiteral("1"));
    EXPECT_TRUE(finderView.pages.Cells[0].Html.contains(QStringLiteral("evt_icon1.jpg")));
    EXPECT_TRUE(finderView.pages.Cells[0].Html.contains(QStringLiteral("no_data120.jpg")));
}

TEST_F(PartsFind, HiraganaFindsFullAndHalfWidthKatakanaAndAHiddenPageThroughItsNaviRow)
{
    startFinder();
    view.name = QStringLiteral("しゃふと");
    guide->sbtnFindNameClick();
    EXPECT_EQ(view.display, TGuideDisplay::Finder);
    // Sorted by page; 0202 is hidden in the page table but its navi row
    // matches; 0301 is hidden and has no navi row.
    EXPECT_EQ(pageNumbers(), (QStringList{"0101", "0102", "0202"}));
    // Search results carry a different title from category pages: a page with a navi row shows its
    // prefix and the number, here SF-(101); a page found only through its name shows P and the
    // number.
    EXPECT_EQ(finder->Pages()[0].Title, QStringLiteral("SF-(101) - シャフト"));
    EXPECT_EQ(finder->Pages()[1].Title, QStringLiteral("P102 - ｼｬﾌﾄ段付き"));
    EXPECT_EQ(finder->Pages()[2].Title, QStringLiteral("P202 - 隠しプレート"));
    for (const TPageInfo &p : finder->Pages()) {
        EXPECT_EQ(p.Index, -1);
        EXPECT_TRUE(p.Icon.isEmpty());
    }
    // The categories of the hits in code order: 01100-0, 01101-0, 02100-1.
    EXPECT_EQ(categoryIndexes(), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(guide->RecentEntries(TGuideMru::Name), QStringList{"しゃふと"});
    // The real counts: 9 nodes besides the root, 6 page rows, 3 navi rows.
    EXPECT_EQ(view.progressMax, 9 + 6 + 3);
    EXPECT_EQ(view.progressTop, 6 + 3);
    EXPECT_FALSE(view.progressShown);
    EXPECT_TRUE(messages().isEmpty());
}

// message is only checked when pages is empty, so the cases that find something leave it empty.
struct NameSearchCase {
    const char *typed;
    QStringList pages; // empty: nothing found
    const char *message;
};

// Combines the finder fixture with a table of cases, so each case gets fresh tables and a fresh
// controller.
class PartsFindNames : public PartsFind, public ::testing::WithParamInterface<NameSearchCase> {};

TEST_P(PartsFindNames, FoldsWidthAndKanaButNotLetterCase)
{
    startFinder();
    const NameSearchCase &c = GetParam();
    // FindByName returns true exactly when at least one page was found, so its result can be
    // compared against whether the case expects pages.
    EXPECT_EQ(finder->FindByName(QString::fromUtf8(c.typed)), !c.pages.isEmpty());
    EXPECT_EQ(pageNumbers(), c.pages);
    if (c.pages.isEmpty()) {
        EXPECT_TRUE(finder->Categories().empty());
        EXPECT_TRUE(finderView.pages.Cells.empty());
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
    } else {
        EXPECT_TRUE(messages().isEmpty());
    }
    EXPECT_FALSE(view.progressShown);
}

// abc fails because letter case is not folded while full-width ＡＢＣ is; こもの fails because the page
// is named 小物 in kanji, and the message echoes the typed text in its converted half-width form,
// ｺﾓﾉ.
INSTANTIATE_TEST_SUITE_P(
    Table, PartsFindNames,
    ::testing::Values(NameSearchCase{"ABC", {"0201"}, ""}, NameSearchCase{"ＡＢＣ", {"0201"}, ""},
                      NameSearchCase{"abc", {}, "「abc」は見つかりませんでした"},
                      NameSearchCase{"こもの", {}, "「ｺﾓﾉ」は見つかりませんでした"},
                      NameSearchCase{"小物", {"0007"}, ""}, NameSearchCase{"ぷれーと", {"0201"}, ""}));

// The navi table is removed first, so its message comes first; after the page table is removed
// too, the message checked is the last one.
TEST_F(PartsFind, MissingTablesAreToldAndHideTheProgress)
{
    QFile::remove(program + QStringLiteral("/brixodb/PARTS_NAVICODE_TBL.ini"));
    startFinder();
    EXPECT_FALSE(finder->FindByName(QStringLiteral("シャフト")));
    EXPECT_EQ(messages(), QStringList{"PARTS_NAVICODE_TBL.ini ファイルが見つかりません。"});
    EXPECT_TRUE(finder->Pages().empty());
    EXPECT_FALSE(view.progressShown);
    QFile::remove(program + QStringLiteral("/brixodb/PARTS_PAGE_TBL.ini"));
    EXPECT_FALSE(finder->FindByName(QStringLiteral("シャフト")));
    EXPECT_EQ(messages().last(), QStringLiteral("PARTS_PAGE_TBL.ini ファイルが見つかりません。"));
}

TEST_F(PartsFind, APageClickOpensThePageWithABackEntryAndSelectsTheFirstCell)
{
    startFinder();
    guide->tvBunruiSelect(3);
    const size_t before = guide->History().size();
    // Column 0, row 1 is a data cell of the page grid; the anchor text is the page number to open.
    finder->sgdDetailAnchorClick(0, 1, QStringLiteral("0101"));
    EXPECT_EQ(view.display, TGuideDisplay::Page);
    EXPECT_EQ(guide->Pages().CurrentPage(), QStringLiteral("0101"));
    EXPECT_EQ(page.title, QStringLiteral("SF - シャフト"));
    ASSERT_EQ(guide->History().size(), before + 1);
    // The back entry records the category node the finder showed (key 3, kind 0), which is what
    // lets sbtnBackClick return to it.
    EXPECT_EQ(guide->History().back().Key, QStringLiteral("3"));
    EXPECT_EQ(guide->History().back().Kind, 0);
    EXPECT_FALSE(guide->Navigating());
    // The first cell is selected later, not during the click, so the recorded cell is reset to {0,
    // 0} first; otherwise the wait could pass on an older selection.
    page.cell = {0, 0};
    EXPECT_TRUE(testsupport::waitUntil([&] { return page.cell == std::pair<int, int>{1, 1}; }, 2000));
    // Back: the finder's category again.
    guide->sbtnBackClick();
    EXPECT_EQ(view.display, TGuideDisplay::Finder);
    EXPECT_EQ(guide->SelectedCategory(), 3);
}

TEST_F(PartsFind, APageThatDoesNotLoadKeepsTheFinderInFront)
{
    startFinder();
    guide->tvBunruiSelect(3);
    const size_t before = guide->History().size();
    finder->sgdDetailAnchorClick(0, 1, QStringLiteral("0999"));
    EXPECT_EQ(view.display, TGuideDisplay::Finder);
    // The message drops the page number's leading zero: 0999 is reported as 999.
    EXPECT_EQ(messages(), QStringList{"999ページは、見つかりませんでした。"});
    EXPECT_EQ(guide->History().size(), before);
    EXPECT_FALSE(guide->Navigating());
}

TEST_F(PartsFind, AStripClickSelectsItsNodeAndARightClickOutsideGoesBack)
{
    startFinder();
    guide->tvBunruiSelect(5);
    // A strip anchor carries a node index; the node is selected later, hence the wait.
    finder->sgdTopAnchorClick(QStringLiteral("7"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return guide->SelectedCategory() == 7; }, 2000));
    finder->RightClickOutside();
    EXPECT_EQ(guide->SelectedCategory(), 5);
    // An anchor that is not a node index must change nothing; the short wait gives any later
    // selection time to happen before the check.
    finder->sgdTopAnchorClick(QStringLiteral("x"));
    QTest::qWait(150);
    EXPECT_EQ(guide->SelectedCategory(), 5);
}

// name becomes the test's own name through the generator at the end of the table.
struct WrapCase {
    const char *name;
    QString title;
    QString wrapped;
};

class PartsFindWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(PartsFindWrap, BreaksAtTwentySixCp932BytesOnCharacterBoundaries)
{
    EXPECT_EQ(partsfind::WrapTitle(GetParam().title), GetParam().wrapped);
}

// Twenty-five single bytes leave exactly one byte before the break at 26, which the cases use to
// place a double-byte character across it.
const QString kA25 = QString(25, u'a');

INSTANTIATE_TEST_SUITE_P(
    Table, PartsFindWrap,
    ::testing::Values(
        WrapCase{"TwentySixUnchanged", QString(26, u'a'), QString(26, u'a')},
        WrapCase{"DoubleByteAtTwentySix", kA25 + QStringLiteral("あい"), kA25 + QStringLiteral("<BR>あい")},
        // "ぁ" is 82 9F: its trail byte lies in the lead range.
        WrapCase{"TrailByteInTheLeadRange", QString(24, u'a') + QStringLiteral("ぁb"),
                 QString(24, u'a') + QStringLiteral("ぁ<BR>b")},
        WrapCase{"SixtyBytesBreakTwice", QString(60, u'a'),
                 QString(26, u'a') + QStringLiteral("<BR>") + QString(26, u'a') + QStringLiteral("<BR>") +
                     QString(8, u'a')},
        WrapCase{"RestUnderTwentySevenOnce", QString(52, u'a'),
                 QString(26, u'a') + QStringLiteral("<BR>") + QString(26, u'a')},
        WrapCase{"ThirteenDoubleBytesUnchanged", QString(13, u'あ'), QString(13, u'あ')},
        WrapCase{"FourteenDoubleBytes", QString(14, u'あ'), QString(13, u'あ') + QStringLiteral("<BR>あ")},
        // Half-width katakana take one byte each though they are not ASCII.
        WrapCase{"TwentySixHalfWidthUnchanged", QString(26, u'ｱ'), QString(26, u'ｱ')},
        WrapCase{"EscapedAfterWrapping", QString(25, u'a') + QStringLiteral("<&"),
                 QString(25, u'a') + QStringLiteral("&lt;<BR>&amp;")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace guidetest

namespace guidetest {
namespace {

// Every picture an <IMG> of the grid names, as a local path.
QStringList picturesOf(const THtmlGrid &grid)
{
    // The pattern is static so it is compiled once; it takes the first src of each IMG tag up to
    // its closing quote.
    static const QRegularExpression src(QStringLiteral("<IMG src=\"([^\"]+)\""));
    QStringList files;
    // Starts at FirstRow so the header rows are skipped and only data cells are read.
    for (int row = grid.FirstRow(); row < grid.FirstRow() + grid.DataRows(); ++row)
        for (int col = 0; col < grid.DataCols(); ++col)
            for (auto m = src.globalMatch(grid.CellHtml(col, row)); m.hasNext();)
                files << QUrl(m.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"))).toLocalFile();
    return files;
}

class SampleFinder : public GuideWindowFixture {};

// The finder on the real navigator over the run folder: every category of
// the sample shows thumbnails that lie in the run folder as real pictures,
// each its own.
TEST_F(SampleFinder, EveryPictureOfEveryCategoryLiesInTheRunFolder)
{
    window->Open(TBrixoScreen::BrixoGuide, {});
    auto *guide = qobject_cast<TfrmBrixoGuide *>(window->TabSet()->FormAt(0));
    ASSERT_TRUE(guide);
    TfrmPartsFind *finder = guide->PartsFind();
    ASSERT_TRUE(finder);
    const int nodes = guide->Controller().Tree().Count();
    ASSERT_GT(nodes, 10);
    int pictures = 0, pages = 0, strips = 0;
    // Node 0 is the root and is skipped.
    for (int node = 1; node < nodes; ++node) {
        guide->Controller().tvBunruiSelect(node);
        // Nodes that bring up another place than the finder have no thumbnails to check.
        if (guide->frmDisplay->currentWidget() != guide->Place(TGuideDisplay::Finder))
            continue; // a node of the product search page
        pages += int(finder->Controller().Pages().size());
        strips += int(finder->Controller().Categories().size());
        for (const THtmlGrid *grid : {finder->sgdTop, finder->sgdDetail})
            for (const QString &file : picturesOf(*grid)) {
                ++pictures;
                EXPECT_FALSE(QImage(file).isNull()) << node << " " << file.toStdString();
                EXPECT_FALSE(file.endsWith(QStringLiteral("/no_data120.jpg"))) << node << " " << file.toStdString();
            }
    }
    EXPECT_GT(pages, 0);
    EXPECT_GT(strips, 0);
    // Each listed page and each strip cell is expected to show at least one picture.
    EXPECT_GE(pictures, pages + strips);
    // What stands for a picture the catalogue lacks.
    EXPECT_FALSE(QImage(QString::fromUtf8(samplecatalogue::kRunDir) + QStringLiteral("/Doc/no_data120.jpg")).isNull());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();
}

// The first and last columns where two renderings of the same widget
// differ; {-1, -1} when they do not.
std::pair<int, int> differingColumns(const QImage &a, const QImage &b)
{
    // Only the area both images share is compared; each column stops at its first differing pixel,
    // since one is enough to mark that column.
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
    return columns;
}

// The width of the caption's own pixels in the font.
int textWidth(const QString &caption, const QFont &font)
{
    // The caption is drawn on a white copy at baseline 30 and compared with the untouched white
    // image, so only its ink counts, not the font's side bearings.
    QImage blank(1200, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage text = blank;
    QPainter painter(&text);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, 30), caption);
    painter.end();
    const auto [first, last] = differingColumns(text, blank);
    // The result is the distance between the first and the last inked column, one less than their
    // count: ink over columns 10 to 109 gives 99.
    return last - first;
}

// Twelve pages in the plates: the strip of フラット shows its two
// sub-categories, its page grid twenty-four pages (その他 lists every "021"
// page as well).
class PartsFindForm : public PartsFind {
protected:
    // Twelve plate pages, all under code 02101-0; the first arg fills both %1 and the second fills
    // %2 with two zero-padded digits, so i = 3 gives page "0203" named プレート3.
    void writeTables() override
    {
        PartsFind::writeTables();
        QStringList pages{QStringLiteral("[PAGE_NAME]"), QStringLiteral("CNT=12")};
        for (int i = 1; i <= 12; ++i)
            pages << QStringLiteral("%1=\"02%2\",\"02101-0\",\"プレート%1\",,,0,0,PL,").arg(i).arg(i, 2, 10, QChar(u'0'));
        table("PARTS_PAGE_TBL.ini", pages);
    }
};

// The strip's and the page grid's merged header rows show their whole
// captions, over several columns, within the grid.
TEST_F(PartsFindForm, TheMergedHeadersShowTheirWholeCaptionsWithinTheGrid)
{
    // Unlike the other tests, this one uses the real form with real grids, because it measures
    // pixels.
    start();
    places = std::make_unique<TGuidePlaces>(*guide, view);
    TfrmPartsFind form(nullptr, *places, TPartsFindContext{&ui});
    guide->SetFinder(&form.Controller());
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(testsupport::waitUntilExposed(&form));
    guide->tvBunruiSelect(5);
    ASSERT_EQ(form.Controller().Pages().size(), 24u);
    const std::pair<THtmlGrid *, QString> headers[] = {
        {form.sgdTop, QStringLiteral("■カテゴリーの一覧 （2件一致）")},
        {form.sgdDetail, QStringLiteral("■ページの一覧 （24件一致） ")}};
    for (const auto &[grid, caption] : headers) {
        QHeaderView *header = grid->horizontalHeader();
        ASSERT_GT(grid->DataCols(), 1) << caption.toStdString();
        // The header is grabbed with its caption and again without it; the columns where the two
        // grabs differ are where the caption's pixels lie. The caption is then put back.
        const QImage shown = header->grab().toImage();
        grid->SetMergedHeader(QString());
        const QImage empty = header->grab().toImage();
        grid->SetMergedHeader(caption);
        const int width = textWidth(caption, header->font());
        // Wider than the first column, which alone held it before.
        ASSERT_GT(width, grid->columnWidth(0)) << caption.toStdString();
        const auto [first, last] = differingColumns(shown, empty);
        ASSERT_GE(first, 0) << caption.toStdString();
        // A tolerance of 2 pixels is allowed between the measured and the drawn caption width.
        EXPECT_NEAR(last - first, width, 2) << caption.toStdString();
        // The caption must end inside the grid's visible area and not be cut off by it.
        EXPECT_LT(last, grid->viewport()->width()) << caption.toStdString();
    }
}

class GuideRuiji : public GuideFixture {};

TEST_F(GuideRuiji, TheButtonOpensTheWindowAndItsPanelFlashesWhileTheTimerRuns)
{
    start();
    // A click on the button opens the similar-items window once and leaves the button disabled.
    guide->sbtnRuijiClick();
    EXPECT_FALSE(view.ruijiEnabled);
    EXPECT_EQ(view.similarShown, 1);
    guide->SetRuijiEnabled(true);
    guide->SetRuijiFlashing(true);
    EXPECT_TRUE(guide->Timer1().isActive());
    EXPECT_EQ(guide->Timer1().interval(), 1000);
    // Each tick flips the panel between yellow and its normal face, starting with yellow.
    guide->Timer1Timer();
    EXPECT_TRUE(view.ruijiYellow);
    guide->Timer1Timer();
    EXPECT_FALSE(view.ruijiYellow);
    guide->Timer1Timer();
    EXPECT_TRUE(view.ruijiYellow);
    // Stopping the flashing stops the timer and puts the normal face back at once, even if it was
    // yellow.
    guide->SetRuijiFlashing(false);
    EXPECT_FALSE(guide->Timer1().isActive());
    EXPECT_FALSE(view.ruijiYellow);
    // A tick while stopped restores the button face.
    guide->Timer1Timer();
    EXPECT_FALSE(view.ruijiYellow);
}

} // namespace
} // namespace guidetest
