#pragma once
// A display of the test's own with a window manager on it, for tests of what
// a window manager makes of the program's windows (maximised, minimised,
// restored). Xvfb takes a free display number, openbox manages it; the
// program under test runs as a child on it, while the tests themselves stay
// offscreen. Every wait is for an X event (a property or a window that
// changes), with a generous guard.
#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace testsupport {

// A top-level window the window manager manages.
struct XClient {
    unsigned long id = 0;
    QString title;
    bool normal = false; // a normal window: neither a dialog nor transient for another
};

// What the window manager shows of a window.
struct XWindowState {
    bool shown = false;     // WM_STATE normal
    bool iconic = false;    // WM_STATE iconic: minimised
    bool maximized = false; // _NET_WM_STATE maximised both ways
    bool active = false;    // the window the manager gave the focus
    QRect geometry;         // the window's own area on the screen
    unsigned long visual = 0; // the kind of surface it has: Qt's GL windows have one of their own
};

class XDisplay {
public:
    // Starts the display and its window manager and waits until the manager
    // is up; what went wrong is in error().
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // Empty once the display and its window manager are up.
    QString error() const;
    // ":N"
    QString name() const;
    // A child's environment on this display, on Qt's xcb platform.
    QProcessEnvironment environment(QProcessEnvironment env) const;

    // The windows the manager manages for a process, in the order it took
    // them.
    QList<XClient> clients(qint64 pid);
    XWindowState state(unsigned long window);
    // As the title bar's buttons ask the window manager.
    void minimize(unsigned long window);
    void unmaximize(unsigned long window);
    void close(unsigned long window);

    // Waits for events of the display until the condition holds (true) or
    // the milliseconds have passed (false). The condition reads the display
    // through clients() and state(); the test's own events run meanwhile.
    bool waitFor(const std::function<bool()> &condition, int ms = 120000);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace testsupport
