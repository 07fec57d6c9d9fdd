/*
 * Builds the list screen for web estimate requests: a notice bar, the administrator's user panel
 * and conditions, the search conditions with status check boxes, the action buttons, a table over
 * TKikakugaiListModel and the administrator's log and tools. The form is the view of a
 * TKikakugaiListController. The constructor builds the widgets, fills the context's missing hooks,
 * creates the controller, connects the controls and calls FormCreate. After that, clicks go to
 * controller slots and the controller pushes state back through the setters. The selecting_ flag
 * keeps selections made in code from coming back as user picks, and showing the form leads to
 * FormShow once and to a deferred FormActivate on every show.
 */
#include "main/special/UnitKikakugaiList.h"

#include "main/shell/BrixoWork.h"
#include "main/special/KikakugaiListModel.h"
#include "main/special/UnitSavePartsName.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/status/WorkStatus.h"
#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/CommDialogs.h"
#include "shared/widgets/HeaderLayout.h"
#include "shared/widgets/ZorLogMemo.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using kikakugai::TListRow;

namespace kikakugaiform {

// Text-only tool button whose object name comes from the Latin-1 name, so it can be found by name
// later.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// A maxLength of 0 or less leaves Qt's default limit, so callers pass a length only for edits that
// need one.
QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly = false, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The buddy links the label to its edit, so the label's shortcut and accessibility point at that
// edit.
QLabel *label(QWidget *parent, const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

} // namespace kikakugaiform

// The steps run in a fixed order. The widgets must exist before log_ wraps memLog, the hooks are
// filled before the context is moved into the controller, and the controller must exist before
// connectControls and FormCreate use it. work_ is null whenever the owner is not a TfrmBrixoWork.
TfrmKikakugaiList::TfrmKikakugaiList(QWidget *Owner, TKikakugaiListContext context)
    : TBrixoKikakugaiScreen(Owner), fileDialogs_(this), accountCheck_(this, context.Status),
      work_(qobject_cast<TfrmBrixoWork *>(Owner))
{
    setObjectName(QStringLiteral("frmKikakugaiList"));
    buildControls();
    log_ = std::make_unique<TZorLogMemo>(memLog);
    // The fallback is the form's own member, so the pointer stays valid for as long as the form
    // lives.
    if (!context.AccountCheck)
        context.AccountCheck = &accountCheck_;
    if (!context.PartFiles) {
        // The program's folders with this form's dialogs.
        context.PartFiles = [this, status = context.Status] {
            TWorkStatus *s = status ? status : WorkStatus;
            brixo::PartFileEnv env = PartFileEnvOf(s, s ? s->ExeDir : QString());
            env.dialogs = &fileDialogs_;
            return env;
        };
    }
    // The context is moved in, so it must not be read after this line. The form is passed for both
    // of the controller's view parameters.
    ctrl_ = std::make_unique<TKikakugaiListController>(std::move(context), *this, *this);
    connectControls();
    // Called last, so any view method the controller calls here finds every widget built and
    // connected.
    ctrl_->FormCreate();
}

TfrmKikakugaiList::~TfrmKikakugaiList()
{
    // Resetting in the body destroys the controller before any member of the form and before the
    // base class deletes the child widgets, so it never outlives the log or the widgets it was
    // given.
    ctrl_.reset();
}

void TfrmKikakugaiList::buildControls()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    // Title bar.
    auto *plTop = new QFrame(this);
    plTop->setObjectName(QStringLiteral("plTop"));
    plTop->setFrameShape(QFrame::StyledPanel);
    auto *top = new QHBoxLayout(plTop);
    auto *lbInfo = new QLabel(QStringLiteral("この画面は、インターネットで送信した見積依頼の専用処理画面となります。"
                                             "非接続の場合は、操作できません。"),
                              plTop);
    lbInfo->setWordWrap(true);
    top->addWidget(lbInfo, 1);
    sbtnErrOrun = kikakugaiform::toolButton(plTop, "sbtnErrOrun", QStringLiteral("エラーを報告"));
    sbtnClose = kikakugaiform::toolButton(plTop, "sbtnClose", QStringLiteral("閉じる"));
    top->addWidget(sbtnErrOrun);
    top->addWidget(sbtnClose);
    main->addWidget(plTop);

