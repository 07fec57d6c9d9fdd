#pragma once
// The saved-parts base screen "ファイル管理": the folder tree on the left, the
// list of the folder's part files on the right, and under it one sheet per
// screen. It is the base of the redesign, short-code and estimate screens;
// Screen is the work window's interface of the derived screen
// (TBrixoSavedPartsScreen, or TBrixoRedesignScreen for the redesign screen).
// The derived screen makes its controller and attaches it; the form shows
// what the controller tells it and hands every control's event to it.
#include "main/saved/FileMenteController.h"
#include "main/shell/BrixoJobScreens.h"
#include "shared/widgets/QtFileDialogs.h"

#include <QTableView>
#include <QTreeView>

class TShellFolderTree;

#include <functional>
#include <memory>

class QAction;
class QDropEvent;
class QFileSystemModel;
class QMenu;
class QToolBar;
class QWebEngineView;
class TBrixoWebPage;
class TSavedPartsWorkWindowLink;
class TZorBrowserHost;

namespace Ui {
class TfrmFileMenteComm;
}

// The drag of marked part rows: a type of this program's own, so that only
// the saved-parts lists' drags are taken by the folder tree.
inline constexpr const char *kSavedPartsMimeType = "application/x-brixo-saved-parts";

// The parts list: a press on a row's check box is a click on that box alone
// (the row's selection is the controller's to change).
class TPartsListView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void(int row)> CheckBoxPressed;
    std::function<void(int key, Qt::KeyboardModifiers modifiers, bool &handled)> KeyPressed;
    // Whether the point lies on the check box of a row.
    int checkBoxRowAt(const QPoint &point);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The rows stay where they are: the drop's screen moves or copies the
    // files and lists the folder anew.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    bool pressedOnBox_ = false;
};

template <class Screen> class TfrmFileMenteComm : public Screen, public TFileMenteView {
public:
    // Owner: the work window the screen is a tab of; jobs: the screens that
    // window can open.
    TfrmFileMenteComm(QWidget *Owner, const TBrixoJobFactory *jobs);
    ~TfrmFileMenteComm() override;

    // TBrixoSavedPartsScreen
    void SetFolder(const QString &folder) override;
    void SelectFile(const QString &fileName) override;

    // For the favourite-folder editor: a favourite item (its folder is the
    // caption without its angle brackets, "&" kept), and the settings with
    // the menu as it stands.
    void AddFavoriteItem(QMenu *menu, const QString &caption);
    void SaveSettings();

    // TFileMenteView
    TBrixoCustomForm &Form() override { return *this; }
    QString Caption() const override { return this->windowTitle(); }
    void SelectTreeFolder(const QString &folder) override;
    QString MakeTreeFolder(const QString &under) override;
    void SetFilePath(const QString &folder) override;
    void SetPartsCount(const QString &text) override;
    void ScrollToRow(int row) override;
    void FocusList() override;
    void SetColumnLayout(const std::vector<int> &order, const std::vector<int> &widths) override;
    std::vector<int> ColumnOrder() const override;
    std::vector<int> ColumnWidths() const override;
    int TreeWidth() const override;
    void SetTreeWidth(int width) override;
    bool GuideVisible() const override { return guideVisible_; }
    void SetGuide(bool visible, const QString &buttonCaption) override;
    void ClearFavorites() override;
    void AddFavorite(const QString &caption, const QString &folder) override;
    QStringList FavoriteFolders() const override;
    void EditFavorites() override;
    void SetPasteEnabled(bool enabled) override;
    void SetCommandVisible(TFileMenteCommand command, bool visible) override;
    void SetFormEnabled(bool enabled) override;
    IBrowserHost *Browser() override;
    QObject *BrowserObject() override;
    void NavigateBrowser(const QString &url) override;

    TShellFolderTree *PTShellTree = nullptr;
    QFileSystemModel *ShellModel = nullptr;
    TPartsListView *lvPartsList = nullptr;
    QWebEngineView *WebBrowser = nullptr;
    TBrixoWebPage *WebPage = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QMenu *popFavorite = nullptr;
    QMenu *popListMenu = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    // The derived screen's controller, made after the base; the form speaks
    // to it from then on.
    void AttachController(TFileMenteController &controller);
    // Before the derived screen's controller goes.
    void DetachController();
    TFileMenteController &Controller() const { return *ctrl_; }
    TFileMenteWorkLink &WorkLink() const;
    // What a controller of this form works with beyond what its screen sets.
    TFileMenteContext ProgramContext(TFileMenteContext context);
    // The sheet of a Mode (1, 2 or 3), and the one shown.
    QWidget *Sheet(int mode) const;
    void ShowSheet(int mode);
    // The list's pop-up (the derived screen may give its own).
    void SetListMenu(QMenu *menu);
    // A double click on a row.
    virtual void lvPartsListDblClick() {}
    // The derived screen's text of the operation-flow panel.
    void SetGuideText(const QString &text);
    const TBrixoJobFactory *Jobs() const { return jobs_; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void FormClose() override;
    // Drags of part rows and of the tree's own folders over the folder tree.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void folderDragEvent(QDropEvent *drop);
    void buildTree();
    void buildList();
    void buildMenus();
    void buildBrowser();
    void connectControls();
    void connectFileCommands();
    QAction *fileAction(const char *name) const;
    QList<QWidget *> fileCommandWidgets() const;

    std::unique_ptr<Ui::TfrmFileMenteComm> ui_;
    std::unique_ptr<TZorBrowserHost> browserHost_;
    std::unique_ptr<TSavedPartsWorkWindowLink> work_;
    brixo::QtFileDialogs dialogs_;
    const TBrixoJobFactory *jobs_;
    TFileMenteController *ctrl_ = nullptr;
    QAction *favoriteAdd_ = nullptr;
    QAction *favoriteEditor_ = nullptr;
    QList<QAction *> fileActions_;
    QAction *switchActions_[3] = {};
    QMenu *listMenu_ = nullptr;
    bool guideVisible_ = true;
    int treeWidth_ = 190;
    bool shown_ = false;
};

extern template class TfrmFileMenteComm<TBrixoSavedPartsScreen>;
extern template class TfrmFileMenteComm<TBrixoRedesignScreen>;
