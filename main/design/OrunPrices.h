#pragma once
// What a price gives the part in hand, and the codes those prices were got
// for: a part whose codes changed since keeps no price of the old ones.
#include <QString>

#include <optional>

namespace brixo {
struct OrunPartsRecord;
}

namespace orunprices {

// The order and catalogue code of a part, as a price was got for them.
struct TPricedCodes {
    QString OrderCode;
    QString CatalogCode;
    bool operator==(const TPricedCodes &) const = default;
};

TPricedCodes CodesOf(const brixo::OrunPartsRecord &part);

// The estimate number, batch position, both price tables, error text, stock
// prices and table mark of from; the other fields of to stay.
void TakePrices(const brixo::OrunPartsRecord &from, brixo::OrunPartsRecord &to);

// Keeps the part's prices only when pricedFor names its own codes; else the
// part is left as one never priced.
void KeepOwnPrices(brixo::OrunPartsRecord &part, const std::optional<TPricedCodes> &pricedFor);

} // namespace orunprices
