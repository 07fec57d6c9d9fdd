#pragma once
// The favourite save folders of the saved-parts screens as their editor
// "お気に入りの整理" holds them, without widgets: the rows with their marks
// and order keys, the checks of a new folder, the moves, and the apply that
// rebuilds the owner's favourites menu.
//
// The menu's layout is its owner's: three fixed items, then one item per
// folder captioned "<" + folder + ">". The editor hands the owner's
// AddFavoriteItem that caption with the folder as it is ("&" kept) and reads
// each folder back from its item's data, never from the caption.
#include "main/settings/SettingsPrompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// What the editor needs of the saved-parts screen that owns the menu.
class TSaveFolderOwner {
public:
    virtual ~TSaveFolderOwner() = default;
    // Appends a favourite item to the menu. Caption: "<" + folder + ">"; the
    // owner keeps the folder in the item's data (a QString in
    // QAction::data()), where the editor reads it back.
    virtual void AddFavoriteItem(QMenu *Menu, const QString &Caption) = 0;
    // Writes the favourites (and the first folder as the part folder).
    virtual void SaveSettings() = 0;
};

// The menu's number of fixed items before the folders.
inline constexpr int kFavoriteFixedItems = 3;

// The folder of a favourites item: its data when that is a text, else the
// caption between "<" and ">"; empty for an item that names no folder.
QString FavoriteFolderOf(const QAction &item);

struct TSaveFolderRow {
    bool Registered = true; // "○"; false: "×", removed on apply
    QString Path;
    bool FirstRow = false; // came from the menu's first folder
    QString Key;           // four digits: the order
};

enum class TFolderAddResult { Added, NotAFolder, DriveRoot, SystemFolder, Duplicate };
enum class TFolderMove { Top = 10, Up = 20, Down = 30, Bottom = 40 };

// What the checks of a new folder need.
struct TSaveFolderRules {
    QString ProgramFolder;
    // Whether a resolved path is where a file system is mounted; unset: the
    // system's mounts.
    std::function<bool(const QString &path)> IsMountPoint;
};

// Row n (from 1): "%0.3d" of n followed by "0".
QString FolderOrderKey(int row);

class TSaveFolderList {
public:
    // One registered row per folder, in order; the first is the first row.
    void Load(const QStringList &folders);
    // The checks, then a registered row at the end.
    TFolderAddResult Add(const QString &path, const TSaveFolderRules &rules);
    // "○" and "×" swap.
    void Toggle(int row);
    // The row moved; its index afterwards (the same when it cannot move).
    int Move(int row, TFolderMove move);
    // Sorted by key, then keys 0010, 0020, ...
    void Renumber();
    // The "×" rows go.
    void DropRemoved();

    int RegisteredCount() const;
    QStringList RegisteredFolders() const;
    const QList<TSaveFolderRow> &Rows() const { return rows_; }

private:
    QList<TSaveFolderRow> rows_;
};

// The favourites menu as the editor's controller sees it.
class IFavoriteMenu {
public:
    virtual ~IFavoriteMenu() = default;
    // The folders of the items after the fixed ones whose caption holds
    // "<" and ">", in menu order.
    virtual QStringList Folders() const = 0;
    // Every item after the fixed ones goes.
    virtual void RemoveFolders() = 0;
    virtual void AddFolder(const QString &caption) = 0;
    virtual void SaveSettings() = 0;
};

// What the editor's controller asks of its form.
class TSetSaveFolderView {
public:
    virtual ~TSetSaveFolderView() = default;
    virtual void ShowRows(const QList<TSaveFolderRow> &rows, int selected) = 0;
    virtual int SelectedRow() const = 0;
    // The folder selected in the shell tree; empty when none.
    virtual QString TreeFolder() const = 0;
    virtual void SelectTreeFolder(const QString &path) = 0;
    // "登録削除" or "登録復活", and the list buttons' state.
    virtual void SetDeleteCaption(const QString &caption) = 0;
    virtual void SetListButtonsEnabled(bool enabled) = 0;
    virtual void SetCount(const QString &text) = 0;
    virtual void SetFormEnabled(bool enabled) = 0;
    virtual void CloseForm() = 0;
};

class TSetSaveFolderController {
public:
    static constexpr const char *kCaption = "お気に入りの整理";

    TSetSaveFolderController(IFavoriteMenu &menu, TSetSaveFolderView &view, TSaveFolderRules rules,
                             platform::UserInterface *ui = nullptr);

    void FormShow();
    void AddClick();
    void btnDeleteClick();
    void SelectionChanged();
    void sbtnTopClick(TFolderMove move);
    // False when nothing was applied (no folder, or the question cancelled).
    bool btnAplyClick();
    void btnAplyCloseClick();

    const TSaveFolderList &List() const { return list_; }

private:
    void show(int selected);

    IFavoriteMenu &menu_;
    TSetSaveFolderView &view_;
    TSaveFolderRules rules_;
    TSettingsPrompter prompts_;
    TSaveFolderList list_;
};
