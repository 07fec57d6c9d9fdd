/*
 * Turns a checked part into drawing strokes and writes them out. Outline picks millimetre
 * rectangles and circles by the shape's outline kind, reading dimensions from the code's items and
 * using defaults when they are missing. WritePdf fits those strokes into the upper part of a
 * framed landscape page, then adds a line of items and a two-column title block from the job
 * fields. WriteDxf writes the same strokes as entities of a text DXF with the Y axis flipped.
 * Build the list once with Outline and pass it to both writers so the PDF and the DXF match.
 */
#include "maker/qex/QexDrawing.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace qex {

namespace {

// A missing item, text that does not parse, zero or a negative number all give the fallback. For
// example, "D" of "12.5" gives 12.5, while "D" of "20A" or "0" gives the default.
double value(const CheckOutcome &part, const char *key, double fallback = 0)
{
    bool ok = false;
    const double v = part.items.value(QString::fromLatin1(key)).toDouble(&ok);
    return ok && v > 0 ? v : fallback;
}

Stroke rect(double x, double y, double w, double h)
{
    return {false, QRectF(x, y, w, h)};
}

// A circle is kept as the square around it; the flag tells the writers to draw an ellipse in that
// square.
Stroke circle(double cx, double cy, double d)
{
    return {true, QRectF(cx - d / 2, cy - d / 2, d, d)};
}

// Two views: the first at the origin, the second a gap to its right, both
// centred on the same axis.
QList<Stroke> twoViews(double w1, double h1, const QList<Stroke> &second, double w2)
{
    // The first view is a w1 by h1 rectangle centred vertically on y = 0, so both views share one
    // axis.
    QList<Stroke> out{rect(0, -h1 / 2, w1, h1)};
    // The gap is a fifth of the wider view but at least 10 mm: w1 = 100 and w2 = 20 give 20, while
    // w1 = 30 and w2 = 20 give 10.
    const double gap = std::max(10.0, 0.2 * std::max(w1, w2));
    // Each stroke is taken by value and moved right by w1 + gap; the caller's list is not changed.
    for (Stroke s : second) {
        s.box.translate(w1 + gap, 0);
        out << s;
    }
    return out;
}

} // namespace

QList<Stroke> Outline(const CheckOutcome &part)
{
    const QString kind = part.shape.outline;
    if (kind == QLatin1String("shaft")) {
        // With no items a shaft is a 100 by 20 side view beside a circle of 20, centred at x = 10
        // before the shift of 100 + 20, so it lands at 130.
        const double d = value(part, "D", 20), l = value(part, "L", 100);
        return twoViews(l, d, {circle(d / 2, 0, d)}, d);
    }
    if (kind == QLatin1String("plate")) {
        // A plate is a face of L by W beside an edge T wide and W high.
        const double w = value(part, "W", 50), l = value(part, "L", 100), t = value(part, "T", 10);
        QList<Stroke> side{rect(0, -w / 2, t, w)};
        QList<Stroke> out = twoViews(l, w, side, t);
        // An extra rectangle, S high and E wide (E defaults to S), is centred on the face only
        // when S is a positive item.
        if (const double s = value(part, "S"); s > 0)
            out << rect(l / 2 - value(part, "E", s) / 2, -s / 2, value(part, "E", s), s);
        return out;
    }
    if (kind == QLatin1String("block")) {
        // A block's first view is L by H and its second W by H.
        const double w = value(part, "W", 40), l = value(part, "L", 60), h = value(part, "H", 30);
        return twoViews(l, h, {rect(0, -h / 2, w, h)}, w);
    }
    if (kind == QLatin1String("gear")) {
        const double m = value(part, "M", 1), z = value(part, "Z", 20), t = value(part, "T", 10);
        // outer = M·(Z+2) and pitch = M·Z, so the defaults M 1 and Z 20 give 22 and 20, and the
        // third circle at 30 % of pitch is 6.
        const double outer = m * (z + 2), pitch = m * z;
        QList<Stroke> out{rect(0, -outer / 2, t, outer)};
        // The circles' centre is placed so their left edge lies one gap (the twoViews rule) right
        // of the T-wide edge view.
        const double x = t + std::max(10.0, 0.2 * outer) + outer / 2;
        out << circle(x, 0, outer) << circle(x, 0, pitch) << circle(x, 0, pitch * 0.3);
        return out;
    }
    if (kind == QLatin1String("bearing")) {
        // Trailing non-digits are cut from the B item, so "12AB" looks up "12". An absent or
        // unknown number falls back to bore 20, outer 47 and width 14.
        QString no = part.items.value(QStringLiteral("B"));
        while (!no.isEmpty() && !no.back().isDigit())
            no.chop(1);
        const Bearing b = part.shape.bearings.value(no, Bearing{20, 47, 14});
        QList<Stroke> out{rect(0, -b.outer / 2, b.width, b.outer)};
        const double x = b.width + std::max(10.0, 0.2 * b.outer) + b.outer / 2;
        out << circle(x, 0, b.outer) << circle(x, 0, b.bore);
        return out;
    }
    // An unknown outline kind gives no strokes; the PDF then has no outline, and the DXF has only
    // its text.
    return {};
}

