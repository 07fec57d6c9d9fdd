/*
 * Keeps at most one designer window open and records, from its page's signals, whether the page
 * has loaded once and whether its render process ended before that. The window deletes itself on
 * close, so the QPointer turns null and Title reads empty.
 */
#include "kapa1man/Kapa1Designer.h"

#include "shared/web/WebProfile.h"
#include "shared/web/WebWindow.h"

TKapa1Designer::TKapa1Designer(QObject *parent) : QObject(parent) {}

TKapa1Designer::~TKapa1Designer()
{
    // When the window has already deleted itself on close, data() is null and the delete does
    // nothing.
    delete window_.data();
}

bool TKapa1Designer::Open(const QUrl &address)
{
    if (window_ || !address.isValid())
        return false;
    window_ = new TBrixoWebWindow;
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->setObjectName(QStringLiteral("Kapa1Designer"));
    window_->resize(1024, 768);
    QWebEnginePage *page = window_->page();
    // loaded_ only ever becomes true, so a later failed load never clears it.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            loaded_ = true;
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (!loaded_)
            startFailed_ = true;
    });
    window_->load(address);
    window_->show();
    return true;
}

QString TKapa1Designer::Title() const
{
    if (!window_ || !window_->isVisible())
        return QString();
    return window_->title();
}

void TKapa1Designer::Close()
{
    if (window_)
        window_->close();
}

QWebEnginePage *TKapa1Designer::Page() const
{
    return window_ ? window_->page() : nullptr;
}
