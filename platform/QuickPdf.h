#pragma once
// Our PDF document component over QPdfWriter: pages with a header and a
// footer that repeat, and a body of tables (rows of cells) that flows over
// the pages. Widths and paddings are in points, the component's layout unit;
// fonts are embedded, named by their Windows names and mapped to Debian's.
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct TQuickPdfPageInfo {
    double WidthMm = 210;
    double HeightMm = 297;
    double TopMm = 0, BottomMm = 0, LeftMm = 0, RightMm = 0;
};

struct TPdfTable;

struct TPdfCell {
    double Width = 0;
    QString Text; // "\n" breaks lines; long lines wrap
    int Font = 0;
    Qt::Alignment Align = Qt::AlignLeft;
    QMarginsF Padding{2, 2, 2, 2}; // left, top, right, bottom
    std::optional<QColor> Background;
    QImage Image;                      // drawn in place of the text when set
    std::shared_ptr<TPdfTable> Nested; // drawn in place of the text when set
    int MinLines = 1;                  // the height in lines of the cell's font
};

struct TPdfRow {
    std::vector<TPdfCell> Cells;
    std::optional<QColor> Background; // for cells without their own
};

struct TPdfTable {
    std::vector<TPdfRow> Rows;
    double OuterPadding = 0;
    bool Borders = false;
    // Moves the table up (negative) or down from where it would stand.
    double OffsetY = 0;
};

class TQuickPdf {
public:
    explicit TQuickPdf(const TQuickPdfPageInfo &page);
    ~TQuickPdf();
    TQuickPdf(const TQuickPdf &) = delete;
    TQuickPdf &operator=(const TQuickPdf &) = delete;

    // A font by its Windows name ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ Ｐ明朝"
    // or a family of this machine); the index for TPdfCell::Font.
    int AddFont(const QString &windowsName, double points, bool bold = false, QColor colour = Qt::black);
    // The family a Windows font name maps to.
    static QString MapFontName(const QString &windowsName);

    // The width of the page body (page less margins) in points.
    double BodyWidth() const;

    void SetHeader(TPdfTable header) { header_ = std::move(header); }
    void SetFooter(TPdfTable footer) { footer_ = std::move(footer); }
    // A body table: split between rows at the page's end.
    void AddTable(TPdfTable table);
    // The following body tables begin on a new page.
    void NewPage();

    // Lays out and writes the file; false with the reason when it cannot be
    // written.
    bool SaveToFile(const QString &path, QString &error);
    int PageCount() const { return pageCount_; }

private:
    struct Painter;
    TQuickPdfPageInfo page_;
    struct FontSpec {
        QString family;
        double points;
        bool bold;
        QColor colour;
    };
    std::vector<FontSpec> fonts_;
    TPdfTable header_, footer_;
    std::vector<std::optional<TPdfTable>> body_; // empty entries are page breaks
    int pageCount_ = 0;
};

} // namespace platform
