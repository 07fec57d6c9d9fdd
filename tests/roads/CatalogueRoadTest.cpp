// The catalogue road: a product name searched from the toolbar's search
// pop-up, a page of the matches opened in the navigator, the design link of
// a product cell clicked where the user sees it, and the design tab on its
// code, which closes untouched without a question; and the navigator's way
// back after two pages. The finder's list, the page's title, groups and
// product cells are read as the grids show them, against the catalogue's
// tables (maker/brixodb).
#include "main/catalogue/UnitBrixoGuide.h"
#include "main/catalogue/UnitPartsDisp.h"
#include "main/catalogue/UnitPartsFind.h"
#include "main/design/UnitOrun.h"
#include "shared/widgets/ElidedLabel.h"
#include "shared/widgets/HtmlGrid.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

namespace roads {
namespace {

// The finder's title of the shaft page: its series, its number, its name.
const QString kShaftPageTitle = QStringLiteral("SF-(101) - ストレートシャフト・段付きシャフト");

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

    // A cell of a grid as the user reads it: its lines of text, without
    // blank ones, a picture as its file's name in brackets.
    static QStringList cellLines(const THtmlGrid &grid, int col, int row)
    {
        QStringList lines;
        const QTextDocument *document = grid.Document(col, row);
        for (QTextBlock block = document ? document->begin() : QTextBlock(); block.isValid(); block = block.next()) {
            QString text;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment part = it.fragment();
                if (!part.charFormat().isImageFormat()) {
                    text += part.text();
                    continue;
                }
                const QString name = QFileInfo(QUrl(part.charFormat().toImageFormat().name()).path()).fileName();
                for (int i = 0; i < part.length(); ++i)
                    text += u'[' + name + u']';
            }
            for (const QString &line : text.split(QChar::LineSeparator))
                if (!line.trimmed().isEmpty())
                    lines << line.trimmed();
        }
        return lines;
    }
    // What the grid shows, as "col,row: line|line": the caption over its
    // columns or their labels in row 0, the row labels in column 0, then
    // every cell that shows something, row by row.
    static QStringList gridShown(const THtmlGrid &grid)
    {
        QStringList cells;
        const auto *labels = qobject_cast<const QStandardItemModel *>(grid.model());
        if (!grid.horizontalHeader()->isHidden()) {
            if (!grid.MergedHeader().isEmpty())
                cells << u"0,0: "_qs + grid.MergedHeader().trimmed();
            else
                for (int c = 0; labels && c < labels->columnCount(); ++c)
                    if (const QStandardItem *label = labels->horizontalHeaderItem(c))
                        cells << QStringLiteral("%1,0: ").arg(c + grid.FirstCol()) + label->text();
        }
        if (!grid.verticalHeader()->isHidden())
            for (int r = 0; labels && r < labels->rowCount(); ++r)
                if (const QStandardItem *label = labels->verticalHeaderItem(r))
                    cells << QStringLiteral("0,%1: ").arg(r + grid.FirstRow()) + label->text();
        for (int row = grid.FirstRow(); row < grid.FirstRow() + grid.DataRows(); ++row)
            for (int col = grid.FirstCol(); col < grid.FirstCol() + grid.DataCols(); ++col) {
                const QStringList lines = cellLines(grid, col, row);
                if (!lines.isEmpty())
                    cells << QStringLiteral("%1,%2: ").arg(col).arg(row) + lines.join(u'|');
            }
        return cells;
    }

