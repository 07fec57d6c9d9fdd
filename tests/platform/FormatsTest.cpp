/*
 * Tests the date-time and number formatting and parsing helpers against fixed values. Pattern
 * tests pass a pattern and a value to FormatDateTime or FormatFloat and compare the text. Parsing
 * tests hold StrToDate, StrToTime and StrToDateTime against their Try forms, which return an empty
 * optional where the plain forms throw FormatError. DateTimeReading turns on extra input forms and
 * fixes the current year used for two-digit years. A concept checks at compile time which integer
 * types FormatFloat accepts.
 */
#include "platform/Formats.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

namespace {

// ---- date-time patterns ---------------------------------------------------

struct DatePatternCase {
    const char *pattern;
    const char *expected;
};

class DateTimePattern : public ::testing::TestWithParam<DatePatternCase> {};

TEST_P(DateTimePattern, FormatsTheFixedValue)
{
    // Month, day, hour, minute and second are all single digits, so every case shows where zero
    // padding appears.
    const QDateTime value(QDate(2024, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(GetParam().pattern), value), QString::fromUtf8(GetParam().expected));
}

// Letters in patterns match in either case, and nn always gives the minute. A run of three y is
// read as yy plus a literal y, which gives 24y. Text outside the letter runs, including CJK
// characters and brackets, is copied unchanged.
INSTANTIATE_TEST_SUITE_P(Patterns, DateTimePattern,
                         ::testing::Values(DatePatternCase{"yyyy/mm/dd", "2024/03/07"},
                                           DatePatternCase{"yyyy/mm/dd hh:nn:ss", "2024/03/07 09:05:02"},
                                           DatePatternCase{"yyyy/mm/dd hh:nn", "2024/03/07 09:05"},
                                           DatePatternCase{"yy/mm/dd hh:mm",
                                                           "24/03/07 09:05"}, // mm after "hh:" is the minute
                                           DatePatternCase{"hhmm", "0905"},   // and directly after "hh"
                                           DatePatternCase{"hh-mm", "09-03"}, // other text between: the month
                                           DatePatternCase{"mm/dd", "03/07"}, DatePatternCase{"YYYYMMDD", "20240307"},
                                           DatePatternCase{"YYYY/MM/DD HH:NN:SS", "2024/03/07 09:05:02"},
                                           DatePatternCase{"yyyymmddhhnnss", "20240307090502"},
                                           DatePatternCase{"[yyyy年mm月dd日]", "[2024年03月07日]"},
                                           DatePatternCase{"m/d", "m/d"}, // single letters are text
                                           DatePatternCase{"yyy", "24y"}));

TEST(DateTimePattern, InvalidValueGivesEmptyText)
{
    // An invalid QDateTime gives empty text, while a year below 1000 is padded to four digits.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd"), QDateTime()), QString());
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyymmdd"), QDate(987, 1, 2)), QStringLiteral("09870102"));
}

// ---- StrToDate / StrToTime / StrToDateTime ---------------------------------

struct DateTextCase {
    const char *text;
    QDateTime expected; // invalid: the text must be refused
};

class DateTimeText : public ::testing::TestWithParam<DateTextCase> {};

// A valid expected value means the text must parse to exactly that value. An invalid one means
// both the Try form and the throwing form must refuse the text.
TEST_P(DateTimeText, ReadsTheFixedFormatOrRefuses)
{
    const QString text = QString::fromUtf8(GetParam().text);
    const QDateTime expected = GetParam().expected;
    if (expected.isValid()) {
        EXPECT_EQ(StrToDateTime(text), expected);
    } else {
        EXPECT_FALSE(TryStrToDateTime(text).has_value());
        EXPECT_THROW(StrToDateTime(text), FormatError);
    }
}

// Accepted forms use slashes with or without leading zeros, allow extra blanks, and make the
// seconds and the whole time optional, with a missing time read as midnight. Refused forms include
// dashes, hour 24, minute 60, a lone hour, four time fields, trailing letters and blank parts.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTimeText,
    ::testing::Values(DateTextCase{"2024/03/07 09:05:02", QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))},
                      DateTextCase{"2024/03/07 09:05", QDateTime(QDate(2024, 3, 7), QTime(9, 5))},
                      DateTextCase{"2024/3/7  9:5:2 ", QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))},
                      DateTextCase{"2024/03/07", QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
                      DateTextCase{"24/03/07 00:00", QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
                      DateTextCase{"2024/02/30 00:00", {}}, // no such day
                      DateTextCase{"2024-03-07", {}}, DateTextCase{"2024/03/07 24:00", {}},
                      DateTextCase{"2024/03/07 12:60", {}}, DateTextCase{"2024/03/07 12", {}},
                      DateTextCase{"2024/03/07 12:00:00:00", {}}, DateTextCase{"2024/03/07x", {}},
                      DateTextCase{"２０２４/03/07", {}}, // full-width digits
                      DateTextCase{"", {}}, DateTextCase{"/ /", {}}));

