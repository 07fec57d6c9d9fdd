#pragma once
// A browser page that takes links away from the browser for its screen.
// Two kinds of link never reach acceptNavigationRequest with what a screen
// needs to know: links within the same document ("#…") do not ask at all,
// and a new window is asked for without the link that wants it. So a script
// of our own, in a world the page's scripts cannot see, listens to every
// click first (capture phase) and takes, before the page or the browser can
// act on it,
//   - every link that asks for a new window (a target of its own, or a
//     click with Ctrl, Shift or the middle button), and
//   - every other link whose lower-cased address contains one of the
//     screen's markers,
// and reports each with its address, target, inner HTML and, for
// "javascript:getDesignUrl" links, the ticked "naviCode_" input. Windows a
// script opens are reported by their first address. Every other navigation
// goes through OnNavigation.
#include "shared/pages/PageLink.h"
#include "shared/web/WebProfile.h"

#include <QStringList>

#include <functional>

class TLinkCatchPage : public TBrixoWebPage {
    Q_OBJECT
public:
    explicit TLinkCatchPage(QObject *parent = nullptr);

    // Markers of same-window links to take (compared in lower case); they
    // hold for the documents loaded from then on.
    void SetCaughtAddresses(const QStringList &markers);
    const QStringList &CaughtAddresses() const { return markers_; }

    // Every link taken (it was not followed) and every window a script asked for.
    std::function<void(const TPageLink &link)> OnLink;
    // A navigation the browser asks about; false cancels it. Unset: loaded.
    std::function<bool(const QUrl &url, NavigationType type, bool isMainFrame)> OnNavigation;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    void installScript();
    void report(const TPageLink &link);

    QString token_;
    QStringList markers_;
};
