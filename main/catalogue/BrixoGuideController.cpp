/*
 * Runs the catalogue navigator's logic through abstract view, work-window and display-place
 * interfaces. It covers category-tree selection with its breadcrumb and back history, the
 * navi-code, page and parts-name searches with their recent lists, and the window's show and
 * close. Every category selection goes through selectCategory, which pushes the node being left
 * onto history_; when work is asked and TreeChange is on, it runs tvBunruiChange to put the online
 * page or the finder in front. Entry points called from outside run FormShow first, so the tree is
 * loaded before any lookup. sbtnBackClick sets navigating_, so the selections it replays push no
 * new entries.
 */
#include "main/catalogue/BrixoGuideController.h"

#include "main/shell/PopDesignController.h"
#include "platform/IniFile.h"
#include "platform/UserInterface.h"
#include "shared/catalogue/PartsTables.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommText.h"
#include "shared/text/CommWait.h"
#include "shared/text/MruList.h"

#include <QFileInfo>
#include <QGuiApplication>

using platform::MessageAnswer;
using platform::MessageKind;

namespace {

// Captions the navi-code find button swaps between: the first when idle, the second while a
// wildcard match list is open and a press clears it.
const QString kFind = QStringLiteral("検索");
const QString kClear = QStringLiteral("クリア");

} // namespace

// Name breaks out of the switch and shares the final return with any value the cases do not name.
QString GuideMruSection(TGuideMru list)
{
    switch (list) {
    case TGuideMru::Navi:
        return QStringLiteral("frmBrixoGuide.MRUListNavi");
    case TGuideMru::Page:
        return QStringLiteral("frmBrixoGuide.MRUListPage");
    case TGuideMru::Name:
        break;
    }
    return QStringLiteral("frmBrixoGuide.MRUListName");
}

TBrixoGuideController::TBrixoGuideController(TBrixoGuideContext context, TBrixoGuideView &view,
                                             TPartsDispView &pageView, TGuideWorkLink &work)
    : ctx_(std::move(context)), view_(view), work_(work)
{
    // The page controller takes the navigator's UI and ini file when its own context leaves them
    // null, so both controllers show messages and keep settings through the same objects.
    if (!ctx_.Pages.Ui)
        ctx_.Pages.Ui = ctx_.Ui;
    if (!ctx_.Pages.Ini)
        ctx_.Pages.Ini = ctx_.Ini;
    // pages_ gets *this as its host, so page navigation calls back into PushHistory, BringToFront,
    // AddFavorite and OpenDesign. It must be built after ctx_.Pages is filled in above.
    pages_ = std::make_unique<TPartsDispController>(ctx_.Pages, pageView, *this);
    // selTimer_ defers a selection by 100 ms, and only its last requested index is acted on (see
    // SelectNode).
    selTimer_.setSingleShot(true);
    selTimer_.setInterval(100);
    connect(&selTimer_, &QTimer::timeout, this, &TBrixoGuideController::SelTimerTimer);
    cmbTimer_.setSingleShot(true);
    cmbTimer_.setInterval(100);
    // cmbTimer_ drops the match list down 100 ms after sbtnFindNaviClick shows it.
    connect(&cmbTimer_, &QTimer::timeout, this, [this] { view_.DropDownMatchList(); });
    // timer1_ repeats every second while flashing is on, and each tick toggles the similar-search
    // highlight.
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &TBrixoGuideController::Timer1Timer);
}

TBrixoGuideController::~TBrixoGuideController() = default;

