#pragma once
// The product search page form: the status strip over the browser. It shows
// what TOnlineKensakuController tells it and hands the browser's requests,
// caught links and right clicks to it; the navigator docks it in its display.
#include "main/catalogue/OnlineKensakuController.h"

#include <QWebEngineView>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class TLinkCatchPage;

// The browser: a right click is offered to the form first.
class TSearchWebView : public QWebEngineView {
    Q_OBJECT
public:
    using QWebEngineView::QWebEngineView;
    std::function<bool()> rightClick;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

class TfrmOnlineKensaku : public QWidget, public TOnlineKensakuView {
    Q_OBJECT
public:
    TfrmOnlineKensaku(QWidget *parent, TOnlineKensakuHost &host, TOnlineKensakuContext context = {});
    ~TfrmOnlineKensaku() override;

    TOnlineKensakuController &Controller() { return *ctrl_; }

    // TOnlineKensakuView
    void SetStatus(bool stripVisible, const QString &label, const QString &line) override;
    void SetCaption(const QString &caption) override;
    void SetCaughtAddresses(const QStringList &markers) override;
    void Navigate(const QUrl &url) override;
    bool Busy() const override;
    void FocusBrowser() override;

    QFrame *plStatus = nullptr;
    QLabel *lbStatus = nullptr;
    QLabel *lbStatus2 = nullptr;
    TSearchWebView *WebBrowser = nullptr;
    TLinkCatchPage *Page = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<TOnlineKensakuController> ctrl_;
    bool loading_ = false;
};
