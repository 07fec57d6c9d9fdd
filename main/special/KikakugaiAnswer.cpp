// The request dialog's answer page: the maker's answer as the page shows
// it, and the discard, the re-estimate, the part save, the acknowledgement
// of a part that cannot be made and the DXF.
#include "main/special/KikakugaiInputController.h"
#include "main/special/KikakugaiInputSql.h"
#include "main/special/KikakugaiRows.h"
#include "shared/drawing/QexJobs.h"
#include "shared/pdf/MakerContacts.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

// Returns the discard controls to their unanswered state: both action buttons off, reasons 2 and 3
// unchecked, the comment showing its placeholder without the white background, and KGCD emptied
// and read-only. ClearFields calls it on the fresh control model.
void TKikakugaiInputController::ResetAnswerControls()
{
    Controls.btnMiokuri.Enabled = false;
    Controls.btnHenkou.Enabled = false;
    Controls.rbtnA2.Checked = false;
    Controls.rbtnA3.Checked = false;
    Controls.edtComment.Text = QString::fromUtf8(kikakugai::kCommentPlaceholder);
    Controls.edtComment.White = false;
    Controls.edtKGCD.Text.clear();
    Controls.edtKGCD.ReadOnly = true;
    Controls.edtKGCD.White = false;
}

void TKikakugaiInputController::AnswerSetUp()
{
    // kikakugai::AnswerSetUp works out every text the page shows from the request; this method
    // only copies those texts onto the controls.
    const kikakugai::TAnswerSetUp a =
        kikakugai::AnswerSetUp(*Request, QString::fromUtf8(contacts::kEstimateValidityText));
    TKikakugaiInputControls &c = Controls;
    c.lbKanriKey.Text = a.KanriKey;
    c.lbHakkouday.Text = a.Hakkouday;
    c.lbYukouKigen.Text = a.YukouKigen;
    c.edtKGCD.Text = a.KGCD;
    // An empty caption or group title keeps what SetMode set before.
    if (!a.Caption.isEmpty())
        c.Caption = a.Caption;
    if (!a.Ans1Caption.isEmpty())
        c.gboxAns1.Text = a.Ans1Caption;
    c.lbKaitou.Text = a.Kaitou;
    c.lbBikou.Text = a.Bikou;
    c.lbTax.Visible = a.TaxShown;
    c.gboxAns2.Visible = a.Ans2Shown;
    c.Ans1Height = a.CanMake ? 0 : 320;
    // The answer rows of a and of the controls share one index, so each of the kMitumoriRanges
    // rows is copied cell by cell.
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        const kikakugai::TAnswerRow &from = a.Rows[std::size_t(i)];
        TKikakugaiInputControls::TRow &to = c.AnsRows[std::size_t(i)];
        to.Min.Text = from.Min;
        to.Max.Text = from.Max;
        to.Tanka.Text = from.Tanka;
        to.Nouki.Text = from.Nouki;
        to.Scd.Text = from.Scd;
        to.Bikou.Text = from.Bikou;
    }
    // A choice checked by code clicks nothing: its end state is set here.
    if (a.Checked == kikakugai::TAnswerChoice::Miokuri) {
        c.rbtnMiokuri.Checked = true;
        c.btnMiokuri.Enabled = false;
    } else if (a.Checked == kikakugai::TAnswerChoice::Henkou) {
        c.rbtnHenkou.Checked = true;
        c.btnHenkou.Enabled = false;
    }
    c.memNvrAns.Text = a.NvrMemo;
    c.memNvrAns.Red = a.MemoRed;
}

