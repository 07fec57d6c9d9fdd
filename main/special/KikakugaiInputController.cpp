/*
 * Drives the special-estimate request dialog through a plain control model, Controls: each handler
 * edits fields and then calls refresh(). FormCreate, SetMode and FormShow prepare the dialog, and
 * SetUpByMode branches for a new request, a change, a confirmation or an answer. Executing checks
 * the input, stores it in the request and builds the drawing PDF, then either sends the request
 * online or prints the request sheet and the drawing, logging each step to memLog. Services come
 * from the context, with program-wide fallbacks. One timer animates the progress hint; the other
 * clears the Changed flag shortly after the dialog is shown.
 */
#include "main/special/KikakugaiInputController.h"

#include "main/special/KikakugaiInputSql.h"
#include "main/special/SpecialDrawing.h"
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"
#include "shared/drawing/DocumentWindow.h"
#include "shared/drawing/DrawingWindow.h"
#include "shared/drawing/QexInterface.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/records/CommParts.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommDates.h"
#include "shared/text/CommStatusNames.h"

#include <QDir>
#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

const char *const kIniSection = "frmKikakugaiInput";
const char *const kRangesLabel = "見積数量範囲は、[%1]レンジ以上を指定してください（半角数字）";
const char *const kPdfMissing = "特注のPDF図面が生成できませんでした。\r\nお客様の作成した図面がある場合、FAXにてご依頼ください。"
                                "\r\nオンラインでの依頼処理を中止します。";

// Removes every CR and turns every LF into nothing, so a multi-line message fits one log line:
// "a\r\nb" becomes "ab".
QString oneLine(const char *text)
{
    return QString::fromUtf8(text).remove(u'\r').replace(u'\n', QString());
}

} // namespace

TKikakugaiInputController::TKikakugaiInputController(TKikakugaiInputContext context, TKikakugaiInputView &view)
    : ctx_(std::move(context)), view_(view)
{
    // ActTimer adds one dot per second to the hint, while EditTimer fires 100 ms after FormShow
    // starts it and then stops itself.
    ActTimer.setInterval(1000);
    EditTimer.setInterval(100);
    connect(&ActTimer, &QTimer::timeout, this, &TKikakugaiInputController::ActTimerTick);
    connect(&EditTimer, &QTimer::timeout, this, &TKikakugaiInputController::EditTimerTick);
}

TKikakugaiInputController::~TKikakugaiInputController() = default;

// ------------------------------------------------------------------ context

platform::UserInterface &TKikakugaiInputController::ui() const
{
    // Each accessor takes the service injected in the context when there is one, and otherwise the
    // screencontext fallback.
    return screencontext::UiOr(ctx_.Ui);
}

const TClock &TKikakugaiInputController::clock() const
{
    return screencontext::ClockOr(ctx_.Clock);
}

TWorkStatus *TKikakugaiInputController::status() const
{
    return screencontext::StatusOr(ctx_.Status);
}

TRemoteSql &TKikakugaiInputController::sql() const
{
    return screencontext::SqlOr(ctx_.Sql, status());
}

platform::IniFile *TKikakugaiInputController::ini() const
{
    return screencontext::BrixoWIniOr(ctx_.Ini);
}

QString TKikakugaiInputController::programFolder() const
{
    return screencontext::ProgramFolderOr(ctx_.ProgramFolder, status());
}

int TKikakugaiInputController::sysVersionNo() const
{
    return status() ? status()->GetSysVersionNo() : 0;
}

bool TKikakugaiInputController::IsAdmin() const
{
    // A context hook decides first; otherwise the work status's admin flag is used, and without a
    // status the answer is false.
    if (ctx_.IsAdmin)
        return ctx_.IsAdmin();
    return status() && status()->IsAdmin;
}

QString TKikakugaiInputController::loginId() const
{
    return Customer ? Customer->text(TProfileBlock::Field::LoginId) : QString();
}

MessageAnswer TKikakugaiInputController::tell(MessageKind kind, const QString &text, MessageButtons buttons) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.text = text;
    request.buttons = buttons;
    return ui().showMessage(request);
}

void TKikakugaiInputController::showError(const std::exception &e) const
{
    tell(MessageKind::Error, ErrorMessageOf(e));
}

