/*
 * Drives the special-estimate list screen: it logs in, searches the server for requests, keeps the
 * result rows and the selected one, and opens the request dialog on them. Every service comes from
 * the TKikakugaiListContext, with a fallback when a member is unset. The form is reached only
 * through TKikakugaiListView and the work window through TKikakugaiWorkLink. FormCreate, FormShow
 * and FormActivate set up the screen in that order. After that, each search replaces rows_ and
 * picks a selection, and that selection decides which row buttons are enabled. Long calls are
 * guarded by a QPointer so that nothing runs on a controller deleted meanwhile.
 */
#include "main/special/KikakugaiListController.h"

#include "main/core/AccountCheck.h"
#include "platform/Folders.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/records/CommParts.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/CommData.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/ColumnLayout.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QDate>

using kikakugai::TListRow;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

// Shown when a search by a non-administrator has no person code, or when the dialog's customer has
// no customer number.
const char *const kIncompleteCustomer = "お客様登録情報が不完全です。処理を中止します";

// Notes of the administrator's log, and its rule line.
const char *const kLogNotes[] = {
    "・表示更新で、指定した条件の特注見積依頼を一覧表示します。",
    "・一覧の行を選択すると、その依頼の状況に応じた操作ができます。",
    "・依頼取消、図面差し替えはサーバーの依頼を直接変更します。",
    "・ユーザがUPした図面を確認する場合は、チェックを入れて特注図面表示をしてください。",
    "--------------------------------------------------------------------------------",
};

} // namespace

// form_ is a QPointer to the view's form, and the busy scopes of the long calls below are taken on
// it.
TKikakugaiListController::TKikakugaiListController(TKikakugaiListContext context, TKikakugaiListView &view,
                                                   TKikakugaiWorkLink &work)
    : ctx_(std::move(context)), view_(view), work_(work), form_(&view.Form())
{
}

TKikakugaiListController::~TKikakugaiListController() = default;

// ------------------------------------------------------------------ context

platform::UserInterface &TKikakugaiListController::ui() const
{
    // Falls back through screencontext::UiOr when the context leaves Ui null; the accessors below
    // resolve their own members the same way.
    return screencontext::UiOr(ctx_.Ui);
}

const TClock &TKikakugaiListController::clock() const
{
    return screencontext::ClockOr(ctx_.Clock);
}

TWorkStatus *TKikakugaiListController::status() const
{
    return screencontext::StatusOr(ctx_.Status);
}

TRemoteSql &TKikakugaiListController::sql() const
{
    // The fallback session is looked up on the resolved status, so an injected Status also changes
    // where SQL goes.
    return screencontext::SqlOr(ctx_.Sql, status());
}

platform::IniFile *TKikakugaiListController::ini() const
{
    return screencontext::BrixoWIniOr(ctx_.Ini);
}

bool TKikakugaiListController::checkInternet() const
{
    return screencontext::CheckInternetOr(ctx_.CheckInternet, status());
}

bool TKikakugaiListController::offline() const
{
    // An injected Offline function decides alone; otherwise the global CommDataM switch is read,
    // and a null CommDataM counts as online.
    if (ctx_.Offline)
        return ctx_.Offline();
    return CommDataM && CommDataM->OFFLine;
}

QString TKikakugaiListController::programFolder() const
{
    return screencontext::ProgramFolderOr(ctx_.ProgramFolder, status());
}

QString TKikakugaiListController::userFolder() const
{
    // An empty context folder means the per-user folder of the BrixoW product.
    return ctx_.UserFolder.isEmpty() ? platform::folders::perUserFolder(platform::Product::BrixoW) : ctx_.UserFolder;
}

brixo::PartFileEnv TKikakugaiListController::partFiles() const
{
    if (ctx_.PartFiles)
        return ctx_.PartFiles();
    return PartFileEnvOf(status(), programFolder());
}

