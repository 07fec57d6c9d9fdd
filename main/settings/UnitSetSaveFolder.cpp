/*
 * Builds the favourites editor and wires it to TSetSaveFolderController. The dialog acts for the
 * controller both as the view of the folder list and as the favourites menu it reads and rebuilds.
 * Widgets are created first, then the controller, whose FormShow runs before the constructor
 * returns. Clicks go straight to controller methods, and the controller answers through the
 * private view and menu overrides below. Favourite entries sit in the owner's menu after its fixed
 * leading actions, and new entries are added through the owner.
 */
#include "main/settings/UnitSetSaveFolder.h"

#include "platform/UserInterface.h"
#include "shared/status/CommData.h"
#include "shared/widgets/ShellFolderTree.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each button has autoDefault off, so a focused button never becomes the dialog's default button
// that Enter would press.
QPushButton *saveFolderButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Uses the options' program folder when CommDataM is set, and otherwise the running executable's
// folder.
QString runningProgramFolder()
{
    return CommDataM ? CommDataM->options().ProgramFolder : QCoreApplication::applicationDirPath();
}

} // namespace

// menu_ may be null; the menu overrides then read nothing and remove nothing.
TfrmSetSaveFolder::TfrmSetSaveFolder(QWidget *parent, TSaveFolderOwner &owner, QMenu *favorites,
                                     const QString &programFolder)
    : QDialog(parent), owner_(owner), menu_(favorites)
{
    setObjectName(QStringLiteral("frmSetSaveFolder"));
    setWindowTitle(QString::fromUtf8(TSetSaveFolderController::kCaption));
    setModal(true);
    resize(640, 600);

    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("フォルダ一覧"), this));
    PTShellTree = new TShellFolderTree(this);
    column->addWidget(PTShellTree, 1);
    auto *treeRow = new QHBoxLayout;
    treeRow->addWidget(new QLabel(QStringLiteral("＊フォルダーをダブルクリックで登録追加できます"), this));
    treeRow->addStretch(1);
    sbtnMakeFolder = saveFolderButton("sbtnMakeFolder", QStringLiteral("ﾌｫﾙﾀﾞｰ作成"), this);
    treeRow->addWidget(sbtnMakeFolder);
    column->addLayout(treeRow);
    btnAdd = saveFolderButton("btnAdd", QStringLiteral("↓選択中のフォルダーを追加する↓"), this);
    column->addWidget(btnAdd);

    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("登録件数："), this));
    lbCnt = new QLabel(this);
    lbCnt->setObjectName(QStringLiteral("lbCnt"));
    countRow->addWidget(lbCnt);
    countRow->addStretch(1);
    countRow->addWidget(new QLabel(QStringLiteral("＊先頭行が、デフォルトの保存先になります"), this));
    column->addLayout(countRow);

    auto *listRow = new QHBoxLayout;
    lvFolderList = new QTreeWidget(this);
    lvFolderList->setObjectName(QStringLiteral("lvFolderList"));
    lvFolderList->setRootIsDecorated(false);
    lvFolderList->setHeaderLabels({QStringLiteral("登録"), QStringLiteral("保存先フォルダーパス")});
    lvFolderList->setColumnWidth(0, 40);
    lvFolderList->setColumnWidth(1, 450);
    lvFolderList->setSelectionMode(QAbstractItemView::SingleSelection);
    listRow->addWidget(lvFolderList, 1);
    auto *moves = new QVBoxLayout;
    moves->addWidget(new QLabel(QStringLiteral("並び"), this));
    sbtnTop = saveFolderButton("sbtnTop", QStringLiteral("T"), this);
    sbtnUp = saveFolderButton("sbtnUp", QStringLiteral("↑"), this);
    sbtnDown = saveFolderButton("sbtnDown", QStringLiteral("↓"), this);
    sbtnBottom = saveFolderButton("sbtnBottom", QStringLiteral("B"), this);
    for (QPushButton *button : {sbtnTop, sbtnUp, sbtnDown, sbtnBottom})
        moves->addWidget(button);
    moves->addStretch(1);
    listRow->addLayout(moves);
    column->addLayout(listRow, 1);

    auto *bottom = new QHBoxLayout;
    btnDelete = saveFolderButton("btnDelete", QStringLiteral("登録削除"), this);
    bottom->addWidget(btnDelete);
    bottom->addWidget(new QLabel(QStringLiteral("←ファイルは削除されません"), this));
    bottom->addStretch(1);
    btnAply = saveFolderButton("btnAply", QStringLiteral("適用"), this);
    btnAplyClose = saveFolderButton("btnAplyClose", QStringLiteral("適用して閉じる"), this);
    btnCancel = saveFolderButton("btnCancel", QStringLiteral("キャンセル"), this);
    for (QPushButton *button : {btnAply, btnAplyClose, btnCancel})
        bottom->addWidget(button);
    column->addLayout(bottom);

    TSaveFolderRules rules;
    // An empty programFolder falls back to runningProgramFolder before the rules reach the
    // controller.
    rules.ProgramFolder = programFolder.isEmpty() ? runningProgramFolder() : programFolder;
    // The casts pick the private bases, passing this dialog as both the menu and the view
    // interface. The controller must exist before the connections below, because their lambdas
    // capture its raw pointer.
    ctrl_ = std::make_unique<TSetSaveFolderController>(static_cast<IFavoriteMenu &>(*this),
                                                       static_cast<TSetSaveFolderView &>(*this), rules);
    TSetSaveFolderController *c = ctrl_.get();
    // A folder activated in the tree is added just as the add button adds it.
    connect(PTShellTree, &TShellFolderTree::folderActivated, this, [c] { c->AddClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [c] { c->AddClick(); });
    connect(sbtnMakeFolder, &QPushButton::clicked, this, [this] { PTShellTree->MakeFolder(); });
    connect(btnDelete, &QPushButton::clicked, this, [c] { c->btnDeleteClick(); });
    // Only the user's selection changes reach the controller, because ShowRows blocks this signal
    // while it rebuilds the list.
    connect(lvFolderList, &QTreeWidget::currentItemChanged, this, [c] { c->SelectionChanged(); });
    const std::pair<QPushButton *, TFolderMove> moveButtons[] = {{sbtnTop, TFolderMove::Top},
                                                                 {sbtnUp, TFolderMove::Up},
                                                                 {sbtnDown, TFolderMove::Down},
                                                                 {sbtnBottom, TFolderMove::Bottom}};
    // The init-capture copies the structured binding into the lambda, because structured bindings
    // can't be captured directly before C++20. All four buttons call the same move handler, each
    // with its own direction.
    for (const auto &[button, move] : moveButtons)
        connect(button, &QPushButton::clicked, this, [c, move = move] { c->sbtnTopClick(move); });
    connect(btnAply, &QPushButton::clicked, this, [c] { c->btnAplyClick(); });
    connect(btnAplyClose, &QPushButton::clicked, this, [c] { c->btnAplyCloseClick(); });
    // Cancel rejects directly; the controller isn't told.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // FormShow: the menu is the caller's from the start.
    ctrl_->FormShow();
}

