/*
 * Reads and writes settings through the key constants, taking each key's section, name and default
 * from the constant. A text key whose default is null uses a default the caller computes, and
 * readUrl computes it as an address at the build's default host.
 */
#include "shared/status/SettingsKeys.h"

#include "BuildConfig.h"
#include "platform/IniFile.h"

namespace settings {

bool read(const platform::IniFile &ini, const BoolKey &key)
{
    return ini.readBool(section(key), name(key), key.fallback);
}

int read(const platform::IniFile &ini, const IntKey &key)
{
    return ini.readInteger(section(key), name(key), key.fallback);
}

QString read(const platform::IniFile &ini, const TextKey &key, const QString &computed)
{
    // A key with a default of its own, even an empty one, ignores computed. Only a nullptr default
    // lets the caller's value through.
    return ini.readString(section(key), name(key), key.fallback ? QString::fromUtf8(key.fallback) : computed);
}

void write(platform::IniFile &ini, const BoolKey &key, bool value)
{
    ini.writeBool(section(key), name(key), value);
}

void write(platform::IniFile &ini, const IntKey &key, int value)
{
    ini.writeInteger(section(key), name(key), value);
}

void write(platform::IniFile &ini, const TextKey &key, const QString &value)
{
    ini.writeString(section(key), name(key), value);
}

QString makerUrl(const QString &path)
{
    return QStringLiteral("https://") + QLatin1String(buildconfig::kDefaultHost) + path;
}

QString readUrl(const platform::IniFile &ini, const TextKey &key, const char *path)
{
    return read(ini, key, makerUrl(QString::fromUtf8(path)));
}

} // namespace settings
