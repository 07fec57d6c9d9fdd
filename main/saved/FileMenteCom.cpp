/*
 * Builds and runs the saved-parts maintenance form, a template made for two screens. The form has
 * a folder tree with a tool bar and a pop-up, a parts list that does its own check-box hit
 * testing, key forwarding and drags, a two-pixel web view, and a favourites menu. The constructor
 * builds the widgets. AttachController gives the list the controller's model and selection and
 * wires the controls to it; DetachController clears the list's callbacks and model. Drops on the
 * tree go through eventFilter, and the controller's drop commands run only after the drag has
 * ended. The remaining methods let the controller set paths, counts, column layout, tree width,
 * favourites and command visibility.
 */
#include "main/saved/FileMenteCom.h"
#include "ui_FileMenteCom.h"

#include "main/saved/SavedWorkLink.h"
#include "main/settings/SaveFolderList.h"
#include "main/settings/UnitSetSaveFolder.h"
#include "main/shell/BrixoWork.h"
#include "shared/web/WebProfile.h"
#include "shared/web/ZorBrowserHost.h"
#include "shared/widgets/HeaderLayout.h"
#include "shared/widgets/ShellFolderTree.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineView>

namespace filementecom {

// A favourite's caption as a menu shows it: "&" stays a character.
QString menuText(const QString &caption)
{
    // The copy is needed because replace works in place and caption is const; a single "&" would
    // mark a menu shortcut, so "A&B" becomes "A&&B" and is shown as "A&B".
    return QString(caption).replace(u'&', QStringLiteral("&&"));
}

// The favourite items follow the menu's three fixed items.
constexpr int kFixedFavoriteItems = 3;

} // namespace filementecom

// ------------------------------------------------------------- parts list

int TPartsListView::checkBoxRowAt(const QPoint &point)
{
    // Returns the row whose check area holds the point, or -1 when the point is off an item, off
    // column 0, or on an item that cannot be checked.
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || index.column() != 0 || !(model()->flags(index) & Qt::ItemIsUserCheckable))
        return -1;
    // The option is set up as the view would draw the item, so the style reports where it places
    // the check indicator within the item's rect.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    // Left of the row's label counts as its box, as the list always did.
    const QRect left(option.rect.left(), option.rect.top(), box.right() - option.rect.left() + 1, option.rect.height());
    return left.contains(point) ? index.row() : -1;
}

