// Starts the built BrixoW as a user would. Every copy finds its servers in
// files of the test's own (Browser.ini beside it, the per-user Control.ini),
// so nothing reaches the build's default port.
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

const QString kMutexText = QStringLiteral("ブリクソ（配布版）");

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

// The maker's server and site on a free port, for the whole suite.
using StandIn = testsupport::MakerStandIn;

// A server for one start-up step: it answers every request with an error
// status (0: it never answers, until it goes) and counts the requests.
class StepServer {
public:
    explicit StepServer(int status)
    {
        const auto handler = [this, status](const httplib::Request &, httplib::Response &response) {
            ++requests;
            for (int waited = 0; status == 0 && !released_ && waited < 300000; waited += 50)
                QThread::msleep(50);
            response.status = status ? status : 500;
        };
        server_.routes().Get(".*", handler);
        server_.routes().Post(".*", handler);
        server_.start();
    }
    ~StepServer() { released_ = true; }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.port()); }

    std::atomic<int> requests{0};

private:
    std::atomic<bool> released_{false};
    testsupport::TestHttpServer server_; // last: stops before the flag goes
};

using Addresses = testsupport::ServerAddresses;

// A run folder of the test's own (the program, its calendar library, the
// calendar's settings file and Browser.ini) and a fresh user whose
// Control.ini names the servers.
QString prepareStart(const Addresses &a)
{
    const QString folder = testsupport::freshFolder("run");
    testsupport::copyFiles(folder, {QStringLiteral(BRIXOW_PROGRAM), QStringLiteral(NCALENDAR_LIBRARY)});
    testsupport::writeFile(folder + "/NCALENDAR.INI", "[NCALENDAR]\r\n");
    testsupport::writeFile(folder + "/Browser.ini", "[URLS]\r\nURLVerInfoDat=" + a.versionUrl.toUtf8() + "\r\n");
    testsupport::forgetBrixoUser();
    testsupport::writeUserControlIni(a);
    return folder;
}

// The program's environment. In the sanitizer build the browser engine's
// own teardown of a page frees an object through a type of another size,
// which that check stops the program on before it writes its settings.
QProcessEnvironment brixowProgramEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":new_delete_type_mismatch=0"));
    return env;
}

// What the close writes back: the switches, the user's block and the top
// window's place.
void expectSettingsWritten()
{
    const QString userFolder = platform::folders::perUserFolder(platform::Product::BrixoW);
    platform::IniFile ini(userFolder + "/BrixoW.ini");
    EXPECT_TRUE(ini.readBool("SETTING", "MOVE_DONE", false));
    EXPECT_TRUE(ini.valueExists("SETTING", "VerCheck"));
    EXPECT_TRUE(ini.valueExists("USER", "TokuName"));
    EXPECT_TRUE(ini.valueExists("frmBrixowMain", "Width")); // the top window's place, kept before the write
}

class BrixoWStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn = new StandIn; }
    static void TearDownTestSuite()
    {
        delete standIn;
        standIn = nullptr;
    }

    static inline StandIn *standIn = nullptr;
};

TEST_F(BrixoWStart, SecondStartBringsTheFirstToFrontAndEnds)
{
    const QString run = prepareStart(standIn->addresses());
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.setProcessEnvironment(brixowProgramEnvironment());
    first.start(run + "/BrixoW", {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([] { return platform::isRunning(kMutexText); }, 30000))
        << "the first copy never took the name";

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.setProcessEnvironment(brixowProgramEnvironment());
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

    expectSettingsWritten();
    EXPECT_TRUE(QFileInfo(platform::folders::perUserFolder(platform::Product::BrixoW) + "/Print_Data").isDir());
    const QByteArray registry = testsupport::readFile(platform::folders::userConfigFolder() + "/Registry.ini");
    EXPECT_TRUE(registry.contains("SYS_Version=")) << registry.toStdString();
}

// A step of the start-up that waits for the user: a message box, shown
// before the event loop runs or within it.
struct WaitingStep {
    const char *name;
    int status;   // the step's server answers with it; 0: never
    bool sqlStep; // the step's server takes the SQL calls, else the version check
};

class BrixoWStop : public BrixoWStart, public ::testing::WithParamInterface<WaitingStep> {};

// The end of the desktop session closes the program and writes its settings
// whatever waits.
TEST_P(BrixoWStop, SigtermEndsTheProgramWhileAStartUpStepWaits)
{
    const WaitingStep step = GetParam();
    StepServer stepServer(step.status);
    Addresses a = standIn->addresses();
    if (step.sqlStep) {
        a.sqlHost = stepServer.host();
        a.useSsl = false;
    } else {
        a.versionUrl = QStringLiteral("http://") + stepServer.host() + "/BRIXOW/BRIXOWVerInfoV3.dat";
    }
    const QString run = prepareStart(a);

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setProcessEnvironment(brixowProgramEnvironment());
    program.start(run + "/BrixoW", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return stepServer.requests > 0; }, 60000)) << "the step never ran";
    // Time for the box to open.
    QThread::msleep(1500);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended by itself";

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000)) << "SIGTERM did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    expectSettingsWritten();
}

INSTANTIATE_TEST_SUITE_P(Steps, BrixoWStop,
                         ::testing::Values(WaitingStep{"VersionCheckBoxBeforeTheEventLoop", 404, false},
                                           WaitingStep{"ControlTableErrorBoxInTheEventLoop", 500, true},
                                           // The server call itself hangs: it is cancelled at once.
                                           WaitingStep{"SqlCallThatNeverAnswers", 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