    // The administrator's view of the user and his free conditions.
    plTopAdmin = new QFrame(this);
    plTopAdmin->setObjectName(QStringLiteral("plTopAdmin"));
    auto *admin = new QGridLayout(plTopAdmin);
    admin->setContentsMargins(0, 0, 0, 0);
    edtLoginID = kikakugaiform::lineEdit(plTopAdmin, "edtLoginID", true);
    edtTokucd = kikakugaiform::lineEdit(plTopAdmin, "edtTokucd", true);
    edtShamei = kikakugaiform::lineEdit(plTopAdmin, "edtShamei", true);
    edtBusho = kikakugaiform::lineEdit(plTopAdmin, "edtBusho", true);
    edtTantou = kikakugaiform::lineEdit(plTopAdmin, "edtTantou", true);
    edtTel = kikakugaiform::lineEdit(plTopAdmin, "edtTel", true);
    edtFax = kikakugaiform::lineEdit(plTopAdmin, "edtFax", true);
    edtEMail = kikakugaiform::lineEdit(plTopAdmin, "edtEMail", true);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("EC-ID／ZOR-ID："), edtLoginID), 0, 0);
    admin->addWidget(edtLoginID, 0, 1);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("お客様コード："), edtTokucd), 0, 2);
    admin->addWidget(edtTokucd, 0, 3);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("会社名："), edtShamei), 0, 4);
    admin->addWidget(edtShamei, 0, 5);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("部課名："), edtBusho), 1, 0);
    admin->addWidget(edtBusho, 1, 1);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("ご担当者名："), edtTantou), 1, 2);
    admin->addWidget(edtTantou, 1, 3);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("TEL："), edtTel), 1, 4);
    admin->addWidget(edtTel, 1, 5);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("FAX："), edtFax), 2, 0);
    admin->addWidget(edtFax, 2, 1);
    admin->addWidget(kikakugaiform::label(plTopAdmin, QStringLiteral("E-Mail："), edtEMail), 2, 2);
    admin->addWidget(edtEMail, 2, 3, 1, 3);
    plAdmin = new QFrame(plTopAdmin);
    plAdmin->setObjectName(QStringLiteral("plAdmin"));
    auto *adminConditions = new QHBoxLayout(plAdmin);
    adminConditions->setContentsMargins(0, 0, 0, 0);
    // The editable user conditions are capped at 50 and 6 characters. Conditions reads them back
    // as LoginIdUser and TokuCdUser.
    edtLoginID_USER = kikakugaiform::lineEdit(plAdmin, "edtLoginID_USER", false, 50);
    edtTokuCD_USER = kikakugaiform::lineEdit(plAdmin, "edtTokuCD_USER", false, 6);
    sbtnClearID = kikakugaiform::toolButton(plAdmin, "sbtnClearID", QStringLiteral("クリア"));
    sbtnClearTokucd = kikakugaiform::toolButton(plAdmin, "sbtnClearTokucd", QStringLiteral("クリア"));
    adminConditions->addWidget(kikakugaiform::label(plAdmin, QStringLiteral("EC-ID／ZOR-ID："), edtLoginID_USER));
    adminConditions->addWidget(edtLoginID_USER);
    adminConditions->addWidget(sbtnClearID);
    adminConditions->addWidget(kikakugaiform::label(plAdmin, QStringLiteral("お客様コード："), edtTokuCD_USER));
    adminConditions->addWidget(edtTokuCD_USER);
    adminConditions->addWidget(sbtnClearTokucd);
    adminConditions->addStretch(1);
    admin->addWidget(plAdmin, 3, 0, 1, 6);
    main->addWidget(plTopAdmin);

    // Conditions.
    auto *conditions = new QHBoxLayout;
    // The conditions row sits directly in the main layout, so its widgets are parented to the form
    // itself.
    edtKanriKey = kikakugaiform::lineEdit(this, "edtKanriKey", false, 10);
    sbtnKanriKeyClear = kikakugaiform::toolButton(this, "sbtnKanriKeyClear", QStringLiteral("クリア"));
    conditions->addWidget(kikakugaiform::label(this, QStringLiteral("見積管理キー："), edtKanriKey));
    conditions->addWidget(edtKanriKey);
    conditions->addWidget(sbtnKanriKeyClear);
    sbtnIraiday = kikakugaiform::toolButton(this, "sbtnIraiday", QStringLiteral("依頼日"));
    sbtnIraiday->setPopupMode(QToolButton::InstantPopup);
    pmIariday = new QMenu(sbtnIraiday);
    pmIariday->setObjectName(QStringLiteral("pmIariday"));
    // Each action stores its position as data, so N1Click receives 0 for the first entry through 5
    // for the last. Reordering this list changes what each tag means.
    const char *const days[] = {"今日", "過去1週間", "過去1ヶ月", "過去3ヶ月", "過去半年", "過去1年"};
    for (int tag = 0; tag < int(std::size(days)); ++tag)
        pmIariday->addAction(QString::fromUtf8(days[tag]))->setData(tag);
    sbtnIraiday->setMenu(pmIariday);
    // Both date edits take at most ten characters. Their text reaches the controller unchanged
    // through Conditions.
    edtIraidayFrom = kikakugaiform::lineEdit(this, "edtIraidayFrom", false, 10);
    sbtnIraidayFrom = kikakugaiform::toolButton(this, "sbtnIraidayFrom", QStringLiteral("選択"));
    edtIraidayTo = kikakugaiform::lineEdit(this, "edtIraidayTo", false, 10);
    sbtnIraidayTo = kikakugaiform::toolButton(this, "sbtnIraidayTo", QStringLiteral("選択"));
    sbtnIraidayClear = kikakugaiform::toolButton(this, "sbtnIraidayClear", QStringLiteral("クリア"));
    conditions->addWidget(sbtnIraiday);
    conditions->addWidget(edtIraidayFrom);
    conditions->addWidget(sbtnIraidayFrom);
    conditions->addWidget(new QLabel(QStringLiteral("～"), this));
    conditions->addWidget(edtIraidayTo);
    conditions->addWidget(sbtnIraidayTo);
    conditions->addWidget(sbtnIraidayClear);
    edtToiawaseNo = kikakugaiform::lineEdit(this, "edtToiawaseNo", false, 8);
    sbtnClearToiawaseNo = kikakugaiform::toolButton(this, "sbtnClearToiawaseNo", QStringLiteral("クリア"));
    conditions->addWidget(kikakugaiform::label(this, QStringLiteral("お問合せ番号："), edtToiawaseNo));
    conditions->addWidget(edtToiawaseNo);
    conditions->addWidget(sbtnClearToiawaseNo);
    conditions->addStretch(1);
    main->addLayout(conditions);

    auto *plCbx = new QFrame(this);
    plCbx->setObjectName(QStringLiteral("plCbx"));
    auto *boxes = new QHBoxLayout(plCbx);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->addWidget(new QLabel(QStringLiteral("状況："), plCbx));
    // Indexed by i up to kStatusBoxCount, so it must have at least that many names; nine are
    // given. statusBoxes_ keeps the order of kStatusBoxes, which Conditions and SetConditions rely
    // on.
    const char *const boxNames[] = {"cbxUke",  "cbxMitumori", "cbxSaiMitumori", "cbxTorokuChu", "cbxTorokuSumi",
                                    "cbxFuka", "cbxMiokuri",  "cbxCancel",      "cbxSaveDone"};
    for (int i = 0; i < kikakugai::kStatusBoxCount; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(kikakugai::kStatusBoxes[std::size_t(i)].Caption), plCbx);
        box->setObjectName(QString::fromLatin1(boxNames[i]));
        statusBoxes_ << box;
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    main->addWidget(plCbx);

    // Buttons.
    auto *plButton = new QFrame(this);
    plButton->setObjectName(QStringLiteral("plButton"));
    auto *buttons = new QHBoxLayout(plButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    sbtnKensaku = kikakugaiform::toolButton(plButton, "sbtnKensaku", QStringLiteral("表示更新(&S)"));
    lblResult = new QLabel(plButton);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setMinimumWidth(140);
    sbtnPreview = kikakugaiform::toolButton(plButton, "sbtnPreview", QStringLiteral("特注図面表示"));
    sbtnERAns = kikakugaiform::toolButton(plButton, "sbtnERAns", QStringLiteral("見積結果確認"));
    sbtnERChg = kikakugaiform::toolButton(plButton, "sbtnERChg", QStringLiteral("依頼内容を確認する"));
    sbtnSave = kikakugaiform::toolButton(plButton, "sbtnSave", QStringLiteral("部品保存"));
    sbtnCancel = kikakugaiform::toolButton(plButton, "sbtnCancel", QStringLiteral("依頼取消"));
    auto *reDesign = new QPushButton(QStringLiteral("商品コード変更"), plButton);
    reDesign->setObjectName(QStringLiteral("btnReDesign"));
    btnReDesign = reDesign;
    // The widgets are added left to right in this order, with the result label between the refresh
    // button and the actions.
    for (QWidget *w : std::initializer_list<QWidget *>{sbtnKensaku, lblResult, sbtnPreview, sbtnERAns, sbtnERChg,
                                                       sbtnSave, sbtnCancel, btnReDesign})
        buttons->addWidget(w);
    buttons->addStretch(1);
    main->addWidget(plButton);

    // The list.
    lvERList = new QTableView(this);
    lvERList->setObjectName(QStringLiteral("lvERList"));
    // SetSelection must come after setModel, because setModel gives the view a new selection
    // model.
    model_ = new TKikakugaiListModel(this);
    lvERList->setModel(model_);
    model_->SetSelection(lvERList->selectionModel());
    lvERList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvERList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is read-only and holds at most one selected row at a time.
    lvERList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvERList->setShowGrid(true);
    lvERList->setWordWrap(false);
    lvERList->verticalHeader()->hide();
    // Each row is the font's height plus 6 pixels.
    lvERList->verticalHeader()->setDefaultSectionSize(lvERList->fontMetrics().height() + 6);
    lvERList->horizontalHeader()->setSectionsMovable(true);
    lvERList->horizontalHeader()->setSectionsClickable(true);
    lvERList->horizontalHeader()->setHighlightSections(false);
    lvERList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Initial widths come from kikakugai::Columns() for columns 0 to kColumnCount-1.
    // SetColumnLayout can replace them later.
    for (int c = 0; c < kikakugai::kColumnCount; ++c)
        lvERList->setColumnWidth(c, kikakugai::Columns()[std::size_t(c)].Width);
    // The filter goes on the viewport, because that is the widget that receives mouse presses on
    // the cells.
    lvERList->viewport()->installEventFilter(this);
    // The context menu repeats three buttons and is wired to the same controller slots.
    popListMenu = new QMenu(lvERList);
    popListMenu->setObjectName(QStringLiteral("popListMenu"));
    popPreview = popListMenu->addAction(QStringLiteral("特注図面表示"));
    popPreview->setObjectName(QStringLiteral("popPreview"));
    popERChg = popListMenu->addAction(QStringLiteral("依頼内容を確認する"));
    popERChg->setObjectName(QStringLiteral("popERChg"));
    popERAns = popListMenu->addAction(QStringLiteral("見積結果確認"));
    popERAns->setObjectName(QStringLiteral("popERAns"));
    main->addWidget(lvERList, 1);

    // The administrator's log and tools.
    plBottom = new QFrame(this);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    auto *bottom = new QHBoxLayout(plBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    memLog = new QPlainTextEdit(plBottom);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    // The log is capped at 120 pixels high so that the table keeps most of the height.
    memLog->setMaximumHeight(120);
    bottom->addWidget(memLog, 1);
    auto *tools = new QVBoxLayout;
    auto *sasikae = new QPushButton(QStringLiteral("図面差し替え"), plBottom);
    sasikae->setObjectName(QStringLiteral("btnSasikae"));
    btnSasikae = sasikae;
    cbxKanriModeOFF = new QCheckBox(QStringLiteral("ユーザがUPした図面を確認する"), plBottom);
    cbxKanriModeOFF->setObjectName(QStringLiteral("cbxKanriModeOFF"));
    tools->addWidget(btnSasikae);
    tools->addWidget(cbxKanriModeOFF);
    tools->addStretch(1);
    bottom->addLayout(tools);
    main->addWidget(plBottom);
}

// A button and its menu action with the same meaning go to the same controller slot. The date
// pickers and the clear buttons stay inside the form and never reach the controller.
void TfrmKikakugaiList::connectControls()
{
    TKikakugaiListController *c = ctrl_.get();
    connect(sbtnClose, &QToolButton::clicked, c, &TKikakugaiListController::sbtnCloseClick);
    connect(sbtnErrOrun, &QToolButton::clicked, c, &TKikakugaiListController::sbtnErrOrunClick);
    connect(sbtnKensaku, &QToolButton::clicked, c, &TKikakugaiListController::sbtnKensakuClick);
    connect(sbtnPreview, &QToolButton::clicked, c, &TKikakugaiListController::sbtnPreviewClick);
    connect(sbtnERAns, &QToolButton::clicked, c, &TKikakugaiListController::sbtnERAnsClick);
    connect(sbtnERChg, &QToolButton::clicked, c, &TKikakugaiListController::sbtnERChgClick);
    connect(sbtnSave, &QToolButton::clicked, c, &TKikakugaiListController::sbtnSaveClick);
    connect(sbtnCancel, &QToolButton::clicked, c, &TKikakugaiListController::btnCancelClick);
    connect(static_cast<QPushButton *>(btnReDesign), &QPushButton::clicked, c,
            &TKikakugaiListController::btnReDesignClick);
    connect(static_cast<QPushButton *>(btnSasikae), &QPushButton::clicked, c,
            &TKikakugaiListController::btnSasikaeClick);
    connect(popPreview, &QAction::triggered, c, &TKikakugaiListController::sbtnPreviewClick);
    connect(popERChg, &QAction::triggered, c, &TKikakugaiListController::sbtnERChgClick);
    connect(popERAns, &QAction::triggered, c, &TKikakugaiListController::sbtnERAnsClick);
    // QMenu's triggered gives the action, and its stored data is the 0 to 5 tag set in
    // buildControls.
    connect(pmIariday, &QMenu::triggered, c, [c](QAction *a) { c->N1Click(a->data().toInt()); });

    connect(sbtnIraidayFrom, &QToolButton::clicked, this, [this] { PickDateToEdit(edtIraidayFrom); });
    connect(sbtnIraidayTo, &QToolButton::clicked, this, [this] { PickDateToEdit(edtIraidayTo); });
    connect(sbtnIraidayClear, &QToolButton::clicked, this, [this] {
        edtIraidayFrom->clear();
        edtIraidayTo->clear();
    });
    // The clear buttons only empty their edit; nothing is searched until the refresh button is
    // pressed.
    connect(sbtnKanriKeyClear, &QToolButton::clicked, edtKanriKey, &QLineEdit::clear);
    connect(sbtnClearToiawaseNo, &QToolButton::clicked, edtToiawaseNo, &QLineEdit::clear);
    connect(sbtnClearID, &QToolButton::clicked, edtLoginID_USER, &QLineEdit::clear);
    connect(sbtnClearTokucd, &QToolButton::clicked, edtTokuCD_USER, &QLineEdit::clear);

    // Ignored while selecting_ is set, so SetRows and SelectRow do not report back to the
    // controller. Otherwise the controller gets the first selected row, or -1 when nothing is
    // selected: picking row 3 sends 3, and clearing sends -1.
    connect(lvERList->selectionModel(), &QItemSelectionModel::selectionChanged, c, [this, c] {
        if (selecting_)
            return;
        const QModelIndexList rows = lvERList->selectionModel()->selectedRows();
        c->lvERListSelectItem(rows.isEmpty() ? -1 : rows.first().row());
    });
    // The clicked index is dropped, and the controller is called with no argument.
    connect(lvERList, &QTableView::doubleClicked, c, [c](const QModelIndex &) { c->lvERListDblClick(); });
    // sectionClicked passes the logical column, and sectionMoved passes the logical column with
    // its old and new visual positions.
    connect(lvERList->horizontalHeader(), &QHeaderView::sectionClicked, c,
            &TKikakugaiListController::lvERListColumnClick);
    connect(lvERList->horizontalHeader(), &QHeaderView::sectionMoved, c, &TKikakugaiListController::ColumnsMoved);
    // The position is in viewport coordinates, so it is mapped to global coordinates for the
    // popup. A click outside any cell shows no menu.
    connect(lvERList, &QTableView::customContextMenuRequested, this, [this](const QPoint &at) {
        if (lvERList->indexAt(at).isValid())
            popListMenu->popup(lvERList->viewport()->mapToGlobal(at));
    });
}

// Only a left press on a valid row in logical column 0 is taken over, and logicalIndexAt finds
// that column even after it has been moved. Returning true stops the view from changing the
// selection itself, so the controller decides: pressing on selected row 2 sends (2, false), and on
// an unselected row 2 it sends (2, true).
bool TfrmKikakugaiList::eventFilter(QObject *watched, QEvent *event)
{
    // A press on a row's box: a checked row is unchecked (nothing is
    // selected), an unchecked one checked (it is the row selected).
    if (watched == lvERList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex at = lvERList->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && at.isValid() &&
            lvERList->horizontalHeader()->logicalIndexAt(mouse->position().toPoint()) == 0) {
            ctrl_->lvERListCheck(at.row(), !lvERList->selectionModel()->isRowSelected(at.row()));
            return true;
        }
    }
    // Every other event falls through to the base screen.
    return TBrixoKikakugaiScreen::eventFilter(watched, event);
}

