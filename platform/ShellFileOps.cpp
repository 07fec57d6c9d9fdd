/*
 * Copies, moves and trashes files and folders with Qt and POSIX calls. Each returns a
 * ShellOpResult whose Error reads "what\r\npath\r\nwhy" with native separators. Path comparisons
 * go through resolved(), which resolves links in the part of a path that exists and appends the
 * rest, so paths not yet created can still be compared. Moves first try a one-step rename; the
 * fallback copies and removes the source only after the copy has succeeded. File copies go through
 * QSaveFile, which replaces the target only on commit.
 */
#include "platform/ShellFileOps.h"

#include <cstdio>

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

// The path with its links resolved as far as it exists, the rest cleaned.
QString resolved(const QString &path)
{
    // The path is made absolute and cleaned first, so relative input is taken from the working
    // folder.
    QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QString tail;
    // Each round strips the last component until some prefix exists. Example: "/home/u/ln/new/x",
    // where ln links to /data and new is missing. Its tail grows to "/x", then "/new/x", and
    // "/home/u/ln" resolves to "/data", giving "/data/new/x".
    while (!absolute.isEmpty()) {
        const QString canonical = QFileInfo(absolute).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + tail);
        const qsizetype slash = absolute.lastIndexOf(u'/');
        // slash at 0 or missing leaves only the root or nothing, so the walk stops and the cleaned
        // absolute path is used.
        if (slash <= 0)
            break;
        tail = absolute.mid(slash) + tail;
        absolute.truncate(slash);
    }
    return QDir::cleanPath(QDir(path).absolutePath());
}

// The slash added to folder makes the match end on a whole component: "/usr/bin" is below "/usr",
// but "/usr2" is not.
bool atOrBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

QString shellOpText(const char *what, const QString &path, const QString &why)
{
    QString text = QString::fromUtf8(what) + QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
    if (!why.isEmpty())
        text += QStringLiteral("\r\n") + why;
    return text;
}

ShellOpResult shellOpFailed(const char *what, const QString &path, const QString &why)
{
    // Error carries the full message; Why carries the reason alone.
    return {shellOpText(what, path, why), why};
}

ShellOpResult copyOpFailed(const QString &path, const QString &why)
{
    return shellOpFailed("ファイルのコピーに失敗しました。", path, why);
}

ShellOpResult moveOpFailed(const QString &path, const QString &why)
{
    return shellOpFailed("ファイルの移動に失敗しました。", path, why);
}

} // namespace

bool IsAtOrBelow(const QString &path, const QString &folder)
{
    return atOrBelow(resolved(path), resolved(folder));
}

bool IsSameFolder(const QString &a, const QString &b)
{
    return resolved(a) == resolved(b);
}

bool IsSameFile(const QString &a, const QString &b)
{
    // stat follows links, so a link and its target give the same device and inode and compare as
    // one file.
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

ShellOpResult CopyFileOver(const QString &source, const QString &target)
{
    QFile in(source);
    // The source is opened first, so a missing source is reported under its own path and the
    // target is never touched.
    if (!in.open(QIODevice::ReadOnly))
        return copyOpFailed(source, in.errorString());
    if (QFileInfo(target).isDir())
        return copyOpFailed(target, QStringLiteral("同じ名前のフォルダーがあります。"));
    // QSaveFile writes to a temporary file and puts it in place on commit, and cancelWriting
    // discards it. Until commit succeeds, the old target is left as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return copyOpFailed(target, out.errorString());
    // Reading 1 MiB at a time keeps large files from being loaded whole.
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // read returns short or empty data instead of throwing on error, so the device error is
        // checked after each read. A short write fails the copy too.
        if (in.error() != QFileDevice::NoError || out.write(chunk) != chunk.size()) {
            const QString why = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
            out.cancelWriting();
            return copyOpFailed(target, why);
        }
    }
    if (!out.commit())
        return copyOpFailed(target, out.errorString());
    return {};
}

ShellOpResult MoveFileOver(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(source))
        return moveOpFailed(source, QStringLiteral("ファイルが見つかりません。"));
    if (QFileInfo(target).isDir())
        return moveOpFailed(target, QStringLiteral("同じ名前のフォルダーがあります。"));
    // rename(2) replaces the target in one step on the same file system.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return {};
    // Any rename failure leads here, not only a move across file systems, so other failures are
    // reported through the copy's reason.
    const ShellOpResult copied = CopyFileOver(source, target);
    if (!copied.ok())
        return shellOpFailed("ファイルの移動に失敗しました。", source, copied.Error);
    // If the sizes differ, the committed copy and the source both remain.
    if (QFileInfo(source).size() != QFileInfo(target).size())
        return moveOpFailed(target, QStringLiteral("コピーしたファイルの大きさが元と違います。"));
    QFile from(source);
    // The source is removed only after a committed copy with a matching size.
    if (!from.remove())
        return moveOpFailed(source, from.errorString());
    return {};
}

