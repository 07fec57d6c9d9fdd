#include "shared/widgets/ShellFolderTree.h"

#include "shared/text/NewFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>

TShellFolderTree::TShellFolderTree(QWidget *parent) : QTreeView(parent), model_(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("PTShellTree"));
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
            [this](const QString &folder, const QString &, const QString &newName) {
                const QModelIndex renamed = model_->index(QDir(folder).filePath(newName));
                if (renamed.isValid())
                    setCurrentIndex(renamed);
            });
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