platform::IniFile *TBrixoGuideController::ini() const
{
    // Falls back to the data module's ini file. The result is null when neither exists, and
    // FormShow and FormClose then skip the layout.
    if (ctx_.Ini)
        return ctx_.Ini;
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

platform::Registry *TBrixoGuideController::mruStore() const
{
    // Falls back to the data module's store, and may be null when neither exists.
    if (ctx_.MruStore)
        return ctx_.MruStore;
    return CommDataM ? CommDataM->MRUListReg.get() : nullptr;
}

QString TBrixoGuideController::favoritesPath() const
{
    // The result is empty when neither source exists; LoadFavorites and SaveFavorites then skip
    // the file.
    if (!ctx_.FavoritesFile.isEmpty())
        return ctx_.FavoritesFile;
    return CommDataM ? CommDataM->userFile(QStringLiteral("BRIXOW_Tree.dat")) : QString();
}

void TBrixoGuideController::tell(int kind, const QString &text) const
{
    platform::MessageRequest request;
    // kind is cast straight to MessageKind; the request sets no buttons, so it shows with the
    // request's default buttons.
    request.kind = MessageKind(kind);
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    (ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current()).showMessage(request);
}

// Returns true only for a Yes answer. defaultNo gives Yes/No with No as the default; otherwise it
// gives Yes/Cancel with the request's default answer.
bool TBrixoGuideController::ask(int kind, const QString &text, bool defaultNo) const
{
    platform::MessageRequest request;
    request.kind = MessageKind(kind);
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    if (defaultNo) {
        request.buttons = platform::MessageButtons::YesNo;
        request.defaultAnswer = MessageAnswer::No;
    } else {
        request.buttons = platform::MessageButtons::YesCancel;
    }
    return (ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current()).showMessage(request) == MessageAnswer::Yes;
}

// ---------------------------------------------------------------------------
// Life

void TBrixoGuideController::FormShow()
{
    // shown_ makes the work below run once, so every outside entry point can call FormShow first
    // without cost.
    if (shown_)
        return;
    shown_ = true;
    if (platform::IniFile *i = ini())
        view_.SetLayout(settings::read(*i, settings::GuideFavoriteWidth),
                        settings::read(*i, settings::GuideFavoriteHeight));
    // The product search page starts reset: no key, offline, and in front.
    if (online_) {
        online_->SetSearchKey(QString());
        online_->SetOnline(false);
        BringToFront(TGuideDisplay::Online);
    }
    loadCategoryTree();
    LoadFavorites();
    // History is cleared after the tree and favourites load, so the back button starts disabled.
    ClearHistory();
    for (TGuideMru list : {TGuideMru::Navi, TGuideMru::Page, TGuideMru::Name})
        view_.SetRecentEntries(list, RecentEntries(list));
}

void TBrixoGuideController::FormActivate()
{
    work_.SetTabCaption(QString::fromUtf8(kCaption));
}

void TBrixoGuideController::FormClose()
{
    // Layout is written even if the window was never shown; a failure is reported and the close
    // goes on.
    if (platform::IniFile *i = ini()) {
        try {
            settings::write(*i, settings::GuideFavoriteWidth, view_.LeftWidth());
            settings::write(*i, settings::GuideFavoriteHeight, view_.FavoritesHeight());
        } catch (const std::exception &e) {
            tell(int(MessageKind::Error), ErrorMessageOf(e));
        }
    }
    // Favourites are saved only after FormShow loaded them, so a window never shown cannot
    // overwrite the file with an empty tree.
    if (shown_) {
        try {
            SaveFavorites();
        } catch (const std::exception &e) {
            tell(int(MessageKind::Error), ErrorMessageOf(e));
        }
    }
    pages_->FormCloseQuery();
    ClearHistory();
}

void TBrixoGuideController::sbtnCloseClick()
{
    work_.CloseTabLater();
}

// ---------------------------------------------------------------------------
// Category tree

void TBrixoGuideController::loadCategoryTree()
{
    // A missing index table gives an empty tree rather than an error. Selection is set straight to
    // node 0 without pushing history, and the tree is collapsed.
    const partstables::TPartsTables t = partstables::OpenPartsTables(pages_->BrixodbFolder());
    tree_ = t.Index->Exists ? TCategoryTree(*t.Index) : TCategoryTree();
    view_.ShowCategoryTree(tree_);
    selected_ = 0;
    view_.SelectCategory(0);
    categoriesExpanded_ = false;
    view_.ExpandCategories(false);
    view_.SetExpandCaption(false, expandCaption(false));
}

// Invalid indexes are ignored. Reselecting the current node pushes nothing, and work=false only
// moves the view.
void TBrixoGuideController::selectCategory(int index, bool work)
{
    if (!tree_.Valid(index))
        return;
    if (index != selected_) {
        // The changing event: the node left is the way back.
        PushHistory(QString::number(selected_), 0, QString());
        selected_ = index;
    }
    view_.SelectCategory(index);
    // With TreeChange off (see ShowPageBreadcrumb), the display does not switch.
    if (work && TreeChange)
        tvBunruiChange();
}

void TBrixoGuideController::tvBunruiChange()
{
    if (!tree_.Valid(selected_))
        return;
    // The tree stays disabled while the display switches and is enabled again at the end.
    view_.SetCategoryTreeEnabled(false);
    const TCategoryNode &node = tree_.Node(selected_);
    // The root, and any node with an online key, go to the product search page (the root with an
    // empty key); other nodes go to the finder. If the needed place is not set, only the
    // breadcrumb changes.
    if (node.IsRoot() || !node.Data.OnlineKey.isEmpty()) {
        if (online_) {
            online_->SetSearchKey(node.IsRoot() ? QString() : node.Data.OnlineKey);
            online_->SetOnline(false);
            BringToFront(TGuideDisplay::Online);
            online_->FocusBrowser();
        }
    } else if (finder_) {
        BringToFront(TGuideDisplay::Finder);
        finder_->ShowNode(selected_);
    }
    view_.SetBreadcrumb(tree_.Breadcrumb(selected_));
    view_.SetCategoryTreeEnabled(true);
}

void TBrixoGuideController::tvBunruiSelect(int index)
{
    selectCategory(index, true);
}

void TBrixoGuideController::tvBunruiClick()
{
    if (TreeChange)
        tvBunruiChange();
}

void TBrixoGuideController::sgdGuideAnchorClick(const QString &anchor)
{
    // A non-numeric anchor becomes -1, which SelTimerTimer drops. The display is brought forward
    // at once, while the selection waits for the timer.
    bool ok = false;
    const int index = anchor.toInt(&ok);
    SelectNode(ok ? index : -1);
    if (anchor == QStringLiteral("0")) {
        if (online_)
            BringToFront(TGuideDisplay::Online);
    } else if (finder_) {
        BringToFront(TGuideDisplay::Finder);
    }
}

void TBrixoGuideController::SelectNode(int Index)
{
    FormShow();
    // Each call overwrites pendingIndex_ and restarts the single-shot timer, so only the latest
    // index is acted on.
    pendingIndex_ = Index;
    selTimer_.start();
}

void TBrixoGuideController::SelTimerTimer()
{
    selTimer_.stop();
    if (pendingIndex_ < 0)
        return;
    // pendingIndex_ is reset to -1 as it is taken, so one timeout acts only once.
    const int index = std::exchange(pendingIndex_, -1);
    // The current node skips selectCategory and reruns the display work directly.
    if (index == selected_)
        tvBunruiClick();
    else
        selectCategory(index, true);
}

void TBrixoGuideController::SelectCategoryByCode(const QString &Code)
{
    FormShow();
    int index = tree_.FindByCode(Code);
    if (index < 0)
        return;
    // A code whose fourth and fifth characters are "00" selects the found node's parent, unless
    // that node is the root.
    if (Code.mid(3, 2) == QStringLiteral("00") && !tree_.Node(index).IsRoot())
        index = tree_.Node(index).Parent;
    // The selection is made without work and tvBunruiChange is then called directly, so the
    // display switches even while TreeChange is off.
    selectCategory(index, false);
    tvBunruiChange();
}

bool TBrixoGuideController::ShowCatalogPage(const QString &Page)
{
    FormShow();
    // The page display comes forward before loading, so it stays in front even when the page is
    // missing and the error is shown.
    BringToFront(TGuideDisplay::Page);
    if (pages_->LoadPage(Page)) {
        pages_->SetPageTitle(pages_->GetPageName(Page));
        return true;
    }
    tell(int(MessageKind::Error), Page + QStringLiteral("ページが見つかりませんでした"));
    return false;
}

void TBrixoGuideController::ShowPageBreadcrumb(const QString &categoryCode)
{
    const int index = tree_.FindByCode(categoryCode);
    // TreeChange is off around the selection, so following a page's category does not replace the
    // page with the finder or online display; history is still pushed. Index 0 or a missing code
    // (-1) leaves the selection alone and shows the root's breadcrumb.
    TreeChange = false;
    if (index > 0)
        selectCategory(index, false);
    TreeChange = true;
    view_.SetBreadcrumb(tree_.Breadcrumb(index > 0 ? index : 0));
}

void TBrixoGuideController::sbtnExpandClick()
{
    categoriesExpanded_ = !categoriesExpanded_;
    view_.ExpandCategories(categoriesExpanded_);
    view_.SetExpandCaption(false, expandCaption(categoriesExpanded_));
}

TGuideDisplay TBrixoGuideController::FrontDisplay() const
{
    return view_.Display();
}

void TBrixoGuideController::BringToFront(TGuideDisplay display)
{
    view_.ShowDisplay(display);
}

// ---------------------------------------------------------------------------
// Back history

void TBrixoGuideController::PushHistory(const QString &key, int kind, const QString &page)
{
    // While navigating_ is set (a back step or a name search), nothing is pushed, so replayed
    // selections do not grow the history; the button state updates either way.
    if (!navigating_)
        history_.push_back({key, kind, page});
    updateBack();
}

void TBrixoGuideController::ClearHistory()
{
    history_.clear();
    updateBack();
}

void TBrixoGuideController::updateBack()
{
    view_.SetBackEnabled(!history_.empty());
}

void TBrixoGuideController::sbtnBackClick()
{
    // A back step is refused while another navigation is running.
    if (navigating_)
        return;
    navigating_ = true;
    try {
        if (!history_.empty()) {
            const THistoryInfo entry = history_.back();
            history_.pop_back();
            // Kind 0 holds a category index as text. Any other kind holds a page anchor and
            // column, and the page they belong to.
            if (entry.Kind == 0) {
                const int index = entry.Key.toInt();
                if (index == selected_)
                    tvBunruiClick();
                else
                    selectCategory(index, true);
            } else {
                QString anchor = entry.Key, column;
                SplitFirst(anchor, QStringLiteral(","), column);
                BringToFront(TGuideDisplay::Page);
                // An entry of another page shows that page first.
                if (entry.Page != pages_->CurrentPage() && pages_->LoadPage(entry.Page))
                    pages_->SetPageTitle(pages_->GetPageName(entry.Page));
                pages_->sgdTopAnchorClick(anchor, column.toInt());
            }
        }
        // The button disables after the last entry is used.
        updateBack();
    } catch (const std::exception &e) {
        tell(int(MessageKind::Error), ErrorMessageOf(e));
    }
    // navigating_ is cleared only after the 50 ms wait, and also after an error, because the catch
    // does not rethrow.
    WaitWithMessages(50);
    navigating_ = false;
}

// ---------------------------------------------------------------------------
// Searches

QStringList TBrixoGuideController::RecentEntries(TGuideMru list) const
{
    // Read fresh from the store on each call, holding at most kMruMax (8) entries.
    return TMruList(mruStore(), MruListKey(GuideMruSection(list)), kMruMax).Items();
}

void TBrixoGuideController::addRecent(TGuideMru list, const QString &entry)
{
    // The entry is added through a temporary list, then the store is read again to refresh the
    // view's list.
    TMruList(mruStore(), MruListKey(GuideMruSection(list)), kMruMax).Add(entry);
    view_.SetRecentEntries(list, RecentEntries(list));
}

void TBrixoGuideController::sbtnFindNaviClick()
{
    // While the match list is open, the button acts as clear: it hides the list, empties the edit
    // and restores the find caption.
    if (matchMode_) {
        matchMode_ = false;
        view_.SetFindNaviCaption(kFind);
        view_.HideMatchList();
        view_.SetNaviCodeText(QString());
        return;
    }
    // The text is trimmed and converted to half-width, and that converted form is what enters the
    // recent list.
    const QString text = ToHalfWidth(TrimBlanks(view_.NaviCodeText()).toString());
    if (text.isEmpty())
        return;
    QStringList matches;
    // Matches are collected only when the text has a '*'. A failed search adds nothing to the
    // recent list.
    if (!pages_->ShowPageOrCode(QString(), text, text.contains(u'*') ? &matches : nullptr))
        return;
    addRecent(TGuideMru::Navi, text);
    // A single match needs no list; two or more open the list and switch the button to clear.
    if (matches.size() > 1) {
        view_.ShowMatchList(matches);
        view_.SetFindNaviCaption(kClear);
        matchMode_ = true;
        cmbTimer_.start();
    }
}

void TBrixoGuideController::MatchListChoose(const QString &code)
{
    view_.SetNaviCodeText(code);
    if (pages_->ShowPageOrCode(QString(), code))
        addRecent(TGuideMru::Navi, code);
}

void TBrixoGuideController::FindNaviCode(const QString &code)
{
    FormShow();
    // A search from outside starts afresh, also while a match list is open.
    if (matchMode_)
        sbtnFindNaviClick();
    view_.SetNaviCodeText(code);
    // With the list closed, this second press runs the search on the new text.
    sbtnFindNaviClick();
}

bool TBrixoGuideController::findPageText()
{
    bool ok = false;
    // A non-number or 0 fails. Otherwise the number is zero-padded to four digits (" 12" becomes
    // "0012"), and the padded form is searched and remembered.
    const int number = TrimBlanks(view_.PageText()).toInt(&ok);
    if (!ok || number == 0)
        return false;
    const QString page = QStringLiteral("%1").arg(number, 4, 10, QChar(u'0'));
    if (!pages_->ShowPageOrCode(page, QString()))
        return false;
    addRecent(TGuideMru::Page, page);
    return true;
}

void TBrixoGuideController::sbtnFindPageClick()
{
    findPageText();
}

bool TBrixoGuideController::FindPage(const QString &page)
{
    FormShow();
    view_.SetPageText(page);
    return findPageText();
}

bool TBrixoGuideController::SelectCategoryAndClick(const QString &code)
{
    FormShow();
    const int index = tree_.FindByCode(code);
    // A code not in the tree returns false. Otherwise the node is selected without work and then
    // clicked, so the display work runs once, and only while TreeChange is on.
    if (index < 0)
        return false;
    selectCategory(index, false);
    tvBunruiClick();
    return true;
}

void TBrixoGuideController::sbtnRuijiClick()
{
    // The button stays disabled until SetRuijiEnabled turns it on again.
    view_.SetRuijiEnabled(false);
    view_.ShowSimilarWindow();
}

void TBrixoGuideController::SetRuijiEnabled(bool enabled)
{
    view_.SetRuijiEnabled(enabled);
}

void TBrixoGuideController::SetRuijiFlashing(bool on)
{
    if (on) {
        timer1_.start();
        return;
    }
    // Stopping runs one more tick; with the timer inactive that tick sets the highlight off, so
    // flashing always ends on the button face.
    timer1_.stop();
    Timer1Timer();
}

void TBrixoGuideController::Timer1Timer()
{
    // The highlight toggles only while the timer is active; when inactive it is forced off.
    highlighted_ = timer1_.isActive() && !highlighted_;
    view_.SetRuijiHighlight(highlighted_);
}

void TBrixoGuideController::sbtnFindNameClick()
{
    const QString text = TrimBlanks(view_.PartsNameText()).toString();
    if (text.isEmpty() || !finder_)
        return;
    // navigating_ is set around the finder's name search so that selections made during it push no
    // back history.
    navigating_ = true;
    const bool found = finder_->FindByName(text);
    navigating_ = false;
    if (found)
        addRecent(TGuideMru::Name, text);
}

void TBrixoGuideController::FindPartsName(const QString &name)
{
    FormShow();
    view_.SetPartsNameText(name);
    sbtnFindNameClick();
}

void TBrixoGuideController::RecentEntryChoose(TGuideMru list, const QString &entry)
{
    switch (list) {
    case TGuideMru::Navi:
        // A recent navi entry leaves the edit unchanged while the match list is open.
        if (!matchMode_)
            view_.SetNaviCodeText(entry);
        break;
    case TGuideMru::Page:
        view_.SetPageText(entry);
        break;
    case TGuideMru::Name:
        view_.SetPartsNameText(entry);
        break;
    }
}

void TBrixoGuideController::OpenDesign(const QString &code)
{
    const TDesignCodeCheck check = CheckDesignCode(code);
    // A check that is neither refused nor accepted does nothing.
    if (check.Outcome == TDesignCodeOutcome::Refused)
        tell(int(MessageKind::Error), check.Error);
    else if (check.Outcome == TDesignCodeOutcome::Accepted)
        work_.OpenOrunForm(check.Code);
}

QString TBrixoGuideController::expandCaption(bool expanded)
{
    return expanded ? QStringLiteral("ツリーを畳む") : QStringLiteral("ツリーを展開");
}
