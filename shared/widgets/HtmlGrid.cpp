/*
 * Shows HTML cells in a QTableView over a QStandardItemModel whose items carry each cell's HTML
 * and state in two user roles. The delegate paints each cell through a QTextDocument that
 * documentAt builds on first need, caches in documents_ by model row and column, and sizes to the
 * cell's width. The mouse, tooltip and row-fitting code hit-test and measure those same cached
 * documents. SetCell drops one cell's cached document and Reset drops them all. Public column and
 * row numbers are shifted by FirstCol and FirstRow to model indices.
 */
#include "shared/widgets/HtmlGrid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

// The cell's HTML and its state are kept under roles above Qt::UserRole, apart from the display
// roles.
constexpr int kHtmlRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;
// The inset in pixels on every side between a cell's edge and its document. Painting, text width,
// row fitting and hit tests all subtract it the same way.
constexpr int kPadding = 2;

// Packs the model row into the upper 32 bits and the column into the lower 32 bits. For example,
// row 2 and column 3 give 0x0000000200000003. Casting through quint32 keeps a column from
// sign-extending into the row half.
quint64 cellKey(int row, int col)
{
    return (quint64(quint32(row)) << 32) | quint32(col);
}

// Pictures of local files come through the pixmap cache: a page shows the
// same buttons and icons in every cell.
class CellDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // A local image file is loaded once and afterwards found by its path in the shared
    // QPixmapCache. A file that fails to load yields an empty QVariant. Every other resource goes
    // to the default loader.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource && name.isLocalFile()) {
            const QString path = name.toLocalFile();
            QPixmap pixmap;
            if (!QPixmapCache::find(path, &pixmap)) {
                if (!pixmap.load(path))
                    return QVariant();
                QPixmapCache::insert(path, pixmap);
            }
            return pixmap;
        }
        return QTextDocument::loadResource(type, name);
    }
};

} // namespace

TUprightHeader::TUprightHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

// Draws the label one code point per line, centred vertically. With 16-pixel lines and 3
// characters in a 100-pixel section, the first line starts at top + (100 - 48) / 2 = 26. When the
// text is taller than the section, it starts 2 pixels below the top.
void TUprightHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().mid().color());
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(palette().buttonText().color());
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Vertical).toString() : QString();
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    // Splitting the text into UCS-4 keeps a character outside the BMP whole rather than cutting
    // its surrogate pair.
    const QList<uint> chars = text.toUcs4();
    int y = rect.top() + std::max(2, (rect.height() - line * int(chars.size())) / 2);
    for (uint c : chars) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        painter->drawText(QRect(rect.left() + 2, y, rect.width() - 4, line), Qt::AlignHCenter | Qt::AlignTop, one);
        y += line;
    }
    painter->restore();
}

// The column labels, or one caption over them all: drawn as one section from
// the first column to the end of the grid, never cut at a column's edge.
class TMergedHeader : public QHeaderView {
public:
    explicit TMergedHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Any caption, even an empty one, switches the header to merged mode. Only ClearCaption
    // returns it to the per-column labels.
    void SetCaption(const QString &caption)
    {
        merged_ = true;
        caption_ = caption;
        viewport()->update();
    }
    QString Caption() const { return merged_ ? caption_ : QString(); }
    void ClearCaption()
    {
        merged_ = false;
        caption_.clear();
        viewport()->update();
    }

protected:
    // In merged mode no column labels are drawn. Instead, one section runs from the left edge of
    // the first visual column, so it scrolls with the columns.
    void paintEvent(QPaintEvent *event) override
    {
        if (!merged_ || count() == 0) {
            QHeaderView::paintEvent(event);
            return;
        }
        QPainter painter(viewport());
        QStyleOptionHeader option;
        initStyleOption(&option);
        const int left = sectionViewportPosition(logicalIndex(0));
        // The section is as wide as all columns or reaches the viewport's right edge, whichever is
        // wider. For example, a length of 340, a viewport of 500 and a left edge of -50 give
        // max(340, 550) = 550, covering -50 to 500.
        option.rect = QRect(left, 0, std::max(length(), viewport()->width() - left), viewport()->height());
        option.section = 0;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = caption_;
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }

private:
    bool merged_ = false;
    QString caption_;
};

class THtmlGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(THtmlGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The selection is painted as a highlight lightened to 170%, and not at all while selection is
    // off. The document is then drawn over it at the padding offset, clipped to the cell's inner
    // rectangle.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        if (option.state & QStyle::State_Selected && grid_->selectionMode() != QAbstractItemView::NoSelection)
            painter->fillRect(option.rect, option.palette.highlight().color().lighter(170));
        else
            painter->fillRect(option.rect, option.palette.base());
        // A cell with empty HTML has no document, so only its background is painted.
        if (QTextDocument *doc = grid_->documentAt(index)) {
            painter->translate(option.rect.topLeft() + QPoint(kPadding, kPadding));
            const QRect clip(0, 0, option.rect.width() - 2 * kPadding, option.rect.height() - 2 * kPadding);
            painter->setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = clip;
            doc->documentLayout()->draw(painter, context);
        }
        painter->restore();
    }

private:
    THtmlGrid *grid_;
};

THtmlGrid::THtmlGrid(QWidget *parent) : QTableView(parent), model_(new QStandardItemModel(this))
{
    setModel(model_);
    header_ = new TMergedHeader(this);
    setHorizontalHeader(header_);
    delegate_ = new Delegate(this);
    setItemDelegate(delegate_);
    setVerticalHeader(new TUprightHeader(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setMouseTracking(true);
    // A product cell may be taller or wider than the view: per item, its
    // lower links could never be scrolled into view.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // The sizes are set before the first Reset so that Reset gives its row the 255-pixel default
    // height. That first Reset makes one data cell with no header row or column.
    SetDefaultSizes(170, 255);
    Reset(1, 1, false, false);
}

// The cached documents have no QObject parent, so the grid deletes them itself.
THtmlGrid::~THtmlGrid()
{
    qDeleteAll(documents_);
}

// Deletes all cached documents, removes every span and clears the model, which also drops the
// header items. Negative sizes become 0, and every row gets the default height. The two flags
// decide the FirstRow and FirstCol shift for all later addressing.
void THtmlGrid::Reset(int cols, int rows, bool headerRow, bool headerCol)
{
    qDeleteAll(documents_);
    documents_.clear();
    clearSpans();
    model_->clear();
    headerRow_ = headerRow;
    headerCol_ = headerCol;
    header_->ClearCaption();
    model_->setColumnCount(std::max(cols, 0));
    model_->setRowCount(std::max(rows, 0));
    horizontalHeader()->setVisible(headerRow);
    verticalHeader()->setVisible(headerCol);
    for (int r = 0; r < model_->rowCount(); ++r)
        setRowHeight(r, rowHeight_);
}

// The height is also kept in rowHeight_, which Reset and SetCell use for the rows they add.
// fixedSize is both the column header's height and the row header's width.
void THtmlGrid::SetDefaultSizes(int colWidth, int rowHeight, int fixedSize)
{
    rowHeight_ = rowHeight;
    horizontalHeader()->setDefaultSectionSize(colWidth);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(fixedSize);
    verticalHeader()->setFixedWidth(fixedSize);
    for (int r = 0; r < model_->rowCount(); ++r)
        setRowHeight(r, rowHeight);
}

// Clears any merged caption. The column count grows to fit the labels but never shrinks.
void THtmlGrid::SetColumnLabels(const QStringList &labels)
{
    header_->ClearCaption();
    if (model_->columnCount() < labels.size())
        model_->setColumnCount(int(labels.size()));
    for (int c = 0; c < labels.size(); ++c)
        model_->setHorizontalHeaderItem(c, new QStandardItem(labels[c]));
}

// The row count grows to fit the labels but never shrinks. The merged caption is left as it is.
void THtmlGrid::SetRowLabels(const QStringList &labels)
{
    if (model_->rowCount() < labels.size())
        model_->setRowCount(int(labels.size()));
    for (int r = 0; r < labels.size(); ++r)
        model_->setVerticalHeaderItem(r, new QStandardItem(labels[r]));
}

// Shows the column header even where Reset hid it. FirstRow is unaffected, so cell addressing
// stays as Reset set it.
void THtmlGrid::SetMergedHeader(const QString &caption)
{
    horizontalHeader()->setVisible(true);
    header_->SetCaption(caption);
}

QString THtmlGrid::MergedHeader() const
{
    return header_->Caption();
}

// The row is in the grid's numbering. A header row or a row past the data is ignored.
void THtmlGrid::SetRowHeightAt(int row, int height)
{
    const int r = row - FirstRow();
    if (r >= 0 && r < model_->rowCount())
        setRowHeight(r, height);
}

int THtmlGrid::DataCols() const
{
    return model_->columnCount();
}

int THtmlGrid::DataRows() const
{
    return model_->rowCount();
}

// With a header row, grid row 1 is model row 0. Grid row 0 then gives an invalid index, whose HTML
// and state read back empty.
QModelIndex THtmlGrid::indexOf(int col, int row) const
{
    return model_->index(row - FirstRow(), col - FirstCol());
}

// Positions before the first data cell are ignored. Positions past the end grow the model, for
// example SetCell(1, 5) with a header row on a 3-row grid gives r = 4, adding rows 3 and 4 at the
// default height. The item is replaced and its cached document is deleted, so the next paint lays
// out the new HTML.
void THtmlGrid::SetCell(int col, int row, const QString &html, const QString &state)
{
    const int r = row - FirstRow(), c = col - FirstCol();
    if (r < 0 || c < 0)
        return;
    if (r >= model_->rowCount()) {
        const int old = model_->rowCount();
        model_->setRowCount(r + 1);
        for (int i = old; i <= r; ++i)
            setRowHeight(i, rowHeight_);
    }
    if (c >= model_->columnCount())
        model_->setColumnCount(c + 1);
    auto *item = new QStandardItem;
    item->setData(html, kHtmlRole);
    item->setData(state, kStateRole);
    item->setEditable(false);
    model_->setItem(r, c, item);
    delete documents_.take(cellKey(r, c));
    viewport()->update();
}

QString THtmlGrid::CellHtml(int col, int row) const
{
    return indexOf(col, row).data(kHtmlRole).toString();
}

QString THtmlGrid::CellState(int col, int row) const
{
    return indexOf(col, row).data(kStateRole).toString();
}

// QTableView::setSpan takes the row first, so the column-first arguments are reordered and shifted
// to model indices.
void THtmlGrid::SetSpan(int col, int row, int cols, int rows)
{
    setSpan(row - FirstRow(), col - FirstCol(), rows, cols);
}

// Builds a cell's document on first need and caches it by model position. Empty HTML returns
// nullptr and adds no cache entry. The text width follows the cell's current visual rectangle
// minus the padding, so a spanned or resized cell lays out again. For example, a 170-pixel column
// gives 166. A cell of zero width keeps its last text width.
QTextDocument *THtmlGrid::documentAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const QString html = index.data(kHtmlRole).toString();
    if (html.isEmpty())
        return nullptr;
    const int width = visualRect(index).width() - 2 * kPadding;
    const quint64 key = cellKey(index.row(), index.column());
    QTextDocument *doc = documents_.value(key);
    if (!doc) {
        doc = new CellDocument;
        doc->setDocumentMargin(0);
        doc->setHtml(html);
        documents_.insert(key, doc);
    }
    if (width > 0 && doc->textWidth() != width)
        doc->setTextWidth(width);
    return doc;
}

QTextDocument *THtmlGrid::Document(int col, int row) const
{
    return documentAt(indexOf(col, row));
}

// Each row's height becomes the largest of its current height, the default height, and each cell's
// laid-out height plus the padding. For example, a 300-pixel document in a 255-pixel row gives
// 304. Rows never shrink here. A cell spanning several rows adds its whole height to its top row.
void THtmlGrid::FitRows()
{
    for (int r = 0; r < model_->rowCount(); ++r) {
        int height = std::max(rowHeight(r), rowHeight_);
        for (int c = 0; c < model_->columnCount(); ++c)
            if (QTextDocument *doc = documentAt(model_->index(r, c)))
                height = std::max(height, int(doc->size().height()) + 2 * kPadding);
        setRowHeight(r, height);
    }
}

// Sets both the current index and the selection, so keyboard moves continue from this cell, and
// scrolls it into view. A position that maps to no model cell does nothing.
void THtmlGrid::SelectCell(int col, int row)
{
    const QModelIndex index = indexOf(col, row);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

// Reports the first selected index in the grid's numbering. When nothing is selected, col and row
// are left untouched.
bool THtmlGrid::SelectedCell(int &col, int &row) const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return false;
    col = selected.first().column() + FirstCol();
    row = selected.first().row() + FirstRow();
    return true;
}

// NoSelection also stops the delegate from painting a highlight.
void THtmlGrid::SetShowSelection(bool shown)
{
    setSelectionMode(shown ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
}

// Converts a viewport point into document coordinates. For example, a cell at (170, 0) and the
// point (180, 10) give (8, 8).
QPoint THtmlGrid::inDocument(const QModelIndex &index, const QPoint &pos) const
{
    return pos - visualRect(index).topLeft() - QPoint(kPadding, kPadding);
}

// col and row are written even when the point hits no cell. An invalid index gives -1, so they
// become FirstCol() - 1 and FirstRow() - 1.
QString THtmlGrid::AnchorAt(const QPoint &pos, int *col, int *row) const
{
    const QModelIndex index = indexAt(pos);
    if (col)
        *col = index.column() + FirstCol();
    if (row)
        *row = index.row() + FirstRow();
    QTextDocument *doc = documentAt(index);
    return doc ? doc->documentLayout()->anchorAt(inDocument(index, pos)) : QString();
}

// Scans the cell's rectangle on a 2-pixel grid until AnchorAt returns the link. A 170 by 255 cell
// takes up to 85 x 127 = 10795 tests.
QPoint THtmlGrid::AnchorPoint(int col, int row, const QString &anchor) const
{
    const QRect rect = visualRect(indexOf(col, row));
    for (int y = rect.top(); y < rect.bottom(); y += 2)
        for (int x = rect.left(); x < rect.right(); x += 2)
            if (AnchorAt(QPoint(x, y)) == anchor)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// An exact hit gives a character position only over text. The fragment containing that position
// supplies its character format's tooltip, which the rich-text import fills from a link's title.
QString THtmlGrid::TitleAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    QTextDocument *doc = documentAt(index);
    if (!doc)
        return QString();
    const int at = doc->documentLayout()->hitTest(inDocument(index, pos), Qt::ExactHit);
    if (at < 0)
        return QString();
    const QTextBlock block = doc->findBlock(at);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() <= at && at < f.position() + f.length())
            return f.charFormat().toolTip();
    }
    return QString();
}

