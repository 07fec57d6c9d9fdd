/*
 * Tests platform::Currency, a signed 64-bit count of ten-thousandths (the text "1234.5" is raw
 * 12345000), and FormatFloat applied to it. Tables of raw values drive parsing, shortest printing,
 * exact arithmetic, half-away-from-zero division and rounding from double. Overflow and bad text
 * must both raise CurrencyError, but tryFromText returns an empty result only for bad text.
 */
#include "platform/Currency.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Currency;
using platform::CurrencyError;

namespace {

// These are the raw bounds, the amounts 922337203685477.5807 and -922337203685477.5808, used as
// edge cases throughout.
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

struct TextCase {
    const char *text;
    std::int64_t raw;
};

class CurrencyText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CurrencyText, ReadsExactly)
{
    EXPECT_EQ(Currency::fromText(QString::fromUtf8(GetParam().text)).raw(), GetParam().raw) << GetParam().text;
}

// In "1.23455", 12345.5 ten-thousandths rounds away from zero to 12346, while 1.23454999 stays
// 12345. Leading zeros and surrounding blanks are accepted.
INSTANTIATE_TEST_SUITE_P(Amounts, CurrencyText,
                         ::testing::Values(TextCase{"0", 0}, TextCase{"1234.5", 12345000}, TextCase{"-0.0001", -1},
                                           TextCase{"  12 ", 120000}, TextCase{"+3.25", 32500}, TextCase{"1.", 10000},
                                           TextCase{".5", 5000},
                                           TextCase{"1.23455", 12346},   // fifth decimal rounds half away
                                           TextCase{"-1.23455", -12346}, //   from zero
                                           TextCase{"1.23454999", 12345}, TextCase{"0000000000000000000000001", 10000},
                                           TextCase{"922337203685477.5807", Max},
                                           TextCase{"-922337203685477.5808", Min}));

TEST(CurrencyText, BadTextAndOverflowAreDifferentErrors)
{
    // Thousands separators, exponents, a full-width digit, inner blanks and doubled signs all
    // count as bad text.
    for (const char *bad : {"", "-", ".", "1,000", "1e3", "12a", "1.2.3", "０", "1 2", "--1"}) {
        EXPECT_FALSE(Currency::tryFromText(QString::fromUtf8(bad)).has_value()) << bad;
        EXPECT_THROW(Currency::fromText(QString::fromUtf8(bad)), CurrencyError) << bad;
    }
    // Too large is not "bad text": it is reported even by the trying form.
    EXPECT_THROW(Currency::tryFromText(QStringLiteral("922337203685477.5808")), CurrencyError);
    // Rounding the fifth decimal away from zero would need raw Min-1, so this overflows although
    // it begins with Min's digits.
    EXPECT_THROW(Currency::tryFromText(QStringLiteral("-922337203685477.58085")), CurrencyError);
    EXPECT_THROW(Currency::tryFromText(QStringLiteral("99999999999999999999")), CurrencyError);
    try {
        Currency::fromText(QStringLiteral("12a"));
    } catch (const CurrencyError &e) {
        // The message quotes the text as it was given.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'12a' は正しい金額ではありません"));
    }
}

