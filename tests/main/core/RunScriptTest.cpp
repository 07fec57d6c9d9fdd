// scripts/run's part around BrixoW, run on fakes of BrixoW and Updraft in a
// folder of the test's own: a start that hands over to a BrixoW of the user
// already running is told with that one's process; a close for an update
// keeps the run (and so the stand-in) until the Updraft it started ends.
#include "platform/SingleInstance.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A folder with BrixoW as the script; the run's part sourced and run on it.
class RunScript : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::freshFolder("run"); }

    void program(const QByteArray &script)
    {
        testsupport::writeFile(folder_ + "/BrixoW", "#!/bin/bash\n" + script);
        QFile::setPermissions(folder_ + "/BrixoW", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The run's part: BrixoW started, waited for; its status printed last.
    void start()
    {
        run_.setProgram(QStringLiteral("bash"));
        run_.setArguments({QStringLiteral("-c"),
                           QStringLiteral("set -euo pipefail; source \"$0\"; run_folder=\"$1\"; instance_tool=\"$2\"; "
                                          "run_mark=test-$$; start_program; status=0; await_program || status=$?; "
                                          "echo \"status $status\""),
                           QStringLiteral(BRIXO_RUN_PROGRAM_PART), folder_, QStringLiteral(BRIXO_INSTANCE_TOOL)});
        run_.setProcessChannelMode(QProcess::MergedChannels);
        run_.start();
        ASSERT_TRUE(run_.waitForStarted(10000));
    }

    // What it printed once it ended.
    QString finished()
    {
        EXPECT_TRUE(run_.waitForFinished(60000)) << out_.toStdString();
        out_ += QString::fromUtf8(run_.readAll());
        return out_;
    }

    QString folder_;
    QProcess run_;
    QString out_;
};

TEST_F(RunScript, AStartThatHandsOverToTheUsersRunningBrixoWIsTold)
{
    // This test stands for the BrixoW of the user that runs already.
    platform::SingleInstance running;
    ASSERT_TRUE(running.tryAcquire(QStringLiteral("ブリクソ（配布版）")) && running.isFirst());
    program("exit 0\n");
    start();
    const QString out = finished();
    EXPECT_TRUE(out.contains(QStringLiteral("run: BrixoW ended at once: another BrixoW of this user runs (process %1, %2)")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QCoreApplication::applicationFilePath())))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral("status 0\n"))) << out.toStdString();
}

TEST_F(RunScript, TheUsersOwnCloseEndsTheRunWithItsStatus)
{
    program("exit 3\n");
    start();
    EXPECT_EQ(finished(), QStringLiteral("status 3\n"));
}

TEST_F(RunScript, AnUpdraftThatBrixoWStartedKeepsTheRunUntilItEnds)
{
    // Updraft reads a pipe until the test closes it; BrixoW ends once it
    // has started Updraft, as the real one closes after the start.
    const QString pipe = folder_ + "/updraft.pipe";
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {pipe}), 0);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/cat"), folder_ + "/Updraft"));
    program("here=$(dirname \"$0\")\n"
            "setsid \"$here/Updraft\" \"" + pipe.toUtf8() + "\" >/dev/null 2>&1 </dev/null &\n"
            "until [ \"$(readlink /proc/$!/exe)\" = \"$(readlink -f \"$here/Updraft\")\" ]; do sleep 0.01; done\n");
    start();
    const QString told = QStringLiteral("run: BrixoW closed for its update; the stand-in stays until Updraft (process ");
    while (!out_.contains(told) && run_.waitForReadyRead(60000))
        out_ += QString::fromUtf8(run_.readAll());
    ASSERT_TRUE(out_.contains(told)) << out_.toStdString();
    EXPECT_EQ(run_.state(), QProcess::Running) << "the run did not wait for Updraft";

    QFile end(pipe);
    ASSERT_TRUE(end.open(QIODevice::WriteOnly));
    end.close();
    const QString out = finished();
    EXPECT_TRUE(out.endsWith(QStringLiteral(") ends\nrun: Updraft ended\nstatus 0\n"))) << out.toStdString();
}

} // namespace