// The right button is handled here and never reaches QTableView. Outside every cell it emits
// rightClickOutside. On a cell it first selects that cell, then emits cellRightClicked in the
// grid's numbering. A left press records the link under the pointer, and any other button clears
// it.
void THtmlGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (event->button() == Qt::RightButton) {
        if (!index.isValid()) {
            emit rightClickOutside(event->globalPosition().toPoint());
        } else {
            SelectCell(index.column() + FirstCol(), index.row() + FirstRow());
            emit cellRightClicked(index.column() + FirstCol(), index.row() + FirstRow(),
                                  event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    pressedAnchor_ = event->button() == Qt::LeftButton ? AnchorAt(pos) : QString();
    QTableView::mousePressEvent(event);
}

// The base handler runs first, so the selection is updated before anchorClicked is emitted. The
// signal needs the release to land on a link equal to the one recorded at the press.
// pressedAnchor_ is reset only when the release is over a link, and the next left press overwrites
// it anyway.
void THtmlGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int col = 0, row = 0;
    const QString anchor = AnchorAt(event->position().toPoint(), &col, &row);
    if (!anchor.isEmpty() && anchor == std::exchange(pressedAnchor_, QString()))
        emit anchorClicked(col, row, anchor);
}

// Mouse tracking, turned on in the constructor, makes this run with no button held, so the
// pointing hand appears whenever the pointer is over a link.
void THtmlGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    viewport()->setCursor(AnchorAt(pos).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QTableView::mouseMoveEvent(event);
}

// Enter moves down a row and Shift+Enter moves up, keeping the column and wrapping. For example,
// in 3 rows Enter on row 2 goes to row 0, and Shift+Enter on row 0 goes to row 2. With no current
// index the move starts from row 0. The key is accepted even with no rows, so the base view never
// sees it.
void THtmlGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int rows = model_->rowCount();
        if (rows > 0) {
            const QModelIndex current = currentIndex();
            const int col = current.isValid() ? current.column() : 0;
            int row = current.isValid() ? current.row() : 0;
            if (event->modifiers() & Qt::ShiftModifier)
                row = row <= 0 ? rows - 1 : row - 1;
            else
                row = row >= rows - 1 ? 0 : row + 1;
            SelectCell(col + FirstCol(), row + FirstRow());
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Over a cell, the tooltip is the title of the text under the pointer. Outside the cells it is the
// outside hint, and empty text hides any tooltip shown. Returning true keeps the base view from
// showing a tooltip of its own.
bool THtmlGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? TitleAt(help->pos()) : outsideHint_;
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}
