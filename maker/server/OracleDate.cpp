/*
 * Converts between Julian day numbers and calendar times, and formats and parses dates with
 * patterns made of YYYY, YY, MM, DD, HH24, HH12, HH, MI and SS, plus literal characters and quoted
 * text. Both conversions count whole days from 1970-01-01 with integer arithmetic, then add that
 * date's Julian day to the seconds divided by 86400. Each format or parse call compiles its
 * pattern into elements. formatOracleDate writes fields of civilFromJulian's result, while
 * parseOracleDate fills a time that starts at midnight on the first of the current month and
 * checks ranges before converting. parseDateText tries four fixed patterns and yields nothing when
 * none matches.
 */
#include "maker/server/OracleDate.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace maker {

namespace {

// Julian day of 1970-01-01 00:00. The .5 is there because Julian days begin at noon.
constexpr double kUnixEpochJulian = 2440587.5;

// Days from 1970-01-01 to y-m-d in the Gregorian calendar, also for dates before 1970. Years count
// from March so the leap day falls last, 146097 is the day count of a 400-year era, and 719468
// moves day 0 from 0000-03-01 to 1970-01-01. For example, 1970-01-01 gives y 1969, era 4, yoe 369,
// doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of daysFromCivil, using the same March-based era arithmetic. For example, z = 0 gives
// 1970-01-01.
void civilFromDays(long long z, int &y, int &m, int &d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

int daysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: February 2000 has 29 days and February 1900 has 28.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return kDays[m - 1];
}

enum class Field { Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second };

struct Element {
    bool literal;
    Field field;
    std::string text;
};

std::vector<Element> compilePattern(std::string_view pattern)
{
    // Longer names come before their prefixes (HH24 and HH12 before HH, YYYY before YY), because
    // the first match in this order wins.
    static constexpr std::pair<std::string_view, Field> kFields[] = {
        {"YYYY", Field::Year4}, {"HH24", Field::Hour24}, {"HH12", Field::Hour12},
        {"YY", Field::Year2},   {"MM", Field::Month},    {"DD", Field::Day},
        {"HH", Field::Hour12},  {"MI", Field::Minute},   {"SS", Field::Second}};
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '"') {
            const std::size_t end = pattern.find('"', i + 1);
            if (end == std::string_view::npos)
                throw std::invalid_argument("unterminated quoted text in date pattern '" + std::string(pattern) + "'");
            // Quoted text becomes one literal without its quotes. The field in a literal element
            // is never read.
            out.push_back({true, Field::Year4, std::string(pattern.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        // Any other non-letter, such as '/', ':' or a space, is a one-character literal. A letter
        // that starts no known name throws below.
        if (!std::isalpha(static_cast<unsigned char>(pattern[i]))) {
            out.push_back({true, Field::Year4, std::string(1, pattern[i])});
            ++i;
            continue;
        }
        bool found = false;
        for (const auto &[name, field] : kFields) {
            if (pattern.size() - i < name.size())
                continue;
            bool same = true;
            for (std::size_t k = 0; k < name.size(); ++k)
                same = same && std::toupper(static_cast<unsigned char>(pattern[i + k])) == name[k];
            if (same) {
                out.push_back({false, field, {}});
                i += name.size();
                found = true;
                break;
            }
        }
        if (!found)
            throw std::invalid_argument("date pattern '" + std::string(pattern) + "' has an unknown element at '" +
                                        std::string(pattern.substr(i)) + "'");
    }
    return out;
}

// Keeps the last two digits, zero-padded: 2024 gives '24' and 7 gives '07'.
std::string twoDigits(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

} // namespace

double julianFromCivil(const CivilTime &t)
{
    const long long days = daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    // For example, 1970-01-02 12:00 gives 129600 s, and 2440587.5 + 1.5 = 2440589.0.
    const long long secs = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return kUnixEpochJulian + static_cast<double>(secs) / 86400.0;
}

CivilTime civilFromJulian(double jd)
{
    // Rounds to the nearest second, so floating-point error in jd cannot push a time back to the
    // second before.
    const long long secs = std::llround((jd - kUnixEpochJulian) * 86400.0);
    long long days = secs / 86400;
    long long rest = secs % 86400;
    // C++ division truncates toward zero, so a negative count is moved to a non-negative time of
    // day: -1 s gives day -1 at 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

double julianNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The current time is taken in local time, not UTC.
    localtime_r(&now, &local);
    return julianFromCivil(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

std::string formatOracleDate(double jd, std::string_view pattern)
{
    const CivilTime t = civilFromJulian(jd);
    std::string out;
    for (const Element &e : compilePattern(pattern)) {
        if (e.literal) {
            out += e.text;
            continue;
        }
        switch (e.field) {
        case Field::Year4: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d", t.year);
            out += buf;
            break;
        }
        case Field::Year2:
            out += twoDigits(t.year);
            break;
        case Field::Month:
            out += twoDigits(t.month);
            break;
        case Field::Day:
            out += twoDigits(t.day);
            break;
        case Field::Hour24:
            out += twoDigits(t.hour);
            break;
        case Field::Hour12:
            // Hours 0 and 12 both print as 12, and 13 prints as 01. No AM or PM marker is written.
            out += twoDigits(t.hour % 12 == 0 ? 12 : t.hour % 12);
            break;
        case Field::Minute:
            out += twoDigits(t.minute);
            break;
        case Field::Second:
            out += twoDigits(t.second);
            break;
        }
    }
    return out;
}

double parseOracleDate(std::string_view text, std::string_view pattern)
{
    const CivilTime now = civilFromJulian(julianNow());
    // Fields the pattern lacks keep these values: the current year and month, day 1 and midnight.
    CivilTime t{now.year, now.month, 1, 0, 0, 0};
    std::size_t pos = 0;
    auto fail = [&]() -> double {
        throw std::invalid_argument("'" + std::string(text) + "' does not match the date pattern '" +
                                    std::string(pattern) + "'");
    };
    auto digits = [&](std::size_t width) {
        // pos never passes text.size(), because literals and digits advance only over text they
        // matched, so this subtraction cannot wrap.
        if (text.size() - pos < width)
            fail();
        int v = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const char c = text[pos + k];
            if (!std::isdigit(static_cast<unsigned char>(c)))
                fail();
            v = v * 10 + (c - '0');
        }
        pos += width;
        return v;
    };
    for (const Element &e : compilePattern(pattern)) {
        if (e.literal) {
            if (text.substr(pos, e.text.size()) != e.text)
                fail();
            pos += e.text.size();
            continue;
        }
        switch (e.field) {
        case Field::Year4:
            t.year = digits(4);
            break;
        case Field::Year2:
            // Two-digit years fall in the current century: in 2024, '99' gives 2099.
            t.year = now.year / 100 * 100 + digits(2);
            break;
        case Field::Month:
            t.month = digits(2);
            break;
        case Field::Day:
            t.day = digits(2);
            break;
        case Field::Hour24:
        // HH12 and HH read two digits straight into the hour, just as HH24 does.
        case Field::Hour12:
            t.hour = digits(2);
            break;
        case Field::Minute:
            t.minute = digits(2);
            break;
        case Field::Second:
            t.second = digits(2);
            break;
        }
    }
    // All of text must be used and the date must exist: 2023/02/29 fails while 2024/02/29 passes.
    if (pos != text.size() || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        fail();
    return julianFromCivil(t);
}

std::optional<double> parseDateText(std::string_view text)
{
    // Each separator style is tried with time first, so a date-only text fails the longer pattern
    // at its space literal and then matches the shorter one.
    for (std::string_view pattern : {"YYYY/MM/DD HH24:MI:SS", "YYYY/MM/DD", "YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD"}) {
        try {
            return parseOracleDate(text, pattern);
        } catch (const std::invalid_argument &) {
        }
    }
    return std::nullopt;
}

std::string wireDateText(double jd)
{
    // The one fixed form used for dates on the wire, and one of the forms parseDateText accepts.
    return formatOracleDate(jd, "YYYY/MM/DD HH24:MI:SS");
}

} // namespace maker
