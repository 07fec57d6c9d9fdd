#include "tests/support/XDisplay.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <set>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

namespace testsupport {

namespace {

constexpr int kStartGuardMs = 60000;
constexpr long kNormalState = 1;
constexpr long kIconicState = 3;

// A window may go between the listing and the reading of its properties:
// its errors are no failure of the test program.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

QString logOf(const QString &path)
{
    return QString::fromLocal8Bit(readFile(path)).trimmed();
}

} // namespace

struct XDisplay::Impl {
    QProcess server;
    QProcess manager;
    QString folder = freshFolder(QStringLiteral("xdisplay"));
    QString name;
    QString error;
    Display *dpy = nullptr;
    Window root = 0;
    XErrorHandler previousHandler = nullptr;
    std::set<Window> watched;

    Atom atom(const char *atomName) const { return XInternAtom(dpy, atomName, False); }

    // The items of a property of 32-bit values (windows, atoms, numbers).
    std::vector<unsigned long> values(Window w, const char *property) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::vector<unsigned long> items;
        if (XGetWindowProperty(dpy, w, atom(property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands 32-bit items as longs.
            const auto *longs = reinterpret_cast<const unsigned long *>(data);
            items.assign(longs, longs + count);
        }
        if (data)
            XFree(data);
        return items;
    }

    QByteArray text(Window w, const char *property) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        QByteArray bytes;
        if (XGetWindowProperty(dpy, w, atom(property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data && format == 8)
            bytes = QByteArray(reinterpret_cast<const char *>(data), int(count));
        if (data)
            XFree(data);
        return bytes;
    }

    // Changes of the window's properties and size wake the waits from now on.
    void watch(Window w)
    {
        if (watched.insert(w).second)
            XSelectInput(dpy, w, PropertyChangeMask | StructureNotifyMask);
    }

    bool managerUp() const
    {
        const std::vector<unsigned long> check = values(root, "_NET_SUPPORTING_WM_CHECK");
        if (check.empty())
            return false;
        const std::vector<unsigned long> self = values(Window(check[0]), "_NET_SUPPORTING_WM_CHECK");
        return !self.empty() && self[0] == check[0];
    }

    void clientMessage(Window w, const char *type, long a, long b, long c)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = a;
        event.xclient.data.l[1] = b;
        event.xclient.data.l[2] = c;
        event.xclient.data.l[3] = 1; // from an application, as a pager or a title bar asks
        XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(dpy);
    }

    void start();
};

void XDisplay::Impl::start()
{
    // The display's number comes on its standard output once it takes
    // connections.
    server.setStandardErrorFile(folder + QStringLiteral("/Xvfb.log"));
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    if (!server.waitForStarted(kStartGuardMs)) {
        error = QStringLiteral("Xvfb did not start: ") + server.errorString();
        return;
    }
    QByteArray number;
    QElapsedTimer timer;
    timer.start();
    while (!number.contains('\n') && server.state() == QProcess::Running && timer.elapsed() < kStartGuardMs) {
        server.waitForReadyRead(int(kStartGuardMs - timer.elapsed()));
        number += server.readAllStandardOutput();
    }
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("Xvfb gave no display: ") + logOf(folder + QStringLiteral("/Xvfb.log"));
        return;
    }
    name = QStringLiteral(":%1").arg(display);
    dpy = XOpenDisplay(name.toLocal8Bit().constData());
    if (!dpy) {
        error = QStringLiteral("the display %1 does not open").arg(name);
        return;
    }
    previousHandler = XSetErrorHandler(ignoreErrors);
    root = DefaultRootWindow(dpy);
    // The manager's marks and its list of clients live on the root window.
    XSelectInput(dpy, root, PropertyChangeMask | SubstructureNotifyMask);
    XFlush(dpy);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name);
    manager.setProcessEnvironment(env);
    manager.setStandardOutputFile(folder + QStringLiteral("/openbox.log"));
    manager.setStandardErrorFile(folder + QStringLiteral("/openbox.log"), QIODevice::Append);
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager.waitForStarted(kStartGuardMs)) {
        error = QStringLiteral("openbox did not start: ") + manager.errorString();
        return;
    }
}

XDisplay::XDisplay() : d_(std::make_unique<Impl>())
{
    d_->start();
    if (!d_->error.isEmpty())
        return;
    const bool up = waitFor([this] { return d_->managerUp() || d_->manager.state() != QProcess::Running; },
                            kStartGuardMs);
    if (!up || !d_->managerUp())
        d_->error = QStringLiteral("openbox did not take the display: ") +
                    logOf(d_->folder + QStringLiteral("/openbox.log"));
}

