/*
 * Builds and runs the catalogue navigator widget. buildControls lays out the search rows, the
 * category and favourite trees and a stacked display. The controller is then created over the
 * finished widgets, buildPlaces docks the finder and online search forms into the display, and
 * connectControls routes the controls' signals to the controller. The controller drives the form
 * back through the view methods, which rebuild trees, set texts and switch the display. Tree items
 * carry their category index or favourite id in Qt::UserRole, and that value is the only link
 * between a row and the controller's model.
 */
#include "main/catalogue/UnitBrixoGuide.h"

#include "main/catalogue/GuidePlaces.h"
#include "main/catalogue/GuideWorkLink.h"
#include "main/catalogue/UnitOnlineKensaku.h"
#include "main/catalogue/UnitPartsDisp.h"
#include "main/catalogue/UnitPartsFind.h"
#include "main/catalogue/UnitSerchNaviCode.h"
#include "shared/catalogue/SimilarSearch.h"
#include "main/catalogue/UnitSelNode.h"
#include "main/shell/BrixoWork.h"
#include "platform/UserInterface.h"
#include "shared/widgets/CommKeyFilter.h"

#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// Returns the id stored on the row under pos, or -1 when pos is over empty space, so canDrop and
// drop receive -1 for a drop below the last row.
int TFavoriteTreeWidget::targetAt(const QPoint &pos) const
{
    const QTreeWidgetItem *item = itemAt(pos);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Accepts only drags that started in this same tree and only when canDrop is set and approves the
// target; drags from other widgets are always refused.
void TFavoriteTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    const int target = targetAt(event->position().toPoint());
    if (event->source() == this && canDrop && canDrop(target))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base dropEvent is not called, so the tree never rearranges its own rows. The move is left
// entirely to drop.
void TFavoriteTreeWidget::dropEvent(QDropEvent *event)
{
    const int target = targetAt(event->position().toPoint());
    // With IgnoreAction the drag does not finish as a move, so the tree's drag start does not
    // remove the dragged row afterwards.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() == this && drop)
        drop(target);
    // Dropping may auto-scroll sideways; the view is put back at its left edge.
    horizontalScrollBar()->setValue(0);
}

// Compares the current item before and after the base press handler, which is where a click
// changes the selection. itemClicked, sent after the release, reads the result.
void TCategoryTreeWidget::mousePressEvent(QMouseEvent *event)
{
    const QTreeWidgetItem *before = currentItem();
    QTreeWidget::mousePressEvent(event);
    pressMoved_ = currentItem() != before;
}

namespace {

// Creates a text-only tool button with an object name; the parent widget owns it.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

// The order is required. The controller takes the finished widgets and the work link. buildPlaces
// needs the controller. connectControls needs both the controller and the docked forms.
TfrmBrixoGuide::TfrmBrixoGuide(QWidget *Owner, TBrixoGuideContext context) : TBrixoGuideScreen(Owner)
{
    setWindowTitle(QString::fromUtf8(TBrixoGuideController::kCaption));
    buildControls();
    // qobject_cast gives null when Owner is not a TfrmBrixoWork, and the link is built with that
    // null.
    work_ = std::make_unique<TGuideWorkWindowLink>(*this, qobject_cast<TfrmBrixoWork *>(Owner));
    ctrl_ = std::make_unique<TBrixoGuideController>(std::move(context), *this, *frmPartsDisp, *work_);
    frmPartsDisp->Attach(&ctrl_->Pages(), ctrl_.get());
    buildPlaces();
    connectControls();
}

// Teardown runs in this order while the child widgets still exist. Qt deletes children only later,
// in the QWidget destructor, after places_ is already gone.
TfrmBrixoGuide::~TfrmBrixoGuide()
{
    // The similar-product window is parented to the top-level window rather than this form, so it
    // would outlive the form. It holds a reference to places_ and is deleted first. The QPointer
    // is null if it was never made or is already destroyed.
    if (frmSerchNaviCode)
        delete frmSerchNaviCode.data();
    // The controller drops its pointers to the two form controllers before those forms are
    // deleted.
    ctrl_->SetFinder(nullptr);
    ctrl_->SetOnlineSearch(nullptr);
    // Both forms hold *places_. Deleting them here stops them from outliving it, since places_ is
    // destroyed right after this body.
    delete frmPartsFind;
    delete frmOnlineKensaku;
    // The page form is detached from the controller's pages before the controller is destroyed,
    // which happens before work_.
    frmPartsDisp->Attach(nullptr, nullptr);
    ctrl_.reset();
}

void TfrmBrixoGuide::buildPlaces()
{
    places_ = std::make_unique<TGuidePlaces>(*ctrl_, *this);
    // Fills a placeholder page with a form at zero margins, so the form takes the whole page of
    // the stacked display.
    const auto dock = [](QWidget *place, QWidget *form) {
        auto *layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(form);
    };
    frmPartsFind = new TfrmPartsFind(finderPlace_, *places_, TPartsFindContext{ctrl_->Context().Ui});
    dock(finderPlace_, frmPartsFind);
    TOnlineKensakuContext online;
    online.Ui = ctrl_->Context().Ui;
    frmOnlineKensaku = new TfrmOnlineKensaku(onlinePlace_, *places_, online);
    dock(onlinePlace_, frmOnlineKensaku);
    // The places object and the controller both get the online form's controller; the controller
    // also gets the finder's.
    places_->SetOnlineSearch(&frmOnlineKensaku->Controller());
    ctrl_->SetFinder(&frmPartsFind->Controller());
    ctrl_->SetOnlineSearch(&frmOnlineKensaku->Controller());
}

// The left pane holds the back and close buttons, the three search rows, the similar-search panel,
// the progress bar and a vertical splitter of categories over favourites. The right pane holds the
// breadcrumb over the stacked display.
void TfrmBrixoGuide::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    leftSplit_ = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(leftSplit_);

    auto *left = new QWidget(leftSplit_);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    sbtnBack = toolButton(left, "sbtnBack", QStringLiteral("戻る"));
    sbtnBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    sbtnBack->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbtnBack->setEnabled(false);
    sbtnClose = toolButton(left, "sbtnClose", QStringLiteral("閉じる"));
    top->addWidget(sbtnBack);
    top->addStretch();
    top->addWidget(sbtnClose);
    leftLayout->addLayout(top);

    // Adds one labelled edit plus a search button whose side arrow opens a menu, which later holds
    // recent entries. The returned row is not used by the callers.
    const auto searchRow = [&](QLineEdit *&edit, QToolButton *&button, const char *editName, const char *buttonName,
                               const QString &label, int maxLength, const QString &hint) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(label, left));
        edit = new QLineEdit(left);
        edit->setObjectName(QLatin1String(editName));
        edit->setMaxLength(maxLength);
        edit->setToolTip(hint);
        row->addWidget(edit, 1);
        button = toolButton(left, buttonName, QStringLiteral("検索"));
        button->setPopupMode(QToolButton::MenuButtonPopup);
        row->addWidget(button);
        leftLayout->addLayout(row);
        return row;
    };
    searchRow(edtNaviCode, sbtnFindNavi, "edtNaviCode", "sbtnFindNavi", QStringLiteral("ナビCode"), 12,
              QStringLiteral("末尾の＊で前方一致、先頭の＊で部分一致の検索をします"));
    searchRow(edtPage, sbtnFindPage, "edtPage", "sbtnFindPage", QStringLiteral("ページ"), 4,
              QStringLiteral("ページを入力します（半角数字）"));
    // The page field only takes digits, matching its four-character limit.
    KeyCharFilter::install(edtPage, KeyCharKind::Number);
    searchRow(
        edtPartsName, sbtnFindName, "edtPartsName", "sbtnFindName", QStringLiteral("商品名"), 80,
        QStringLiteral("常に部分一致検索となります（検索では、ひらがな、カタカナの区別をしません）"));
    plRuiji = new QFrame(left);
    plRuiji->setObjectName(QStringLiteral("plRuiji"));
    // Needed so that the Window colour set by SetRuijiHighlight is actually painted behind the
    // button.
    plRuiji->setAutoFillBackground(true);
    auto *ruijiLayout = new QHBoxLayout(plRuiji);
    ruijiLayout->setContentsMargins(3, 3, 3, 3);
    sbtnRuiji = toolButton(plRuiji, "sbtnRuiji", QStringLiteral("類似商品検索"));
    ruijiLayout->addWidget(sbtnRuiji, 1);
    // The similar products need the program's similar-product search.
    plRuiji->setVisible(bool(NewSimilarSearch()));
    leftLayout->addWidget(plRuiji);
    ProgressBar = new QProgressBar(left);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    leftLayout->addWidget(ProgressBar);
    // Hidden until ShowMatchList moves it over the navi-code edit.
    cbxNaviMatch = new QComboBox(left);
    cbxNaviMatch->setObjectName(QStringLiteral("cbxNaviMatch"));
    cbxNaviMatch->hide();
    // The two arrays are index-aligned: Navi goes with the navi search button, Page with the page
    // button and Name with the name button.
    const TGuideMru lists[] = {TGuideMru::Navi, TGuideMru::Page, TGuideMru::Name};
    QToolButton *buttons[] = {sbtnFindNavi, sbtnFindPage, sbtnFindName};
    for (int i = 0; i < 3; ++i) {
        auto *menu = new QMenu(buttons[i]);
        buttons[i]->setMenu(menu);
        mruMenus_[lists[i]] = menu;
    }

    treeSplit_ = new QSplitter(Qt::Vertical, left);
    leftLayout->addWidget(treeSplit_, 1);
    auto *categories = new QWidget(treeSplit_);
    auto *catLayout = new QVBoxLayout(categories);
    catLayout->setContentsMargins(0, 0, 0, 0);
    sbtnExpand = toolButton(categories, "sbtnExpand", QStringLiteral("ツリーを展開"));
    catLayout->addWidget(sbtnExpand);
    tvBunrui = new TCategoryTreeWidget(categories);
    tvBunrui->setObjectName(QStringLiteral("tvBunrui"));
    tvBunrui->setHeaderHidden(true);
    catLayout->addWidget(tvBunrui, 1);

    auto *favorites = new QWidget(treeSplit_);
    auto *favLayout = new QVBoxLayout(favorites);
    favLayout->setContentsMargins(0, 0, 0, 0);
    // Two rows, so that the six buttons fit the left area's own width.
    auto *favButtons = new QHBoxLayout;
    auto *favButtons2 = new QHBoxLayout;
    sbtnNewFolder = toolButton(favorites, "sbtnNewFolder", QStringLiteral("フォルダー作成"));
    sbtnRename = toolButton(favorites, "sbtnRename", QStringLiteral("名前の変更"));
    sbtnMove = toolButton(favorites, "sbtnMove", QStringLiteral("移動"));
    sbtnDelete = toolButton(favorites, "sbtnDelete", QStringLiteral("削除"));
    sbtnAllDelete = toolButton(favorites, "sbtnAllDelete", QStringLiteral("全削除"));
    sbtnExpand2 = toolButton(favorites, "sbtnExpand2", QStringLiteral("ツリーを展開"));
    for (QToolButton *b : {sbtnNewFolder, sbtnRename, sbtnMove})
        favButtons->addWidget(b);
    for (QToolButton *b : {sbtnDelete, sbtnAllDelete, sbtnExpand2})
        favButtons2->addWidget(b);
    favButtons->addStretch();
    favButtons2->addStretch();
    favLayout->addLayout(favButtons);
    favLayout->addLayout(favButtons2);
    tvFavorite = new TFavoriteTreeWidget(favorites);
    tvFavorite->setObjectName(QStringLiteral("tvFavorite"));
    tvFavorite->setHeaderHidden(true);
    tvFavorite->setDragEnabled(true);
    tvFavorite->setAcceptDrops(true);
    tvFavorite->setDropIndicatorShown(true);
    tvFavorite->setDragDropMode(QAbstractItemView::InternalMove);
    // Renaming starts only through EditFavorite, never from a click or key press.
    tvFavorite->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // customContextMenuRequested is emitted, and connectControls answers it with popFavo.
    tvFavorite->setContextMenuPolicy(Qt::CustomContextMenu);
    favLayout->addWidget(tvFavorite, 1);
    popFavo = new QMenu(tvFavorite);
    popFavo->setObjectName(QStringLiteral("popFavo"));

    auto *right = new QWidget(leftSplit_);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    sgdGuide = new QLabel(right);
    sgdGuide->setObjectName(QStringLiteral("sgdGuide"));
    sgdGuide->setTextFormat(Qt::RichText);
    sgdGuide->setFrameShape(QFrame::StyledPanel);
    sgdGuide->setMinimumHeight(24);
    rightLayout->addWidget(sgdGuide);
    // The page order does not matter: Place and Display map each display kind to its widget
    // directly.
    frmDisplay = new QStackedWidget(right);
    frmDisplay->setObjectName(QStringLiteral("frmDisplay"));
    onlinePlace_ = new QWidget(frmDisplay);
    onlinePlace_->setObjectName(QStringLiteral("plOnlineKensaku"));
    finderPlace_ = new QWidget(frmDisplay);
    finderPlace_->setObjectName(QStringLiteral("plPartsFind"));
    frmPartsDisp = new TfrmPartsDisp(frmDisplay);
    frmDisplay->addWidget(onlinePlace_);
    frmDisplay->addWidget(finderPlace_);
    frmDisplay->addWidget(frmPartsDisp);
    rightLayout->addWidget(frmDisplay, 1);
    // Extra width goes to the right pane.
    leftSplit_->setStretchFactor(1, 1);
    // A new height goes to the categories: the favourites keep theirs.
    treeSplit_->setStretchFactor(0, 1);
}

