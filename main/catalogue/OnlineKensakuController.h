#pragma once
// The product search page "商品検索（オンライン）" without its widgets: online
// it shows the maker's product search site, offline our local search pages
// under "Doc/products", whose links it turns into navigator actions (a
// category, a catalogue page, the bracket design); new windows open the
// bracket design, a parts design tab or the user's browser; an offline
// right click goes back. The navigator is reached through
// TOnlineKensakuHost, the form through TOnlineKensakuView.
#include "main/catalogue/BrixoGuideController.h"
#include "main/catalogue/ProductSearchRoutes.h"
#include "platform/ProgramStarter.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {
class IniFile;
class UserInterface;
} // namespace platform

// What the product search page asks of the navigator.
class TOnlineKensakuHost {
public:
    virtual ~TOnlineKensakuHost() = default;
    virtual void SelectCategoryByCode(const QString &Code) = 0;
    virtual bool ShowCatalogPage(const QString &Page) = 0;
    virtual int SelectedCategory() const = 0;
    virtual void PushHistory(const QString &key, int kind, const QString &page) = 0;
    virtual void SetNavigating(bool on) = 0;
    virtual void BringToFront(TGuideDisplay display) = 0;
    virtual bool BackEnabled() const = 0;
    virtual void sbtnBackClick() = 0;
    // The bracket design screen, with no sender and no input.
    virtual void OpenPeltForm() = 0;
    // A parts design tab on the code as a catalogue page's design button opens it.
    virtual void OpenDesign(const QString &code) = 0;
    virtual QString ProgramFolder() const = 0;
};

class TOnlineKensakuView {
public:
    virtual ~TOnlineKensakuView() = default;
    // The status strip (shown online) and its two texts.
    virtual void SetStatus(bool stripVisible, const QString &label, const QString &line) = 0;
    virtual void SetCaption(const QString &caption) = 0;
    // The same-window links the browser hands over instead of following.
    virtual void SetCaughtAddresses(const QStringList &markers) = 0;
    virtual void Navigate(const QUrl &url) = 0;
    virtual bool Busy() const = 0;
    virtual void FocusBrowser() = 0;
};

struct TOnlineKensakuContext {
    platform::UserInterface *Ui = nullptr;   // none: the current one
    platform::IniFile *BrowserIni = nullptr; // Browser.ini; none: the data module's
    // Opens an address in the user's browser; unset: the system's opener.
    std::function<platform::StartResult(const QString &)> OpenOutside;
    // The wait of the first show while the browser is busy; unset: WaitWithMessages.
    std::function<void(int ms)> Wait;
};

class TOnlineKensakuController : public TGuideOnlinePlace {
public:
    static constexpr const char *kOnlineCaption = "商品検索（オンライン）";
    static constexpr const char *kOfflineCaption = "商品検索（オフライン）";

    TOnlineKensakuController(TOnlineKensakuContext context, TOnlineKensakuView &view, TOnlineKensakuHost &host);

    // TGuideOnlinePlace
    void SetSearchKey(const QString &key) override;
    void SetOnline(bool online) override;
    void FocusBrowser() override;

    // The first show: the start page of the mode, once.
    void FormShow();
    // A document of "Doc/products" by its plain name; false, after telling
    // why, when it cannot be shown.
    bool ShowLocalDocument(const QString &name);

    // The browser asks before it loads an address: true lets it load.
    bool BeforeNavigate(const QString &address);
    // A link the page took from the browser.
    void LinkCaught(const TPageLink &link);
    // A right click in the browser; true when it was taken (offline).
    bool RightClick();

    bool Online() const { return online_; }
    bool Shown() const { return shown_; }
    const QString &SearchKey() const { return key_; }
    // The address of the mode (with the search key when asked); empty when
    // a local page cannot be shown, with the reason told.
    QUrl StartAddress(bool withKey) const;

private:
    void run(const TSearchRoute &route);
    void navigate(const QUrl &url);
    void error(const QString &text) const;
    QUrl localPage(const QString &relative) const;
    platform::IniFile *browserIni() const;

    TOnlineKensakuContext ctx_;
    TOnlineKensakuView &view_;
    TOnlineKensakuHost &host_;
    bool online_ = false;
    bool shown_ = false;
    QString key_;
};