bool TKikakugaiListController::IsAdmin() const
{
    // Without any status the user is never treated as an administrator.
    return status() && status()->IsAdmin;
}

bool TKikakugaiListController::HasDialog() const
{
    // True when either an injected dialog or the registered one exists; OpenRequestDialog picks
    // between them in the same order.
    return ctx_.Dialog || KikakugaiDialog();
}

MessageAnswer TKikakugaiListController::tell(MessageKind kind, const QString &text, MessageButtons buttons) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.text = text;
    request.buttons = buttons;
    return ui().showMessage(request);
}

// The error is written to the log before the message box is shown, so the log holds it even if the
// box is never answered.
void TKikakugaiListController::showError(const std::exception &e)
{
    const QString text = ErrorMessageOf(e);
    AddLog(text);
    tell(MessageKind::Error, text);
}

void TKikakugaiListController::AddLog(const QString &text)
{
    ILogSink &log = view_.Log();
    // The log is only cleared once it holds more than kKikakugaiLogLines lines. For example, with
    // 1001 lines the next call clears everything and writes one line.
    if (log.lineCount() > kKikakugaiLogLines)
        log.clear();
    // The stamp comes from clock(), so a fake clock in the context fixes the logged time.
    log.appendLine(QStringLiteral("[%1] %2").arg(
        platform::FormatDateTime(QStringLiteral("yy/mm/dd hh:nn:ss"), clock().now()), text));
}

// ---------------------------------------------------- creation and showing

void TKikakugaiListController::FormCreate()
{
    const bool admin = IsAdmin();
    // The administrator layout and caption are chosen once here, from the status as it is at
    // creation.
    view_.SetAdminLayout(admin);
    view_.SetCaption(admin ? QStringLiteral("特注見積一覧（管理者モード）") : QStringLiteral("特注見積一覧"));
    view_.SetDialogButtonsShown(HasDialog());
    // No row is selected yet, so every row button starts disabled until applyButtons enables what
    // the selected row allows.
    for (TKikakugaiButton b : {TKikakugaiButton::Preview, TKikakugaiButton::ERAns, TKikakugaiButton::ERChg,
                               TKikakugaiButton::Save, TKikakugaiButton::Cancel, TKikakugaiButton::ReDesign,
                               TKikakugaiButton::Sasikae})
        view_.SetButtonEnabled(b, false);
    ILogSink &log = view_.Log();
    // The notes replace any earlier log text, and the rule line is written last, below them.
    log.clear();
    for (const char *line : kLogNotes)
        log.appendLine(QString::fromUtf8(line));
}

void TKikakugaiListController::FormShow()
{
    // Marks that the screen was shown, so FormClose writes the column layout only after FormShow
    // has run.
    shown_ = true;
    const int count = kikakugai::kColumnCount;
    const QString text = ini() ? settings::read(*ini(), settings::SpecialListColumns) : QString();
    // No layout kept yet: the designed one stays.
    if (!text.isEmpty()) {
        const std::vector<brixo::TColumnEntry> entries = brixo::ReadColumnLayout(text, count);
        view_.SetColumnLayout(brixo::ColumnOrderOf(entries, count),
                              brixo::ColumnWidthsOf(entries, view_.ColumnWidths()));
    }
    // ColumnOrder is copied from the view after any stored layout is applied, so it reflects what
    // is on screen.
    ColumnOrder = view_.ColumnOrder();

    const bool admin = IsAdmin();
    TKikakugaiConditions c = view_.Conditions();
    for (int i = 0; i < kikakugai::kStatusBoxCount; ++i) {
        const kikakugai::TStatusBox &box = kikakugai::kStatusBoxes[std::size_t(i)];
        // Each status box gets its default for the current role, overwriting whatever the form
        // held.
        c.Statuses[std::size_t(i)] = admin ? box.CheckedForAdmin : box.CheckedForUser;
    }
    view_.SetConditions(c);
    // Sets the request-date range to the last 30 days for administrators (tag 2) or the last 180
    // days for users (tag 4).
    N1Click(admin ? 2 : 4);
}

