// The saved-parts screens' file and folder commands: copy, cut, paste, move,
// trash and drag and drop of part files, and the folder tool bar. Nothing is
// ever deleted outright: what goes, goes to the desktop trash, and a failed
// step leaves every file where it was.
#include "main/saved/FileMenteController.h"

#include "platform/ShellFileOps.h"
#include "shared/records/FileDialogs.h"
#include "shared/text/NewFileNames.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace filementecommands {

// Message shown whenever a copy, move or drop would put something into the folder it already sits
// in; transferFiles, DropOn and moveFolderInto all use it.
const char *const kSamePlace = "同じ場所にはコピーできません";
// Title of the folder chooser, shared by the file move and the folder move.
const char *const kMoveTitle = "移動先のフォルダーを選択してください";

// Normalises a path with QDir::cleanPath so that string comparisons against currentFolder_ and
// FolderClipboard line up; "/p/a/../b/" becomes "/p/b".
QString cleaned(const QString &folder)
{
    return QDir::cleanPath(folder);
}

// Cleaned absolute folder holding a path; "/p/b/x.dat" gives "/p/b".
QString folderOf(const QString &path)
{
    return cleaned(QFileInfo(path).absolutePath());
}

} // namespace filementecommands

// ------------------------------------------------------------------- files

void TFileMenteController::sbtnCopyClick()
{
    // ClipMode 2 is the only value paste treats as a cut, so this clipboard pastes as a copy.
    ClipMode = 1;
    // The clipboard keeps the full paths marked at this moment; changing the marks later does not
    // change it.
    Clipboard = MarkedPaths();
    // Copying with nothing marked empties the clipboard and turns paste off.
    view_.SetPasteEnabled(!Clipboard.isEmpty());
}

void TFileMenteController::sbtnCutClick()
{
    // With ClipMode 2, paste copies the files and then sends the sources that arrived to the
    // trash.
    ClipMode = 2;
    Clipboard = MarkedPaths();
    view_.SetPasteEnabled(!Clipboard.isEmpty());
}

// Returns true after it has already told the user why, so callers simply return. The folder is
// refused when it is not a directory, or when IsSystemFolder judges it a system folder relative to
// the program folder.
bool TFileMenteController::refusedTarget(const QString &folder) const
{
    if (!QFileInfo(folder).isDir()) {
        Tell(platform::MessageKind::Error, folder + QStringLiteral("\r\nフォルダーが見つかりませんでした"));
        return true;
    }
    if (platform::IsSystemFolder(folder, ProgramFolder())) {
        Tell(platform::MessageKind::Error, QStringLiteral("システムのフォルダーには置けません。\r\n") + folder);
        return true;
    }
    return false;
}