TEST(DateTimeText, DateAndTimeAlone)
{
    EXPECT_EQ(StrToDate(QStringLiteral(" 2024/12/31 ")), QDate(2024, 12, 31));
    EXPECT_EQ(StrToDate(QStringLiteral("99/1/1")), QDate(1999, 1, 1)); // within 50 years of today
    EXPECT_EQ(StrToTime(QStringLiteral("23:59:59")), QTime(23, 59, 59));
    EXPECT_EQ(StrToTime(QStringLiteral("7:08")), QTime(7, 8));
    // Each single form refuses text that also carries the other part.
    EXPECT_THROW(StrToDate(QStringLiteral("2024/03/07 10:00")), FormatError);
    EXPECT_THROW(StrToTime(QStringLiteral("10:00 2024/03/07")), FormatError);
}

TEST(DateTimeText, ReadingTakesExtraFormsOnlyWhenAsked)
{
    // By default, neither a month/day pair nor fractional seconds are read.
    EXPECT_FALSE(TryStrToDate(QStringLiteral("01/05")).has_value());
    EXPECT_FALSE(TryStrToTime(QStringLiteral("10:20:30.125")).has_value());

    DateTimeReading reading;
    // currentYear replaces today's year in two places: the two-digit window and the year given to
    // a month/day pair. With 2026, 76 gives 1976 and 75 gives 2075.
    reading.currentYear = 2026;
    EXPECT_EQ(TryStrToDate(QStringLiteral("76/1/1"), reading), QDate(1976, 1, 1)); // the 100 years from 1976
    EXPECT_EQ(TryStrToDate(QStringLiteral("75/1/1"), reading), QDate(2075, 1, 1));
    // Setting the year alone does not allow a month/day pair; that needs monthDayAlone as well.
    EXPECT_FALSE(TryStrToDate(QStringLiteral("01/05"), reading).has_value());

    reading.monthDayAlone = true;
    reading.milliseconds = true;
    EXPECT_EQ(TryStrToDate(QStringLiteral("01/05"), reading), QDate(2026, 1, 5));
    EXPECT_EQ(TryStrToDateTime(QStringLiteral("1/5 10:20:30.125"), reading),
              QDateTime(QDate(2026, 1, 5), QTime(10, 20, 30, 125)));
    // Milliseconds need one to three digits directly after a seconds field, with no blank before
    // the dot. A fraction on minutes, an empty or four-digit fraction and a bare number are
    // refused.
    for (const char *bad : {"10:20.5", "10:20:30.", "10:20:30.1234", "10:20:30 .5", "5"})
        EXPECT_FALSE(TryStrToTime(QString::fromLatin1(bad), reading).has_value()) << bad;
}

TEST(DateTimePattern, TimeAlone)
{
    // Milliseconds are dropped, not rounded, so 02.700 still shows as 02.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), QTime(9, 5, 2, 700)), QStringLiteral("09:05:02"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), QTime()), QString());
}

TEST(DateTimeText, ErrorNamesTheText)
{
    try {
        StrToDate(QStringLiteral("abc"));
        FAIL() << "no error";
    } catch (const FormatError &e) {
        // The message quotes the refused text in single quotes.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'abc' は正しい日付ではありません"));
    }
}

// ---- number patterns --------------------------------------------------------

struct FloatCase {
    const char *pattern;
    double value;
    const char *expected;
};

class FloatPattern : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatPattern, FormatsTheValue)
{
    // A failing case prints its pattern and value next to the mismatch.
    const auto &c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
        << c.pattern << " " << c.value;
}

