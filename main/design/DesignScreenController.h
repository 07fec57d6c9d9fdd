#pragma once
// What the two design screens (parts and bracket) share without their
// widgets: the page session with its busy mark, the modified flag that
// follows the user's own input to the page, waits that
// notice the screen going, the tab caption, closing, the maintenance gate and
// the error report. Each screen's controller derives from it and adds the
// requests and buttons of its own page.
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/pages/FlashSession.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class IPageHost;
class TBrixoCustomForm;
class TClock;
class TWorkStatus;

namespace platform {
class IniFile;
}

// What a design screen's controller works with; the program passes its own,
// tests fakes.
struct TDesignContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
    const TClock *Clock = nullptr;         // none: the system's
    TWorkStatus *Status = nullptr;         // none: the run-time status
    platform::IniFile *Ini = nullptr;      // BrixoW.ini; none: the data module's
    QString ProgramFolder;                 // empty: the status's
    // Unset: the status's check.
    std::function<bool()> CheckInternet;
    // Opens a file or address with its associated program; unset: the system's.
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    // Whether the maintenance tools may be offered; unset: the debug switch.
    std::function<bool()> DebugMode;
};

// What a design screen's controller tells its form.
class TDesignView {
public:
    virtual ~TDesignView() = default;
    // The screen itself: its busy count and modified flag are the work
    // window's to read.
    virtual TBrixoCustomForm &Form() = 0;
    // The design page the bridge talks to.
    virtual IPageHost &PageHost() = 0;
    // The design page goes to "about:blank" (the screen closes).
    virtual void BlankDesignPage() = 0;
    virtual void SetCaption(const QString &caption) = 0;
};

// What a design screen asks of the work window that holds its tab.
class TDesignWorkLink {
public:
    virtual ~TDesignWorkLink() = default;
    virtual void SetTabCaption(const QString &caption) = 0;
    // Closes this screen's tab after the current event, with the usual checks.
    virtual void CloseTabLater() = 0;
    // The next close skips the modified question.
    virtual void SetSkipConfirm(bool skip) = 0;
};

// Whether the logged-in user's customer code is one of the maintenance
// customers of Control.ini (none: the data module's).
bool IsMaintenanceCustomer(const TWorkStatus *status, const platform::IniFile *controlIni);

class TDesignScreenController : public QObject, public IFlashOwner {
    Q_OBJECT
public:
    // caption: the title of the screen's message boxes.
    TDesignScreenController(TDesignView &view, TDesignWorkLink &work, QString caption, QObject *parent = nullptr);
    ~TDesignScreenController() override;

    TFlashSession &Session() { return *session_; }
    TQStack &Stack() { return session_->Stack(); }
    QString &LastResponse() { return session_->LastResponse(); }

    platform::UserInterface &Ui() const;
    const TClock &Clock() const;
    TWorkStatus *Status() const;
    platform::IniFile *Ini() const;
    QString ProgramFolder() const;
    bool CheckInternet();
    bool DebugMode() const;

    // A message box through the seam.
    platform::MessageAnswer Tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok,
                                 std::optional<platform::MessageAnswer> focused = std::nullopt) const;
    // Waits ms with the event loop running; false when the screen went
    // meanwhile.
    bool Wait(int ms);
    // Whether the screen still exists after a wait.
    bool Alive() const;
    // Opens a file or address with its associated program; a failed start
    // is told.
    void OpenDocument(const QString &fileOrUrl) const;

    // The page's title becomes the caption and the tab's text.
    void BrowserTitleChange(const QString &title);
    // A navigation of the design page; true when it is a bridge address the
    // view cancels.
    bool BrowserBeforeNavigate2(const QString &address);
    // One whole bridge message; true when it is one.
    bool HandlePageMessage(const QString &text);
    // "閉じる": the work window closes the tab.
    void sbtnCloseClick();

    // The user pressed a key or a button on the page: from then on its
    // requests are the user's work.
    void PageInput();
    // The user typed into the page: the design is changed.
    void PageTyped();
    // The user changed something of the screen's own (its title fields).
    void UserChanged();

    // "エラーを報告": the maker's form for the page group and code online,
    // the communication card offline.
    void ReportError(const QString &page, const QString &code);

    // IFlashOwner
    std::shared_ptr<void> BeginBusy() override;
    // The page sends requests by itself while it loads and after; only
    // those that follow the user's input mark the screen.
    void MarkModified() override;

protected:
    virtual const TDesignContext &DesignContext() const = 0;
    // The session over the view's page; called once by the derived
    // constructor, when its context is in place.
    void StartSession(int handlerRange, bool acceptsPieces);
    // The page goes blank and pending requests are released; false when the
    // screen went during the wait.
    bool BlankAndWait(int ms);
    // The screen counts as unchanged (its page has just loaded).
    void ClearModified();
    TDesignWorkLink &DesignWork() { return work_; }

private:
    TDesignView &view_;
    TDesignWorkLink &work_;
    QString caption_;
    QPointer<TBrixoCustomForm> form_;
    std::unique_ptr<TFlashSession> session_;
    bool userInput_ = false;
};
