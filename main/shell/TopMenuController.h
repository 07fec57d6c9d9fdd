#pragma once
// The top menu screen's rules without its widgets: the pages it shows, the
// full view and its blinking, the price table by navi code, the shortcuts
// and where the two browsers' links go.
#include "main/core/BrixoScreens.h"
#include "main/shell/TopMenuRoutes.h"
#include "platform/ProgramStarter.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {
class Registry;
class UserInterface;
} // namespace platform
class IBrowserHost;
class IZorDBMan;
class TClock;
class TCommDataM;
class TWorkStatus;

inline constexpr const char *kTopMenuMruSection = "frmBrixoTop.MRUList2";
inline constexpr int kTopNaviCodeMaxLength = 12;
inline constexpr int kTopBlinks = 5;

// What the controller asks of its window.
class TTopMenuView {
public:
    virtual ~TTopMenuView() = default;
    virtual void LoadPartsList(const QUrl &url) = 0;
    virtual void LoadNews(const QUrl &url) = 0;
    virtual void SetAdminVisible(bool visible) = 0;
    // The news browser as the order database manager binds it.
    virtual IBrowserHost *NewsBrowserHost() = 0;
    // Full view: the product list and the shortcuts hidden, the button's
    // caption "元に戻す".
    virtual void SetFullView(bool full) = 0;
    // The button panel's look: 0 its first, 1 its second.
    virtual void SetButtonPanelStyle(int style) = 0;
};

struct TTopMenuContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
    TCommDataM *Settings = nullptr;        // none: the data module (CommDataM)
    TWorkStatus *Status = nullptr;         // none: the run-time status (WorkStatus)
    TBrixoScreens *Screens = nullptr;      // the program's screens; required
    TBrixoTopLink *Top = nullptr;          // the top window, owner of the work window
    platform::Registry *MruStore = nullptr; // none: the data module's
    // Opens a file or an address with its program; unset: the system's.
    // A failed start is told (the rough estimate falls back on the document
    // window first).
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    // Hands an installer to the updater and closes the program.
    std::function<void(const QString &url)> StartDownloadAndClose;
    // The estimate display's manager; none: the real one over the status'
    // server session.
    std::function<std::unique_ptr<IZorDBMan>()> NewDBMan;
    QString PdfFolder;             // none: the user folder's "pdfs"
    const TClock *Clock = nullptr; // none: the system's
};

class TTopMenuController : public QObject {
    Q_OBJECT
public:
    TTopMenuController(TTopMenuContext context, TTopMenuView &view, QObject *parent = nullptr);

    // Loads both pages the first time; every time the estimate display
    // follows the administrator switch.
    void FormShow();
    void btnZengamenClick();
    // The administrator's estimate display: the stored estimate of the
    // number as the rough-estimate PDF, shown; the manager's message when
    // it cannot be loaded. True when the PDF was made and shows.
    bool sbtnErDispClick(const QString &number);
    // A page in the news browser, in the full view.
    void ShowNewsPage(const QUrl &url);
    bool FullView() const { return fullView_; }
    int BlinkCount() const { return blinks_; }
    // The news browser's home: the local page offline, else the maker's
    // (nothing when its key is empty).
    void HomeClick();
    // Price table by navi code; true when found and opened.
    bool GoKakakuPage(const QString &code);
    QStringList RecentCodes() const;

    // The shortcuts: whether their screens exist, and opening them.
    bool HasB1K1Check() const;
    bool HasConvStd() const;
    bool HasPelt() const;
    void OpenB1K1Check();
    void OpenConvStd();
    void OpenPelt();
    // The navigator at a node (0: the root).
    void OpenNode(int node);

    // The browsers' navigations: false when the screen took the link.
    bool PartsListNavigation(const QUrl &url);
    bool NewsNavigation(const QUrl &url);
    // A news link that asked for a new window.
    void NewsNewWindow(const QUrl &url);

    TTopMenuHosts Hosts() const;
    QUrl PartsListUrl() const;
    // The news page: the local one offline, else the maker's (empty: none).
    QUrl NewsUrl() const;

    QTimer BlinkTimer;
    QTimer NaviTimer;

private:
    TBrixoWorkWindow *openWork(TBrixoScreen screen);
    TBrixoNavigator *navigator();
    void setFullView(bool full);
    bool offline() const;
    QString programFile(const QString &relative) const;
    QString browserValue(const char *key, const QString &fallback) const;
    void open(const QString &target);
    void runRoute(const TTopRoute &route);

    TTopMenuContext ctx_;
    TTopMenuView &view_;
    bool shown_ = false;
    bool fullView_ = false;
    int blinks_ = 0;
};
