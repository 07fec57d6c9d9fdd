/*
 * Finds a MIME type's default desktop entry in three stages over folders built from the XDG
 * variables: the default groups of mimeapps.list files, whose entry must pass the installed check,
 * then defaults.list and mimeinfo.cache, then a scan of desktop entries. Each file is read whole
 * through readFile, so a missing one adds nothing, and only the first id of a matching line is
 * used.
 */
#include "platform/MimeDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform {
namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The variable's value, or the fallback when it is unset or empty, split at colons with empty
// parts dropped, so "a::b" gives two folders.
QStringList folderList(const char *variable, const QString &fallback)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        value = fallback;
    return value.split(':', Qt::SkipEmptyParts);
}

// Cuts at the first semicolon: "a.desktop;b.desktop;" gives "a.desktop"; a value without one is
// taken whole.
QString firstId(QByteArrayView value)
{
    const qsizetype end = value.indexOf(';');
    return QString::fromUtf8(end >= 0 ? value.first(end) : value);
}

// The desktop entries below folder that name the type, in the order a shell
// lists them: the folder's own files by name, then each subfolder's.
void collectEntriesNaming(const QString &folder, const QByteArray &typeMark, QStringList &out)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
        if (readFile(dir.filePath(name)).contains(typeMark))
            out << dir.filePath(name);
    }
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        collectEntriesNaming(dir.filePath(sub), typeMark, out);
}

int initialPreference(const QString &path)
{
    for (const QByteArray &line : readFile(path).split('\n')) {
        // The key is found anywhere in the first line that holds it, and 18 is the length of
        // "InitialPreference="; a value that is not a number reads as 0, as does a file without
        // the key.
        if (const qsizetype at = line.indexOf("InitialPreference="); at >= 0)
            return line.mid(at + 18).trimmed().toInt();
    }
    return 0;
}

} // namespace

QStringList xdgDataRoots(const QString &dataHome)
{
    return QStringList{dataHome} + folderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

QString defaultInMimeApps(const QByteArray &text, const QString &mimeType)
{
    const QByteArray prefix = mimeType.toUtf8() + '=';
    bool inDefaults = false;
    for (const QByteArray &line : text.split('\n')) {
        // Any other group header ends the default group, so a type line under another group is
        // never taken.
        if (line.startsWith("[Default Applications]"))
            inDefaults = true;
        else if (line.startsWith('['))
            inDefaults = false;
        else if (inDefaults && line.startsWith(prefix))
            return firstId(QByteArrayView(line).sliced(prefix.size()));
    }
    return {};
}

QString firstListed(const QByteArray &text, const QString &mimeType)
{
    const QByteArray prefix = mimeType.toUtf8() + '=';
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(prefix))
            return firstId(QByteArrayView(line).sliced(prefix.size()));
    }
    return {};
}

QString defaultDesktopEntry(const QString &mimeType, const XdgFolders &folders,
                            const std::function<bool(const QString &)> &installed)
{
    if (mimeType.isEmpty())
        return {};
    QStringList prefixes;
    // With XDG_CURRENT_DESKTOP "ubuntu:GNOME" the prefixes are "ubuntu-", "gnome-" and "", so each
    // folder's ubuntu-mimeapps.list, gnome-mimeapps.list and mimeapps.list are tried in that
    // order.
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        prefixes << desktop.toLower() + '-';
    prefixes << QString();

    QStringList listFolders{folders.configHome};
    listFolders += folderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    const QStringList dataRoots = xdgDataRoots(folders.dataHome);
    for (const QString &root : dataRoots)
        listFolders << root + "/applications";
    for (const QString &folder : listFolders) {
        for (const QString &prefix : prefixes) {
            const QString id = defaultInMimeApps(readFile(folder + '/' + prefix + "mimeapps.list"), mimeType);
            // An id that fails the installed check sends the search on to the next file; the other
            // ids on the same line are not tried.
            if (!id.isEmpty() && installed(id))
                return id;
        }
    }

    const QString menuPrefix = qEnvironmentVariable("XDG_MENU_PREFIX");
    for (const QString &root : dataRoots) {
        for (const QString &prefix : {menuPrefix, QString()}) {
            for (const char *name : {"defaults.list", "mimeinfo.cache"}) {
                const QString id = firstListed(readFile(root + "/applications/" + prefix + name), mimeType);
                // Ids from these lists are returned without the installed check.
                if (!id.isEmpty())
                    return id;
            }
        }
    }

    // Last, any entry that names the type; the highest initial preference
    // wins, the first found among equals.
    QString best;
    // Starting below zero lets an entry with preference 0 or no key win; the strict comparison
    // keeps the first of equals, and only the file name is returned, whatever subfolder held it.
    int bestPreference = -1;
    for (const QString &root : dataRoots) {
        QStringList found;
        collectEntriesNaming(root + "/applications", mimeType.toUtf8() + ';', found);
        for (const QString &path : found) {
            if (const int preference = initialPreference(path); preference > bestPreference) {
                bestPreference = preference;
                best = QFileInfo(path).fileName();
            }
        }
    }
    return best;
}

} // namespace platform