// The Enter key in each edit runs the same handler as its search button.
void TfrmBrixoGuide::connectControls()
{
    TBrixoGuideController *c = ctrl_.get();
    connect(sbtnBack, &QToolButton::clicked, c, &TBrixoGuideController::sbtnBackClick);
    connect(sbtnClose, &QToolButton::clicked, c, &TBrixoGuideController::sbtnCloseClick);
    connect(sbtnFindNavi, &QToolButton::clicked, c, &TBrixoGuideController::sbtnFindNaviClick);
    connect(edtNaviCode, &QLineEdit::returnPressed, c, &TBrixoGuideController::sbtnFindNaviClick);
    connect(sbtnFindPage, &QToolButton::clicked, c, &TBrixoGuideController::sbtnFindPageClick);
    connect(edtPage, &QLineEdit::returnPressed, c, &TBrixoGuideController::sbtnFindPageClick);
    connect(sbtnFindName, &QToolButton::clicked, c, &TBrixoGuideController::sbtnFindNameClick);
    connect(edtPartsName, &QLineEdit::returnPressed, c, &TBrixoGuideController::sbtnFindNameClick);
    // The controller receives the chosen code's text, not its index.
    connect(cbxNaviMatch, &QComboBox::activated, c,
            [this, c](int index) { c->MatchListChoose(cbxNaviMatch->itemText(index)); });
    for (const auto &[list, menu] : mruMenus_)
        connect(menu, &QMenu::triggered, c, [c, list = list](QAction *a) { c->RecentEntryChoose(list, a->text()); });
    connect(sbtnExpand, &QToolButton::clicked, c, &TBrixoGuideController::sbtnExpandClick);
    connect(sbtnRuiji, &QToolButton::clicked, c, &TBrixoGuideController::sbtnRuijiClick);
    connect(sgdGuide, &QLabel::linkActivated, c, &TBrixoGuideController::sgdGuideAnchorClick);

    // quiet_ drops the change signals raised while the form rebuilds or selects rows itself, so
    // only user moves reach the controller.
    connect(tvBunrui, &QTreeWidget::currentItemChanged, c, [this, c](QTreeWidgetItem *item) {
        if (!quiet_ && item)
            c->tvBunruiSelect(item->data(0, Qt::UserRole).toInt());
    });
    // A click that moved the selection already ran tvBunruiSelect through currentItemChanged. Only
    // a click on the already current row calls tvBunruiClick. Keyboard moves only send
    // currentItemChanged.
    connect(tvBunrui, &QTreeWidget::itemClicked, c, [this, c] {
        if (!tvBunrui->PressMovedSelection())
            c->tvBunruiClick();
    });

    connect(tvFavorite, &QTreeWidget::currentItemChanged, c, [this, c](QTreeWidgetItem *item) {
        if (!quiet_ && item)
            c->tvFavoriteSelect(item->data(0, Qt::UserRole).toInt());
    });
    // Not guarded by quiet_. A click that also changes the current row reaches tvFavoriteSelect
    // through both connections.
    connect(tvFavorite, &QTreeWidget::itemClicked, c, [c](QTreeWidgetItem *item) {
        c->tvFavoriteSelect(item->data(0, Qt::UserRole).toInt());
        c->tvFavoriteClick();
    });
    // itemChanged fires for any data change on a row, including ShowFavorites filling it, hence
    // the guard. Outside it, this carries a finished rename.
    connect(tvFavorite, &QTreeWidget::itemChanged, c, [this, c](QTreeWidgetItem *item) {
        if (!quiet_)
            c->tvFavoriteEdited(item->data(0, Qt::UserRole).toInt(), item->text(0));
    });
    // One lambda per signal. Comparing the captured member pointer tells expand (true) from
    // collapse (false).
    for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
        connect(tvFavorite, signal, c, [this, c, signal](QTreeWidgetItem *item) {
            if (!quiet_)
                c->tvFavoriteExpanded(item->data(0, Qt::UserRole).toInt(), signal == &QTreeWidget::itemExpanded);
        });
    tvFavorite->canDrop = [c](int target) { return c->CanDropFavorite(target); };
    tvFavorite->drop = [c](int target) { c->DropFavorite(target); };
    connect(sbtnNewFolder, &QToolButton::clicked, c, &TBrixoGuideController::sbtnNewFolderClick);
    connect(sbtnRename, &QToolButton::clicked, c, &TBrixoGuideController::sbtnRenameClick);
    connect(sbtnMove, &QToolButton::clicked, c, &TBrixoGuideController::sbtnMoveClick);
    connect(sbtnDelete, &QToolButton::clicked, c, &TBrixoGuideController::sbtnDeleteClick);
    connect(sbtnAllDelete, &QToolButton::clicked, c, &TBrixoGuideController::sbtnAllDeleteClick);
    connect(sbtnExpand2, &QToolButton::clicked, c, &TBrixoGuideController::sbtnExpand2Click);
    // The menu order here (new folder, rename, move, delete) is the order SetFavoriteActions
    // relies on when it enables the actions by position.
    const std::pair<const char *, void (TBrixoGuideController::*)()> menu[] = {
        {"ﾌｫﾙﾀﾞｰ作成", &TBrixoGuideController::sbtnNewFolderClick},
        {"名前の変更", &TBrixoGuideController::sbtnRenameClick},
        {"移動", &TBrixoGuideController::sbtnMoveClick},
        {"削除", &TBrixoGuideController::sbtnDeleteClick}};
    for (const auto &[caption, handler] : menu)
        connect(popFavo->addAction(QString::fromUtf8(caption)), &QAction::triggered, c,
                [c, handler = handler] { (c->*handler)(); });
    // A right-click on a row makes it current and tells the controller before the menu opens. On
    // empty space the menu acts on the existing selection.
    connect(tvFavorite, &QWidget::customContextMenuRequested, this, [this, c](const QPoint &pos) {
        if (QTreeWidgetItem *item = tvFavorite->itemAt(pos)) {
            tvFavorite->setCurrentItem(item);
            c->tvFavoriteSelect(item->data(0, Qt::UserRole).toInt());
        }
        popFavo->popup(tvFavorite->viewport()->mapToGlobal(pos + QPoint(0, 4)));
    });
}

