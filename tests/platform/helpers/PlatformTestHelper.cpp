// Second process for the platform tests.
//   argv <file> args...    write the arguments, zero-separated, to <file>
//   (as "xdg-open")        the same, to $BRIXO_HELPER_OUT; exit code
//                          $BRIXO_HELPER_EXIT (default 0; "crash": abort)
//   hold <name>            take the single-instance name, say "held", wait
//   activate <name>        as a second start: ask the first to come to front
//   send <name> <id> <text>
//   exit <code>, sleep <ms>
#include "platform/LocalChannel.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

int writeArguments(const QString &path, const QStringList &args)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    for (const QString &a : args) {
        out.write(a.toUtf8());
        out.write("", 1);
    }
    return out.commit() ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (QFileInfo(args.value(0)).fileName() == QLatin1String("xdg-open")) {
        const int written = writeArguments(qEnvironmentVariable("BRIXO_HELPER_OUT"), args.mid(1));
        if (qEnvironmentVariable("BRIXO_HELPER_EXIT") == QLatin1String("crash"))
            std::abort();
        return written != 0 ? written : qEnvironmentVariableIntValue("BRIXO_HELPER_EXIT");
    }
    const QString mode = args.value(1);
    if (mode == "argv" && args.size() >= 3)
        return writeArguments(args[2], args.mid(3));
    if (mode == "exit")
        return args.value(2).toInt();
    if (mode == "sleep") {
        QThread::msleep(args.value(2).toULong());
        return 0;
    }
    if (mode == "hold") {
        platform::SingleInstance guard;
        if (!guard.tryAcquire(args.value(2)) || !guard.isFirst())
            return 3;
        std::puts("held");
        std::fflush(stdout);
        return app.exec();
    }
    if (mode == "activate") {
        platform::SingleInstance guard;
        if (guard.tryAcquire(args.value(2)))
            return 3; // should have been the second start
        return guard.activateFirst() ? 0 : 1;
    }
    if (mode == "send")
        return platform::LocalChannel::sendText(args.value(2), args.value(3).toUInt(), args.value(4)) ? 0 : 1;
    return 64;
}
