#include "shared/web/DesignPage.h"

#include "shared/pages/FlashMessages.h"
#include "shared/pages/FlashSession.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>

bool IsBridgeAddress(const QString &address)
{
    return address.contains(QLatin1String(flash::kMarker)) || address.contains(QLatin1String(flash::kPieceMarker));
}

TDesignWebPage::TDesignWebPage(QObject *parent) : TBrixoWebPage(parent)
{
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (IsBridgeAddress(info.url().toString(QUrl::FullyEncoded)))
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            ready_ = false;
        else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            ready_ = true;
    });
}

bool TDesignWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The payload must reach the bridge as the page encoded it: the default
    // form decodes part of the percent escapes.
    const QString address = url.toString(QUrl::FullyEncoded);
    if (!IsBridgeAddress(address))
        return TBrixoWebPage::acceptNavigationRequest(url, type, isMainFrame);
    // The session only joins pieces here and handles the message on a later
    // turn of the event loop, never inside this callback.
    if (session_)
        session_->Navigate(address);
    return false;
}

void TDesignWebPage::RunScript(const QString &script, std::function<void(const QString &error)> done)
{
    const QString wrapped = QStringLiteral("(function(){try{") + script +
                            QStringLiteral("\n;return '';}catch(e){return String(e)||'error';}})()");
    runJavaScript(wrapped, QWebEngineScript::MainWorld, [done = std::move(done)](const QVariant &result) {
        if (!done)
            return;
        if (result.typeId() != QMetaType::QString)
            done(QStringLiteral("script did not run"));
        else
            done(result.toString());
    });
}