void TPartsListView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button is hit tested; any other button goes to the table as usual.
    const int row = event->button() == Qt::LeftButton ? checkBoxRowAt(event->position().toPoint()) : -1;
    // Remembered so that the release belonging to this press is swallowed as well.
    pressedOnBox_ = row >= 0;
    if (row >= 0) {
        // The callback may be null, because DetachController clears it.
        if (CheckBoxPressed)
            CheckBoxPressed(row);
        // The table never sees this press, so a click on a box toggles the mark without changing
        // the selection or the current row.
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TPartsListView::mouseReleaseEvent(QMouseEvent *event)
{
    // This pairs with a press or double click taken on a box; the flag is reset so the next
    // release is handled normally.
    if (pressedOnBox_) {
        pressedOnBox_ = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void TPartsListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a double click on a box is one more click on it,
    // once: by its press when that came, else here.
    const int row = event->button() == Qt::LeftButton ? checkBoxRowAt(event->position().toPoint()) : -1;
    // Trace of a double click on a box: the press toggles and sets the flag, the release clears
    // it, this event toggles again because the flag is clear, and the final release is swallowed.
    // The mark ends up where it started.
    if (row >= 0) {
        if (!pressedOnBox_ && CheckBoxPressed)
            CheckBoxPressed(row);
        pressedOnBox_ = true;
        // Because the event is accepted here, the table emits no doubleClicked, so a double click
        // on a box never reaches lvPartsListDblClick.
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TPartsListView::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    // The callback sets handled; once connected, that value is the result of the controller's
    // ListKeyPress.
    if (KeyPressed)
        KeyPressed(event->key(), event->modifiers(), handled);
    // Keys the controller takes never reach the table's own navigation.
    if (handled) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The supported actions passed in are ignored in favour of the fixed set below.
void TPartsListView::startDrag(Qt::DropActions)
{
    if (!selectionModel() || !selectionModel()->hasSelection())
        return;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    // The data is only the format with an empty payload; eventFilter checks the format alone and
    // passes no data to DropOn.
    data->setData(QString::fromLatin1(kSavedPartsMimeType), QByteArray());
    drag->setMimeData(data);
    // Move is the default action; eventFilter turns a drop with Ctrl held into a copy. exec runs
    // until the drag ends.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

// ------------------------------------------------------------------- form

template <class Screen>
TfrmFileMenteComm<Screen>::TfrmFileMenteComm(QWidget *Owner, const TBrixoJobFactory *jobs)
    : Screen(Owner), ui_(std::make_unique<Ui::TfrmFileMenteComm>()), dialogs_(this), jobs_(jobs)
{
    // This must come first, because every build step uses widgets made by setupUi.
    ui_->setupUi(this);
    // qobject_cast gives null when Owner is not a TfrmBrixoWork.
    work_ = std::make_unique<TSavedPartsWorkWindowLink>(*this, qobject_cast<TfrmBrixoWork *>(Owner), jobs);
    buildTree();
    buildList();
    buildBrowser();
    // This must follow buildTree, which makes ToolBar1, the bar this step fills.
    buildMenus();
    // The right pane takes all extra width, so the tree keeps its size when the form is resized.
    ui_->splMain->setStretchFactor(1, 1);
    ui_->splMain->setSizes({treeWidth_, 700});
}

// Defined here, where the Ui class is complete, because unique_ptr's deleter needs the complete
// type.
template <class Screen> TfrmFileMenteComm<Screen>::~TfrmFileMenteComm() = default;

template <class Screen> void TfrmFileMenteComm<Screen>::buildTree()
{
    ToolBar1 = new QToolBar(ui_->plTree);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setIconSize(QSize(16, 16));
    // Index 0 puts the tool bar above the tree.
    ui_->layTree->insertWidget(0, ToolBar1);

    // The folder dialogs' tree: folders are renamed in place (F2), a new one
    // starts in its name editor.
    PTShellTree = ui_->PTShellTree;
    // ShellModel converts between tree indexes and paths in every later step.
    ShellModel = PTShellTree->Model();
    PTShellTree->setSelectionMode(QAbstractItemView::SingleSelection);
    PTShellTree->setRootIndex(ShellModel->index(QStringLiteral("/")));
}

template <class Screen> void TfrmFileMenteComm<Screen>::buildList()
{
    // The list is made in code as the TPartsListView subclass and placed first in layList.
    lvPartsList = new TPartsListView(ui_->plRight);
    lvPartsList->setObjectName(QStringLiteral("lvPartsList"));
    lvPartsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPartsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells cannot be edited; check marks change only through the list's mouse handling.
    lvPartsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPartsList->setShowGrid(true);
    lvPartsList->setWordWrap(false);
    // The custom menu signal is routed in connectControls to listMenu_.
    lvPartsList->setContextMenuPolicy(Qt::CustomContextMenu);
    lvPartsList->verticalHeader()->hide();
    // Row height is the font height plus 6, so a 14 px font gives 20 px rows.
    lvPartsList->verticalHeader()->setDefaultSectionSize(lvPartsList->fontMetrics().height() + 6);
    // Moving a column emits sectionMoved, which connectControls routes to ColumnsMoved.
    lvPartsList->horizontalHeader()->setSectionsMovable(true);
    lvPartsList->horizontalHeader()->setHighlightSections(false);
    // Captions from the left, so that a sort mark in front stays in sight.
    lvPartsList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvPartsList->setStatusTip(QStringLiteral("Ctrl+A：全選択　Ctrl+Q：全選択解除　Ctrl+C：コピー　Ctrl+X：切り取り　Ctrl+V：貼り付け"));
    ui_->layList->insertWidget(0, lvPartsList, 1);
    // The list takes the height the sheet leaves.
    ui_->layRight->setStretchFactor(ui_->layList, 1);
}

template <class Screen> void TfrmFileMenteComm<Screen>::buildBrowser()
{
    WebBrowser = new QWebEngineView(ui_->plTree);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // The page is parented to the view, so it is deleted with it; TZorBrowserHost drives the page.
    WebPage = new TBrixoWebPage(WebBrowser);
    WebBrowser->setPage(WebPage);
    // A fixed 2 px height and no focus keep the view in the layout while showing next to nothing.
    WebBrowser->setFixedHeight(2);
    WebBrowser->setFocusPolicy(Qt::NoFocus);
    ui_->layTree->addWidget(WebBrowser);
    browserHost_ = std::make_unique<TZorBrowserHost>(WebPage);
}

template <class Screen> void TfrmFileMenteComm<Screen>::buildMenus()
{
    // The tree's tool bar and pop-up; the commands that change folders stay
    // hidden until the program has them.
    const auto folderAction = [this](const char *name, const char *caption) {
        // Each action made here joins fileActions_, which SetCommandVisible hides and shows as one
        // group and fileAction searches by object name.
        QAction *action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        fileActions_ << action;
        return action;
    };
    // connectFileCommands finds these actions by these exact names; a renamed one would be left
    // unconnected.
    QAction *make = folderAction("tlbMakeFolder", "ﾌｫﾙﾀﾞｰ作成");
    QAction *rename = folderAction("tlbRename", "名前の変更");
    QAction *copy = folderAction("tlbCopyFolder", "ﾌｫﾙﾀﾞｰｺﾋﾟｰ");
    QAction *cut = folderAction("tlbCutFolder", "ﾌｫﾙﾀﾞｰ切り取り");
    QAction *paste = folderAction("tlbPasteFolder", "ﾌｫﾙﾀﾞｰ貼り付け");
    QAction *move = folderAction("tlbMoveFolder", "移動");
    QAction *remove = folderAction("tlbDeleteFolder", "ﾌｫﾙﾀﾞｰ削除");
    // Refresh and one-up are not in fileActions_, so they stay visible while the file commands are
    // hidden.
    QAction *refresh = new QAction(QStringLiteral("更新"), this);
    refresh->setObjectName(QStringLiteral("tlbReflesh"));
    QAction *oneUp = new QAction(QStringLiteral("上の階層へ移動"), this);
    oneUp->setObjectName(QStringLiteral("tlbOneUp"));
    ToolBar1->addActions({make, rename, copy, cut, paste, move, remove, refresh, oneUp});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(make);
    QAction *renameItem = folderAction("N5", "名称の変更(&M)");
    renameItem->setEnabled(false);
    PopupMenu1->addAction(renameItem);
    PopupMenu1->addActions({copy, cut, paste});
    QAction *moveItem = folderAction("N8", "ﾌｫﾙﾀﾞｰ移動");
    moveItem->setEnabled(false);
    PopupMenu1->addAction(moveItem);
    PopupMenu1->addAction(remove);
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({refresh, oneUp});
    QAction *explorer = PopupMenu1->addAction(QStringLiteral("エクスプローラで開く"));
    explorer->setObjectName(QStringLiteral("mnuExplorer"));
    PopupMenu1->addSeparator();
    const char *switches[] = {"設計変更・カパワン系画面へ", "データ出力系画面へ", "見積・発注系画面へ"};
    // The order here must match switchActions_ 0 to 2 as SetCommandVisible uses them: ReDesign,
    // NaviCalc, EsteOrder.
    const TBrixoScreen kinds[] = {TBrixoScreen::ReDesignKapa1, TBrixoScreen::NaviCalcExp, TBrixoScreen::EsteOrder};
    for (int i = 0; i < 3; ++i) {
        switchActions_[i] = PopupMenu1->addAction(QString::fromUtf8(switches[i]));
        // The screen kind is stored as an int and turned back into a TBrixoScreen when the action
        // is triggered.
        switchActions_[i]->setData(int(kinds[i]));
    }
    QObject::connect(refresh, &QAction::triggered, this, [this] {
        // Menu actions exist before AttachController and after DetachController, so each one does
        // nothing while ctrl_ is null.
        if (ctrl_)
            ctrl_->tlbRefleshClick();
    });
    QObject::connect(oneUp, &QAction::triggered, this, [this] {
        if (ctrl_)
            ctrl_->tlbOneUpClick();
    });
    QObject::connect(explorer, &QAction::triggered, this, [this] {
        if (ctrl_)
            ctrl_->OpenFolderClick();
    });
    for (QAction *action : switchActions_)
        QObject::connect(action, &QAction::triggered, this, [this, action] {
            if (ctrl_)
                ctrl_->SwitchScreen(TBrixoScreen(action->data().toInt()));
        });

    popFavorite = new QMenu(ui_->LMDSpeedButton1);
    popFavorite->setObjectName(QStringLiteral("popFavorite"));
    favoriteAdd_ = popFavorite->addAction(QStringLiteral("現在の場所を「お気に入り」に登録"));
    favoriteEditor_ = popFavorite->addAction(QStringLiteral("「お気に入り」の整理"));
    // The add item, the editor item and this separator are the three fixed entries that
    // kFixedFavoriteItems counts.
    popFavorite->addSeparator();
    ui_->LMDSpeedButton1->setMenu(popFavorite);
    QObject::connect(favoriteAdd_, &QAction::triggered, this, [this] {
        if (ctrl_)
            ctrl_->N12Click(1);
    });
    QObject::connect(favoriteEditor_, &QAction::triggered, this, [this] {
        if (ctrl_)
            ctrl_->N12Click(2);
    });

    popListMenu = new QMenu(this);
    popListMenu->setObjectName(QStringLiteral("popListMenu"));
    QAction *selAll = popListMenu->addAction(QStringLiteral("全選択／全解除"));
    // Each list-menu file item clicks its push button, so the menu and the buttons run the same
    // controller command.
    const std::pair<const char *, QPushButton *> fileItems[] = {{"ｺﾋﾟｰ", ui_->sbtnCopy},  {"切取り", ui_->sbtnCut},
                                                                {"貼付け", ui_->sbtnPaste}, {"移動", ui_->sbtnMove},
                                                                {"削除", ui_->sbtnDelete}};
    for (const auto &[caption, button] : fileItems) {
        QAction *item = popListMenu->addAction(QString::fromUtf8(caption));
        fileActions_ << item;
        // click does nothing on a disabled button, so SetPasteEnabled(false) also makes the menu's
        // paste item do nothing.
        QObject::connect(item, &QAction::triggered, button, &QPushButton::click);
    }
    QAction *update = popListMenu->addAction(QStringLiteral("表示更新"));
    QObject::connect(selAll, &QAction::triggered, this, [this] {
        if (ctrl_)
            ctrl_->sbtnSelAllClick();
    });
    QObject::connect(update, &QAction::triggered, this, [this] {
        if (ctrl_)
            ctrl_->sbtnUpdateClick();
    });
    // This is the default; SetListMenu can replace it, and with null the list shows no pop-up.
    listMenu_ = popListMenu;
}

template <class Screen> void TfrmFileMenteComm<Screen>::AttachController(TFileMenteController &controller)
{
    // This must be set before connectControls, which reads ctrl_.
    ctrl_ = &controller;
    lvPartsList->setModel(&controller.Model());
    // The list uses the controller's own selection model, so the controller reads the user's
    // selection directly.
    lvPartsList->setSelectionModel(&controller.Selection());
    const std::vector<int> widths = savedparts::DefaultColumnWidths();
    // Default widths are applied by column index, counting from the left.
    for (int c = 0; c < int(widths.size()); ++c)
        lvPartsList->horizontalHeader()->resizeSection(c, widths[std::size_t(c)]);
    // Connections whose context is the controller last until that controller object is destroyed;
    // DetachController clears only the list's callbacks and model.
    connectControls();
}

template <class Screen> void TfrmFileMenteComm<Screen>::DetachController()
{
    // The callbacks capture the controller's pointer, so they are cleared before ctrl_ is dropped.
    lvPartsList->CheckBoxPressed = nullptr;
    lvPartsList->KeyPressed = nullptr;
    lvPartsList->setModel(nullptr);
    // With ctrl_ null, the menu actions and the form's handlers do nothing.
    ctrl_ = nullptr;
}

template <class Screen> void TfrmFileMenteComm<Screen>::connectControls()
{
    TFileMenteController *c = ctrl_;
    QObject::connect(PTShellTree->selectionModel(), &QItemSelectionModel::currentChanged, c,
            [this, c](const QModelIndex &current) {
                // A cleared current index gives an invalid index and is ignored.
                if (current.isValid())
                    c->TreeChange(ShellModel->filePath(current));
            });
    PTShellTree->SetProgramFolder(c->ProgramFolder());
    // The rename is told as it happens; after the name editor has closed,
    // the list follows the new name.
    QObject::connect(PTShellTree, &TShellFolderTree::folderRenamed, c,
                     [c](const QString &oldPath, const QString &newPath) {
                         c->FolderRenamed(oldPath, newPath);
                         // With c as the context, the deferred call is dropped if the controller
                         // is destroyed first.
                         QTimer::singleShot(0, c, [c] { c->ShowRenamedFolder(); });
                     });
    QObject::connect(PTShellTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = PTShellTree->indexAt(pos);
        // A right click on a folder makes it current first, which also calls TreeChange, so the
        // menu acts on the folder clicked; a click on empty space keeps the current folder.
        if (index.isValid())
            PTShellTree->setCurrentIndex(index);
        // The menu opens 4 px below the pointer.
        PopupMenu1->popup(PTShellTree->viewport()->mapToGlobal(pos) + QPoint(0, 4));
    });
    QObject::connect(lvPartsList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (listMenu_)
            listMenu_->popup(lvPartsList->viewport()->mapToGlobal(pos));
    });
    QObject::connect(lvPartsList, &QAbstractItemView::doubleClicked, this, [this] { lvPartsListDblClick(); });
    // The mark is toggled: for a marked row this calls CheckBoxClicked(row, false).
    lvPartsList->CheckBoxPressed = [c](int row) { c->CheckBoxClicked(row, !c->IsMarked(row)); };
    lvPartsList->KeyPressed = [c](int key, Qt::KeyboardModifiers modifiers, bool &handled) {
        handled = c->ListKeyPress(key, modifiers);
    };
    QHeaderView *header = lvPartsList->horizontalHeader();
    QObject::connect(header, &QHeaderView::sectionClicked, c, [c](int column) { c->ColumnClick(column); });
    QObject::connect(header, &QHeaderView::sectionMoved, c, [c] { c->ColumnsMoved(); });
    // The width is tracked at every drag of the splitter; value(0) gives 0 if the splitter has no
    // sizes.
    QObject::connect(ui_->splMain, &QSplitter::splitterMoved, this, [this] { treeWidth_ = ui_->splMain->sizes().value(0); });

    QObject::connect(ui_->sbtnSelAll, &QPushButton::clicked, c, &TFileMenteController::sbtnSelAllClick);
    QObject::connect(ui_->sbtnUpdate, &QPushButton::clicked, c, &TFileMenteController::sbtnUpdateClick);
    QObject::connect(ui_->sbtnErrOrun, &QPushButton::clicked, c, &TFileMenteController::sbtnErrOrunClick);
    QObject::connect(ui_->sbtnClose, &QPushButton::clicked, c, &TFileMenteController::sbtnCloseClick);
    QObject::connect(ui_->sbtnFlow, &QPushButton::clicked, c, &TFileMenteController::sbtnFlowClick);
    // This runs last, after the other connections.
    connectFileCommands();
}

template <class Screen> QAction *TfrmFileMenteComm<Screen>::fileAction(const char *name) const
{
    // A linear search by object name; the first match wins, and null means no match, which callers
    // skip.
    for (QAction *action : fileActions_)
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

template <class Screen> void TfrmFileMenteComm<Screen>::connectFileCommands()
{
    TFileMenteController *c = ctrl_;
    QObject::connect(ui_->sbtnCopy, &QPushButton::clicked, c, &TFileMenteController::sbtnCopyClick);
    QObject::connect(ui_->sbtnCut, &QPushButton::clicked, c, &TFileMenteController::sbtnCutClick);
    QObject::connect(ui_->sbtnPaste, &QPushButton::clicked, c, &TFileMenteController::sbtnPasteClick);
    QObject::connect(ui_->sbtnMove, &QPushButton::clicked, c, &TFileMenteController::sbtnMoveClick);
    QObject::connect(ui_->sbtnDelete, &QPushButton::clicked, c, &TFileMenteController::sbtnDeleteClick);
    const std::pair<const char *, void (TFileMenteController::*)()> folderCommands[] = {
        {"tlbMakeFolder", &TFileMenteController::tlbMakeFolderClick},
        {"tlbCopyFolder", &TFileMenteController::tlbCopyFolderClick},
        {"tlbCutFolder", &TFileMenteController::tlbCutFolderClick},
        {"tlbPasteFolder", &TFileMenteController::tlbPasteFolderClick},
        {"tlbDeleteFolder", &TFileMenteController::tlbDeleteFolderClick},
    };
    for (const auto &[name, handler] : folderCommands)
        if (QAction *action = fileAction(name))
            QObject::connect(action, &QAction::triggered, c, [c, handler = handler] { (c->*handler)(); });
    if (QAction *move = fileAction("tlbMoveFolder"))
        QObject::connect(move, &QAction::triggered, c, [c] { c->tlbMoveFolderClick(); });
    // "名前の変更" has no command of its own.
    if (QAction *rename = fileAction("tlbRename"))
        rename->setEnabled(false);

    lvPartsList->setDragEnabled(true);
    // The list starts drags but accepts no drops.
    lvPartsList->setDragDropMode(QAbstractItemView::DragOnly);
    // A folder dragged within the tree moves into the folder it is dropped
    // on; the drop itself is the filter's.
    PTShellTree->setDragEnabled(true);
    PTShellTree->setDragDropMode(QAbstractItemView::DragOnly);
    PTShellTree->setDefaultDropAction(Qt::MoveAction);
    PTShellTree->setAcceptDrops(true);
    PTShellTree->viewport()->setAcceptDrops(true);
    // Drag events go to the viewport, not the view, so the filter is installed there.
    PTShellTree->viewport()->installEventFilter(this);
}

template <class Screen> bool TfrmFileMenteComm<Screen>::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only drags over the tree's viewport are handled, and only while a controller is attached;
    // every other event goes to the base.
    if (ctrl_ && watched == PTShellTree->viewport() &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Drag-enter and drag-move events derive from QDropEvent, so one cast covers all three
        // types.
        auto *drop = static_cast<QDropEvent *>(event);
        // A drag started in the tree carries its folder as URLs and is treated as a folder move.
        if (drop->source() == PTShellTree && drop->mimeData()->hasUrls()) {
            folderDragEvent(drop);
            return true;
        }
        // Anything without the parts format, such as files dragged in from outside, is refused.
        if (!drop->mimeData()->hasFormat(QString::fromLatin1(kSavedPartsMimeType))) {
            drop->ignore();
            return true;
        }
        const QModelIndex index = PTShellTree->indexAt(drop->position().toPoint());
        // Over empty space the folder is empty, and CanDropOn decides what that means.
        const QString folder = index.isValid() ? ShellModel->filePath(index) : QString();
        const bool copy = drop->modifiers() & Qt::ControlModifier;
        if (type == QEvent::DragEnter) {
            // The tree answers for each folder as the drag moves over it.
            drop->acceptProposedAction();
            return true;
        }
        // Each move asks again for the folder now under the pointer; a refused spot shows the
        // no-drop cursor.
        if (!ctrl_->CanDropOn(folder)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        drop->accept();
        if (type == QEvent::Drop) {
            // After the drag has ended: the drop re-lists the folder.
            TFileMenteController *c = ctrl_;
            QTimer::singleShot(0, c, [c, folder, copy] { c->DropOn(folder, copy); });
        }
        // Returning true keeps the tree's own drop handling out of all three events.
        return true;
    }
    return Screen::eventFilter(watched, event);
}

template <class Screen> void TfrmFileMenteComm<Screen>::folderDragEvent(QDropEvent *drop)
{
    const QList<QUrl> urls = drop->mimeData()->urls();
    // Only a drag of exactly one URL has a source; with several, the source is empty and
    // CanDropFolderOn decides.
    const QString source = urls.size() == 1 ? urls.front().toLocalFile() : QString();
    if (drop->type() == QEvent::DragEnter) {
        drop->acceptProposedAction();
        return;
    }
    const QModelIndex index = PTShellTree->indexAt(drop->position().toPoint());
    const QString target = index.isValid() ? ShellModel->filePath(index) : QString();
    if (!ctrl_->CanDropFolderOn(source, target)) {
        drop->ignore();
        return;
    }
    // Folder drags always move; Ctrl is not read here.
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    if (drop->type() == QEvent::Drop) {
        TFileMenteController *c = ctrl_;
        // Deferred for the same reason as a parts drop: the controller acts after the drag has
        // ended.
        QTimer::singleShot(0, c, [c, source, target] { c->DropFolderOn(source, target); });
    }
}

template <class Screen> TFileMenteWorkLink &TfrmFileMenteComm<Screen>::WorkLink() const
{
    // work_ is made in the constructor, so it is set for the form's whole life.
    return *work_;
}

template <class Screen> TFileMenteContext TfrmFileMenteComm<Screen>::ProgramContext(TFileMenteContext context)
{
    // Form dialogs are used only when the caller gave none; a context that brings its own keeps
    // them.
    if (!context.Dialogs)
        context.Dialogs = &dialogs_;
    return context;
}

template <class Screen> QWidget *TfrmFileMenteComm<Screen>::Sheet(int mode) const
{
    // Mode 2 gives the NaviCalc sheet and 3 the Mitumori sheet; 1, 0 or any other value gives
    // Redesign.
    switch (mode) {
    case 2:
        return ui_->shtNaviCalc;
    case 3:
        return ui_->shtMitumori;
    default:
        return ui_->shtRedesign;
    }
}

template <class Screen> void TfrmFileMenteComm<Screen>::ShowSheet(int mode)
{
    ui_->PageControl->setCurrentWidget(Sheet(mode));
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetListMenu(QMenu *menu)
{
    listMenu_ = menu;
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetGuideText(const QString &text)
{
    ui_->plGuide->setText(text);
}

template <class Screen> void TfrmFileMenteComm<Screen>::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // Shows from the window system, such as restoring a minimised window, are skipped; only shows
    // the program makes, such as activating the tab, count, and only while a controller is
    // attached.
    if (!ctrl_ || event->spontaneous())
        return;
    if (!shown_) {
        // After this, TreeWidth reads the live splitter instead of the stored width.
        shown_ = true;
        // Once the tab is laid out, the folder panel takes its stored width.
        QTimer::singleShot(0, this, [this] { SetTreeWidth(treeWidth_); });
    }
    // The first show sets the list up; every show (a tab made active) takes
    // the tab's caption and the favourites stored meanwhile.
    ctrl_->FormShow();
}

template <class Screen> void TfrmFileMenteComm<Screen>::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled only while a controller is attached; every other key goes to the base.
    if (ctrl_ && event->key() == Qt::Key_Escape) {
        ctrl_->EscapePressed();
        event->accept();
        return;
    }
    Screen::keyPressEvent(event);
}

template <class Screen> void TfrmFileMenteComm<Screen>::FormClose()
{
    if (!ctrl_)
        return;
    // The close query runs before the close, in that order.
    ctrl_->FormCloseQuery();
    ctrl_->FormClose();
}

// --------------------------------------------------------- the view's part

template <class Screen> void TfrmFileMenteComm<Screen>::SetFolder(const QString &folder)
{
    if (ctrl_)
        ctrl_->SetFolder(folder);
}

template <class Screen> void TfrmFileMenteComm<Screen>::SelectFile(const QString &fileName)
{
    if (ctrl_)
        ctrl_->SelectFile(fileName);
}

template <class Screen> void TfrmFileMenteComm<Screen>::AddFavoriteItem(QMenu *menu, const QString &caption)
{
    if (!menu)
        return;
    QString folder = caption;
    // A caption in angle brackets has them stripped for the folder: "<D:/parts>" gives "D:/parts".
    // The caption itself keeps them.
    if (folder.startsWith(u'<') && folder.endsWith(u'>') && folder.size() >= 2)
        folder = folder.mid(1, folder.size() - 2);
    QAction *item = menu->addAction(filementecom::menuText(caption));
    item->setData(folder);
    // The tag is the menu's action count after adding, so in popFavorite the first favourite gets
    // 4, after the three fixed entries.
    item->setProperty("Tag", int(menu->actions().size()));
    QObject::connect(item, &QAction::triggered, this, [this, item] {
        if (ctrl_)
            ctrl_->N12Click(item->property("Tag").toInt(), item->data().toString());
    });
}

template <class Screen> void TfrmFileMenteComm<Screen>::SaveSettings()
{
    if (ctrl_)
        ctrl_->SaveSettings();
}

template <class Screen> void TfrmFileMenteComm<Screen>::SelectTreeFolder(const QString &folder)
{
    // A path the model does not know gives an invalid index and is ignored.
    const QModelIndex index = ShellModel->index(folder);
    if (!index.isValid())
        return;
    PTShellTree->setCurrentIndex(index);
    PTShellTree->scrollTo(index);
}

template <class Screen> QString TfrmFileMenteComm<Screen>::MakeTreeFolder(const QString &under)
{
    // The tree moves to under only when it is not there already; if it cannot move, no folder is
    // made and the result is empty.
    if (PTShellTree->CurrentFolder() != under && !PTShellTree->SetFolder(under))
        return QString();
    // The tree first: focus taken from the name editor would close it.
    PTShellTree->setFocus();
    return PTShellTree->MakeFolder();
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetFilePath(const QString &folder)
{
    ui_->lbFilePath->SetFullText(folder);
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetPartsCount(const QString &text)
{
    ui_->lbPartsCount->setText(text);
}

template <class Screen> void TfrmFileMenteComm<Screen>::ScrollToRow(int row)
{
    if (ctrl_)
        lvPartsList->scrollTo(ctrl_->Model().index(row, 0));
}

template <class Screen> void TfrmFileMenteComm<Screen>::FocusList()
{
    lvPartsList->setFocus();
}

template <class Screen>
void TfrmFileMenteComm<Screen>::SetColumnLayout(const std::vector<int> &order, const std::vector<int> &widths)
{
    SetHeaderLayout(*lvPartsList->horizontalHeader(), order, widths);
}

template <class Screen> std::vector<int> TfrmFileMenteComm<Screen>::ColumnOrder() const
{
    return HeaderOrder(*lvPartsList->horizontalHeader());
}

template <class Screen> std::vector<int> TfrmFileMenteComm<Screen>::ColumnWidths() const
{
    return HeaderWidths(*lvPartsList->horizontalHeader());
}

template <class Screen> int TfrmFileMenteComm<Screen>::TreeWidth() const
{
    // Before the first show, or while the tab is hidden, the splitter's sizes are not the real
    // ones, so the stored width is returned instead.
    return shown_ && ui_->splMain->isVisible() ? ui_->splMain->sizes().value(0) : treeWidth_;
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetTreeWidth(int width)
{
    // Example: asking for 20 px in a 500 px splitter gives a tree of 40 and a list side of max(500
    // - 40, 100) = 460.
    treeWidth_ = std::max(width, 40);
    ui_->splMain->setSizes({treeWidth_, std::max(ui_->splMain->width() - treeWidth_, 100)});
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetGuide(bool visible, const QString &buttonCaption)
{
    guideVisible_ = visible;
    ui_->plGuide->setVisible(visible);
    ui_->sbtnFlow->setText(buttonCaption);
}

template <class Screen> void TfrmFileMenteComm<Screen>::ClearFavorites()
{
    const QList<QAction *> items = popFavorite->actions();
    // The loop starts at 3 to skip the add item, the editor item and the separator.
    for (qsizetype i = filementecom::kFixedFavoriteItems; i < items.size(); ++i) {
        popFavorite->removeAction(items[i]);
        // Deletion is left to the event loop rather than done at once.
        items[i]->deleteLater();
    }
}

template <class Screen> void TfrmFileMenteComm<Screen>::AddFavorite(const QString &caption, const QString &folder)
{
    AddFavoriteItem(popFavorite, caption);
    // The item just added is the menu's last one; its folder is replaced by the one given, so the
    // caption and the folder may differ.
    popFavorite->actions().last()->setData(folder);
}

template <class Screen> QStringList TfrmFileMenteComm<Screen>::FavoriteFolders() const
{
    QStringList folders;
    const QList<QAction *> items = popFavorite->actions();
    // Returns the folders in menu order, one for each favourite after the three fixed entries.
    for (qsizetype i = filementecom::kFixedFavoriteItems; i < items.size(); ++i)
        folders << items[i]->data().toString();
    return folders;
}

template <class Screen> void TfrmFileMenteComm<Screen>::EditFavorites()
{
    // The editor rebuilds the menu through the screen's own items and saves
    // through its settings, as the favourites it shows elsewhere.
    struct FavoriteEditorOwner : TSaveFolderOwner {
        TfrmFileMenteComm &form;
        explicit FavoriteEditorOwner(TfrmFileMenteComm &f) : form(f) {}
        void AddFavoriteItem(QMenu *menu, const QString &caption) override { form.AddFavoriteItem(menu, caption); }
        void SaveSettings() override { form.SaveSettings(); }
    } owner(*this);
    EditFavoriteFolders(this, owner, popFavorite);
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetPasteEnabled(bool enabled)
{
    ui_->sbtnPaste->setEnabled(enabled);
}

template <class Screen> QList<QWidget *> TfrmFileMenteComm<Screen>::fileCommandWidgets() const
{
    return {ui_->sbtnCopy, ui_->sbtnCut, ui_->sbtnPaste, ui_->sbtnMove, ui_->sbtnDelete};
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetCommandVisible(TFileMenteCommand command, bool visible)
{
    switch (command) {
    case TFileMenteCommand::FavoriteEditor:
        favoriteEditor_->setVisible(visible);
        break;
    case TFileMenteCommand::SwitchReDesign:
        switchActions_[0]->setVisible(visible);
        break;
    case TFileMenteCommand::SwitchNaviCalc:
        switchActions_[1]->setVisible(visible);
        break;
    case TFileMenteCommand::SwitchEsteOrder:
        switchActions_[2]->setVisible(visible);
        break;
    case TFileMenteCommand::FileCommands:
        // Hides or shows the five file buttons and every action in fileActions_: the folder
        // commands, N5, N8 and the list menu's file items.
        for (QWidget *w : fileCommandWidgets())
            w->setVisible(visible);
        for (QAction *a : fileActions_)
            a->setVisible(visible);
        break;
    }
}

template <class Screen> void TfrmFileMenteComm<Screen>::SetFormEnabled(bool enabled)
{
    // The this-> is needed because setEnabled belongs to the dependent base Screen, and
    // unqualified names are not looked up in a dependent base.
    this->setEnabled(enabled);
}

template <class Screen> IBrowserHost *TfrmFileMenteComm<Screen>::Browser()
{
    return browserHost_.get();
}

template <class Screen> QObject *TfrmFileMenteComm<Screen>::BrowserObject()
{
    return WebBrowser;
}

template <class Screen> void TfrmFileMenteComm<Screen>::NavigateBrowser(const QString &url)
{
    // An empty URL leaves the browser where it was.
    if (!url.isEmpty())
        browserHost_->navigate(QUrl(url));
}

// The template's members are defined only in this file, so these two instantiations are the only
// Screen types that link.
template class TfrmFileMenteComm<TBrixoSavedPartsScreen>;
template class TfrmFileMenteComm<TBrixoRedesignScreen>;
