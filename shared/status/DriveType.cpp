/*
 * Finds what kind of drive a folder lies on. MountFactsOf picks, from a mountinfo text, the
 * longest mount point that holds the folder's canonical path and takes its file-system type. When
 * that mount has a block device, it finds the device's directory under a /sys tree and reads its
 * removable flag. ReadMountFacts feeds it this process's own table and /sys, and DriveTypeOf turns
 * the result into a drive kind and a message.
 */
#include "shared/status/DriveType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

// Mount points write blanks, tabs, line breaks and backslashes as octal.
QString unescapeMountPath(const QByteArray &field)
{
    // A backslash counts as an escape only when three octal digits follow it: "/mnt/my\040disk"
    // gives "/mnt/my disk", since octal 40 is a blank. Any other backslash is kept.
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

bool holds(const QString &mountPoint, const QString &path)
{
    // The root holds every path. Any other mount point holds itself and paths below it after a
    // slash, so "/mnt/a" does not hold "/mnt/ab".
    return mountPoint == QLatin1String("/") || path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

int readFlag(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray v = f.readAll().trimmed();
    // Anything but a trimmed "1" or "0", or a file that cannot be opened, gives -1.
    return v == "1" ? 1 : v == "0" ? 0 : -1;
}

// A partition's flag is its disk's.
int removableFlag(const QString &deviceDir)
{
    // A partition's directory has a "partition" file, so the flag is read from the disk's
    // directory one level up.
    if (QFileInfo::exists(deviceDir + QStringLiteral("/partition")))
        return readFlag(deviceDir + QStringLiteral("/../removable"));
    return readFlag(deviceDir + QStringLiteral("/removable"));
}

} // namespace

std::optional<TMountFacts> MountFactsOf(const QString &folder, const QByteArray &mountTable, const QString &sysRoot)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path, so no mount is looked for.
    if (path.isEmpty())
        return std::nullopt;
    std::optional<TMountFacts> found;
    qsizetype bestLength = -1;
    QByteArray bestNumbers, bestSource;
    for (const QByteArray &line : mountTable.split('\n')) {
        // id parent major:minor root mount-point options [tags] - type source options
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        // Blank lines, and lines without the "-" separator or without the type and source after
        // it, are skipped.
        if (f.size() < 5 || dash < 5 || dash + 2 >= f.size())
            continue;
        const QString mountPoint = unescapeMountPath(f[4]);
        // Of stacked mounts the last one is seen.
        if (!holds(mountPoint, path) || mountPoint.size() < bestLength)
            continue;
        // Only a shorter mount point is skipped, so the longest holder wins. For "/home/u", both
        // "/" and "/home" hold it, and "/home" replaces "/".
        bestLength = mountPoint.size();
        found = TMountFacts{QString::fromUtf8(f[dash + 1]), QString(), -1};
        bestNumbers = f[2];
        bestSource = f[dash + 2];
    }
    if (!found)
        return found;
    QString deviceDir;
    // A major number other than 0 is found under /sys/dev/block by its "major:minor" text, such as
    // "8:17".
    if (!bestNumbers.startsWith("0:")) {
        deviceDir = sysRoot + QStringLiteral("/dev/block/") + QString::fromLatin1(bestNumbers);
    } else if (bestSource.startsWith("/dev/")) {
        // File systems such as btrfs show an anonymous number; the source
        // names the device (/dev/mapper names link to dm-N).
        const QFileInfo source(QString::fromUtf8(bestSource));
        const QString name = QFileInfo(source.exists() ? source.canonicalFilePath() : source.filePath()).fileName();
        deviceDir = sysRoot + QStringLiteral("/class/block/") + name;
    }
    if (deviceDir.isEmpty())
        return found; // no block device: memory and overlay file systems
    const QFileInfo dir(deviceDir);
    // The device is named by its resolved directory ("sdb1"), or by the unresolved last part when
    // that directory is missing; in the latter case Removable stays -1.
    found->Device = dir.exists() ? QFileInfo(dir.canonicalFilePath()).fileName() : dir.fileName();
    found->Removable = dir.exists() ? removableFlag(dir.canonicalFilePath()) : -1;
    return found;
}

std::optional<TMountFacts> ReadMountFacts(const QString &folder)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    return MountFactsOf(folder, table.readAll(), QStringLiteral("/sys"));
}

quint8 DriveTypeOf(const std::optional<TMountFacts> &mount, QString &message)
{
    if (!mount) {
        message = QStringLiteral("未知、不定、又は存在しないドライブです");
        return 3;
    }
    const QString fs = mount->FileSystem.toLower();
    // Names are compared in lower case. Every type starting with "nfs", such as "nfs4", counts as
    // network (2), and network types are checked before the CD types.
    if (fs.startsWith(QLatin1String("nfs")) || fs == QLatin1String("cifs") || fs == QLatin1String("smb3") ||
        fs == QLatin1String("smbfs") || fs == QLatin1String("fuse.sshfs")) {
        message = QStringLiteral("ネットワークドライブ起動されました");
        return 2;
    }
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf")) {
        message = QStringLiteral("CD起動されました");
        return 1;
    }
    // A block device whose removable flag cannot be read leaves the kind undetermined (3). A mount
    // with no device, such as a memory file system, falls through to the hard-disk case.
    if (!mount->Device.isEmpty() && mount->Removable < 0) {
        message = QStringLiteral("ドライブタイプ取得不可：") + mount->Device;
        return 3;
    }
    if (mount->Removable == 1) {
        message = QStringLiteral("リムーバブルドライブ起動されました");
        return 0;
    }
    message = QStringLiteral("ハードディスクドライブ起動されました");
    return 0;
}
