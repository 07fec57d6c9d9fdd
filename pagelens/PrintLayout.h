#pragma once
// Where a printed picture goes on the page and which pages a print covers.
#include <QList>
#include <QRectF>
#include <QSize>

// The size modes of the print options, by the value the dialog hands over.
enum class TPrintSize {
    Original = 0,      // as large as the picture's DPI says
    FitPage = 1,       // whole picture, aspect kept
    GivenWidth = 2,    // the given width, aspect kept
    GivenHeight = 3,   // the given height, aspect kept
    GivenSize = 4,     // the given width and height
    StretchToPage = 5, // the whole page, aspect ignored
};

enum class TPageChoice { All = 0, Current = 1, Given = 2 };

struct TPrintOptions {
    int mode = 1;
    // Handed to the layout unchanged; it reads them as inches.
    double width = 5.0;
    double height = 3.0;
    TPageChoice pages = TPageChoice::All;
    int givenPage = 0;
};

// A picture without a resolution is taken as a screen picture.
inline constexpr double kFallbackDpi = 96.0;

// The picture's rectangle in page coordinates, centred on the page.
// imageDpi: the picture's resolution (0 when it has none); printerDpi:
// the page's device resolution.
QRectF TargetRect(QSize imageSize, QSizeF imageDpi, const QRectF &pageRect, double printerDpi, int mode,
                  double width, double height);

// The page numbers one print covers, in order: all pages of a file with
// several, else the one shown; a given page outside 1..count prints the one
// shown.
QList<int> PagesToPrint(TPageChoice choice, int givenPage, int shownPage, int pageCount);