XDisplay::~XDisplay()
{
    if (d_->dpy) {
        XCloseDisplay(d_->dpy);
        XSetErrorHandler(d_->previousHandler);
    }
    for (QProcess *process : {&d_->manager, &d_->server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished(30000);
        }
    }
}

QString XDisplay::error() const
{
    return d_->error;
}

QString XDisplay::name() const
{
    return d_->name;
}

QProcessEnvironment XDisplay::environment(QProcessEnvironment env) const
{
    env.insert(QStringLiteral("DISPLAY"), d_->name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The display takes local clients without a cookie.
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Under the sanitizers: libxkbcommon-x11 hands strndup names that end at
    // their length, not at a NUL, which the strict string check takes for an
    // overflow; and the GL driver of the display is unloaded before the leak
    // check, whose report of what it keeps then names no library to
    // suppress. The programs' own leaks are checked in their offscreen runs.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":strict_string_checks=0:detect_leaks=0"));
    return env;
}

QList<XClient> XDisplay::clients(qint64 pid)
{
    QList<XClient> found;
    if (!d_->dpy)
        return found;
    const Atom normalType = d_->atom("_NET_WM_WINDOW_TYPE_NORMAL");
    for (const unsigned long id : d_->values(d_->root, "_NET_CLIENT_LIST")) {
        const Window w = Window(id);
        d_->watch(w);
        const std::vector<unsigned long> owner = d_->values(w, "_NET_WM_PID");
        if (owner.empty() || qint64(owner[0]) != pid)
            continue;
        XClient client;
        client.id = id;
        client.title = QString::fromUtf8(d_->text(w, "_NET_WM_NAME"));
        Window transientFor = 0;
        const bool transient = XGetTransientForHint(d_->dpy, w, &transientFor) && transientFor != 0;
        const std::vector<unsigned long> types = d_->values(w, "_NET_WM_WINDOW_TYPE");
        client.normal = !transient && std::find(types.begin(), types.end(), normalType) != types.end();
        found << client;
    }
    return found;
}

XWindowState XDisplay::state(unsigned long window)
{
    XWindowState state;
    if (!d_->dpy)
        return state;
    const Window w = Window(window);
    d_->watch(w);
    const std::vector<unsigned long> wmState = d_->values(w, "WM_STATE");
    if (!wmState.empty()) {
        state.shown = long(wmState[0]) == kNormalState;
        state.iconic = long(wmState[0]) == kIconicState;
    }
    const std::vector<unsigned long> net = d_->values(w, "_NET_WM_STATE");
    const auto has = [&](const char *atomName) {
        return std::find(net.begin(), net.end(), d_->atom(atomName)) != net.end();
    };
    state.maximized = has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    const std::vector<unsigned long> active = d_->values(d_->root, "_NET_ACTIVE_WINDOW");
    state.active = !active.empty() && active[0] == window;
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    Window child = 0;
    if (XGetWindowAttributes(d_->dpy, w, &attributes) &&
        XTranslateCoordinates(d_->dpy, w, d_->root, 0, 0, &x, &y, &child))
        state.geometry = QRect(x, y, attributes.width, attributes.height);
    if (attributes.visual)
        state.visual = XVisualIDFromVisual(attributes.visual);
    return state;
}

void XDisplay::minimize(unsigned long window)
{
    XIconifyWindow(d_->dpy, Window(window), DefaultScreen(d_->dpy));
    XFlush(d_->dpy);
}

void XDisplay::unmaximize(unsigned long window)
{
    constexpr long kRemove = 0;
    d_->clientMessage(Window(window), "_NET_WM_STATE", kRemove, long(d_->atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                      long(d_->atom("_NET_WM_STATE_MAXIMIZED_HORZ")));
}

void XDisplay::close(unsigned long window)
{
    // The manager asks the program after the changes it made before: the
    // program takes them first.
    constexpr long kFromPager = 2;
    d_->clientMessage(Window(window), "_NET_CLOSE_WINDOW", CurrentTime, kFromPager, 0);
}

bool XDisplay::waitFor(const std::function<bool()> &condition, int ms)
{
    if (!d_->dpy)
        return false;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // What arrived only wakes the wait; the condition reads afresh.
        while (XPending(d_->dpy) > 0) {
            XEvent event;
            XNextEvent(d_->dpy, &event);
        }
        if (condition())
            return true;
        const qint64 left = ms - timer.elapsed();
        if (left <= 0)
            return false;
        // Events the condition's own requests brought are already queued.
        if (XEventsQueued(d_->dpy, QueuedAlready) > 0)
            continue;
        pollfd fd{ConnectionNumber(d_->dpy), POLLIN, 0};
        // Woken by the display; now and then also for the test's own events,
        // such as a child's end.
        ::poll(&fd, 1, int(std::min<qint64>(left, 500)));
        QCoreApplication::processEvents();
    }
}

} // namespace testsupport
