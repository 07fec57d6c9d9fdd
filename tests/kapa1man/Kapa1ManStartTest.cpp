// Starts the built Kapa1Man as BrixoW does. Each copy finds the stand-in
// in files of the test's own (Browser.ini beside it, the per-user
// Control.ini), so nothing reaches the build's default port.
#include "kapa1man/Kapa1ManController.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Taken from the controller so the test polls for the same name that the program holds while it
// runs.
const QString kMutexText = QString::fromUtf8(TKapa1ManController::kMutexText);

// A run folder of the test's own with the program and its calendar library,
// and a fresh per-user folder whose Control.ini names the stand-in.
QString prepareStart(const testsupport::MakerStandIn &standIn)
{
    const QString folder = testsupport::freshFolder("run");
    for (const QString &file : {QStringLiteral(KAPA1MAN_PROGRAM), QStringLiteral(NCALENDAR_LIBRARY)}) {
        const QString target = folder + "/" + QFileInfo(file).fileName();
        EXPECT_TRUE(QFile::copy(file, target)) << file.toStdString();
        // Gives the copy the source's permissions so that it can be started from the run folder.
        QFile::setPermissions(target, QFile::permissions(file));
    }
    testsupport::writeFile(folder + "/NCALENDAR.INI", "[NCALENDAR]\r\n");
    testsupport::writeFile(folder + "/Browser.ini", "[URLS]\r\nKAPA1_HOST=" + standIn.host().toUtf8() + "\r\n");
    const QString userFolder = platform::folders::perUserFolder(platform::Product::Kapa1Man);
    // Wiping the per-user folder means a Kapa1Man.ini left by an earlier run cannot count, and the
    // argument test relies on that file being absent.
    QDir(userFolder).removeRecursively();
    QDir().mkpath(userFolder);
    testsupport::writeFile(userFolder + "/Control.ini", "[SETTING]\r\nIP=" + standIn.host().toUtf8() +
                                                            "\r\nCAFile=" + standIn.caFile().toUtf8() + "\r\n");
    return folder;
}

class Kapa1ManStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn = new testsupport::MakerStandIn; }
    static void TearDownTestSuite()
    {
        delete standIn;
        standIn = nullptr;
    }
    static inline testsupport::MakerStandIn *standIn = nullptr;
};

TEST_F(Kapa1ManStart, BadArgumentsEndAtOnceWithStatusOne)
{
    const QString run = prepareStart(*standIn);
    // These cases are no arguments, three arguments, a zero first argument, an empty second
    // argument and a non-numeric fourth argument, and each must end at once.
    const QList<QStringList> cases = {{},
                                      {"4242", "SFJ20-100", "SFJ20-100"},
                                      {"0", "SFJ20-100", "SFJ20-100", "1"},
                                      {"4242", "", "SFJ20-100", "1"},
                                      {"4242", "SFJ20-100", "SFJ20-100", "yes"}};
    for (const QStringList &args : cases) {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(run + "/Kapa1Man", args);
        // Thirty seconds to finish, with the arguments printed so the case that hangs can be
        // named.
        ASSERT_TRUE(program.waitForFinished(30000)) << args.join(u' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1) << args.join(u' ').toStdString();
    }
    // The program writes its settings file only through a window, so the file's absence shows that
    // every case ended before one was made.
    EXPECT_FALSE(QFileInfo::exists(platform::folders::perUserFolder(platform::Product::Kapa1Man) + "/Kapa1Man.ini"))
        << "no window was made";
}

TEST_F(Kapa1ManStart, SecondStartBringsTheFirstToFrontAndEnds)
{
    const QString run = prepareStart(*standIn);
    const QStringList args = {"4242", "SFJ20-100", "SFJ20-100", "1"};
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(run + "/Kapa1Man", args);
    ASSERT_TRUE(first.waitForStarted(10000));
    // Polls until the first copy holds the name, since starting the second copy earlier would make
    // it the first.
    ASSERT_TRUE(testsupport::waitUntil([] { return platform::isRunning(kMutexText); }, 30000))
        << "the first copy never took the name";

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    // Different arguments still do not reach the first copy, which only comes to the front.
    second.start(run + "/Kapa1Man", {"4343", "OTHER-1", "OTHER-1", "0"});
    ASSERT_TRUE(second.waitForFinished(30000));
    // 0 only when the first copy took the request to come to the front.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The second start must not end or replace the first.
    EXPECT_EQ(first.state(), QProcess::Running);

    // The session's end closes it whatever waits; its place is kept.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    // A terminate request is handled as the end of the session, so the exit is normal with status
    // 0.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // The name is released on exit.
    EXPECT_FALSE(platform::isRunning(kMutexText));
    platform::IniFile ini(platform::folders::perUserFolder(platform::Product::Kapa1Man) + "/Kapa1Man.ini");
    // The defaults 0 and -1 make a missing key fail the checks rather than pass them.
    EXPECT_EQ(ini.readInteger("frmBrixowMain", "Width", 0), 430);
    EXPECT_EQ(ini.readInteger("frmKapa1ManMain", "TOP", -1), 10);
}

} // namespace
