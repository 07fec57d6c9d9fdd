#pragma once
// Helpers for tests: the per-run folders set up by the test main.
#include "tests/support/QtPrinters.h"

#include <QString>

#include <functional>

class QWidget;

namespace testsupport {

// Root of this test run's private folders; XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_RUNTIME_DIR, XDG_CACHE_HOME, HOME and TMPDIR lie below it.
QString runRoot();

// A fresh empty folder below the run root, unique per call.
QString freshFolder(const QString &hint = QStringLiteral("dir"));

// Writes bytes to a file, creating its folder; fails the test on error.
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Waits, handling the events meanwhile, until the condition holds (true)
// or the milliseconds have passed (false). In place of QTest::qWait and
// qWaitFor, which sleep between their looks.
bool waitUntil(const std::function<bool()> &condition, int ms = 60000);
// The same until the widget's window is shown on the screen, or active.
bool waitUntilExposed(const QWidget *widget, int ms = 60000);
bool waitUntilActive(const QWidget *widget, int ms = 60000);

// The process has ended and its parent has reaped it (a child of QProcess:
// the program has seen its end).
bool processGone(qint64 pid);

// Writes a script that only its owner may read, write and run.
void writeProgram(const QString &path, const QByteArray &script);
// The lines of a recording script that give each call a folder of its own
// below records, numbered from 0, in the shell variable: the number is taken
// by mkdir, so that calls at the same time keep apart (a number is passed
// over only when its folder exists, so a folder that cannot be made ends
// the call).
QByteArray numberedCallFolderScript(const QString &records, const char *variable);

// Folder of the source tree's test data (tests/data).
QString testDataDir();

} // namespace testsupport