// Page, like any value not listed, maps to the catalogue page form.
QWidget *TfrmBrixoGuide::Place(TGuideDisplay display) const
{
    switch (display) {
    case TGuideDisplay::Online:
        return onlinePlace_;
    case TGuideDisplay::Finder:
        return finderPlace_;
    case TGuideDisplay::Page:
        break;
    }
    return frmPartsDisp;
}

// The controller gets both FormShow and FormActivate on every show, not just the first.
void TfrmBrixoGuide::showEvent(QShowEvent *event)
{
    TBrixoGuideScreen::showEvent(event);
    ctrl_->FormShow();
    ctrl_->FormActivate();
}

// The controller closes first; the similar window, if it still exists, is closed after it.
void TfrmBrixoGuide::FormClose()
{
    ctrl_->FormClose();
    if (frmSerchNaviCode)
        frmSerchNaviCode->close();
}

void TfrmBrixoGuide::SelectNode(int Index)
{
    ctrl_->SelectNode(Index);
}

void TfrmBrixoGuide::FindNaviCode(const QString &code)
{
    ctrl_->FindNaviCode(code);
}

void TfrmBrixoGuide::FindPartsName(const QString &name)
{
    ctrl_->FindPartsName(name);
}

void TfrmBrixoGuide::SelectCategoryByCode(const QString &code)
{
    ctrl_->SelectCategoryByCode(code);
}

