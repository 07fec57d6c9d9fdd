// The estimate and order screen offscreen on a folder of part files: the
// grid its buttons fill, and Enter and Tab in the grid and in its editors.
#include "main/orders/UnitEsteOrder.h"
#include "tests/main/saved/SavedPartsFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace esteorderformtest {

using savedfixture::part;
using savedfixture::writePart;

class EsteOrderForm : public savedfixture::SavedParts {
protected:
    std::unique_ptr<TfrmEsteOrder> openForm(int parts_)
    {
        for (int i = 0; i < parts_; ++i)
            writePart(parts + QStringLiteral("/p%1.nvf").arg(i), part(QStringLiteral("SFA-S45C-D%1").arg(i + 1)));
        TEsteOrderContext c;
        static_cast<TFileMenteContext &>(c) = context();
        auto form = std::make_unique<TfrmEsteOrder>(nullptr, nullptr, c);
        form->SetFolder(parts);
        form->show();
        QCoreApplication::processEvents();
        // Listing selected the first row: nothing marked takes every row.
        form->Controller().Selection().clearSelection();
        return form;
    }

    // The open editor of the grid (closed ones are deleted first).
    template <class Editor> static Editor *openEditor(QTableWidget &grid)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return grid.viewport()->findChild<Editor *>();
    }

    static QPair<int, int> current(const TfrmEsteOrder &form)
    {
        return {form.sgOrderList->currentRow(), form.sgOrderList->currentColumn()};
    }
};

TEST_F(EsteOrderForm, TheButtonFillsTheGridAndItsEditsReachTheScreen)
{
    auto form = openForm(3);
    QTest::mouseClick(form->sbtnCheckSel, Qt::LeftButton);
    QTableWidget &grid = *form->sgOrderList;
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(2, 0)->text(), "3");
    EXPECT_EQ(grid.item(1, esteorder::kCodeColumn)->text(), "SFA-S45C-D2");
    EXPECT_EQ(grid.item(1, esteorder::kCheckColumn)->checkState(), Qt::Checked);
    EXPECT_FALSE(grid.item(1, esteorder::kCodeColumn)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.isColumnHidden(esteorder::kCatalogColumn));
    EXPECT_TRUE(grid.isColumnHidden(esteorder::kOfferedColumn));
    EXPECT_EQ(form->lbCount->text(), QString::fromUtf8("3点"));
    EXPECT_TRUE(form->Modified);
    EXPECT_EQ(current(*form), (QPair<int, int>{2, esteorder::kChuNoColumn}));

    grid.item(0, esteorder::kCheckColumn)->setCheckState(Qt::Unchecked);
    grid.item(0, esteorder::kChuNoColumn)->setText(QStringLiteral("PO-9"));
    EXPECT_FALSE(form->Controller().Lines()[0].Checked);
    EXPECT_EQ(form->Controller().Lines()[0].ChuNo, "PO-9");

    // The quantity editor takes digits only.
    grid.setCurrentCell(1, esteorder::kQuantityColumn);
    grid.editItem(grid.item(1, esteorder::kQuantityColumn));
    auto *edit = openEditor<QLineEdit>(grid);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("1a2-3.456"));
    EXPECT_EQ(edit->text(), "12345");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form->Controller().Lines()[1].Quantity, "12345");
    EXPECT_EQ(current(*form), (QPair<int, int>{2, esteorder::kQuantityColumn}));
}

TEST_F(EsteOrderForm, EnterAndTabWrapAroundInTheGridAndItsEditors)
{
    auto form = openForm(3);
    QTableWidget &grid = *form->sgOrderList;
    // Nothing happens on an empty grid.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentRow(), -1);

    QTest::mouseClick(form->sbtnCheckSel, Qt::LeftButton);
    ASSERT_EQ(grid.rowCount(), 3);
    const struct {
        int row, column;
        int key;
        Qt::KeyboardModifiers modifiers;
        int toRow, toColumn;
    } cases[] = {
        {0, 4, Qt::Key_Return, Qt::NoModifier, 1, 4},  {2, 4, Qt::Key_Return, Qt::NoModifier, 0, 4},
        {0, 3, Qt::Key_Return, Qt::ShiftModifier, 2, 3}, {1, 5, Qt::Key_Tab, Qt::NoModifier, 2, 3},
        {2, 5, Qt::Key_Tab, Qt::NoModifier, 0, 3},     {0, 1, Qt::Key_Backtab, Qt::ShiftModifier, 2, 4},
        {2, 1, Qt::Key_Backtab, Qt::ShiftModifier, 1, 4},
    };
    for (const auto &c : cases) {
        grid.setCurrentCell(c.row, c.column);
        QTest::keyClick(&grid, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(current(*form), (QPair<int, int>{c.toRow, c.toColumn})) << c.row << ',' << c.column << ' ' << c.key;
    }

    // Tab in the stock drop-down of the last line: its choice is kept and
    // the order number of line 1 is next.
    grid.setCurrentCell(2, esteorder::kStockColumn);
    grid.editItem(grid.item(2, esteorder::kStockColumn));
    auto *combo = openEditor<QComboBox>(grid);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2); // " " and the class the material table offers
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(current(*form), (QPair<int, int>{0, esteorder::kChuNoColumn}));
    EXPECT_EQ(form->Controller().Lines()[2].Stock, combo->itemText(1));
}

// The cell the grid moves to takes the user's keys: an added line's order
// number, and the cell a line the cart refuses names once the error box is
// closed, although the sheet was disabled while it was told.
TEST_F(EsteOrderForm, TheCellTheGridMovesToTakesTheNextKeys)
{
    auto form = openForm(1);
    form->activateWindow();
    ASSERT_TRUE(testsupport::waitUntilActive(form.get()));
    QTest::mouseClick(form->sbtnCheckSel, Qt::LeftButton);
    QTableWidget &grid = *form->sgOrderList;
    ASSERT_EQ(grid.rowCount(), 1);
    // The added line's order number takes the keys first.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PO-5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->Controller().Lines()[0].ChuNo, "PO-5");
    grid.item(0, esteorder::kQuantityColumn)->setText(QString());
    ui.queueAnswer(platform::MessageAnswer::Ok);
    ui.queueAnswer(platform::MessageAnswer::Ok);
    QTest::mouseClick(form->sbtnZOROrder, Qt::LeftButton);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().text, QString::fromUtf8("数量が空か大きすぎます。（数量：1～99999）"));
    EXPECT_EQ(current(*form), (QPair<int, int>{0, esteorder::kQuantityColumn}));
    // What the user types next goes into that cell.
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == &grid || grid.isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
    QTest::keyClicks(focus, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->Controller().Lines()[0].Quantity, "7");
}

} // namespace esteorderformtest