// -------------------------------------------------------- creation and show

void TKikakugaiInputController::FormCreate()
{
    if (platform::IniFile *file = ini()) {
        // Both coordinates default to 20 when the section or key is missing.
        Controls.Top = file->readInteger(QString::fromLatin1(kIniSection), QStringLiteral("TOP"), 20);
        Controls.Left = file->readInteger(QString::fromLatin1(kIniSection), QStringLiteral("Left"), 20);
    }
    Controls.TopPanel = IsAdmin();
    ClearFields();
    refresh();
}

void TKikakugaiInputController::FormDestroy()
{
    if (platform::IniFile *file = ini()) {
        try {
            file->writeInteger(QString::fromLatin1(kIniSection), QStringLiteral("TOP"), Controls.Top);
            file->writeInteger(QString::fromLatin1(kIniSection), QStringLiteral("Left"), Controls.Left);
        } catch (const std::exception &) {
            // The window's place is a convenience; a read-only file keeps the old one.
        }
    }
}

void TKikakugaiInputController::ClearFields()
{
    Completed = false;
    // The model starts from a default-constructed control set and carries over only the caption,
    // page, top panel and window position, so every other field returns to its default.
    TKikakugaiInputControls cleared;
    cleared.Caption = Controls.Caption;
    cleared.AnswerPage = Controls.AnswerPage;
    cleared.TopPanel = Controls.TopPanel;
    cleared.Top = Controls.Top;
    cleared.Left = Controls.Left;
    cleared.cbxPrev.Visible = false;
    // Preview and auto-close start hidden but checked; applyMethod shows the preview box for the
    // FAX method.
    cleared.cbxPrev.Checked = true;
    cleared.cbxAutoClose.Visible = false;
    cleared.cbxAutoClose.Checked = true;
    for (TKiControl *c : {&cleared.memRev, &cleared.edtID, &cleared.edtTokucd, &cleared.edtCompany, &cleared.edtTel,
                          &cleared.edtFax, &cleared.edtNoubuka, &cleared.edtNouName, &cleared.edtEmail,
                          &cleared.edtCatalogCode, &cleared.edtSinaNM, &cleared.memLog, &cleared.etdQueNo,
                          &cleared.edtERKanrikey, &cleared.memNvrAns})
        c->ReadOnly = true;
    for (auto &row : cleared.AnsRows)
        for (TKiControl *c : {&row.Min, &row.Max, &row.Tanka, &row.Nouki, &row.Scd, &row.Bikou})
            c->ReadOnly = true;
    cleared.sbtnDrawKikakugai.Enabled = false;
    cleared.sbtnDXF.Enabled = false;
    cleared.btnHaki.Enabled = false;
    cleared.plMiokuri.Enabled = false;
    cleared.btnPartsSave.Enabled = false;
    Controls = cleared;
    // ResetAnswerControls has to run after the assignment; run before it, its settings would be
    // overwritten by the cleared model.
    ResetAnswerControls();
}

void TKikakugaiInputController::SetMode(TInputMode mode)
{
    Mode = mode;
    switch (mode) {
    case TInputMode::NewRequest:
        Controls.Caption = QStringLiteral("ブリクソ特注見積依頼　【見積依頼入力】　手順①～④");
        break;
    case TInputMode::Change:
        Controls.Caption = QStringLiteral("ブリクソ特注見積依頼　【見積条件変更】　手順①～④");
        break;
    case TInputMode::Confirmation:
        Controls.Caption = QStringLiteral("ブリクソ特注見積依頼　【見積内容確認】");
        break;
    case TInputMode::Answer:
        Controls.Caption = QStringLiteral("ブリクソ特注見積依頼　【見積回答／部品登録】　手順①～②");
        break;
    }
    Controls.AnswerPage = mode == TInputMode::Answer;
    refresh();
}

void TKikakugaiInputController::FormShow()
{
    // The DXF button shows only on the answer page. EditTimer starts after the setup, so any
    // Changed flag raised while the setup fills the edits is cleared 100 ms later.
    Controls.sbtnDXF.Visible = Mode == TInputMode::Answer;
    ShowCustomer();
    SetUpByMode();
    EditTimer.start();
    refresh();
}

