/*
 * Tests platform::httpSend, chooseProxy and isReachable against two local servers, one plain and
 * one TLS, which share a route table and are built once per suite. Every fixture test starts with
 * all proxy variables removed by CleanProxyEnvironment, and results are judged by HttpResult's
 * failure kind, status, body, headers and error text. TLS trust is steered by a per-request CA
 * file and by the process default set with setDefaultCaFile, which tests reset to empty
 * afterwards. Helper servers that never answer or are already closed produce timeouts and refused
 * connections, and a counting proxy shows whether a request went through a proxy.
 */
#include "platform/HttpClient.h"
#include "platform/Reachability.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::HttpFailure;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResult;
using testsupport::ScopedEnv;

namespace {

// Both the lower-case and upper-case spelling of each name are listed, because either may be read.
const char *const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "no_proxy",   "NO_PROXY",   "all_proxy",   "ALL_PROXY"};

// Removes every proxy variable for the life of a test, so that the
// developer's or the CI machine's settings cannot leak in.
class CleanProxyEnvironment {
public:
    CleanProxyEnvironment()
    {
        for (const char *name : kProxyVariables)
            vars_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    }
    // Each call adds a ScopedEnv that lives as long as this object, so the value lasts until the
    // owning test's environment goes away.
    void set(const std::string &name, const std::string &value)
    {
        vars_.push_back(std::make_unique<ScopedEnv>(name, value));
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> vars_;
};

// The 4 MiB body is large enough that it reaches a sink in more than one piece and progress is
// reported more than once.
const std::string kBigBody(4 * 1024 * 1024, 'x');

// Both servers get the same routes. The redirect routes point at absolute URLs on either server,
// which is why both bases must be known before any route is added.
void addRoutes(httplib::Server &server, const std::string &httpBase, const std::string &httpsBase)
{
    server.Get("/hello", [](const httplib::Request &, httplib::Response &res) {
        res.set_header("X-Test", "yes");
        res.set_content("hello", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request &req, httplib::Response &res) {
        res.set_header("X-Method", req.method);
        res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
        res.set_header("X-Custom", req.get_header_value("X-Custom"));
        res.set_content(req.body, "application/octet-stream");
    });
    server.Get("/to-http",
               [httpBase](const httplib::Request &, httplib::Response &res) { res.set_redirect(httpBase + "/hello"); });
    server.Get("/to-https", [httpsBase](const httplib::Request &, httplib::Response &res) {
        res.set_redirect(httpsBase + "/hello");
    });
    // /loop redirects to itself, so only the client's redirect limit can end it.
    server.Get("/loop", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop"); });
    server.Get("/big", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(kBigBody, "application/octet-stream");
    });
}

class HttpClientTest : public ::testing::Test {
protected:
    // The servers and certificates are made once for the whole suite and deleted in
    // TearDownTestSuite in the reverse order of creation.
    static void SetUpTestSuite()
    {
        certs_ = new testsupport::TestCertificates(
            testsupport::makeTestCertificates(testsupport::freshFolder("pki").toStdString()));
        http_ = new testsupport::TestHttpServer();
        https_ = new testsupport::TestHttpServer(*certs_);
        // Bind both first so that each knows the other's address.
        http_->bind();
        https_->bind();
        // The base URLs are read after both binds, since the ports are known only then.
        const std::string httpBase = http_->url(""), httpsBase = https_->url("");
        addRoutes(http_->routes(), httpBase, httpsBase);
        addRoutes(https_->routes(), httpBase, httpsBase);
        // Routes are added between bind and start, so no request can arrive before the table is
        // complete.
        http_->start();
        https_->start();
    }
    static void TearDownTestSuite()
    {
        delete https_;
        delete http_;
        delete certs_;
    }

    // Trusting the suite's test CA is the default so that HTTPS works. Passing false leaves caFile
    // unset for tests that decide trust themselves.
    static HttpRequest get(const std::string &url, bool trustTestCa = true)
    {
        HttpRequest request;
        request.url = url;
        if (trustTestCa)
            request.caFile = certs_->caCertFile;
        return request;
    }

    // A fixture member is built anew before each test body, so every test gets a fresh clean
    // environment.
    CleanProxyEnvironment env_;
    static inline testsupport::TestCertificates *certs_ = nullptr;
    static inline testsupport::TestHttpServer *http_ = nullptr;
    static inline testsupport::TestHttpServer *https_ = nullptr;
};

TEST_F(HttpClientTest, GetOverHttpAndHttpsReturnsBodyAndHeaders)
{
    // Header lookup ignores case, a missing header gives an empty optional, and a direct
    // connection leaves usedProxy empty.
    for (auto *server : {http_, https_}) {
        SCOPED_TRACE(server->url());
        const HttpResult result = platform::httpSend(get(server->url("/hello")));
        ASSERT_TRUE(result.isSuccess()) << result.errorText;
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.body, "hello");
        EXPECT_EQ(result.header("x-TEST").value_or(""), "yes");
        EXPECT_EQ(result.header("content-type").value_or(""), "text/plain");
        EXPECT_FALSE(result.header("X-Absent").has_value());
        EXPECT_TRUE(result.usedProxy.empty());
    }
}

TEST_F(HttpClientTest, HeadReturnsHeadersWithoutBody)
{
    HttpRequest request = get(http_->url("/hello"));
    request.method = HttpMethod::Head;
    const HttpResult result = platform::httpSend(request);
    ASSERT_TRUE(result.isSuccess()) << result.errorText;
    EXPECT_TRUE(result.body.empty());
    // Content-Length still reports the five bytes of hello even though no body is read.
    EXPECT_EQ(result.header("Content-Length").value_or(""), "5");
}

TEST_F(HttpClientTest, HttpsTrustsOnlyTheSystemStoreAndTheExtraCaFile)
{
    const auto otherCa = testsupport::makeTestCertificates(testsupport::freshFolder("other-pki").toStdString());
    struct Case {
        const char *name;
        // nullopt falls back to the process default. An empty string means the system store only,
        // overriding any default.
        std::optional<std::string> caFile;
        std::string defaultCa;
        HttpFailure expected;
        const char *errorPart;
    };
    // errorPart is searched for in the error text. The empty part matches any text, including the
    // empty text of a success.
    const Case cases[] = {
        {"request CA", certs_->caCertFile, "", HttpFailure::None, ""},
        {"process default CA", std::nullopt, certs_->caCertFile, HttpFailure::None, ""},
        {"request overrides default with system store only", std::string(), certs_->caCertFile, HttpFailure::Tls,
         "certificate"},
        {"no extra CA: self-made CA not trusted", std::nullopt, "", HttpFailure::Tls, "certificate"},
        {"another CA", otherCa.caCertFile, "", HttpFailure::Tls, "certificate"},
        {"CA file missing", testsupport::runRoot().toStdString() + "/absent.pem", "", HttpFailure::Tls, "CA file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The default is set for every case because it is process-wide and would otherwise carry
        // over from the previous case.
        platform::setDefaultCaFile(c.defaultCa);
        HttpRequest request = get(https_->url("/hello"), false);
        request.caFile = c.caFile;
        const HttpResult result = platform::httpSend(request);
        EXPECT_EQ(result.failure, c.expected) << result.errorText;
        EXPECT_NE(result.errorText.find(c.errorPart), std::string::npos) << result.errorText;
        if (c.expected != HttpFailure::None) {
            // Every failure names the server address, so the error text is useful without the URL
            // beside it.
            EXPECT_NE(result.errorText.find("127.0.0.1"), std::string::npos) << result.errorText;
            EXPECT_TRUE(result.body.empty());
        }
    }
    // Reset so that later tests do not inherit the last case's default.
    platform::setDefaultCaFile("");
}

// The CA files are read again once they change, so that a replaced file
// counts from the next transfer.
TEST_F(HttpClientTest, AReplacedCaFileCountsFromTheNextTransfer)
{
    const auto otherCa = testsupport::makeTestCertificates(testsupport::freshFolder("other-pki").toStdString());
    const std::string caFile = testsupport::freshFolder("ca-copy").toStdString() + "/ca.pem";
    // The copy overwrites in place at the same path, so only the file's content changes, never the
    // name the client was given.
    const auto copyTo = [&](const std::string &from) {
        std::filesystem::copy_file(from, caFile, std::filesystem::copy_options::overwrite_existing);
    };
    const auto send = [&] {
        HttpRequest request = get(https_->url("/hello"), false);
        request.caFile = caFile;
        return platform::httpSend(request);
    };
    copyTo(certs_->caCertFile);
    EXPECT_EQ(send().failure, HttpFailure::None);
    // The second send, with the file unchanged, must succeed as well before the file is replaced.
    EXPECT_EQ(send().failure, HttpFailure::None);
    // After the other CA is swapped in, the very next transfer must refuse the server's
    // certificate, and copying the right CA back makes it succeed again.
    copyTo(otherCa.caCertFile);
    const HttpResult refused = send();
    EXPECT_EQ(refused.failure, HttpFailure::Tls) << refused.errorText;
    copyTo(certs_->caCertFile);
    EXPECT_EQ(send().failure, HttpFailure::None);
}

// Reading the trusted certificates is the program's own work, however long
// a busy machine takes for it: it never counts against the connect time-out,
// which is the network's. Here the CA file is a pipe that takes longer to
// read than the whole time-out.
TEST_F(HttpClientTest, ReadingTheCaFileNeverCountsAgainstTheConnectTimeOut)
{
    const std::string pipe = testsupport::freshFolder("slow-ca").toStdString() + "/ca.pem";
    // The FIFO blocks the client's read until the writer thread supplies the PEM.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const QByteArray pem = testsupport::readFile(QString::fromStdString(certs_->caCertFile));
    std::atomic<bool> sent{false};
    std::thread writer([&] {
        // The pipe opens for writing once the client opens it to read.
        int fd = -1;
        // With O_NONBLOCK and no reader yet, open fails, so the thread polls every 10 ms. The sent
        // flag stops the thread if the client finished without ever opening the pipe.
        while (fd < 0 && !sent) {
            fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd < 0)
            return;
        // The 3 s wait is longer than the 2 s connect time-out set below, so a client that counted
        // this read against the time-out would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        ::fcntl(fd, F_SETFL, 0);
        [[maybe_unused]] const ssize_t n = ::write(fd, pem.constData(), static_cast<size_t>(pem.size()));
        ::close(fd);
    });
    HttpRequest request = get(https_->url("/hello"), false);
    request.caFile = pipe;
    request.connectTimeoutMs = 2000;
    const HttpResult result = platform::httpSend(request);
    // sent is set after the transfer so that a writer still polling for the open gives up before
    // the join.
    sent = true;
    writer.join();
    EXPECT_TRUE(result.isSuccess()) << result.errorText;
    EXPECT_EQ(result.body, "hello");
}

TEST_F(HttpClientTest, NotFoundIsAResponseButNoSuccess)
{
    // A 404 counts as transported, because the server answered, but not as a success. statusLine
    // keeps the status text.
    const HttpResult result = platform::httpSend(get(http_->url("/missing")));
    EXPECT_TRUE(result.transported()) << result.errorText;
    EXPECT_EQ(result.status, 404);
    EXPECT_FALSE(result.isSuccess());
    EXPECT_NE(result.statusLine.find("404"), std::string::npos);
}

TEST_F(HttpClientTest, RedirectsFollowedButNeverFromHttpsToHttp)
{
    struct Case {
        const char *name;
        std::string url;
        HttpFailure expected;
    };
    // The endless loop fails when the redirect limit is reached. The https-to-http case fails on
    // its one hop.
    const Case cases[] = {
        {"http to http", http_->url("/to-http"), HttpFailure::None},
        {"http to https", http_->url("/to-https"), HttpFailure::None},
        {"https to https", https_->url("/to-https"), HttpFailure::None},
        {"https to http", https_->url("/to-http"), HttpFailure::Redirect},
        {"endless", http_->url("/loop"), HttpFailure::Redirect},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult result = platform::httpSend(get(c.url));
        EXPECT_EQ(result.failure, c.expected) << result.errorText;
        if (c.expected == HttpFailure::None) {
            EXPECT_EQ(result.body, "hello");
            // effectiveUrl is the last URL reached after all hops.
            EXPECT_TRUE(result.effectiveUrl.ends_with("/hello")) << result.effectiveUrl;
        } else {
            EXPECT_TRUE(result.body.empty());
            EXPECT_FALSE(result.errorText.empty());
        }
    }
    // The refused hop says why.
    const HttpResult refused = platform::httpSend(get(https_->url("/to-http")));
    EXPECT_NE(refused.errorText.find("refused"), std::string::npos) << refused.errorText;
}

TEST_F(HttpClientTest, RedirectNotFollowedWhenSwitchedOff)
{
    HttpRequest request = get(http_->url("/to-http"));
    // With maxRedirects at 0, the 302 itself is the result, and its Location header can still be
    // read.
    request.maxRedirects = 0;
    const HttpResult result = platform::httpSend(request);
    ASSERT_TRUE(result.transported()) << result.errorText;
    EXPECT_EQ(result.status, 302);
    EXPECT_TRUE(result.header("Location").value_or("").ends_with("/hello"));
}

TEST_F(HttpClientTest, PostSendsBodyContentTypeAndHeaders)
{
    for (auto *server : {http_, https_}) {
        SCOPED_TRACE(server->url());
        HttpRequest request = get(server->url("/echo"));
        request.method = HttpMethod::Post;
        // The explicit length of 9 keeps the embedded NUL from ending the string. The body also
        // carries bytes above 0x7F and CR LF, then 200000 z characters, and the echo must return
        // it byte for byte.
        request.body = std::string("a\0b\x82\xa0\r\nend", 9) + std::string(200000, 'z');
        request.contentType = "application/x-test";
        request.headers = {{"X-Custom", "value 1"}};
        const HttpResult result = platform::httpSend(request);
        ASSERT_TRUE(result.isSuccess()) << result.errorText;
        EXPECT_EQ(result.body, request.body);
        EXPECT_EQ(result.header("X-Method").value_or(""), "POST");
        EXPECT_EQ(result.header("X-Content-Type").value_or(""), "application/x-test");
        EXPECT_EQ(result.header("X-Custom").value_or(""), "value 1");
    }
}

TEST_F(HttpClientTest, BadRequestsAreRefusedBeforeSending)
{
    struct Case {
        const char *name;
        std::string url;
        platform::HttpHeader header;
    };
    // Each case must fail with InvalidRequest before any connection. The cases are malformed,
    // empty and non-HTTP URLs, and a header value or name that could split or bend the request.
    const Case cases[] = {
        {"not a URL", "not a url", {}},
        {"empty URL", "", {}},
        {"other scheme", "ftp://127.0.0.1/file", {}},
        {"header with line break", http_->url("/hello"), {"X-A", "1\r\nX-Injected: 2"}},
        {"header name with colon", http_->url("/hello"), {"X:A", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = get(c.url);
        // An empty header name means the case has no header.
        if (!c.header.name.empty())
            request.headers = {c.header};
        const HttpResult result = platform::httpSend(request);
        EXPECT_EQ(result.failure, HttpFailure::InvalidRequest) << result.errorText;
        EXPECT_FALSE(result.errorText.empty());
    }
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut)
{
    testsupport::SilentTcpServer silent;
    HttpRequest request = get(silent.url("/never"));
    // The 300 ms limit keeps the test short against a server that accepts the connection but never
    // replies.
    request.timeoutMs = 300;
    const HttpResult result = platform::httpSend(request);
    EXPECT_EQ(result.failure, HttpFailure::Timeout) << result.errorText;
    EXPECT_NE(result.errorText.find("127.0.0.1"), std::string::npos) << result.errorText;
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectFailure)
{
    std::string url;
    {
        // The URL is taken inside the block, so the port is bound and then released before the
        // request, and nothing listens there any longer.
        testsupport::SilentTcpServer closed;
        url = closed.url("/");
    }
    const HttpResult result = platform::httpSend(get(url));
    EXPECT_EQ(result.failure, HttpFailure::Connect) << result.errorText;
    EXPECT_NE(result.errorText.find("127.0.0.1"), std::string::npos) << result.errorText;
}

TEST_F(HttpClientTest, ProgressReportsTotalsAndCanAbort)
{
    std::int64_t lastDone = 0, lastTotal = 0;
    HttpRequest request = get(http_->url("/big"));
    // Returning true keeps the transfer going. The last report must show the full size both as
    // downloaded and as the total.
    request.progress = [&](const platform::HttpProgress &p) {
        lastDone = p.downloaded;
        lastTotal = p.downloadTotal;
        return true;
    };
    const HttpResult full = platform::httpSend(request);
    ASSERT_TRUE(full.isSuccess()) << full.errorText;
    EXPECT_EQ(full.body.size(), kBigBody.size());
    EXPECT_EQ(lastTotal, std::int64_t(kBigBody.size()));
    EXPECT_EQ(lastDone, std::int64_t(kBigBody.size()));

    int calls = 0;
    request.progress = [&](const platform::HttpProgress &p) {
        ++calls;
        // The callback returns true only while nothing has arrived, so the first report with data
        // aborts the transfer. An aborted transfer keeps no partial body.
        return p.downloaded == 0;
    };
    const HttpResult aborted = platform::httpSend(request);
    EXPECT_EQ(aborted.failure, HttpFailure::Aborted) << aborted.errorText;
    EXPECT_TRUE(aborted.body.empty());
    EXPECT_GE(calls, 1);

    // A callback that throws stops the transfer instead of unwinding through curl.
    request.progress = [](const platform::HttpProgress &) -> bool { throw std::runtime_error("stop"); };
    EXPECT_EQ(platform::httpSend(request).failure, HttpFailure::Aborted);
}

// Large downloads go to the sink as they arrive, not into the result; a
// sink that cannot take them (a full disk) fails the transfer.
TEST_F(HttpClientTest, BodySinkTakesTheBodyAndCanRefuseIt)
{
    std::string taken;
    int pieces = 0;
    HttpRequest request = get(http_->url("/big"));
    // Returning true accepts a piece. While a sink is set, the result's body stays empty.
    request.bodySink = [&](std::string_view bytes) {
        taken.append(bytes);
        ++pieces;
        return true;
    };
    const HttpResult full = platform::httpSend(request);
    ASSERT_TRUE(full.isSuccess()) << full.errorText;
    EXPECT_EQ(taken, kBigBody);
    EXPECT_GT(pieces, 1);
    EXPECT_TRUE(full.body.empty());

    // A sink that refuses the first piece turns the whole transfer into a Transfer failure.
    request.bodySink = [](std::string_view) { return false; };
    const HttpResult refused = platform::httpSend(request);
    EXPECT_EQ(refused.failure, HttpFailure::Transfer) << refused.errorText;
}

TEST_F(HttpClientTest, EnvironmentProxyUsedExceptForLoopback)
{
    testsupport::CountingProxy proxy;
    // Only http_proxy is set, pointing at the counting proxy.
    env_.set("http_proxy", "http://" + proxy.address());

    const HttpResult remote = platform::httpSend(get("http://brixo.test/page?q=1"));
    ASSERT_TRUE(remote.isSuccess()) << remote.errorText;
    // The counting proxy answers with the absolute URL it received, which shows the request went
    // through it.
    EXPECT_EQ(remote.body, "proxied http://brixo.test/page?q=1");
    EXPECT_EQ(remote.usedProxy, "http://" + proxy.address());
    EXPECT_EQ(proxy.requests(), 1);

    for (const std::string &url :
         {http_->url("/hello"), "http://localhost:" + std::to_string(http_->port()) + "/hello"}) {
        SCOPED_TRACE(url);
        const HttpResult local = platform::httpSend(get(url));
        ASSERT_TRUE(local.isSuccess()) << local.errorText;
        EXPECT_EQ(local.body, "hello");
    }
    EXPECT_EQ(proxy.requests(), 1);
}

TEST_F(HttpClientTest, SettingsProxyWinsOverEnvironment)
{
    testsupport::CountingProxy proxy;
    std::string deadProxy;
    {
        testsupport::SilentTcpServer closed;
        // deadProxy names a port that was just closed, so using it fails to connect.
        deadProxy = "127.0.0.1:" + std::to_string(closed.port());
    }
    env_.set("http_proxy", deadProxy);
    HttpRequest request = get("http://brixo.test/x");
    // proxyHost and proxyPort from the settings take priority over http_proxy.
    request.proxyHost = "127.0.0.1";
    request.proxyPort = proxy.port();
    const HttpResult result = platform::httpSend(request);
    ASSERT_TRUE(result.isSuccess()) << result.errorText;
    EXPECT_EQ(proxy.requests(), 1);
    EXPECT_EQ(proxy.lastTarget(), "http://brixo.test/x");

    // Without the setting the dead environment proxy is tried and reported.
    const HttpResult viaEnv = platform::httpSend(get("http://brixo.test/x"));
    EXPECT_EQ(viaEnv.failure, HttpFailure::Connect) << viaEnv.errorText;
}

struct ProxyCase {
    const char *name;
    std::string url;
    std::string settingsHost;
    int settingsPort;
    std::map<std::string, std::string> env;
    // The proxy string chooseProxy must return; an empty string means a direct connection.
    std::string expected;
};

class ChooseProxyTest : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(ChooseProxyTest, PicksSettingsThenEnvironment)
{
    const ProxyCase &c = GetParam();
    // This suite has no fixture, so it cleans the environment itself before setting the case's
    // variables.
    CleanProxyEnvironment env;
    for (const auto &[name, value] : c.env)
        env.set(name, value);
    EXPECT_EQ(platform::chooseProxy(c.url, c.settingsHost, c.settingsPort), c.expected);
}

const std::map<std::string, std::string> kEnvProxy = {{"http_proxy", "http://env:3128"},
                                                      {"https_proxy", "http://envs:3129"}};

// Settings win when the host is not blank and the port is not zero, formatted as host:port with an
// IPv6 host in brackets. Otherwise, for the URL's scheme, the lower-case variable is read before
// the upper-case one, and http_proxy is never used for https. Loopback, localhost and no_proxy
// matches stay direct even when settings are given. no_proxy entries ignore case and match a whole
// name, a subdomain with a leading dot, or * for all; addresses match only exactly. A bad URL
// stays direct.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseProxyTest,
    ::testing::Values(
        ProxyCase{"none", "http://brixo.test/", "", 0, {}, ""},
        ProxyCase{"http_proxy", "http://brixo.test/", "", 0, kEnvProxy, "http://env:3128"},
        ProxyCase{"HTTP_PROXY", "http://brixo.test/", "", 0, {{"HTTP_PROXY", "up:1"}}, "up:1"},
        ProxyCase{"lower case first",
                  "http://brixo.test/",
                  "",
                  0,
                  {{"HTTP_PROXY", "up:1"}, {"http_proxy", "low:2"}},
                  "low:2"},
        ProxyCase{"https_proxy for https", "https://brixo.test/", "", 0, kEnvProxy, "http://envs:3129"},
        ProxyCase{"HTTPS_PROXY", "https://brixo.test/", "", 0, {{"HTTPS_PROXY", "up:9"}}, "up:9"},
        ProxyCase{"http_proxy not for https", "https://brixo.test/", "", 0, {{"http_proxy", "p:1"}}, ""},
        ProxyCase{"settings win", "http://brixo.test/", "set.example", 8080, kEnvProxy, "set.example:8080"},
        ProxyCase{"settings IPv6", "http://brixo.test/", "::2", 8080, {}, "[::2]:8080"},
        ProxyCase{"settings port 0", "http://brixo.test/", "set.example", 0, kEnvProxy, "http://env:3128"},
        ProxyCase{"settings blank host", "http://brixo.test/", "  ", 8080, kEnvProxy, "http://env:3128"},
        ProxyCase{"loopback IPv4", "http://127.0.0.1:9/", "set.example", 8080, kEnvProxy, ""},
        ProxyCase{"loopback 127/8", "http://127.3.4.5/", "", 0, kEnvProxy, ""},
        ProxyCase{"loopback short form", "http://127.1/", "", 0, kEnvProxy, ""},
        ProxyCase{"localhost", "https://LocalHost:9/", "", 0, kEnvProxy, ""},
        ProxyCase{"loopback IPv6", "http://[::1]:9/", "set.example", 8080, kEnvProxy, ""},
        ProxyCase{"not loopback", "http://128.0.0.1/", "", 0, kEnvProxy, "http://env:3128"},
        ProxyCase{"no_proxy exact", "http://brixo.test/", "set.example", 8080, {{"no_proxy", "a.b, brixo.test"}}, ""},
        ProxyCase{"no_proxy subdomain",
                  "http://www.brixo.test/",
                  "",
                  0,
                  {{"http_proxy", "p:1"}, {"no_proxy", ".brixo.test"}},
                  ""},
        ProxyCase{"no_proxy whole word only",
                  "http://xbrixo.test/",
                  "",
                  0,
                  {{"http_proxy", "p:1"}, {"no_proxy", "brixo.test"}},
                  "p:1"},
        ProxyCase{"NO_PROXY", "http://brixo.test/", "", 0, {{"http_proxy", "p:1"}, {"NO_PROXY", "BRIXO.test"}}, ""},
        ProxyCase{"no_proxy star", "http://brixo.test/", "", 0, {{"http_proxy", "p:1"}, {"no_proxy", "*"}}, ""},
        ProxyCase{
            "no_proxy address exact", "http://10.1.2.3/", "", 0, {{"http_proxy", "p:1"}, {"no_proxy", "10.1.2.3"}}, ""},
        ProxyCase{"no_proxy address not by suffix",
                  "http://10.1.2.3/",
                  "",
                  0,
                  {{"http_proxy", "p:1"}, {"no_proxy", "2.3"}},
                  "p:1"},
        ProxyCase{"bad URL", "no url", "set.example", 8080, kEnvProxy, ""}),
    [](const auto &info) {
        // Test names may contain only letters, digits and underscores, so every other character
        // becomes an underscore.
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// isReachable is true only when an HTTP exchange completes, whatever its status. It is false for
// an untrusted certificate, a closed or silent port and text that is not a URL.
TEST_F(HttpClientTest, ReachabilityNeedsAWorkingConnection)
{
    testsupport::SilentTcpServer silent;
    std::string closedUrl;
    {
        testsupport::SilentTcpServer closed;
        closedUrl = closed.url("/");
    }
    struct Case {
        const char *name;
        std::string url;
        std::string defaultCa;
        bool expected;
    };
    const Case cases[] = {
        {"http server", http_->url("/hello"), "", true},
        {"any status counts", http_->url("/missing"), "", true},
        {"https with trusted CA", https_->url("/hello"), certs_->caCertFile, true},
        {"https with untrusted certificate", https_->url("/hello"), "", false},
        {"closed port", closedUrl, "", false},
        {"server never answers", silent.url("/"), "", false},
        {"not a URL", "nothing", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the trusted HTTPS case sets a default CA; every other case resets it to empty.
        platform::setDefaultCaFile(c.defaultCa);
        // The check's own time limit, but where the case is about it.
        platform::ReachabilityOptions options;
        if (c.url == silent.url("/"))
            options.timeoutMs = 300;
        EXPECT_EQ(platform::isReachable(c.url, options), c.expected);
    }
    // Reset so that the last case's default does not reach later tests.
    platform::setDefaultCaFile("");
}

} // namespace
