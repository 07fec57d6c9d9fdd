#pragma once
// A job screen's small browser as the order database manager sees it: the
// body text of every page the browser finishes loading, and the top-level
// windows it opens on the same session.
#include "shared/orders/ZorDBMan.h"

#include <QObject>
#include <QPointer>

class QUrl;
class QWebEnginePage;

class TZorBrowserHost : public QObject, public IBrowserHost {
    Q_OBJECT
public:
    explicit TZorBrowserHost(QWebEnginePage *page, QObject *parent = nullptr);
    // Sends the browser to the address (the screens' control page).
    void navigate(const QUrl &url);
    void setLoadedHandler(std::function<void(const QString &bodyText)> handler) override;
    // A window of the name is made once and reused while it is open; it
    // shows the program's profile, whose login the page's session holds.
    // The browser's document is the page it was last sent to: one still
    // loading is waited for (a busy machine or server takes its time); with
    // none, or one that failed to load, no window opens.
    bool openWindow(const QString &url, const QString &name, const QString &features) override;
    void bringWindowToFront(const QString &name) override;

private:
    void pageLoaded(bool ok);

    QPointer<QWebEnginePage> page_;
    std::function<void(const QString &)> handler_;
    // Answers of pages loaded under an earlier handler are dropped.
    quint64 generation_ = 0;
    // A page was asked for, and is still on its way.
    bool navigated_ = false;
    bool loading_ = false;
    bool documentLoaded_ = false;
};