    // The shaft page's group strip with the group in that column marked.
    static QStringList groupsMarked(int marked)
    {
        const QStringList groups{u"ストレートシャフト [SFA.jpg]"_qs, u"段付きシャフト（おねじ） [SFB.jpg]"_qs,
                                 u"段付きシャフト（めねじ） [SFC.jpg]"_qs};
        QStringList shown;
        for (int c = 0; c < groups.size(); ++c)
            shown << QStringLiteral("%1,0: %2 ").arg(c).arg(c == marked ? u"●"_qs : u"○"_qs) + groups[c];
        return shown;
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
        {"商品検索, 商品名検索 シャフト: one page found",
         [&] {
             ASSERT_TRUE(guide = searchName(QStringLiteral("シャフト")));
             THtmlGrid &pages = *guide->frmPartsFind->sgdDetail;
             ASSERT_TRUE(testsupport::waitUntil([&] { return pages.isVisible(); }));
             // The page table's one shaft page (series SF, page 0101); the
             // navi codes that match lie on it too.
             EXPECT_EQ(gridShown(pages), (QStringList{u"0,0: ■ページの一覧 （1件一致）"_qs,
                                                      u"0,1: [spacer.bmp][0101.jpg][spacer.bmp]|"_qs +
                                                          kShaftPageTitle.left(18) + u'|' + kShaftPageTitle.mid(18)}));
             EXPECT_EQ(pages.CellState(0, 1), kShaftPageTitle);
         }},
        {"the work window at 900 × 600", [&] { resizeWork(900, 600); }},
        {"the page SF-(101): its title, its three groups, the first group's products",
         [&] {
             openFoundPage(*guide, QStringLiteral("SF-(101) - "), QStringLiteral("0101"));
             TfrmPartsDisp &page = *guide->frmPartsDisp;
             auto *title = page.findChild<TElidedLabel *>(QStringLiteral("lbPageName"));
             ASSERT_TRUE(title);
             EXPECT_EQ(title->FullText(), kShaftPageTitle);
             // PARTS_GROUP_TBL.ini: SFA, SFB, SFC in their places, the first marked.
             EXPECT_EQ(gridShown(*page.sgdTop), groupsMarked(0));
             // PARTS_MATRIX_TBL.ini's MSFA labels, PARTS_NAVICODE_TBL.ini's
             // SFA rows in their cells: title, event icon, picture, code and
             // note, four buttons.
             QStringList products{u"1,0: S45C"_qs, u"2,0: SUS304"_qs, u"3,0: SUJ2"_qs, u"0,1: 止め輪溝"_qs};
             const struct {
                 QString code, note, pictures;
             } sfa[] = {{u"SFA-S45C"_qs, u"止め輪溝"_qs, u"[evt_icon1.jpg][SFA-S45C.jpg][spacer.bmp]"_qs},
                        {u"SFA-SUS304"_qs, u"ステンレス"_qs, u"[SFA-SUS304.jpg]"_qs},
                        {u"SFA-SUJ2"_qs, u"焼入れ"_qs, u"[evt_icon2.jpg][SFA-SUJ2.jpg][spacer.bmp]"_qs}};
             for (int c = 0; c < 3; ++c) {
                 products << QStringLiteral("%1,1: ストレートシャフト|%2|―――――――――――――|ナビCode|―――――――――――――|%3 （%4）|"
                                            "[btn_catalog.jpg][btn_price.jpg]|[btn_sekkei.jpg]|[btn_favorite.jpg]")
                                 .arg(c + 1)
                                 .arg(sfa[c].pictures, sfa[c].code, sfa[c].note);
                 EXPECT_EQ(gridLinks(*page.sgdDetail, c + 1, 1).filter(QRegularExpression(u"^(CT|YN|DE|FV):"_qs)),
                           (QStringList{u"CT:"_qs + sfa[c].code, u"YN:"_qs + sfa[c].code, u"DE:"_qs + sfa[c].code,
                                        u"FV:"_qs + sfa[c].code}));
             }
             EXPECT_EQ(gridShown(*page.sgdDetail), products);
         }},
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
             // The navi code completed with the sample shaft's diameter and
             // length, the type's name from TB_TYPE_INFO.ini.
             EXPECT_TRUE(pageShows(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd"),
                                   QStringLiteral("SFA-S45C-D20-L150")))
                 << evaluate(*design->OrunBrowser, QStringLiteral("Orun.state.sinacd")).toStdString();
             EXPECT_TRUE(pageShows(*design->OrunBrowser,
                                   QStringLiteral("document.getElementById('sinaname').textContent"),
                                   QStringLiteral("ストレートシャフト 両端止め輪溝")));
             EXPECT_EQ(evaluate(*design->OrunBrowser, QStringLiteral("Orun.state.navicode")), QStringLiteral("SFA"));
             EXPECT_EQ(activeTabText(), QStringLiteral("部品設計 SFA"));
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
             EXPECT_EQ(gridShown(strip), groupsMarked(1));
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
             // The page as the way back left it: named as the page table
             // names it, the group the user left (the first) marked again.
             TfrmPartsDisp &page = *guide->frmPartsDisp;
             auto *title = page.findChild<TElidedLabel *>(QStringLiteral("lbPageName"));
             ASSERT_TRUE(title);
             EXPECT_EQ(title->FullText(), QStringLiteral("ストレートシャフト・段付きシャフト"));
             EXPECT_EQ(gridShown(*page.sgdTop), groupsMarked(0));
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
