/*
 * Reads the Caps Lock and Num Lock indicators through XKB on the application's X11 display. Builds
 * without xcb reset the state and return false.
 */
#include "platform/KeyLockState.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#endif

bool ReadKeyLockState(TKeyLockState &state)
{
#if QT_CONFIG(xcb)
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const auto indicator = [display](const char *name) {
        Bool on = False;
        // With only_if_exists True, a name the server does not know gives None and is not created.
        // That and a failed query both read as off.
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    };
    state.CapsLock = indicator("Caps Lock");
    state.NumLock = indicator("Num Lock");
    return true;
#else
    state = TKeyLockState();
    return false;
#endif
}
