/*
 * Converts INI value text to integers, floats, dates and times and back, in fixed forms that do
 * not follow the locale. A small Scanner cursor serves the two number readers. Integers are read
 * by hand. Floats are checked by the Scanner and then converted by std::from_chars. Dates and
 * times go to TryStrToDate, TryStrToTime, TryStrToDateTime and FormatDateTime with a reading set
 * to the Windows rules. Every reader gives an empty optional for text it does not take, trailing
 * characters included.
 */
#include "platform/IniText.h"

#include "platform/Formats.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform::initext {
namespace {

// A cursor over the text with the small scanners the number readers share.
struct Scanner {
    QStringView s;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    char16_t peek() const { return atEnd() ? u'\0' : s[pos].unicode(); }
    void skipBlanks()
    {
        while (peek() == u' ')
            ++pos;
    }
    bool take(char16_t c)
    {
        if (peek() != c)
            return false;
        ++pos;
        return true;
    }
    // Up to maxDigits decimal digits; digits gets their count (0: none). The
    // value is that of the first nine digits only (callers that take more
    // only count them).
    int number(int maxDigits, int &digits)
    {
        int value = 0;
        digits = 0;
        while (digits < maxDigits && peek() >= u'0' && peek() <= u'9') {
            // Nine digits are at most 999,999,999, which fits in an int. Further digits still
            // advance pos and digits, so parseFloat can pass 1 << 30 and use only the counts.
            if (digits < 9)
                value = value * 10 + (peek() - u'0');
            ++digits;
            ++pos;
        }
        return value;
    }
};

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The Windows reader also takes "mm/dd" alone and milliseconds after the seconds.
DateTimeReading windowsReading(int currentYear)
{
    DateTimeReading reading;
    reading.currentYear = currentYear;
    reading.monthDayAlone = true;
    reading.milliseconds = true;
    return reading;
}

} // namespace