// FormShow runs only on the first show, and FormActivate is queued again on each show.
void TfrmKikakugaiList::showEvent(QShowEvent *event)
{
    TBrixoKikakugaiScreen::showEvent(event);
    if (!shown_) {
        shown_ = true;
        ctrl_->FormShow();
    }
    activateLater();
}

// Several calls before the event loop runs lead to a single FormActivate. The zero timer delays it
// until the current event is handled, and it is skipped if the form has been hidden by then.
void TfrmKikakugaiList::activateLater()
{
    if (activatePending_)
        return;
    activatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        activatePending_ = false;
        if (isVisible())
            ctrl_->FormActivate();
    });
}

void TfrmKikakugaiList::FormClose()
{
    // Forwards the close to the controller only; the form itself does nothing here.
    ctrl_->FormClose();
}

// ------------------------------------------------------------ the hand-over

void TfrmKikakugaiList::TakeRequest(const QString &catalogCode, const QString &partName, const TOrunParts *part)
{
    // Hands the catalog code, part name and part pointer to the controller unchanged.
    ctrl_->TakeRequest(catalogCode, partName, part);
}

void TfrmKikakugaiList::SetNewRequest(bool newRequest)
{
    // A hidden form is activated by showEvent instead, so activation is queued here only when the
    // form is visible and the flag is true.
    ctrl_->SetNewRequest(newRequest);
    // A list already showing is activated again by its opener without
    // being shown anew.
    if (newRequest && isVisible())
        activateLater();
}

