#include "platform/ShellFileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

// The path with its links resolved as far as it exists, the rest cleaned.
QString resolved(const QString &path)
{
    QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QString tail;
    while (!absolute.isEmpty()) {
        const QString canonical = QFileInfo(absolute).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + tail);
        const qsizetype slash = absolute.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        tail = absolute.mid(slash) + tail;
        absolute.truncate(slash);
    }
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool atOrBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

bool IsSystemFolder(const QString &path, const QString &programFolder)
{
    const QString p = resolved(path);
    if (p == u"/")
        return true;
    static const QStringList kTrees{QStringLiteral("/bin"),  QStringLiteral("/boot"), QStringLiteral("/dev"),
                                    QStringLiteral("/etc"),  QStringLiteral("/proc"), QStringLiteral("/run"),
                                    QStringLiteral("/sbin"), QStringLiteral("/sys"),  QStringLiteral("/usr"),
                                    QStringLiteral("/var")};
    for (const QString &tree : kTrees)
        if (atOrBelow(p, tree))
            return true;
    // /lib, /lib32, /lib64, /libx32 and the like.
    const QString top = p.section(u'/', 1, 1);
    if (top.startsWith(QStringLiteral("lib")))
        return true;
    if (!programFolder.isEmpty() && atOrBelow(p, resolved(programFolder)))
        return true;
    return false;
}

} // namespace platform
