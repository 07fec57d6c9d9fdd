#include "tests/support/SheetReadBack.h"

#include "tests/support/PdfText.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

bool onOneLine(const PdfWord &a, const PdfWord &b)
{
    return a.page == b.page &&
           std::abs(a.box.center().y() - b.box.center().y()) < std::min(a.box.height(), b.box.height()) / 2;
}

// The words on the line of the anchor, right of it, from left to right.
std::vector<PdfWord> rightOf(const std::vector<PdfWord> &words, const PdfWord &anchor, double from)
{
    std::vector<PdfWord> out;
    for (const PdfWord &w : words)
        if (onOneLine(w, anchor) && w.box.left() >= from && w.box.left() > anchor.box.left())
            out.push_back(w);
    std::sort(out.begin(), out.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
    return out;
}

const PdfWord *find(const std::vector<PdfWord> &words, int page, const QString &text)
{
    for (const PdfWord &w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

QString textAt(const std::vector<PdfWord> &cells, std::size_t i)
{
    return i < cells.size() ? cells[i].text : QString();
}

} // namespace

EstimateRead readRoughEstimate(const QString &file)
{
    const std::vector<PdfWord> words = pdfWords(file);
    int pages = 0;
    for (const PdfWord &w : words)
        pages = std::max(pages, w.page);
    static const QRegularExpression lineNumber(QStringLiteral("^\\d{3}$"));
    EstimateRead read;
    for (int page = 1; page <= pages; ++page) {
        const PdfWord *itemHead = find(words, page, QStringLiteral("項番"));
        const PdfWord *quantityHead = find(words, page, QStringLiteral("数"));
        const PdfWord *subtotal = find(words, page, QStringLiteral("小計："));
        if (!itemHead || !quantityHead || !subtotal)
            continue;
        // The quantity cell is centred under its head, a little wider.
        const double numbersFrom = quantityHead->box.left() - 8;
        std::vector<PdfWord> anchors;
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
            line.quantity = textAt(cells, 0);
            line.unitPrice = textAt(cells, 1);
            line.amount = textAt(cells, 2);
            // The cell of the order number, name and code: its lowest line.
            std::vector<PdfWord> lowest;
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
            read.lines.push_back(line);
        }
        read.subtotals << textAt(rightOf(words, *subtotal, subtotal->box.right()), 0);
        const PdfWord *total = find(words, page, QStringLiteral("計"));
        QString totalText = total ? textAt(rightOf(words, *total, total->box.right()), 0) : QString();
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
    const QString prices = column(QStringLiteral("NBK_FLG")) == QStringLiteral("0") ? QStringLiteral("URI")
                                                                                    : QStringLiteral("NBK_URI");
    std::vector<PriceTierRead> tiers;
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        const qint64 min = column(QStringLiteral("NUMMIN") + n).toLongLong();
        const qint64 max = column(QStringLiteral("NUMMAX") + n).toLongLong();
        if (min == 0)
            break;
        tiers.push_back({n,
                         (min == max ? QString::number(min) : QStringLiteral("%1～%2").arg(min).arg(max)) +
                             QStringLiteral("個"),
                         groupedYen(column(prices + n).toLongLong()),
                         column(QStringLiteral("NOUKI") + n) + QStringLiteral("日目出荷")});
    }
    return tiers;
}

QString groupedYen(qint64 yen)
{
    return QLocale(QLocale::English).toString(yen);
}

} // namespace testsupport
