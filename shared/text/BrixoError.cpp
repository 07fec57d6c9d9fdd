/*
 * Stores the user's message as UTF-8 in the runtime_error text and reads it back, so every
 * exception's message becomes a QString.
 */
#include "shared/text/BrixoError.h"

#include <QString>

TBrixoError::TBrixoError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString TBrixoError::message() const
{
    return QString::fromUtf8(what());
}

QString ErrorMessageOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const TBrixoError *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}
