/*
 * Drives the member registration wizard's pages through the view interface and keeps the stored
 * user consistent with how the wizard ends. Start snapshots the user into before_ and clears the
 * flags. A successful account check sets checked_ and opens the profile pages. The register button
 * sends one statement built from the user and the page answers. Every exit sets finished_ so it
 * runs only once: registration keeps the changes, "登録キャンセル" clears and writes the user, and Cancel
 * writes the snapshot back when a check has passed.
 */
#include "main/settings/KaiinTourokuController.h"

#include "main/settings/SettingController.h"
#include "platform/IniFile.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/AccountStatements.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommMessages.h"

#include <QDialog>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;
using Field = TProfileBlock::Field;

} // namespace

// Defaults are filled from the program's globals before anything is checked, so a context left
// empty works the same as one filled by the caller.
TKaiinTourokuController::TKaiinTourokuController(TKaiinTourokuContext context, TKaiinTourokuView &view)
    : ctx_(std::move(context)), view_(view), prompts_(kCaption, ctx_.Ui, ctx_.OpenDocument)
{
    if (!ctx_.Status)
        ctx_.Status = WorkStatus;
    if (!ctx_.Settings)
        ctx_.Settings = CommDataM;
    if (!ctx_.Clock)
        ctx_.Clock = &TClock::system();
    // This check has to come before the Sql default below, because that default dereferences
    // Status.
    if (!ctx_.Status || !ctx_.Settings)
        throw TBrixoError("the registration wizard needs the run-time status and the data module");
    if (!ctx_.Sql)
        ctx_.Sql = ctx_.Status->context().Sql;
}

// No separator is added after ExeDir, so it must end with one: ExeDir "/opt/app/" and name "a.pdf"
// give "/opt/app/pdf/a.pdf".
QString TKaiinTourokuController::pdfFile(const QString &name) const
{
    return ctx_.Status->ExeDir + QStringLiteral("pdf/") + name;
}

void TKaiinTourokuController::showPage(TKaiinPage page)
{
    // The page is recorded before the view shows it, so Page() already names the new page while
    // ShowPage runs.
    page_ = page;
    view_.ShowPage(page);
}

void TKaiinTourokuController::Start(TKaiinPage page, const QString &loginId, const QString &password)
{
    // The snapshot is taken before any check can change UserInfo, and restoreUser copies it back
    // whole.
    before_ = ctx_.Status->UserInfo;
    checked_ = false;
    finished_ = false;
    view_.SetLogin(loginId, password);
    view_.SetNextEnabled(false);
    // Any page other than Offline opens the login page, so Start(Profile2, ...) shows Login.
    showPage(page == TKaiinPage::Offline ? TKaiinPage::Offline : TKaiinPage::Login);
}

// Page 1 -------------------------------------------------------------------------

