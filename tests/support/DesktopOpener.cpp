/*
 * Sets up a desktop in a fresh folder of the test's own. An xdg-open script comes first on PATH,
 * beside a viewer that exits at once, and the XDG folders point at the test's share and etc, with
 * the machine's MIME database linked in. Each run of the script records its pid and arguments in
 * calls/<n>, reads its plan, then sleeps or waits at a gate before it exits or crashes. The test
 * sets plans with Plan, opens gates and reads the calls back. The destructor opens every shut gate
 * with 0 and waits for all openers before it releases the environment scopes.
 */
#include "tests/support/DesktopOpener.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// Each call, in a numbered folder of its own, writes its pid before anything
// else, each file whole (written aside, then renamed), and reads its end
// from the plan's line of its file's name, else from the line "*".
QByteArray openerScript(const QString &root)
{
    const QByteArray r = root.toUtf8();
    // The plan line is the first one whose field before | equals the basename of the first
    // argument, and the "*" line is the fallback. "a.pdf|2 3" gives a wait of 2 and an end of 3.
    // No plan gives 0 and 0, which means success at once. A gate polls every 0.05 s for go and
    // takes its exit code from it. Writing pid before arguments means that any call counted by
    // Calls already has a pid for Ended.
    return "#!/bin/sh\n" + numberedCallFolderScript(root + QStringLiteral("/calls"), "c") +
           "echo $$ > \"$c/pid.new\" && mv \"$c/pid.new\" \"$c/pid\"\n"
           "printf '%s\\n' \"$@\" > \"$c/arguments.new\" && mv \"$c/arguments.new\" \"$c/arguments\"\n"
           "name=$(basename -- \"$1\")\n"
           "plan=$(awk -F'|' -v n=\"$name\" '$1 == n { print $2; exit }' '" +
           r +
           "/plan' 2>/dev/null)\n"
           "[ -n \"$plan\" ] || plan=$(awk -F'|' '$1 == \"*\" { print $2; exit }' '" +
           r +
           "/plan' 2>/dev/null)\n"
           "set -- $plan\n"
           "wait=${1:-0}\n"
           "end=${2:-0}\n"
           "if [ \"$wait\" = gate ]; then\n"
           "  until [ -e \"$c/go\" ]; do sleep 0.05; done\n"
           "  end=$(cat \"$c/go\")\n"
           "else\n"
           "  sleep \"$wait\"\n"
           "fi\n"
           "[ \"$end\" = crash ] && kill -s SEGV $$\n"
           "exit \"$end\"\n";
}

// The machine's MIME database, so that a file's type is still known.
QString machineMimeFolder()
{
    // Uses the usual defaults when XDG_DATA_DIRS is unset or empty. The first folder holding
    // mime.cache wins, and the result is empty when none does.
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (QFileInfo::exists(dir + QStringLiteral("/mime/mime.cache")))
            return dir + QStringLiteral("/mime");
    }
    return {};
}

} // namespace