void TKikakugaiInputController::ShowCustomer()
{
    if (!Customer)
        return;
    using F = TProfileBlock::Field;
    const TProfileBlock &c = *Customer;
    Controls.edtID.Text = c.text(F::UserCode);
    Controls.edtTokucd.Text = c.text(F::CustomerCode);
    Controls.edtCompany.Text = c.text(F::Company);
    Controls.edtTel.Text = c.text(F::Tel);
    Controls.edtFax.Text = c.text(F::Fax);
    Controls.edtNoubuka.Text = c.text(F::OrderDept);
    Controls.edtNouName.Text = c.text(F::OrderPerson);
    Controls.edtEmail.Text = c.text(F::EMail);
    Controls.edtMailAdd.Text = c.text(F::EMail2);
    // The extra-mail box is ticked exactly when a second address is stored, and cbxMailAddClick
    // then enables and whitens the edit to match.
    Controls.cbxMailAdd.Checked = !Controls.edtMailAdd.Text.isEmpty();
    cbxMailAddClick();
}

void TKikakugaiInputController::setRangeEdits()
{
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        // BoundText formats each stored bound; Input and StoreInput read these same edits back.
        Controls.edtMin[std::size_t(i)].Text = kikakugai::BoundText(Request->Ranges[std::size_t(i)].MIN);
        Controls.edtMax[std::size_t(i)].Text = kikakugai::BoundText(Request->Ranges[std::size_t(i)].MAX);
    }
}

void TKikakugaiInputController::SetUpByMode()
{
    if (!Request)
        return;
    brixo::TBrixoMitumori &r = *Request;
    // The caption is reset on every setup. Change mode replaces it before applyMethod appends
    // "(ｵﾝﾗｲﾝ)" or "(FAX)".
    ExecuteCaption = QStringLiteral("見積依頼実行");
    Controls.edtCatalogCode.Text = r.CATALOGCODE;
    Controls.edtSinaNM.Text = r.SINANM;
    Controls.sbtnDrawKikakugai.Enabled = !r.CATALOGCODE.isEmpty();
    Controls.sbtnDXF.Enabled = !r.CATALOGCODE.isEmpty();
    Controls.lbStatus.Text = kikakugai::StatusText(Mode, GetEstimateStatusName(r.STATUS, IsAdmin()));
    Controls.sbtnChgSuryo.Visible = Mode == TInputMode::Confirmation;
    const QString email = Customer ? Customer->text(TProfileBlock::Field::EMail) : QString();
    if (!email.isEmpty())
        Controls.lbMailAdd.Text =
            QStringLiteral("登録メールアドレス（") + email + QStringLiteral("）以外にも見積回答連絡を送付する");

    if (Mode == TInputMode::NewRequest) {
        Controls.lbERKanrikey.Visible = false;
        Controls.edtERKanrikey.Visible = false;
        // A new request defaults to online when the internet check passes, and to FAX otherwise.
        const bool online = screencontext::CheckInternetOr(ctx_.CheckInternet, status());
        Controls.rbtnOnline.Checked = online;
        Controls.rbtnFax.Checked = !online;
        r.QUENO = GetTickCountHex();
        Controls.etdQueNo.Text = r.QUENO;
        const QString table = QDir(programFolder()).filePath(QStringLiteral("brixodb/PARTS_SLIDE_DATA.ini"));
        // Default ranges are read from the program's brixodb table for the catalogue code. On
        // failure the range edits keep their cleared values and an error is shown.
        if (kikakugai::LoadDefaultRanges(table, r.CATALOGCODE, r))
            setRangeEdits();
        else
            tell(MessageKind::Error, QStringLiteral("デフォルトの見積数量レンジの取得に失敗しました"));
    }
    // The whole token "[%1]" is replaced, brackets included: for DEF_RANGE_CNT 3 the text reads
    // "見積数量範囲は、3レンジ以上を…".
    Controls.lbRanges.Text = QString::fromUtf8(kRangesLabel).replace(QStringLiteral("[%1]"),
                                                                     QString::number(r.DEF_RANGE_CNT));
    if (Mode != TInputMode::NewRequest) {
        Controls.memRev.Text = LoadRevisionHistory(r.UKE_NO);
        Controls.lbVer.Text = QString::number(r.VER);
        Controls.lbIraiDay.Text = r.IRAI_DAY.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    }
    switch (Mode) {
    case TInputMode::NewRequest:
        break;
    case TInputMode::Change:
        ExecuteCaption = QStringLiteral("数量変更再見積実行");
        commonTail();
        break;
    case TInputMode::Answer:
        AnswerSetUp();
        break;
    case TInputMode::Confirmation:
        // Confirmation makes the page read-only: the method radios, the notes-clearing button, the
        // mail box and the range panels are disabled, and execute and the log are hidden.
        for (TKiControl *c : {&Controls.rbtnFax, &Controls.rbtnOnline, &Controls.sbtnClearTokki, &Controls.cbxMailAdd})
            c->Enabled = false;
        for (TKiControl &panel : Controls.plR)
            panel.Enabled = false;
        Controls.btnExecute.Visible = false;
        Controls.memLog.Visible = false;
        Controls.memTokki.ReadOnly = true;
        Controls.edtMailAdd.ReadOnly = true;
        commonTail();
        break;
    }
    // applyMethod runs last so that the execute caption is built from the ExecuteCaption this mode
    // chose.
    applyMethod();
}

