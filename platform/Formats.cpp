/*
 * Formats dates, times and numbers with the program's fixed patterns and reads dates and times
 * back, without using any locale. Date-time formatting walks the pattern once, matching runs of
 * field letters in either case and copying everything else. Number formatting parses the pattern
 * into placeholder items, rounds an exact decimal digit string to the pattern's fraction places,
 * pads it to the pattern's minimum digits and then writes the items in order. FormatFloat and
 * FormatInteger only turn their value into integer and fraction digit strings for FormatDecimal,
 * so rounding is done on decimal digits, never in binary.
 */
#include "platform/Formats.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// ---- date and time -------------------------------------------------------

QChar lowerAscii(QChar c)
{
    // Folds only 'A'-'Z', so pattern letters match in either case while non-ASCII characters stay
    // as they are.
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

// True when `count` characters starting at `at` all equal the lower-case `letter`; a run that
// would pass the pattern's end is no match.
bool runOf(const QString &pattern, qsizetype at, QChar letter, qsizetype count)
{
    if (at + count > pattern.size())
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        if (lowerAscii(pattern[at + i]) != letter)
            return false;
    }
    return true;
}

// Pads with zeros to at least two digits: 7 gives "07", and 123 stays "123".
QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

bool allAsciiDigits(QStringView text)
{
    // An empty text is not a number, so an empty part such as the middle of "2024//5" fails here.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Parses 1..maxDigits ASCII digits.
std::optional<int> smallNumber(QStringView text, qsizetype maxDigits)
{
    // The length check comes first, so "00007" with maxDigits 4 fails although its value is small;
    // signs and blanks fail the digit check.
    if (text.size() > maxDigits || !allAsciiDigits(text))
        return std::nullopt;
    int value = 0;
    // Callers allow at most four digits, so the value cannot overflow an int.
    for (QChar c : text)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

// A one- or two-digit year lands within 50 years of the current year.
int expandYear(int year, qsizetype digits, int currentYear)
{
    // Three- and four-digit years are taken as written, so "0030" means year 30.
    if (digits > 2)
        return year;
    // Worked example with currentYear 2024: centuryBase is 1974, so 30 becomes 1930, which is
    // below 1974 and moves to 2030, while 80 becomes 1980 and stays there.
    const int centuryBase = currentYear - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

QString invalidText(const char *format, const QString &text)
{
    return QString::fromUtf8(format).arg(text);
}

// ---- numbers -------------------------------------------------------------

struct NumberItem {
    // Zero and Hash are digit placeholders, Point is the decimal point and Literal is copied text;
    // consecutive literal characters are merged into one item.
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

// Placeholder counts on each side of the point, plus the digits forced by the leftmost integer '0'
// and the rightmost fraction '0'. The comma only sets `grouping` and adds no item.
struct NumberPattern {
    std::vector<NumberItem> items;
    bool grouping = false;
    int integerPlaces = 0;
    int fractionPlaces = 0;
    int minIntegerDigits = 0;
    int minFractionDigits = 0;
    bool hasPoint = false;
};

NumberPattern parseNumberPattern(const QString &pattern)
{
    NumberPattern p;
    // Placeholders are numbered left to right across both sides, so firstZero and lastZero are
    // positions in that count and can be compared with integerPlaces.
    int placeholders = 0;
    int firstZero = -1;
    int lastZero = -1;
    auto literal = [&p](const QString &text) {
        if (!p.items.empty() && p.items.back().kind == NumberItem::Literal)
            p.items.back().text += text;
        else
            p.items.push_back({NumberItem::Literal, text});
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'0' || c == u'#') {
            if (c == u'0') {
                if (firstZero < 0)
                    firstZero = placeholders;
                lastZero = placeholders;
            }
            p.items.push_back({c == u'0' ? NumberItem::Zero : NumberItem::Hash, {}});
            ++placeholders;
            if (p.hasPoint)
                ++p.fractionPlaces;
            else
                ++p.integerPlaces;
        } else if (c == u'.' && !p.hasPoint) {
            // Only the first '.' is the point; a later one falls through to the literal branch
            // below.
            p.hasPoint = true;
            p.items.push_back({NumberItem::Point, {}});
        } else if (c == u',') {
            p.grouping = true;
        } else if (c == u'\'' || c == u'"') {
            // An unmatched quote takes the rest of the pattern as literal text; setting i to the
            // closing quote lets the loop's increment skip it.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal(pattern.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u';') {
            throw FormatError("number pattern sections are not supported: " + pattern.toStdString());
        } else if ((c == u'E' || c == u'e') && i + 1 < pattern.size() &&
                   (pattern[i + 1] == u'+' || pattern[i + 1] == u'-')) {
            throw FormatError("number pattern exponents are not supported: " + pattern.toStdString());
        } else {
            literal(QString(c));
        }
    }
    // Worked example "#,##0.00": the placeholders are # # # 0 at positions 0-3, then 0 0 at 4-5.
    // integerPlaces is 4 and firstZero 3, so one integer digit is always shown, and lastZero 5
    // gives 5 - 4 + 1 = 2 fixed fraction digits.
    if (firstZero >= 0 && firstZero < p.integerPlaces)
        p.minIntegerDigits = p.integerPlaces - firstZero;
    if (lastZero >= p.integerPlaces)
        p.minFractionDigits = lastZero - p.integerPlaces + 1;
    return p;
}

// Adds one unit in the last place of a digit string; returns the carry.
bool incrementDigits(QString &digits)
{
    // Carries from the right: "199" becomes "200" and returns false, "99" becomes "00" and returns
    // true, and an empty string returns true at once.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

QString stripLeadingZeros(const QString &digits)
{
    // An all-zero input becomes empty, which callers read as an integer part of zero.
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

// Rounds integer.fraction half away from zero to `places` decimals.
void roundDecimal(QString &integer, QString &fraction, int places)
{
    // Nothing to round when the fraction already fits; the fraction is never padded here.
    if (fraction.size() <= places)
        return;
    // Only the first dropped digit decides, which is exact because the digits are exact. Example:
    // 0.995 to two places keeps "99" and adds one, which carries out as "00" and turns the empty
    // integer into "1".
    const bool up = fraction[places] >= u'5';
    fraction.truncate(places);
    if (!up)
        return;
    if (incrementDigits(fraction)) {
        if (incrementDigits(integer))
            integer.prepend(u'1');
    }
}

bool isZeroDigits(const QString &digits)
{
    for (QChar c : digits) {
        if (c != u'0')
            return false;
    }
    return true;
}

} // namespace

// An invalid value gives an empty text.
QString FormatDateTime(const QString &pattern, const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false; // the last field written was "hh"
    QString sinceHour;      // literal text written since that field
    // Writing a field clears the literal text collected since the hour, so only separators
    // directly after "hh" count.
    auto field = [&](const QString &text, bool isHour) {
        out += text;
        afterHour = isHour;
        sinceHour.clear();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = lowerAscii(pattern[i]);
        // Longer runs are tried first, so "yyyy" is never read as two "yy" fields; "yyy" is "yy"
        // followed by a copied "y".
        if (runOf(pattern, i, u'y', 4)) {
            field(QString::number(date.year()).rightJustified(4, u'0'), false);
            i += 4;
        } else if (runOf(pattern, i, u'y', 2)) {
            field(twoDigits(date.year() % 100), false);
            i += 2;
        } else if (runOf(pattern, i, u'm', 2)) {
            // Example: in "hh:mm" the "mm" is the minute, while in "hh mm" or "dd/mm" it is the
            // month.
            const bool minute = afterHour && (sinceHour.isEmpty() || sinceHour == u":");
            field(twoDigits(minute ? time.minute() : date.month()), false);
            i += 2;
        } else if (runOf(pattern, i, u'd', 2)) {
            field(twoDigits(date.day()), false);
            i += 2;
        } else if (runOf(pattern, i, u'h', 2)) {
            field(twoDigits(time.hour()), true);
            i += 2;
        } else if (runOf(pattern, i, u'n', 2)) {
            field(twoDigits(time.minute()), false);
            i += 2;
        } else if (runOf(pattern, i, u's', 2)) {
            field(twoDigits(time.second()), false);
            i += 2;
        } else {
            out += pattern[i];
            // Any literal, a letter included, ends the "hh:" context, so a following "mm" is read
            // as the month.
            sinceHour += c;
            ++i;
        }
    }
    return out;
}

QString FormatDateTime(const QString &pattern, const QDate &value)
{
    // A date formats as that day at midnight, so "hh" gives "00".
    return FormatDateTime(pattern, QDateTime(value, QTime(0, 0)));
}

QString FormatDateTime(const QString &pattern, const QTime &value)
{
    if (!value.isValid())
        return {};
    // Any day serves; UTC has no clock changes that could move the time.
    return FormatDateTime(pattern, QDateTime(QDate(2000, 1, 1), value, Qt::UTC));
}

std::optional<QDate> TryStrToDate(const QString &text, const DateTimeReading &reading)
{
    // Only '/' separates, and each part must be digits alone, so "2024-05-06" or a blank inside a
    // part is rejected.
    const QStringList parts = text.trimmed().split(u'/');
    const bool monthDay = reading.monthDayAlone && parts.size() == 2;
    if (parts.size() != 3 && !monthDay)
        return std::nullopt;
    // The year is the first of three parts; month and day are always the last two, so one lookup
    // serves both the two- and three-part forms.
    const auto year = monthDay ? std::optional<int>(reading.currentYear) : smallNumber(parts[0], 4);
    const auto month = smallNumber(parts[parts.size() - 2], 2);
    const auto day = smallNumber(parts.back(), 2);
    if (!year || !month || !day)
        return std::nullopt;
    // QDate rejects impossible days such as 2023/02/29 or month 13, which the digit checks alone
    // let through.
    const QDate date(monthDay ? *year : expandYear(*year, parts[0].size(), reading.currentYear), *month, *day);
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date;
}

std::optional<QTime> TryStrToTime(const QString &text, const DateTimeReading &reading)
{
    QString trimmed = text.trimmed();
    int millisecond = 0;
    if (reading.milliseconds) {
        // With milliseconds on, "12:34:56.7" gives 7 ms, because the digits count as written and
        // not as a decimal fraction. The point is allowed only after a seconds field.
        if (const qsizetype point = trimmed.indexOf(u'.'); point >= 0) {
            const auto ms = smallNumber(QStringView(trimmed).sliced(point + 1), 3);
            trimmed.truncate(point);
            if (!ms || trimmed.count(u':') != 2)
                return std::nullopt;
            millisecond = *ms;
        }
    }
    const QStringList parts = trimmed.split(u':');
    // Without the millisecond option a '.' stays in the last part and fails the digit check.
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const auto hour = smallNumber(parts[0], 2);
    const auto minute = smallNumber(parts[1], 2);
    const auto second = parts.size() == 3 ? smallNumber(parts[2], 2) : std::optional<int>(0);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return QTime(*hour, *minute, *second, millisecond);
}

std::optional<QDateTime> TryStrToDateTime(const QString &text, const DateTimeReading &reading)
{
    const QString trimmed = text.trimmed();
    // The text splits at its first blank only. The time part keeps its leading blanks, which
    // TryStrToTime trims, so several blanks between date and time are allowed.
    const qsizetype blank = trimmed.indexOf(u' ');
    const auto date = TryStrToDate(blank < 0 ? trimmed : trimmed.left(blank), reading);
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*date, QTime(0, 0));
    const auto time = TryStrToTime(trimmed.mid(blank), reading);
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

std::optional<QDate> TryStrToDate(const QString &text)
{
    return TryStrToDate(text, DateTimeReading{});
}

std::optional<QTime> TryStrToTime(const QString &text)
{
    return TryStrToTime(text, DateTimeReading{});
}

std::optional<QDateTime> TryStrToDateTime(const QString &text)
{
    return TryStrToDateTime(text, DateTimeReading{});
}

QDate StrToDate(const QString &text)
{
    if (const auto date = TryStrToDate(text))
        return *date;
    // The message shows the text as given, untrimmed.
    throw FormatError(invalidText("'%1' は正しい日付ではありません", text).toStdString());
}

QTime StrToTime(const QString &text)
{
    if (const auto time = TryStrToTime(text))
        return *time;
    throw FormatError(invalidText("'%1' は正しい時刻ではありません", text).toStdString());
}

QDateTime StrToDateTime(const QString &text)
{
    if (const auto value = TryStrToDateTime(text))
        return *value;
    throw FormatError(invalidText("'%1' は正しい日付と時刻ではありません", text).toStdString());
}

QString FormatDecimal(const QString &pattern, bool negative, const QString &integerDigits,
                      const QString &fractionDigits)
{
    // Leading zeros are dropped first, so an integer part of "000" counts as zero when the minus
    // sign is chosen.
    QString integer = stripLeadingZeros(integerDigits);
    QString fraction = fractionDigits;

    // An empty pattern neither rounds nor pads. Trailing fraction zeros are dropped, so negative
    // with "0" and "50" gives "-0.5", and a zero value never gets a minus.
    if (pattern.isEmpty()) {
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        const bool zero = integer.isEmpty() && fraction.isEmpty();
        QString out = (negative && !zero) ? QStringLiteral("-") : QString();
        out += integer.isEmpty() ? QStringLiteral("0") : integer;
        if (!fraction.isEmpty())
            out += u'.' + fraction;
        return out;
    }

    const NumberPattern p = parseNumberPattern(pattern);
    // Rounding comes before trimming and padding, so 9.996 with "0.00" carries to "10.00" and the
    // zero test below sees the rounded value.
    roundDecimal(integer, fraction, p.fractionPlaces);
    integer = stripLeadingZeros(integer);
    // Fraction zeros beyond the pattern's last '0' are optional and are dropped; a shorter
    // fraction is then padded up to that '0'.
    while (fraction.size() > p.minFractionDigits && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (fraction.size() < p.minFractionDigits)
        fraction += u'0';
    const bool zero = integer.isEmpty() && isZeroDigits(fraction);
    // The zero test runs before this padding, so -0.001 with "0.00" shows "0.00" without a sign.
    if (integer.size() < p.minIntegerDigits)
        integer = integer.rightJustified(p.minIntegerDigits, u'0');

    const qsizetype n = integer.size();
    QString out = (negative && !zero) ? QStringLiteral("-") : QString();
    // Writes integer digit j and, with grouping on, a comma when a multiple of three digits
    // remains to its right: for "1234567" commas follow digits 0 and 3.
    auto digit = [&](qsizetype j) {
        out += integer[j];
        if (p.grouping && j < n - 1 && (n - 1 - j) % 3 == 0)
            out += u',';
    };
    auto allIntegerDigits = [&] {
        for (qsizetype j = 0; j < n; ++j)
            digit(j);
    };

    int integerSeen = 0;
    int fractionSeen = 0;
    bool pointSeen = false;
    for (const NumberItem &item : p.items) {
        switch (item.kind) {
        case NumberItem::Literal:
            out += item.text;
            break;
        case NumberItem::Point:
            pointSeen = true;
            // A pattern with no integer placeholders, such as ".00", still shows the whole integer
            // part before the point.
            if (p.integerPlaces == 0)
                allIntegerDigits();
            // The point is left out when no fraction digits remain, so "#.##" formats 5 as "5".
            if (!fraction.isEmpty())
                out += u'.';
            break;
        case NumberItem::Zero:
        case NumberItem::Hash:
            if (pointSeen) {
                if (fractionSeen < fraction.size())
                    out += fraction[fractionSeen];
                ++fractionSeen;
            } else {
                // j maps the pattern's integer placeholders onto the rightmost digits. A negative
                // j means the number has fewer digits than placeholders, and that placeholder
                // writes nothing.
                const qsizetype j = n - p.integerPlaces + integerSeen;
                // The first integer placeholder also writes any surplus leading digits: "123456"
                // with pattern "0" writes all six.
                if (integerSeen == 0 && j > 0) {
                    for (qsizetype k = 0; k <= j; ++k)
                        digit(k);
                } else if (j >= 0) {
                    digit(j);
                }
                ++integerSeen;
            }
            break;
        }
    }
    // With neither placeholders nor a point, for example a pattern of literal text only, the
    // digits follow all literal text.
    if (p.integerPlaces == 0 && !p.hasPoint)
        allIntegerDigits();
    return out;
}

QString FormatFloat(const QString &pattern, double value)
{
    // NaN and infinities get fixed texts whatever the pattern.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // 15 significant digits, as d.dddddddddddddde±x (locale-free).
    char buf[64];
    // Precision 14 after the point gives 15 significant digits. For 1.005 the text is
    // "1.00500000000000e+00", and from here on its digits are treated as exact decimals.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buf, size_t(res.ptr - buf));
    const size_t e = text.find('e');
    // The 15 digits without the point: the first digit and everything between the point and the
    // 'e'.
    QString mantissa = QString::fromLatin1(text.substr(0, 1)) + QString::fromLatin1(text.substr(2, e - 2));
    int exponent = 0;
    // Skips an explicit '+' before the exponent digits; a '-' is left for from_chars to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    QString integer;
    QString fraction;
    if (value == 0) {
        // integer and fraction stay empty
    } else if (exponent >= 0) {
        // Example 1e20: exponent 20 gives 21 integer digits, the 15 mantissa digits padded with
        // six zeros.
        const int intLen = exponent + 1;
        integer = mantissa.left(intLen);
        if (integer.size() < intLen)
            integer += QString(intLen - integer.size(), u'0');
        fraction = mantissa.mid(intLen);
    } else {
        // Example 0.0123: mantissa "123000000000000" with exponent -2 gets one leading zero,
        // giving fraction "0123000000000000".
        fraction = QString(-exponent - 1, u'0') + mantissa;
    }
    // signbit is set for -0.0; the zero test keeps that value unsigned.
    return FormatDecimal(pattern, std::signbit(value) && value != 0, integer, fraction);
}

QString FormatInteger(const QString &pattern, qint64 value)
{
    // Negating in unsigned arithmetic also covers the minimum qint64, whose magnitude
    // 9223372036854775808 has no signed counterpart.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return FormatDecimal(pattern, value < 0, QString::number(magnitude), {});
}

} // namespace platform
