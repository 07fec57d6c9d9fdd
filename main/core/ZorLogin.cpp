/*
 * Runs a login dialog in two modes. In check-only mode the login click looks the account up by SQL
 * and, on success, fills UserBlock from the record. In normal mode the click starts three things
 * that run side by side. An offscreen browser loads the login address and, on each recognised
 * https login page, fills the ID and password by script and posts at most once per page kind.
 * Timer1 later checks the account through the run-time status, and Timer2 ends the attempt on
 * time-out. A successful check closes with 1 only when no load, queued address or page handling
 * remains, so the login post is never cut off.
 */
#include "main/core/ZorLogin.h"

#include "platform/UserInterface.h"
#include "shared/pages/PageScript.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/AccountStatements.h"
#include "shared/status/CommSwitches.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommWait.h"
#include "shared/web/WebProfile.h"
#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/DialogKeys.h"
#include "ui_ZorLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <stdexcept>

namespace {

using Field = TProfileBlock::Field;

const QString kCaption = QStringLiteral("お客様ログイン");
// When this appears in the text of a QexWeb or Zor page, the password field is cleared and the
// page is left unfilled; on other page kinds it does not stop filling.
const QString kFailedText = QStringLiteral("！エラー！　認証に失敗しました");
// Any of these on a login page ends its handling.
const QString kStopTexts[] = {QStringLiteral("ページを表示できません"), QStringLiteral("すでにログイン済みです。"),
                              QStringLiteral("正常にログインしました。"),
                              QStringLiteral("！エラー！　管理者でログイン中です")};
// Shown by CheckAccount when the lookup returns no account.
const QString kRefused = QStringLiteral("ユーザー認証に失敗しました。\r\nログインID、パスワードをお確かめください");
// Shown by Timer2Timer when the attempt runs out before a successful check.
const QString kTimedOut = QStringLiteral("処理がタイムアウトしました。\r\n自動ログインに失敗する場合は、Internet "
                                         "ExplorerでＺＯＲに先にログインしてください。");
constexpr int kBrowserWidth = 320;
constexpr int kBrowserHeight = 240;

// The loaded URL and each configured address go through the same QUrl encoding before pageKind
// compares them as exact strings.
QString normalisedUrl(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

// Falls back to the global WorkStatus when Status is null and refuses to build without either,
// because status() dereferences status_ without a check.
TfrmZORLogin::TfrmZORLogin(QWidget *Owner, TWorkStatus *Status)
    : QDialog(Owner), ui_(std::make_unique<Ui::TfrmZORLogin>()), status_(Status ? Status : WorkStatus)
{
    if (!status_)
        throw std::logic_error("the login form needs the run-time status");
    ui_->setupUi(this);
    // A title bar with no close or window buttons, so closing goes through the two buttons or
    // Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lbTitile = ui_->lbTitile;
    edtID = ui_->edtID;
    edtPW = ui_->edtPW;
    sbtnIDClear = ui_->sbtnIDClear;
    sbtnPWClear = ui_->sbtnPWClear;
    cbxAutoLogin = ui_->cbxAutoLogin;
    btnLogin = ui_->btnLogin;
    btnReset = ui_->btnReset;
    lblSignUp = ui_->lblSignUp;
    lblSingleLogin = ui_->lblSingleLogin;
    LimitToAnsiWidth(edtID, 50); // the login ID of the profile block

    // Out of sight: only a 4-pixel corner lies inside the form.
    WebBrowser = new QWebEngineView(this);
    WebBrowser->setPage(new TBrixoWebPage(WebBrowser));
    WebBrowser->resize(kBrowserWidth, kBrowserHeight);
    WebBrowser->setFocusPolicy(Qt::NoFocus);
    placeBrowser();
    // loading_ is also set here, besides in navigate, so loads the page starts itself, such as a
    // form post or a redirect, also hold back navigate and closing.
    connect(WebBrowser->page(), &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(WebBrowser->page(), &QWebEnginePage::loadFinished, this, &TfrmZORLogin::WebBrowserDocumentComplete);

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    GoTimer = new QTimer(this);
    // Each timer fires once per start; each login attempt restarts Timer1 and Timer2.
    for (QTimer *t : {Timer1, Timer2, GoTimer})
        t->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmZORLogin::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TfrmZORLogin::Timer2Timer);
    connect(GoTimer, &QTimer::timeout, this, &TfrmZORLogin::GoTimerTimer);

    // Enter in the fields moves on; it presses no button.
    NoAutoDefaultButtons(*this);
    connect(btnLogin, &QPushButton::clicked, this, &TfrmZORLogin::btnLoginClick);
    connect(btnReset, &QPushButton::clicked, this, &TfrmZORLogin::btnResetClick);
    connect(sbtnIDClear, &QToolButton::clicked, this, [this] {
        edtID->clear();
        edtID->setFocus();
    });
    connect(sbtnPWClear, &QToolButton::clicked, this, [this] {
        edtPW->clear();
        edtPW->setFocus();
    });
    // An empty address from the settings opens nothing.
    const auto openPage = [](const QString &address) {
        if (!address.isEmpty())
            QDesktopServices::openUrl(QUrl(address));
    };
    connect(lblSignUp, &QLabel::linkActivated, this, [this, openPage] { openPage(status().Ini.SignUpUrl); });
    connect(lblSingleLogin, &QLabel::linkActivated, this, [this, openPage] { openPage(status().Ini.SingleLoginUrl); });
    edtID->installEventFilter(this);
    edtPW->installEventFilter(this);
}

TfrmZORLogin::~TfrmZORLogin()
{
    // The page answers its pending script calls when it goes; they must
    // find the form still whole and leave it alone.
    alive_ = false;
    stopTimers();
    // Deleted here and not with the other children, because QObject destroys children only after
    // this class's members are gone.
    delete WebBrowser;
}

TWorkStatus &TfrmZORLogin::status() const
{
    return *status_;
}

void TfrmZORLogin::SetTitle(const QString &Text)
{
    lbTitile->setText(Text);
}

void TfrmZORLogin::SetAutoStart(bool Value)
{
    AutoStart = Value;
}

void TfrmZORLogin::SetTimings(const TZorLoginTimings &timings)
{
    timings_ = timings;
}

int TfrmZORLogin::ShowModal()
{
    // runDialog returns once done() has closed the form; LoginResult then holds -1, 0 or 1, as the
    // last path set it.
    platform::UserInterface::current().runDialog(*this);
    return LoginResult;
}

void TfrmZORLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // closed_ is reset on every show so done() works again for a reshown form, while FormShow runs
    // only on the first show.
    closed_ = false;
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmZORLogin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeBrowser();
}

void TfrmZORLogin::placeBrowser()
{
    // The browser's top-right 4×4 corner overlaps the form's bottom-left corner: for a form 200
    // high and a width of 320, it sits at (-316, 196), so only x 0–3, y 196–199 lie inside.
    WebBrowser->move(4 - WebBrowser->width(), height() - 4);
}

void TfrmZORLogin::FormShow()
{
    // Goes through navigate so loading_ is set; a login click during this load queues its address
    // in pendingUrl_ instead of cutting the load short.
    navigate(QUrl(QStringLiteral("about:blank")));
    edtID->setText(status().UserInfo.LoginID);
    // A stored password longer than the typing limit is kept whole.
    const QString &password = status().UserInfo.LoginPW;
    // For a 40-character stored password and a field limit of 32, the limit becomes 40, because
    // setText would otherwise truncate the text to the limit.
    if (password.size() > edtPW->maxLength())
        edtPW->setMaxLength(static_cast<int>(password.size()));
    edtPW->setText(password);
    // StartDelayMs (200 by default) lets the form appear before an automatic login.
    GoTimer->start(timings_.StartDelayMs);
}

void TfrmZORLogin::GoTimerTimer()
{
    // The automatic start needs both fields filled; otherwise the form waits for the user.
    if (AutoStart && !edtID->text().isEmpty() && !edtPW->text().isEmpty())
        btnLogin->click();
}

bool TfrmZORLogin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtID || watched == edtPW) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmZORLogin::btnLoginClick()
{
    // The button stays disabled for the rest of a started attempt; only the empty-ID path enables
    // it again.
    btnLogin->setEnabled(false);
    LoginResult = 0;
    const QString id = edtID->text();
    // An ID of spaces only counts as empty, yet EnteredID and the attempt keep the untrimmed text.
    if (id.trimmed().isEmpty()) {
        ShowWarningMessage(QStringLiteral("ログインIDを入力してください"));
        edtID->setFocus();
        stopTimers();
        btnLogin->setEnabled(true);
        return;
    }
    EnteredID = id;
    CheckResult = false;
    if (CheckOnly) {
        // CheckAccount shows messages in nested event loops during which the form may be deleted;
        // self is null then.
        QPointer<TfrmZORLogin> self(this);
        const bool ok = CheckAccount(id, edtPW->text());
        if (!self)
            return;
        CheckResult = ok;
        // If CheckAccount already closed the form after a refusal or an error, done() ignores this
        // second close through closed_.
        closeForm();
        return;
    }
    setWindowTitle(kCaption + QStringLiteral("...ログイン中！！"));
    // The typed values are copied so that later edits to the fields do not change what the page
    // scripts send.
    attemptID_ = id;
    attemptPW_ = edtPW->text();
    attemptAutoLogin_ = cbxAutoLogin->isChecked();
    // A new attempt may post on every page kind again.
    submitted_.clear();
    running_ = true;
    loggedIn_ = false;
    // If the blank page or an earlier load is still running, this address waits in pendingUrl_.
    navigate(QUrl(status().Ini.QexWebUrl));
    // The account check comes CheckDelayMs (1500 by default) after the click, which gives the page
    // post a head start; Timer2 limits the whole attempt to TimeoutMs (60000).
    Timer1->start(timings_.CheckDelayMs);
    Timer2->start(timings_.TimeoutMs);
}

