#pragma once
// The lines of the estimate and order grid and the rules over them: the
// stock class a part is offered in, the checks of what the user typed, the
// FAX sheet's order record and the documents sent to the server.
#include "shared/records/OrderRecords.h"
#include "shared/status/NowUserInfo.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace esteorder {

// Grid columns (column 0 is the line number).
enum Column : int {
    kNoColumn = 0,
    kCheckColumn = 1,
    kCodeColumn = 2,
    kChuNoColumn = 3,
    kQuantityColumn = 4,
    kStockColumn = 5,
    kCatalogColumn = 6, // hidden
    kOfferedColumn = 7, // hidden
    kColumnCount = 8,
};

struct TEsteOrderLine {
    bool Checked = true;
    QString Code;     // the part's code; not editable
    QString ChuNo;    // the customer's order number
    QString Quantity; // digits
    QString Stock;    // " ", empty or the offered class
    QString Catalog;  // the part's catalogue code
    QString Offered;  // the stock class offered for the part ("A", "B", "C" or empty)
    bool operator==(const TEsteOrderLine &) const = default;
};

// The stock class of a part's STOK_V3 text: ten comma-separated items, "B"
// when items 4 and 6 are not "0", else "C" for 5 and 7, else "A" for 8 and 9;
// empty for anything else. fallback is taken when the text is empty.
QString StockClassOf(const QString &stokV3, const QString &fallback);

// A whole number of digits only, 1 to 99999.
bool IsValidQuantity(const QString &text);

// Every character has a one-byte CP932 form (half-width katakana included).
bool IsSingleByteText(const QString &text);

// '2' for "B1-" codes, '3' for "K1-" and "KAPA1-" codes, else '1'.
QChar CodeKindOf(const QString &code);

// 'B' or 'C' when the grid's stock column holds that letter; none otherwise
// (an "A" choice is not carried by the records).
QChar StockLetterOf(const QString &stock);

// The FAX sheet's order record: one part per checked line in grid order.
// Without checked lines, or at a line whose customer order number is not
// single-byte (its index in badLine), false.
bool BuildOrderFile(const std::vector<TEsteOrderLine> &lines, int sysVersionNo, const QDateTime &now,
                    brixo::TOrderFILE &order, int &badLine);

// Why the documents for the server could not be made.
struct TOrderLineError {
    enum Kind { NotSingleByte, BadQuantity } What;
    int Line;
};

// One document per checked line for the logged-in user; an error at the
// first line that fails its checks.
std::optional<TOrderLineError> BuildServerOrders(const std::vector<TEsteOrderLine> &lines, const TNowUserInfo &user,
                                                 brixo::TOrderFILERec &orders);

// Where a key moves the current cell of a grid of rowCount lines: Enter and
// Shift+Enter one line down or up, wrapping; Tab in the stock column to the
// order number of the next line, Shift+Tab in the check column to the
// quantity of the line before, wrapping. None when the key is not the grid's
// or there are no lines.
struct TGridCell {
    int Row, Column;
    bool operator==(const TGridCell &) const = default;
};
std::optional<TGridCell> GridKeyMove(int key, Qt::KeyboardModifiers modifiers, TGridCell current, int rowCount);

} // namespace esteorder
