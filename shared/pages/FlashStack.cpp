#include "shared/pages/FlashStack.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

TQStack::TQStack(QObject *owner) : QObject(owner)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kTimeoutMs);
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
    if (was)
        emit released();
}

void TQStack::WaitWhilePending()
{
    if (!waiting_)
        return;
    QPointer<TQStack> self(this);
    QEventLoop loop;
    connect(this, &TQStack::released, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // An inner wait may have emptied the slot between the check and here.
    if (self && waiting_)
        loop.exec();
}
