/*
 * Lays out the stored header, footer and body tables and paints them into a PDF. TQuickPdf only
 * collects fonts and tables. SaveToFile builds a Painter, which holds the writer, the QPainter and
 * the fonts bound to the writer. It measures every table with tableHeight, rowHeight and
 * contentHeight, and paints with drawTable, drawRow and drawContent. All layout is in points, and
 * Painter converts to device units with kScale only at the last step. The header and footer are
 * painted on each page, while body tables flow down and are split between rows where a page ends.
 */
#include "platform/QuickPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Device units per point: fine enough that text metrics do not round.
constexpr int kResolution = 720;
// At 720 device units an inch against 72 points an inch, one point is 10 device units.
constexpr double kScale = kResolution / 72.0;
constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

// Made for one save: the writer takes the path at construction, and fonts and colours are parallel
// vectors indexed by TPdfCell::Font, filled from fonts_ before painting begins.
struct TQuickPdf::Painter {
    QPdfWriter writer;
    QPainter painter;
    std::vector<QFont> fonts;
    std::vector<QColor> colours;

    explicit Painter(const QString &path) : writer(path) {}

    // Line spacing comes in device units from metrics bound to the writer; dividing by kScale
    // gives points.
    double lineHeight(int font) const { return QFontMetricsF(fonts[font], &writer).lineSpacing() / kScale; }

    // Breaks each "\n" paragraph into the substrings QTextLayout puts on a line of the given width
    // in points. An empty paragraph keeps one empty line, so "a\n\nb" gives at least three lines.
    // The width passed to the layout is never below one device unit.
    QStringList wrap(const TPdfCell &cell, double width) const
    {
        QStringList lines;
        const QFont &font = fonts[cell.Font];
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString &paragraph : cell.Text.split(QLatin1Char('\n'))) {
            if (paragraph.isEmpty()) {
                lines << QString();
                continue;
            }
            QTextLayout layout(paragraph, font, &writer);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(std::max(1.0, width * kScale));
                lines << paragraph.mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
        }
        return lines;
    }

    // Pixels are taken at 96 an inch: a 400×200 image is 300×150 points, and in a 200-point cell
    // it shrinks to 200×100 with its ratio kept. A null or zero-width image has no size.
    static QSizeF imageSize(const QImage &image, double width)
    {
        if (image.isNull() || image.width() <= 0)
            return {};
        // At 96 dots an inch, shrunk to the cell when wider.
        const double w = std::min(width, image.width() * 72.0 / 96.0);
        return {w, w * image.height() / image.width()};
    }

    // The greater of MinLines lines of the cell's font and the content: a nested table's full
    // height, an image's scaled height, or the wrapped line count times the line height, all
    // within the width less left and right padding.
    double contentHeight(const TPdfCell &cell) const
    {
        const double inner = cell.Width - cell.Padding.left() - cell.Padding.right();
        double h = cell.MinLines * lineHeight(cell.Font);
        if (cell.Nested)
            h = std::max(h, tableHeight(*cell.Nested));
        else if (!cell.Image.isNull())
            h = std::max(h, imageSize(cell.Image, inner).height());
        else
            h = std::max(h, double(wrap(cell, inner).size()) * lineHeight(cell.Font));
        return h;
    }

    // A row is as tall as its tallest cell with vertical padding; drawRow gives every cell this
    // height so fills and borders line up.
    double rowHeight(const TPdfRow &row) const
    {
        double h = 0;
        for (const TPdfCell &cell : row.Cells)
            h = std::max(h, contentHeight(cell) + cell.Padding.top() + cell.Padding.bottom());
        return h;
    }

    // OuterPadding counts above and below the rows; OffsetY is not part of the height, so callers
    // add it themselves.
    double tableHeight(const TPdfTable &table) const
    {
        double h = 2 * table.OuterPadding;
        for (const TPdfRow &row : table.Rows)
            h += rowHeight(row);
        return h;
    }

    // Points to device units: (10, 20, 30, 5) becomes (100, 200, 300, 50).
    QRectF device(double x, double y, double w, double h) const
    {
        return {x * kScale, y * kScale, w * kScale, h * kScale};
    }

    void drawRow(const TPdfTable &table, const TPdfRow &row, double x, double y)
    {
        const double h = rowHeight(row);
        for (const TPdfCell &cell : row.Cells) {
            // The cell's own Background wins over the row's; cells sit side by side from x, each
            // Width wide.
            const std::optional<QColor> fill = cell.Background ? cell.Background : row.Background;
            if (fill)
                painter.fillRect(device(x, y, cell.Width, h), *fill);
            if (table.Borders) {
                // The 0.5-point pen is set again for each cell because drawContent leaves the pen
                // at a font colour.
                painter.setPen(QPen(Qt::black, 0.5 * kScale));
                painter.drawRect(device(x, y, cell.Width, h));
            }
            // Content starts inside the left and top padding; the bottom padding is the room
            // rowHeight left below it.
            drawContent(cell, x + cell.Padding.left(), y + cell.Padding.top(),
                        cell.Width - cell.Padding.left() - cell.Padding.right());
            x += cell.Width;
        }
    }

    // A nested table or an image takes the place of the text; horizontal centring is tested before
    // right alignment.
    void drawContent(const TPdfCell &cell, double x, double y, double width)
    {
        if (cell.Nested) {
            drawTable(*cell.Nested, x, y);
            return;
        }
        if (!cell.Image.isNull()) {
            const QSizeF size = imageSize(cell.Image, width);
            double left = x;
            if (cell.Align & Qt::AlignHCenter)
                left = x + (width - size.width()) / 2;
            else if (cell.Align & Qt::AlignRight)
                left = x + width - size.width();
            painter.drawImage(device(left, y, size.width(), size.height()), cell.Image);
            return;
        }
        const QFont &font = fonts[cell.Font];
        const QFontMetricsF metrics(font, &writer);
        painter.setFont(font);
        painter.setPen(colours[cell.Font]);
        const double line = lineHeight(cell.Font);
        for (const QString &text : wrap(cell, width)) {
            // Each line is placed by its own advance in points: a 40-point line centred in a
            // 100-point width starts 30 points in.
            const double advance = metrics.horizontalAdvance(text) / kScale;
            double left = x;
            if (cell.Align & Qt::AlignHCenter)
                left = x + (width - advance) / 2;
            else if (cell.Align & Qt::AlignRight)
                left = x + width - advance;
            // An empty line draws nothing but still moves y down one line.
            if (!text.isEmpty())
                painter.drawText(QPointF(left * kScale, y * kScale + metrics.ascent()), text);
            y += line;
        }
    }

    void drawTable(const TPdfTable &table, double x, double y)
    {
        // OffsetY and the top OuterPadding move the first row down; each row is also indented by
        // OuterPadding.
        y += table.OffsetY + table.OuterPadding;
        for (const TPdfRow &row : table.Rows) {
            drawRow(table, row, x + table.OuterPadding, y);
            y += rowHeight(row);
        }
    }
};