void TKikakugaiListController::FormActivate()
{
    // checkInternet, the login and the search can run events that delete this controller, so self
    // is checked after each of them.
    QPointer<TKikakugaiListController> self(this);
    work_.SetTabCaption(IsAdmin() ? QStringLiteral("特注見積一覧（管理者モード）") : QStringLiteral("特注見積一覧"));
    // A login happens only while LoginID is empty, so activating the tab again does not log in
    // again.
    if (LoginID.isEmpty()) {
        const bool online = !offline() && checkInternet();
        if (!self)
            return;
        if (online) {
            // A failed or cancelled login stops here, and any pending new request stays pending.
            if (!AutoLogin())
                return;
            sbtnKensakuClick();
            if (!self)
                return;
        } else if (TWorkStatus *s = status()) {
            // Offline, the user comes from the stored profile block, and no search is run; CstCd
            // is left untouched on this path.
            UserBlockValue = s->UserInfo.ProfileBlock;
            showUser(UserBlockValue);
            LoginID = UserBlockValue.text(TProfileBlock::Field::LoginId);
            TantouCd = UserBlockValue.text(TProfileBlock::Field::UserCode);
        }
    }
    if (NewRequest) {
        // The flag is cleared before the dialog opens, so a re-activation during the dialog does
        // not open a second one.
        NewRequest = false;
        DialogMode = TKikakugaiDialogMode::NewRequest;
        OpenRequestDialog();
    }
}

void TKikakugaiListController::FormClose()
{
    // Nothing is written when the screen was never shown or no ini file is available.
    if (!shown_ || !ini())
        return;
    settings::write(*ini(), settings::SpecialListColumns,
                    brixo::ColumnLayoutText(view_.ColumnOrder(), view_.ColumnWidths()));
}

void TKikakugaiListController::sbtnCloseClick()
{
    work_.CloseTabLater();
}

void TKikakugaiListController::TakeRequest(const QString &catalogCode, const QString &partName,
                                           const brixo::TOrunParts *part)
{
    NewCode = catalogCode;
    NewName = partName;
    // A null part resets NewPart to an empty part but leaves PartInHand unchanged.
    NewPart = part ? *part : brixo::TOrunParts();
    if (part)
        PartInHand = *part;
}

void TKikakugaiListController::showUser(const TProfileBlock &block)
{
    using F = TProfileBlock::Field;
    TKikakugaiUserFields user;
    user.LoginID = block.text(F::LoginId);
    user.TokuCD = block.text(F::CustomerCode);
    user.TokuNM = block.text(F::Company);
    user.Busho = block.text(F::OrderDept);
    user.TantouNM = block.text(F::OrderPerson);
    user.Tel = block.text(F::Tel);
    user.Fax = block.text(F::Fax);
    user.EMail = block.text(F::EMail);
    view_.ShowUser(user);
}

bool TKikakugaiListController::AutoLogin()
{
    // Without an account check no login is possible, and the call reports failure silently.
    if (!ctx_.AccountCheck)
        return false;
    QPointer<TKikakugaiListController> self(this);
    TAccountCheckRequest request;
    request.Title = QStringLiteral("自動ログインします。");
    request.AutoStart = true;
    TAccountCheckResult result;
    {
        const TBrixoBusyScope busy(*form_);
        result = ctx_.AccountCheck->CheckAccount(request);
    }
    // A cancelled login returns false without a message; only a completed but failed check tells
    // the user.
    if (!self || result.Cancelled)
        return false;
    if (!result.Checked) {
        tell(MessageKind::Error, QStringLiteral("認証に失敗しました。\r\n特注の見積依頼は、「ＥＣ／ＺＯＲ利用登録メンバー」"
                                                "のみご利用可能です。\r\nログインID又はパスワードをお確かめください"));
        return false;
    }
    UserBlockValue = result.UserBlock;
    LoginID = result.EnteredID;
    showUser(UserBlockValue);
    // Administrators keep their current CstCd and TantouCd; only ordinary users take them from the
    // login's profile block.
    if (!IsAdmin()) {
        CstCd = UserBlockValue.text(TProfileBlock::Field::CustomerNo);
        TantouCd = UserBlockValue.text(TProfileBlock::Field::UserCode);
    }
    return true;
}

