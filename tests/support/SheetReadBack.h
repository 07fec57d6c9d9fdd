#pragma once
// The money sheets read back from their PDF files as a reader sees them:
// each value found by its place on the page (pdftotext's word boxes), so
// that a test compares what the paper says cell by cell.
#include "tests/support/PdfText.h"
#include "tests/support/QtPrinters.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

namespace testsupport {

// One line of the rough estimate: the texts of its cells.
struct EstimateLineRead {
    int page = 0;
    QString number;   // "001"
    QString code;     // the cell's last text line: the order code
    QString quantity; // as printed, "1,200"; "お見積" where no price is given
    QString unitPrice;
    QString amount;
    QString chuNo; // the cell's first text line: the customer's order number
    QString name;  // the lines between: the product name
    QString stock; // the stock class, "B"
    QString days;  // "3日間"
};

struct EstimateRead {
    std::vector<EstimateLineRead> lines; // in the order printed
    QStringList totals;                  // per page: "46,335" or "お見積"
    QStringList subtotals;               // per page
    // The first page's head and foot, line by line as the reader sees them.
    QString number;          // after "見積No："
    QString date;            // after "作成日："
    QStringList customer;    // the block left of the title
    QStringList maker;       // the block right of it
    QStringList pageNumbers; // per page: "1／2"
    QStringList footer;      // from the terms under the lines down
};

EstimateRead readRoughEstimate(const QString &file);

// The words of a page that lie in the region (points from the page's top
// left corner) as lines, top to bottom: each line's words from left to
// right, a blank between words that stand apart.
QStringList textLines(const std::vector<PdfWord> &words, int page, const QRectF &region);

// One tier row of the price sheet or of the special-order estimate sheet.
struct PriceTierRead {
    QString number;    // "1"
    QString quantity;  // "1～9個", "10～99,999"
    QString unitPrice; // "1,250"
    QString days;      // "3日目出荷", "実働5日目出荷"

    friend bool operator==(const PriceTierRead &, const PriceTierRead &) = default;
};
void PrintTo(const PriceTierRead &tier, std::ostream *os);

// The tier rows, each found by its shipping text ("...日目出荷"): the cell
// just left of it is the unit price, the first the row's number, the words
// between them the quantity.
std::vector<PriceTierRead> readPriceTiers(const QString &file);
// The rows a price sheet must show for a price row of the server, given by
// its columns (NBK_FLG, NUMMIN1, URI1 ...): up to five tiers, to the first
// without a quantity, from the second price columns when NBK_FLG is not "0".
std::vector<PriceTierRead> expectedPriceTiers(const std::function<QString(const QString &column)> &column);

// The price sheet as a reader sees it, block by block on its first page.
struct PriceSheetRead {
    int pages = 0;
    QString issued;        // after "発行日："
    QStringList head;      // under the date: the title, then the maker's block
    QStringList orderCode; // the lines after "ノヴァリ発注型式："
    std::vector<PriceTierRead> tiers;
    QStringList remark;    // the lines under the tier table
    QString footer;        // the page's lowest line
};
PriceSheetRead readPriceSheet(const QString &file);

// A whole amount as the sheets group it: 17547 -> "17,547".
QString groupedYen(qint64 yen);

} // namespace testsupport