bool TfrmBrixoGuide::ShowCatalogPage(const QString &page)
{
    return ctrl_->ShowCatalogPage(page);
}

void TfrmBrixoGuide::ShowSimilarSearch()
{
    ctrl_->sbtnRuijiClick();
}

// Rows are made in index order and attached to categoryItems_[Parent], so each node's parent must
// come before it. For example, node 3 with Parent 1 needs row 1 to exist already. The row's
// UserRole holds i, and categoryItems_[i] maps the index back to the row.
void TfrmBrixoGuide::ShowCategoryTree(const TCategoryTree &tree)
{
    // clear() and the new rows emit currentItemChanged; quiet_ keeps those from reaching the
    // controller.
    quiet_ = true;
    tvBunrui->clear();
    categoryItems_.clear();
    for (int i = 0; i < tree.Count(); ++i) {
        const TCategoryNode &node = tree.Node(i);
        auto *item = node.IsRoot() ? new QTreeWidgetItem(tvBunrui) : new QTreeWidgetItem(categoryItems_[size_t(node.Parent)]);
        item->setText(0, node.Text);
        item->setData(0, Qt::UserRole, i);
        item->setIcon(0, style()->standardIcon(node.IsRoot() ? QStyle::SP_DriveNetIcon : QStyle::SP_DirClosedIcon));
        categoryItems_.push_back(item);
    }
    quiet_ = false;
}

