#pragma once
// The program's fixed date-time and number formats, independent of the Linux
// locale: the program sets its date format to "yyyy/mm/dd" and its time format
// to "hh:nn:ss" at start and never reads the user's locale.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <concepts>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace platform {

// Bad text for a date, a time or a number; the message is meant for the user.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Date-time patterns: "yyyy" four-digit year, "yy" two-digit year, "mm" month,
// "dd" day, "hh" hour (00-23), "nn" minute, "ss" second; "mm" directly after
// "hh" or "hh:" is the minute. Letter case does not matter. Every other
// character, "/" and ":" included, is copied as it stands (a single "m" or "d"
// too). An invalid value formats as an empty text.
QString FormatDateTime(const QString &pattern, const QDateTime &value);
QString FormatDateTime(const QString &pattern, const QDate &value);
QString FormatDateTime(const QString &pattern, const QTime &value);

// "yyyy/mm/dd" (month and day may have one digit; a one- or two-digit year
// falls within 50 years of this year), "hh:nn:ss" (seconds may be left out),
// and a date followed by blanks and a time. Blanks around the text are
// allowed; anything else is a FormatError whose message names the text.
QDate StrToDate(const QString &text);
QTime StrToTime(const QString &text);
QDateTime StrToDateTime(const QString &text);
std::optional<QDate> TryStrToDate(const QString &text);
std::optional<QTime> TryStrToTime(const QString &text);
std::optional<QDateTime> TryStrToDateTime(const QString &text);

// What a reader takes beyond those formats. The functions above read with the
// defaults: short years placed from this year, no other forms.
struct DateTimeReading {
    int currentYear = QDate::currentDate().year(); // places one- and two-digit years
    bool monthDayAlone = false;                    // "mm/dd": that day in currentYear
    bool milliseconds = false;                     // "hh:nn:ss.zzz", the 1-3 digits counting milliseconds as written
};
std::optional<QDate> TryStrToDate(const QString &text, const DateTimeReading &reading);
std::optional<QTime> TryStrToTime(const QString &text, const DateTimeReading &reading);
std::optional<QDateTime> TryStrToDateTime(const QString &text, const DateTimeReading &reading);

// Number patterns as the program writes them: "0" a digit always shown, "#" a
// digit shown when significant, the first "." the decimal point, "," anywhere
// turns on thousands grouping (the comma itself is not copied), text in single
// or double quotes and every other character copied as it stands. Shown digits
// are rounded half away from zero; a negative value gets "-" in front unless it
// rounds to zero. Integer digits beyond the pattern's placeholders go in front
// of the first one. An empty pattern gives the plain decimal text. Pattern
// sections (";") and exponents ("E+") are not supported: FormatError.
// Doubles are first taken to 15 significant digits, so that 1.005 shows as
// "1.01" with "0.00" although its binary value lies just below.
QString FormatFloat(const QString &pattern, double value);
QString FormatInteger(const QString &pattern, qint64 value);

// Integers that fit qint64 exactly.
template <typename T>
concept ExactInteger =
    std::integral<T> && !std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(qint64));

template <ExactInteger T> QString FormatFloat(const QString &pattern, T value)
{
    return FormatInteger(pattern, static_cast<qint64>(value));
}

// 64-bit unsigned values could lose digits on the way to qint64 or double.
template <typename T>
concept WideUnsigned = std::unsigned_integral<T> && sizeof(T) >= sizeof(qint64);

template <WideUnsigned T> QString FormatFloat(const QString &pattern, T value) = delete;

// The formatting core on an exact decimal value: integerDigits and
// fractionDigits hold only '0'-'9' (either may be empty).
QString FormatDecimal(const QString &pattern, bool negative, const QString &integerDigits,
                      const QString &fractionDigits);

} // namespace platform
