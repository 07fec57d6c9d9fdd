/*
 * Implements the single slot for the program's request to its page. Push takes the slot and starts
 * the single-shot timer. Release empties it, whether it is called for an answer, a failed script
 * or the time-out, and emits released. WaitWhilePending turns a nested event loop until that
 * signal or a stop.
 */
#include "shared/pages/FlashStack.h"

#include "platform/StopSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

TQStack::TQStack(QObject *owner) : QObject(owner)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kTimeoutMs);
    // The time-out frees the slot just as an answer would, leaving the waiter with whatever
    // response is stored.
    connect(&timer_, &QTimer::timeout, this, &TQStack::Release);
}

bool TQStack::Push(const TFlashData *data)
{
    if (waiting_)
        return false;
    pending_ = data;
    waiting_ = true;
    timer_.start();
    return true;
}

void TQStack::Release()
{
    timer_.stop();
    pending_ = nullptr;
    const bool was = waiting_;
    waiting_ = false;
    // The signal comes only when a slot was taken, so a second Release emits nothing.
    if (was)
        emit released();
}

void TQStack::WaitWhilePending()
{
    if (!waiting_)
        return;
    QPointer<TQStack> self(this);
    // A stopping program waits for no page: the request goes unanswered.
    const auto giveUp = [self] {
        if (self)
            self->Release();
    };
    if (platform::stopRequested()) {
        giveUp();
        return;
    }
    QEventLoop loop;
    // Any of these four sources ends the loop: the release, the stack's destruction, the
    // application quitting, or a stop request.
    connect(this, &TQStack::released, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    connect(&platform::stopNotifier(), &platform::StopNotifier::requested, &loop, giveUp);
    // An inner wait may have emptied the slot between the check and here.
    if (self && waiting_)
        loop.exec();
}
