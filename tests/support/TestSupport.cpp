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

QString testDataDir()
{
    return QStringLiteral(BRIXO_TEST_DATA_DIR);
}

} // namespace testsupport
