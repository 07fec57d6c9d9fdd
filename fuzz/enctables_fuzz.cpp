// Any bytes as a scrambled table: loading must neither crash nor hang, and
// every listed section and name must be found again.
#include "shared/catalogue/EncIniFiles.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TEncMemIniFile table{QString()};
    table.ParseScrambledLines(QByteArrayView(data, qsizetype(size)));
    QStringList sections;
    table.ReadSections(sections);
    for (const QString &s : sections) {
        QStringList names, lines;
        table.ReadSection(s, names);
        table.ReadSectionValues(s, lines);
        if (names.size() != lines.size())
            __builtin_trap();
        for (const QString &n : names) {
            if (!n.isEmpty() && table.ReadString(s, n, QStringLiteral("\x01")) == QStringLiteral("\x01"))
                __builtin_trap();
            (void)table.ReadInteger(s, n, 0);
            (void)table.ReadFloat(s, n, 0);
            (void)table.ReadDateTime(s, n, {});
        }
    }
    return 0;
}
