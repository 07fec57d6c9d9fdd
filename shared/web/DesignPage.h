#pragma once
// The browser page of a design screen: the program's profile and certificate
// rule, the page's bridge navigations handed to the screen's session, and
// script calls into the page.
#include "shared/pages/FlashSession.h"
#include "shared/pages/FlashXML.h"
#include "shared/web/WebProfile.h"

#include <QPointer>

class TDesignWebPage : public TBrixoWebPage, public IPageHost {
    Q_OBJECT
public:
    explicit TDesignWebPage(QObject *parent = nullptr);

    // Where the bridge navigations go; without a session they are cancelled
    // and dropped.
    void SetSession(TFlashSession *session) { session_ = session; }

    // True after the page (not a bridge address) has finished loading.
    bool HasDocument() const override { return ready_; }
    // The script runs inside try/catch in the page: done gets the text of
    // what it threw, or of a script that did not run at all.
    void RunScript(const QString &script, std::function<void(const QString &error)> done) override;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QPointer<TFlashSession> session_;
    bool ready_ = false;
};

// Whether an address is one of the bridge's (whole message or piece).
bool IsBridgeAddress(const QString &address);