// ------------------------------------------------------------------- search

void TKikakugaiListController::N1Click(int tag)
{
    // Day offsets indexed by tag; any tag outside 0..5 is ignored. For example, tag 3 on
    // 2024/05/31 gives a range from 2024/03/02 to 2024/05/31.
    static const int kDays[] = {0, 7, 30, 90, 180, 365};
    if (tag < 0 || tag >= int(std::size(kDays)))
        return;
    const QDate today = clock().now().date();
    TKikakugaiConditions c = view_.Conditions();
    c.IraiFrom = platform::FormatDateTime(QStringLiteral("yyyy/mm/dd"), today.addDays(-kDays[tag]));
    c.IraiTo = platform::FormatDateTime(QStringLiteral("yyyy/mm/dd"), today);
    // Only the two date fields change; the other conditions are written back as read.
    view_.SetConditions(c);
}

void TKikakugaiListController::sbtnKensakuClick()
{
    QPointer<TKikakugaiListController> self(this);
    if (LoginID.isEmpty() && !AutoLogin())
        return;
    // Working rejects a second search while one is running, including one started from within the
    // first.
    if (!self || Working)
        return;
    Working = true;
    // The guard clears Working on every exit after this point, including the early returns and a
    // thrown exception, unless the controller is gone.
    struct Done {
        QPointer<TKikakugaiListController> self;
        ~Done()
        {
            if (self)
                self->Working = false;
        }
    } done{self};

    const TKikakugaiConditions c = view_.Conditions();
    const QString key = c.KanriKey.trimmed();
    const QString fromText = c.IraiFrom.trimmed(), toText = c.IraiTo.trimmed();
    // This first check passes when only a key is given, but the next check still requires both
    // dates to parse.
    if (key.isEmpty() && fromText.isEmpty() && toText.isEmpty()) {
        tell(MessageKind::Error,
             QStringLiteral("管理キー又は依頼日の指定がありません。少なくどちらかの条件指定が必要です。"));
        return;
    }
    const std::optional<QDate> from = platform::TryStrToDate(fromText), to = platform::TryStrToDate(toText);
    if (!from || !to) {
        tell(MessageKind::Error, QStringLiteral("依頼日の範囲は必ず指定してください。"));
        return;
    }
    const bool online = checkInternet();
    if (!self)
        return;
    if (!online) {
        tell(MessageKind::Error, QStringLiteral("インターネットに接続できませんでした。\r\nインターネットに接続できない場合は、"
                                                "FAX見積依頼用の印刷以外の操作は、出来ません。"));
        return;
    }
    // Without a person code the condition would drop and every customer's
    // requests would show.
    const bool admin = IsAdmin();
    if (!admin && TantouCd.isEmpty()) {
        tell(MessageKind::Error, QString::fromUtf8(kIncompleteCustomer));
        return;
    }

    kikakugai::TSearchFilter filter;
    // TantouCd goes into every filter; only administrators add the login ID and customer code
    // conditions.
    filter.TantouCD = TantouCd;
    if (admin) {
        filter.LoginID = c.LoginIdUser.trimmed();
        filter.TokuCD = c.TokuCdUser.trimmed();
    }
    filter.ToiawaseNo = c.ToiawaseNo.trimmed();
    filter.KanriKey = key;
    filter.From = *from;
    filter.To = *to;
    filter.Statuses = c.Statuses;

    // A number set by the dialog through SetReselectNumber takes precedence over the current
    // selection, and it is cleared so it is used only once.
    QString remember = ReselectNumber;
    ReselectNumber.clear();
    if (remember.isEmpty() && SelectedRow())
        remember = SelectedRow()->UKE_NO;
    // The row buttons and the search button stay disabled while the query runs.
    disableRowButtons();
    view_.SetButtonEnabled(TKikakugaiButton::Kensaku, false);
    view_.SetResultText(QStringLiteral("検索中..."));
    try {
        std::vector<TSqlRecordSet> sets;
        {
            const TBrixoBusyScope busy(*form_);
            const platform::BusyCursor hourglass;
            sets = sql().execute({kikakugai::SearchSql(filter)}, {kikakugai::SearchFields()});
        }
        if (!self)
            return;
        std::vector<TListRow> rows;
        // Only the first record set is read; an empty answer gives an empty list.
        if (!sets.empty()) {
            rows.reserve(std::size_t(sets[0].Rows.size()));
            for (int r = 0; r < sets[0].Rows.size(); ++r)
                rows.push_back(kikakugai::RowFromRecord(sets[0], r, admin));
        }
        const int count = int(rows.size());
        setRows(std::move(rows), remember);
        view_.SetResultText(QStringLiteral("%1件が一致しました").arg(count));
        AddLog(QStringLiteral("検索実行>%1件が一致しました").arg(count));
    } catch (const std::exception &e) {
        if (!self)
            return;
        view_.SetResultText(QString());
        showError(e);
        if (!self)
            return;
        // The rows shown before stay, with their buttons.
        applyButtons();
    }
    // The search button comes back after both a success and a caught failure.
    view_.SetButtonEnabled(TKikakugaiButton::Kensaku, true);
    view_.FocusList();
}