// Shared core of paste, move and drop. Every source is checked against the target before any file
// is touched, then each file is handled in turn. It returns false on the first failure, Cancel or
// destruction; files handled before that point stay handled. arrived receives the sources that
// were copied or moved, not those the user skipped with No.
bool TFileMenteController::transferFiles(const QStringList &sources, const QString &folder, TTransfer how,
                                         QStringList *arrived)
{
    using namespace filementecommands;
    // One cleaned form of the target is used for every path built and every comparison below.
    const QString target = cleaned(folder);
    // Before any copy: a folder reached through a link, or a target that is
    // the source itself (a hard link, a bind mount), would copy a file over
    // itself and, after a cut, trash its only copy.
    for (const QString &source : sources)
        if (platform::IsSameFolder(folderOf(source), target) ||
            platform::IsSameFile(source, target + u'/' + QFileInfo(source).fileName())) {
            // A single offending source aborts the whole transfer before anything moves.
            Tell(platform::MessageKind::Error, QString::fromUtf8(kSamePlace));
            return false;
        }
    // Checked after the same-place test, so the same-place message takes precedence for a source's
    // own folder.
    if (refusedTarget(target))
        return false;

    QStringList copied; // sources whose copy arrived, for the trash after a cut
    // The overwrite question runs a modal box, during which the controller can be destroyed; self
    // turns null in that case and the loop stops.
    const QPointer<TFileMenteController> self(this);
    for (const QString &source : sources) {
        // The file keeps its name in the target folder.
        const QString to = target + u'/' + QFileInfo(source).fileName();
        // A folder in the way cannot be overwritten: the copy or move says so.
        if (QFileInfo::exists(to) && !QFileInfo(to).isDir()) {
            // Yes overwrites the file, No skips only this file, and any other answer (Cancel)
            // stops the whole transfer.
            const platform::MessageAnswer answer =
                Tell(platform::MessageKind::Confirmation,
                     QStringLiteral("同じ名前のファイルがあります。上書きしますか？\r\n") + QDir::toNativeSeparators(to),
                     platform::MessageButtons::YesNoCancel);
            if (!self)
                return false;
            // A skipped file never enters copied, so after a cut it stays at its source and in the
            // clipboard.
            if (answer == platform::MessageAnswer::No)
                continue;
            // Files already copied stay copied. A cut reaches trashFiles only after the loop, so
            // every source is still in place.
            if (answer != platform::MessageAnswer::Yes)
                return false;
        }
        // Only Move moves a file directly. Copy and CutPaste both copy here; the cut's sources are
        // trashed after the loop.
        const platform::ShellOpResult done =
            how == TTransfer::Move ? platform::MoveFileOver(source, to) : platform::CopyFileOver(source, to);
        // The shell operation's own error text is shown, and nothing further is copied or trashed.
        if (!done.ok()) {
            Tell(platform::MessageKind::Error, done.Error);
            return false;
        }
        copied << source;
    }
    // Trashing happens only after the loop ends without a stop. For example, with 3 files and No
    // answered for the second, files 1 and 3 arrive and their sources go to the trash, while file
    // 2 stays at its source.
    if (how == TTransfer::CutPaste)
        trashFiles(copied);
    // arrived may be null; paste passes it so that it can prune its clipboard.
    if (arrived)
        *arrived = copied;
    return true;
}

// Every path is tried, even after one fails; all refused paths are reported together in one
// message.
void TFileMenteController::trashFiles(const QStringList &paths)
{
    QStringList refused;
    for (const QString &path : paths) {
        const platform::ShellOpResult done = platform::MoveToTrash(path);
        if (!done.ok())
            refused << QDir::toNativeSeparators(path);
    }
    if (!refused.isEmpty())
        Tell(platform::MessageKind::Error, QStringLiteral("次のファイルをゴミ箱に移せませんでした。\r\n") +
                                     refused.join(QStringLiteral("\r\n")));
}

// An empty folder, or the one already listed, is listed again in place; any other folder is
// selected in the tree and listed.
void TFileMenteController::afterFileCommand(const QString &showFolder)
{
    if (!Alive())
        return;
    if (showFolder.isEmpty() || filementecommands::cleaned(showFolder) == currentFolder_)
        ListFolder(currentFolder_);
    else
        this->showFolder(showFolder, false);
}

void TFileMenteController::sbtnPasteClick()
{
    // Nothing is pasted without a clipboard or without a listed folder to paste into.
    if (Clipboard.isEmpty() || currentFolder_.isEmpty())
        return;
    const bool cut = ClipMode == 2;
    // The busy cursor lasts until the method returns, through the relist as well.
    const platform::BusyCursor busy;
    // A copy that fails keeps the clipboard, and after a cut the sources;
    // after a cut the files that arrived leave the clipboard (those answered
    // No stay in it, and at their source).
    QStringList arrived;
    const bool ok = transferFiles(Clipboard, currentFolder_, cut ? TTransfer::CutPaste : TTransfer::Copy, &arrived);
    if (!Alive())
        return;
    // A failed transfer leaves the clipboard untouched. After a successful cut of 3 files with one
    // answered No, that one path stays in the clipboard, ClipMode stays 2 and paste stays enabled.
    if (ok && cut) {
        for (const QString &path : arrived)
            Clipboard.removeAll(path);
        if (Clipboard.isEmpty())
            ClipMode = 0;
        view_.SetPasteEnabled(!Clipboard.isEmpty());
    }
    // The listed folder is read again so that the pasted files show.
    afterFileCommand(QString());
}

