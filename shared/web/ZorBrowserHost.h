#pragma once
// A job screen's small browser as the order database manager sees it: the
// body text of every page the browser finishes loading.
#include "shared/orders/ZorDBMan.h"

#include <QObject>
#include <QPointer>

class QWebEnginePage;

class TZorBrowserHost : public QObject, public IBrowserHost {
    Q_OBJECT
public:
    explicit TZorBrowserHost(QWebEnginePage *page, QObject *parent = nullptr);
    void setLoadedHandler(std::function<void(const QString &bodyText)> handler) override;

private:
    void pageLoaded(bool ok);

    QPointer<QWebEnginePage> page_;
    std::function<void(const QString &)> handler_;
    // Answers of pages loaded under an earlier handler are dropped.
    quint64 generation_ = 0;
};
