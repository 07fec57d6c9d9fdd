/*
 * Starts other programs three ways: startProgram launches one detached, openDocument hands a file
 * or address to xdg-open and reports its failure later, and runAndWait runs one and waits while
 * events keep flowing. All three refuse to start anything once the program is stopping, and
 * startProgram and runAndWait share resolveExecutable to turn a name or path into an executable
 * file. Failures come back as Japanese texts in the result's error field.
 */
#include "platform/ProgramStarter.h"

#include "platform/StopSignals.h"
#include "platform/UserInterface.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {

// The longest each nested event loop in waitWithEvents runs before the process, deadline and stop
// flag are checked again.
constexpr int kPollMs = 100;

// xdg-open's exit codes in words.
QString openerFailure(int exitCode)
{
    // 2 gets its own text and 3 and 4 share one; any other code is shown with its number.
    switch (exitCode) {
    case 2:
        return QStringLiteral("ファイルが見つかりません");
    case 3:
    case 4:
        return QStringLiteral("関連付けされたプログラムがありません");
    default:
        return QStringLiteral("関連付けされたプログラムを起動できませんでした（終了コード %1）").arg(exitCode);
    }
}

// Waits in poll steps, events flowing, until the process ends, the deadline
// passes or the program is stopping.
void waitWithEvents(QProcess &process, const QDeadlineTimer &deadline)
{
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired() && !stopRequested()) {
        // A fresh loop per pass, so its connections go with it; it quits at the first of the
        // timer, the process's end or a stop request, and the while condition decides whether to
        // wait again.
        QEventLoop loop;
        QTimer::singleShot(kPollMs, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&stopNotifier(), &StopNotifier::requested, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Ends a child that still runs: asked first, then killed.
void endProcess(QProcess &process)
{
    // Blocks up to 2 s after the terminate request and up to 2 s more after the kill, with no
    // events processed meanwhile.
    process.terminate();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

const QString kStopping = QStringLiteral("プログラムの終了中のため起動しません");

// The absolute path of an executable, or the reason there is none.
QString resolveExecutable(const QString &program, QString *error)
{
    if (program.isEmpty()) {
        *error = QStringLiteral("起動するプログラムが指定されていません");
        return {};
    }
    // A bare name is searched in PATH; a name with a slash is checked as a path, a relative one
    // against this process's current folder rather than the working folder a caller passes.
    if (!program.contains('/')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            *error = QStringLiteral("ファイルが見つかりません：") + program;
        return found;
    }
    const QFileInfo info(program);
    if (!info.exists()) {
        *error = QStringLiteral("ファイルが見つかりません：") + program;
        return {};
    }
    if (!info.isFile() || !info.isExecutable()) {
        *error = QStringLiteral("実行できないファイルです：") + program;
        return {};
    }
    return info.absoluteFilePath();
}

} // namespace

StartResult startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    StartResult result;
    if (stopRequested()) {
        result.error = kStopping;
        return result;
    }
    const QString path = resolveExecutable(program, &result.error);
    if (path.isEmpty())
        return result;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // Child handles go nowhere: the started program must not write into ours.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The child is neither waited for nor watched; pid is filled only on success.
    result.started = process.startDetached(&result.pid);
    if (!result.started)
        result.error = QStringLiteral("プログラムを起動できませんでした：") + program;
    return result;
}

QString failedStartText(const QString &target, const StartResult &result)
{
    // The reason, when there is one, follows after a CRLF.
    QString text = QStringLiteral("起動に失敗しました：") + target;
    if (!result.error.isEmpty())
        text += QStringLiteral("\r\n") + result.error;
    return text;
}

StartResult openDocument(const QString &fileOrUrl, OpenerFailed failed)
{
    StartResult result;
    if (fileOrUrl.isEmpty()) {
        result.error = QStringLiteral("開くファイルが指定されていません");
        return result;
    }
    // A local file must exist; an address goes to the opener as it is.
    QString target;
    const QUrl url(fileOrUrl);
    if (QFileInfo::exists(fileOrUrl)) {
        target = QFileInfo(fileOrUrl).absoluteFilePath();
    } else if (url.isLocalFile() || url.scheme().isEmpty()) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : fileOrUrl;
        if (!QFileInfo::exists(path)) {
            result.error = QStringLiteral("ファイルが見つかりません：") + path;
            return result;
        }
        target = QFileInfo(path).absoluteFilePath();
    } else {
        target = fileOrUrl;
    }
    // The stop check follows the path check, so a missing file is reported even while stopping.
    if (stopRequested()) {
        result.error = kStopping;
        return result;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        result.error = QStringLiteral("関連付けされたプログラムを起動できません（xdg-open がありません）");
        return result;
    }
    // The application owns the opener, so that its end is seen whoever asked
    // for it and whenever it comes.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The handler runs only when the opener started and ended, after openDocument has returned,
    // and reports fileOrUrl as given rather than the resolved target.
    QObject::connect(process, &QProcess::finished, process,
                     [process, fileOrUrl, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                         // deleteLater, since the process is still emitting the signal that runs
                         // this handler.
                         process->deleteLater();
                         // An application going down, or a program that stops, shows nothing more.
                         if (QCoreApplication::closingDown() || stopRequested())
                             return;
                         // A normal exit with code 0 means the opener succeeded, so nothing is
                         // reported.
                         if (status == QProcess::NormalExit && exitCode == 0)
                             return;
                         StartResult failure;
                         failure.error = status == QProcess::CrashExit
                                             ? QStringLiteral("関連付けされたプログラムが異常終了しました")
                                             : openerFailure(exitCode);
                         // A caller's handler takes the place of the message box.
                         if (failed) {
                             failed(failure);
                             return;
                         }
                         MessageRequest request;
                         request.kind = MessageKind::Error;
                         request.text = failedStartText(fileOrUrl, failure);
                         UserInterface::current().showMessage(request);
                     });
    process->start();
    // A process that never started emits no finished signal, so it is deleted here and the handler
    // never runs.
    if (!process->waitForStarted()) {
        result.error = QStringLiteral("プログラムを起動できませんでした：") + opener;
        delete process;
        return result;
    }
    result.pid = process->processId();
    result.started = true;
    return result;
}

WaitResult runAndWait(const QString &program, const QStringList &arguments, int timeoutMs, const QString &workingFolder)
{
    WaitResult result;
    if (stopRequested()) {
        result.status = WaitResult::Stopped;
        result.error = kStopping;
        return result;
    }
    const QString path = resolveExecutable(program, &result.error);
    if (path.isEmpty())
        return result;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    // Unlike startProgram, the child's output and errors pass through to this process's own.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted()) {
        result.error = QStringLiteral("プログラムを起動できませんでした：") + program;
        return result;
    }
    // A timeout of zero or less waits without limit.
    const QDeadlineTimer deadline = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    waitWithEvents(process, deadline);
    // A child still running here hit the deadline or was cut short by a stop; it is ended, and the
    // stop flag decides which status is reported.
    if (process.state() != QProcess::NotRunning) {
        endProcess(process);
        if (stopRequested()) {
            result.status = WaitResult::Stopped;
            result.error = QStringLiteral("プログラムの終了のため中止しました：") + program;
            return result;
        }
        result.status = WaitResult::TimedOut;
        result.error = QStringLiteral("プログラムが時間内に終了しませんでした：") + program;
        return result;
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        result.status = WaitResult::Crashed;
        result.error = QStringLiteral("プログラムが異常終了しました：") + program;
        return result;
    }
    result.status = WaitResult::Finished;
    // exitCode is set only for a normal finish.
    result.exitCode = process.exitCode();
    return result;
}

} // namespace platform
