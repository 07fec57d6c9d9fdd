/*
 * Builds the design page's browser with its page and input watch, and shows or hides the page
 * tabs. The watch filters events on the browser and on each widget child it holds or gains:
 * presses and keys without text become pressed(), typed or committed text becomes typed(). It
 * never consumes an event. AddDesignBrowser wires the three together and puts the browser into the
 * sheet's layout.
 */
#include "main/design/DesignViewParts.h"

#include "shared/web/DesignPage.h"

#include <QChildEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QWebEngineView>

namespace {

// A key that writes into the page: text, not a shortcut, not a move of the
// focus.
bool writesText(const QKeyEvent &key)
{
    // Any Control, Alt or Meta held makes the key a shortcut, even when it carries text.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Tab, Backtab and Escape move the focus or cancel; any other key writes only when it carries
    // text, so an arrow key (empty text) counts as a press.
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        return !key.text().isEmpty();
    }
}

} // namespace

TPageInputWatch::TPageInputWatch(QWebEngineView *browser) : QObject(browser), browser_(browser)
{
    // Children that exist now are watched here; later ones arrive through ChildAdded.
    watch(browser);
    for (QWidget *child : browser->findChildren<QWidget *>())
        watch(child);
}

void TPageInputWatch::watch(QObject *object)
{
    // Installing again moves the filter to the front; it is never doubled.
    object->installEventFilter(this);
}

bool TPageInputWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Only widgets added to the browser itself are watched.
        if (watched == browser_)
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                watch(child);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        emit pressed();
        break;
    case QEvent::KeyPress:
        if (writesText(*static_cast<QKeyEvent *>(event)))
            emit typed();
        else
            emit pressed();
        break;
    case QEvent::InputMethod:
        // An empty commit string is composition still in progress, so it counts as a press rather
        // than typing.
        if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            emit typed();
        else
            emit pressed();
        break;
    default:
        break;
    }
    // The event always goes on; the watch only observes.
    return QObject::eventFilter(watched, event);
}

TDesignBrowserParts AddDesignBrowser(QWidget *sheet, QLayout *layout, const QString &name)
{
    TDesignBrowserParts parts;
    parts.Browser = new QWebEngineView(sheet);
    parts.Browser->setObjectName(name);
    // The page and the watch are both parented to the browser, so they go with it.
    parts.Page = new TDesignWebPage(parts.Browser);
    parts.Browser->setPage(parts.Page);
    parts.InputWatch = new TPageInputWatch(parts.Browser);
    layout->addWidget(parts.Browser);
    return parts;
}

void ShowPageTabs(QTabWidget *tabs, bool shown)
{
    // Hiding first returns to sheet 0, so a maintenance sheet never stays current without a tab
    // bar to leave it.
    if (!shown)
        tabs->setCurrentIndex(0);
    tabs->tabBar()->setVisible(shown);
}
