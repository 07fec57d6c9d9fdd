#pragma once
// A grid of HTML cells (Qt rich text: paragraphs, bold, font colours, links
// with titles, images with width and height), each cell with a hidden state
// beside its HTML. Cells are addressed as the catalogue forms number them:
// with a header row or column (the fixed row and column of labels), the data
// cells start at 1. Links are hit-tested on the cell's own document; a
// link's title is its tooltip; right clicks outside the cells and on a cell
// are told; Enter and Shift+Enter move down and up a row, wrapping. The view
// scrolls per pixel, as a cell may be taller or wider than the view.
#include <QHash>
#include <QHeaderView>
#include <QString>
#include <QTableView>

class QStandardItemModel;
class QTextDocument;
class TMergedHeader;

// The header of row labels: each label written upright, one full-width
// character under the other, bold, in a Japanese Gothic face.
class TUprightHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TUprightHeader(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

class THtmlGrid : public QTableView {
    Q_OBJECT
public:
    explicit THtmlGrid(QWidget *parent = nullptr);
    ~THtmlGrid() override;

    // Empties the grid to the given data size. Header row: the column labels
    // stand in a fixed row above the data; header column: the row labels in
    // a fixed column before it, upright.
    void Reset(int cols, int rows, bool headerRow, bool headerCol);
    void SetDefaultSizes(int colWidth, int rowHeight, int fixedSize = 22);
    void SetColumnLabels(const QStringList &labels);
    void SetRowLabels(const QStringList &labels);
    void SetRowHeightAt(int row, int height);
    // A caption over all columns in place of the column labels.
    void SetMergedHeader(const QString &caption);
    // That caption; empty while the columns show their labels.
    QString MergedHeader() const;

    int DataCols() const;
    int DataRows() const;
    int FirstRow() const { return headerRow_ ? 1 : 0; }
    int FirstCol() const { return headerCol_ ? 1 : 0; }

    void SetCell(int col, int row, const QString &html, const QString &state);
    QString CellHtml(int col, int row) const;
    QString CellState(int col, int row) const;
    void SetSpan(int col, int row, int cols, int rows);
    // Rows grow to their cells' content, never below the default height.
    void FitRows();

    void SelectCell(int col, int row);
    bool SelectedCell(int &col, int &row) const;
    void SetShowSelection(bool shown);

    // The link under a point of the viewport, and the cell it lies in.
    QString AnchorAt(const QPoint &pos, int *col = nullptr, int *row = nullptr) const;
    QString TitleAt(const QPoint &pos) const;
    // A point of the viewport on the cell's link; (-1, -1) when the cell
    // shows no such link.
    QPoint AnchorPoint(int col, int row, const QString &anchor) const;
    // The hint while the pointer is outside the cells.
    void SetOutsideHint(const QString &hint) { outsideHint_ = hint; }
    QString OutsideHint() const { return outsideHint_; }
    // The cell's laid-out document (cached), for tests and painting.
    QTextDocument *Document(int col, int row) const;

signals:
    void anchorClicked(int col, int row, const QString &anchor);
    void rightClickOutside(const QPoint &globalPos);
    void cellRightClicked(int col, int row, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    class Delegate;
    friend class Delegate;
    QModelIndex indexOf(int col, int row) const;
    QTextDocument *documentAt(const QModelIndex &index) const;
    QPoint inDocument(const QModelIndex &index, const QPoint &pos) const;

    QStandardItemModel *model_;
    TMergedHeader *header_;
    Delegate *delegate_;
    bool headerRow_ = false;
    bool headerCol_ = false;
    int rowHeight_ = 255;
    QString outsideHint_;
    QString pressedAnchor_;
    mutable QHash<quint64, QTextDocument *> documents_;
};
