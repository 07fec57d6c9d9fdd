/*
 * Sets up a test harness for the updater's controller. Each test gets a fresh download folder, an
 * HTTP and an HTTPS test server, a scripted user interface and a view that records everything the
 * controller shows. Both servers answer from one shared route table, and SetUp seeds it with a
 * 300018-byte installer at /setup.exe and its detached signature at /setup.exe.p7s. Tests change
 * routes, settings and hook fields before calling make or run, then read back the request log,
 * looks, waits and started files. The server threads and the test thread touch routes and requests
 * only under the mutex.
 */
#pragma once
// The updater's controller over a recording window, against a test server
// (HTTP and HTTPS with the stand-in's certificates) that offers an installer
// signed by the stand-in's publisher.
#include "companions/updraft/UpdraftController.h"
#include "maker/server/LocalCertificates.h"
#include "maker/site/Downloads.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace updraft {

using platform::MessageAnswer;
using platform::MessageKind;

// The publisher subject that the fixture's settings expect of the installer's signer; a signature
// by any other subject must fail the check.
inline const QString kPublisher = QStringLiteral("CN=Brixo test publisher,O=Brixo stand-in");

// Records what the controller tells its window.
class FakeUpdraftView : public TUpdraftView {
public:
    void SetUrlText(const QString &text) override { url = text; }
    void SetStatusText(const QString &text) override { status << text; }
    void SetProgressMax(qint64 value) override { maxima.push_back(value); }
    // Pairs each position with the maximum in force when it was set, so a test can check that no
    // position ever passed the bar's maximum at that moment; before any SetProgressMax the paired
    // maximum is 0.
    void SetProgress(qint64 value) override
    {
        positions.push_back(value);
        positionMax.push_back(maxima.empty() ? 0 : maxima.back());
    }
    void AppendLog(const QString &line) override { log << line; }
    void SetStopVisible(bool visible) override { stopVisible = visible; }
    void SetCloseVisible(bool visible) override { closeVisible = visible; }
    void CloseWindow() override { ++closed; }
    // Runs whatever hook the test installed at each point where the controller asks the window to
    // handle events; this is how a test presses stop in the middle of a transfer.
    void ProcessEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }

    QString url;
    QStringList status;
    std::vector<qint64> maxima;
    std::vector<qint64> positions;
    std::vector<qint64> positionMax; // the maximum when each position was set
    QStringList log;
    // The defaults match the window's first state, with stop shown and close hidden, so a test
    // that never sees these calls still compares against real starting values.
    bool stopVisible = true;
    bool closeVisible = false;
    // A count rather than a flag, so a test can tell exactly one close from none or from a repeat.
    int closed = 0;
    std::function<void()> onProcessEvents;
};

// What one path of the test server answers.
struct Route {
    // The positional order lets tests write {status, body} or {302, "", false, 0, target} in
    // braces; a default Route is 200 with an empty body.
    Route(int status = 200, std::string body = {}, bool chunked = false, std::size_t cutAfter = 0,
          std::string location = {})
        : status(status), body(std::move(body)), chunked(chunked), cutAfter(cutAfter), location(std::move(location))
    {
    }
    int status;
    std::string body;
    bool chunked;         // no Content-Length
    std::size_t cutAfter; // >0: announce the body, send this many bytes, drop
    std::string location; // with a 3xx status
};

class UpdraftFixture : public ::testing::Test {
protected:
    // The certificates are made once per suite. certs_ issues the HTTPS server's certificate and
    // the expected publisher, while stranger_ is a second set made in another folder and stands
    // for another CA.
    static void SetUpTestSuite()
    {
        certs_ = maker::ensureCertificates(testsupport::freshFolder("certs").toStdString());
        stranger_ = maker::ensureCertificates(testsupport::freshFolder("stranger").toStdString());
    }

