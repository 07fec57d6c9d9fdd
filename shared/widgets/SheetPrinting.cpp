/*
 * Prints pages the program paints itself. PaintedSheetPages wraps a laid-out sheet document in a
 * paint callback, SetUpPrinter sizes a printer's paper from PaperMm, and PaintPagesOn runs the
 * callback once per page on that printer. PreviewPages and PrintPages both set up a printer first
 * and then paint through PaintPagesOn: the preview does so whenever it asks for pages, and
 * printing does so once on the default printer.
 */
#include "shared/widgets/SheetPrinting.h"

#include "platform/UserInterface.h"
#include "shared/pdf/PrintedSheet.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

TPaintedPages PaintedSheetPages(const brixo::sheet::TSheetDocument &document)
{
    TPaintedPages pages;
    pages.Title = document.Title;
    pages.PaperMm = QSizeF(document.WidthMm, document.HeightMm);
    pages.Count = int(document.Pages.size());
    // The lambda holds the document by reference, so painting after the document is gone reads
    // freed memory. The int page is cast to size_t for PaintSheetPage.
    pages.Paint = [&document](QPainter &painter, int page) {
        brixo::sheet::PaintSheetPage(painter, document, std::size_t(page));
    };
    return pages;
}

void SetUpPrinter(QPrinter &printer, const TPaintedPages &pages)
{
    const QSizeF paper = pages.PaperMm;
    // A square paper counts as portrait.
    const bool landscape = paper.width() > paper.height();
    // The page size is always given short side first, and the orientation turns it; e.g. a 297×210
    // mm paper becomes a 210×297 page set to landscape.
    printer.setPageSize(QPageSize(QSizeF(std::min(paper.width(), paper.height()),
                                         std::max(paper.width(), paper.height())),
                                  QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Full page puts the painter's origin at the paper's edge, not at the printable area's, so
    // sheets are drawn where their millimetres say.
    printer.setFullPage(true);
    printer.setDocName(pages.Title);
}

bool PaintPagesOn(QPrinter &printer, const TPaintedPages &pages)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // newPage comes before every page but the first, so Count pages give Count-1 page breaks; with
    // Count 0, begin and end still run on an empty job.
    for (int i = 0; i < pages.Count; ++i) {
        if (i > 0)
            printer.newPage();
        if (pages.Paint)
            pages.Paint(painter, i);
    }
    // The job is only finished by end, so its result is what is returned.
    return painter.end();
}

void PreviewPages(QWidget *parent, const TPaintedPages &pages)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, pages);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(pages.Title);
    dialog.resize(900, 1000);
    // Each paintRequested repaints every page onto the printer the preview hands over; pages is
    // captured by reference.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter *target) { PaintPagesOn(*target, pages); });
    // If no preview widget is found, the zoom is left as it is.
    if (pages.FitToWidth)
        if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
            view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    platform::UserInterface::current().runDialog(dialog);
}

bool PrintPages(const TPaintedPages &pages, QString &error)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // An unset default printer is reported before any printer is built.
        error = QStringLiteral("通常使うプリンタが設定されていません。");
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    SetUpPrinter(printer, pages);
    if (!PaintPagesOn(printer, pages)) {
        // The message names the printer that failed.
        error = QStringLiteral("印刷できませんでした。（") + info.printerName() + QStringLiteral("）");
        return false;
    }
    return true;
}