TQuickPdf::TQuickPdf(const TQuickPdfPageInfo &page) : page_(page) {}

TQuickPdf::~TQuickPdf() = default;

// Four fixed Windows names are replaced by the families given here; any other name passes through
// unchanged.
QString TQuickPdf::MapFontName(const QString &windowsName)
{
    if (windowsName == QStringLiteral("ＭＳ Ｐゴシック"))
        return QStringLiteral("IPAPGothic");
    if (windowsName == QStringLiteral("ＭＳ ゴシック"))
        return QStringLiteral("IPAGothic");
    if (windowsName == QStringLiteral("ＭＳ Ｐ明朝"))
        return QStringLiteral("IPAPMincho");
    if (windowsName == QStringLiteral("ＭＳ 明朝"))
        return QStringLiteral("IPAMincho");
    return windowsName;
}

int TQuickPdf::AddFont(const QString &windowsName, double points, bool bold, QColor colour)
{
    // Fonts are only recorded here and bound to the writer in SaveToFile; the index returned is
    // the font's position in fonts_.
    fonts_.push_back({MapFontName(windowsName), points, bold, colour});
    return int(fonts_.size()) - 1;
}

double TQuickPdf::BodyWidth() const
{
    // Margins are in millimetres: a 210 mm page with 10 mm left and right margins gives 190 × 72 /
    // 25.4 ≈ 538.6 points.
    return (page_.WidthMm - page_.LeftMm - page_.RightMm) * kPointsPerMm;
}