// An index out of range is ignored. The move is done quietly, so the controller's own choice does
// not come back to it as tvBunruiSelect.
void TfrmBrixoGuide::SelectCategory(int index)
{
    if (index < 0 || index >= int(categoryItems_.size()))
        return;
    quiet_ = true;
    tvBunrui->setCurrentItem(categoryItems_[size_t(index)]);
    tvBunrui->scrollToItem(categoryItems_[size_t(index)]);
    quiet_ = false;
}

void TfrmBrixoGuide::SetCategoryTreeEnabled(bool enabled)
{
    tvBunrui->setEnabled(enabled);
}

// With all false, the tree collapses, then the first top-level row and its direct children open,
// leaving two levels visible. Only the first top-level row is handled.
void TfrmBrixoGuide::ExpandCategories(bool all)
{
    if (all) {
        tvBunrui->expandAll();
    } else {
        tvBunrui->collapseAll();
        if (QTreeWidgetItem *root = tvBunrui->topLevelItem(0)) {
            root->setExpanded(true);
            for (int i = 0; i < root->childCount(); ++i)
                root->child(i)->setExpanded(true);
        }
    }
    tvBunrui->scrollToTop();
}

void TfrmBrixoGuide::SetExpandCaption(bool favorites, const QString &caption)
{
    (favorites ? sbtnExpand2 : sbtnExpand)->setText(caption);
}