void TKikakugaiInputController::commonTail()
{
    const brixo::TBrixoMitumori &r = *Request;
    // FAXFLG "0" means online and "1" means FAX; any other value leaves both radios unchecked, and
    // applyMethod then shows the bare caption.
    Controls.rbtnOnline.Checked = r.FAXFLG == u"0";
    Controls.rbtnFax.Checked = r.FAXFLG == u"1";
    Controls.memTokki.Text = kikakugai::FromStoredBreaks(r.BIKOU);
    // shownNotes_ keeps the notes as first shown, so that StoreInput writes BIKOU back only when
    // the user has changed them.
    shownNotes_ = Controls.memTokki.Text;
    Controls.lbKeta.Text = QString::number(platform::ansi::ansiLength(Controls.memTokki.Text)) + QStringLiteral(" 桁");
    setRangeEdits();
    Controls.etdQueNo.Text = r.QUENO;
    Controls.edtERKanrikey.Text = r.ERKANRI_KEY;
    Controls.lbHint.Text =
        Mode == TInputMode::Change ? QStringLiteral("見積条件を変更する場合は、変更内容を特記事項に簡単にご記入ください")
                                   : QString();
}

// ------------------------------------------------------------ edits, clicks

void TKikakugaiInputController::EditChanged()
{
    Changed = true;
}

void TKikakugaiInputController::memTokkiChange(const QString &text)
{
    Controls.memTokki.Text = text;
    Controls.lbKeta.Text = QString::number(platform::ansi::ansiLength(text)) + QStringLiteral(" 桁");
    Changed = true;
    refresh();
}

void TKikakugaiInputController::applyMethod()
{
    // When neither radio is checked only the caption is set; the preview, queue-number and T4
    // visibilities stay as they were.
    if (Controls.rbtnOnline.Checked) {
        Controls.btnExecute.Text = ExecuteCaption + QStringLiteral("(ｵﾝﾗｲﾝ)");
        Controls.cbxPrev.Visible = false;
        Controls.lbQueno.Visible = false;
        Controls.etdQueNo.Visible = false;
        Controls.gboxT4.Visible = true;
    } else if (Controls.rbtnFax.Checked) {
        Controls.btnExecute.Text = ExecuteCaption + QStringLiteral("(FAX)");
        Controls.cbxPrev.Visible = true;
        Controls.lbQueno.Visible = true;
        Controls.etdQueNo.Visible = true;
        Controls.gboxT4.Visible = false;
    } else {
        Controls.btnExecute.Text = ExecuteCaption;
    }
}

void TKikakugaiInputController::rbtnOnlineClick()
{
    Controls.rbtnOnline.Checked = true;
    Controls.rbtnFax.Checked = false;
    applyMethod();
    refresh();
}

void TKikakugaiInputController::rbtnFaxClick()
{
    Controls.rbtnFax.Checked = true;
    Controls.rbtnOnline.Checked = false;
    applyMethod();
    refresh();
}