void TKikakugaiInputController::rbtnChoiceClick(kikakugai::TAnswerChoice choice)
{
    using kikakugai::TAnswerChoice;
    TKikakugaiInputControls &c = Controls;
    // Each comparison checks the radio that matches the choice, so at most one radio is checked.
    // Each action button is enabled only with its own radio, and the discard panel only with
    // Miokuri.
    c.rbtnMiokuri.Checked = choice == TAnswerChoice::Miokuri;
    c.rbtnHenkou.Checked = choice == TAnswerChoice::Henkou;
    c.rbtnPartsSave.Checked = choice == TAnswerChoice::PartsSave;
    c.plMiokuri.Enabled = c.rbtnMiokuri.Checked;
    c.btnMiokuri.Enabled = c.rbtnMiokuri.Checked;
    c.btnHenkou.Enabled = c.rbtnHenkou.Checked;
    c.btnPartsSave.Enabled = c.rbtnPartsSave.Checked;
    refresh();
}

void TKikakugaiInputController::rbtnReasonClick(int reason)
{
    TKikakugaiInputControls &c = Controls;
    c.rbtnA1.Checked = reason == 1;
    c.rbtnA2.Checked = reason == 2;
    c.rbtnA3.Checked = reason == 3;
    // Reason 3 takes free text: the comment edit is enabled, emptied of its placeholder, turned
    // white and given focus.
    if (reason == 3) {
        c.edtComment.Enabled = true;
        c.edtComment.Text.clear();
        c.edtComment.White = true;
        refresh();
        view_.FocusComment();
        return;
    }
    c.edtComment.Enabled = false;
    // A comment typed under reason 3 stays, now disabled; the placeholder returns only when the
    // text is empty.
    if (c.edtComment.Text.isEmpty())
        c.edtComment.Text = QString::fromUtf8(kikakugai::kCommentPlaceholder);
    c.edtComment.White = false; // the reason edit's green
    refresh();
}

void TKikakugaiInputController::btnMiokuriClick()
{
    const TKikakugaiInputControls &c = Controls;
    // The checked reason radio maps to 1 to 3, or to 0 when none is checked. DiscardReason turns
    // that and the comment into either the stored reason or a warning, and a warning stops the
    // method before any confirmation.
    const int choice = c.rbtnA1.Checked ? 1 : c.rbtnA2.Checked ? 2 : c.rbtnA3.Checked ? 3 : 0;
    const kikakugai::TDiscardReason reason = kikakugai::DiscardReason(choice, c.edtComment.Text);
    if (!reason.Warning.isEmpty()) {
        tell(MessageKind::Warning, reason.Warning);
        return;
    }
    if (tell(MessageKind::Confirmation, QStringLiteral("破棄してよろしいですか？"), MessageButtons::OkCancel) !=
        MessageAnswer::Ok)
        return;
    // While the discard runs, ActTimer adds a dot to lbAnsHint each second; the hint is cleared
    // once the discard ends, whatever its outcome.
    ActTimer.start();
    const bool discarded = DiscardAnswer(Request->UKE_NO, reason.Reason);
    ActTimer.stop();
    Controls.lbAnsHint.Text.clear();
    refresh();
    // On failure DiscardAnswer has already shown the error, and the dialog stays open.
    if (!discarded)
        return;
    tell(MessageKind::Information, QStringLiteral("この見積は、「破棄（見送り）」としました。処理が完了したので、"
                                                  "特注見積一覧から削除しました。"));
    view_.CloseDialog(true);
}

