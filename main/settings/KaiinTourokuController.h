#pragma once
// What the member registration wizard "ブリクソクラブ会員登録" does, without
// its widgets: the account check on the login page, the profile the check
// gave, the four questions and the one server row, the offline page's FAX
// form. Only a registration that went through changes the stored user: a
// wizard left any other way after a good check puts the user back as it
// was when the wizard opened ("登録キャンセル" clears the stored user).
#include "main/core/BrixoScreens.h"
#include "main/settings/SettingsPrompter.h"
#include "shared/status/NowUserInfo.h"

#include <QString>

#include <functional>

class TClock;
class TCommDataM;
class TRemoteSql;
class TWorkStatus;

enum class TKaiinPage { Login = 0, Profile1 = 1, Profile2 = 2, Offline = 3 };

enum class TKaiinFocus { LoginID, PW, TokuCd };

// The answers of page 3; 0 for a question without an answer.
struct TKaiinAnswers {
    int Q1 = 0;
    int Q2 = 0;
    int Q6 = 0;
    int Q7 = 0;
    bool Q12 = true;
};

// What the controller asks of its form.
class TKaiinTourokuView {
public:
    virtual ~TKaiinTourokuView() = default;
    virtual void ShowPage(TKaiinPage page) = 0;
    virtual QString LoginID() const = 0;
    virtual QString PassWord() const = 0;
    virtual void SetLogin(const QString &id, const QString &password) = 0;
    virtual void Focus(TKaiinFocus control) = 0;
    // Page 1's check button, its "later" button and its "次へ".
    virtual void SetCheckEnabled(bool enabled) = 0;
    virtual void SetLaterEnabled(bool enabled) = 0;
    virtual void SetNextEnabled(bool enabled) = 0;
    // Page 2: the code (editable when the check gave none), name and
    // department.
    virtual void SetProfile(const QString &customerCode, bool codeEditable, const QString &name,
                            const QString &department) = 0;
    virtual QString CustomerCode() const = 0;
    virtual TKaiinAnswers Answers() const = 0;
    virtual void SetRegisterEnabled(bool enabled) = 0;
    // Ends the wizard with QDialog::Accepted or Rejected.
    virtual void Finish(int result) = 0;
};

// What the controller works with; left empty, the program's own.
struct TKaiinTourokuContext {
    TWorkStatus *Status = nullptr;         // none: WorkStatus
    TCommDataM *Settings = nullptr;        // none: CommDataM
    TRemoteSql *Sql = nullptr;             // none: the status's
    platform::UserInterface *Ui = nullptr; // none: the current one
    const TClock *Clock = nullptr;         // none: the system's
    TDocumentOpener OpenDocument;          // unset: the system's
};

class TKaiinTourokuController {
public:
    static constexpr const char *kCaption = "ブリクソクラブ会員登録";

    TKaiinTourokuController(TKaiinTourokuContext context, TKaiinTourokuView &view);

    // The first page with the caller's login (FormCreate and the caller's
    // settings); the offline page when the caller found no connection.
    void Start(TKaiinPage page, const QString &loginId, const QString &password);
    TKaiinPage Page() const { return page_; }

    // Page 1
    void btnIDCheckClick();
    void ForgotIdClick();
    void ForgotPasswordClick();
    void GetIdClick();
    void OverviewPdfClick();
    void LaterClick();
    void Next1Click();
    // Page 2
    void FindCustomerCodeClick();
    void FirstCustomerClick();
    void Next2Click();
    // Page 3
    void BackClick();
    void CancelRegistrationClick();
    void btnTourokuClick();
    // Page 4
    void FaxFormClick();
    // Every way out but a registration: the user as at the start.
    void Cancel();

    // The insert of the wizard's row.
    QString RegistrationStatement();

private:
    void showPage(TKaiinPage page);
    QString pdfFile(const QString &name) const;
    bool typedCodeRefused();
    void restoreUser();

    TKaiinTourokuContext ctx_;
    TKaiinTourokuView &view_;
    TSettingsPrompter prompts_;
    TKaiinPage page_ = TKaiinPage::Login;
    TNowUserInfo before_;  // the user as the wizard found it
    bool checked_ = false; // an account check changed the stored user
    bool codeEditable_ = false;
    bool finished_ = false;
};
