/*
 * Tests the date text helpers, which only reformat input of the exact length, and GetTickCountHex,
 * which gives eight upper-case hex digits that follow the boot-time milliseconds and increase on
 * every call.
 */
#include "shared/text/CommDates.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(CommDates, DateToYmdText)
{
    EXPECT_EQ(DateToYmdText(QDate(2024, 3, 7)), QStringLiteral("20240307"));
    EXPECT_EQ(DateToYmdText(QDate(1999, 12, 31)), QStringLiteral("19991231"));
    // An invalid date gives an empty string.
    EXPECT_EQ(DateToYmdText(QDate()), QString());
}

struct StampCase {
    const char *text;
    const char *ymd;
    const char *minutes;
    const char *seconds;
};

class StampTable : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampTable, FormatsOnlyTheExactLength)
{
    const auto &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(FormatYmd(text), QString::fromUtf8(c.ymd));
    EXPECT_EQ(FormatStampMinutes(text), QString::fromUtf8(c.minutes));
    EXPECT_EQ(FormatStampSeconds(text), QString::fromUtf8(c.seconds));
}

// Only 8 digits format as a date ("20240307" to "2024/03/07"), and only 12 as a stamp, with the
// two-digit year read as 20xx ("240307090502" to "2024/03/07 09:05:02"). Every other length comes
// back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lengths, StampTable,
    ::testing::Values(StampCase{"20240307", "2024/03/07", "20240307", "20240307"},
                      StampCase{"240307090502", "240307090502", "2024/03/07 09:05", "2024/03/07 09:05:02"},
                      StampCase{"2403070905", "2403070905", "2403070905", "2403070905"},             // 10: unchanged
                      StampCase{"2403070905021", "2403070905021", "2403070905021", "2403070905021"}, // 13
                      StampCase{"2024037", "2024037", "2024037", "2024037"}, StampCase{"", "", "", ""}));

// Milliseconds since boot (suspend included), modulo 2^32.
quint32 bootMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // The cast to 32 bits wraps the count, as the tick count does.
    return quint32(quint64(ts.tv_sec) * 1000 + quint64(ts.tv_nsec) / 1000000);
}

TEST(GetTickCountHex, CountsMillisecondsSinceBoot)
{
    const quint32 before = bootMilliseconds();
    const QString text = GetTickCountHex();
    ASSERT_EQ(text.size(), 8);
    EXPECT_EQ(text, text.toUpper());
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    ASSERT_TRUE(ok) << text.toStdString();
    // Unsigned subtraction read back as a signed value keeps the difference small and positive
    // even when the count wraps between the two reads.
    const qint32 drift = qint32(value - before); // modular difference
    EXPECT_GE(drift, 0);
    // Allows up to a minute between the reference read and the call.
    EXPECT_LT(drift, 60000);
}

TEST(GetTickCountHex, NeverRepeatsInATightLoop)
{
    QSet<QString> seen;
    quint32 last = GetTickCountHex().toUInt(nullptr, 16);
    for (int i = 0; i < 20000; ++i) {
        const QString text = GetTickCountHex();
        ASSERT_EQ(text.size(), 8);
        const quint32 value = text.toUInt(nullptr, 16);
        // Each value must be strictly greater than the last, across 20000 calls made far faster
        // than one per millisecond.
        ASSERT_GT(value, last) << i;
        ASSERT_FALSE(seen.contains(text));
        seen.insert(text);
        last = value;
    }
}

} // namespace