// ---------------------------------------------------------------- the view

void TfrmKikakugaiList::SetCaption(const QString &caption)
{
    // The controller sets the window title.
    setWindowTitle(caption);
}

void TfrmKikakugaiList::SetAdminLayout(bool admin)
{
    // All eight administrator widgets are shown or hidden together. The casts give the initializer
    // list one element type, QWidget pointer.
    for (QWidget *w : {plTopAdmin, plAdmin, plBottom, btnReDesign, static_cast<QWidget *>(sbtnCancel),
                       static_cast<QWidget *>(sbtnSave), static_cast<QWidget *>(cbxKanriModeOFF), btnSasikae})
        w->setVisible(admin);
}

void TfrmKikakugaiList::SetDialogButtonsShown(bool shown)
{
    // Only the result and request buttons and their two menu actions follow this flag. The value
    // is kept in dialogButtons_.
    dialogButtons_ = shown;
    sbtnERAns->setVisible(shown);
    sbtnERChg->setVisible(shown);
    popERAns->setVisible(shown);
    popERChg->setVisible(shown);
}

QList<QWidget *> TfrmKikakugaiList::buttonWidgets(TKikakugaiButton button) const
{
    // Each enum value maps to its one widget. An unlisted value returns an empty list, so
    // SetButtonEnabled then changes no widget.
    switch (button) {
    case TKikakugaiButton::Kensaku:
        return {sbtnKensaku};
    case TKikakugaiButton::Preview:
        return {sbtnPreview};
    case TKikakugaiButton::ERAns:
        return {sbtnERAns};
    case TKikakugaiButton::ERChg:
        return {sbtnERChg};
    case TKikakugaiButton::Save:
        return {sbtnSave};
    case TKikakugaiButton::Cancel:
        return {sbtnCancel};
    case TKikakugaiButton::ReDesign:
        return {btnReDesign};
    case TKikakugaiButton::Sasikae:
        return {btnSasikae};
    }
    return {};
}

