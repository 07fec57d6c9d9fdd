/*
 * Builds the thumbnail finder: a hidden strip grid above a stretching page grid, both with the
 * same default sizes, no selection highlight and the controller's back hint. The form owns a
 * TPartsFindController and connects grid anchors and outside right clicks to it, using the
 * controller as the connection context so that these connections end with it. The controller fills
 * the grids through ShowStrip and ShowPages, and it can ask for PageGridWidth and ScrollBarHeight.
 */
#include "main/catalogue/UnitPartsFind.h"

#include "shared/widgets/HtmlGrid.h"

#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

TfrmPartsFind::TfrmPartsFind(QWidget *parent, TPartsFindHost &host, TPartsFindContext context) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPartsFind"));
    setWindowTitle(QString::fromUtf8(TPartsFindController::kCaption));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sgdTop = new THtmlGrid(this);
    sgdTop->setObjectName(QStringLiteral("sgdTop"));
    sgdDetail = new THtmlGrid(this);
    sgdDetail->setObjectName(QStringLiteral("sgdDetail"));
    for (THtmlGrid *grid : {sgdTop, sgdDetail}) {
        grid->SetDefaultSizes(150, 200, 22);
        grid->SetShowSelection(false);
        grid->SetOutsideHint(QString::fromUtf8(TPartsFindController::kBackHint));
    }
    layout->addWidget(sgdTop);
    layout->addWidget(sgdDetail, 1);
    sgdTop->hide();

    ctrl_ = std::make_unique<TPartsFindController>(context, *this, host);
    TPartsFindController *c = ctrl_.get();
    connect(sgdTop, &THtmlGrid::anchorClicked, c, [c](int, int, const QString &anchor) { c->sgdTopAnchorClick(anchor); });
    connect(sgdDetail, &THtmlGrid::anchorClicked, c,
            [c](int col, int row, const QString &anchor) { c->sgdDetailAnchorClick(col, row, anchor); });
    for (THtmlGrid *grid : {sgdTop, sgdDetail})
        connect(grid, &THtmlGrid::rightClickOutside, c, &TPartsFindController::RightClickOutside);
}

TfrmPartsFind::~TfrmPartsFind() = default;

void TfrmPartsFind::ResetGrids(bool withStrip)
{
    for (THtmlGrid *grid : {sgdTop, sgdDetail}) {
        grid->SetDefaultSizes(150, 200, 22);
        // Each reset leaves one column, no rows and no merged header; the strip is shown only when
        // withStrip is true.
        grid->Reset(1, 0, true, false);
        grid->SetMergedHeader(QString());
    }
    sgdTop->setVisible(withStrip);
}

int TfrmPartsFind::PageGridWidth() const
{
    // Brought to the front just now, the form has not laid out its grids yet.
    for (QWidget *w : {parentWidget(), static_cast<QWidget *>(const_cast<TfrmPartsFind *>(this))})
        if (w && w->layout())
            w->layout()->activate();
    return sgdDetail->width();
}

int TfrmPartsFind::ScrollBarHeight() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgdDetail);
}

void TfrmPartsFind::showGrid(THtmlGrid *target, const TFinderGrid &grid)
{
    target->Reset(grid.Cols, grid.Rows, true, false);
    target->SetMergedHeader(grid.Header);
    for (const TGridCell &cell : grid.Cells)
        target->SetCell(cell.Col, cell.Row, cell.Html, cell.State);
    // Thumbnails of 120 pixels fit the default width; a lone one is wider.
    if (grid.SingleColWidth > 0)
        target->setColumnWidth(0, grid.SingleColWidth);
    target->FitRows();
}

void TfrmPartsFind::ShowStrip(const TFinderGrid &grid)
{
    showGrid(sgdTop, grid);
    // The strip's height comes from the grid description, not from its rows.
    sgdTop->setFixedHeight(grid.FixedHeight);
}

void TfrmPartsFind::ShowPages(const TFinderGrid &grid)
{
    showGrid(sgdDetail, grid);
}

void TfrmPartsFind::FocusPages()
{
    // Focus moves only while the form is visible.
    if (isVisible())
        sgdDetail->setFocus();
}
