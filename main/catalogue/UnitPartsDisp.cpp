/*
 * Builds the catalogue page display: a header with an elided title, the photo/drawing radio pair
 * and the axes-swap button, a one-row strip grid that stays hidden until needed, and the main
 * detail grid with a popup menu. User actions go to a TPartsDispController, and back requests go
 * to a TPartsDispHost; both arrive later through Attach, and until then the handlers do nothing.
 * The view methods translate the controller's row-then-column order into the grid's
 * column-then-row order.
 */
#include "main/catalogue/UnitPartsDisp.h"

#include "shared/text/CommText.h"
#include "shared/widgets/ElidedLabel.h"
#include "shared/widgets/HtmlGrid.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Both grids show this as their hint outside the cells, where a right click triggers back().
const QString kBackHint = QStringLiteral("ここを「右クリック」すると前の画面に戻ります");

} // namespace

TfrmPartsDisp::TfrmPartsDisp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPartsDisp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    lbPageName = new TElidedLabel(this);
    lbPageName->setObjectName(QStringLiteral("lbPageName"));
    QFont big = lbPageName->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    lbPageName->setFont(big);
    header->addWidget(lbPageName, 1);
    rbtnPhoto = new QRadioButton(QStringLiteral("写真"), this);
    rbtnPhoto->setObjectName(QStringLiteral("rbtnPhoto"));
    // Photo starts checked; SetDrawingChosen later changes the choice with setChecked, which does
    // not emit clicked, so the controller is not called back.
    rbtnPhoto->setChecked(true);
    rbtnDraw = new QRadioButton(QStringLiteral("図面"), this);
    rbtnDraw->setObjectName(QStringLiteral("rbtnDraw"));
    auto *choice = new QButtonGroup(this);
    choice->addButton(rbtnPhoto);
    choice->addButton(rbtnDraw);
    header->addWidget(rbtnPhoto);
    header->addWidget(rbtnDraw);
    header->addWidget(new QLabel(QStringLiteral("＊形状図がない商品は写真が表示されます"), this));
    sbtnChgXY = new QToolButton(this);
    sbtnChgXY->setObjectName(QStringLiteral("sbtnChgXY"));
    sbtnChgXY->setText(QStringLiteral("行列入れ替え"));
    header->addWidget(sbtnChgXY);
    layout->addLayout(header);

    sgdTop = new THtmlGrid(this);
    sgdTop->setObjectName(QStringLiteral("sgdTop"));
    sgdTop->SetDefaultSizes(200, 110);
    sgdTop->setFixedHeight(114);
    sgdTop->SetOutsideHint(kBackHint);
    sgdTop->hide();
    layout->addWidget(sgdTop);
    sgdDetail = new THtmlGrid(this);
    sgdDetail->setObjectName(QStringLiteral("sgdDetail"));
    sgdDetail->SetDefaultSizes(170, 255);
    sgdDetail->SetOutsideHint(kBackHint);
    layout->addWidget(sgdDetail, 1);

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    QAction *favorite = popMenu->addAction(QStringLiteral("選択中の部品を「お気に入り」に登録"));
    popMenu->addSeparator();
    QAction *backAction = popMenu->addAction(QStringLiteral("前の画面に戻る"));
    // ctrl_ is null until Attach, so each forwarded action checks it.
    connect(favorite, &QAction::triggered, this, [this] {
        if (ctrl_)
            ctrl_->AddSelectedToFavorites();
    });
    connect(backAction, &QAction::triggered, this, &TfrmPartsDisp::back);

    // The photo button passes false and the drawing button passes true to the same controller
    // handler.
    connect(rbtnPhoto, &QRadioButton::clicked, this, [this] {
        if (ctrl_)
            ctrl_->rbtnPhotoClick(false);
    });
    connect(rbtnDraw, &QRadioButton::clicked, this, [this] {
        if (ctrl_)
            ctrl_->rbtnPhotoClick(true);
    });
    connect(sbtnChgXY, &QToolButton::clicked, this, [this] {
        if (ctrl_)
            ctrl_->sbtnChgXYClick();
    });
    // The strip has one row, so only the column and the anchor are forwarded; the detail grid's
    // column-then-row signal is reordered to row, column, anchor for the controller.
    connect(sgdTop, &THtmlGrid::anchorClicked, this, [this](int col, int, const QString &anchor) {
        if (ctrl_)
            ctrl_->sgdTopAnchorClick(anchor, col);
    });
    connect(sgdDetail, &THtmlGrid::anchorClicked, this, [this](int col, int row, const QString &anchor) {
        if (ctrl_)
            ctrl_->sgdDetailAnchorClick(row, col, anchor);
    });
    for (THtmlGrid *grid : {sgdTop, sgdDetail})
        connect(grid, &THtmlGrid::rightClickOutside, this, &TfrmPartsDisp::back);
    // The context menu opens 4 pixels below the point reported by the grid.
    connect(sgdDetail, &THtmlGrid::cellRightClicked, this,
            [this](int, int, const QPoint &at) { popMenu->popup(at + QPoint(0, 4)); });
}

