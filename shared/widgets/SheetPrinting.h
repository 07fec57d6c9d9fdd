#pragma once
// Preview and printing of pages the program draws itself (the paper sheets):
// the caller paints each page with a painter on the printer, whose page is
// the whole paper with no margins.
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;
namespace brixo::sheet {
struct TSheetDocument;
}

struct TPaintedPages {
    QString Title;
    QSizeF PaperMm{210, 297};
    int Count = 0;
    bool FitToWidth = false; // the preview opens zoomed to the page width
    std::function<void(QPainter &painter, int page)> Paint;
};

// The pages of a laid-out paper sheet; the document must outlive them.
TPaintedPages PaintedSheetPages(const brixo::sheet::TSheetDocument &document);

// A printer set up for the pages: paper size and orientation, full page.
void SetUpPrinter(QPrinter &printer, const TPaintedPages &pages);
// Paints every page on the printer; false when the printer cannot be painted.
bool PaintPagesOn(QPrinter &printer, const TPaintedPages &pages);
// The preview window, from which the user may print; modal, through the
// user-interface seam.
void PreviewPages(QWidget *parent, const TPaintedPages &pages);
// Straight to the default printer; false with the reason when there is none
// or it cannot print.
bool PrintPages(const TPaintedPages &pages, QString &error);
