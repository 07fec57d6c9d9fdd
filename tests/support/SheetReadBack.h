#pragma once
// The money sheets read back from their PDF files as a reader sees them:
// each value found by its place on the page (pdftotext's word boxes), so
// that a test compares what the paper says cell by cell.
#include "tests/support/QtPrinters.h"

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
};

struct EstimateRead {
    std::vector<EstimateLineRead> lines; // in the order printed
    QStringList totals;                  // per page: "46,335" or "お見積"
    QStringList subtotals;               // per page
};

EstimateRead readRoughEstimate(const QString &file);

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

// A whole amount as the sheets group it: 17547 -> "17,547".
QString groupedYen(qint64 yen);

} // namespace testsupport
