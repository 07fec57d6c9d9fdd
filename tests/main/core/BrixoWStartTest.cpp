// Starts the built BrixoW as a user would. Every copy finds its servers in
// files of the test's own (Browser.ini beside it, the per-user Control.ini),
// so nothing reaches the build's default port. What a window manager makes
// of its windows is read on a display of the test's own.
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "shared/records/BrixoNVF.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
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

// A member who has seen the catalogue's notice: the start opens no dialog
// (the member registration, the notice) over the windows, however long the
// start takes.
void writeSeenMember()
{
    testsupport::writeFile(platform::folders::userConfigFolder() + "/Registry.ini",
                           "[Software\\NOVARI CORP\\BrixoW]\r\nMemberType=sz:EC\r\n"
                           "PDF_Catalog_Ver190219=dword:1\r\n");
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

// The top window's caption begins with the application's title; the work
// window is the program's other normal window (boxes and dialogs stand over
// another window).
const QString kApplicationTitle = QStringLiteral("アプリ版ブリクソ");

enum class Window { Top, Work };

// The program's window of that kind on the display; 0 while there is none.
unsigned long windowOf(testsupport::XDisplay &x, qint64 pid, Window which)
{
    for (const testsupport::XClient &client : x.clients(pid))
        if (client.normal && client.title.startsWith(kApplicationTitle) == (which == Window::Top))
            return client.id;
    return 0;
}

// The work window once the web view in it has its surface: Qt replaces the
// window first shown by one of the GL kind the top window has, which holds
// a web view from its start. 0 when there is none.
unsigned long settledWorkWindow(testsupport::XDisplay &x, qint64 pid)
{
    unsigned long work = 0;
    const bool settled = x.waitFor([&] {
        const unsigned long top = windowOf(x, pid, Window::Top);
        work = windowOf(x, pid, Window::Work);
        return top && work && x.state(work).shown && x.state(work).visual == x.state(top).visual;
    });
    return settled ? work : 0;
}

// For messages: the program's windows as the window manager holds them.
std::string windowsText(testsupport::XDisplay &x, qint64 pid)
{
    QStringList lines;
    for (const testsupport::XClient &client : x.clients(pid)) {
        const testsupport::XWindowState state = x.state(client.id);
        lines << QStringLiteral("%1 \"%2\"%3%4%5%6%7")
                     .arg(client.id, 0, 16)
                     .arg(client.title, client.normal ? QString() : QStringLiteral(" dialog"),
                          state.shown ? QStringLiteral(" shown") : QString(),
                          state.iconic ? QStringLiteral(" minimised") : QString(),
                          state.maximized ? QStringLiteral(" maximised") : QString())
                 .arg(state.active ? QStringLiteral(" active") : QString());
    }
    return lines.join(u'\n').toStdString();
}

// BrixoW from the run folder on the display; the test's own processes stay
// offscreen.
void startOn(QProcess &program, const testsupport::XDisplay &x, const QString &run, const QStringList &arguments)
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setProcessEnvironment(x.environment(brixowProgramEnvironment()));
    program.start(run + "/BrixoW", arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
}

// The end of the desktop session closes the program as its close box does.
void stop(QProcess &program)
{
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60000)) << "SIGTERM did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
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

// A second start while the first copy's top window is minimised: the first
// comes back as it was before (maximised, say), and the second ends.
struct SecondStartCase {
    const char *name;
    const char *place; // the top window's section in BrixoW.ini; nullptr: none
    bool maximized;
};