void TKikakugaiListController::setRows(std::vector<TListRow> rows, const QString &select)
{
    rows_ = std::move(rows);
    // The selection is reset before the view gets the rows, so SelectedRow never points past the
    // new list.
    selected_ = -1;
    view_.SetRows(rows_);
    if (rows_.empty()) {
        lvERListSelectItem(-1);
        return;
    }
    // The remembered number is matched by UKE_NO; if no row has it, or none was given, the first
    // row is selected.
    int index = 0;
    if (!select.isEmpty())
        for (int i = 0; i < int(rows_.size()); ++i)
            if (rows_[std::size_t(i)].UKE_NO == select) {
                index = i;
                break;
            }
    view_.SelectRow(index);
    lvERListSelectItem(index);
}

// ---------------------------------------------------------------- selection

const TListRow *TKikakugaiListController::SelectedRow() const
{
    // Any index outside rows_ (including -1) yields null, and callers use that to mean that no row
    // is selected.
    return selected_ >= 0 && selected_ < int(rows_.size()) ? &rows_[std::size_t(selected_)] : nullptr;
}

void TKikakugaiListController::disableRowButtons()
{
    for (TKikakugaiButton b : {TKikakugaiButton::Preview, TKikakugaiButton::ERAns, TKikakugaiButton::ERChg,
                               TKikakugaiButton::Save, TKikakugaiButton::Cancel, TKikakugaiButton::ReDesign,
                               TKikakugaiButton::Sasikae})
        view_.SetButtonEnabled(b, false);
}

void TKikakugaiListController::applyButtons()
{
    disableRowButtons();
    const TListRow *row = SelectedRow();
    if (!row)
        return;
    const kikakugai::TRowButtons b = kikakugai::ButtonsFor(row->STATUS);
    view_.SetButtonEnabled(TKikakugaiButton::Preview, b.Preview);
    // The redesign button follows the preview flag; ButtonsFor has no flag of its own for it.
    view_.SetButtonEnabled(TKikakugaiButton::ReDesign, b.Preview);
    view_.SetButtonEnabled(TKikakugaiButton::ERChg, b.ERChg);
    view_.SetButtonEnabled(TKikakugaiButton::Cancel, b.Cancel);
    view_.SetButtonEnabled(TKikakugaiButton::ERAns, b.ERAns);
    view_.SetButtonEnabled(TKikakugaiButton::Save, b.Save);
    view_.SetButtonEnabled(TKikakugaiButton::Sasikae, b.Sasikae);
}

