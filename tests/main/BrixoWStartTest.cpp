#include "Folders.h"
#include "IniFile.h"
#include "SingleInstance.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kMutexText = QStringLiteral("ブリクソ（配布版）");

// A run folder of the test's own: the program, its calendar library and the
// calendar's settings file.
QString makeRunFolder()
{
    const QString folder = testsupport::freshFolder("run");
    for (const QString &file : {QStringLiteral(BRIXOW_PROGRAM), QStringLiteral(NCALENDAR_LIBRARY)}) {
        const QString target = folder + "/" + QFileInfo(file).fileName();
        EXPECT_TRUE(QFile::copy(file, target)) << file.toStdString();
        QFile::setPermissions(target, QFile::permissions(file));
    }
    testsupport::writeFile(folder + "/NCALENDAR.INI", "[NCALENDAR]\r\n");
    return folder;
}

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

TEST(BrixoWStart, SecondStartBringsTheFirstToFrontAndEnds)
{
    const QString run = makeRunFolder();
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(run + "/BrixoW", {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([] { return platform::isRunning(kMutexText); }, 30000))
        << "the first copy never took the name";

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    // A part file on the command line is not handed over either.
    second.start(run + "/BrixoW", {run + "/part.nvf"});
    ASSERT_TRUE(second.waitForFinished(30000));
    // 0 only when the first copy took the request to come to the front.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The session's end closes the first copy like its close box: the
    // settings are written back.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(platform::isRunning(kMutexText));

    const QString userFolder = platform::folders::perUserFolder(platform::Product::BrixoW);
    platform::IniFile ini(userFolder + "/BrixoW.ini");
    EXPECT_TRUE(ini.readBool("SETTING", "MOVE_DONE", false));
    EXPECT_TRUE(ini.valueExists("SETTING", "VerCheck"));
    EXPECT_TRUE(ini.valueExists("USER", "TokuName"));
    EXPECT_TRUE(ini.valueExists("frmBrixowMain", "Width")); // the top window's place, kept before the write
    EXPECT_TRUE(QFileInfo(userFolder + "/Print_Data").isDir());
    const QByteArray registry = testsupport::readFile(platform::folders::userConfigFolder() + "/Registry.ini");
    EXPECT_TRUE(registry.contains("SYS_Version=")) << registry.toStdString();
}

} // namespace
