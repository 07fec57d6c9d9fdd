/*
 * Prepares the per-user folder: it creates the folder and its working subfolders, fills in
 * settings files it lacks from an older per-user copy or the program folder, and deletes aged
 * files from the working subfolders. When both sources hold a file, CopyOlderUserFiles compares
 * their modification times as formatted text. CleanupWorkFolders calls DeleteOldFiles with a fixed
 * age for each folder and extension pair.
 */
#include "shared/status/UserFiles.h"

#include "platform/Formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The date comes first and is written to the second, so comparing two stamps as text follows time
// order. Two files changed within the same second give equal stamps, and the comparison in
// CopyOlderUserFiles then picks the program folder's copy.
QString stamp(const QString &path)
{
    return platform::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), QFileInfo(path).lastModified());
}

} // namespace

bool CreateUserFolders(const QString &userFolder, QString &error)
{
    // The user folder is listed before its subfolders and the loop stops at the first failure, so
    // folders made before it are left in place. The isDir check rejects a path that exists but is
    // not a directory.
    QDir dir;
    QStringList folders{userFolder};
    for (const QString &sub : kUserWorkFolders)
        folders << userFolder + QLatin1Char('/') + sub;
    for (const QString &folder : folders) {
        if (!dir.mkpath(folder) || !QFileInfo(folder).isDir()) {
            error = QStringLiteral("フォルダを作成できません：") + QDir::toNativeSeparators(folder);
            return false;
        }
    }
    return true;
}

void CopyOlderUserFiles(const QString &userFolder, const TMigrationSources &sources)
{
    // An empty folder gives an empty path rather than "/name", and an empty path counts as no
    // source or no target below.
    const auto in = [](const QString &folder, const QString &name) {
        return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
    };
    for (const char *name : {"BrixoW.ini", "NaviTan_Data.ini", "Pagelens.ini", "BRIXOW_Tree.dat"}) {
        const QString file = QLatin1String(name);
        const QString target = in(userFolder, file);
        // A file the user already has is never replaced, even when a source holds a newer one.
        if (QFileInfo::exists(target))
            continue;
        const QString older = in(sources.OlderUserCopy, file);
        const QString program = in(sources.ProgramFolder, file);
        const bool haveOlder = !older.isEmpty() && QFileInfo(older).isFile();
        const bool haveProgram = !program.isEmpty() && QFileInfo(program).isFile();
        QString source;
        // For example, if the older copy is stamped one second after the program folder's file,
        // the older copy is taken. With equal stamps the program folder's file is taken.
        if (haveOlder && haveProgram)
            source = stamp(older) > stamp(program) ? older : program;
        else if (haveOlder)
            source = older;
        else if (haveProgram)
            source = program;
        if (!source.isEmpty())
            QFile::copy(source, target);
    }
    // Control.ini has no older-copy source and is taken only when the program folder holds it as a
    // regular file.
    const QString control = in(sources.ProgramFolder, QStringLiteral("Control.ini"));
    const QString controlTarget = in(userFolder, QStringLiteral("Control.ini"));
    if (!control.isEmpty() && QFileInfo(control).isFile() && !QFileInfo::exists(controlTarget))
        QFile::copy(control, controlTarget);
}

int DeleteOldFiles(const QString &folder, const QString &extension, int hours, const QDateTime &now)
{
    if (folder.isEmpty() || extension.isEmpty())
        return 0;
    QDir dir(folder);
    if (!dir.exists())
        return 0;
    int deleted = 0;
    // The qint64 cast keeps hours * 3600 from overflowing int. With now at 12:00 and hours at 24,
    // the limit is 12:00 the day before, and a file stamped exactly at the limit is deleted
    // because of <=. A negative hours value moves the limit into the future, so every matching
    // file qualifies.
    const QDateTime limit = now.addSecs(-qint64(hours) * 3600);
    // Hidden takes in dot-files as well. Subfolders are not entered, so only files directly in the
    // folder are deleted.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.") + extension}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (file.lastModified() <= limit && QFile::remove(file.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

void CleanupWorkFolders(const QString &userFolder, const QDateTime &now)
{
    // The counts returned by DeleteOldFiles are dropped, and the Print_Data subfolder is not
    // cleaned.
    const auto sub = [&](const char *name) { return userFolder + QLatin1Char('/') + QLatin1String(name); };
    for (const char *ext : {"pdf", "tif"})
        DeleteOldFiles(sub("Update"), QLatin1String(ext), 24, now);
    for (const char *ext : {"pdf", "tif"})
        DeleteOldFiles(sub("pdfs"), QLatin1String(ext), 24, now);
    for (const char *ext : {"pdf", "tmp", "dxf"})
        DeleteOldFiles(sub("tmp"), QLatin1String(ext), 24, now);
}
