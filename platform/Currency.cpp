/*
 * Implements the fixed-point money type: text is parsed into a raw count of ten-thousandths,
 * arithmetic is checked, and digits are produced for formatting. Any operation that would leave
 * the int64 range throws CurrencyError through overflow(). Parsing builds an unsigned magnitude
 * and applies the sign only at the end, so the most negative value can still be read. Division
 * also rounds on magnitudes. Output splits the magnitude into whole digits and four decimals,
 * which go to FormatDecimal with the sign.
 */
#include "platform/Currency.h"

#include "platform/Formats.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// 2^63 − 1; a negative magnitude may be one more than this, which is exactly the int64 minimum.
constexpr std::uint64_t MaxMagnitude = std::uint64_t(std::numeric_limits<std::int64_t>::max());

[[noreturn]] void overflow()
{
    throw CurrencyError("金額が範囲を超えています");
}

std::uint64_t magnitude(std::int64_t v)
{
    // Negates in unsigned arithmetic, so INT64_MIN gives 2^63 without signed overflow.
    return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
}

// Signed value of a magnitude, checked against the int64 range.
std::int64_t withSign(std::uint64_t mag, bool negative)
{
    if (negative) {
        if (mag > MaxMagnitude + 1)
            overflow();
        // 2^63 cannot be negated as an int64, so that one magnitude maps straight to the minimum.
        return mag == MaxMagnitude + 1 ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(mag);
    }
    if (mag > MaxMagnitude)
        overflow();
    return std::int64_t(mag);
}

// Magnitude and sign read from decimal text; nullopt for bad text, throws
// CurrencyError when the amount does not fit.
std::optional<std::int64_t> parseAmount(const QString &input)
{
    const QString text = input.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::uint64_t mag = 0;
    int digits = 0;
    // Adds d × weight to the magnitude; either step overflowing uint64 throws before withSign's
    // narrower range check.
    auto addDigit = [&mag](int d, std::uint64_t weight) {
        std::uint64_t part = 0;
        if (__builtin_mul_overflow(std::uint64_t(d), weight, &part) || __builtin_add_overflow(mag, part, &mag))
            overflow();
    };
    // Each integer digit multiplies the magnitude by ten and adds the digit in ten-thousandths:
    // "12" gives 10000, then 100000 + 20000 = 120000.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
        if (__builtin_mul_overflow(mag, std::uint64_t(10), &mag))
            overflow();
        addDigit(text[i].unicode() - u'0', std::uint64_t(Currency::Scale));
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        std::uint64_t weight = Currency::Scale / 10;
        int decimals = 0;
        // Decimals one to four add 1000, 100, 10 and 1 times the digit; later ones are still read
        // so the whole text is checked. "0.00005" gives 1, and "-0.00005" gives −1, away from zero
        // because the magnitude is what rounds.
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits, ++decimals) {
            const int d = text[i].unicode() - u'0';
            if (decimals < 4) {
                addDigit(d, weight);
                weight /= 10;
            } else if (decimals == 4 && d >= 5) {
                addDigit(1, 1); // the first dropped decimal decides the rounding
            }
        }
    }
    // digits counts both parts, so "." or "-" alone is bad text while "5." and ".5" are amounts;
    // any character left over also makes it bad.
    if (digits == 0 || i != text.size())
        return std::nullopt;
    return withSign(mag, negative);
}

} // namespace

Currency::Currency(std::int64_t whole)
{
    // Whole amounts beyond ±922337203685477 overflow once scaled.
    if (__builtin_mul_overflow(whole, Scale, &m_raw))
        overflow();
}

std::optional<Currency> Currency::tryFromText(const QString &text)
{
    const auto raw = parseAmount(text);
    if (!raw)
        return std::nullopt;
    // Overflow still throws here; only malformed text gives nullopt.
    return fromRaw(*raw);
}

Currency Currency::fromText(const QString &text)
{
    if (const auto value = tryFromText(text))
        return *value;
    throw CurrencyError(QStringLiteral("'%1' は正しい金額ではありません").arg(text).toStdString());
}

Currency Currency::fromDoubleRounded(double value)
{
    // Infinities and NaN get the overflow error before any text is made.
    if (!std::isfinite(value))
        overflow();
    return fromText(FormatFloat(QStringLiteral("0.0000"), value));
}

Currency Currency::operator-() const
{
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        overflow();
    return fromRaw(-m_raw);
}

Currency Currency::operator+(Currency other) const
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(m_raw, other.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator-(Currency other) const
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator*(std::int64_t factor) const
{
    std::int64_t r = 0;
    if (__builtin_mul_overflow(m_raw, factor, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator/(std::int64_t divisor) const
{
    if (divisor == 0)
        throw CurrencyError("0 で除算しました");
    const std::uint64_t a = magnitude(m_raw);
    const std::uint64_t d = magnitude(divisor);
    std::uint64_t q = a / d;
    const std::uint64_t r = a % d;
    // r ≥ d − r tests 2r ≥ d without overflow: raw 5 / 2 gives q 2 and r 1, so q becomes 3; the
    // sign is applied afterwards.
    if (r >= d - r)
        ++q;
    return fromRaw(withSign(q, (m_raw < 0) != (divisor < 0)));
}

QString Currency::integerDigits() const
{
    return QString::number(magnitude(m_raw) / std::uint64_t(Scale));
}

QString Currency::fractionDigits() const
{
    // Raw 5 gives "0005"; both digit strings are of the magnitude, and the sign goes to
    // FormatDecimal separately.
    return QString::number(magnitude(m_raw) % std::uint64_t(Scale)).rightJustified(4, u'0');
}

QString Currency::toString() const
{
    return FormatDecimal(QString(), m_raw < 0, integerDigits(), fractionDigits());
}

QString FormatFloat(const QString &pattern, Currency value)
{
    return FormatDecimal(pattern, value.raw() < 0, value.integerDigits(), value.fractionDigits());
}

} // namespace platform