// Rounding goes half away from zero at the last place shown. A comma anywhere in the integer part
// turns on thousands grouping, # drops leading or trailing zeros and 0 keeps them, and quoted text
// is literal. An empty pattern prints the shortest plain form. For example, "000" with 7.5 rounds
// to 8 and pads it to 008.
INSTANTIATE_TEST_SUITE_P(
    ProgramPatterns, FloatPattern,
    ::testing::Values(
        // versions shown divided by 1000
        FloatCase{"0.00#", 1.0, "1.00"}, FloatCase{"0.00#", 12.345, "12.345"}, FloatCase{"0.00#", 1.5, "1.50"},
        FloatCase{"0.00#", 1.2345, "1.235"}, FloatCase{"0.00#", 0, "0.00"}, FloatCase{"0.00#", 0.0004, "0.00"},
        // "#" only: zero disappears
        FloatCase{"#,#", 0, ""}, FloatCase{"#,#", 5, "5"}, FloatCase{"#,#", 1234567, "1,234,567"},
        FloatCase{"#,#", -1234, "-1,234"}, FloatCase{",#", 1234, "1,234"}, FloatCase{",#", 0, ""},
        FloatCase{"#,", 1234, "1,234"}, FloatCase{"#,", 999, "999"}, FloatCase{"#,##0", 0, "0"},
        FloatCase{"#,##0", 1234.5, "1,235"}, FloatCase{"#,##0", 999.5, "1,000"},
        FloatCase{"#,##0", -1234567, "-1,234,567"}, FloatCase{"#,##0", -0.4, "0"}, // rounds to zero: no sign
        FloatCase{"#,##0", -1234.5, "-1,235"},                                     // half away from zero
        FloatCase{"000", 5, "005"}, FloatCase{"000", 0, "000"}, FloatCase{"000", 1234, "1234"},
        FloatCase{"000", 7.5, "008"}, FloatCase{"###,###", 0, ""}, FloatCase{"###,###", 12, "12"},
        FloatCase{"###,###", 1234567, "1,234,567"}, FloatCase{"#,###,###", 1234, "1,234"},
        FloatCase{"#,###,###", 123456789, "123,456,789"}, FloatCase{"###,###,###", 1000000, "1,000,000"},
        FloatCase{"###,###,###", 1234567890, "1,234,567,890"}, FloatCase{",0.000", 1234.5, "1,234.500"},
        FloatCase{",0.000", 0.0005, "0.001"}, FloatCase{",0.000", 0.00049, "0.000"},
        FloatCase{",0.000", -0.0004, "0.000"}, FloatCase{"###,###円", 1500, "1,500円"}, FloatCase{"###,###円", 0, "円"},
        FloatCase{"###,###円", -1500, "-1,500円"},
        // the rest of the language
        FloatCase{"0.##", 1, "1"}, FloatCase{"0.##", 1.5, "1.5"}, FloatCase{"#.##", 0.5, ".5"},
        FloatCase{"#.##", 0.004, ""}, FloatCase{"00-00", 1234, "12-34"}, FloatCase{"00-00", 123456, "1234-56"},
        FloatCase{"'No.'000", 5, "No.005"}, FloatCase{"\"#\"0", 5, "#5"},
        FloatCase{"0.00", 1.005, "1.01"}, // decided on 15 significant digits, not the binary value
        FloatCase{"0.00", 2.675, "2.68"}, FloatCase{"0", 0.5, "1"}, FloatCase{"0", -0.5, "-1"},
        FloatCase{"#,##0", 1e20, "100,000,000,000,000,000,000"}, FloatCase{"0.000", 1e-10, "0.000"},
        FloatCase{"", 1234.5, "1234.5"}, FloatCase{"", -0.25, "-0.25"}, FloatCase{"", 0, "0"}));

TEST(FloatPattern, NonFiniteValues)
{
    // NaN and the infinities ignore the pattern and give upper-case words, with a minus sign for
    // negative infinity.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0"), std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0"), -std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

TEST(FloatPattern, IntegersAreExact)
{
    // Integers are formatted from their own digits, so both qint64 limits come out exactly, which
    // a double could not hold.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0"), std::numeric_limits<qint64>::min()),
              QStringLiteral("-9,223,372,036,854,775,808"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0"), std::numeric_limits<qint64>::max()),
              QStringLiteral("9223372036854775807"));
    // An integer zero under a pattern of only # gives empty text, just as the double zero does.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,#"), 0), QString());
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 12), QStringLiteral("12.00"));
}

// 64-bit unsigned values must not slip through double.
template <typename T>
concept Formattable = requires(T v)
{
    FormatFloat(QString(), v);
};
// int, qint64, quint32 and double must each resolve to an overload. The call with quint64 must
// fail to compile, which the requires-expression turns into false instead of a build error.
static_assert(Formattable<int> && Formattable<qint64> && Formattable<quint32> && Formattable<double>);
static_assert(!Formattable<quint64>);

TEST(FloatPattern, UnsupportedPatternsAreErrors)
{
    // Sections separated by semicolons and exponent notation are not supported, and they throw
    // rather than produce wrong text.
    EXPECT_THROW(FormatFloat(QStringLiteral("#,##0;(#,##0)"), 1.0), FormatError);
    EXPECT_THROW(FormatFloat(QStringLiteral("0.00E+00"), 1.0), FormatError);
    EXPECT_EQ(FormatFloat(QStringLiteral("0 EUR"), 3), QStringLiteral("3 EUR")); // a lone E is text
}

} // namespace