void TFileMenteController::sbtnMoveClick()
{
    using namespace filementecommands;
    // The marks are read before the dialog opens, so they are the files that move.
    const QStringList paths = MarkedPaths();
    if (paths.isEmpty()) {
        Tell(platform::MessageKind::Error, QStringLiteral("移動するファイルを選択してください"));
        return;
    }
    // Set even when the chooser is then cancelled.
    ClipMode = 4;
    // Without a dialog provider in the context, no target can be chosen and the move stops here.
    if (!ctx_.Dialogs)
        return;
    brixo::FileDialogOptions options;
    options.title = QString::fromUtf8(kMoveTitle);
    options.startDir = currentFolder_;
    // An empty result means the chooser was cancelled.
    const QString target = ctx_.Dialogs->chooseFolder(options);
    if (target.isEmpty() || !Alive())
        return;
    {
        // The busy cursor covers only the transfer and ends before the relist.
        const platform::BusyCursor busy;
        // Whatever the result, the clipboard is cleared and the folder listed again, so the list
        // shows what actually left.
        transferFiles(paths, target, TTransfer::Move);
    }
    if (!Alive())
        return;
    // Cleared after every move, whatever it held, because the moved files no longer sit at their
    // old paths.
    Clipboard.clear();
    view_.SetPasteEnabled(false);
    afterFileCommand(QString());
}

void TFileMenteController::sbtnDeleteClick()
{
    const QStringList paths = MarkedPaths();
    if (paths.isEmpty()) {
        Tell(platform::MessageKind::Warning, QStringLiteral("削除する部品をチェックしてください"));
        return;
    }
    ClipMode = 5;
    // The confirmation states the file count and defaults to No; anything but Yes, or the
    // controller going away during the box, cancels.
    if (Tell(platform::MessageKind::Confirmation, QString::number(paths.size()) + QStringLiteral("個のファイルをゴミ箱に移しますか？"),
             platform::MessageButtons::YesNo, platform::MessageAnswer::No) != platform::MessageAnswer::Yes ||
        !Alive())
        return;
    {
        const platform::BusyCursor busy;
        // trashFiles reports its own failures; the files it did trash drop out of the relist
        // below.
        trashFiles(paths);
    }
    if (!Alive())
        return;
    Clipboard.clear();
    view_.SetPasteEnabled(false);
    afterFileCommand(QString());
}

// ------------------------------------------------------------ drag and drop

bool TFileMenteController::CanDropOn(const QString &folder) const
{
    // Used both for file drops and as the first test of folder drops: the folder must be named,
    // exist, be writable and not be a system folder.
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable() && !platform::IsSystemFolder(folder, ProgramFolder());
}

void TFileMenteController::DropOn(const QString &folder, bool copy)
{
    using namespace filementecommands;
    if (!CanDropOn(folder))
        return;
    // Dropping onto the folder being listed is refused. IsSameFolder is used, not a string
    // compare.
    if (platform::IsSameFolder(folder, currentFolder_)) {
        Tell(platform::MessageKind::Error, QString::fromUtf8(kSamePlace));
        return;
    }
    // The drag carries the marked rows, so the marked paths are what moves.
    const QStringList paths = MarkedPaths();
    if (paths.isEmpty())
        return;
    {
        const platform::BusyCursor busy;
        // A drop copies or moves the files directly and never uses CutPaste.
        transferFiles(paths, folder, copy ? TTransfer::Copy : TTransfer::Move);
    }
    if (!Alive())
        return;
    Clipboard.clear();
    ClipMode = 0;
    view_.SetPasteEnabled(false);
    // The view switches to the drop target, which differs from the listed folder because of the
    // check above.
    afterFileCommand(folder);
}

// ----------------------------------------------------------------- folders