void TfrmKikakugaiList::SetButtonEnabled(TKikakugaiButton button, bool enabled)
{
    for (QWidget *w : buttonWidgets(button))
        w->setEnabled(enabled);
    // Only Preview, ERAns and ERChg have menu twins, so the other buttons change just their
    // widget.
    if (button == TKikakugaiButton::Preview)
        popPreview->setEnabled(enabled);
    else if (button == TKikakugaiButton::ERAns)
        popERAns->setEnabled(enabled);
    else if (button == TKikakugaiButton::ERChg)
        popERChg->setEnabled(enabled);
}

// Copies each user field into its read-only edit without any formatting.
void TfrmKikakugaiList::ShowUser(const TKikakugaiUserFields &u)
{
    edtLoginID->setText(u.LoginID);
    edtTokucd->setText(u.TokuCD);
    edtShamei->setText(u.TokuNM);
    edtBusho->setText(u.Busho);
    edtTantou->setText(u.TantouNM);
    edtTel->setText(u.Tel);
    edtFax->setText(u.Fax);
    edtEMail->setText(u.EMail);
}

TKikakugaiConditions TfrmKikakugaiList::Conditions() const
{
    // Reads the text as typed, without trimming or checking. Status i is taken from the i-th check
    // box, in kStatusBoxes order.
    TKikakugaiConditions c;
    c.KanriKey = edtKanriKey->text();
    c.IraiFrom = edtIraidayFrom->text();
    c.IraiTo = edtIraidayTo->text();
    c.ToiawaseNo = edtToiawaseNo->text();
    c.LoginIdUser = edtLoginID_USER->text();
    c.TokuCdUser = edtTokuCD_USER->text();
    for (int i = 0; i < kikakugai::kStatusBoxCount; ++i)
        c.Statuses[std::size_t(i)] = statusBoxes_[i]->isChecked();
    return c;
}

