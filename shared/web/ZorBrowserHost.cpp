#include "shared/web/ZorBrowserHost.h"

#include "platform/StopSignals.h"
#include "platform/WindowRestore.h"
#include "shared/text/CommWait.h"
#include "shared/web/WebWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QUrl>
#include <QWebEnginePage>

namespace zorbrowserhost {

// As long as the program waits for a page to load or answer: a busy machine
// can take tens of seconds to load one.
constexpr int kDocumentWaitMs = 60000;

// The open windows by name, program-wide as the browser's window names are.
QHash<QString, QPointer<TBrixoWebWindow>> &namedWindows()
{
    static QHash<QString, QPointer<TBrixoWebWindow>> windows;
    return windows;
}

// When the program quits, before the browser profile is released: no page
// may outlive it, and no widget may be deleted once the application goes.
void closeNamedWindows()
{
    for (const QPointer<TBrixoWebWindow> &window : std::as_const(namedWindows()))
        delete window.data();
    namedWindows().clear();
}

// "width=600, height=400, resizable=1": the size and whether it may change.
void applyFeatures(TBrixoWebWindow &window, const QString &features)
{
    int width = 0, height = 0;
    bool resizable = true;
    for (const QString &item : features.split(u',')) {
        const QString key = item.section(u'=', 0, 0).trimmed().toLower();
        const QString value = item.section(u'=', 1).trimmed();
        if (key == u"width")
            width = value.toInt();
        else if (key == u"height")
            height = value.toInt();
        else if (key == u"resizable")
            resizable = value != u"0" && value.compare(u"no", Qt::CaseInsensitive) != 0;
    }
    if (width > 0 && height > 0)
        window.resize(width, height);
    if (!resizable)
        window.setFixedSize(window.size());
}

} // namespace zorbrowserhost

TZorBrowserHost::TZorBrowserHost(QWebEnginePage *page, QObject *parent) : QObject(parent), page_(page)
{
    if (!page_)
        return;
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        navigated_ = true;
        loading_ = true;
    });
    connect(page_, &QWebEnginePage::loadFinished, this, &TZorBrowserHost::pageLoaded);
}

void TZorBrowserHost::navigate(const QUrl &url)
{
    if (!page_)
        return;
    // Loading from now on: the page tells its start only on a later turn of
    // the event loop, which a server call may not give it.
    navigated_ = true;
    loading_ = true;
    page_->load(url);
}

void TZorBrowserHost::setLoadedHandler(std::function<void(const QString &)> handler)
{
    handler_ = std::move(handler);
    ++generation_;
}

void TZorBrowserHost::pageLoaded(bool ok)
{
    loading_ = false;
    if (ok)
        documentLoaded_ = true;
    if (!ok || !page_ || !handler_)
        return;
    const quint64 asked = generation_;
    QPointer<TZorBrowserHost> self(this);
    page_->toPlainText([self, asked](const QString &text) {
        if (self && self->handler_ && self->generation_ == asked)
            self->handler_(text);
    });
}

bool TZorBrowserHost::openWindow(const QString &url, const QString &name, const QString &features)
{
    if (!page_ || !navigated_)
        return false;
    const QPointer<TZorBrowserHost> self(this);
    const QDeadlineTimer deadline(zorbrowserhost::kDocumentWaitMs);
    while (self && page_ && loading_ && !deadline.hasExpired() && !platform::stopRequested())
        WaitWithMessages(100);
    if (!self || !page_ || !documentLoaded_)
        return false;
    using namespace zorbrowserhost;
    QPointer<TBrixoWebWindow> &window = namedWindows()[name];
    if (!window) {
        static const bool cleanupAdded = [] {
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, &closeNamedWindows);
            return true;
        }();
        (void)cleanupAdded;
        window = new TBrixoWebWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(name);
        applyFeatures(*window, features);
    }
    window->load(QUrl(url));
    ShowInFront(*window);
    return true;
}

void TZorBrowserHost::bringWindowToFront(const QString &name)
{
    const QPointer<TBrixoWebWindow> window = zorbrowserhost::namedWindows().value(name);
    if (window && window->isVisible())
        ShowInFront(*window);
}
