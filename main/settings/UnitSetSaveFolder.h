#pragma once
// The favourites editor "お気に入りの整理" of the saved-parts screens: the
// folder tree to add from, the list of favourite folders with their marks
// and order, and the apply that rebuilds the owner's favourites menu. The
// saved-parts screen creates it with itself as owner and its menu, shows it
// modally and frees it (EditFavoriteFolders).
#include "main/settings/SaveFolderList.h"

#include <QDialog>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class TShellFolderTree;

class TfrmSetSaveFolder : public QDialog, private TSetSaveFolderView, private IFavoriteMenu {
    Q_OBJECT
public:
    // programFolder: refused besides the system's folders; empty: the
    // running program's.
    TfrmSetSaveFolder(QWidget *parent, TSaveFolderOwner &owner, QMenu *favorites,
                      const QString &programFolder = QString());
    ~TfrmSetSaveFolder() override;

    TSetSaveFolderController &Controller() { return *ctrl_; }

    TShellFolderTree *PTShellTree = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *sbtnMakeFolder = nullptr;
    QTreeWidget *lvFolderList = nullptr;
    QLabel *lbCnt = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *sbtnTop = nullptr;
    QPushButton *sbtnUp = nullptr;
    QPushButton *sbtnDown = nullptr;
    QPushButton *sbtnBottom = nullptr;
    QPushButton *btnAply = nullptr;
    QPushButton *btnAplyClose = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    // TSetSaveFolderView
    void ShowRows(const QList<TSaveFolderRow> &rows, int selected) override;
    int SelectedRow() const override;
    QString TreeFolder() const override;
    void SelectTreeFolder(const QString &path) override;
    void SetDeleteCaption(const QString &caption) override;
    void SetListButtonsEnabled(bool enabled) override;
    void SetCount(const QString &text) override;
    void SetFormEnabled(bool enabled) override;
    void CloseForm() override;
    // IFavoriteMenu
    QStringList Folders() const override;
    void RemoveFolders() override;
    void AddFolder(const QString &caption) override;
    void SaveSettings() override;

    TSaveFolderOwner &owner_;
    QMenu *menu_;
    std::unique_ptr<TSetSaveFolderController> ctrl_;
};

// The editor over the owner's favourites menu, modal through the
// user-interface seam; freed when it closes.
void EditFavoriteFolders(QWidget *parent, TSaveFolderOwner &owner, QMenu *favorites);
