/*
 * Describes sheet pages in millimetres as lists of images, frames, lines and texts, built with
 * TSheetPage's Add methods. These are painted on any paged device, scaled by its logical
 * resolution. A TSheetDocument's header and footer are painted first on every page, then the
 * page's own items in the order images, frames, lines and texts, so text lies on top.
 * SaveSheetsToPdf drives PaintSheets through a QPdfWriter at 600 dpi with no margins, and
 * PaintSheetPage paints a single page with a painter the caller has already begun.
 */
#include "shared/pdf/PrintedSheet.h"

#include "platform/QuickPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace brixo::sheet {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfResolution = 600;
// A fitted text gets no smaller: below it a code would not be read at all.
constexpr double kSmallestFitPoints = 4;
constexpr double kFitStep = 0.5;

struct SheetScale {
    double x, y;
    // Converts millimetres to device units: at 600 dpi one millimetre is 600 / 25.4, about 23.6
    // units, on each axis. Pen widths use the mean of both axes.
    QPointF point(const QPointF &mm) const { return {mm.x() * x, mm.y() * y}; }
    QRectF rect(const QRectF &mm) const { return {point(mm.topLeft()), point(mm.bottomRight())}; }
    double width(double mm) const { return mm * (x + y) / 2; }
};

SheetScale scaleOf(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return {device->logicalDpiX() / kMmPerInch, device->logicalDpiY() / kMmPerInch};
}

// The lines of the text, each no wider than width: a line too wide is cut
// before its last '-' that fits (the next line begins with the '-'), or
// after its last character that fits.
QStringList fittingLines(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    for (QString rest : text.split(QLatin1Char('\n'))) {
        // A single character wider than the box stays on its own line, since it cannot be cut any
        // further.
        while (rest.size() > 1 && metrics.horizontalAdvance(rest) > width) {
            // The longest head that fits, at least one character.
            qsizetype fits = 1, over = rest.size();
            while (over - fits > 1) {
                const qsizetype mid = (fits + over) / 2;
                (metrics.horizontalAdvance(rest.left(mid)) <= width ? fits : over) = mid;
            }
            const qsizetype dash = rest.left(fits).lastIndexOf(QLatin1Char('-'));
            // A '-' at index 0 is ignored, so every cut takes at least one character and the rest
            // always shrinks.
            const qsizetype cut = dash >= 1 ? dash : fits;
            lines << rest.left(cut);
            rest = rest.mid(cut);
        }
        lines << rest;
    }
    return lines;
}

// The largest size from the text's own down, in half points, at which its
// lines fit the box; the text as it is drawn goes into lines.
QFont fittedFont(const QFont &font, const QPaintDevice *device, const QRectF &box, const QString &text,
                 QString &lines)
{
    // The font is resolved for the device, so the metrics measure the text as the painter will
    // draw it.
    QFont fitted(font, device);
    // Starts at the font's own size and drops half a point each pass: 10, 9.5, 9 and so on.
    for (double points = font.pointSizeF();; points -= kFitStep) {
        fitted.setPointSizeF(points);
        const QFontMetricsF metrics(fitted, device);
        const QStringList broken = fittingLines(text, metrics, box.width());
        lines = broken.join(QLatin1Char('\n'));
        // Stops once all lines together fit the box's height, or when the next step would fall
        // below 4 points. The last size tried is then kept even if the text overflows; starting
        // from 10, that last size is 4.
        if (broken.size() * metrics.lineSpacing() <= box.height() || points - kFitStep < kSmallestFitPoints)
            return fitted;
    }
}

