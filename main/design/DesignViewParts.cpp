#include "main/design/DesignViewParts.h"

#include "shared/web/DesignPage.h"

#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QWebEngineView>

TDesignBrowserParts AddDesignBrowser(QWidget *sheet, QLayout *layout, const QString &name)
{
    TDesignBrowserParts parts;
    parts.Browser = new QWebEngineView(sheet);
    parts.Browser->setObjectName(name);
    parts.Page = new TDesignWebPage(parts.Browser);
    parts.Browser->setPage(parts.Page);
    layout->addWidget(parts.Browser);
    return parts;
}

void ShowPageTabs(QTabWidget *tabs, bool shown)
{
    if (!shown)
        tabs->setCurrentIndex(0);
    tabs->tabBar()->setVisible(shown);
}