// A depth-first walk over every row. It returns the first row whose UserRole equals id, or nullptr
// when none does.
QTreeWidgetItem *TfrmBrixoGuide::favoriteItem(int id) const
{
    for (QTreeWidgetItemIterator it(tvFavorite); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    return nullptr;
}

// Rebuilds the whole tree from the model's top nodes down. selected becomes the current row only
// if a row with that id exists.
void TfrmBrixoGuide::ShowFavorites(const TFavoritesTree &tree, int selected)
{
    quiet_ = true;
    tvFavorite->clear();
    std::function<void(int, QTreeWidgetItem *)> add = [&](int id, QTreeWidgetItem *parent) {
        const TFavoriteNode *n = tree.Node(id);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvFavorite);
        item->setText(0, n->Text);
        item->setData(0, Qt::UserRole, id);
        const QStyle::StandardPixmap icon = n->Kind == TFavoriteKind::Root     ? QStyle::SP_DirHomeIcon
                                            : n->Kind == TFavoriteKind::Folder ? QStyle::SP_DirIcon
                                                                               : QStyle::SP_FileIcon;
        item->setIcon(0, style()->standardIcon(icon));
        // Every row can be dragged and dropped on. Root and folder rows are editable; leaf rows
        // are not.
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (n->Kind != TFavoriteKind::Leaf)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        for (int child : n->Children)
            add(child, item);
        item->setExpanded(n->Expanded);
    };
    for (int id : tree.TopNodes())
        add(id, nullptr);
    if (QTreeWidgetItem *item = favoriteItem(selected)) {
        tvFavorite->setCurrentItem(item);
        tvFavorite->scrollToItem(item);
    }
    tvFavorite->horizontalScrollBar()->setValue(0);
    quiet_ = false;
}

