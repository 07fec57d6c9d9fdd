// Start of BrixoW up to its top window, as a whole process: the stand-in
// server and site on loopback, the version check on (reachability and the
// version file over TLS), the offscreen window system.
//
// The program handles a stop signal only from its event loop, which runs
// once the top window is shown and its show handler (network and version
// checks) has returned. So a stop sent as soon as the handler is in place
// ends the program at the shown window plus the close; the close alone is
// timed on a second start left idle in its event loop first, and taken off.
// The figure is start to the shown window.
#include "maker/server/MakerServer.h"
#include "maker/site/MakerSite.h"
#include "platform/LocalChannel.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace {

namespace fs = std::filesystem;
const char *kMutexText = "ブリクソ（配布版）";

void writeText(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Whether the process has a handler of its own for SIGTERM (SigCgt).
bool catchesStop(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1u;
        }
    }
    return false;
}

struct Fixture {
    Fixture()
    {
        char pattern[] = "/tmp/bench-topwindow-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp");
        dir = pattern;
        for (const char *sub : {"config", "data", "cache", "runtime", "home", "tmp"}) {
            fs::create_directories(dir / sub);
            fs::permissions(dir / sub, fs::perms::owner_all);
        }
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("TMPDIR", (dir / "tmp").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        unsetenv("https_proxy");

        maker::MakerServer::Options options;
        options.dataDir = (dir / "server").string();
        server = std::make_unique<maker::MakerServer>(options);
        maker::site::SiteOptions siteOptions;
        siteOptions.dataDir = options.dataDir;
        site = std::make_unique<maker::site::MakerSite>(*server, siteOptions);
        server->start();
        const std::string host = "127.0.0.1:" + std::to_string(server->port());

        // A run folder of its own, laid out as an installed copy.
        const fs::path run = dir / "run";
        fs::create_directories(run);
        for (const char *file : {BRIXOW_PROGRAM, NCALENDAR_LIBRARY})
            fs::copy_file(file, run / fs::path(file).filename());
        writeText(run / "NCALENDAR.INI", "[NCALENDAR]\r\n");
        writeText(run / "Browser.ini", "[URLS]\r\nURLVerInfoDat=https://" + host + "/BRIXOW/BRIXOWVerInfoV3.dat\r\n");
        program = (run / "BrixoW").string();

        const fs::path user = dir / "data" / "NOVARI CORP" / "BrixoW";
        writeText(user / "Control.ini", "[SETTING]\r\nIP=" + host + "\r\nCAFile=" + server->certificates().caCert +
                                            "\r\nInternetCheckUrl1=https://" + host +
                                            "/\r\nInternetCheckUrl2=https://" + host + "/BRIXOW/BirxoControl.htm\r\n");
        socket =
            platform::LocalChannel::socketPath(platform::LocalChannel::channelFolder(), QString::fromUtf8(kMutexText))
                .toStdString();
    }
    ~Fixture()
    {
        server->stop();
        site.reset();
        server.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    struct Times {
        double toExit = -1;  // spawn to exit
        double toClose = -1; // stop signal to exit
    };

    // One start: spawn, stop signal once the program is set up (after
    // idleFirst, if given), exit. Negative times on failure.
    Times startOnce(std::chrono::milliseconds idleFirst = {})
    {
        std::error_code ignored;
        fs::remove(socket, ignored); // left by the last run
        const auto begin = std::chrono::steady_clock::now();
        pid_t pid = 0;
        char *argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            return {};
        const auto deadline = begin + std::chrono::seconds(30);
        while (!fs::exists(socket, ignored)) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return {};
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The channel is bound a moment before the stop handler is in place.
        while (!catchesStop(pid)) {
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(idleFirst);
        const auto stopAt = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return {};
        return {std::chrono::duration<double>(end - begin).count(), std::chrono::duration<double>(end - stopAt).count()};
    }

    fs::path dir;
    std::unique_ptr<maker::MakerServer> server;
    std::unique_ptr<maker::site::MakerSite> site;
    std::string program;
    std::string socket;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_StartToTopWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    // The first start sets the user up (folders, settings): not timed.
    if (f.startOnce().toExit < 0) {
        state.SkipWithError("BrixoW did not start and stop cleanly");
        return;
    }
    double exits = 0, closes = 0;
    for (auto _ : state) {
        const Fixture::Times started = f.startOnce();
        const Fixture::Times idle = f.startOnce(std::chrono::milliseconds(1500));
        if (started.toExit < 0 || idle.toClose < 0) {
            state.SkipWithError("BrixoW did not start and stop cleanly");
            return;
        }
        exits += started.toExit;
        closes += idle.toClose;
        state.SetIterationTime(started.toExit - idle.toClose);
    }
    // Milliseconds, for the record: spawn to exit and the close alone.
    state.counters["to_exit_ms"] = exits * 1000 / double(state.iterations());
    state.counters["close_ms"] = closes * 1000 / double(state.iterations());
}
BENCHMARK(BM_StartToTopWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