void TKikakugaiInputController::cbxMailAddClick()
{
    Controls.edtMailAdd.Enabled = Controls.cbxMailAdd.Checked;
    Controls.edtMailAdd.White = Controls.cbxMailAdd.Checked;
    refresh();
}

void TKikakugaiInputController::sbtnClearTokkiClick()
{
    memTokkiChange(QString());
}

void TKikakugaiInputController::btnCloseClick()
{
    view_.CloseDialog(Completed);
}

void TKikakugaiInputController::ActTimerTick()
{
    // The dots go to the hint of whichever page is shown: the answer hint on the answer page, the
    // request hint otherwise.
    TKiControl &hint = Controls.AnswerPage ? Controls.lbAnsHint : Controls.lbHint;
    hint.Text += QStringLiteral("。");
    refresh();
}

void TKikakugaiInputController::EditTimerTick()
{
    EditTimer.stop();
    Changed = false;
}

void TKikakugaiInputController::AddLog(const QString &text)
{
    // Once the log holds 1000 line breaks it is emptied before the next line is added, which
    // bounds its size.
    if (Controls.memLog.Text.count(u'\n') >= 1000)
        Controls.memLog.Text.clear();
    if (!Controls.memLog.Text.isEmpty())
        Controls.memLog.Text += u'\n';
    // Each entry reads "[HH:mm:ss]" followed by the text, with the time taken from the context's
    // clock.
    Controls.memLog.Text += u'[' + clock().now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("]") + text;
    refresh();
}

void TKikakugaiInputController::sbtnDrawKikakugaiClick()
{
    if (!Request)
        return;
    // Drawing, execute and close are locked while the drawing is made or shown; afterwards execute
    // stays disabled once the request is completed.
    for (TKiControl *c : {&Controls.sbtnDrawKikakugai, &Controls.btnExecute, &Controls.btnClose})
        c->Enabled = false;
    refresh();
    const QString s = Request->STATUS;
    // Administrators and statuses 3, 5, 6 and 8 see the drawing stored through the list. Everyone
    // else gets a PDF generated and shown, and a result of 0 brings the within-standard warning
    // instead.
    if (IsAdmin() || s == u"3" || s == u"5" || s == u"6" || s == u"8") {
        if (List)
            List->ShowDrawing();
    } else if (MakeDrawingPdf(Request->CATALOGCODE, true) == 0) {
        tell(MessageKind::Warning, kikakugai::WithinStandardText(Request->CATALOGCODE));
    }
    for (TKiControl *c : {&Controls.sbtnDrawKikakugai, &Controls.btnExecute, &Controls.btnClose})
        c->Enabled = true;
    Controls.btnExecute.Enabled = !Completed;
    refresh();
}

void TKikakugaiInputController::sbtnChgSuryoClick()
{
    if (!Request)
        return;
    // This is a string comparison, so the single-digit statuses "0" to "3" come before "4". Below
    // "4" a change can only be asked for by phone; from "4" on the results screen is the place.
    if (Request->STATUS.text() < QStringLiteral("4")) {
        const QString key = Request->ERKANRI_KEY.isEmpty()
                                ? QStringLiteral("見積管理キー取得中です。５分位経ってから再度操作してください。\r\n"
                                                 "※操作前に必ず一覧画面の表示更新ボタンを押下お願いします。")
                                : QStringLiteral("ご依頼の際は見積管理キーをご連絡ください。");
        // The context's desk line replaces the default customer-service line when it is set.
        const QString desk = ctx_.DeskContactLine.isEmpty() ? contacts::CustomerServiceLine() : ctx_.DeskContactLine;
        tell(MessageKind::Information,
             QStringLiteral("申し訳ございません。\r\n見積回答後に変更可能になりますが、\r\n"
                            "お急ぎの場合は下記までお電話にて変更内容をご連絡ください。\r\n") +
                 key + QStringLiteral("\r\n\r\n") + desk);
    } else {
        tell(MessageKind::Information, QStringLiteral("「見積結果確認」の画面から数量変更してください。"));
    }
}

// ---------------------------------------------------------------- execute

