#include "shared/widgets/ShellFolderTree.h"

#include "platform/ShellFileOps.h"
#include "shared/text/CommMessages.h"
#include "shared/text/NewFileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>

#include <utility>

namespace {

// The file system's folders, renamed only where the tree's rules allow; a
// refusal is told and the name stays as it was.
class TFolderModel : public QFileSystemModel {
public:
    TFolderModel(const QString *programFolder, QObject *parent) : QFileSystemModel(parent), programFolder_(programFolder)
    {
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.column() != 0 || role != Qt::EditRole)
            return QFileSystemModel::setData(index, value, role);
        const QString path = filePath(index);
        const QString name = value.toString();
        if (name == index.data().toString())
            return true;
        QString refusal = TShellFolderTree::RenameRefusal(path, name, *programFolder_);
        if (refusal.isEmpty() && !rename(index, name))
            refusal = QStringLiteral("フォルダーの名前を変更できませんでした。\r\n") + QDir::toNativeSeparators(path);
        if (refusal.isEmpty())
            return true;
        // Told once the name editor has closed: a box over an open editor
        // takes its focus, and the editor would hand its name in again.
        QTimer::singleShot(0, this, [refusal] { ShowErrorMessage(refusal); });
        return false;
    }

private:
    // QFileSystemModel renames through QDir::filePath, which would move a
    // folder to a name starting with ":" into the working folder; such a
    // rename is done here, and the model lists the folder under its new name.
    bool rename(const QModelIndex &index, const QString &name)
    {
        if (!name.startsWith(u':'))
            return QFileSystemModel::setData(index, name, Qt::EditRole);
        const QFileInfo info(filePath(index));
        if (!QFile::rename(info.filePath(), brixo::PathInFolder(info.dir(), name)))
            return false;
        emit fileRenamed(info.path(), info.fileName(), name);
        return true;
    }

    const QString *programFolder_;
};

} // namespace

QString TShellFolderTree::RenameRefusal(const QString &path, const QString &newName, const QString &programFolder)
{
    // What no file system of this platform takes as a name.
    if (newName.isEmpty() || newName == u"." || newName == u".." || newName.contains(u'/') ||
        newName.contains(QChar(0)) || QFile::encodeName(newName).size() > 255)
        return QStringLiteral("この名前はフォルダー名にできません：") + newName;
    if (platform::IsSystemFolder(path, programFolder))
        return QStringLiteral("システムのフォルダーは名前を変更できません。\r\n") + QDir::toNativeSeparators(path);
    const QString target = brixo::PathInFolder(QFileInfo(path).dir(), newName);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return QStringLiteral("同じ名前のフォルダーかファイルがあります：") + newName;
    return QString();
}

TShellFolderTree::TShellFolderTree(QWidget *parent)
    : QTreeView(parent), model_(new TFolderModel(&programFolder_, this)),
      programFolder_(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("PTShellTree"));
    // A listing of a folder taken before a folder in it was made or renamed
    // may come in after it and drop that folder for a moment: the selection
    // then stays on it while it exists. Connected before the view's own
    // handler, which moves the selection away.
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                const QModelIndex current = currentIndex();
                for (QModelIndex up = current; up.isValid(); up = up.parent())
                    if (up.parent() == parent && up.row() >= first && up.row() <= last) {
                        keep_ = model_->filePath(current);
                        return;
                    }
            });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        const QString path = std::exchange(keep_, QString());
        if (!path.isEmpty() && QFileInfo(path).isDir())
            QTimer::singleShot(0, this, [this, path] {
                if (CurrentFolder() != path)
                    SetFolder(path);
            });
    });
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Folders are renamed in place; nothing is dragged or deleted here.
    model_->setReadOnly(false);
    model_->setRootPath(QStringLiteral("/"));
    setModel(model_);
    // "/" is the one top node, open at first.
    expand(model_->index(QStringLiteral("/")));
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { emit folderChanged(model_->filePath(current)); });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { emit folderActivated(model_->filePath(index)); });
    // A renamed folder stays selected under its new name.
    connect(model_, &QFileSystemModel::fileRenamed, this,
            [this](const QString &folder, const QString &oldName, const QString &newName) {
                const QDir parentFolder(folder);
                const QString renamedPath = brixo::PathInFolder(parentFolder, newName);
                const QModelIndex renamed = model_->index(renamedPath);
                // The node keeps its index: a current folder renamed is no
                // change of the current index, yet its path changed.
                const bool wasCurrent = renamed.isValid() && renamed == currentIndex();
                if (renamed.isValid())
                    setCurrentIndex(renamed);
                emit folderRenamed(brixo::PathInFolder(parentFolder, oldName), renamedPath);
                if (wasCurrent)
                    emit folderChanged(renamedPath);
            });
}

void TShellFolderTree::SetProgramFolder(const QString &folder)
{
    programFolder_ = folder;
}

QString TShellFolderTree::CurrentFolder() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

bool TShellFolderTree::SetFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    const QModelIndex index = model_->index(QDir::cleanPath(info.absoluteFilePath()));
    if (!index.isValid())
        return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    setCurrentIndex(index);
    // The folders above load later; look again once they have.
    QTimer::singleShot(0, this, [this, index] { scrollTo(index); });
    return true;
}

QString TShellFolderTree::MakeFolder()
{
    const QString parentFolder = CurrentFolder();
    if (parentFolder.isEmpty())
        return QString();
    const QString path = brixo::FreeFilePath(parentFolder, QStringLiteral("新しいフォルダー"));
    const QModelIndex made = model_->mkdir(model_->index(parentFolder), QFileInfo(path).fileName());
    if (!made.isValid())
        return QString();
    expand(made.parent());
    setCurrentIndex(made);
    edit(made);
    return model_->filePath(made);
}
