/*
 * Wraps LocalChannel for two uses. SingleInstance opens a channel named after the mutex text and
 * forwards that channel's two signals. WindowClassMark holds a channel under a "window class:"
 * prefix, and windowClassExists asks whether anything owns it. tryAcquire stores the name that
 * activateFirst later uses.
 */
#include "platform/SingleInstance.h"

namespace platform {

SingleInstance::SingleInstance(QObject *parent) : QObject(parent)
{
    connect(&channel_, &LocalChannel::activationRequested, this, &SingleInstance::activationRequested);
    connect(&channel_, &LocalChannel::textReceived, this, &SingleInstance::textReceived);
}

bool SingleInstance::tryAcquire(const QString &mutexText)
{
    name_ = mutexText;
    lastError_.clear();
    // Only Taken means a second copy. Any other result, a failure included, returns true and
    // leaves the reason in lastError_.
    return channel_.open(mutexText, &lastError_) != LocalChannel::OpenResult::Taken;
}

bool SingleInstance::activateFirst()
{
    if (name_.isEmpty())
        return false;
    return LocalChannel::requestActivation(name_, &lastError_);
}

namespace {

// Kept apart from the names of the single-instance guards.
QString classChannel(const QString &className)
{
    return QStringLiteral("window class:") + className;
}

} // namespace

WindowClassMark::WindowClassMark(const QString &className)
{
    // The open result is not checked here; isHeld reports it.
    channel_.open(classChannel(className));
}

bool windowClassExists(const QString &className)
{
    return LocalChannel::isRunning(classChannel(className));
}

} // namespace platform