bool TKikakugaiInputController::DiscardAnswer(const QString &number, const QString &reason)
{
    try {
        if (!List)
            throw TBrixoError("the request dialog runs without its list");
        // Status "8" and the discard memo go into one batch. AddRevisionSql appends the revision
        // entry to the same list, and a single execute call sends all of them.
        QStringList statements = {List->SetStatusSql(number, QStringLiteral("8")),
                                  kikakugai::DiscardMemoSql(number, reason)};
        List->AddRevisionSql(number, loginId(), statements, QStringLiteral("破棄（見送り）：") + reason,
                             QString::number(Request->VER));
        const platform::BusyCursor hourglass;
        sql().execute(statements, {});
        return true;
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}

void TKikakugaiInputController::btnHenkouClick()
{
    if (tell(MessageKind::Confirmation,
             QStringLiteral("数量を変更して再見積するため\r\n見積依頼画面に切り替えます。よろしいですか？"),
             MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    try {
        // The page leaves the answer view and switches to change mode. FormShow then runs the
        // setup again, so the request fields come back editable for a re-estimate.
        Controls.AnswerPage = false;
        Mode = TInputMode::Change;
        view_.FocusClose();
        FormShow();
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TKikakugaiInputController::btnPartsSaveClick()
{
    try {
        // withMessage false means the list shows no message of its own, so the message below is
        // the only one. A save that was cancelled or failed returns without touching the status.
        if (!List || !List->SaveAnsweredPart(false))
            return;
        sql().execute({kikakugai::SavedStatusSql(Request->UKE_NO)}, {});
        tell(MessageKind::Information,
             QStringLiteral("部品保存しました。処理が完了したので、見積依頼一覧から削除しました。"));
        view_.CloseDialog(true);
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TKikakugaiInputController::rbtnHakiClick(bool checked)
{
    Controls.rbtnHaki.Checked = checked;
    Controls.btnHaki.Enabled = checked;
    refresh();
}

void TKikakugaiInputController::btnHakiClick()
{
    if (tell(MessageKind::Confirmation,
             QStringLiteral("見積結果を破棄します。特注見積一覧からは表示されなくなります。\r\nよろしいですか？"),
             MessageButtons::YesCancel) != MessageAnswer::Yes)
        return;
    try {
        if (!List)
            throw TBrixoError("the request dialog runs without its list");
        const kikakugai::TListRow *row = List->SelectedRow();
        // The list's selected row is preferred for the number, detail key and version; without a
        // selection the request the dialog holds is used.
        const QString number = row ? row->UKE_NO : Request->UKE_NO;
        const QString detailKey = row ? row->SEQ : Request->SEQ.text();
        const QString version = row ? row->VersionNumber() : QString::number(Request->VER);
        const QString memo = QStringLiteral("製作不可確認後破棄");
        QStringList statements = {List->SetDeleteSql(number, QStringLiteral("1")),
                                  List->SetUserMemoSql(detailKey, memo)};
        // Here the login id comes from the list's user block, whereas DiscardAnswer takes it from
        // the customer block.
        List->AddRevisionSql(number, List->UserBlock().text(TProfileBlock::Field::LoginId), statements, memo,
                             version);
        sql().execute(statements, {});
        view_.CloseDialog(true);
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TKikakugaiInputController::sbtnDXFClick()
{
    // The DXF button is disabled for the whole job so that a second click cannot start another
    // one; it is enabled again below, even after an error.
    Controls.sbtnDXF.Enabled = false;
    refresh();
    const QString question = QStringLiteral(
        "この部品は、「特注部品」となっています。\r\n形状によってはDXFが作成できない場合があります。DXF出力しますか？"
        "\r\n\r\n注）特注部品は、見積回答時に注記した製作条件はデータに反映されていません。");
    try {
        // A WriteDxf hook from the context replaces the built-in path; otherwise a drawing job
        // context is built from the folders and the work status.
        if (ctx_.WriteDxf) {
            ctx_.WriteDxf(Controls.edtKGCD.Text, Controls.edtCatalogCode.Text, question);
        } else {
            brixo::TDrawingJobContext job;
            job.Qex.ProgramFolder = programFolder();
            job.Qex.UserFolder = ctx_.UserFolder;
            job.Files.programDir = programFolder();
            // Without a work status, the part folder, the DXF folder and the system version keep
            // the job context's defaults.
            if (TWorkStatus *s = status()) {
                job.Files.partDir = s->Ini.PartFolder;
                job.Files.dxfDir = s->Ini.DxfFolder;
                job.Files.sysVersionNo = std::uint16_t(s->GetSysVersionNo());
            }
            job.Files.dialogs = ctx_.FileDialogs;
            job.OpenDocument = ctx_.OpenDocument;
            brixo::ShowDrawingOrDxf(Controls.edtKGCD.Text, Controls.edtCatalogCode.Text, true, question, job);
        }
    } catch (const std::exception &e) {
        showError(e);
    }
    Controls.sbtnDXF.Enabled = true;
    refresh();
}
