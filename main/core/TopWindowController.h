#pragma once
// What the top window does, without its widgets: the start-up sequence of
// its show handler (command line, network and version check, update offer)
// and of the deferred start-up work (server addresses, usage row, control
// table, part file from the command line, member prompt, catalogue notice),
// the update check of the help menu, the exception hook, the download close
// and the opening of documents and pages. The window (TTopWindowView) only
// shows what it is told and forwards its clicks.
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// The class other programs know the top window by: the updater waits until
// no window of it is left.
inline constexpr const char *kTopWindowClass = "TfrmBrixowMain";

class TClock;
class TCommDataM;
class TRemoteSql;
class TWorkStatus;

// What the controller asks of its window.
class TTopWindowView {
public:
    virtual ~TTopWindowView() = default;
    // The network check runs only for a window that is shown.
    virtual bool IsShown() const = 0;
    virtual QString Caption() const = 0;
    // The window's caption; the application title follows it.
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetOnlineText(const QString &text) = 0;
    virtual void SetSiteLinkVisible(bool visible) = 0;
    virtual void SetMemberButton(bool registered) = 0;
    // Docks the top menu screen (created the first time) and starts the banner.
    virtual void ShowTopMenu() = 0;
    // Opens a readable part file in the redesign screen of the work window.
    virtual void OpenPartFile(const QString &path) = 0;
    // The member button's click: the registration wizard or the settings.
    virtual void PromptMember() = 0;
    // The catalogue notice, modally.
    virtual void ShowCatalogueNotice() = 0;
    virtual void CloseWorkWindow() = 0;
    virtual void CloseWindow() = 0;
};

// What the controller works with; the program passes its own, tests fakes.
struct TTopWindowContext {
    TRemoteSql *Sql = nullptr;             // not owned; none: the server steps are left out
    platform::UserInterface *Ui = nullptr; // none: the current one
    const TClock *Clock = nullptr;         // none: the system's
    TCommDataM *Settings = nullptr;        // none: the data module (CommDataM)
    TWorkStatus *Status = nullptr;         // none: the run-time status (WorkStatus)
    QStringList Arguments;                 // the command line, program first
    std::function<platform::StartResult(const QString &program, const QStringList &arguments)> StartProgram;
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    // Ends the run after a failed start-up web check.
    std::function<void()> Terminate;
};

class TTopWindowController : public QObject {
    Q_OBJECT
public:
    TTopWindowController(TTopWindowContext context, TTopWindowView &view, QObject *parent = nullptr);

    // The show handler's steps; the deferred work follows 100 ms later.
    void FormShow();
    // The deferred start-up work (once).
    void Timer2Timer();
    // The window closes: no start-up work follows.
    void FormClose();
    bool CheckOnline();
    // 1 a newer version is offered, 0 the installed one is current, -1 else.
    int CheckVersion();
    void InsertUsageRow();
    // The help menu's update check.
    void UpdateCheck();
    // Every exception that no handler caught.
    void ApplicationException(const QString &message);
    // 100 ms later hands DownloadPath to the updater (which starts it once
    // its signature checks) and closes the window; a failed start is told
    // and the window stays.
    void StartDownloadAndClose();
    // The caption again: the title the window had before the show handler,
    // the installed version and the switches' marks.
    void RebuildCaption();

    // A file or address with its associated program; a failed start is told.
    void OpenDocument(const QString &fileOrUrl);
    // The inquiry label: the contact page online, else the FAX form.
    void InquiryClick();
    // Starts a program of the program folder; a failed start is told.
    void RunProgram(const QString &name, const QStringList &arguments);
    // A path below the program folder ('\' or '/' as separators).
    QString ProgramFile(const QString &relative) const;
    // A Browser.ini [URLS] address; the default at the maker's host.
    QString BrowserUrl(const QString &key, const QString &path) const;
    // A path below the document folder.
    QString DocFile(const QString &relative) const;
    // The bracket guide page below the document folder.
    QString GuidePage() const;
    // The status bar's date.
    QString DateText() const;
    bool NetworkStepsAllowed() const;
    bool IsMember() const;

    bool InShow = false;
    QString DownloadPath;

private:
    void formShowSteps();
    bool webCheckAndUpdate();
    bool startUpdater(const QString &failureText);
    // The updater's command line for an installer (empty: the version's).
    QStringList updaterArguments(const QString &url = QString()) const;
    QString captionWithState();
    void usageRow();
    void readControlTable();
    void readOrderingAddresses();
    void openPartFileArgument();
    bool catalogueNoticeDue() const;
    void tell(platform::MessageKind kind, const QString &text) const;
    bool askYes(const QString &text) const;
    void tellFailedStart(const QString &target, const platform::StartResult &result) const;

    TTopWindowContext ctx_;
    TTopWindowView &view_;
    int startupTimeoutMs_ = 5000;
    QString baseCaption_; // the caption before the version was added
    QTimer Timer2;
    QTimer QuiteTimer;
    QTimer TimerClose;
};
