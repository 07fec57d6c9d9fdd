// The updater's road for a large installer: HEAD, the body streamed into the
// file, the signature checked over it and the (stand-in) start, from a
// loopback server. Counters: throughput, progress updates a second (the
// window is updated at most about ten times a second) and how much the
// process grew (the body never stands in memory whole).
#include "companions/updraft/UpdraftController.h"
#include "maker/server/LocalCertificates.h"
#include "maker/site/Downloads.h"
#include "platform/ScriptedUserInterface.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

// Reads the VmRSS line of /proc/self/status, for example "VmRSS:    12345 kB". substr(6) leaves "
// 12345 kB", and stol skips the spaces and stops at " kB", giving 12345 KiB. Without that file or
// line the result is 0, and so is the growth.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Only status texts are counted as progress updates. Every other view call does nothing, so the
// view adds almost no time to the measured run.
class CountingView : public TUpdraftView {
public:
    void SetUrlText(const QString &) override {}
    void SetStatusText(const QString &) override { ++updates; }
    void SetProgressMax(qint64) override {}
    void SetProgress(qint64) override {}
    void AppendLog(const QString &) override {}
    void SetStopVisible(bool) override {}
    void SetCloseVisible(bool) override {}
    void CloseWindow() override {}
    void ProcessEvents() override {}
    int updates = 0;
};

// state.range(0) is the installer size in MiB: Arg(64) gives 64 << 20 = 67,108,864 bytes.
void InstallerRoad(benchmark::State &state)
{
    int argc = 1;
    char name[] = "bench_updraft";
    char *argv[] = {name, nullptr};
    // argc and argv are locals that outlive app, as QCoreApplication needs them to.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The CA and publisher certificate files are written into the temporary folder. The CA is
    // trusted below, and the publisher key signs the body.
    const maker::CertificateFiles certs = maker::ensureCertificates(folder);
    const std::string installer(std::size_t(state.range(0)) << 20, 'I');
    // The detached signature is computed once over the whole body and served as a separate .p7s
    // resource.
    const std::string signature = maker::site::signDetached(installer, certs.publisherCert, certs.publisherKey);

    httplib::Server server;
    server.Get("/setup.exe", [&](const httplib::Request &, httplib::Response &res) {
        res.set_content(installer, "application/octet-stream");
    });
    server.Get("/setup.exe.p7s", [&](const httplib::Request &, httplib::Response &res) {
        res.set_content(signature, "application/pkcs7-signature");
    });
    // The server binds to a free loopback port and listens on its own thread. The loop waits until
    // it runs, so the first request is not sent before the server is up.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    platform::ScriptedUserInterface ui;
    // Baseline taken after the body and signature already exist. Growth is therefore what the
    // download road itself adds.
    const long before = residentKiB();
    long grown = 0;
    int updates = 0;
    double seconds = 0;
    int started = 0;
    for (auto _ : state) {
        // A new view and context each iteration, so view.updates holds only this run's count.
        CountingView view;
        TUpdraftContext context;
        context.Arguments = {QStringLiteral("http://127.0.0.1:%1/setup.exe").arg(port)};
        context.DownloadRoot = dir.path() + "/Updraft";
        context.Settings.CaFile = QString::fromStdString(certs.caCert);
        context.Settings.PublisherSubject = QStringLiteral("CN=Brixo test publisher,O=Brixo stand-in");
        context.Ui = &ui;
        // Counts each start and reports success without starting any process. The count is checked
        // against the iterations after the loop.
        context.StartProgram = [&](const QString &) {
            ++started;
            platform::StartResult r;
            r.started = true;
            return r;
        };
        TUpdraftController road(context, view);
        // FormCreate runs outside the timed span; only FormActivate is timed.
        road.FormCreate();
        const auto t0 = std::chrono::steady_clock::now();
        road.FormActivate();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        updates += view.updates;
        // The largest growth over all iterations is kept: 2048 KiB gives a counter of 2.0 MiB.
        grown = std::max(grown, residentKiB() - before);
    }
    server.stop();
    thread.join();
    // Every iteration must have reached the start; one that did not fails the whole benchmark.
    if (started != int(state.iterations()))
        state.SkipWithError("the installer was not started");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(installer.size()));
    // Updates are divided by the summed FormActivate time, not wall time: 40 updates over 4 s
    // gives 10.
    state.counters["updates_per_s"] = updates / seconds;
    state.counters["rss_growth_MiB"] = double(grown) / 1024.0;
}

} // namespace

BENCHMARK(InstallerRoad)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();
