/*
 * Moves price fields from one parts record to another, and wipes them from a part whose order and
 * catalogue codes differ from those its prices were got for.
 */
#include "main/design/OrunPrices.h"

#include "shared/records/OrunParts.h"

#include <algorithm>

namespace orunprices {

TPricedCodes CodesOf(const brixo::OrunPartsRecord &part)
{
    return {part.sinacd.text(), part.catalogcd.text()};
}

void TakePrices(const brixo::OrunPartsRecord &from, brixo::OrunPartsRecord &to)
{
    to.ERNO = from.ERNO;
    to.IDX = from.IDX;
    std::copy(std::begin(from.PriceTiers), std::end(from.PriceTiers), std::begin(to.PriceTiers));
    std::copy(std::begin(from.NbkPriceTiers), std::end(from.NbkPriceTiers), std::begin(to.NbkPriceTiers));
    to.ERRMES = from.ERRMES;
    to.STOK_V3 = from.STOK_V3;
    to.NBK_FLG = from.NBK_FLG;
}

void KeepOwnPrices(brixo::OrunPartsRecord &part, const std::optional<TPricedCodes> &pricedFor)
{
    // Wiping copies a default record's price fields over the part's, and an absent pricedFor
    // counts as a mismatch.
    if (!pricedFor || *pricedFor != CodesOf(part))
        TakePrices(brixo::OrunPartsRecord(), part);
}

} // namespace orunprices