void TfrmBrixoGuide::EditFavorite(int id)
{
    if (QTreeWidgetItem *item = favoriteItem(id))
        tvFavorite->editItem(item);
}

// The popup actions are in the order new folder, rename, move, delete. The states array reorders
// the arguments to match, since remove comes before move in the signature. The loop stops at four
// or at the action count.
void TfrmBrixoGuide::SetFavoriteActions(bool newFolder, bool rename, bool remove, bool move)
{
    sbtnNewFolder->setEnabled(newFolder);
    sbtnRename->setEnabled(rename);
    sbtnDelete->setEnabled(remove);
    sbtnMove->setEnabled(move);
    const QList<QAction *> actions = popFavo->actions();
    const bool states[] = {newFolder, rename, move, remove};
    for (int i = 0; i < actions.size() && i < 4; ++i)
        actions[i]->setEnabled(states[i]);
}

void TfrmBrixoGuide::SetFavoritesEnabled(bool enabled)
{
    tvFavorite->setEnabled(enabled);
}

// Runs the node-choice dialog modally through the platform's UI. The tree's horizontal scroll is
// reset to the left edge afterwards.
void TfrmBrixoGuide::RunSelNode(const TFavoritesTree &tree, const std::function<bool(int target)> &choose)
{
    TfrmSelNode dialog(tree, choose, this);
    platform::UserInterface::current().runDialog(dialog);
    tvFavorite->horizontalScrollBar()->setValue(0);
}

void TfrmBrixoGuide::SetBreadcrumb(const QString &html)
{
    sgdGuide->setText(html);
}

void TfrmBrixoGuide::ShowDisplay(TGuideDisplay display)
{
    frmDisplay->setCurrentWidget(Place(display));
}

// Any widget other than the two placeholders counts as the page display.
TGuideDisplay TfrmBrixoGuide::Display() const
{
    if (frmDisplay->currentWidget() == onlinePlace_)
        return TGuideDisplay::Online;
    if (frmDisplay->currentWidget() == finderPlace_)
        return TGuideDisplay::Finder;
    return TGuideDisplay::Page;
}

void TfrmBrixoGuide::SetBackEnabled(bool enabled)
{
    sbtnBack->setEnabled(enabled);
}

QString TfrmBrixoGuide::NaviCodeText() const
{
    return edtNaviCode->text();
}

void TfrmBrixoGuide::SetNaviCodeText(const QString &text)
{
    edtNaviCode->setText(text);
}

QString TfrmBrixoGuide::PageText() const
{
    return edtPage->text();
}

void TfrmBrixoGuide::SetPageText(const QString &text)
{
    edtPage->setText(text);
}

QString TfrmBrixoGuide::PartsNameText() const
{
    return edtPartsName->text();
}

void TfrmBrixoGuide::SetPartsNameText(const QString &text)
{
    edtPartsName->setText(text);
}

void TfrmBrixoGuide::SetFindNaviCaption(const QString &caption)
{
    sbtnFindNavi->setText(caption);
}

// The combo box is moved into the edit's parent with the edit's geometry, so it covers the edit
// exactly. raise() puts it above the edit. With an empty list it shows blank.
void TfrmBrixoGuide::ShowMatchList(const QStringList &codes)
{
    cbxNaviMatch->clear();
    cbxNaviMatch->addItems(codes);
    cbxNaviMatch->setCurrentIndex(0);
    cbxNaviMatch->setParent(edtNaviCode->parentWidget());
    cbxNaviMatch->setGeometry(edtNaviCode->geometry());
    cbxNaviMatch->show();
    cbxNaviMatch->raise();
}

void TfrmBrixoGuide::HideMatchList()
{
    cbxNaviMatch->clear();
    cbxNaviMatch->hide();
}

// Opens the list only while ShowMatchList has it shown.
void TfrmBrixoGuide::DropDownMatchList()
{
    if (!cbxNaviMatch->isVisible())
        return;
    cbxNaviMatch->setFocus();
    cbxNaviMatch->showPopup();
}

