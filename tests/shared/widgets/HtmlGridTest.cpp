// The HTML grid offscreen: links found on the rendered cell with their titles
// as tooltips, right clicks outside the cells, Enter wrapping round the rows.
#include "shared/widgets/HtmlGrid.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {


// Builds a grid with 2 columns and 3 rows. Cell (1,1) holds two links: only DE:X-1 has a title,
// and CT:X-1 has none.
class HtmlGridView : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(500, 400);
        grid.SetDefaultSizes(170, 120);
        grid.Reset(2, 3, true, true);
        grid.SetColumnLabels({"A", "B"});
        grid.SetRowLabels({"１", "２", "３"});
        grid.SetCell(1, 1,
                     QStringLiteral("<P align=\"center\">題</P><P><A href=\"DE:X-1\" title=\"設計する\">設計</A> "
                                    "<A href=\"CT:X-1\">カタログ</A></P>"),
                     QStringLiteral("0;1;X-1;0"));
        grid.show();
        // The grid must be shown and exposed before AnchorPoint can find a link on the rendered
        // cell.
        ASSERT_TRUE(testsupport::waitUntilExposed(&grid));
    }
    THtmlGrid grid;
};

TEST_F(HtmlGridView, ALinkOfARenderedCellIsFoundWithItsTitle)
{
    // A negative x means no link was found, so the assert guards the calls that use the point.
    const QPoint at = grid.AnchorPoint(1, 1, QStringLiteral("DE:X-1"));
    ASSERT_GE(at.x(), 0);
    EXPECT_EQ(grid.TitleAt(at), QStringLiteral("設計する"));
    EXPECT_GE(grid.AnchorPoint(1, 1, QStringLiteral("CT:X-1")).x(), 0);
    EXPECT_EQ(grid.CellState(1, 1), QStringLiteral("0;1;X-1;0"));
    QSignalSpy clicked(&grid, &THtmlGrid::anchorClicked);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicked.size(), 1);
    // The signal carries the column, the row and the href, in that order.
    EXPECT_EQ(clicked[0][0].toInt(), 1);
    EXPECT_EQ(clicked[0][1].toInt(), 1);
    EXPECT_EQ(clicked[0][2].toString(), QStringLiteral("DE:X-1"));
}

TEST_F(HtmlGridView, RightClicksOutsideTheCellsAndOnACellAreTold)
{
    QSignalSpy outside(&grid, &THtmlGrid::rightClickOutside);
    QSignalSpy onCell(&grid, &THtmlGrid::cellRightClicked);
    // This point lies past every column and row, so only rightClickOutside fires.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, QPoint(480, 380));
    EXPECT_EQ(outside.size(), 1);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, QPoint(200, 10));
    ASSERT_EQ(onCell.size(), 1);
    int col = 0, row = 0;
    // The right click at (200, 10) also selects the cell it lands on, column 2 of row 1.
    ASSERT_TRUE(grid.SelectedCell(col, row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 1));
}

TEST_F(HtmlGridView, EnterWrapsFromTheLastRowAndShiftEnterFromTheFirst)
{
    // Starts on row 3, the last row, so Enter must wrap round to row 1. Shift+Enter from row 1
    // then wraps back to row 3.
    grid.SelectCell(1, 3);
    QTest::keyClick(&grid, Qt::Key_Return);
    int col = 0, row = 0;
    ASSERT_TRUE(grid.SelectedCell(col, row));
    EXPECT_EQ(row, 1);
    QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(grid.SelectedCell(col, row));
    EXPECT_EQ(row, 3);
}

} // namespace