TEST(CurrencyText, ToStringIsShortest)
{
    EXPECT_EQ(Currency().toString(), QStringLiteral("0"));
    EXPECT_EQ(Currency::fromRaw(12345000).toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(Currency::fromRaw(-1).toString(), QStringLiteral("-0.0001"));
    // The integer constructor takes whole units: 7 is raw 70000.
    EXPECT_EQ(Currency(7).toString(), QStringLiteral("7"));
    EXPECT_EQ(Currency::fromRaw(Min).toString(), QStringLiteral("-922337203685477.5808"));
    for (const char *text : {"0.1", "-42.0005", "922337203685477.5807"})
        EXPECT_EQ(Currency::fromText(QString::fromUtf8(text)).toString(), QString::fromUtf8(text));
}

TEST(CurrencyArithmetic, ExactDecimals)
{
    const Currency tenth = Currency::fromText(QStringLiteral("0.1"));
    // Sums that are inexact in double, such as 0.1+0.2, are exact here.
    EXPECT_EQ(tenth + Currency::fromText(QStringLiteral("0.2")), Currency::fromText(QStringLiteral("0.3")));
    EXPECT_EQ(Currency(3) - Currency::fromText(QStringLiteral("0.0001")), Currency::fromText(QStringLiteral("2.9999")));
    EXPECT_EQ(tenth * 3, Currency::fromText(QStringLiteral("0.3")));
    EXPECT_EQ(4 * tenth, Currency::fromText(QStringLiteral("0.4")));
    EXPECT_EQ(-tenth, Currency::fromText(QStringLiteral("-0.1")));
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += tenth;
    EXPECT_EQ(sum, Currency(1));
    EXPECT_LT(-tenth, Currency());
    EXPECT_GT(Currency(1), tenth);
}

struct DivisionCase {
    std::int64_t raw;
    std::int64_t divisor;
    std::int64_t expected;
};

class CurrencyDivision : public ::testing::TestWithParam<DivisionCase> {};

// Worked rows: 10000/3 is 3333.3, giving 3333, and 20000/3 is 6666.7, giving 6667. 5/10 is exactly
// 0.5 and gives 1, while -5/10 gives -1. Max/Min is just short of -1 and rounds to -1.
TEST_P(CurrencyDivision, RoundsHalfAwayFromZero)
{
    const auto &c = GetParam();
    EXPECT_EQ((Currency::fromRaw(c.raw) / c.divisor).raw(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrencyDivision,
                         ::testing::Values(DivisionCase{10000, 3, 3333}, DivisionCase{20000, 3, 6667},
                                           DivisionCase{-20000, 3, -6667}, DivisionCase{20000, -3, -6667},
                                           DivisionCase{5, 10, 1}, DivisionCase{-5, 10, -1}, DivisionCase{4, 10, 0},
                                           DivisionCase{Max, Max, 1}, DivisionCase{Min, 2, Min / 2},
                                           DivisionCase{Min, Min, 1}, DivisionCase{Max, Min, -1}));

TEST(CurrencyArithmetic, OverflowAndDivisionByZeroThrow)
{
    const Currency max = Currency::fromRaw(Max);
    const Currency min = Currency::fromRaw(Min);
    const Currency unit = Currency::fromRaw(1);
    EXPECT_THROW(max + unit, CurrencyError);
    EXPECT_THROW(min - unit, CurrencyError);
    EXPECT_THROW(-min, CurrencyError);
    EXPECT_THROW(max * 2, CurrencyError);
    EXPECT_THROW(min * -1, CurrencyError);
    // Min/-1 would be Max+1, the one quotient that overflows.
    EXPECT_THROW(min / -1, CurrencyError);
    EXPECT_THROW(unit / 0, CurrencyError);
    // Max/Scale is the largest whole-unit value; one more overflows once multiplied by Scale.
    EXPECT_THROW(Currency(Max / Currency::Scale + 1), CurrencyError);
    EXPECT_EQ(Currency(Max / Currency::Scale).raw(), Max / Currency::Scale * Currency::Scale);
    Currency c = max;
    EXPECT_THROW(c += unit, CurrencyError);
    // The compound assignment leaves the value unchanged when it throws.
    EXPECT_EQ(c, max); // a failed operation leaves the value alone
    try {
        max + unit;
    } catch (const CurrencyError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("金額が範囲を超えています"));
    }
}

TEST(CurrencyDouble, RoundsOnlyThroughTheHelper)
{
    // The double is scaled and rounded half away from zero: 1234.56789 gives 12345678.9, which
    // rounds to 12345679.
    EXPECT_EQ(Currency::fromDoubleRounded(0.1).raw(), 1000);
    EXPECT_EQ(Currency::fromDoubleRounded(1.00005).raw(), 10001);
    EXPECT_EQ(Currency::fromDoubleRounded(-1.00005).raw(), -10001);
    EXPECT_EQ(Currency::fromDoubleRounded(1234.56789).raw(), 12345679);
    EXPECT_THROW(Currency::fromDoubleRounded(std::numeric_limits<double>::quiet_NaN()), CurrencyError);
    // NaN and values beyond the raw range throw instead of producing a value.
    EXPECT_THROW(Currency::fromDoubleRounded(1e20), CurrencyError);
}

struct CurrencyFormatCase {
    const char *pattern;
    const char *amount;
    const char *expected;
};

class CurrencyFormat : public ::testing::TestWithParam<CurrencyFormatCase> {};

TEST_P(CurrencyFormat, FormatsTheExactAmount)
{
    const auto &c = GetParam();
    EXPECT_EQ(platform::FormatFloat(QString::fromUtf8(c.pattern), Currency::fromText(QString::fromUtf8(c.amount))),
              QString::fromUtf8(c.expected));
}

// Here # prints no digit for zero, so 0 with "###,###円" leaves only the suffix and 0.4999 with
// "#,#" prints nothing. -0.0049 rounds to 0.00 and loses its sign. A leading comma still turns on
// grouping. Min rounds its last place away from zero to ...478.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CurrencyFormat,
    ::testing::Values(CurrencyFormatCase{"#,##0", "1234.5", "1,235"}, CurrencyFormatCase{"#,##0", "-1234.5", "-1,235"},
                      CurrencyFormatCase{"###,###円", "1500", "1,500円"}, CurrencyFormatCase{"###,###円", "0", "円"},
                      CurrencyFormatCase{"#,#", "0.4999", ""},
                      CurrencyFormatCase{"0.00#", "1.2345", "1.235"}, // a true half: away from zero
                      CurrencyFormatCase{"0.00", "-0.0049", "0.00"},
                      CurrencyFormatCase{",0.000", "1234.0005", "1,234.001"},
                      CurrencyFormatCase{"#,##0.0000", "922337203685477.5807", "922,337,203,685,477.5807"},
                      CurrencyFormatCase{"#,##0", "-922337203685477.5808", "-922,337,203,685,478"}));

} // namespace