void TfrmPartsDisp::Attach(TPartsDispController *controller, TPartsDispHost *host)
{
    ctrl_ = controller;
    host_ = host;
}

void TfrmPartsDisp::back()
{
    // Going back needs both a host and its consent; without Attach, right clicks outside the grids
    // and the menu item do nothing.
    if (host_ && host_->BackEnabled())
        host_->sbtnBackClick();
}

void TfrmPartsDisp::SetPageTitle(const QString &text)
{
    lbPageName->SetFullText(text);
}

void TfrmPartsDisp::ShowGroupStrip(bool visible, const std::vector<TGridCell> &cells)
{
    sgdTop->setVisible(visible);
    // Hiding leaves the strip's previous cells in place; they are rebuilt on the next visible
    // call.
    if (!visible)
        return;
    // One column per cell and a single row; each cell's Col places it, and its Row is ignored.
    sgdTop->Reset(int(cells.size()), 1, false, false);
    for (const TGridCell &cell : cells)
        sgdTop->SetCell(cell.Col, 0, cell.Html, cell.State);
    // The strip sizes itself to its thumbnails.
    sgdTop->FitRows();
    // The fixed height is row 0 plus both frame edges plus 4 pixels, e.g. a 110-pixel row and a
    // 1-pixel frame give 116.
    sgdTop->setFixedHeight(sgdTop->rowHeight(0) + 2 * sgdTop->frameWidth() + 4);
}

void TfrmPartsDisp::ShowMatrix(const TMatrixGrid &grid)
{
    sgdDetail->Reset(grid.Cols, grid.Rows, true, true);
    sgdDetail->SetColumnLabels(grid.ColLabels);
    QStringList rows;
    for (const QString &label : grid.RowLabels)
        rows << ToFullWidth(label);
    sgdDetail->SetRowLabels(rows);
    for (const TGridCell &cell : grid.Cells)
        sgdDetail->SetCell(cell.Col, cell.Row, cell.Html, cell.State);
    for (const auto &[row, height] : grid.RowHeights)
        sgdDetail->SetRowHeightAt(row, height);
    sgdDetail->FitRows();
}

void TfrmPartsDisp::SetCell(const TGridCell &cell)
{
    sgdDetail->SetCell(cell.Col, cell.Row, cell.Html, cell.State);
    // Updating a cell also selects it.
    sgdDetail->SelectCell(cell.Col, cell.Row);
}

void TfrmPartsDisp::SelectCell(int row, int col)
{
    // The grid takes the column first, so row and col are swapped here and in SelectedCell.
    sgdDetail->SelectCell(col, row);
}

bool TfrmPartsDisp::SelectedCell(int &row, int &col) const
{
    return sgdDetail->SelectedCell(col, row);
}

void TfrmPartsDisp::ScrollToTop()
{
    sgdDetail->scrollToTop();
}

void TfrmPartsDisp::FocusGrid()
{
    sgdDetail->setFocus();
}

void TfrmPartsDisp::ShowMessageHint(const QString &text)
{
    // Hints are dropped while the form is hidden; a visible one appears under the swap button for
    // 5000 ms.
    if (isVisible())
        QToolTip::showText(sbtnChgXY->mapToGlobal(QPoint(0, sbtnChgXY->height())), text, sbtnChgXY, {}, 5000);
}

void TfrmPartsDisp::SetDrawingChosen(bool drawing)
{
    (drawing ? rbtnDraw : rbtnPhoto)->setChecked(true);
}
