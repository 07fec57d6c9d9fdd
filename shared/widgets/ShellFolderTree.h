#pragma once
// The folder tree of the folder dialogs and the saved-parts screens, in
// place of the shell's folder tree: the file system's folders from "/" (no
// files, no hidden folders), loaded as they are opened, renamed in place (F2
// or a slow second click), with a new folder made under the selected one. A
// name the file system refuses, a name that is taken and a system folder are
// refused with an error box, and nothing is renamed.
#include <QTreeView>

class QFileSystemModel;

class TShellFolderTree : public QTreeView {
    Q_OBJECT
public:
    explicit TShellFolderTree(QWidget *parent = nullptr);

    // The selected folder; empty when none is selected.
    QString CurrentFolder() const;
    // Selects the folder (opening the folders above it) when it exists.
    bool SetFolder(const QString &path);
    // A new folder "新しいフォルダー" (or " (2)", ...) under the selected one,
    // selected and put into editing; empty when it could not be made.
    QString MakeFolder();

    QFileSystemModel *Model() const { return model_; }

    // The folder that platform::IsSystemFolder counts besides the system's;
    // unset: the running program's.
    void SetProgramFolder(const QString &folder);
    // Why the folder at path cannot be renamed to newName; empty when it can.
    static QString RenameRefusal(const QString &path, const QString &newName, const QString &programFolder);

signals:
    // The selection moved to this folder.
    void folderChanged(const QString &path);
    // A folder was double-clicked.
    void folderActivated(const QString &path);
    // A folder was renamed in place; it stays selected under its new name.
    void folderRenamed(const QString &oldPath, const QString &newPath);

private:
    QFileSystemModel *model_;
    QString programFolder_;
    QString keep_; // the selected folder while the model drops it
};
