#pragma once
// Starting programs and opening documents. A program is started by its path
// with an argument list: never through a shell, never with raised rights.
#include <QString>
#include <QStringList>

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

// Opens a file or an address with the user's associated program (xdg-open).
// A missing local file, a missing opener, or an opener that soon ends with an
// error (no program associated) is a failure; events are processed while it
// is waited for.
StartResult openDocument(const QString &fileOrUrl);
// How long openDocument waits for the opener to fail (1500 ms). Tests make it
// long, so that a slow machine cannot take a failure for a start.
void setOpenerFailureWindowMs(int ms);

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
