#include "shared/web/ZorBrowserHost.h"

#include <QWebEnginePage>

TZorBrowserHost::TZorBrowserHost(QWebEnginePage *page, QObject *parent) : QObject(parent), page_(page)
{
    if (page_)
        connect(page_, &QWebEnginePage::loadFinished, this, &TZorBrowserHost::pageLoaded);
}

void TZorBrowserHost::setLoadedHandler(std::function<void(const QString &)> handler)
{
    handler_ = std::move(handler);
    ++generation_;
}

void TZorBrowserHost::pageLoaded(bool ok)
{
    if (!ok || !page_ || !handler_)
        return;
    const quint64 asked = generation_;
    QPointer<TZorBrowserHost> self(this);
    page_->toPlainText([self, asked](const QString &text) {
        if (self && self->handler_ && self->generation_ == asked)
            self->handler_(text);
    });
}
