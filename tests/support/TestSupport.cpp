#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>
#include <sys/types.h>

namespace testsupport {

QString runRoot()
{
    return qEnvironmentVariable("BRIXO_TEST_ROOT");
}

QString freshFolder(const QString &hint)
{
    const QString path = runRoot() + "/" + hint + "-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(path);
    return path;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeProgram(const QString &path, const QByteArray &script)
{
    writeFile(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray numberedCallFolderScript(const QString &records, const char *variable)
{
    return "dir='" + records.toUtf8() +
           "'\n"
           "mkdir -p \"$dir\" || exit 1\n"
           "n=0\n"
           "until mkdir \"$dir/$n\" 2>/dev/null; do\n"
           "  [ -d \"$dir/$n\" ] || exit 1\n"
           "  n=$((n+1))\n"
           "done\n" +
           QByteArray(variable) + "=\"$dir/$n\"\n";
}

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    if (condition())
        return true;
    // The thread waits in its event loop, woken by each event and at least
    // every 20 ms for what no event tells. A sleep between looks (as in
    // QTest::qWait and qWaitFor) holds every event back meanwhile, the
    // browser engine's too, whose browser side runs on this thread; on a busy
    // machine each sleep lasts longer, and a page takes many such rounds.
    const QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(20);
    QEventLoop loop;
    while (!deadline.hasExpired()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
    }
    return condition();
}

namespace {

bool waitForWindow(const QWidget *widget, bool (QWindow::*state)() const, int ms)
{
    return waitUntil(
        [widget, state] {
            const QWindow *window = widget->window()->windowHandle();
            return window && (window->*state)();
        },
        ms);
}

} // namespace

bool waitUntilExposed(const QWidget *widget, int ms)
{
    return waitForWindow(widget, &QWindow::isExposed, ms);
}

bool waitUntilActive(const QWidget *widget, int ms)
{
    return waitForWindow(widget, &QWindow::isActive, ms);
}

bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

QString testDataDir()
{
    return QStringLiteral(BRIXO_TEST_DATA_DIR);
}

} // namespace testsupport