void TfrmKikakugaiList::SetConditions(const TKikakugaiConditions &c)
{
    // Mirrors Conditions field for field, so reading the result back gives the same conditions.
    edtKanriKey->setText(c.KanriKey);
    edtIraidayFrom->setText(c.IraiFrom);
    edtIraidayTo->setText(c.IraiTo);
    edtToiawaseNo->setText(c.ToiawaseNo);
    edtLoginID_USER->setText(c.LoginIdUser);
    edtTokuCD_USER->setText(c.TokuCdUser);
    for (int i = 0; i < kikakugai::kStatusBoxCount; ++i)
        statusBoxes_[i]->setChecked(c.Statuses[std::size_t(i)]);
}

bool TfrmKikakugaiList::KanriModeOff() const
{
    return cbxKanriModeOFF->isChecked();
}

void TfrmKikakugaiList::SetRows(const std::vector<TListRow> &rows)
{
    // Reloading the model and clearing the selection would otherwise report -1 to the controller
    // in the middle of its own update. Clearing the selection here leaves no stale row selected
    // after the reload.
    selecting_ = true;
    model_->SetRows(rows);
    lvERList->selectionModel()->clearSelection();
    selecting_ = false;
}

void TfrmKikakugaiList::SetRow(int index, const TListRow &row)
{
    // Replaces one row in the model and leaves the selection alone.
    model_->SetRow(index, row);
}

