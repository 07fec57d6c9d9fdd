#pragma once
// Money: a fixed-point value with four decimals, held as a 64-bit count of
// ten-thousandths. Never built from a double except through fromDoubleRounded,
// so that amounts never pick up binary rounding on the way.
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace platform {

// Overflow, division by zero or text that is not an amount.
class CurrencyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // A whole amount; throws CurrencyError when it does not fit.
    explicit Currency(std::int64_t whole);

    // Ten-thousandths as stored.
    static constexpr Currency fromRaw(std::int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // Decimal text: blanks around it, an optional sign, digits with an
    // optional "." and decimals (at least one digit in all). More than four
    // decimals round half away from zero. No grouping, no exponent.
    static Currency fromText(const QString &text);
    static std::optional<Currency> tryFromText(const QString &text);
    // The double rounded to the nearest ten-thousandth, half away from zero
    // (ties judged on the double's 15-significant-digit decimal form, as it
    // would be shown). For values that arrive as doubles from outside only.
    static Currency fromDoubleRounded(double value);

    constexpr std::int64_t raw() const { return m_raw; }

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(std::int64_t factor) const;
    // Rounded to the nearest ten-thousandth, half away from zero.
    Currency operator/(std::int64_t divisor) const;
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }
    Currency &operator*=(std::int64_t factor) { return *this = *this * factor; }
    Currency &operator/=(std::int64_t divisor) { return *this = *this / divisor; }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

    // Shortest text: "1234.5", "-0.0001", "0".
    QString toString() const;

    // Digits of the magnitude, split at the decimal point (four decimals).
    QString integerDigits() const;
    QString fractionDigits() const;

private:
    std::int64_t m_raw = 0;
};

inline Currency operator*(std::int64_t factor, Currency value)
{
    return value * factor;
}

// A number pattern (see Formats.h) applied to the exact amount.
QString FormatFloat(const QString &pattern, Currency value);

} // namespace platform
