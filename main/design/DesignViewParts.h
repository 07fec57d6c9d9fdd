#pragma once
// What the two design forms build alike: the design page's browser on its
// sheet, the watch on the user's input to the page, and the page tabs that
// show only with the maintenance tools.
#include <QObject>
#include <QString>

class QEvent;
class QLayout;
class QTabWidget;
class QWebEngineView;
class QWidget;
class TDesignWebPage;
class TFlashSession;

// The user's own input to a design page: the page sends requests by itself
// too, and only the user's work changes the design. The browser takes its
// input in widgets it makes inside itself, so the watch sits on those.
class TPageInputWatch : public QObject {
    Q_OBJECT
public:
    explicit TPageInputWatch(QWebEngineView *browser);

signals:
    // A press, a key without text or a shortcut: the page's requests that
    // follow are the user's.
    void pressed();
    // Text typed or committed by the input method: the page holds the
    // user's change, whether or not it asks anything.
    void typed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QWebEngineView *browser_;
};

struct TDesignBrowserParts {
    QWebEngineView *Browser = nullptr;
    TDesignWebPage *Page = nullptr;
    TPageInputWatch *InputWatch = nullptr;
};

// A browser on the bridge's page, named name, added to the sheet's layout;
// its navigations go to the session.
TDesignBrowserParts AddDesignBrowser(QWidget *sheet, QLayout *layout, const QString &name);

// The tab bar shows with the maintenance tools; hidden, the first sheet (the
// page) comes back.
void ShowPageTabs(QTabWidget *tabs, bool shown);
