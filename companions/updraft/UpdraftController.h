#pragma once
// What the updater does, without widgets: it reads its arguments, waits
// until the main program's window is gone (the user may stop), downloads the
// installer with progress, checks its signature and starts it. It reaches the
// world through its context; its window shows what it is told.
#include "companions/updraft/InstallerDownload.h"
#include "platform/CodeSignature.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the window shows.
class TUpdraftView {
public:
    virtual ~TUpdraftView() = default;
    virtual void SetUrlText(const QString &text) = 0;        // ibDLFileURL
    virtual void SetStatusText(const QString &text) = 0;     // plProgress
    virtual void SetProgressMax(qint64 value) = 0;           // ProgressBar
    virtual void SetProgress(qint64 value) = 0;
    virtual void AppendLog(const QString &line) = 0;         // memLog
    virtual void SetStopVisible(bool visible) = 0;           // btnStop
    virtual void SetCloseVisible(bool visible) = 0;          // btnClose
    virtual void CloseWindow() = 0;
    // Lets the window repaint and take clicks during a transfer.
    virtual void ProcessEvents() = 0;
};

// The main program's settings the updater reads (it has none of its own).
struct TUpdraftSettings {
    QString CaFile;           // trusted besides the system store
    QString PublisherSubject; // the installers' signer
    QString ProxyUserName;    // for a proxy that asks
    QString ProxyPassWord;
    QString CrlFile;          // revocation lists besides the system store's
};

struct TUpdraftContext {
    QStringList Arguments;    // without the program's own name
    QString DownloadRoot;     // the per-user "NOVARI CORP/Updraft"
    TUpdraftSettings Settings;
    platform::UserInterface *Ui = nullptr; // null: the current one
    // The system's proxy: true with host and port when there is one.
    std::function<bool(QString &host, int &port)> SystemProxy;
    std::function<bool(const QString &windowClass)> WindowClassExists;
    std::function<platform::StartResult(const QString &program)> StartProgram;
    // Waits the milliseconds while the window keeps handling its events.
    std::function<void(int milliseconds)> Wait;
    int PollIntervalMs = 1000;    // between looks for the main program
    int ProgressIntervalMs = 100; // at most this often a progress update
};

class TUpdraftController {
public:
    TUpdraftController(TUpdraftContext context, TUpdraftView &view);

    void FormCreate();
    void FormShow();
    // The whole road; runs once.
    void FormActivate();
    bool WaitForAppClosed(const QString &windowClass);
    bool DownloadFile();
    bool VerifyInstaller();
    void btnStopClick();
    void btnStartClick();
    // The window is closing: a transfer under way stops.
    void FormClose();

    // The installer's file name in the download folder.
    static constexpr const char *kTargetName = "Update";

    QString DownloadUrl;
    QString WaitClass;
    QString TargetFile;
    bool ArgsValid = false;
    bool StopRequested = false;
    bool ProxyGiven = false;
    bool UseTls = false;
    qint64 ContentLength = 0;
    bool TransferDone = false;

    QString ProxyHost() const { return connection_.ProxyHost; }
    int ProxyPort() const { return connection_.ProxyPort; }

private:
    platform::MessageAnswer ask(platform::MessageKind kind, const QString &text, platform::MessageButtons buttons);
    void tell(platform::MessageKind kind, const QString &text);
    void wait(int milliseconds);
    bool prepareFolder();
    void showProgress(qint64 received);
    void failTransfer(const QString &text);
    bool startInstaller();

    TUpdraftContext ctx_;
    TUpdraftView &view_;
    TDownloadConnection connection_;
    bool activated_ = false;
    bool closing_ = false;
    bool keepOpen_ = false; // a failed transfer leaves the window open
};