// An index below zero or at or past rowCount clears the selection, so -1 deselects. The Rows flag
// selects the whole row. Column 1 only sets the current cell and the scroll target, and NoUpdate
// moves the current cell without changing the selection again.
void TfrmKikakugaiList::SelectRow(int index)
{
    selecting_ = true;
    QItemSelectionModel *selection = lvERList->selectionModel();
    if (index < 0 || index >= model_->rowCount()) {
        selection->clearSelection();
    } else {
        const QModelIndex at = model_->index(index, 1);
        selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        lvERList->scrollTo(at);
    }
    selecting_ = false;
}

void TfrmKikakugaiList::SetResultText(const QString &text)
{
    lblResult->setText(text);
}

void TfrmKikakugaiList::FocusList()
{
    lvERList->setFocus();
}

void TfrmKikakugaiList::SetColumnLayout(const std::vector<int> &order, const std::vector<int> &widths)
{
    // Applied through the shared header helpers. ColumnOrder and ColumnWidths read the header's
    // present state back.
    SetHeaderLayout(*lvERList->horizontalHeader(), order, widths);
}

std::vector<int> TfrmKikakugaiList::ColumnOrder() const
{
    return HeaderOrder(*lvERList->horizontalHeader());
}

std::vector<int> TfrmKikakugaiList::ColumnWidths() const
{
    return HeaderWidths(*lvERList->horizontalHeader());
}