void TKikakugaiListController::lvERListSelectItem(int index)
{
    // An out-of-range index means no selection, and then PartInHand keeps whatever it held before.
    selected_ = index >= 0 && index < int(rows_.size()) ? index : -1;
    applyButtons();
    if (const TListRow *row = SelectedRow()) {
        // PartInHand is emptied first, so no field of the previous row's part survives the
        // unpacking.
        PartInHand = brixo::TOrunParts();
        brixo::UnpackDrawingTitleFields(row->DRAW_ATTRIBUTE, PartInHand);
    }
}

void TKikakugaiListController::lvERListCheck(int index, bool checked)
{
    // Clearing a box clears the selection rather than moving to another row.
    const int target = checked ? index : -1;
    view_.SelectRow(target);
    lvERListSelectItem(target);
}

void TKikakugaiListController::lvERListDblClick()
{
    const TListRow *row = SelectedRow();
    if (!row || !HasDialog())
        return;
    const kikakugai::TRowButtons b = kikakugai::ButtonsFor(row->STATUS);
    // When a status allows both actions, the answer is opened rather than the confirmation.
    if (b.ERAns)
        sbtnERAnsClick();
    else if (b.ERChg)
        sbtnERChgClick();
}

void TKikakugaiListController::lvERListColumnClick(int column)
{
    // Sorting is refused during a search, because the search replaces rows_ when it finishes.
    if (Working || column < 0 || column >= kikakugai::kColumnCount)
        return;
    SortColumn = column;
    // The direction toggles on every click, even when the column changes; since SortAscending
    // starts false, the first click sorts ascending.
    SortAscending = !SortAscending;
    const QString keep = SelectedRow() ? SelectedRow()->UKE_NO : QString();
    std::vector<TListRow> rows = rows_;
    kikakugai::SortRows(rows, SortColumn, SortAscending);
    rows_ = std::move(rows);
    selected_ = -1;
    view_.SetRows(rows_);
    // The previous selection is found again by UKE_NO; if it is missing, selected_ stays -1 and
    // the row buttons are disabled.
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!keep.isEmpty() && rows_[std::size_t(i)].UKE_NO == keep)
            selected_ = i;
    view_.SelectRow(selected_);
    applyButtons();
}

void TKikakugaiListController::ColumnsMoved()
{
    ColumnOrder = view_.ColumnOrder();
}

// ------------------------------------------------------------ request dialog

void TKikakugaiListController::OpenRequestDialog()
{
    IKikakugaiDialog *dialog = ctx_.Dialog ? ctx_.Dialog : KikakugaiDialog();
    if (!dialog)
        return;
    // A new request needs the catalogue code handed over by TakeRequest; without it the call does
    // nothing.
    const bool isNew = DialogMode == TKikakugaiDialogMode::NewRequest;
    if (isNew) {
        if (NewCode.isEmpty())
            return;
        Request.Clear();
        Request.CATALOGCODE = NewCode;
        Request.SINANM = NewName;
        // The part handed over replaces the part in hand, which the last row selection may have
        // changed.
        PartInHand = NewPart;
    }
    // A new request is made for the logged-in user, while the answer and confirmation modes use
    // the customer that openRow loaded from the row's record.
    TProfileBlock &customer = isNew ? UserBlockValue : RowCustomer;
    if (customer.text(TProfileBlock::Field::CustomerNo).trimmed().isEmpty()) {
        tell(MessageKind::Error, QString::fromUtf8(kIncompleteCustomer));
        return;
    }
    QPointer<TKikakugaiListController> self(this);
    TKikakugaiDialogCall call;
    call.Owner = view_.DialogOwner();
    call.Mode = DialogMode;
    // The dialog gets pointers to this controller's own records, so its edits end up in Request
    // and PartInHand here.
    call.Customer = &customer;
    call.Request = &Request;
    call.Part = &PartInHand;
    call.List = this;
    bool accepted = false;
    {
        const TBrixoBusyScope busy(*form_);
        accepted = dialog->Run(call);
    }
    // An accepted dialog triggers a new search, which can reselect the row through a number set by
    // the dialog.
    if (self && accepted)
        sbtnKensakuClick();
}

