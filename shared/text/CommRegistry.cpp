/*
 * Reads one string value from a registry store by opening its key read-only, and turns every
 * failure into an empty string.
 */
#include "shared/text/CommRegistry.h"

#include "platform/Registry.h"

QString ReadLocalMachineString(platform::Registry &store, const QString &key, const QString &name)
{
    try {
        if (!store.openKeyReadOnly(key))
            return QString();
        const QString value = store.readString(name);
        // Once the key is open it is closed on both the normal and the exception path.
        store.closeKey();
        return value;
    } catch (const std::exception &) {
        store.closeKey();
        return QString();
    }
}

QString ReadLocalMachineString(const QString &key, const QString &name)
{
    try {
        // Constructing the machine store may throw as well, and the outer catch maps that to empty
        // too.
        platform::Registry machine(platform::Registry::Root::LocalMachine);
        return ReadLocalMachineString(machine, key, name);
    } catch (const std::exception &) {
        return QString();
    }
}