kikakugai::TRequestInput TKikakugaiInputController::Input() const
{
    kikakugai::TRequestInput in;
    in.Fax = Controls.rbtnFax.Checked;
    in.Online = Controls.rbtnOnline.Checked;
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        in.Min[std::size_t(i)] = Controls.edtMin[std::size_t(i)].Text;
        in.Max[std::size_t(i)] = Controls.edtMax[std::size_t(i)].Text;
    }
    in.MailChecked = Controls.cbxMailAdd.Checked;
    in.Mail = Controls.edtMailAdd.Text;
    in.DefRangeCnt = Request ? Request->DEF_RANGE_CNT : 0;
    return in;
}

bool TKikakugaiInputController::CheckInput()
{
    // The normalised range texts are written back to the edits even when the check fails, so the
    // user sees the corrected values next to the error.
    const kikakugai::TRequestCheck checked = kikakugai::CheckInput(Input());
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        Controls.edtMin[std::size_t(i)].Text = checked.Min[std::size_t(i)];
        Controls.edtMax[std::size_t(i)].Text = checked.Max[std::size_t(i)];
    }
    // The mail text is replaced only when it is in use, that is, when the box is ticked and the
    // method is online.
    if (Controls.cbxMailAdd.Checked && Controls.rbtnOnline.Checked)
        Controls.edtMailAdd.Text = checked.Mail;
    refresh();
    if (checked.Message.isEmpty())
        return true;
    tell(MessageKind::Error, checked.Message);
    return false;
}

void TKikakugaiInputController::StoreInput()
{
    brixo::TBrixoMitumori &r = *Request;
    if (Customer)
        Customer->setText(TProfileBlock::Field::EMail2,
                          Controls.cbxMailAdd.Checked ? Controls.edtMailAdd.Text : QString());
    r.Kind = QStringLiteral("1");
    r.Version = quint16(sysVersionNo());
    r.QUENO = Controls.etdQueNo.Text;
    r.CATALOGCODE = Controls.edtCatalogCode.Text;
    r.SINANM = Controls.edtSinaNM.Text;
    r.FAXFLG = QStringLiteral("0");
    const QDateTime never(QDate(2000, 1, 1), QTime(0, 0));
    r.REQANS_DAY = never;
    r.NOUKI = never;
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        // The checks passed: every bound is a number or empty.
        r.Ranges[std::size_t(i)].MIN = Controls.edtMin[std::size_t(i)].Text.toInt();
        // toInt gives 0 for an empty edit, so an unset bound is stored as 0.
        r.Ranges[std::size_t(i)].MAX = Controls.edtMax[std::size_t(i)].Text.toInt();
    }
    // Notes are converted to stored line breaks and written for a new request, or when they differ
    // from the text commonTail showed.
    if (Mode == TInputMode::NewRequest || Controls.memTokki.Text != shownNotes_)
        r.BIKOU = kikakugai::ToStoredBreaks(Controls.memTokki.Text);
    if (Mode == TInputMode::NewRequest) {
        // A new request records its drawing with kind "3" and the current PDF path.
        r.DRAW_KIND = QStringLiteral("3");
        r.DRAWNM = DrawingPdfPath;
    }
}

void TKikakugaiInputController::setWorking(bool working)
{
    // While work runs, execute, close and the parts and T1 to T3 groups are disabled. When it
    // ends, execute stays disabled if the request completed.
    for (TKiControl *c : {&Controls.btnExecute, &Controls.btnClose, &Controls.gboxParts, &Controls.gboxT1,
                          &Controls.gboxT2, &Controls.gboxT3})
        c->Enabled = !working;
    if (working) {
        // beginBusy here pairs with endBusy in the other branch, so each setWorking(true) needs a
        // later setWorking(false); btnExecuteClick reaches one on every path.
        ui().beginBusy();
        Controls.lbHint.Text = QStringLiteral("見積依頼処理中");
        ActTimer.start();
    } else {
        Controls.btnExecute.Enabled = !Completed;
        ActTimer.stop();
        Controls.lbHint.Text.clear();
        ui().endBusy();
    }
    refresh();
}