void TFileMenteController::tlbMakeFolderClick()
{
    // No folder is created in a missing or system folder; refusedTarget has already said so.
    if (currentFolder_.isEmpty() || refusedTarget(currentFolder_))
        return;
    // The tree creates the folder and returns its path, or an empty string when it cannot.
    const QString path = view_.MakeTreeFolder(currentFolder_);
    if (!Alive())
        return;
    if (path.isEmpty()) {
        Tell(platform::MessageKind::Error, QStringLiteral("フォルダーを作成できませんでした。\r\n") + currentFolder_);
        return;
    }
    // The tree lists it as it selects it; the name editor stays open.
    if (filementecommands::cleaned(path) != currentFolder_)
        ListFolder(path);
}

// Rewrites every stored path under a renamed folder. With from "/p/a" and to "/p/b", "/p/a/x.dat"
// becomes "/p/b/x.dat", while "/p/ab/x.dat" is left alone because of the '/' test.
void TFileMenteController::FolderRenamed(const QString &oldPath, const QString &newPath)
{
    using namespace filementecommands;
    const QString from = cleaned(oldPath);
    const QString to = cleaned(newPath);
    const auto renamed = [&](const QString &path) {
        if (path == from)
            return to;
        return path.startsWith(from + u'/') ? to + path.mid(from.size()) : path;
    };
    // Clipboard paths follow the rename so that a later paste still finds the files.
    for (QString &path : Clipboard)
        path = renamed(path);
    FolderClipboard = renamed(FolderClipboard);
    // The listing needs work only when the listed folder is the renamed one or lies below it.
    if (Closing || (currentFolder_ != from && !currentFolder_.startsWith(from + u'/')))
        return;
    // The part in hand stays selected under its new path.
    const int selected = SelectedRow();
    // ListFolder picks up PendingFile as the row to keep; with no row selected it stays empty.
    PendingFile = renamed(selected >= 0 ? Row(selected).Path() : QString());
    // While renamedFolder_ is set, TreeChange ignores the tree until ShowRenamedFolder lists the
    // new path.
    renamedFolder_ = renamed(currentFolder_);
}

void TFileMenteController::ShowRenamedFolder()
{
    // std::exchange empties the field first, so TreeChange is unblocked even when the listing is
    // skipped, and a second call does nothing.
    const QString folder = std::exchange(renamedFolder_, QString());
    if (!folder.isEmpty() && Alive() && !Closing)
        showFolder(folder, false);
}

void TFileMenteController::tlbCopyFolderClick()
{
    // The folder clipboard is separate from the file clipboard. Copy and cut only record the
    // listed folder; nothing happens until paste.
    FolderClipboard = currentFolder_;
    FolderClipCut = false;
}

void TFileMenteController::tlbCutFolderClick()
{
    FolderClipboard = currentFolder_;
    FolderClipCut = true;
}

void TFileMenteController::tlbPasteFolderClick()
{
    if (FolderClipboard.isEmpty() || currentFolder_.isEmpty())
        return;
    const QString source = FolderClipboard;
    // Refuses pasting into the source or below it, such as source /p/a with /p/a/b listed.
    if (platform::IsAtOrBelow(currentFolder_, source)) {
        Tell(platform::MessageKind::Error, QStringLiteral("フォルダーをそのフォルダー自身の中には貼り付けできません。"));
        return;
    }
    if (refusedTarget(currentFolder_))
        return;
    // The source folder's last name, kept in the target.
    const QString name = QFileInfo(source).fileName();
    // A copy beside itself gets a free name; a folder is never merged into
    // another.
    const QString target = platform::IsSameFolder(filementecommands::folderOf(source), currentFolder_) && !FolderClipCut
                               ? brixo::FreeFilePath(currentFolder_, name)
                               : currentFolder_ + u'/' + name;
    // Declared outside the block so that the busy cursor ends before any error box.
    platform::ShellOpResult done;
    {
        const platform::BusyCursor busy;
        done = FolderClipCut ? platform::MoveFolder(source, target) : platform::CopyFolder(source, target);
    }
    if (!done.ok()) {
        Tell(platform::MessageKind::Error, done.Error);
        return;
    }
    // After a cut the source is gone, so the record is cleared; a copied folder can be pasted
    // again.
    if (FolderClipCut)
        FolderClipboard.clear();
    showFolder(target, false);
}

