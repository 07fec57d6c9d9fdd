/*
 * Two lookups over the catalogue tables in a given folder: the position of the first add-on option
 * mark in a code, and the add-on type stored for the code's type part. The option marks are kept
 * in function statics and read again only when a different folder is passed.
 */
#include "shared/catalogue/CommKapa1.h"

#include "shared/catalogue/EncIniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// "-" + each key name of [K1_OPT]; lines without a name are no option.
const QStringList &optionMarks(const QString &brixodbDir)
{
    // A single cache slot, so alternating between two folders reloads the table each time.
    static QString loadedDir;
    static QStringList marks;
    static bool loaded = false;
    if (!loaded || loadedDir != brixodbDir) {
        // A missing file leaves the table empty, so there are no marks and every position is 0.
        const TEncMemIniFile table(QDir(brixodbDir).filePath(QStringLiteral("TB_TYPE_INFO.ini")));
        QStringList names;
        table.ReadSection(QStringLiteral("K1_OPT"), names);
        QStringList fresh;
        for (const QString &name : names)
            if (!name.isEmpty())
                fresh.append(u'-' + name);
        marks = fresh;
        loadedDir = brixodbDir;
        loaded = true;
    }
    return marks;
}

} // namespace

int FindKapa1OptionPos(const QString &code, const QString &brixodbDir)
{
    if (code.isEmpty())
        return 0;
    // The earliest occurrence of any mark wins. For example, marks "-K" and "-P" in "AB-P1-K2"
    // find "-P" at index 2 and return 3.
    qsizetype best = -1;
    for (const QString &mark : optionMarks(brixodbDir)) {
        const qsizetype at = code.indexOf(mark);
        if (at >= 0 && (best < 0 || at < best))
            best = at;
    }
    return int(best + 1);
}

QString GetKapa1Type(const QString &code, const QString &brixodbDir)
{
    const QString path = QDir(brixodbDir).filePath(QStringLiteral("QEX_TYPE_CHECK.ini"));
    // Checked first, so a missing table gives an empty type instead of opening a shared copy.
    if (!QFileInfo::exists(path))
        return {};
    return OpenSharedEncTable(path)->ReadString(QStringLiteral("KAPA1"), code.section(u'-', 0, 0), QString());
}
