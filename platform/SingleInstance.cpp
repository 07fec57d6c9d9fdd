#include "SingleInstance.h"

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
    return channel_.open(mutexText, &lastError_) != LocalChannel::OpenResult::Taken;
}

bool SingleInstance::activateFirst()
{
    if (name_.isEmpty())
        return false;
    return LocalChannel::requestActivation(name_, &lastError_);
}

} // namespace platform