std::optional<int> parseInteger(QStringView text)
{
    Scanner sc{text};
    sc.skipBlanks();
    bool negative = false;
    if (sc.take(u'-'))
        negative = true;
    else
        sc.take(u'+');
    const char16_t c = sc.peek();
    // Hexadecimal starts at "$", "x" or "0x" right after the sign. A "0" that is not followed by
    // "x" stays decimal. Example: "-$10" takes the sign, skips "$", reads 16 and returns -16.
    if (c == u'$' || c == u'x' || c == u'X' ||
        (c == u'0' && (sc.pos + 1 < text.size()) && (text[sc.pos + 1] == u'x' || text[sc.pos + 1] == u'X'))) {
        sc.pos += (c == u'0') ? 2 : 1;
        bool anyDigit = false;
        int significant = 0;
        quint32 value = 0;
        for (; !sc.atEnd(); ++sc.pos) {
            const int d = hexDigit(sc.peek());
            if (d < 0)
                return std::nullopt;
            anyDigit = true;
            // Leading zeros are skipped before counting. So "$000000001" has one significant digit
            // and passes, while a ninth significant digit would not fit in 32 bits and fails.
            if (value == 0 && d == 0)
                continue;
            if (++significant > 8)
                return std::nullopt;
            value = value << 4 | quint32(d);
        }
        if (!anyDigit)
            return std::nullopt;
        // The unsigned value is negated modulo 2^32 and then read as signed. "$FFFFFFFF" gives -1,
        // and "-$1" also gives -1.
        return static_cast<qint32>(negative ? 0u - value : value);
    }
    qint64 value = 0;
    // Empty text, blanks alone or a sign alone give no value. In both branches a trailing blank
    // fails too.
    if (sc.atEnd())
        return std::nullopt;
    for (; !sc.atEnd(); ++sc.pos) {
        const char16_t d = sc.peek();
        if (d < u'0' || d > u'9')
            return std::nullopt;
        value = value * 10 + (d - u'0');
        // The bound 2^31 keeps the qint64 small and still lets "-2147483648" through: its
        // magnitude is exactly 2^31, which is negated below. "2147483648" fails the check after
        // the loop.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> parseFloat(QStringView text)
{
    Scanner sc{text};
    sc.skipBlanks();
    const qsizetype start = sc.pos;
    if (!sc.take(u'-'))
        sc.take(u'+');
    int intDigits = 0, fracDigits = 0;
    sc.number(1 << 30, intDigits);
    if (sc.take(u'.'))
        sc.number(1 << 30, fracDigits);
    // At least one digit is needed before or after the point. "." and "-" fail, while ".5" and
    // "5." pass.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (sc.take(u'e') || sc.take(u'E')) {
        if (!sc.take(u'-'))
            sc.take(u'+');
        int expDigits = 0;
        sc.number(1 << 30, expDigits);
        if (expDigits == 0)
            return std::nullopt;
    }
    const qsizetype end = sc.pos;
    sc.skipBlanks();
    // Anything other than blanks after the number fails, such as "1.5x" or "1,5".
    if (!sc.atEnd())
        return std::nullopt;
    // Only ASCII is left between start and end; from_chars takes no "+".
    std::string ascii = text.mid(start, end - start).toLatin1().toStdString();
    if (!ascii.empty() && ascii[0] == '+')
        ascii.erase(0, 1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ptr != ascii.data() + ascii.size())
        return std::nullopt;
    // Out of the double range (1E400, 1E-400) counts as not a number.
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

QString formatFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits, then laid out as Delphi's general format does.
    char buf[64];
    // Scientific form with 14 digits after the point gives 15 significant digits. For example, 0.1
    // becomes "1.00000000000000e-01".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const std::size_t ePos = sci.find('e');
    std::string digits;
    bool negative = false;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (sci[i] == '-')
            negative = true;
        else if (sci[i] >= '0' && sci[i] <= '9')
            digits += sci[i];
    }
    // Trailing zeros are dropped, so the 0.1 example keeps the digits "1" with exp10 -1.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exp10 = std::stoi(sci.substr(ePos + 1)); // value = d.ddd * 10^exp10
    std::string out = negative ? "-" : "";
    const int pointAfter = exp10 + 1; // digits before the decimal point
    // The exponent form is used outside pointAfter -3..15. 0.0001 (pointAfter -3) prints "0.0001"
    // and 0.00001 (pointAfter -4) prints "1E-5". 1E14 (pointAfter 15) prints "100000000000000" and
    // 1E15 prints "1E15".
    if (pointAfter > 15 || pointAfter < -3) {
        out += digits[0];
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exp10);
    } else if (pointAfter <= 0) {
        // -pointAfter zeros follow "0.". For 0.001, exp10 is -3 and pointAfter is -2, giving "0."
        // + "00" + "1".
        out += "0." + std::string(std::size_t(-pointAfter), '0') + digits;
    } else {
        // Digits are padded with zeros up to the point, so 1000 (digits "1", pointAfter 4) prints
        // "1000". 123.456 (digits "123456", pointAfter 3) splits into "123" and ".456".
        if (digits.size() < std::size_t(pointAfter))
            digits.append(std::size_t(pointAfter) - digits.size(), '0');
        out += digits.substr(0, std::size_t(pointAfter));
        if (digits.size() > std::size_t(pointAfter))
            out += "." + digits.substr(std::size_t(pointAfter));
    }
    return QString::fromLatin1(out);
}

std::optional<QDate> parseDate(QStringView text, int currentYear)
{
    return TryStrToDate(text.toString(), windowsReading(currentYear));
}

std::optional<QTime> parseTime(QStringView text)
{
    return TryStrToTime(text.toString(), windowsReading(QDate::currentDate().year()));
}

std::optional<QDateTime> parseDateTime(QStringView text, int currentYear)
{
    const QString s = text.toString();
    const DateTimeReading reading = windowsReading(currentYear);
    // A date, or a date with a time, is tried first. A time alone is accepted only when that
    // fails.
    if (auto value = TryStrToDateTime(s, reading))
        return value;
    // A time alone lies on the day the Windows date count starts.
    if (const auto time = TryStrToTime(s, reading))
        return QDateTime(QDate(1899, 12, 30), *time);
    return std::nullopt;
}

QString formatDate(const QDate &date)
{
    return FormatDateTime(QStringLiteral("yyyy/mm/dd"), date);
}

QString formatTime(const QTime &time)
{
    return FormatDateTime(QStringLiteral("hh:nn:ss"), time);
}

QString formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QTime t = dateTime.time();
    // Only a time equal to QTime(0, 0), milliseconds included, drops the time part. One
    // millisecond past midnight keeps the full format.
    if (t == QTime(0, 0))
        return formatDate(dateTime.date());
    return FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), dateTime);
}

} // namespace platform::initext
