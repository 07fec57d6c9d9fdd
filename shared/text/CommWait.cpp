/*
 * Waits for a given time inside a nested event loop, so the application keeps handling its events
 * meanwhile. Nested waits are counted per thread, and a wait is refused once MaxNestedWaits are
 * already active.
 */
#include "shared/text/CommWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

namespace {

constexpr int MaxNestedWaits = 2;
// thread_local, so waits on different threads are counted separately.
thread_local int activeWaits = 0;

} // namespace

bool WaitWithMessages(int milliseconds)
{
    if (activeWaits >= MaxNestedWaits) {
        qWarning("WaitWithMessages: more than %d nested waits; returning without waiting", MaxNestedWaits);
        // Pending events are still handled once, so a caller polling in a loop makes progress.
        QCoreApplication::processEvents();
        return false;
    }
    ++activeWaits;
    // The guard's destructor decrements the count on every exit, including an exception that
    // leaves loop.exec().
    struct Leave {
        ~Leave() { --activeWaits; }
    } leave;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A negative time is clamped to zero, so the loop quits as soon as the timer's first timeout
    // is delivered.
    timer.start(qMax(0, milliseconds));
    loop.exec();
    return true;
}
