/*
 * Layout helpers for printing that touch no printer. TargetRect turns a picture size and a size
 * mode into a rectangle centred on the page, in printer units. PagesToPrint turns a page choice
 * into the page numbers to print.
 */
#include "pagelens/PrintLayout.h"

#include <algorithm>

QRectF TargetRect(QSize imageSize, QSizeF imageDpi, const QRectF &pageRect, double printerDpi, int mode,
                  double width, double height)
{
    if (imageSize.isEmpty() || pageRect.isEmpty())
        return {};
    const double iw = imageSize.width(), ih = imageSize.height();
    const double pw = pageRect.width(), ph = pageRect.height();
    // A missing Y resolution follows X, and a missing X falls back to 96 DPI.
    const double dpiX = imageDpi.width() > 0 ? imageDpi.width() : kFallbackDpi;
    const double dpiY = imageDpi.height() > 0 ? imageDpi.height() : dpiX;
    QSizeF size;
    switch (TPrintSize(mode)) {
    case TPrintSize::Original:
        // A 300 px width at 150 DPI is 2 inches, which is 1200 units on a 600 DPI page.
        size = QSizeF(iw / dpiX * printerDpi, ih / dpiY * printerDpi);
        break;
    case TPrintSize::GivenWidth:
        size = QSizeF(width * printerDpi, width * printerDpi * ih / iw);
        break;
    case TPrintSize::GivenHeight:
        size = QSizeF(height * printerDpi * iw / ih, height * printerDpi);
        break;
    case TPrintSize::GivenSize:
        size = QSizeF(width * printerDpi, height * printerDpi);
        break;
    case TPrintSize::StretchToPage:
        size = QSizeF(pw, ph);
        break;
    case TPrintSize::FitPage:
    default: {
        // The tighter side sets the scale: a 1000x500 picture on a 2000x2000 page scales by 2 to
        // 2000x1000 and sits 500 units from the top.
        const double scale = std::min(pw / iw, ph / ih);
        size = QSizeF(iw * scale, ih * scale);
        break;
    }
    }
    return QRectF(pageRect.left() + (pw - size.width()) / 2, pageRect.top() + (ph - size.height()) / 2,
                  size.width(), size.height());
}

QList<int> PagesToPrint(TPageChoice choice, int givenPage, int shownPage, int pageCount)
{
    switch (choice) {
    case TPageChoice::All: {
        // A file with one page, or none, prints only the shown page.
        if (pageCount < 2)
            return {shownPage};
        QList<int> pages;
        for (int n = 1; n <= pageCount; ++n)
            pages.append(n);
        return pages;
    }
    case TPageChoice::Given:
        return {givenPage >= 1 && givenPage <= pageCount ? givenPage : shownPage};
    case TPageChoice::Current:
    default:
        return {shownPage};
    }
}