void TKikakugaiListController::openRow(TKikakugaiButton button, TKikakugaiDialogMode mode)
{
    if (!HasDialog())
        return;
    QPointer<TKikakugaiListController> self(this);
    const TListRow *row = SelectedRow();
    if (!row || row->UKE_NO.isEmpty()) {
        const QString text = QStringLiteral("見積確認・条件変更:選択した部品情報が欠落しているため、処理できません");
        AddLog(text);
        tell(MessageKind::Error, text);
        return;
    }
    const QString number = row->UKE_NO;
    DialogMode = mode;
    // Only the clicked button is disabled during the load; applyButtons at the end restores it
    // from the row status.
    view_.SetButtonEnabled(button, false);
    try {
        std::vector<TSqlRecordSet> sets;
        {
            const TBrixoBusyScope busy(*form_);
            const platform::BusyCursor hourglass;
            sets = sql().execute({kikakugai::LoadSql(number)}, {kikakugai::LoadFields()});
        }
        if (!self)
            return;
        // The record is looked up by the row's number; an empty answer is logged and told but
        // opens nothing.
        if (sets.empty() || sets[0].Rows.isEmpty()) {
            const QString text = QStringLiteral("データが見つかりません＝") + number;
            AddLog(text);
            tell(MessageKind::Error, text);
        } else {
            // Only the first row of the answer is read into RowCustomer and Request before the
            // dialog opens.
            brixo::LoadMitumoriCustomer(sets[0], 0, RowCustomer);
            brixo::LoadMitumoriRecord(sets[0], 0, Request);
            OpenRequestDialog();
        }
    } catch (const std::exception &e) {
        if (self)
            showError(e);
    }
    if (self)
        applyButtons();
}

void TKikakugaiListController::sbtnERAnsClick()
{
    openRow(TKikakugaiButton::ERAns, TKikakugaiDialogMode::Answer);
}

void TKikakugaiListController::sbtnERChgClick()
{
    openRow(TKikakugaiButton::ERChg, TKikakugaiDialogMode::Confirmation);
}

// -------------------------------------------------------- statement builders

void TKikakugaiListController::AddRevisionSql(const QString &inquiryNumber, const QString &loginId, QStringList &sql,
                                              const QString &revision, const QString &version) const
{
    // The date of the revision statements comes from clock(), so they depend on the injected
    // clock.
    kikakugai::AddRevisionSql(inquiryNumber, loginId, sql, revision, version, clock().now().date());
}

QString TKikakugaiListController::SetStatusSql(const QString &inquiryNumber, const QString &status) const
{
    // The statement builders forward to kikakugai so that the dialog can reach them through
    // TKikakugaiListLink.
    return kikakugai::SetStatusSql(inquiryNumber, status);
}

QString TKikakugaiListController::SetUserMemoSql(const QString &detailKey, const QString &memo) const
{
    return kikakugai::SetUserMemoSql(detailKey, memo);
}

QString TKikakugaiListController::SetDeleteSql(const QString &inquiryNumber, const QString &flag) const
{
    return kikakugai::SetDeleteSql(inquiryNumber, flag);
}
