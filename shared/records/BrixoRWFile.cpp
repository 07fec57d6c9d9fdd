/*
 * Holds what the part-file classes share: folder names normalised once in the constructor, dialogs
 * and error reporting that do nothing when none is supplied, and path splitting. It also holds the
 * file helpers that read a whole part file under a size limit, check its magic, and write or copy
 * over a target.
 */
#include "shared/records/BrixoRWFile.h"

#include "platform/ShellFileOps.h"
#include "shared/records/PartFileBody.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace brixo {

namespace {

QString withoutTrailingSlash(QString dir)
{
    // Keeps a lone "/", so the root folder does not become empty.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

QString saveFailedText(const QString &path, const QString &why)
{
    return QStringLiteral("ファイルを保存できませんでした：") + path + QStringLiteral("\r\n") + why;
}

} // namespace

TBrixoRWFile::TBrixoRWFile(const PartFileEnv &env)
    : ProgramDir(env.programDir), DxfDir(withoutTrailingSlash(env.dxfDir)), PartDir(withoutTrailingSlash(env.partDir)),
      BracketDir(withoutTrailingSlash(env.bracketDir)), sysVersionNo_(env.sysVersionNo), dialogs_(env.dialogs),
      showError_(env.showError)
{
    if (!ProgramDir.isEmpty() && !ProgramDir.endsWith(u'/'))
        ProgramDir += u'/';
}

bool TBrixoRWFile::SaveWithDialog(const QString &, QString &, bool)
{
    // The base class has no format to save, so it reports no save.
    return false;
}

QString TBrixoRWFile::chooseOpen(const FileDialogOptions &options) const
{
    return dialogs_ ? dialogs_->openFile(options) : QString();
}

QString TBrixoRWFile::chooseSave(const FileDialogOptions &options) const
{
    return dialogs_ ? dialogs_->saveFile(options) : QString();
}

void TBrixoRWFile::reportError(const QString &text) const
{
    if (showError_)
        showError_(text);
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // Examples: "a/b/c" gives "a/b", "/c" gives "/", and "c" gives an empty folder.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString namePartOf(const QString &path)
{
    // Without a slash, lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

int TBrixoRWFile::readPartBytes(const QString &path, QByteArray &bytes)
{
    const int rc = readWholeFile(path, bytes, qint64(kMaxPartFileBody));
    if (rc == kPartFileMissing)
        ErrorText = fileMissingText(path);
    else if (rc == kPartFileFailed && QFileInfo(path).size() > qint64(kMaxPartFileBody))
        ErrorText = partFileTooLargeText(path);
    return rc;
}

QString partFileTooLargeText(const QString &path)
{
    return QStringLiteral("部品ファイルが大きすぎるため読み込めません（展開後%1MBまで）：")
               .arg(kMaxPartFileBody >> 20) +
           path;
}

void makeFolder(const QString &dir)
{
    if (!dir.isEmpty())
        QDir().mkpath(dir);
}

int checkPartFileStart(const QByteArray &bytes, const char (&magic)[4], Bytes<4> &found)
{
    // A start shorter than four bytes or with a different magic counts as wrong magic, copying up
    // to four of the bytes found; with the magic right, four or five bytes give kPartFileFailed.
    if (bytes.size() < 4 || std::memcmp(bytes.constData(), magic, 4) != 0) {
        std::memcpy(found.b, bytes.constData(), std::min<std::size_t>(4, bytes.size()));
        return kPartFileWrongMagic;
    }
    return bytes.size() < 6 ? kPartFileFailed : kPartFileRead;
}

QString fileMissingText(const QString &path)
{
    return QStringLiteral("ファイルが見つかりません：") + path;
}

int readWholeFile(const QString &path, QByteArray &bytes, qint64 maxBytes)
{
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return kPartFileMissing;
    // A device or pipe in place of a file would never end.
    if (!info.isFile())
        return kPartFileFailed;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return kPartFileFailed;
    // Checked before reading and again after, since readAll may return more than the size seen at
    // open.
    if (f.size() > maxBytes)
        return kPartFileFailed;
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || bytes.size() > maxBytes) {
        bytes.clear();
        return kPartFileFailed;
    }
    return kPartFileRead;
}

void writeFileSafely(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw PartFileError(saveFailedText(path, f.errorString()));
    if (f.write(bytes) != bytes.size()) {
        const QString why = f.errorString();
        // Cancelling discards the temporary file, so the target keeps its old content.
        f.cancelWriting();
        throw PartFileError(saveFailedText(path, why));
    }
    if (!f.commit())
        throw PartFileError(saveFailedText(path, f.errorString()));
}

void copyFileSafely(const QString &source, const QString &target)
{
    const platform::ShellOpResult done = platform::CopyFileOver(source, target);
    if (done.ok())
        return;
    const QFileInfo from(source);
    // A source that is not a readable regular file is blamed as missing; otherwise the platform's
    // reason is kept.
    const bool sourceFailed = !from.isFile() || !from.isReadable();
    throw PartFileError(saveFailedText(target, sourceFailed ? fileMissingText(source) : done.Why));
}

} // namespace brixo
