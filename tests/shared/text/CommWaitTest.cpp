/*
 * Tests WaitWithMessages, which waits for a number of milliseconds while still delivering events
 * such as timers. It returns true for ordinary waits. A wait started inside another finishes first
 * and so stretches the outer one. Only two waits may be active at once: a third returns false
 * immediately after handling pending events, and both slots free up once the waits return.
 */
#include "shared/text/CommWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(WaitWithMessages, WaitsAtLeastTheTimeAndRunsTimers)
{
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitWithMessages(50));
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_TRUE(fired);
}

TEST(WaitWithMessages, ZeroAndNegativeTimesReturn)
{
    // Zero and negative times return at once with true rather than failing.
    EXPECT_TRUE(WaitWithMessages(0));
    EXPECT_TRUE(WaitWithMessages(-5));
}

TEST(WaitWithMessages, InnerWaitReturnsBeforeTheOuter)
{
    QStringList order;
    qint64 innerElapsed = -1;
    QTimer::singleShot(10, [&] {
        QElapsedTimer inner;
        inner.start();
        EXPECT_TRUE(WaitWithMessages(80)); // outlives the outer wait's own time
        innerElapsed = inner.elapsed();
        order << QStringLiteral("inner");
    });
    QElapsedTimer outer;
    outer.start();
    EXPECT_TRUE(WaitWithMessages(30));
    order << QStringLiteral("outer");
    EXPECT_EQ(order, QStringList({QStringLiteral("inner"), QStringLiteral("outer")}));
    EXPECT_GE(innerElapsed, 80);
    // The inner 80 ms wait starts about 10 ms into the outer 30 ms one, and the outer cannot
    // return before it, so the outer takes at least 10 + 80 = 90 ms.
    EXPECT_GE(outer.elapsed(), 90);
}

TEST(WaitWithMessages, AThirdNestedWaitReturnsAtOnceButHandlesPendingEvents)
{
    bool thirdResult = true;
    bool pendingRan = false;
    bool afterThirdRan = false;
    QTimer::singleShot(5, [&] {
        QTimer::singleShot(5, [&] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { pendingRan = true; }, Qt::QueuedConnection);
            // This is the third active wait: it returns false right away instead of waiting 10 s,
            // but the queued call posted just before it still runs.
            thirdResult = WaitWithMessages(10000);
            afterThirdRan = pendingRan;
        });
        WaitWithMessages(40);
    });
    EXPECT_TRUE(WaitWithMessages(60));
    EXPECT_FALSE(thirdResult);
    EXPECT_TRUE(afterThirdRan);
    // Both slots are free again.
    bool nestedResult = false;
    QTimer::singleShot(1, [&] { nestedResult = WaitWithMessages(5); });
    EXPECT_TRUE(WaitWithMessages(20));
    EXPECT_TRUE(nestedResult);
}

} // namespace