DesktopOpener::DesktopOpener(bool pdfAssociated) : root_(freshFolder(QStringLiteral("desktop")))
{
    const QString bin = root_ + QStringLiteral("/bin");
    const QString share = root_ + QStringLiteral("/share");
    const QString etc = root_ + QStringLiteral("/etc");
    writeProgram(bin + QStringLiteral("/xdg-open"), openerScript(root_));
    writeProgram(bin + QStringLiteral("/viewer"), "#!/bin/sh\nexit 0\n");
    const QString mime = machineMimeFolder();
    // A missing database fails the test, but setup goes on.
    EXPECT_FALSE(mime.isEmpty()) << "no MIME database on this machine";
    writeFile(etc + QStringLiteral("/.keep"), {});
    writeFile(share + QStringLiteral("/applications/.keep"), {});
    // The link keeps file types known, because XDG_DATA_DIRS below replaces the machine's data
    // folders with share.
    QFile::link(mime, share + QStringLiteral("/mime"));
    // The desktop entry plus a mimeapps.list default makes the viewer the PDF application; without
    // them no PDF application exists.
    if (pdfAssociated) {
        writeFile(share + QStringLiteral("/applications/brixo-test-viewer.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"" + bin.toUtf8() +
                      "/viewer\" %f\nMimeType=application/pdf;\n");
        writeFile(etc + QStringLiteral("/mimeapps.list"),
                  "[Default Applications]\napplication/pdf=brixo-test-viewer.desktop;\n");
    }
    // bin is put first, so this xdg-open is found before the machine's.
    env_.push_back(std::make_unique<ScopedEnv>("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toStdString()));
    env_.push_back(std::make_unique<ScopedEnv>("XDG_DATA_DIRS", share.toStdString()));
    env_.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_DIRS", etc.toStdString()));
    env_.push_back(std::make_unique<ScopedEnv>("XDG_CURRENT_DESKTOP", std::nullopt));
}

DesktopOpener::~DesktopOpener()
{
    // A gate left shut ends with success, which shows nothing more; a call
    // still starting counts too.
    for (int call = 0; QFileInfo(callFolder(call)).isDir(); ++call) {
        if (!QFileInfo::exists(callFolder(call) + QStringLiteral("/go")))
            OpenGate(call, 0);
    }
    EXPECT_TRUE(waitUntil([this] { return AllEnded(); })) << "an opener still runs";
    // Releases the environment scopes, the last one set first.
    while (!env_.empty())
        env_.pop_back();
}

QString DesktopOpener::FailsAfter(int seconds, int exitCode)
{
    // FailsAfter(2, 3) gives "2 3", which the script reads as a wait of 2 seconds and an exit code
    // of 3.
    return QStringLiteral("%1 %2").arg(seconds).arg(exitCode);
}

QString DesktopOpener::SucceedsAfter(int seconds)
{
    return FailsAfter(seconds, 0);
}

QString DesktopOpener::CrashesAfter(int seconds)
{
    // CrashesAfter(1) gives "1 crash": one second, then SIGSEGV.
    return QStringLiteral("%1 crash").arg(seconds);
}

QString DesktopOpener::AtGate()
{
    return QStringLiteral("gate");
}

void DesktopOpener::Plan(const QString &end)
{
    // Replaces any earlier every-call plan.
    everyCall_ = end;
    writePlan();
}

void DesktopOpener::Plan(const QString &fileName, const QString &end)
{
    // Appended, so an earlier line for the same name wins, since the script's awk stops at the
    // first match.
    byName_ << fileName + u'|' + end;
    writePlan();
}

void DesktopOpener::writePlan() const
{
    QStringList lines = byName_;
    // With no every-call plan there is no "*" line, and unplanned calls fall to the script's 0 0.
    if (!everyCall_.isEmpty())
        lines << QStringLiteral("*|") + everyCall_;
    // Whole or not at all, as for the gates below.
    QSaveFile plan(root_ + QStringLiteral("/plan"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    // The whole file is rewritten on every Plan call.
    plan.write((lines.join(u'\n') + u'\n').toUtf8());
    ASSERT_TRUE(plan.commit());
}

QString DesktopOpener::callFolder(int call) const
{
    return root_ + QStringLiteral("/calls/") + QString::number(call);
}

// Counts consecutive call folders that hold arguments and stops at the first that does not.
int DesktopOpener::Calls() const
{
    int n = 0;
    // A call counts once its arguments are written.
    while (QFileInfo::exists(callFolder(n) + QStringLiteral("/arguments")))
        ++n;
    return n;
}

QStringList DesktopOpener::Targets() const
{
    QStringList targets;
    for (int call = 0; call < Calls(); ++call)
        targets << QString::fromUtf8(readFile(callFolder(call) + QStringLiteral("/arguments"))).trimmed();
    return targets;
}

int DesktopOpener::CallOf(const QString &target) const
{
    // -1 when no call got the target.
    return int(Targets().indexOf(target));
}

void DesktopOpener::OpenGate(int call, int exitCode) const
{
    // Whole or not at all: the opener reads the code as soon as the file is there.
    QSaveFile go(callFolder(call) + QStringLiteral("/go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.write(QByteArray::number(exitCode));
    ASSERT_TRUE(go.commit());
}

bool DesktopOpener::Ended(int call) const
{
    // Reads the pid the script wrote first and asks processGone about it.
    return processGone(readFile(callFolder(call) + QStringLiteral("/pid")).trimmed().toLongLong());
}

bool DesktopOpener::AllEnded() const
{
    // The loop follows call folders rather than argument files, so a call still starting must also
    // have ended.
    for (int call = 0; QFileInfo(callFolder(call)).isDir(); ++call) {
        if (!Ended(call))
            return false;
    }
    return true;
}

} // namespace testsupport