void paintBoxes(QPainter &painter, const SheetScale &s, const TSheetPage &page)
{
    for (const TSheetImage &image : page.Images) {
        if (image.Image.isNull())
            continue;
        // The smooth flag is set for each image, because the render hint stays on the painter for
        // the next one.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, image.Smooth);
        painter.drawImage(s.rect(image.Box), image.Image);
    }
    for (const TSheetFrame &frame : page.Frames) {
        painter.setPen(QPen(Qt::black, s.width(frame.Width)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(s.rect(frame.Box));
    }
    for (const TSheetLine &line : page.Lines) {
        painter.setPen(QPen(Qt::black, s.width(line.Width)));
        painter.drawLine(s.point(line.From), s.point(line.To));
    }
    for (const TSheetText &text : page.Texts) {
        const QRectF box = s.rect(text.Box);
        // A framed text gets its 0.2 mm border even when the text is empty.
        if (text.Frame) {
            painter.setPen(QPen(Qt::black, s.width(0.2)));
            painter.drawRect(box);
        }
        if (text.Text.isEmpty())
            continue;
        QFont font(platform::TQuickPdf::MapFontName(text.Font.Name));
        font.setPointSizeF(text.Font.Points);
        font.setBold(text.Font.Bold);
        painter.setPen(Qt::black);
        // A little room inside a framed box, so that the text does not touch it.
        const double pad = text.Frame ? s.width(0.8) : 0;
        const QRectF inner = box.adjusted(pad, 0, -pad, 0);
        if (text.Fit) {
            QString lines;
            painter.setFont(fittedFont(font, painter.device(), inner, text.Text, lines));
            // TextDontClip lets a text that is still too large at the smallest size print past its
            // box.
            painter.drawText(inner, int(text.Align) | Qt::TextDontClip, lines);
            continue;
        }
        painter.setFont(QFont(font, painter.device()));
        // Without Fit the text keeps its own size and wraps at word boundaries only when Wrap is
        // set.
        painter.drawText(inner, int(text.Align) | (text.Wrap ? Qt::TextWordWrap : 0), text.Text);
    }
}

} // namespace

TSheetText &TSheetPage::AddText(const QString &name, const QRectF &box, const QString &text, const TSheetFont &font,
                                Qt::Alignment align, bool frame)
{
    Texts.push_back({name, box, text, font, align, frame});
    return Texts.back();
}

void TSheetPage::AddLine(const QPointF &from, const QPointF &to, double width)
{
    Lines.push_back({from, to, width});
}

void TSheetPage::AddFrame(const QRectF &box, double width)
{
    Frames.push_back({box, width});
}

TSheetImage &TSheetPage::AddImage(const QString &name, const QRectF &box, const QImage &image, bool smooth)
{
    Images.push_back({name, box, image, smooth});
    return Images.back();
}

std::vector<std::vector<QRectF>> TSheetPage::AddGrid(const QPointF &topLeft, const std::vector<double> &columnWidths,
                                                     int rows, double rowHeight, double width)
{
    double total = 0;
    for (double w : columnWidths)
        total += w;
    // Example: widths {10, 20, 30} and 2 rows of 5 mm give a 60 by 10 frame, one rule at y + 5,
    // rules at x + 10 and x + 30, and cells[1][2] at (x + 30, y + 5, 30, 5).
    AddFrame(QRectF(topLeft, QSizeF(total, rows * rowHeight)), width);
    // A negative row count gives no cells and no inner horizontal rules.
    std::vector<std::vector<QRectF>> cells(std::size_t(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r) {
        const double y = topLeft.y() + r * rowHeight;
        if (r > 0)
            AddLine({topLeft.x(), y}, {topLeft.x() + total, y}, width);
        double x = topLeft.x();
        for (std::size_t c = 0; c < columnWidths.size(); ++c) {
            cells[std::size_t(r)].emplace_back(x, y, columnWidths[c], rowHeight);
            x += columnWidths[c];
        }
    }
    double x = topLeft.x();
    for (std::size_t c = 0; c + 1 < columnWidths.size(); ++c) {
        x += columnWidths[c];
        AddLine({x, topLeft.y()}, {x, topLeft.y() + rows * rowHeight}, width);
    }
    return cells;
}

const TSheetText *TSheetPage::Find(const QString &name) const
{
    // Returns the first text with the name, or nullptr when there is none.
    for (const TSheetText &text : Texts)
        if (text.Name == name)
            return &text;
    return nullptr;
}

TSheetText *TSheetPage::Find(const QString &name)
{
    // The pointer returned by the const search points into this object's own Texts, which are not
    // const in this overload.
    return const_cast<TSheetText *>(std::as_const(*this).Find(name));
}

void PaintSheetPage(QPainter &painter, const TSheetDocument &document, std::size_t page)
{
    const SheetScale s = scaleOf(painter);
    // The save and restore around the painting leave the caller's pen, brush, font and hints as
    // they were.
    painter.save();
    paintBoxes(painter, s, document.Header);
    paintBoxes(painter, s, document.Footer);
    // A page index past the last page paints the header and footer alone.
    if (page < document.Pages.size())
        paintBoxes(painter, s, document.Pages[page]);
    painter.restore();
}

bool PaintSheets(QPagedPaintDevice &device, const TSheetDocument &document, QString &error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("印刷を開始できません");
        return false;
    }
    for (std::size_t i = 0; i < document.Pages.size(); ++i) {
        // Each page but the first starts with a new page; with no pages the painter begins and
        // ends without painting anything.
        if (i > 0)
            device.newPage();
        PaintSheetPage(painter, document, i);
    }
    if (!painter.end()) {
        error = QStringLiteral("印刷を終了できません");
        return false;
    }
    return true;
}

bool SaveSheetsToPdf(const QString &path, const TSheetDocument &document, QString &error)
{
    // An existing file is removed first, so the size check at the end sees only this write.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        error = QStringLiteral("ファイルを上書きできません：") + path;
        return false;
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Brixo"));
    writer.setTitle(document.Title);
    writer.setResolution(kPdfResolution);
    const bool landscape = document.WidthMm > document.HeightMm;
    // The size is given upright, shorter side first, and the orientation turns it: 297 by 210
    // becomes a 210 by 297 page in landscape.
    const QPageSize size(QSizeF(std::min(document.WidthMm, document.HeightMm),
                                std::max(document.WidthMm, document.HeightMm)),
                         QPageSize::Millimeter);
    writer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // PaintSheets' own message is replaced by one that names the file.
    if (!PaintSheets(writer, document, error)) {
        error = QStringLiteral("ファイルを作成できません：") + path;
        return false;
    }
    // An empty file after painting counts as a failed write.
    if (QFileInfo(path).size() <= 0) {
        error = QStringLiteral("ファイルを書き込めません：") + path;
        return false;
    }
    return true;
}

} // namespace brixo::sheet