TfrmSetSaveFolder::~TfrmSetSaveFolder() = default;

// The list ---------------------------------------------------------------------------

void TfrmSetSaveFolder::ShowRows(const QList<TSaveFolderRow> &rows, int selected)
{
    // Blocking signals keeps clear() and setCurrentItem from firing currentItemChanged, so
    // SelectionChanged never runs on a half-built list.
    const QSignalBlocker quiet(lvFolderList);
    lvFolderList->clear();
    for (const TSaveFolderRow &row : rows) {
        auto *item =
            new QTreeWidgetItem(lvFolderList, {row.Registered ? QStringLiteral("○") : QStringLiteral("×"), row.Path});
        // Each row's key is stored in column 0 under Qt::UserRole.
        item->setData(0, Qt::UserRole, row.Key);
        // "×" rows are drawn on grey.
        if (!row.Registered)
            for (int column = 0; column < 2; ++column)
                item->setBackground(column, QColor(Qt::lightGray));
    }
    // A selected index outside the rows, such as -1 or the row count, leaves no current item.
    if (selected >= 0 && selected < lvFolderList->topLevelItemCount())
        lvFolderList->setCurrentItem(lvFolderList->topLevelItem(selected));
}

int TfrmSetSaveFolder::SelectedRow() const
{
    QTreeWidgetItem *current = lvFolderList->currentItem();
    // Returns -1 when nothing is current, the same value ShowRows treats as no selection.
    return current ? lvFolderList->indexOfTopLevelItem(current) : -1;
}