ILogSink &TfrmKikakugaiList::Log()
{
    return *log_;
}

// Returns nullopt when the box is not accepted, so an accepted empty text stays apart from a
// cancel. The input is capped by LimitToAnsiWidth only if the dialog's QLineEdit is found.
std::optional<QString> TfrmKikakugaiList::InputBox(const QString &caption, const QString &prompt, int maxBytes)
{
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    if (auto *edit = box.findChild<QLineEdit *>())
        LimitToAnsiWidth(edit, maxBytes);
    if (platform::UserInterface::current().runDialog(box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString TfrmKikakugaiList::AskPartName(const QString &orderCode)
{
    // The dialog's result is not checked; whatever EnteredName holds after it closes is returned.
    TfrmSavePartsName dialog(this);
    dialog.SetCode(orderCode);
    platform::UserInterface::current().runDialog(dialog);
    return dialog.EnteredName();
}

// --------------------------------------------------------- the work window

void TfrmKikakugaiList::OpenOrunForm(const QString &catalogCode)
{
    // Does nothing when the owner was not a TfrmBrixoWork. The order-code flag is cleared before
    // Open, because the code sent is a catalog code.
    if (!work_)
        return;
    work_->SetIsOrderCode(false);
    TBrixoOpenRequest request;
    request.Sender = this;
    request.Code = catalogCode;
    work_->Open(TBrixoScreen::Orun, request);
}

void AddKikakugaiListScreen(TBrixoJobScreens &screens, std::function<TKikakugaiListContext()> context)
{
    // The factory ignores the open request. It calls the context function for each new form, or
    // uses an empty context when there is none, and the constructor then fills in the missing
    // hooks.
    screens.Add(TBrixoScreen::KikakugaiList, [context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmKikakugaiList(owner, context ? context() : TKikakugaiListContext{});
    });
}
