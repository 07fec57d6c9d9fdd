#pragma once
// The catalogue navigator "商品検索" without its widgets: the category tree
// with its breadcrumb and back history, the navi-code and page searches with
// their recent lists, the favourites, the layout settings, and the page form
// it holds (TPartsDispController). The finder and the product search page
// dock in places of their own (TGuideFinderPlace, TGuideOnlinePlace); without
// them a category selection updates the tree and the breadcrumb alone.
#include "main/catalogue/CategoryTree.h"
#include "main/catalogue/FavoritesTree.h"
#include "main/catalogue/PartsDispController.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class IniFile;
class Registry;
class UserInterface;
} // namespace platform

// The thumbnail finder (TfrmPartsFind) in its place of the display.
class TGuideFinderPlace {
public:
    virtual ~TGuideFinderPlace() = default;
    virtual void ShowNode(int index) = 0;
    virtual bool FindByName(const QString &text) = 0;
};

// The product search page (TfrmOnlineKensaku) in its place of the display.
class TGuideOnlinePlace {
public:
    virtual ~TGuideOnlinePlace() = default;
    virtual void SetSearchKey(const QString &key) = 0;
    virtual void SetOnline(bool online) = 0;
    virtual void FocusBrowser() = 0;
};

// A back entry: kind 0 a category node's absolute index, kind 2 a column and
// a group id of a page ("2,SFC"), which keeps that page.
struct THistoryInfo {
    QString Key;
    int Kind = 0;
    QString Page;
};

enum class TGuideMru { Navi, Page, Name };

class TBrixoGuideView {
public:
    virtual ~TBrixoGuideView() = default;
    virtual void ShowCategoryTree(const TCategoryTree &tree) = 0;
    // Selected (without the tree's own events) and made visible.
    virtual void SelectCategory(int index) = 0;
    virtual void SetCategoryTreeEnabled(bool enabled) = 0;
    // Fully expanded, or collapsed with the root and level 1 expanded.
    virtual void ExpandCategories(bool all) = 0;
    virtual void SetExpandCaption(bool favorites, const QString &caption) = 0;

    virtual void ShowFavorites(const TFavoritesTree &tree, int selected) = 0;
    virtual void EditFavorite(int id) = 0;
    virtual void SetFavoriteActions(bool newFolder, bool rename, bool remove, bool move) = 0;
    virtual void SetFavoritesEnabled(bool enabled) = 0;
    // The move dialog "移動先を選択" over the favourites' folders; choose
    // answers a target: true closes the dialog.
    virtual void RunSelNode(const TFavoritesTree &tree, const std::function<bool(int target)> &choose) = 0;

    virtual void SetBreadcrumb(const QString &html) = 0;
    virtual void ShowDisplay(TGuideDisplay display) = 0;
    virtual TGuideDisplay Display() const = 0;
    virtual void SetBackEnabled(bool enabled) = 0;

    virtual QString NaviCodeText() const = 0;
    virtual void SetNaviCodeText(const QString &text) = 0;
    virtual QString PageText() const = 0;
    virtual void SetPageText(const QString &text) = 0;
    virtual QString PartsNameText() const = 0;
    virtual void SetPartsNameText(const QString &text) = 0;
    virtual void SetFindNaviCaption(const QString &caption) = 0;
    // The match list laid over the navi-code edit, item 0 selected; hidden.
    virtual void ShowMatchList(const QStringList &codes) = 0;
    virtual void HideMatchList() = 0;
    // Dropped down and focused.
    virtual void DropDownMatchList() = 0;
    virtual void SetRecentEntries(TGuideMru list, const QStringList &entries) = 0;

    virtual int LeftWidth() const = 0;
    virtual int FavoritesHeight() const = 0;
    virtual void SetLayout(int leftWidth, int favoritesHeight) = 0;

    // The name search's progress bar: shown from 0 to maximum at position, or hidden.
    virtual void ShowProgress(bool /*visible*/, int /*position*/, int /*maximum*/) {}
    // "類似商品検索": the button, its panel's colour (yellow or the button
    // face) and the similar-product window shown.
    virtual void SetRuijiEnabled(bool /*enabled*/) {}
    virtual void SetRuijiHighlight(bool /*yellow*/) {}
    virtual void ShowSimilarWindow() {}
};

// What the navigator asks of the work window.
class TGuideWorkLink {
public:
    virtual ~TGuideWorkLink() = default;
    virtual void SetTabCaption(const QString &caption) = 0;
    virtual void CloseTabLater() = 0;
    // A parts design tab on the code as an order code, the navigator its Sender.
    virtual void OpenOrunForm(const QString &code) = 0;
    // The bracket design screen, with no sender and no input.
    virtual void OpenPeltForm() {}
};

struct TBrixoGuideContext {
    platform::UserInterface *Ui = nullptr;  // none: the current one
    platform::IniFile *Ini = nullptr;       // BrixoW.ini; none: the data module's
    platform::Registry *MruStore = nullptr; // none: the data module's
    QString FavoritesFile;                  // empty: BRIXOW_Tree.dat of the per-user folder
    TPartsDispContext Pages;                // the program folder and documents
};

class TBrixoGuideController : public QObject, public TPartsDispHost {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "商品検索";
    static constexpr int kMruMax = 8;

