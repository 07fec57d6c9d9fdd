#pragma once
// The stand-in's own price rule, deterministic so that tests and runs see the
// same figures: a base price of 1,000 to 9,990 yen (in steps of 10) taken
// from an FNV-1a hash of the code, seven quantity tiers (1, 2-4, 5-9, 10-19,
// 20-49, 50-99, 100-9999) at 100, 97, 94, 91, 88, 85 and 80 per cent of it,
// the second price table at 95 per cent of the first, purchase prices at 60
// per cent, and 3 to 5 working days growing by one every two tiers. Codes
// beginning "ERR" (and empty codes) cannot be priced and give an error text;
// codes beginning "NBK" carry customer prices, so the second table applies.
// Amounts are whole yen in integers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace maker {

struct PriceTier {
    std::int64_t numMin = 0, numMax = 0, uri = 0, sitanka = 0, nbkUri = 0, nbkSitanka = 0, nouki = 0;
};

struct PriceQuote {
    std::string error; // empty when priced
    std::string supplier;
    std::string productName;
    std::array<PriceTier, 7> tiers{};
    // STOK_V3: ten comma-separated numbers; zeros when no stock is offered.
    std::string stock = "0,0,0,0,0,0,0,0,0,0";

    // The tier whose range holds the quantity (the last one beyond it).
    const PriceTier &tierFor(std::int64_t quantity) const;
};

PriceQuote quotePrice(std::string_view code);

// Whether the customer's own prices (the second table) hold for the code.
bool customerPriced(std::string_view code);

// The answer of brixo_calcprice_pkg.brixopcalc: "INI" gives "R1_URI=" and
// "R1_NOUKI=" lines, "TXT" a readable sheet that names its "作成日時".
std::string priceFunctionAnswer(std::string_view code, std::string_view internalCode, std::string_view kind);

} // namespace maker
