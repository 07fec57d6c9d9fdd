/*
 * Prices a part code deterministically and answers the price function. quotePrice trims the code,
 * gives an error text for empty codes and codes beginning "ERR", and otherwise derives every
 * figure from one 32-bit FNV-1a hash: the base price from the hash mod 900, delivery days from
 * bits 8 up and the supplier number from bits 16 up. priceFunctionAnswer quotes the internal code
 * when one is given and renders the quote as INI lines or a text sheet.
 */
#include "maker/server/PriceRule.h"

#include "maker/server/OracleDate.h"

#include <cstdio>

namespace maker {

namespace {

std::uint32_t fnv1a(std::string_view s)
{
    // The 32-bit FNV-1a offset basis and prime; unsigned multiplication wraps modulo 2^32, which
    // the hash relies on.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Returns the first tier whose numMax reaches the quantity, so 7 falls in 5-9 and 0 or a negative
// quantity in the first tier; anything above 9999 gets the last tier.
const PriceTier &PriceQuote::tierFor(std::int64_t quantity) const
{
    for (const PriceTier &t : tiers) {
        if (quantity <= t.numMax)
            return t;
    }
    return tiers.back();
}

PriceQuote quotePrice(std::string_view code)
{
    PriceQuote q;
    code = trimmed(code);
    if (code.empty()) {
        q.error = "価格を算出できません：型式が指定されていません";
        return q;
    }
    if (code.substr(0, 3) == "ERR") {
        q.error = "価格を算出できません：型式 " + std::string(code) + " は価格表にありません";
        return q;
    }
    const std::uint32_t h = fnv1a(code);
    // h % 900 is 0 to 899, so base is 1000 to 9990 in steps of 10; h % 900 = 250 gives 3500, and
    // tier 2 at 94 per cent then gives uri 3290, sitanka 1974, nbkUri 3125 (integer division drops
    // the .5) and nbkSitanka 1875.
    const std::int64_t base = 1000 + static_cast<std::int64_t>(h % 900) * 10;
    static constexpr std::int64_t kMin[] = {1, 2, 5, 10, 20, 50, 100};
    static constexpr std::int64_t kMax[] = {1, 4, 9, 19, 49, 99, 9999};
    static constexpr std::int64_t kPercent[] = {100, 97, 94, 91, 88, 85, 80};
    const std::int64_t days = 3 + static_cast<std::int64_t>((h >> 8) % 3);
    for (std::size_t i = 0; i < q.tiers.size(); ++i) {
        PriceTier &t = q.tiers[i];
        t.numMin = kMin[i];
        t.numMax = kMax[i];
        t.uri = base * kPercent[i] / 100;
        t.sitanka = t.uri * 60 / 100;
        t.nbkUri = t.uri * 95 / 100;
        t.nbkSitanka = t.nbkUri * 60 / 100;
        // i / 2 adds one day for each pair of tiers, giving offsets 0, 0, 1, 1, 2, 2, 3.
        t.nouki = days + static_cast<std::int64_t>(i / 2);
    }
    char supplier[8];
    // (h >> 16) % 1000 has at most three digits, so "S", three digits and the terminator fit in
    // the eight bytes.
    std::snprintf(supplier, sizeof supplier, "S%03u", static_cast<unsigned>((h >> 16) % 1000));
    q.supplier = supplier;
    // find gives npos when there is no '-', and substr then keeps the whole code; "AB-12" gives
    // "AB".
    q.productName = "部品 " + std::string(code.substr(0, code.find('-')));
    // The shaft family (codes beginning "SF") is offered as B-class stock:
    // up to 10 pieces, shipped on day 2 at 350 yen a piece.
    if (code.substr(0, 2) == "SF")
        q.stock = "1,10,10,0,2,0,350,0,0,0";
    return q;
}

std::string priceFunctionAnswer(std::string_view code, std::string_view internalCode, std::string_view kind)
{
    const PriceQuote q = quotePrice(internalCode.empty() ? code : internalCode);
    if (kind == "INI") {
        if (!q.error.empty())
            return "ERROR=" + q.error;
        return "R1_URI=" + std::to_string(q.tiers[0].uri) + "\r\nR1_NOUKI=" + std::to_string(q.tiers[0].nouki);
    }
    if (kind != "TXT")
        return "価格を算出できません：出力形式 " + std::string(kind) + " は扱えません";
    if (!q.error.empty())
        return q.error;
    std::string text = "■価格計算結果\r\n発注型式：" + std::string(code) + "\r\n内部コード：" +
                       std::string(internalCode) + "\r\n仕入先：" + q.supplier + "\r\n";
    for (const PriceTier &t : q.tiers) {
        text += "数量 " + std::to_string(t.numMin) + "～" + std::to_string(t.numMax) + " 個　単価 " +
                std::to_string(t.uri) + " 円　納期 " + std::to_string(t.nouki) + " 日\r\n";
    }
    text += "作成日時：" + wireDateText(julianNow());
    return text;
}

bool customerPriced(std::string_view code)
{
    return code.substr(0, 3) == "NBK";
}

} // namespace maker
