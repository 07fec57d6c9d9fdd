// Any bytes must load without a crash or a hang, every read must answer, and
// what the table writes must load back to the same table.
#include "platform/IniFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using platform::IniFile;
    IniFile ini;
    ini.setText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray written = ini.text();
    IniFile again;
    again.setText(written);
    if (again.text() != written)
        __builtin_trap();

    const QStringList sections = ini.readSections();
    for (const QString &section : sections) {
        (void)ini.sectionExists(section);
        (void)ini.readSectionValues(section);
        for (const QString &key : ini.readSection(section)) {
            if (!key.isEmpty() && !ini.valueExists(section, key))
                __builtin_trap();
            (void)ini.readString(section, key, QString());
            (void)ini.readInteger(section, key, 0);
            (void)ini.readFloat(section, key, 0);
            (void)ini.readDateTime(section, key, QDateTime());
            (void)ini.readTime(section, key, QTime());
        }
    }
    if (!sections.isEmpty()) {
        // A write into a loaded table still writes a table that loads back.
        try {
            ini.writeString(sections.back(), QStringLiteral("Fuzz"), sections.front());
            ini.deleteKey(sections.front(), QStringLiteral("Fuzz"));
        } catch (const platform::IniFileError &) {
        }
        const QByteArray changed = ini.text();
        again.setText(changed);
        if (again.text() != changed)
            __builtin_trap();
    }
    return 0;
}
