#pragma once
// The catalogue navigator "商品検索": a tab of the work window with the
// category tree, the favourites, the searches and the back button on the
// left, and the breadcrumb over the display of its docked forms on the
// right. The form shows what TBrixoGuideController tells it and forwards its
// controls; the catalogue page form is docked in the display.
#include "main/catalogue/BrixoGuideController.h"
#include "main/shell/BrixoJobScreens.h"

#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
class TfrmOnlineKensaku;
class TfrmPartsDisp;
class TfrmPartsFind;
class TfrmSerchNaviCode;
class TGuidePlaces;

// The favourites with the navigator's drop rules: the tree drags by itself,
// the controller says where a node may go and moves it.
class TFavoriteTreeWidget : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    std::function<bool(int target)> canDrop;
    std::function<void(int target)> drop;

protected:
    int targetAt(const QPoint &pos) const;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The category tree, which tells whether the last mouse press moved the
// selection: a click that did has run the selection work through the change
// already, any other click on a node reruns it.
class TCategoryTreeWidget : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    bool PressMovedSelection() const { return pressMoved_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool pressMoved_ = false;
};

class TfrmBrixoGuide : public TBrixoGuideScreen, public TBrixoGuideView {
    Q_OBJECT
public:
    TfrmBrixoGuide(QWidget *Owner, TBrixoGuideContext context = {});
    ~TfrmBrixoGuide() override;

    TBrixoGuideController &Controller() { return *ctrl_; }
    TfrmPartsDisp *PartsDisp() const { return frmPartsDisp; }
    TfrmPartsFind *PartsFind() const { return frmPartsFind; }
    TfrmOnlineKensaku *OnlineKensaku() const { return frmOnlineKensaku; }
    // The similar-product window while it is open.
    TfrmSerchNaviCode *SerchNaviCode() const;
    // The places of the finder and the product search page in the display.
    QWidget *Place(TGuideDisplay display) const;

    // TBrixoNavigator
    void SelectNode(int Index) override;
    void FindNaviCode(const QString &code) override;
    void FindPartsName(const QString &name) override;
    void SelectCategoryByCode(const QString &code) override;
    bool ShowCatalogPage(const QString &page) override;
    void ShowSimilarSearch() override;

    // TBrixoGuideView
    void ShowCategoryTree(const TCategoryTree &tree) override;
    void SelectCategory(int index) override;
    void SetCategoryTreeEnabled(bool enabled) override;
    void ExpandCategories(bool all) override;
    void SetExpandCaption(bool favorites, const QString &caption) override;
    void ShowFavorites(const TFavoritesTree &tree, int selected) override;
    void EditFavorite(int id) override;
    void SetFavoriteActions(bool newFolder, bool rename, bool remove, bool move) override;
    void SetFavoritesEnabled(bool enabled) override;
    void RunSelNode(const TFavoritesTree &tree, const std::function<bool(int target)> &choose) override;
    void SetBreadcrumb(const QString &html) override;
    void ShowDisplay(TGuideDisplay display) override;
    TGuideDisplay Display() const override;
    void SetBackEnabled(bool enabled) override;
    QString NaviCodeText() const override;
    void SetNaviCodeText(const QString &text) override;
    QString PageText() const override;
    void SetPageText(const QString &text) override;
    QString PartsNameText() const override;
    void SetPartsNameText(const QString &text) override;
    void SetFindNaviCaption(const QString &caption) override;
    void ShowMatchList(const QStringList &codes) override;
    void HideMatchList() override;
    void DropDownMatchList() override;
    void SetRecentEntries(TGuideMru list, const QStringList &entries) override;
    int LeftWidth() const override;
    int FavoritesHeight() const override;
    void SetLayout(int leftWidth, int favoritesHeight) override;
    void ShowProgress(bool visible, int position, int maximum) override;
    void SetRuijiEnabled(bool enabled) override;
    void SetRuijiHighlight(bool yellow) override;
    void ShowSimilarWindow() override;

    QLineEdit *edtNaviCode = nullptr;
    QLineEdit *edtPage = nullptr;
    QLineEdit *edtPartsName = nullptr;
    QToolButton *sbtnFindNavi = nullptr;
    QToolButton *sbtnFindPage = nullptr;
    QToolButton *sbtnFindName = nullptr;
    QToolButton *sbtnRuiji = nullptr;
    QFrame *plRuiji = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QComboBox *cbxNaviMatch = nullptr;
    QToolButton *sbtnBack = nullptr;
    QToolButton *sbtnClose = nullptr;
    QToolButton *sbtnExpand = nullptr;
    TCategoryTreeWidget *tvBunrui = nullptr;
    QToolButton *sbtnNewFolder = nullptr;
    QToolButton *sbtnRename = nullptr;
    QToolButton *sbtnMove = nullptr;
    QToolButton *sbtnDelete = nullptr;
    QToolButton *sbtnAllDelete = nullptr;
    QToolButton *sbtnExpand2 = nullptr;
    TFavoriteTreeWidget *tvFavorite = nullptr;
    QMenu *popFavo = nullptr;
    QLabel *sgdGuide = nullptr;
    QStackedWidget *frmDisplay = nullptr;
    TfrmPartsDisp *frmPartsDisp = nullptr;
    TfrmPartsFind *frmPartsFind = nullptr;
    TfrmOnlineKensaku *frmOnlineKensaku = nullptr;
    QPointer<QWidget> frmSerchNaviCode; // a TfrmSerchNaviCode

protected:
    void showEvent(QShowEvent *event) override;
    void FormClose() override;

private:
    void buildControls();
    void buildPlaces();
    void connectControls();
    QTreeWidgetItem *favoriteItem(int id) const;

    QSplitter *leftSplit_ = nullptr;
    QSplitter *treeSplit_ = nullptr;
    QWidget *onlinePlace_ = nullptr;
    QWidget *finderPlace_ = nullptr;
    std::vector<QTreeWidgetItem *> categoryItems_;
    std::map<TGuideMru, QMenu *> mruMenus_;
    bool quiet_ = false;
    std::unique_ptr<TGuideWorkLink> work_;
    std::unique_ptr<TBrixoGuideController> ctrl_;
    std::unique_ptr<TGuidePlaces> places_;
};

// Adds the navigator to the job screens; context gives each new navigator
// what it works with (unset: the program's own).
void AddBrixoGuideScreen(TBrixoJobScreens &screens, std::function<TBrixoGuideContext()> context = {});
