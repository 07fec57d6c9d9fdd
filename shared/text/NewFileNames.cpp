#include "shared/text/NewFileNames.h"

#include "shared/text/BrixoError.h"

#include <QDir>
#include <QFileInfo>

namespace brixo {

namespace {

// Most file systems take at most 255 bytes of a name in their own encoding.
constexpr qsizetype kMaxNameBytes = 255;

bool taken(const QString &path)
{
    // A dangling link is taken too: writing through it would land elsewhere.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

QString PathInFolder(const QDir &dir, const QString &name)
{
    const QString folder = dir.path();
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString FileNameFromData(const QString &text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'/')
            name += QChar(0xFF0F); // "／"
        else if (c.category() == QChar::Other_Control)
            name += u'_';
        else
            name += c;
    }
    if (name.isEmpty() || name == u"." || name == u".." || QFile::encodeName(name).size() > kMaxNameBytes)
        throw TBrixoError(QStringLiteral("ファイル名にできない名前です：") + text);
    return name;
}

QString FreeFilePath(const QString &folder, const QString &fileName, const QString &secondName)
{
    const QDir dir(folder);
    const QString first = PathInFolder(dir, fileName);
    if (!taken(first))
        return first;
    if (!secondName.isEmpty()) {
        const QString second = PathInFolder(dir, secondName);
        if (!taken(second))
            return second;
    }
    // The counter goes on the second name when there is one. The extension
    // is what follows the last dot, unless the name starts with it.
    const QString counted = secondName.isEmpty() ? fileName : secondName;
    const qsizetype dot = counted.lastIndexOf(u'.');
    const QString stem = dot > 0 ? counted.left(dot) : counted;
    const QString extension = dot > 0 ? counted.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = PathInFolder(dir, QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension));
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace brixo
