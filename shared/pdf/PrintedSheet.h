#pragma once
// Paper sheets laid out box by box: pages of text boxes, lines and frames at
// fixed places (millimetres from the paper's top left corner), with a header
// and a footer drawn on every page. A sheet is painted on any paged device:
// a PDF file here, the preview or the printer in the widgets library. Fonts
// are named by their Windows names and mapped as the PDF documents map them.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace brixo::sheet {

struct TSheetFont {
    QString Name = QStringLiteral("ＭＳ Ｐゴシック");
    double Points = 10;
    bool Bold = false;
};

struct TSheetText {
    QString Name; // for finding a box again; may be empty
    QRectF Box;   // mm
    QString Text; // "\n" breaks lines
    TSheetFont Font;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
    bool Frame = false;
    bool Wrap = false; // long lines break at the box's width
    // A text too long for its box (an order code) is broken into lines,
    // before a '-' where it can, and drawn smaller until every line fits:
    // nothing is cut off at the box's edge.
    bool Fit = false;
};

struct TSheetLine {
    QPointF From, To; // mm
    double Width = 0.2;
};

struct TSheetFrame {
    QRectF Box; // mm
    double Width = 0.2;
};

// A picture stretched into its box; Smooth off keeps every pixel a sharp
// square (the codes a scanner reads).
struct TSheetImage {
    QString Name;
    QRectF Box; // mm
    QImage Image;
    bool Smooth = true;
};

class TSheetPage {
public:
    TSheetText &AddText(const QString &name, const QRectF &box, const QString &text, const TSheetFont &font = {},
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool frame = false);
    void AddLine(const QPointF &from, const QPointF &to, double width = 0.2);
    void AddFrame(const QRectF &box, double width = 0.2);
    TSheetImage &AddImage(const QString &name, const QRectF &box, const QImage &image, bool smooth = true);
    // A grid of rows x columns at the point, framed and ruled; the boxes of
    // its cells, row by row.
    std::vector<std::vector<QRectF>> AddGrid(const QPointF &topLeft, const std::vector<double> &columnWidths,
                                             int rows, double rowHeight, double width = 0.2);

    // The first box of the name; none when there is none.
    const TSheetText *Find(const QString &name) const;
    TSheetText *Find(const QString &name);

    std::vector<TSheetText> Texts;
    std::vector<TSheetLine> Lines;
    std::vector<TSheetFrame> Frames;
    std::vector<TSheetImage> Images;
};

struct TSheetDocument {
    QString Title;
    double WidthMm = 210; // A4 portrait
    double HeightMm = 297;
    TSheetPage Header, Footer; // drawn on every page, before its own boxes
    std::vector<TSheetPage> Pages;
};

// Draws one page; the painter is on a device of the document's paper size
// (its resolution gives the scale).
void PaintSheetPage(QPainter &painter, const TSheetDocument &document, std::size_t page);
// Every page on the device, which begins a new page between them; false with
// the reason when the device cannot be painted.
bool PaintSheets(QPagedPaintDevice &device, const TSheetDocument &document, QString &error);
// The sheets as a PDF file (an older file of the name is replaced).
bool SaveSheetsToPdf(const QString &path, const TSheetDocument &document, QString &error);

} // namespace brixo::sheet