    TBrixoGuideController(TBrixoGuideContext context, TBrixoGuideView &view, TPartsDispView &pageView,
                          TGuideWorkLink &work);
    ~TBrixoGuideController() override;

    TPartsDispController &Pages() { return *pages_; }
    const TBrixoGuideContext &Context() const { return ctx_; }
    const TCategoryTree &Tree() const { return tree_; }
    const TFavoritesTree &Favorites() const { return favorites_; }
    int SelectedCategory() const { return selected_; }
    int SelectedFavorite() const { return favorite_; }
    const std::vector<THistoryInfo> &History() const { return history_; }
    QTimer &SelTimer() { return selTimer_; }
    QTimer &CmbTimer() { return cmbTimer_; }
    QTimer &Timer1() { return timer1_; }
    TGuideWorkLink &Work() { return work_; }

    void SetFinder(TGuideFinderPlace *finder) { finder_ = finder; }
    void SetOnlineSearch(TGuideOnlinePlace *online) { online_ = online; }

    // The first show's work, once: layout, tree, favourites, history.
    void FormShow();
    void FormActivate();
    // Layout, favourites and the page's switch are written; a failed write is
    // shown and the close goes on.
    void FormClose();
    void sbtnCloseClick();

    // The navigator as the top window and the other forms drive it.
    void SelectNode(int Index);
    void FindNaviCode(const QString &code);
    void FindPartsName(const QString &name);
    void SelectCategoryByCode(const QString &Code);
    bool ShowCatalogPage(const QString &Page);

    // The category tree: a selection by the user (the changing and change
    // work), a click on the selected node, a breadcrumb link.
    void tvBunruiSelect(int index);
    void tvBunruiClick();
    void sgdGuideAnchorClick(const QString &anchor);
    void SelTimerTimer();
    void sbtnExpandClick();

    void ClearHistory();

    // "類似商品検索" and the flashing of its panel (Timer1, each tick swaps
    // yellow and the button face; stopped: the button face).
    void sbtnRuijiClick();
    void SetRuijiEnabled(bool enabled);
    void SetRuijiFlashing(bool on);
    void Timer1Timer();
    bool RuijiHighlighted() const { return highlighted_; }

    void sbtnFindNaviClick();
    void MatchListChoose(const QString &code);
    void sbtnFindPageClick();
    // The page typed into the page edit and searched; true when it is shown.
    bool FindPage(const QString &page);
    // The node whose category code equals code selected and its selection
    // work run; false when there is none.
    bool SelectCategoryAndClick(const QString &code);
    void sbtnFindNameClick();
    void RecentEntryChoose(TGuideMru list, const QString &entry);
    QStringList RecentEntries(TGuideMru list) const;

    // Favourites.
    void tvFavoriteSelect(int id);
    void tvFavoriteExpanded(int id, bool expanded);
    bool tvFavoriteEditing(int id) const;
    void tvFavoriteEdited(int id, const QString &text);
    void tvFavoriteClick();
    void sbtnNewFolderClick();
    void sbtnRenameClick();
    void sbtnDeleteClick();
    void sbtnAllDeleteClick();
    void sbtnMoveClick();
    void sbtnExpand2Click();
    bool CanDropFavorite(int target) const;
    void DropFavorite(int target);
    void LoadFavorites();
    void SaveFavorites();

    // TPartsDispHost
    void PushHistory(const QString &key, int kind, const QString &page) override;
    bool BackEnabled() const override { return !history_.empty(); }
    void sbtnBackClick() override;
    bool Navigating() const override { return navigating_; }
    void SetNavigating(bool on) override { navigating_ = on; }
    void ShowPageBreadcrumb(const QString &categoryCode) override;
    TGuideDisplay FrontDisplay() const override;
    void BringToFront(TGuideDisplay display) override;
    void AddFavorite(const QString &code, const QString &leafText) override;
    void OpenDesign(const QString &code) override;

    // The tree-change switch: category selections do their work only while on.
    bool TreeChange = true;

private:
    void loadCategoryTree();
    bool findPageText();
    void selectCategory(int index, bool work);
    void tvBunruiChange();
    void updateBack();
    void updateFavoriteActions();
    void showFavorites();
    // The caption of a tree's expand button: what a press will do.
    static QString expandCaption(bool expanded);
    void tell(int kind, const QString &text) const;
    bool ask(int kind, const QString &text, bool defaultNo) const;
    QString favoritesPath() const;
    platform::IniFile *ini() const;
    platform::Registry *mruStore() const;
    void addRecent(TGuideMru list, const QString &entry);

    TBrixoGuideContext ctx_;
    TBrixoGuideView &view_;
    TGuideWorkLink &work_;
    std::unique_ptr<TPartsDispController> pages_;
    TGuideFinderPlace *finder_ = nullptr;
    TGuideOnlinePlace *online_ = nullptr;
    TCategoryTree tree_;
    TFavoritesTree favorites_;
    int selected_ = 0;
    int favorite_ = -1;
    int pendingIndex_ = -1;
    std::vector<THistoryInfo> history_;
    bool navigating_ = false;
    bool shown_ = false;
    bool matchMode_ = false;
    bool categoriesExpanded_ = false;
    bool favoritesExpanded_ = false;
    QTimer selTimer_;
    QTimer cmbTimer_;
    QTimer timer1_;
    bool highlighted_ = false;
};

// The recent lists' sections below the data module's recent-entries key.
QString GuideMruSection(TGuideMru list);
