/*
 * Reads sheets written as PDFs back into their fields, using the word boxes that pdfWords takes
 * from pdftotext. Words are grouped into lines with onOneLine, and label words found by find or
 * findStarting bound the regions that linesOf reads as text lines. readRoughEstimate walks each
 * page's numbered item rows and page 1's head and footer. readPriceTiers reads tier rows, and
 * expectedPriceTiers builds the same rows from record columns so a test can compare the two. When
 * a label is not found, its fields stay empty and nothing fails.
 */
#include "tests/support/SheetReadBack.h"

#include "tests/support/PdfText.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

// Two words share a line when they are on one page and their vertical centres differ by less than
// half the smaller height; with heights 10 and 8 and centres 100 and 103.5, the difference 3.5 is
// under 4, so they share a line.
bool onOneLine(const PdfWord &a, const PdfWord &b)
{
    return a.page == b.page &&
           std::abs(a.box.center().y() - b.box.center().y()) < std::min(a.box.height(), b.box.height()) / 2;
}

// The words on the line of the anchor, right of it, from left to right.
std::vector<PdfWord> rightOf(const std::vector<PdfWord> &words, const PdfWord &anchor, double from)
{
    std::vector<PdfWord> out;
    // The test against the anchor's own left edge keeps the anchor out even when from lies left of
    // it.
    for (const PdfWord &w : words)
        if (onOneLine(w, anchor) && w.box.left() >= from && w.box.left() > anchor.box.left())
            out.push_back(w);
    std::sort(out.begin(), out.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
    return out;
}

// Returns the first exact match in pdftotext order; the pointer points into words and is valid
// only while that vector lives.
const PdfWord *find(const std::vector<PdfWord> &words, int page, const QString &text)
{
    for (const PdfWord &w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

// An index past the end reads as an empty text, so a row with missing cells leaves those fields
// empty.
QString textAt(const std::vector<PdfWord> &cells, std::size_t i)
{
    return i < cells.size() ? cells[i].text : QString();
}

// Matches by prefix, because a label and its value are read as one word, as in "見積No：" followed by
// the number.
const PdfWord *findStarting(const std::vector<PdfWord> &words, int page, const QString &start)
{
    for (const PdfWord &w : words)
        if (w.page == page && w.text.startsWith(start))
            return &w;
    return nullptr;
}

struct TextLine {
    QRectF box;
    QString text;
};

// A gap this wide (points) between two words of a line is a blank.
constexpr double kBlankGap = 1.0;

// The words whose centre lies in the region, grouped into lines from top to bottom; within each
// line they are joined left to right, and the line's box is the union of their boxes.
std::vector<TextLine> linesOf(const std::vector<PdfWord> &words, int page, const QRectF &region)
{
    std::vector<PdfWord> in;
    for (const PdfWord &w : words)
        if (w.page == page && region.contains(w.box.center()))
            in.push_back(w);
    // Sorting by top keeps the words of one line next to each other. Each word is compared with
    // the first word of the current line only, so that first word sets the line's reach.
    std::sort(in.begin(), in.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.top() < b.box.top(); });
    std::vector<std::vector<PdfWord>> grouped;
    for (const PdfWord &w : in) {
        if (grouped.empty() || !onOneLine(grouped.back().front(), w))
            grouped.emplace_back();
        grouped.back().push_back(w);
    }
    std::vector<TextLine> lines;
    for (std::vector<PdfWord> &line : grouped) {
        std::sort(line.begin(), line.end(),
                  [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        TextLine out{line.front().box, line.front().text};
        for (std::size_t i = 1; i < line.size(); ++i) {
            // A blank is inserted only for a gap wider than kBlankGap; a previous right edge of
            // 50.0 and a next left edge of 51.5 give a gap of 1.5 and a blank, while 50.6 gives
            // none.
            if (line[i].box.left() - line[i - 1].box.right() > kBlankGap)
                out.text += QLatin1Char(' ');
            out.text += line[i].text;
            out.box |= line[i].box;
        }
        lines.push_back(out);
    }
    return lines;
}

QStringList texts(const std::vector<TextLine> &lines)
{
    QStringList out;
    for (const TextLine &l : lines)
        out << l.text;
    return out;
}

// Everything below or right of a point of the page.
constexpr double kFar = 100000;

} // namespace

QStringList textLines(const std::vector<PdfWord> &words, int page, const QRectF &region)
{
    return texts(linesOf(words, page, region));
}

namespace {

// Reads the estimate's head from page 1. The customer block lies left of the title and the maker's
// block right of the title's end, both between the number's bottom and the terms' top.
void readEstimateHead(const std::vector<PdfWord> &words, EstimateRead &read)
{
    const PdfWord *number = findStarting(words, 1, QStringLiteral("見積No："));
    const PdfWord *date = findStarting(words, 1, QStringLiteral("作成日："));
    const PdfWord *title = nullptr;
    const PdfWord *titleEnd = nullptr;
    for (const PdfWord &w : words) {
        // The loop keeps overwriting, so the last matching word on page 1 is used as the title and
        // as the title's end.
        if (w.page == 1 && w.text.contains(QStringLiteral("「ブリクソ」")))
            title = &w;
        if (w.page == 1 && w.text.contains(QStringLiteral("概算見積書")))
            titleEnd = &w;
    }
    const PdfWord *terms = findStarting(words, 1, QStringLiteral("※お見積り"));
    const PdfWord *footer = findStarting(words, 1, QStringLiteral("上記の通り"));
    // mid(5) drops the five characters of "見積No：", and mid(4) below drops "作成日：".
    if (number)
        read.number = number->text.mid(5);
    if (date)
        read.date = date->text.mid(4);
    if (number && title && titleEnd && terms) {
        const double top = number->box.bottom();
        const double bottom = terms->box.top();
        read.customer = textLines(words, 1, QRectF(QPointF(0, top), QPointF(title->box.left() - 1, bottom)));
        read.maker = textLines(words, 1, QRectF(QPointF(titleEnd->box.right() + 1, top), QPointF(kFar, bottom)));
    }
    // The footer runs from 1 point above "上記の通り" down to the end of the page.
    if (footer)
        read.footer = textLines(words, 1, QRectF(QPointF(0, footer->box.top() - 1), QPointF(kFar, kFar)));
}

} // namespace

EstimateRead readRoughEstimate(const QString &file)
{
    const std::vector<PdfWord> words = pdfWords(file);
    // The page count is the highest page that has a word, so trailing pages with no words are not
    // walked.
    int pages = 0;
    for (const PdfWord &w : words)
        pages = std::max(pages, w.page);
    static const QRegularExpression lineNumber(QStringLiteral("^\\d{3}$"));
    static const QRegularExpression pageNumber(QStringLiteral("^\\d+／\\d+$"));
    EstimateRead read;
    for (int page = 1; page <= pages; ++page) {
        const PdfWord *itemHead = find(words, page, QStringLiteral("項番"));
        const PdfWord *quantityHead = find(words, page, QStringLiteral("数"));
        const PdfWord *subtotal = find(words, page, QStringLiteral("小計："));
        const PdfWord *stockHead = find(words, page, QStringLiteral("ｽﾄｰｸ"));
        const PdfWord *daysHead = find(words, page, QStringLiteral("実動"));
        // Page numbers of the form n／m are collected from every page, including pages skipped
        // below.
        for (const PdfWord &w : words)
            if (w.page == page && pageNumber.match(w.text).hasMatch())
                read.pageNumbers << w.text;
        if (page == 1)
            readEstimateHead(words, read);
        // A page without the item head, the quantity head or the subtotal adds no lines, subtotal
        // or total.
        if (!itemHead || !quantityHead || !subtotal)
            continue;
        // The quantity cell is centred under its head, a little wider.
        const double numbersFrom = quantityHead->box.left() - 8;
        std::vector<PdfWord> anchors;
        // Anchors are three-digit words whose centre lies within the item head's width, sorted top
        // down; each row reaches down to the next anchor's top, or to the subtotal's top for the
        // last row.
        for (const PdfWord &w : words)
            if (w.page == page && lineNumber.match(w.text).hasMatch() && w.box.center().x() > itemHead->box.left() &&
                w.box.center().x() < itemHead->box.right())
                anchors.push_back(w);
        std::sort(anchors.begin(), anchors.end(),
                  [](const PdfWord &a, const PdfWord &b) { return a.box.top() < b.box.top(); });
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            const PdfWord &anchor = anchors[i];
            const double below = i + 1 < anchors.size() ? anchors[i + 1].box.top() : subtotal->box.top();
            const std::vector<PdfWord> cells = rightOf(words, anchor, numbersFrom);
            EstimateLineRead line;
            line.page = page;
            line.number = anchor.text;
            // The cells right of numbersFrom, from left to right, are read as quantity, unit price
            // and amount.
            line.quantity = textAt(cells, 0);
            line.unitPrice = textAt(cells, 1);
            line.amount = textAt(cells, 2);
            // The cell of the order number, name and code: its lowest line.
            std::vector<PdfWord> lowest;
            // Words are visited in pdftotext's order. A word whose top lies below the kept line's
            // first word replaces that line, so the line reached last is kept, and its words
            // joined left to right form the code.
            for (const PdfWord &w : words) {
                if (w.page != page || w.box.left() <= anchor.box.right() || w.box.left() >= numbersFrom ||
                    w.box.top() < anchor.box.top() - 1 || w.box.center().y() >= below)
                    continue;
                if (!lowest.empty() && w.box.top() > lowest.front().box.bottom())
                    lowest.clear();
                if (lowest.empty() || onOneLine(w, lowest.front()))
                    lowest.push_back(w);
            }
            std::sort(lowest.begin(), lowest.end(),
                      [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
            for (const PdfWord &w : lowest)
                line.code += w.text;
            // The cell's lines: the order number on the line of the item's
            // number (none when it is empty), the code lowest, the name between.
            const std::vector<TextLine> cell = linesOf(
                words, page,
                QRectF(QPointF(anchor.box.right(), anchor.box.top() - 1), QPointF(numbersFrom, below)));
            QStringList name;
            // The last line is skipped, since it is the code. A first line that is centred within
            // half the anchor's height of the anchor's line is the order number, and the lines
            // between make up the name; lines A, B, C, D give order number A and name "B\nC".
            for (std::size_t k = 0; k < cell.size(); ++k) {
                if (k + 1 == cell.size())
                    break;
                if (k == 0 && std::abs(cell[k].box.center().y() - anchor.box.center().y()) < anchor.box.height() / 2)
                    line.chuNo = cell[k].text;
                else
                    name << cell[k].text;
            }
            line.name = name.join(QLatin1Char('\n'));
            if (stockHead && daysHead) {
                // Words from 6 points left of the stock head are split by their centre at 6 points
                // left of the days head; each side is joined without blanks.
                for (const PdfWord &w : rightOf(words, anchor, stockHead->box.left() - 6)) {
                    if (w.box.center().x() < daysHead->box.left() - 6)
                        line.stock += w.text;
                    else
                        line.days += w.text;
                }
            }
            read.lines.push_back(line);
        }
        // The subtotal is the first word right of "小計：".
        read.subtotals << textAt(rightOf(words, *subtotal, subtotal->box.right()), 0);
        const PdfWord *total = find(words, page, QStringLiteral("計"));
        // A page with no "計" word still adds an empty total, so totals keeps one entry for each
        // page that has its heads.
        QString totalText = total ? textAt(rightOf(words, *total, total->box.right()), 0) : QString();
        // A leading backslash is dropped, so "\1,200" reads as "1,200".
        if (totalText.startsWith(QLatin1Char('\\')))
            totalText.remove(0, 1);
        read.totals << totalText;
    }
    return read;
}

void PrintTo(const PriceTierRead &tier, std::ostream *os)
{
    *os << '{' << tier.number.toStdString() << " | " << tier.quantity.toStdString() << " | "
        << tier.unitPrice.toStdString() << " | " << tier.days.toStdString() << '}';
}

// Each word ending in "日目出荷", on any page, is taken as a tier row, sorted by page and then from
// top to bottom.
std::vector<PriceTierRead> readPriceTiers(const QString &file)
{
    const std::vector<PdfWord> words = pdfWords(file);
    std::vector<PdfWord> rows;
    for (const PdfWord &w : words)
        if (w.text.endsWith(QStringLiteral("日目出荷")))
            rows.push_back(w);
    std::sort(rows.begin(), rows.end(), [](const PdfWord &a, const PdfWord &b) {
        return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top();
    });
    std::vector<PriceTierRead> tiers;
    for (const PdfWord &days : rows) {
        std::vector<PdfWord> cells;
        for (const PdfWord &w : words)
            if (onOneLine(w, days) && w.box.left() < days.box.left())
                cells.push_back(w);
        std::sort(cells.begin(), cells.end(),
                  [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        PriceTierRead tier;
        tier.days = days.text;
        // The words left of the days word on its line are read as number first, unit price last,
        // and quantity as the words between, joined without blanks; a row with fewer than two such
        // words keeps only its days.
        if (cells.size() >= 2) {
            tier.number = cells.front().text;
            tier.unitPrice = cells.back().text;
            for (std::size_t i = 1; i + 1 < cells.size(); ++i)
                tier.quantity += cells[i].text;
        }
        tiers.push_back(tier);
    }
    return tiers;
}

std::vector<PriceTierRead> expectedPriceTiers(const std::function<QString(const QString &column)> &column)
{
    // NBK_FLG "0" selects the URI price columns; any other value selects NBK_URI.
    const QString prices = column(QStringLiteral("NBK_FLG")) == QStringLiteral("0") ? QStringLiteral("URI")
                                                                                    : QStringLiteral("NBK_URI");
    std::vector<PriceTierRead> tiers;
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        const qint64 min = column(QStringLiteral("NUMMIN") + n).toLongLong();
        const qint64 max = column(QStringLiteral("NUMMAX") + n).toLongLong();
        // Builds at most five tiers and stops at the first NUMMIN of 0; a text that is not a
        // number also converts to 0.
        if (min == 0)
            break;
        // For example, NUMMIN2 10 and NUMMAX2 49 give "10～49個", equal bounds 5 and 5 give "5個",
        // price 12345 gives "12,345", and NOUKI2 "3" gives "3日目出荷".
        tiers.push_back({n,
                         (min == max ? QString::number(min) : QStringLiteral("%1～%2").arg(min).arg(max)) +
                             QStringLiteral("個"),
                         groupedYen(column(prices + n).toLongLong()),
                         column(QStringLiteral("NOUKI") + n) + QStringLiteral("日目出荷")});
    }
    return tiers;
}

PriceSheetRead readPriceSheet(const QString &file)
{
    const std::vector<PdfWord> words = pdfWords(file);
    PriceSheetRead read;
    for (const PdfWord &w : words)
        read.pages = std::max(read.pages, w.page);
    // Tiers are read from every page, but the other fields come from page 1 only.
    read.tiers = readPriceTiers(file);
    const std::vector<TextLine> all = linesOf(words, 1, QRectF(0, 0, kFar, kFar));
    // A page 1 with no words leaves only the page count and the tiers filled.
    if (all.empty())
        return read;
    // The last line is the lowest, because linesOf orders lines from the top, and it is read as
    // the footer.
    read.footer = all.back().text;
    const PdfWord *issued = findStarting(words, 1, QStringLiteral("発行日："));
    const PdfWord *body = findStarting(words, 1, QStringLiteral("表示価格に消費税"));
    const PdfWord *code = findStarting(words, 1, QStringLiteral("ノヴァリ発注型式："));
    const PdfWord *tiers = findStarting(words, 1, QStringLiteral("単価及び実動出荷日："));
    const PdfWord *head = find(words, 1, QStringLiteral("数"));
    if (issued) {
        // mid(4) drops the four characters of "発行日：".
        read.issued = issued->text.mid(4);
        if (body)
            read.head = textLines(words, 1, QRectF(QPointF(0, issued->box.bottom()), QPointF(kFar, body->box.top())));
    }
    if (code && tiers)
        read.orderCode = textLines(words, 1, QRectF(QPointF(0, code->box.bottom()), QPointF(kFar, tiers->box.top())));
    // Under the tier table's last row (or its head) and above the footer.
    double from = head ? head->box.bottom() : kFar;
    // from becomes the lowest bottom among the head and the ship-day rows of page 1. Without the
    // head word, from stays at kFar, and the remark is empty.
    for (const PdfWord &w : words)
        if (w.page == 1 && w.text.endsWith(QStringLiteral("日目出荷")))
            from = std::max(from, w.box.bottom());
    read.remark = textLines(words, 1, QRectF(QPointF(0, from), QPointF(kFar, all.back().box.top())));
    return read;
}

QString groupedYen(qint64 yen)
{
    // The English locale groups thousands with commas: 1234567 gives "1,234,567".
    return QLocale(QLocale::English).toString(yen);
}

} // namespace testsupport
