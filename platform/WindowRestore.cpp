#include "platform/WindowRestore.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

namespace {

void restoreMinimized(QWidget &window)
{
    if (!window.isMinimized())
        return;
#if QT_CONFIG(xcb)
    // On X a client leaves the iconic state by mapping its window again; the
    // window manager keeps its other states. Qt's own route for a maximised
    // window also takes the maximised state away and gives it back: the
    // window passes through its normal size, and a session ending meanwhile
    // finds it not maximised.
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (display && window.internalWinId()) {
        XMapWindow(display, Window(window.internalWinId()));
        XFlush(display);
        return;
    }
#endif
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

} // namespace

void ShowInFront(QWidget &window)
{
    restoreMinimized(window);
    window.show();
    window.raise();
    window.activateWindow();
}