ShellOpResult CopyFolder(const QString &source, const QString &target)
{
    const QFileInfo from(source);
    if (!from.isDir())
        return shellOpFailed("フォルダーのコピーに失敗しました。", source, QStringLiteral("フォルダーが見つかりません。"));
    // A target that already exists is refused, so nothing is overwritten or merged.
    if (QFileInfo::exists(target))
        return shellOpFailed("フォルダーのコピーに失敗しました。", target, QStringLiteral("同じ名前のファイルかフォルダーがあります。"));
    // A target inside the source is refused, because its new entries would lie inside the tree
    // being walked.
    if (IsAtOrBelow(target, source))
        return shellOpFailed("フォルダーのコピーに失敗しました。", target, QStringLiteral("コピー元のフォルダーの中です。"));
    if (!QDir().mkpath(target))
        return shellOpFailed("フォルダーのコピーに失敗しました。", target, QString());
    const QDir base(source);
    // Hidden and System include dot files and special entries. Links are not followed, so a link
    // to a folder goes to CopyFileOver like a file.
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The relative path keeps the layout: source "/a" and entry "/a/b/c.txt" go to target +
        // "/b/c.txt".
        const QString to = target + u'/' + base.relativeFilePath(path);
        // Folders are made explicitly, so empty ones are copied too.
        if (info.isDir() && !info.isSymLink()) {
            if (!QDir().mkpath(to))
                return shellOpFailed("フォルダーのコピーに失敗しました。", to, QString());
            continue;
        }
        const ShellOpResult copied = CopyFileOver(path, to);
        // The copy stops at the first failure and leaves what it has already made.
        if (!copied.ok())
            return copied;
    }
    return {};
}

ShellOpResult MoveFolder(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir())
        return shellOpFailed("フォルダーの移動に失敗しました。", source, QStringLiteral("フォルダーが見つかりません。"));
    if (QFileInfo::exists(target))
        return shellOpFailed("フォルダーの移動に失敗しました。", target, QStringLiteral("同じ名前のファイルかフォルダーがあります。"));
    if (IsAtOrBelow(target, source))
        return shellOpFailed("フォルダーの移動に失敗しました。", target, QStringLiteral("移動元のフォルダーの中です。"));
    // QDir::rename moves the whole tree in one step when it can.
    if (QDir().rename(source, target))
        return {};
    // Across file systems: a whole copy first; the source goes only after.
    const ShellOpResult copied = CopyFolder(source, target);
    if (!copied.ok())
        return copied;
    // The source is removed only after the whole copy has succeeded.
    if (!QDir(source).removeRecursively())
        return shellOpFailed("フォルダーの移動に失敗しました。", source, QStringLiteral("移動元を消せませんでした。"));
    return {};
}

ShellOpResult MoveToTrash(const QString &path)
{
    // exists() follows links, so the isSymLink test lets a dangling link still be moved to the
    // trash.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return shellOpFailed("ゴミ箱に移せませんでした。", path, QStringLiteral("ファイルが見つかりません。"));
    // Without a usable trash folder in the data folder Qt falls back to a
    // relative one in the working folder: refuse instead.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QFileInfo trash(dataHome + QStringLiteral("/Trash"));
    // The data folder is created if needed. A "Trash" entry there that is not a folder refuses the
    // operation.
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome) || (trash.exists() && !trash.isDir()))
        return shellOpFailed("ゴミ箱に移せませんでした。", path, QStringLiteral("ゴミ箱のフォルダーが使えません。"));
    QFile file(path);
    if (!file.moveToTrash())
        return shellOpFailed("ゴミ箱に移せませんでした。", path, file.errorString());
    return {};
}

bool IsSystemFolder(const QString &path, const QString &programFolder)
{
    // The path is resolved first, so a link that points into /usr counts as a system folder.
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
    // An empty program folder adds no tree to the check.
    if (!programFolder.isEmpty() && atOrBelow(p, resolved(programFolder)))
        return true;
    return false;
}

} // namespace platform