bool TKikakugaiInputController::ensurePdf(const char *madeLog)
{
    // An existing PDF file is reused. Otherwise the PDF is generated once more and madeLog is
    // logged, and the method fails with the missing-PDF message when still no file appears.
    if (!DrawingPdfPath.isEmpty() && QFileInfo(DrawingPdfPath).isFile())
        return true;
    AddLog(QStringLiteral("特注のPDFを生成します"));
    if (MakeDrawingPdf(Request->CATALOGCODE, false) == 0) {
        tell(MessageKind::Warning, kikakugai::WithinStandardText(Request->CATALOGCODE));
        return false;
    }
    AddLog(QString::fromUtf8(madeLog));
    if (QFileInfo(DrawingPdfPath).isFile())
        return true;
    AddLog(oneLine(kPdfMissing));
    tell(MessageKind::Error, QString::fromUtf8(kPdfMissing));
    return false;
}

void TKikakugaiInputController::btnExecuteClick()
{
    if (!Request || !CheckInput())
        return;
    // EditTimer clears Changed after the dialog is shown, so change and confirmation runs go ahead
    // only after a user edit.
    if (Mode != TInputMode::NewRequest && !Changed) {
        tell(MessageKind::Warning, QStringLiteral("データが何も変更されていません。"));
        return;
    }
    if (tell(MessageKind::Confirmation, Controls.btnExecute.Text + QStringLiteral("を行います。よろしいですか？"),
             MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    // Completed is reset so that a state left by an earlier run does not carry over.
    Completed = false;
    setWorking(true);
    // StoreInput runs before the PDF is made. It copies the previous DrawingPdfPath into DRAWNM,
    // and MakeDrawingPdf then overwrites DRAWNM with the new path.
    StoreInput();
    AddLog(QStringLiteral("データを格納しました"));
    AddLog(QStringLiteral("特注のPDFを生成します"));
    if (MakeDrawingPdf(Request->CATALOGCODE, false) == 0) {
        tell(MessageKind::Warning, kikakugai::WithinStandardText(Request->CATALOGCODE));
    } else {
        AddLog(QStringLiteral("特注のPDFを生成しました"));
        if (Controls.rbtnOnline.Checked) {
            AddLog(QStringLiteral("オンラインで見積依頼します"));
            // The PDF was just generated; ensurePdf confirms the file exists and tries once more
            // when it does not.
            if (ensurePdf("特注のPDFを生成しました")) {
                AddLog(QStringLiteral("特注の見積依頼データを送信処理します"));
                if (SendOnline()) {
                    AddLog(QStringLiteral("特注の見積依頼データを送信完了しました"));
                    Controls.etdQueNo.Text = Request->QUENO;
                    Controls.lbIraiDay.Text = RequestTime.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
                    Completed = true;
                    ActTimer.stop();
                    QString text = Controls.btnExecute.Text +
                                   QStringLiteral("を送信完了しました。\r\n見積回答は翌営業日となります。\r\n\r\n"
                                                  "◆ブリクソ特注営業日\r\n月曜～金曜 （祝日除く） 9：00 ～ 18：00");
                    // When the drawing upload failed, the success message adds a request to send
                    // the drawing by FAX.
                    if (uploadFailed_)
                        text += QStringLiteral("\r\n\r\n※特注図面をサーバーへ送信できませんでした。"
                                               "お手数ですが、図面をFAXにてお送りください。");
                    tell(MessageKind::Information, text);
                    // With auto-close the work state is restored first and the dialog then closes
                    // with true. Otherwise it stays open with execute disabled through Completed.
                    if (Controls.cbxAutoClose.Checked) {
                        setWorking(false);
                        view_.CloseDialog(true);
                        return;
                    }
                }
            }
        } else {
            AddLog(QStringLiteral("特注見積依頼書を印刷します"));
            // On the FAX path the drawing is printed only after the request sheet has printed.
            if (ensurePdf("特注外のPDFを生成しました") && PrintRequestSheet()) {
                AddLog(QStringLiteral("特注見積依頼書を印刷しました"));
                Controls.etdQueNo.Text = Request->QUENO;
                AddLog(QStringLiteral("特注見積図面を印刷します"));
                if (PrintDrawingPdf())
                    AddLog(QStringLiteral("特注見積図面を印刷しました"));
            }
        }
    }
    setWorking(false);
}

int TKikakugaiInputController::MakeDrawingPdf(const QString &code, bool show)
{
    const platform::BusyCursor hourglass;
    kikakugai::TSpecialDrawingJob job;
    job.OrderCode = code;
    job.CatalogCode = code;
    job.Note = QStringLiteral("見積後に発行します。");
    job.SysVersionNo = sysVersionNo();
    job.BrixodbDir = QDir(programFolder()).filePath(QStringLiteral("brixodb"));
    const std::unique_ptr<IQexDriver> driver =
        kikakugai::NewSpecialDrawingDriver(ctx_.NewDrawingDriver, programFolder(), ctx_.UserFolder);
    const brixo::TOrunParts noPart;
    // A default-constructed part stands in when the dialog holds none.
    const kikakugai::TSpecialDrawing made = kikakugai::MakeSpecialDrawing(*driver, Part ? *Part : noPart, job);
    // The new path is kept both here and in the request, even when it is empty.
    DrawingPdfPath = made.PdfPath;
    if (Request)
        Request->DRAWNM = made.PdfPath;
    // The PDF is shown only when its file exists. Otherwise a nonzero result with a message is
    // reported; a result of 0 is left to the caller's within-standard warning.
    if (show && !made.PdfPath.isEmpty() && QFileInfo(made.PdfPath).isFile()) {
        brixo::TDrawingShow how;
        how.OpenDocument = ctx_.OpenDocument;
        how.UseAssociatedProgram = ctx_.UseAssociatedPdfProgram;
        const platform::StartResult shown = brixo::ShowDrawingPdf(made.PdfPath, code, how);
        if (!shown.started)
            tell(MessageKind::Error, QStringLiteral("起動に失敗しました：") + made.PdfPath);
    } else if (show && made.Result != 0 && !made.Message.isEmpty()) {
        tell(MessageKind::Error, made.Message);
    }
    return made.Result;
}

bool TKikakugaiInputController::PrintRequestSheet()
{
    if (!ctx_.PrintRequestSheet) {
        tell(MessageKind::Error, QStringLiteral("特注見積依頼書を印刷できません。"));
        return false;
    }
    // A default profile block is passed when there is no customer; the preview box decides whether
    // the sheet is previewed.
    return ctx_.PrintRequestSheet(Customer ? *Customer : TProfileBlock(), *Request, Controls.cbxPrev.Checked);
}

bool TKikakugaiInputController::PrintDrawingPdf()
{
    const QString pdf = DrawingPdfPath;
    const auto missing = [&] {
        tell(MessageKind::Error, QStringLiteral("PDFファイルが見つかりませんでした：\r\n") + pdf);
        return false;
    };
    // With preview ticked, the PDF is opened in the document viewer instead of being sent to a
    // printer.
    if (Controls.cbxPrev.Checked) {
        if (!QFileInfo(pdf).isFile())
            return missing();
        // A drawing that did not show has been told: not reported as printed.
        brixo::TDocumentShow how;
        how.OpenDocument = ctx_.OpenDocument;
        how.Ui = &ui();
        return brixo::ShowDocument(pdf, how);
    }
    TQexContext qex;
    qex.ProgramFolder = programFolder();
    qex.UserFolder = ctx_.UserFolder;
    qex.MachineStore = ctx_.MachineStore;
    const QString reader = TQexInterMan(qex).PdfReaderPath();
    if (reader.isEmpty()) {
        tell(MessageKind::Error, QStringLiteral("アドビリーダーの起動パスの取得に失敗しました"));
        return false;
    }
    if (!QFileInfo(pdf).isFile())
        return missing();
    // Without a registered reader the PDF goes to the print spooler.
    const QStringList arguments = reader == u"lp" ? QStringList{pdf} : QStringList{QStringLiteral("/p"), pdf};
    const platform::StartResult started =
        ctx_.StartProgram ? ctx_.StartProgram(reader, arguments) : platform::startProgram(reader, arguments);
    if (!started.started)
        tell(MessageKind::Error, QStringLiteral("アドビリーダーの起動に失敗しました"));
    return started.started;
}
