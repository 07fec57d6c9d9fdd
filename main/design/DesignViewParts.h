#pragma once
// What the two design forms build alike: the design page's browser on its
// sheet, and the page tabs that show only with the maintenance tools.
#include <QString>

class QLayout;
class QTabWidget;
class QWebEngineView;
class QWidget;
class TDesignWebPage;
class TFlashSession;

struct TDesignBrowserParts {
    QWebEngineView *Browser = nullptr;
    TDesignWebPage *Page = nullptr;
};

// A browser on the bridge's page, named name, added to the sheet's layout;
// its navigations go to the session.
TDesignBrowserParts AddDesignBrowser(QWidget *sheet, QLayout *layout, const QString &name);

// The tab bar shows with the maintenance tools; hidden, the first sheet (the
// page) comes back.
void ShowPageTabs(QTabWidget *tabs, bool shown);
