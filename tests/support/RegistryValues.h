#pragma once
// Values of one registry key in a store folder of a test's own.
#include "platform/Registry.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace testsupport {

// False when the key cannot be made.
inline bool writeRegistryValues(const QString &folder, const QString &key,
                                const QList<QPair<QString, QString>> &values)
{
    platform::Registry store(folder);
    if (!store.openKey(key, true))
        return false;
    for (const auto &[name, value] : values)
        store.writeString(name, value);
    return true;
}

// None when the key or the value is missing.
inline std::optional<QString> readRegistryValue(const QString &folder, const QString &key, const QString &name)
{
    platform::Registry store(folder);
    if (!store.openKeyReadOnly(key) || !store.valueExists(name))
        return std::nullopt;
    return store.readString(name);
}

} // namespace testsupport