void TKaiinTourokuController::btnIDCheckClick()
{
    // This button and Later are enabled again at the end on every path, including a caught
    // exception.
    view_.SetCheckEnabled(false);
    TSettingsBusy busy(prompts_);
    try {
        const QString id = view_.LoginID().trimmed();
        const QString password = view_.PassWord();
        TWorkStatus &status = *ctx_.Status;
        if (id.isEmpty()) {
            prompts_.tell(MessageKind::Error, QStringLiteral("IDを入力してください"));
            view_.Focus(TKaiinFocus::LoginID);
        } else if (password.trimmed().isEmpty()) {
            prompts_.tell(MessageKind::Error, QStringLiteral("パスワードを入力してください"));
            view_.Focus(TKaiinFocus::PW);
        } else if (!status.CheckInternet()) {
            prompts_.tell(MessageKind::Error, QStringLiteral("認証チェックで、インターネットに接続できませんでした"));
        } else {
            // Later stays disabled while the login check runs, so Cancel cannot restore the user
            // in the middle of it.
            view_.SetLaterEnabled(false);
            if (!status.CheckLogin(id, password)) {
                prompts_.tell(MessageKind::Error,
                              QStringLiteral("認証に失敗しました。ＩＤ、パスワードを再度ご確認ください。"));
            } else {
                // From here on, Cancel and Later write back the snapshot taken by Start.
                checked_ = true;
                TNowUserInfo &user = status.UserInfo;
                user.AutoLogin = true;
                const QString code = user.ProfileBlock.text(Field::CustomerCode).trimmed();
                // The code can be typed only when the profile block holds none, so a stored "  "
                // counts as none.
                codeEditable_ = code.isEmpty();
                view_.SetProfile(code, codeEditable_, user.TantouName, user.BukaName);
                view_.SetNextEnabled(true);
                showPage(TKaiinPage::Profile1);
            }
        }
    } catch (const std::exception &e) {
        // Any std::exception ends the check with its message, and the wizard stays on the login
        // page.
        prompts_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    view_.SetCheckEnabled(true);
    view_.SetLaterEnabled(true);
}

void TKaiinTourokuController::ForgotIdClick()
{
    const platform::IniFile &browser = *ctx_.Settings->BrowserIniCtrl;
    const QString desk = settings::read(browser, settings::SupportName) + QStringLiteral("　TEL ") +
                         settings::read(browser, settings::SupportTel);
    // The three configured lines are joined with CRLF, and the support name and phone text is
    // passed to the read of the second line.
    prompts_.tell(MessageKind::Information, settings::read(browser, settings::IdMes1) + QStringLiteral("\r\n") +
                                                settings::read(browser, settings::IdMes2, desk) +
                                                QStringLiteral("\r\n") + settings::read(browser, settings::IdMes3));
}

void TKaiinTourokuController::ForgotPasswordClick()
{
    prompts_.open(settings::readUrl(*ctx_.Settings->BrowserIniCtrl, settings::UrlPwFind, settings::kUrlPwFindPath));
}

void TKaiinTourokuController::GetIdClick()
{
    prompts_.open(
        settings::readUrl(*ctx_.Settings->BrowserIniCtrl, settings::UrlIdTouroku, settings::kUrlIdTourokuPath));
}

void TKaiinTourokuController::OverviewPdfClick()
{
    prompts_.open(pdfFile(settings::read(*ctx_.Settings->BrowserIniCtrl, settings::TourokuPdf)));
}

void TKaiinTourokuController::LaterClick()
{
    // Later is the same as Cancel: it restores the user only if a check passed.
    Cancel();
}

void TKaiinTourokuController::Next1Click()
{
    // The button does nothing until a check has passed.
    if (checked_)
        showPage(TKaiinPage::Profile1);
}

// Page 2 -------------------------------------------------------------------------

void TKaiinTourokuController::FindCustomerCodeClick()
{
    prompts_.open(pdfFile(settings::read(*ctx_.Settings->BrowserIniCtrl, settings::FindTokuCdPdf)));
}

void TKaiinTourokuController::FirstCustomerClick()
{
    prompts_.open(
        settings::readUrl(*ctx_.Settings->BrowserIniCtrl, settings::UrlFirstCustomer, settings::kUrlFirstCustomerPath));
}

// A typed customer code is empty or six digits.
bool TKaiinTourokuController::typedCodeRefused()
{
    // A code taken from the profile is never validated, and neither is a typed one when editing
    // was not allowed.
    if (!codeEditable_)
        return false;
    const QString code = view_.CustomerCode().trimmed();
    // An empty typed code is allowed; otherwise IsCustomerCode decides.
    if (code.isEmpty() || IsCustomerCode(code))
        return false;
    prompts_.tell(MessageKind::Error, QStringLiteral("お客様コードは数字6桁です"));
    // The page is forced back to Profile1 because this check also runs from page 3, so the user
    // lands on the field at fault.
    showPage(TKaiinPage::Profile1);
    view_.Focus(TKaiinFocus::TokuCd);
    return true;
}

void TKaiinTourokuController::Next2Click()
{
    if (!typedCodeRefused())
        showPage(TKaiinPage::Profile2);
}

// Page 3 -------------------------------------------------------------------------

void TKaiinTourokuController::BackClick()
{
    showPage(TKaiinPage::Profile1);
}

void TKaiinTourokuController::CancelRegistrationClick()
{
    const QString question =
        QStringLiteral("本当に登録をキャンセルしますか？\r\n既に登録完了してお使いの場合でも登録情報がクリア"
                       "されます。よろしいですか？");
    // Any answer but Yes leaves the user and the wizard as they were.
    if (prompts_.show(MessageKind::Warning, question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    TWorkStatus &status = *ctx_.Status;
    TNowUserInfo &user = status.UserInfo;
    user.MemberType = 2;
    user.LoginID.clear();
    user.LoginPW.clear();
    user.ZORID.clear();
    user.MC.clear();
    user.CST_NO.clear();
    // The block as a start after this would read it.
    user.ProfileBlock.setText(Field::CustomerNo, QString());
    user.ProfileBlock.setText(Field::LoginId, QString());
    user.ProfileBlock.setText(Field::UserCode, QString());
    // The registry is written after the identity fields are cleared but before the contact fields
    // are. The user ini is written last, after ProfileIntoBlock has taken in the emptied contact
    // fields.
    status.WriteRegistry();
    user.TantouName.clear();
    user.TokuName.clear();
    user.BukaName.clear();
    user.TEL.clear();
    user.FAX.clear();
    user.EMail.clear();
    status.ProfileIntoBlock();
    status.WriteUserIni();
    // What was cleared stays cleared.
    checked_ = false;
    // finished_ makes any later Cancel, such as a dialog close, return without restoring or
    // calling Finish again.
    finished_ = true;
    view_.Finish(QDialog::Rejected);
}

// The row combines the checked user with the page 3 answers. The typed code is included only when
// editing was allowed. The day comes from the context's clock. VersionNo keeps the low 16 bits, so
// 0x00050003 gives 3.
QString TKaiinTourokuController::RegistrationStatement()
{
    TWorkStatus &status = *ctx_.Status;
    const TNowUserInfo &user = status.UserInfo;
    const TKaiinAnswers answers = view_.Answers();
    account::MemberRow row;
    row.CustomerNo = user.CST_NO;
    row.MemberType = user.MemberType;
    row.MC = user.MC;
    row.CustomerCode = user.ProfileBlock.text(Field::CustomerCode);
    row.TokuName = user.TokuName;
    row.BukaName = user.BukaName;
    row.TantouName = user.TantouName;
    row.Tel = user.TEL;
    row.Fax = user.FAX;
    row.EMail = user.EMail;
    row.Q1 = answers.Q1;
    row.Q2 = answers.Q2;
    row.Q6 = answers.Q6;
    row.Q7 = answers.Q7;
    row.Q12 = answers.Q12;
    row.TypedCustomerCode = codeEditable_ ? view_.CustomerCode().trimmed() : QString();
    row.Day = ctx_.Clock->now().date();
    row.VersionNo = status.GetSysVersionNo() & 0xFFFF;
    return account::MemberRegistration(row);
}

void TKaiinTourokuController::btnTourokuClick()
{
    const TKaiinAnswers answers = view_.Answers();
    // The order of this array is the order of the checks. Only the first question answered 0 (Q6,
    // then Q1, Q2, Q7) is reported, and nothing is sent. Q12 is never checked.
    const std::pair<int, const char *> questions[] = {
        {answers.Q6, "「御社の主な業種は次のうちどれですか？」にお答えください"},
        {answers.Q1, "「御社の主な担当業務は次のうちどれですか？」にお答えください"},
        {answers.Q2, "「ブリクソをご利用になるＰＣ環境は次のうちどれですか？」にお答えください"},
        {answers.Q7, "「セミナー開催をご希望されますか？」にお答えください"},
    };
    for (const auto &[answer, warning] : questions)
        if (answer == 0) {
            prompts_.tell(MessageKind::Warning, QString::fromUtf8(warning));
            return;
        }
    if (typedCodeRefused())
        return;

    view_.SetRegisterEnabled(false);
    TSettingsBusy busy(prompts_);
    bool registered = false;
    try {
        // A missing connection is thrown into the same catch, so it is reported like any other
        // failure.
        if (!ctx_.Sql)
            throw RemoteSqlError("no connection to the server is set up");
        ctx_.Sql->execute({RegistrationStatement()}, {});
        // IdCheck is written only after execute returns without throwing.
        settings::write(*ctx_.Settings->IniCtrl, settings::IdCheck, true);
        registered = true;
    } catch (const std::exception &e) {
        prompts_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    view_.SetRegisterEnabled(true);
    if (!registered)
        return;
    prompts_.tell(MessageKind::Information, QStringLiteral("登録完了しました\r\nご登録ありがとうございました"));
    // finished_ is set before Finish, so a Cancel triggered by closing does not write the old user
    // back over the registration.
    finished_ = true;
    view_.Finish(QDialog::Accepted);
}

// Page 4 and the way out -----------------------------------------------------------

void TKaiinTourokuController::FaxFormClick()
{
    prompts_.open(pdfFile(settings::read(*ctx_.Settings->BrowserIniCtrl, settings::TourokuFax)));
}

void TKaiinTourokuController::restoreUser()
{
    TWorkStatus &status = *ctx_.Status;
    // The whole user is replaced by the snapshot, then both stores are written again.
    status.UserInfo = before_;
    status.WriteRegistry();
    status.WriteUserIni();
}

void TKaiinTourokuController::Cancel()
{
    if (finished_)
        return;
    // Without a passed check nothing was changed, so nothing is written.
    if (checked_)
        restoreUser();
    finished_ = true;
    view_.Finish(QDialog::Rejected);
}