void TfrmBrixoGuide::SetRecentEntries(TGuideMru list, const QStringList &entries)
{
    // at() throws std::out_of_range for a list not among the three mapped in buildControls.
    QMenu *menu = mruMenus_.at(list);
    menu->clear();
    for (const QString &entry : entries)
        menu->addAction(entry);
}

// value(0) yields 0 if the splitter reports no sizes.
int TfrmBrixoGuide::LeftWidth() const
{
    return leftSplit_->sizes().value(0);
}

int TfrmBrixoGuide::FavoritesHeight() const
{
    return treeSplit_->sizes().value(1);
}

void TfrmBrixoGuide::SetLayout(int leftWidth, int favoritesHeight)
{
    // Once the splitters have their sizes (the first show lays them out).
    // The panes share what the handle leaves: sizes summing to the whole
    // splitter would be scaled down, both panes losing part of the handle,
    // and the smaller value would be written back at the close.
    const auto apply = [this, leftWidth, favoritesHeight] {
        const int width = leftSplit_->width() - leftSplit_->handleWidth();
        leftSplit_->setSizes({leftWidth, std::max(width - leftWidth, 400)});
        const int height = treeSplit_->height() - treeSplit_->handleWidth();
        treeSplit_->setSizes({std::max(height - favoritesHeight, 200), favoritesHeight});
    };
    // For example, a splitter 1000 wide with a 5-pixel handle leaves 995: leftWidth 300 gives
    // {300, 695}. leftWidth 800 gives {800, 400}, because of the 400 floor on the right pane. The
    // same holds for heights, with a floor of 200 for the categories.
    apply();
    // Runs again once the event loop is back, after the first show has laid the splitters out.
    QTimer::singleShot(0, this, apply);
}

// A negative maximum becomes 0, and position is clamped into range. For example, position 12 with
// maximum 10 shows 10. A maximum of 0 gives the range 0..0, which QProgressBar shows as a busy
// bar. When hiding, the range is left untouched.
void TfrmBrixoGuide::ShowProgress(bool visible, int position, int maximum)
{
    if (visible) {
        ProgressBar->setRange(0, std::max(0, maximum));
        ProgressBar->setValue(std::clamp(position, 0, std::max(0, maximum)));
    }
    ProgressBar->setVisible(visible);
}

void TfrmBrixoGuide::SetRuijiEnabled(bool enabled)
{
    sbtnRuiji->setEnabled(enabled);
}

// The normal colour is the style's standard button colour, not the palette the frame had before.
void TfrmBrixoGuide::SetRuijiHighlight(bool yellow)
{
    QPalette palette = plRuiji->palette();
    palette.setColor(QPalette::Window, yellow ? QColor(Qt::yellow) : plRuiji->style()->standardPalette().color(QPalette::Button));
    plRuiji->setPalette(palette);
}

// Null before the first ShowSimilarWindow and once the window object has been destroyed.
TfrmSerchNaviCode *TfrmBrixoGuide::SerchNaviCode() const
{
    return static_cast<TfrmSerchNaviCode *>(frmSerchNaviCode.data());
}

// Created lazily, once, as a separate window under the top-level window, with the controller's UI,
// ini and recent-entry store. Later calls just bring it forward.
void TfrmBrixoGuide::ShowSimilarWindow()
{
    if (!frmSerchNaviCode) {
        TSerchNaviCodeContext context;
        context.Ui = ctrl_->Context().Ui;
        context.Ini = ctrl_->Context().Ini;
        context.MruStore = ctrl_->Context().MruStore;
        frmSerchNaviCode = new TfrmSerchNaviCode(*places_, window(), context);
    }
    frmSerchNaviCode->show();
    frmSerchNaviCode->raise();
    frmSerchNaviCode->activateWindow();
}

// The context function is called once per new navigator; if unset, a default-constructed context
// is used. The open request is ignored.
void AddBrixoGuideScreen(TBrixoJobScreens &screens, std::function<TBrixoGuideContext()> context)
{
    screens.Add(TBrixoScreen::BrixoGuide, [context](const TBrixoOpenRequest &, QWidget *owner) -> TBrixoCustomForm * {
        return new TfrmBrixoGuide(owner, context ? context() : TBrixoGuideContext{});
    });
}