QString TfrmSetSaveFolder::TreeFolder() const
{
    return PTShellTree->CurrentFolder();
}

void TfrmSetSaveFolder::SelectTreeFolder(const QString &path)
{
    PTShellTree->SetFolder(path);
}

void TfrmSetSaveFolder::SetDeleteCaption(const QString &caption)
{
    btnDelete->setText(caption);
}

void TfrmSetSaveFolder::SetListButtonsEnabled(bool enabled)
{
    for (QPushButton *button : {btnDelete, sbtnTop, sbtnUp, sbtnDown, sbtnBottom})
        button->setEnabled(enabled);
}

void TfrmSetSaveFolder::SetCount(const QString &text)
{
    lbCnt->setText(text);
}

void TfrmSetSaveFolder::SetFormEnabled(bool enabled)
{
    // Disables the whole dialog, and every child with it.
    setEnabled(enabled);
}

void TfrmSetSaveFolder::CloseForm()
{
    // Closing through accept sets the result to Accepted, unlike Cancel's reject.
    accept();
}

// The owner's menu -------------------------------------------------------------------

QStringList TfrmSetSaveFolder::Folders() const
{
    // Only actions after the first kFavoriteFixedItems are read, and only those whose caption
    // holds both '<' and '>'. With two fixed items and five actions, indices 2 to 4 are checked.
    // An entry whose FavoriteFolderOf is empty is dropped, and a null menu gives an empty list.
    QStringList folders;
    if (!menu_)
        return folders;
    const QList<QAction *> items = menu_->actions();
    for (qsizetype i = kFavoriteFixedItems; i < items.size(); ++i) {
        const QString caption = items[i]->text();
        if (!caption.contains(u'<') || !caption.contains(u'>'))
            continue;
        const QString folder = FavoriteFolderOf(*items[i]);
        if (!folder.isEmpty())
            folders << folder;
    }
    return folders;
}

void TfrmSetSaveFolder::RemoveFolders()
{
    if (!menu_)
        return;
    // Iterates a copy taken before removal, so the indices stay fixed while actions come off the
    // menu. Every action past the fixed ones is removed, but only those whose parent is the menu
    // are deleted; the others are only detached.
    const QList<QAction *> items = menu_->actions();
    for (qsizetype i = kFavoriteFixedItems; i < items.size(); ++i) {
        menu_->removeAction(items[i]);
        if (items[i]->parent() == menu_)
            delete items[i];
    }
}

void TfrmSetSaveFolder::AddFolder(const QString &caption)
{
    // Hands the caption and the menu to the owner, which adds the entry.
    owner_.AddFavoriteItem(menu_, caption);
}

void TfrmSetSaveFolder::SaveSettings()
{
    owner_.SaveSettings();
}

void EditFavoriteFolders(QWidget *parent, TSaveFolderOwner &owner, QMenu *favorites)
{
    // The editor lives on the stack, so it is freed when this function returns.
    TfrmSetSaveFolder editor(parent, owner, favorites);
    platform::UserInterface::current().runDialog(editor);
}