bool WritePdf(const QString &path, const JobFields &job, const CheckOutcome &part, const QList<Stroke> &outline)
{
    QPdfWriter pdf(path);
    // Page coordinates are 300 dpi dots, so millimetre lengths are multiplied by dotsPerMm (about
    // 11.8). SIZE "A3" picks A3, and anything else picks A4.
    pdf.setPageSize(QPageSize(job.value("SIZE") == QLatin1String("A3") ? QPageSize::A3 : QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(300);
    pdf.setTitle(job.value("SINACD"));
    pdf.setCreator(QStringLiteral("QexPrint"));
    QPainter p;
    // When the painter cannot start on the writer, the function reports failure before drawing
    // anything.
    if (!p.begin(&pdf))
        return false;
    const double dotsPerMm = 300 / 25.4;
    const QRectF page(0, 0, pdf.width(), pdf.height());
    // The frame sits 10 mm inside each page edge.
    const QRectF frame = page.adjusted(10 * dotsPerMm, 10 * dotsPerMm, -10 * dotsPerMm, -10 * dotsPerMm);
    p.setPen(QPen(Qt::black, 0.5 * dotsPerMm));
    p.drawRect(frame);

    // The outline, scaled to fit the upper part of the frame.
    const QRectF area(frame.left() + 15 * dotsPerMm, frame.top() + 15 * dotsPerMm, frame.width() - 30 * dotsPerMm,
                      frame.height() * 0.55);
    // The union of all stroke boxes gives the outline's extent in millimetres.
    QRectF bounds;
    for (const Stroke &s : outline)
        bounds = bounds.united(s.box);
    // An empty union has a zero width or height and would make the scale divide by zero, so the
    // outline is skipped.
    if (!bounds.isEmpty()) {
        // The smaller ratio keeps the aspect. A 150 by 22 mm outline in a 2000 by 1000 dot area
        // scales by min(13.3, 45.5) = 13.3 dots per mm.
        const double scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
        p.save();
        // The transforms act on the strokes in reverse order: centre the outline box on the
        // origin, then scale, then move it to the area's centre.
        p.translate(area.center());
        p.scale(scale, scale);
        p.translate(-bounds.center());
        p.setPen(QPen(Qt::black, 0.35 * dotsPerMm / scale));
        for (const Stroke &s : outline) {
            if (s.circle)
                p.drawEllipse(s.box);
            else
                p.drawRect(s.box);
        }
        // Restoring drops the transform and pen so the text after it is placed in plain page dots.
        p.restore();
    }

    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSizeF(9);
    p.setFont(font);
    QStringList dims;
    // The items come out in the map's key order, e.g. "D=20  L=100".
    for (auto it = part.items.cbegin(); it != part.items.cend(); ++it)
        dims << it.key() + '=' + it.value();
    p.drawText(QRectF(area.left(), area.bottom() + 2 * dotsPerMm, area.width(), 8 * dotsPerMm), Qt::AlignLeft,
               part.shape.name + QStringLiteral("  ") + dims.join(QStringLiteral("  ")));

    // The title block: one row a field.
    const QString weight = job.value("WEIGHT");
    // The eighteen rows fill two columns of nine. An empty WEIGHT stays empty rather than showing
    // a bare unit.
    const std::pair<const char *, QString> rows[] = {
        {"品名", job.value("SINANAME")},        {"発注型式", job.value("SINACD")},
        {"カタログ型式", job.value("CATALOGNO")}, {"お客様部品名", job.value("USER_SINANM")},
        {"お客様図番", job.value("USER_SINACD")}, {"会社名", job.value("TOKUNAME")},
        {"製図", job.value("DRAFT")},           {"設計", job.value("DESIGN")},
        {"検図", job.value("CHECK")},           {"数量", job.value("SURYO")},
        {"部品番号", job.value("BUBAN")},       {"材質", job.value("ZAISITU")},
        {"熱処理", job.value("NETUSHORI")},     {"表面処理", job.value("MENSHORI")},
        {"重量", weight.isEmpty() ? QString() : weight + QStringLiteral(" g")},
        {"備考", job.value("COMMENT")},         {"桁数", job.value("KETAOVER")},
        {"版", job.value("VER")},
    };
    const double rowHeight = 5 * dotsPerMm;
    const int perColumn = 9;
    const double columnWidth = frame.width() / 2;
    // The block's top is nine rows plus 3 mm above the frame's bottom edge.
    const double top = frame.bottom() - perColumn * rowHeight - 3 * dotsPerMm;
    int i = 0;
    for (const auto &[label, text] : rows) {
        // Row i goes to column i / 9 and line i % 9, so row 10 is the second line of the right
        // column.
        const double x = frame.left() + (i / perColumn) * columnWidth + 3 * dotsPerMm;
        const double y = top + (i % perColumn) * rowHeight;
        p.drawText(QRectF(x, y, 30 * dotsPerMm, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(label));
        // The value cell starts after the 30 mm label and ends 3 mm short of the column's right
        // edge.
        p.drawText(QRectF(x + 30 * dotsPerMm, y, columnWidth - 36 * dotsPerMm, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        ++i;
    }
    // A rule 1 mm above the block separates it from the drawing.
    p.drawLine(QPointF(frame.left(), top - dotsPerMm), QPointF(frame.right(), top - dotsPerMm));
    // end tells whether the PDF was finished, and that becomes the result.
    return p.end();
}

bool WriteDxf(const QString &path, const JobFields &job, const QList<Stroke> &outline)
{
    // The file is opened first, so nothing is built when it cannot be created; the whole text is
    // written in one piece at the end.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out;
    // Each DXF pair is a group-code line and a value line, both ended by CR LF.
    const auto pair = [&out](int code, const QByteArray &value) { out += QByteArray::number(code) + "\r\n" + value + "\r\n"; };
    // Numbers carry three decimals, so 12.5 becomes 12.500.
    const auto num = [](double v) { return QByteArray::number(v, 'f', 3); };
    const auto line = [&](double x1, double y1, double x2, double y2) {
        // Y is negated because the strokes use a downward Y as on the page, while DXF's Y points
        // up; group 8 puts each entity on layer 0.
        pair(0, "LINE"), pair(8, "0"), pair(10, num(x1)), pair(20, num(-y1)), pair(11, num(x2)), pair(21, num(-y2));
    };
    // Only an ENTITIES section is written, with no header or tables.
    pair(0, "SECTION"), pair(2, "ENTITIES");
    for (const Stroke &s : outline) {
        const QRectF &r = s.box;
        if (s.circle) {
            // A circle is written from its box, with the box centre as centre and half its width
            // as radius.
            pair(0, "CIRCLE"), pair(8, "0"), pair(10, num(r.center().x())), pair(20, num(-r.center().y())),
                pair(40, num(r.width() / 2));
        } else {
            // A rectangle becomes four LINE entities along its edges.
            line(r.left(), r.top(), r.right(), r.top());
            line(r.right(), r.top(), r.right(), r.bottom());
            line(r.right(), r.bottom(), r.left(), r.bottom());
            line(r.left(), r.bottom(), r.left(), r.top());
        }
    }
    // The order code as ASCII text: a DXF reader's code page is unknown.
    QByteArray code = job.value("SINACD").toLatin1();
    // Line breaks are blanked so the code cannot split the value line and put the pairs out of
    // step.
    code.replace('\r', ' ').replace('\n', ' ');
    // The code sits at x 0, 60 units below the outline's axis, 3.5 high.
    pair(0, "TEXT"), pair(8, "0"), pair(10, "0"), pair(20, "-60"), pair(40, "3.5"), pair(1, code);
    pair(0, "ENDSEC"), pair(0, "EOF");
    // Both a short write and a failing flush give false.
    return file.write(out) == out.size() && file.flush();
}

} // namespace qex