    // The routes go in before the servers start, so no request can reach an empty table; both
    // servers get the same catch-all handler, so one route serves HTTP and HTTPS alike.
    void SetUp() override
    {
        root = testsupport::freshFolder("updraft");
        // 300000 filler bytes plus an 18-character tail make the 300018 bytes that the progress
        // test expects to see announced.
        installer.assign(300000, 'I');
        installer += "stand-in installer";
        setRoute("/setup.exe", {200, installer});
        setRoute("/setup.exe.p7s", {200, sign(installer)});
        for (auto *server : {&http, &https}) {
            server->routes().Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
                answer(req, res);
            });
            server->start();
        }
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
    }

    // Returns a detached signature of data made with a set's publisher key. With the default set
    // the result verifies, unless the test also changes the data or the expected subject.
    static std::string sign(const std::string &data, const maker::CertificateFiles &by = certs_)
    {
        return maker::site::signDetached(data, by.publisherCert, by.publisherKey);
    }

    void setRoute(const std::string &path, Route route)
    {
        // Takes the lock because server threads read the table while a test may be rewriting it
        // between runs.
        std::lock_guard lock(mutex);
        routes[path] = std::move(route);
    }

    // Tries the key "METHOD path" first, so a test can give HEAD a different answer from GET (as
    // with "HEAD /portal.exe"), and then falls back to the bare path. An unknown path gets 404.
    // Every request is logged, whether it is found or not.
    void answer(const httplib::Request &req, httplib::Response &res)
    {
        Route route;
        {
            std::lock_guard lock(mutex);
            requests.push_back(req.method + " " + req.path);
            auto it = routes.find(req.method + " " + req.path); // a HEAD of its own
            if (it == routes.end())
                it = routes.find(req.path);
            if (it == routes.end()) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            // The route is copied so the response can be built outside the lock.
            route = it->second;
        }
        res.status = route.status;
        if (!route.location.empty())
            res.set_header("Location", route.location);
        if (route.chunked) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [body = route.body](size_t offset, httplib::DataSink &sink) {
                                                 // Sends at most 64 KiB per call; a 3 MiB body goes
                                                 // out in 48 pieces, and done() comes with the last
                                                 // one.
                                                 const size_t n = std::min<size_t>(65536, body.size() - offset);
                                                 sink.write(body.data() + offset, n);
                                                 if (offset + n >= body.size())
                                                     sink.done();
                                                 return true;
                                             });
        } else if (route.cutAfter > 0) {
            // Announces the full size as Content-Length but writes only up to cut. For example,
            // with 300018 bytes and a cut of 100000, the first call writes 100000 bytes; the next
            // call comes at offset 100000, returns false, and the connection drops short.
            res.set_content_provider(route.body.size(), "application/octet-stream",
                                     [body = route.body, cut = route.cutAfter](size_t offset, size_t,
                                                                               httplib::DataSink &sink) {
                                         if (offset >= cut)
                                             return false; // the line drops
                                         sink.write(body.data() + offset, std::min(cut, body.size()) - offset);
                                         return true;
                                     });
        } else {
            res.set_content(route.body, "application/octet-stream");
        }
    }

    // Returns a copy taken under the lock, so a test can inspect it while the servers are still
    // running.
    std::vector<std::string> requestLog()
    {
        std::lock_guard lock(mutex);
        return requests;
    }

    // What the updater works with: the test's folders, settings and answers.
    TUpdraftContext context(const QStringList &arguments)
    {
        // Built from the fixture's fields at the time make or run is called, so a test changes
        // settings, proxy or starter behaviour before those calls.
        TUpdraftContext context;
        context.Arguments = arguments;
        // Must agree with folder(), which rebuilds the same path plus the window class.
        context.DownloadRoot = root + "/NOVARI CORP/Updraft";
        context.Settings = settings;
        context.Ui = &ui;
        // Reports a proxy only when systemProxyHost is non-empty; the port is passed along as it
        // stands.
        context.SystemProxy = [this](QString &host, int &port) {
            host = systemProxyHost;
            port = systemProxyPort;
            return !host.isEmpty();
        };
        // Logs each look and answers "present" while presentLooks counts down from a positive
        // value. For example, 2 gives true, true, then false on every look after that.
        context.WindowClassExists = [this](const QString &windowClass) {
            looks << windowClass;
            return presentLooks-- > 0;
        };
        // Captures the name, bytes and permissions at the moment of the start, so a test can check
        // what was started even if the file is later replaced or removed.
        context.StartProgram = [this](const QString &program) {
            startedFiles << program;
            startedBytes << testsupport::readFile(program);
            startedPermissions << QFileInfo(program).permissions();
            platform::StartResult result;
            result.started = starterWorks;
            result.error = "cannot start";
            return result;
        };
        // Records each wait instead of sleeping, so the wait loop runs at once and tests can count
        // the 1000 ms waits.
        context.Wait = [this](int milliseconds) { waits.push_back(milliseconds); };
        context.ProgressIntervalMs = 0;
        return context;
    }

    // The controller over the fake window, after FormCreate and FormShow.
    TUpdraftController &make(const QStringList &arguments)
    {
        // Replaces any earlier controller, so one test body can run several addresses; the view
        // and ui are reused, and the test resets them itself.
        controller = std::make_unique<TUpdraftController>(context(arguments), view);
        controller->FormCreate();
        controller->FormShow();
        return *controller;
    }

    // The whole road for one address.
    TUpdraftController &run(const QStringList &arguments)
    {
        // FormActivate is what runs the road, so run covers the wait, download, check and start in
        // one call.
        make(arguments).FormActivate();
        return *controller;
    }

    QString folder(const QString &windowClass = QStringLiteral("TfrmBrixowMain")) const
    {
        return root + "/NOVARI CORP/Updraft/" + windowClass;
    }
    QString target() const { return folder() + "/Update"; }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }
    std::vector<MessageKind> messageKinds() const
    {
        std::vector<MessageKind> kinds;
        for (const auto &m : ui.messages())
            kinds.push_back(m.kind);
        return kinds;
    }

    static inline maker::CertificateFiles certs_;
    static inline maker::CertificateFiles stranger_;
    // Unsets both proxy variables for the fixture's lifetime, so no proxy from the environment
    // applies to the loopback servers.
    testsupport::ScopedEnv noProxy1{"http_proxy", std::nullopt};
    testsupport::ScopedEnv noProxy2{"https_proxy", std::nullopt};
    testsupport::TestHttpServer http;
    // Built per test from the suite's certificates, which SetUpTestSuite has already made before
    // any fixture is constructed.
    testsupport::TestHttpServer https{
        testsupport::TestCertificates{certs_.caCert, certs_.serverCert, certs_.serverKey}};
    std::mutex mutex;
    std::map<std::string, Route> routes;
    std::vector<std::string> requests;
    QString root;
    std::string installer;
    // Trusts the suite's CA and expects kPublisher; the last two fields start empty.
    TUpdraftSettings settings{QString::fromStdString(certs_.caCert), kPublisher, {}, {}};
    QString systemProxyHost;
    int systemProxyPort = 0;
    int presentLooks = 0; // looks that still find the main program
    QStringList looks;
    std::vector<int> waits;
    QStringList startedFiles;
    QList<QByteArray> startedBytes;
    QList<QFile::Permissions> startedPermissions;
    // When false, the start hook reports failure with the error text "cannot start".
    bool starterWorks = true;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    FakeUpdraftView view;
    // Declared last, so it is destroyed first, before the view and ui it was given.
    std::unique_ptr<TUpdraftController> controller;
};

} // namespace updraft
