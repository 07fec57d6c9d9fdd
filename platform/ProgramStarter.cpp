#include "platform/ProgramStarter.h"

#include "platform/StopSignals.h"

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

constexpr int kPollMs = 100;
// How long an opener may take to say that it cannot open a document.
int openerFailureMs = 1500;

// xdg-open's exit codes in words.
QString openerFailure(int exitCode)
{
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
    result.started = process.startDetached(&result.pid);
    if (!result.started)
        result.error = QStringLiteral("プログラムを起動できませんでした：") + program;
    return result;
}

void setOpenerFailureWindowMs(int ms)
{
    openerFailureMs = ms;
}

StartResult openDocument(const QString &fileOrUrl)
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
    if (stopRequested()) {
        result.error = kStopping;
        return result;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        result.error = QStringLiteral("関連付けされたプログラムを起動できません（xdg-open がありません）");
        return result;
    }
    // The opener ends at once when no program is associated; a failure is
    // told only when it comes within the first moments. An opener still
    // running then (it may wait for the program it started) is left to run.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    if (!process->waitForStarted()) {
        result.error = QStringLiteral("プログラムを起動できませんでした：") + opener;
        delete process;
        return result;
    }
    result.pid = process->processId();
    const QDeadlineTimer deadline(openerFailureMs);
    waitWithEvents(*process, deadline);
    if (process->state() == QProcess::NotRunning &&
        (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)) {
        result.error = openerFailure(process->exitCode());
        return result;
    }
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
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted()) {
        result.error = QStringLiteral("プログラムを起動できませんでした：") + program;
        return result;
    }
    const QDeadlineTimer deadline = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    waitWithEvents(process, deadline);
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
    result.exitCode = process.exitCode();
    return result;
}

} // namespace platform
