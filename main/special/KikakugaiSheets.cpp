/*
 * Lays out the request or estimate sheet through its report class and hands the resulting
 * TSheetDocument to the page preview, to the printer, or to a PDF file. Only the request layout
 * reports a reason for failing, and an empty page list is taken as that failure. A failed path
 * returns false, with the reason copied into error only when error is non-null.
 */
#include "main/special/KikakugaiSheets.h"

#include "main/special/UnitERPartsRep.h"
#include "main/special/UnitERRep.h"
#include "shared/widgets/SheetPrinting.h"

#include <QPainter>

namespace kikakugaisheets {

// Always returns false, so callers can write success || failWith(...) and get false with the
// reason stored.
bool failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool show(QWidget *parent, const brixo::sheet::TSheetDocument &document, bool printDirectly, QString *error)
{
    TPaintedPages pages;
    pages.Title = document.Title;
    pages.PaperMm = QSizeF(document.WidthMm, document.HeightMm);
    pages.Count = int(document.Pages.size());
    pages.FitToWidth = true;
    // The painter captures document by reference, so pages must not be used after the document is
    // gone.
    pages.Paint = [&document](QPainter &painter, int page) {
        brixo::sheet::PaintSheetPage(painter, document, std::size_t(page));
    };
    if (!printDirectly) {
        PreviewPages(parent, pages);
        // The preview path never reports failure.
        return true;
    }
    QString why;
    return PrintPages(pages, why) || failWith(error, why);
}

bool save(const QString &path, const brixo::sheet::TSheetDocument &document, QString *error)
{
    QString why;
    return brixo::sheet::SaveSheetsToPdf(path, document, why) || failWith(error, why);
}

} // namespace kikakugaisheets

bool ShowRequestSheet(QWidget *parent, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                      int sysVersionNo, bool printDirectly, QString *error)
{
    QString why;
    // The layout writes its reason into why; it is only passed on when no page came out.
    const brixo::sheet::TSheetDocument document = TfrmERRep(customer, request, sysVersionNo).Layout(&why);
    if (document.Pages.empty())
        return kikakugaisheets::failWith(error, why);
    return kikakugaisheets::show(parent, document, printDirectly, error);
}

bool ShowEstimateSheet(QWidget *parent, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                       const QString &validity, int sysVersionNo, bool printDirectly, QString *error)
{
    // This layout gives no reason back, so its result goes to show without an empty-page check.
    const brixo::sheet::TSheetDocument document =
        TfrmERParts_Rep(customer, request, validity, sysVersionNo).Layout();
    return kikakugaisheets::show(parent, document, printDirectly, error);
}

bool SaveRequestSheetPdf(const QString &path, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                         int sysVersionNo, QString *error)
{
    QString why;
    const brixo::sheet::TSheetDocument document = TfrmERRep(customer, request, sysVersionNo).Layout(&why);
    if (document.Pages.empty())
        return kikakugaisheets::failWith(error, why);
    return kikakugaisheets::save(path, document, error);
}

bool SaveEstimateSheetPdf(const QString &path, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                          const QString &validity, int sysVersionNo, QString *error)
{
    // As with ShowEstimateSheet, the document is saved without an empty-page check.
    return kikakugaisheets::save(path, TfrmERParts_Rep(customer, request, validity, sysVersionNo).Layout(), error);
}
