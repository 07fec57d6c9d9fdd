#pragma once
// Starting programs and opening documents. A program is started by its path
// with an argument list: never through a shell, never with raised rights.
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

struct StartResult {
    bool started = false;
    QString error; // the reason when not started
    qint64 pid = 0;
};

// Starts the program detached. A bare name is looked up in PATH; a path must
// name an executable file.
StartResult startProgram(const QString &program, const QStringList &arguments,
                         const QString &workingFolder = QString());

// Called once, from the event loop, when an opener that started ends with an
// error or crashes, however long after its start.
using OpenerFailed = std::function<void(const StartResult &failure)>;

// Opens a file or an address with the user's associated program (xdg-open).
// A missing local file or a missing opener is a failure at once. A started
// opener is not waited for: it may run as long as the program it started.
// When it fails later, failed is called (unset: the failure is told through
// the current user interface); a success calls nothing; while the program
// stops nothing is told.
StartResult openDocument(const QString &fileOrUrl, OpenerFailed failed = {});

// What the user is told when a file, address or program did not start:
// "起動に失敗しました：" + target, and the reason on a line of its own.
QString failedStartText(const QString &target, const StartResult &result);

struct WaitResult {
    // Stopped: the program is stopping (platform::stopRequested): the child
    // was ended, or never started.
    enum Status { Finished, TimedOut, FailedToStart, Crashed, Stopped };
    Status status = FailedToStart;
    int exitCode = -1;
    QString error;
};

// Runs the program and waits for it, checking every 100 ms while the
// application's events are processed. A child still running at the time-out,
// or when the program stops, is ended. A timeout of 0 or less waits without
// limit. While the program stops nothing is started (nor by the two above).
WaitResult runAndWait(const QString &program, const QStringList &arguments, int timeoutMs,
                      const QString &workingFolder = QString());

} // namespace platform