// A caller-given target skips the chooser; an empty one opens it, starting at the source folder.
void TFileMenteController::tlbMoveFolderClick(const QString &given)
{
    using namespace filementecommands;
    const QString source = currentFolder_;
    if (source.isEmpty())
        return;
    if (platform::IsSystemFolder(source, ProgramFolder())) {
        Tell(platform::MessageKind::Error, QStringLiteral("システムのフォルダーは移動できません。\r\n") + source);
        return;
    }
    QString target = given;
    if (target.isEmpty()) {
        if (!ctx_.Dialogs)
            return;
        brixo::FileDialogOptions options;
        options.title = QString::fromUtf8(kMoveTitle);
        options.startDir = source;
        target = ctx_.Dialogs->chooseFolder(options);
        if (target.isEmpty() || !Alive())
            return;
    }
    // moveFolderInto performs the remaining checks and shows their messages.
    moveFolderInto(source, cleaned(target));
}

// The same tests as moveFolderInto but with no messages. A target is rejected when it is the
// source, lies below it, or is already the source's parent, or when the source is a system folder.
bool TFileMenteController::CanDropFolderOn(const QString &source, const QString &target) const
{
    using namespace filementecommands;
    if (source.isEmpty() || !CanDropOn(target))
        return false;
    const QString from = cleaned(source);
    const QString to = cleaned(target);
    return !platform::IsAtOrBelow(to, from) && !platform::IsSameFolder(folderOf(from), to) &&
           !platform::IsSystemFolder(from, ProgramFolder());
}

void TFileMenteController::DropFolderOn(const QString &source, const QString &target)
{
    if (CanDropFolderOn(source, target))
        moveFolderInto(filementecommands::cleaned(source), filementecommands::cleaned(target));
}

void TFileMenteController::moveFolderInto(const QString &source, const QString &target)
{
    using namespace filementecommands;
    // Repeated here with messages, because tlbMoveFolderClick arrives without CanDropFolderOn.
    if (platform::IsAtOrBelow(target, source)) {
        Tell(platform::MessageKind::Error, QStringLiteral("フォルダーをそのフォルダー自身の中には移動できません。"));
        return;
    }
    if (platform::IsSameFolder(folderOf(source), target)) {
        Tell(platform::MessageKind::Error, QString::fromUtf8(kSamePlace));
        return;
    }
    if (refusedTarget(target))
        return;
    // Moving /p/a into /q gives /q/a.
    const QString moved = target + u'/' + QFileInfo(source).fileName();
    platform::ShellOpResult done;
    {
        const platform::BusyCursor busy;
        done = platform::MoveFolder(source, moved);
    }
    if (!done.ok()) {
        Tell(platform::MessageKind::Error, done.Error);
        return;
    }
    // A folder clipboard naming the moved folder would no longer be valid, so it is cleared.
    if (FolderClipboard == source)
        FolderClipboard.clear();
    showFolder(moved, false);
}

void TFileMenteController::tlbDeleteFolderClick()
{
    const QString folder = currentFolder_;
    // Nothing happens when no folder is listed or the folder no longer exists.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (platform::IsSystemFolder(folder, ProgramFolder())) {
        Tell(platform::MessageKind::Error, QStringLiteral("システムのフォルダーはゴミ箱に移せません。\r\n") + folder);
        return;
    }
    // The confirmation names the folder and defaults to No.
    if (Tell(platform::MessageKind::Confirmation,
             QStringLiteral("フォルダー「") + QFileInfo(folder).fileName() + QStringLiteral("」をゴミ箱に移しますか？"),
             platform::MessageButtons::YesNo, platform::MessageAnswer::No) != platform::MessageAnswer::Yes ||
        !Alive())
        return;
    const platform::ShellOpResult done = platform::MoveToTrash(folder);
    if (!done.ok()) {
        Tell(platform::MessageKind::Error, done.Error);
        return;
    }
    if (FolderClipboard == folder)
        FolderClipboard.clear();
    // After the folder goes to the trash, its parent is shown.
    showFolder(filementecommands::folderOf(folder), false);
}
