#pragma once
// The online ordering login. In its normal mode it logs in twice: a browser
// kept out of sight fills and submits the site's login page, so that the
// program's browser session is logged in for the order pages that follow,
// and the same account is checked against the maker's server, which fills
// the logged-in user. In its check-only mode it checks an account by SQL
// alone and hands back the account's profile block.
//
// The typed ID and password stay in the form until a check succeeds: a
// failed attempt never changes the stored login.
#include "shared/status/ProfileBlock.h"

#include <QDialog>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QWebEngineView;
class TWorkStatus;

namespace Ui {
class TfrmZORLogin;
}

struct TZorLoginTimings {
    int CheckDelayMs = 1500;   // Timer1: from the click to the account check
    int TimeoutMs = 60000;     // Timer2: the whole attempt
    int StartDelayMs = 200;    // GoTimer: from showing to the automatic start
    int TimeoutPauseMs = 1500; // the time-out caption stays this long
};

class TfrmZORLogin : public QDialog {
    Q_OBJECT
public:
    // Status: the run-time status whose addresses, login and server the form
    // uses (the global one when none).
    explicit TfrmZORLogin(QWidget *Owner = nullptr, TWorkStatus *Status = nullptr);
    ~TfrmZORLogin() override;

    void SetTitle(const QString &Text);
    void SetAutoStart(bool Value);
    void SetTimings(const TZorLoginTimings &timings);

    // Shows the form modally through the user-interface seam; LoginResult.
    int ShowModal();

    // The SQL account check of the check-only mode: true with the account's
    // profile in UserBlock. A refusal or a server failure is reported and
    // closes the form.
    bool CheckAccount(const QString &LoginID, const QString &Password);
    // TWorkStatus::CheckLogin with the trimmed ID field and the password
    // field.
    bool TryLogin();

    int LoginResult = -1; // -1 cancelled, 0 failed or timed out, 1 logged in
    bool CheckResult = false;
    bool CheckOnly = false;
    QString EnteredID;
    bool AutoStart = false;
    TProfileBlock UserBlock;

    QLabel *lbTitile = nullptr;
    QLineEdit *edtID = nullptr;
    QLineEdit *edtPW = nullptr;
    QToolButton *sbtnIDClear = nullptr;
    QToolButton *sbtnPWClear = nullptr;
    QCheckBox *cbxAutoLogin = nullptr;
    QPushButton *btnLogin = nullptr;
    QPushButton *btnReset = nullptr;
    QLabel *lblSignUp = nullptr;
    QLabel *lblSingleLogin = nullptr;
    QWebEngineView *WebBrowser = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *GoTimer = nullptr;

    // Whether the browser is loading a page.
    bool browserLoading() const { return loading_; }

    void btnLoginClick();
    void btnResetClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;
    void reject() override;

private:
    enum class PageKind { None, QexWeb, Zor, QexAdmin, ZorAdmin, Relogin, ZorRelogin };

    void FormShow();
    void GoTimerTimer();
    void Timer1Timer();
    void Timer2Timer();
    void WebBrowserDocumentComplete(bool ok);
    void handlePageText(PageKind kind, const QString &text);
    void fillLoginPage(PageKind kind);
    PageKind pageKind(const QUrl &url) const;
    void navigate(const QUrl &url);
    void stopTimers();
    void closeForm();
    bool navigationIdle() const;
    // The page's handling has ended: a waiting close happens now when no
    // load runs.
    void pageSettled();
    // Closes with 1 once no navigation runs; the time-out closes at the latest.
    void closeWhenLoaded();
    void placeBrowser();
    TWorkStatus &status() const;

    std::unique_ptr<Ui::TfrmZORLogin> ui_;
    TWorkStatus *status_ = nullptr;
    TZorLoginTimings timings_;
    bool alive_ = true; // false once destruction has begun
    bool shown_ = false;
    bool closed_ = false;
    bool loading_ = false;
    bool running_ = false;      // a normal-mode attempt is under way
    bool loggedIn_ = false;     // its account check succeeded
    bool closePending_ = false; // waiting for the page load to end
    bool handlingPage_ = false; // a loaded page's text or script is pending
    QUrl pendingUrl_;           // to open once the running load has ended
    // This attempt's typed values; the status takes them only on success.
    QString attemptID_;
    QString attemptPW_;
    bool attemptAutoLogin_ = false;
    QSet<int> submitted_; // page kinds already submitted in this attempt
};

// Shows the login form (normal mode) with Title when not empty; its
// LoginResult. The form TWorkStatus::Login shows.
int ShowZorLoginDialog(const QString &Title);
