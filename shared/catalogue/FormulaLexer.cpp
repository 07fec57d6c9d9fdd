/*
 * Splits formula text into tokens. next() skips spaces, tries every numeric and identifier rule on
 * the remaining text, keeps the longest match and turns numbers into a double. The only state is a
 * read position into a view of the caller's text, so that text must outlive the lexer and every
 * token, whose text views into it.
 */
#include "shared/catalogue/FormulaLexer.h"

#include "shared/catalogue/ExpUtils.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace formula {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHex(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Each rule's match length at the start of s (0 when it does not match).
std::size_t matchBinary(std::string_view s)
{
    // A binary number starts with 0 or 1, may hold commas after that and must end in B or b:
    // "1,0,1b" matches 6 characters and "1,b" matches 3.
    if (s.empty() || (s[0] != '0' && s[0] != '1'))
        return 0;
    std::size_t i = 1;
    while (i < s.size() && (s[i] == '0' || s[i] == '1' || s[i] == ','))
        ++i;
    return i < s.size() && (s[i] == 'B' || s[i] == 'b') ? i + 1 : 0;
}

std::size_t matchHexSuffix(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isHex(s[i]))
        ++i;
    // At least one hex digit is needed before the H. "ah" also matches as an identifier of the
    // same length, and the earlier rule wins, so it lexes as the number 10.
    return i > 0 && i < s.size() && (s[i] == 'H' || s[i] == 'h') ? i + 1 : 0;
}

std::size_t matchHexPrefix(std::string_view s)
{
    // "0x" must be followed by a hex digit. Otherwise this rule gives 0, and "0xg" lexes as the
    // decimal "0" and then the identifier "xg".
    if (s.size() < 3 || s[0] != '0' || (s[1] != 'X' && s[1] != 'x') || !isHex(s[2]))
        return 0;
    std::size_t i = 3;
    while (i < s.size() && isHex(s[i]))
        ++i;
    return i;
}

std::size_t matchOctal(std::string_view s)
{
    std::size_t i = 1;
    if (s.empty() || s[0] != '0')
        return 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '7')
        ++i;
    // A lone "0" is left to the decimal rule. "08" gives 0 here and 2 as a decimal, so it is 8.
    // "017" ties with the decimal rule at 3 and so is octal 15.
    return i > 1 ? i : 0;
}

std::size_t digitsFrom(std::string_view s, std::size_t i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

std::size_t matchDecimal(std::string_view s)
{
    std::size_t i = digitsFrom(s, 0);
    // The fraction is taken only when a digit follows the point, so "1." is the number 1 followed
    // by the character '.'.
    if (i < s.size() && s[i] == '.' && i + 1 < s.size() && isDigit(s[i + 1]))
        i = digitsFrom(s, i + 1);
    if (i == 0)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t k = digitsFrom(s, j);
        // An exponent without digits is not part of the number: "2e" is 2 followed by the
        // identifier "e".
        if (k > j)
            i = k;
    }
    return i;
}

std::size_t matchIdentifier(std::string_view s)
{
    if (s.empty() || !isLetter(s[0]))
        return 0;
    std::size_t i = 1;
    while (i < s.size() && (isLetter(s[i]) || isDigit(s[i]) || s[i] == '_'))
        ++i;
    return i;
}

// The integer forms are 32-bit: FFFFFFFFh is -1.
double integerValue(std::string_view digits, unsigned base)
{
    std::uint32_t v = 0;
    for (char c : digits) {
        if (c == ',')
            continue;
        // OR-ing 0x20 lowers 'A'..'F', so both cases give 10..15. The caller's rule guarantees
        // that only valid digits of the base arrive here.
        const unsigned d = isDigit(c) ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        // The arithmetic wraps modulo 2^32, and the cast to int32 then reads the top bit as the
        // sign.
        v = v * base + d;
    }
    return double(static_cast<std::int32_t>(v));
}

double decimalValue(std::string_view text)
{
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec == std::errc())
        return v;
    // Out of range: an overflow fails, an underflow is the tiny value or 0.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // strtod_l needs a NUL-terminated string, and a string_view slice has none.
    const std::string copy(text);
    errno = 0;
    v = strtod_l(copy.c_str(), nullptr, c);
    if (std::isinf(v))
        throw FormulaError("Floating point overflow");
    return v;
}

} // namespace

Token Lexer::next()
{
    // Only the space character is skipped. Every other blank reaches the single-character
    // fallback.
    while (pos_ < in_.size() && in_[pos_] == ' ')
        ++pos_;
    Token t;
    if (pos_ >= in_.size())
        return t;
    const std::string_view s = in_.substr(pos_);
    // The array order is the rule number used by the switch below. The strict ">" keeps the
    // earlier rule when two lengths are equal.
    const std::size_t lengths[] = {matchBinary(s), matchHexSuffix(s), matchHexPrefix(s),
                                   matchOctal(s),  matchDecimal(s),   matchIdentifier(s)};
    int rule = -1;
    std::size_t best = 0;
    for (int r = 0; r < 6; ++r) {
        if (lengths[r] > best) {
            best = lengths[r];
            rule = r;
        }
    }
    if (rule < 0) {
        // When no rule matches, one byte becomes a Char token. Operators, parentheses and commas
        // all come out this way.
        t.kind = TokenKind::Char;
        t.text = s.substr(0, 1);
        ++pos_;
        return t;
    }
    t.text = s.substr(0, best);
    pos_ += best;
    t.kind = TokenKind::Number;
    switch (rule) {
    case 0:
        // The trailing 'b' is dropped. integerValue skips the commas.
        t.value = integerValue(t.text.substr(0, best - 1), 2);
        break;
    case 1:
        t.value = integerValue(t.text.substr(0, best - 1), 16);
        break;
    case 2:
        t.value = integerValue(t.text.substr(2), 16);
        break;
    case 3:
        // The leading '0' is dropped, so "017" is read as octal "17".
        t.value = integerValue(t.text.substr(1), 8);
        break;
    case 4:
        t.value = decimalValue(t.text);
        break;
    default:
        t.kind = TokenKind::Identifier;
        break;
    }
    return t;
}

} // namespace formula