void TfrmZORLogin::btnResetClick()
{
    LoginResult = -1;
    closeForm();
}

void TfrmZORLogin::reject()
{
    // Escape cancels as the cancel button does.
    btnResetClick();
}

void TfrmZORLogin::closeForm()
{
    done(LoginResult);
}

void TfrmZORLogin::done(int r)
{
    // Repeated closes from timers, page callbacks or message returns are ignored until the next
    // show.
    if (closed_)
        return;
    closed_ = true;
    // All attempt state is cleared, so late page callbacks and timers find running_ false and do
    // nothing.
    stopTimers();
    running_ = false;
    closePending_ = false;
    handlingPage_ = false;
    pendingUrl_.clear();
    // Never cut a running load short: it may be the login post whose answer
    // carries the session cookie.
    if (!loading_)
        WebBrowser->load(QUrl(QStringLiteral("about:blank")));
    QDialog::done(r);
}

void TfrmZORLogin::stopTimers()
{
    Timer1->stop();
    Timer2->stop();
    GoTimer->stop();
}

void TfrmZORLogin::navigate(const QUrl &url)
{
    // One load at a time: a later request replaces any address already waiting, so only the last
    // one is opened.
    if (loading_) {
        pendingUrl_ = url;
        return;
    }
    // Loading from here on: the engine reports the start only later.
    loading_ = true;
    WebBrowser->load(url);
}

