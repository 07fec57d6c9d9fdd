#pragma once
// A top-level browser window of the program: a page on the program's
// profile (so the session's login holds in it), no address bar, the page's
// title as its own.
#include <QWebEngineView>

class TBrixoWebPage;

class TBrixoWebWindow : public QWebEngineView {
    Q_OBJECT
public:
    explicit TBrixoWebWindow(QWidget *parent = nullptr);

    TBrixoWebPage *brixoPage() const { return page_; }

signals:
    // The window was closed, by the user or the program.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TBrixoWebPage *page_;
};
