#pragma once
// What the add-on machining manager does, without widgets: it reads its four
// arguments, opens the maker's add-on designer in a browser window of its
// own, watches the window's title until the designer reports the design
// saved, closes the window, reads the design from the maker's server and
// writes it as a part file into the user's part folder. Every wait is a
// single-shot step on the event loop; the user can stop while it waits.
#include "platform/UserInterface.h"
#include "shared/orders/ZorDBManInterface.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class TClock;

namespace platform {
class IniFile;
}

// The browser window the designer runs in.
class IKapa1Designer {
public:
    virtual ~IKapa1Designer() = default;
    // Opens the address in a new window; false when none could be made.
    virtual bool Open(const QUrl &address) = 0;
    // Its page loaded once: from then on the window is known.
    virtual bool Loaded() const = 0;
    // Its page's process ended before the first load.
    virtual bool StartFailed() const = 0;
    // Its title; empty once the window is gone.
    virtual QString Title() const = 0;
    virtual void Close() = 0;
};

// What the window shows.
class TKapa1ManView {
public:
    virtual ~TKapa1ManView() = default;
    virtual void AppendLog(const QString &line) = 0; // memLog
    virtual void SetTitleFlashing(bool on) = 0;      // lbTitle
    virtual void SetStopEnabled(bool enabled) = 0;   // btnStop
    virtual void SetCloseEnabled(bool enabled) = 0;  // btnClose
    virtual void SetPlace(const QRect &place) = 0;
    virtual QRect Place() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual void CloseWindow() = 0;
};

// The command line as the callers build it.
struct TKapa1ManArguments {
    qint64 CallerHandle = 0; // the caller's process (only checked)
    QString OrderKey;        // the add-on machining key
    QString CatalogCode;
    bool UseHttps = false;
};

// The fixed waits, in milliseconds; tests shorten them.
struct TKapa1Timings {
    int StartMs = 100;       // from show to opening the designer
    int BrowserStartMs = 5500; // for the designer's window to come up
    int FirstWaitMs = 10000; // before the title is watched
    int PollMs = 1000;       // between looks at the title
    int RecheckMs = 4000;    // an empty title is read again after this
    int CloseWaitMs = 2000;  // before the designer's window is closed
};

struct TKapa1ManContext {
    QStringList Arguments;                 // without the program's name
    IKapa1Designer *Designer = nullptr;    // not owned
    platform::UserInterface *Ui = nullptr; // none: the current one
    const TClock *Clock = nullptr;         // none: the system's
    platform::IniFile *Ini = nullptr;      // Kapa1Man.ini; none: nothing kept
    QString PartFolder;                    // the user's part folder
    // The order database manager for the download (GetKapa1Parts).
    std::function<std::unique_ptr<IZorDBMan>()> NewDBMan;
    brixo::PartFileEnv PartFiles; // for writing the part file
    bool DebugMode = false;
    QString DesignerHost;     // production
    QString DesignerTestHost; // in debug mode
    QString CustomerSite;     // named in the messages
    TKapa1Timings Timings;
    // Runs a step after the milliseconds; unset: a timer of the controller.
    std::function<void(int milliseconds, std::function<void()> step)> Schedule;
};

class TKapa1ManController : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kMutexText = "追加工カパワン（CD版）";
    static constexpr const char *kSavedMarker = "直接KAPA1";
    static constexpr int kMaxSearches = 20;
    static constexpr int kLogEveryTicks = 15;

    TKapa1ManController(TKapa1ManContext context, TKapa1ManView &view, QObject *parent = nullptr);

    // Four arguments: a non-zero decimal, a non-empty key, the catalogue
    // code and "1" or "0"; none when they are not.
    static std::optional<TKapa1ManArguments> ParseArguments(const QStringList &arguments);
    // The designer's page for the key: https unless debug mode and the
    // fourth argument "0" ask for http.
    static QString DesignerAddress(const QString &host, bool https, const QString &orderKey);

    // False when the arguments are not valid: the program ends.
    bool FormCreate();
    void FormShow();
    bool FormCloseQuery() const { return closeEnabled_; }
    void FormDestroy();
    void btnStopClick();
    void btnCloseClick();

    bool OpenDesignerPage();
    void Timer1Timer();
    // Reads the saved design and writes its part file; the path written.
    bool DownloadDesign(QString &SavedPath);
    void WriteLog(const QString &text);

    const TKapa1ManArguments &Arguments() const { return args_; }
    QString DesignerUrl;
    int PollCount = 0;
    int SearchCount = 0;

private:
    void schedule(int milliseconds, std::function<void()> step);
    // Steps scheduled before are dropped.
    void dropSteps();
    void Timer2Timer();
    void browserStarted();
    void watchTitle(const QString &title, bool rechecked);
    void designSaved();
    void download();
    void CloseBrowserWindow(std::function<void()> then);
    // The wait ended without a design: only "閉じる" is left.
    void giveUp(const QString &text, platform::MessageKind kind);
    platform::MessageAnswer tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok);
    void setCloseEnabled(bool enabled);
    void LoadWindowPos();
    void SaveWindowPos();
    platform::UserInterface &ui() const;

    TKapa1ManContext ctx_;
    TKapa1ManView &view_;
    TKapa1ManArguments args_;
    bool closeEnabled_ = false;
    bool designerKnown_ = false;
    quint64 generation_ = 0;
};