bool TfrmZORLogin::navigationIdle() const
{
    // Idle means no load, no page text or script awaited, and no queued address.
    return !loading_ && !handlingPage_ && pendingUrl_.isEmpty();
}

void TfrmZORLogin::closeWhenLoaded()
{
    // A deferred close happens in pageSettled, or at the latest in Timer2Timer through loggedIn_.
    if (navigationIdle())
        closeForm();
    else
        closePending_ = true;
}

void TfrmZORLogin::pageSettled()
{
    handlingPage_ = false;
    if (closePending_ && navigationIdle())
        closeForm();
}

bool TfrmZORLogin::TryLogin()
{
    platform::BusyCursor busy;
    try {
        // A thrown error is shown and counts as a failed check.
        return status().CheckLogin(edtID->text().trimmed(), edtPW->text());
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

void TfrmZORLogin::Timer1Timer()
{
    // One account check per attempt: asking again with the same ID and
    // password cannot give another answer and may lock the account.
    Timer1->stop();
    QPointer<TfrmZORLogin> self(this);
    const bool ok = TryLogin();
    // The form may be gone after the blocking check, or the attempt may have ended by time-out or
    // cancel in the meantime; in either case the result is dropped.
    if (!self || !running_)
        return;
    CheckResult = ok;
    // A failed check leaves the attempt running, and Timer2 ends it with the time-out message.
    if (!ok)
        return;
    loggedIn_ = true;
    // Only a successful check writes AutoLogin into the status, taken from the checkbox as it is
    // at this moment.
    status().UserInfo.AutoLogin = cbxAutoLogin->isChecked();
    setWindowTitle(kCaption + QStringLiteral("...ログイン完了！！"));
    LoginResult = 1;
    closeWhenLoaded();
}

void TfrmZORLogin::Timer2Timer()
{
    stopTimers();
    // A logged-in attempt that is still waiting for a load closes with its result of 1 at
    // time-out.
    if (loggedIn_) {
        closeForm();
        return;
    }
    running_ = false;
    setWindowTitle(kCaption + QStringLiteral("...処理がタイムアウトしました！！"));
    QPointer<TfrmZORLogin> self(this);
    // The message runs a nested loop during which the form may be deleted.
    ShowErrorMessage(kTimedOut);
    if (!self)
        return;
    LoginResult = 0;
    // The time-out caption stays visible for TimeoutPauseMs before the form closes.
    WaitWithMessages(timings_.TimeoutPauseMs);
    if (self)
        closeForm();
}

TfrmZORLogin::PageKind TfrmZORLogin::pageKind(const QUrl &url) const
{
    const TBrixowIni &ini = status().Ini;
    // The addresses are tried in this order and the first match wins; an empty setting never
    // matches, so an unset address cannot match an empty URL.
    const std::pair<const QString *, PageKind> kinds[] = {
        {&ini.QexWebUrl, PageKind::QexWeb},     {&ini.ZorUrl, PageKind::Zor},
        {&ini.QexAdminUrl, PageKind::QexAdmin}, {&ini.ZorAdminUrl, PageKind::ZorAdmin},
        {&ini.ReloginUrl, PageKind::Relogin},   {&ini.ZorReloginUrl, PageKind::ZorRelogin}};
    const QString current = normalisedUrl(url);
    for (const auto &[address, kind] : kinds)
        if (!address->isEmpty() && normalisedUrl(QUrl(*address)) == current)
            return kind;
    return PageKind::None;
}

void TfrmZORLogin::WebBrowserDocumentComplete(bool ok)
{
    loading_ = false;
    // A queued address is opened first, and the page that just finished is not examined.
    if (!pendingUrl_.isEmpty()) {
        const QUrl next = pendingUrl_;
        pendingUrl_.clear();
        navigate(next);
        return;
    }
    if (!running_)
        return;
    // A page that could not be shown (refused certificate, no connection)
    // is no login page.
    if (!ok) {
        // pageSettled lets a waiting close go ahead.
        pageSettled();
        return;
    }
    try {
        const PageKind kind = pageKind(WebBrowser->page()->url());
        if (kind == PageKind::None) {
            pageSettled();
            return;
        }
        // The page's text and script answer later; until then a successful
        // check waits, so that the login post is not cut short.
        handlingPage_ = true;
        QPointer<TfrmZORLogin> self(this);
        // The text arrives asynchronously; self and alive_ stop the callback if the form has been
        // deleted or its destruction has begun.
        WebBrowser->page()->toPlainText([self, kind](const QString &text) {
            if (self && self->alive_)
                self->handlePageText(kind, text);
        });
    } catch (const std::exception &e) {
        stopTimers();
        ShowErrorMessage(QString::fromUtf8(e.what()));
    }
}

void TfrmZORLogin::handlePageText(PageKind kind, const QString &text)
{
    // An attempt that has ended, or a page that is no longer shown.
    if (!running_ || loading_ || pageKind(WebBrowser->page()->url()) != kind) {
        pageSettled();
        return;
    }
    for (const QString &stop : kStopTexts) {
        if (text.contains(stop)) {
            pageSettled();
            return;
        }
    }
    if (text.contains(kFailedText) && (kind == PageKind::QexWeb || kind == PageKind::Zor)) {
        edtPW->clear();
        pageSettled();
        return;
    }
    fillLoginPage(kind);
}

void TfrmZORLogin::fillLoginPage(PageKind kind)
{
    // QexAdmin and ZorAdmin are recognised but never filled.
    const bool loginPage =
        kind == PageKind::QexWeb || kind == PageKind::Zor || kind == PageKind::Relogin || kind == PageKind::ZorRelogin;
    // The password goes only to a page whose connection is encrypted.
    if (!loginPage || attemptID_.isEmpty() || WebBrowser->page()->url().scheme() != QLatin1String("https")) {
        pageSettled();
        return;
    }
    // Each page kind is submitted once per attempt, so that a page that
    // keeps coming back cannot make the browser post the password again and
    // again.
    const bool submit = attemptAutoLogin_ && !attemptPW_.isEmpty() && !submitted_.contains(static_cast<int>(kind));
    // The ID and password enter the script only through ScriptString; %3 decides whether the form
    // is posted or only filled, and the script returns true only when it called submit.
    const QString script = QStringLiteral("(function(){var i=document.getElementsByName(\"TOKUCD\")[0];"
                                          "var p=document.getElementsByName(\"PASSWORD\")[0];"
                                          "if(i)i.value=%1;if(p)p.value=%2;"
                                          "if(%3&&p&&p.form){p.form.submit();return true;}return false;})()")
                               .arg(ScriptString(attemptID_), ScriptString(attemptPW_),
                                    submit ? QStringLiteral("true") : QStringLiteral("false"));
    QPointer<TfrmZORLogin> self(this);
    WebBrowser->page()->runJavaScript(script, [self, kind](const QVariant &result) {
        if (!self || !self->alive_)
            return;
        // loading_ is set at once because the post's loadStarted may come later, and a close in
        // between would load a blank page over the post.
        if (result.toBool()) {
            // The post has begun or is about to.
            self->submitted_.insert(static_cast<int>(kind));
            self->loading_ = true;
        }
        self->pageSettled();
    });
}

bool TfrmZORLogin::CheckAccount(const QString &LoginID, const QString &Password)
{
    platform::BusyCursor busy;
    try {
        TRemoteSql *sql = status().context().Sql;
        // A missing connection is raised so that the catch below reports it like a server failure.
        if (!sql)
            throw RemoteSqlError("no connection to the server is set up");
        const auto account = account::LookupAccount(*sql, account::AccountLookup::Profile, EC70Flag, LoginID, Password);
        if (!account) {
            // A refusal also unticks automatic login.
            cbxAutoLogin->setChecked(false);
            QPointer<TfrmZORLogin> self(this);
            ShowErrorMessage(kRefused);
            if (self)
                closeForm();
            return false;
        }
        // The block is built whole and assigned only on success, so a refusal leaves UserBlock
        // unchanged.
        TProfileBlock block;
        block.setText(Field::CustomerCode, account->CustomerCode);
        block.setText(Field::Company, account->CompanyName);
        block.setText(Field::OrderDept, account->DeptName);
        block.setText(Field::OrderPerson, account->UserName);
        block.setText(Field::Tel, account->Tel);
        block.setText(Field::Fax, account->Fax);
        block.setText(Field::EMail, account->EMail);
        block.setText(Field::CustomerNo, account->CustomerNo);
        block.setText(Field::UserCode, account->UserCode);
        // LoginId is the ID as passed in, not a value from the server record.
        block.setText(Field::LoginId, LoginID);
        UserBlock = block;
        return true;
    } catch (const std::exception &e) {
        QPointer<TfrmZORLogin> self(this);
        ShowErrorMessage(QString::fromUtf8(e.what()));
        if (self)
            closeForm();
        return false;
    }
}

int ShowZorLoginDialog(const QString &Title)
{
    // No status is passed, so the form uses the global WorkStatus.
    TfrmZORLogin form(QApplication::activeWindow());
    if (!Title.isEmpty())
        form.SetTitle(Title);
    return form.ShowModal();
}
