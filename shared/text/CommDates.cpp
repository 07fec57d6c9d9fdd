/*
 * Turns dates and fixed-width stamp texts into display forms, and builds a tick-based hexadecimal
 * text that rises strictly within a process, across threads.
 */
#include "shared/text/CommDates.h"

#include "platform/Formats.h"

#include <atomic>
#include <cstdint>
#include <ctime>

QString DateToYmdText(const QDate &date)
{
    return platform::FormatDateTime(QStringLiteral("yyyymmdd"), date);
}

QString FormatYmd(const QString &text)
{
    if (text.size() != 8)
        return text;
    return text.left(4) + u'/' + text.mid(4, 2) + u'/' + text.mid(6, 2);
}

QString FormatStampMinutes(const QString &text)
{
    if (text.size() != 12)
        return text;
    // Example: "240131093015" gives "2024/01/31 09:30", and the seconds form appends ":15".
    return QStringLiteral("20") + text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 2) + u' ' + text.mid(6, 2) +
           u':' + text.mid(8, 2);
}

QString FormatStampSeconds(const QString &text)
{
    if (text.size() != 12)
        return text;
    return FormatStampMinutes(text) + u':' + text.mid(10, 2);
}

namespace {

std::uint32_t bootMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const auto ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
    return std::uint32_t(ms); // modulo 2^32, as the 8-digit field expects
}

} // namespace

QString GetTickCountHex()
{
    // 0 before the first call, otherwise the last value returned + 1.
    static std::atomic<std::uint64_t> state{0};
    std::uint64_t seen = state.load();
    std::uint32_t value = 0;
    do {
        const std::uint32_t now = bootMilliseconds();
        // last recovers the previous value; the 64-bit state keeps 0xFFFFFFFF + 1 apart from the
        // never-called 0.
        const std::uint32_t last = std::uint32_t(seen - 1);
        // Example: the last value returned was 1A2B and the clock still reads 1A2B, so 1A2C is
        // returned. A failed exchange reloads seen and retries with a fresh reading.
        value = (seen == 0 || now > last) ? now : std::uint32_t(last + 1);
    } while (!state.compare_exchange_weak(seen, std::uint64_t(value) + 1));
    return QStringLiteral("%1").arg(value, 8, 16, QChar(u'0')).toUpper();
}
