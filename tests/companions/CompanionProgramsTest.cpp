// The companion programs as built into the run folder.
#include "platform/LocalChannel.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// label names the test instance; path is the executable that ldd inspects.
struct Program {
    const char *label;
    const char *path;
};

class CompanionPrograms : public ::testing::TestWithParam<Program> {};

TEST_P(CompanionPrograms, LinkNoBrowserEngine)
{
    QProcess ldd;
    ldd.start("ldd", {GetParam().path});
    // ldd gets up to 60 s.
    ASSERT_TRUE(ldd.waitForFinished(60000));
    // A failing ldd shows its error output.
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // The program must link the widgets library, none with WebEngine in its name, and none left
    // unresolved.
    EXPECT_TRUE(libraries.contains("libQt6Widgets")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("WebEngine")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("not found")) << libraries.toStdString();
}

// Instance names come from label, e.g. Run/CompanionPrograms.LinkNoBrowserEngine/BrixoMente.
INSTANTIATE_TEST_SUITE_P(Run, CompanionPrograms,
                         ::testing::Values(Program{"BrixoMente", BRIXO_MENTE_PROGRAM},
                                           Program{"EbookBrixo", BRIXO_EBOOK_PROGRAM}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(EbookProgram, ListensOnTheChannelOfItsWindow)
{
    const QString name = "TfrmEbookBMain";
    // The channel must be free before the start, or an instance already running would pass the
    // test.
    ASSERT_FALSE(platform::LocalChannel::isRunning(name));
    QProcess ebook;
    ebook.start(BRIXO_EBOOK_PROGRAM, QStringList());
    ASSERT_TRUE(ebook.waitForStarted(30000));
    bool running = false;
    // Polls up to 300 times at 100 ms, about 30 s, and stops early once the process has ended.
    for (int i = 0; i < 300 && !running && ebook.state() == QProcess::Running; ++i) {
        running = platform::LocalChannel::isRunning(name);
        if (!running)
            QThread::msleep(100);
    }
    EXPECT_TRUE(running) << ebook.readAllStandardError().toStdString();
    // terminate asks the program to end; kill follows after 30 s, and the last wait reaps the
    // process.
    ebook.terminate();
    if (!ebook.waitForFinished(30000))
        ebook.kill();
    ebook.waitForFinished();
}

TEST(MenteProgram, EndsAtOnceWithoutAKnownSwitch)
{
    // Both no switch and an unknown one must exit normally with code 0 within 60 s.
    for (const QStringList &arguments : {QStringList{}, QStringList{"/HELP"}}) {
        QProcess mente;
        mente.start(BRIXO_MENTE_PROGRAM, arguments);
        ASSERT_TRUE(mente.waitForFinished(60000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(mente.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mente.exitCode(), 0);
    }
}

} // namespace