void PrintTo(const SecondStartCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrixoWSecondStart : public BrixoWStart, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(BrixoWSecondStart, RestoresTheMinimisedFirstAndEnds)
{
    const SecondStartCase &c = GetParam();
    testsupport::XDisplay x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    const QString run = prepareStart(standIn->addresses());
    if (c.place)
        testsupport::writeFile(platform::folders::perUserFolder(platform::Product::BrixoW) + "/BrixoW.ini",
                               QByteArray("[frmBrixowMain]\r\n") + c.place);
    // A member who has seen the catalogue's notice: no dialog opens over the
    // top window, whose own requests for the focus would bring a minimised
    // top window back (or keep it down) whatever the second start does.
    writeSeenMember();
    QProcess first;
    startOn(first, x, run, {});
    const qint64 pid = first.processId();
    unsigned long top = 0;
    ASSERT_TRUE(x.waitFor([&] {
        top = windowOf(x, pid, Window::Top);
        return top && x.state(top).shown;
    })) << "the top window never showed:\n" << windowsText(x, pid);
    ASSERT_TRUE(platform::isRunning(kMutexText)) << "the first copy never took the name";
    ASSERT_TRUE(x.waitFor([&] { return x.state(top).maximized == c.maximized; }, 30000)) << windowsText(x, pid);
    // At rest once it has the focus: a later request for the focus would
    // bring the top window back.
    ASSERT_TRUE(x.waitFor([&] { return x.state(top).active; })) << windowsText(x, pid);

    x.minimize(top);
    ASSERT_TRUE(x.waitFor([&] { return x.state(top).iconic; }))
        << "the window manager did not minimise the top window:\n" << windowsText(x, pid);

    QProcess second;
    // A part file on the command line is not handed over either.
    startOn(second, x, run, {run + "/part.nvf"});
    ASSERT_TRUE(second.waitForFinished(60000));
    // 0 only when the first copy took the request to come to the front.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Back in front, with the focus. The stop below may come at once: the
    // window must not pass through another state on its way back.
    EXPECT_TRUE(x.waitFor([&] {
        const testsupport::XWindowState state = x.state(top);
        return state.shown && !state.iconic && state.maximized == c.maximized && state.active;
    })) << "the first copy's top window did not come back as it was:\n" << windowsText(x, pid);
    EXPECT_TRUE(x.clients(second.processId()).isEmpty()) << windowsText(x, second.processId());
    EXPECT_EQ(first.state(), QProcess::Running);

    // The session's end closes the first copy like its close box: the
    // settings are written back.
    stop(first);
    EXPECT_FALSE(platform::isRunning(kMutexText));

    expectSettingsWritten();
    // The state it came back in is the one the close writes.
    platform::IniFile ini(platform::folders::perUserFolder(platform::Product::BrixoW) + "/BrixoW.ini");
    EXPECT_EQ(ini.readBool("frmBrixowMain", "MaxMized", !c.maximized), c.maximized);
    EXPECT_TRUE(QFileInfo(platform::folders::perUserFolder(platform::Product::BrixoW) + "/Print_Data").isDir());
    const QByteArray registry = testsupport::readFile(platform::folders::userConfigFolder() + "/Registry.ini");
    EXPECT_TRUE(registry.contains("SYS_Version=")) << registry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    TopWindow, BrixoWSecondStart,
    ::testing::Values(SecondStartCase{"Normal", nullptr, false},
                      SecondStartCase{"Maximised", "TOP=0\r\nLeft=0\r\nWidth=940\r\nHeight=666\r\nMaxMized=1\r\n", true}),
    [](const auto &info) { return std::string(info.param.name); });

// The work window's place at the start, kept through the first web view it
// shows (the redesign screen's small browser, which a part file on the
// command line opens): the native window that view needs must not lose what
// the place asked for.
struct PlaceCase {
    const char *name;
    const char *place; // the window's section in BrixoW.ini before the start; nullptr: none
    bool maximized;    // how it shows once its web view is up
    QSize normal;      // its size when not maximised, also after the window manager restores it
    bool restore;      // the user restores it before the close
    bool written;      // MaxMized at the close
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrixoWPlace : public BrixoWStart, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BrixoWPlace, TheWindowKeepsItsPlaceThroughItsFirstWebView)
{
    const PlaceCase &c = GetParam();
    const QString section = QStringLiteral("frmBrixoWork");
    testsupport::XDisplay x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    const QString run = prepareStart(standIn->addresses());
    const QString userIni = platform::folders::perUserFolder(platform::Product::BrixoW) + "/BrixoW.ini";
    if (c.place)
        testsupport::writeFile(userIni, "[" + section.toUtf8() + "]\r\n" + QByteArray(c.place));
    writeSeenMember();
    brixo::TOrunFILE image;
    image.PartCount.set(1);
    image.Parts.emplace_back();
    testsupport::writeFile(run + "/part.nvf", brixo::encodeNvf(image));

    QProcess program;
    startOn(program, x, run, {run + "/part.nvf"});
    const qint64 pid = program.processId();
    const unsigned long window = settledWorkWindow(x, pid);
    ASSERT_TRUE(window) << "the window never showed its web view:\n" << windowsText(x, pid);
    EXPECT_TRUE(x.waitFor([&] { return x.state(window).maximized == c.maximized; }, 30000))
        << windowsText(x, pid);
    if (!c.maximized) {
        EXPECT_EQ(x.state(window).geometry.size(), c.normal);
    }
    if (c.restore) {
        x.unmaximize(window);
        EXPECT_TRUE(x.waitFor([&] {
            const testsupport::XWindowState state = x.state(window);
            return !state.maximized && state.geometry.size() == c.normal;
        }, 30000)) << "restored to " << x.state(window).geometry.width() << "x" << x.state(window).geometry.height();
    }

    // Closed with its close box, which comes to the program after the
    // window manager's changes of its state.
    x.close(window);
    EXPECT_TRUE(x.waitFor([&] { return windowOf(x, pid, Window::Work) == 0; })) << windowsText(x, pid);
    stop(program);
    const platform::IniFile ini(userIni);
    EXPECT_EQ(ini.readBool(section, "MaxMized", !c.written), c.written);
    if (!c.written) {
        EXPECT_EQ(QSize(ini.readInteger(section, "Width", 0), ini.readInteger(section, "Height", 0)), c.normal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, BrixoWPlace,
    ::testing::Values(
        // Maximised at first; the window manager restores it to its own size.
        PlaceCase{"WorkWindowByDefault", nullptr, true, {900, 600}, true, false},
        PlaceCase{"WorkWindowWrittenMaximised",
                  "TOP=60\r\nLeft=80\r\nWidth=1000\r\nHeight=700\r\nMaxMized=1\r\n", true, {1000, 700}, false, true},
        // As the earlier versions wrote it: the user's place stays normal.
        PlaceCase{"WorkWindowWrittenNormal",
                  "TOP=60\r\nLeft=80\r\nWidth=1000\r\nHeight=700\r\nMaxMized=0\r\n", false, {1000, 700}, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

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
    ASSERT_TRUE(program.waitForFinished(60000)) << "SIGTERM did not end the program";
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
