#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUuid>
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
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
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