void TQuickPdf::AddTable(TPdfTable table)
{
    body_.emplace_back(std::move(table));
}

void TQuickPdf::NewPage()
{
    // The empty entry is the page break that SaveToFile meets in body order.
    body_.emplace_back(std::nullopt);
}

bool TQuickPdf::SaveToFile(const QString &path, QString &error)
{
    // Reset so that a second save counts only its own pages.
    pageCount_ = 0;
    // Cells default to font 0, so one font must exist even when none was added.
    if (fonts_.empty())
        AddFont(QStringLiteral("ＭＳ Ｐゴシック"), 10);
    // A file left from an earlier run must not pass for this one.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        error = QStringLiteral("ファイルを上書きできません：") + path;
        return false;
    }
    Painter p(path);
    // QPageSize takes the portrait size and the orientation comes from the sides: 297×210 mm
    // becomes a 210×297 page set to landscape.
    const bool landscape = page_.WidthMm > page_.HeightMm;
    const QPageSize size(QSizeF(std::min(page_.WidthMm, page_.HeightMm), std::max(page_.WidthMm, page_.HeightMm)),
                         QPageSize::Millimeter);
    p.writer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Must equal kResolution, which every conversion between points and device units assumes.
    p.writer.setResolution(kResolution);
    p.writer.setCreator(QStringLiteral("Brixo"));
    for (const FontSpec &spec : fonts_) {
        QFont font(spec.family);
        font.setPointSizeF(spec.points);
        font.setBold(spec.bold);
        p.fonts.emplace_back(font, &p.writer);
        p.colours.push_back(spec.colour);
    }
    if (!p.painter.begin(&p.writer)) {
        error = QStringLiteral("ファイルを作成できません：") + path;
        return false;
    }
    // The body lies between the header's bottom and the footer's top; both heights are measured
    // once, and the footer ends at the bottom margin.
    const double left = page_.LeftMm * kPointsPerMm;
    const double top = page_.TopMm * kPointsPerMm;
    const double bottom = (page_.HeightMm - page_.BottomMm) * kPointsPerMm;
    const double headerHeight = p.tableHeight(header_);
    const double footerHeight = p.tableHeight(footer_);
    const double bodyTop = top + headerHeight;
    const double bodyBottom = bottom - footerHeight;

    // Every page, the first included, gets the header at the top margin and the footer at
    // bodyBottom; newPage is only called between pages.
    auto startPage = [&] {
        if (pageCount_ > 0)
            p.writer.newPage();
        ++pageCount_;
        p.drawTable(header_, left, top);
        p.drawTable(footer_, left, bodyBottom);
    };
    startPage();
    double y = bodyTop;
    for (const std::optional<TPdfTable> &item : body_) {
        if (!item) {
            startPage();
            y = bodyTop;
            continue;
        }
        const TPdfTable &table = *item;
        y += table.OffsetY;
        // Drawn whole when the table fits above bodyBottom or already starts at the body's top.
        // drawTable adds OffsetY itself, so it is taken off again here.
        if (y + p.tableHeight(table) <= bodyBottom || y <= bodyTop) {
            p.drawTable(table, left, y - table.OffsetY);
            y += p.tableHeight(table);
            continue;
        }
        // Row by row, a new page where the next row does not fit.
        y += table.OuterPadding;
        for (const TPdfRow &row : table.Rows) {
            const double h = p.rowHeight(row);
            // A row that does not fit starts a new page, except at the body's top, so a row taller
            // than the body is drawn once rather than breaking page after page.
            if (y + h > bodyBottom && y > bodyTop) {
                startPage();
                y = bodyTop;
            }
            p.drawRow(table, row, left + table.OuterPadding, y);
            y += h;
        }
        y += table.OuterPadding;
    }
    if (!p.painter.end()) {
        error = QStringLiteral("ファイルを書き込めません：") + path;
        return false;
    }
    // An empty file counts as failed even when end() reports success.
    if (QFileInfo(path).size() <= 0) {
        error = QStringLiteral("ファイルを書き込めません：") + path;
        return false;
    }
    return true;
}

} // namespace platform
