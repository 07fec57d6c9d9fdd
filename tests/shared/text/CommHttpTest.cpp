/*
 * Tests HttpGetText against one plain HTTP server and one HTTPS server shared by the whole suite
 * and trusted through a test CA. It covers charset decoding, with CP932 when no charset is given,
 * error text on failures, and the explicit proxy. It also tests GetSystemProxy, which reads
 * http_proxy and then HTTP_PROXY, and falls back to the machine store only when its ProxyEnable is
 * 1.
 */
#include "shared/text/CommHttp.h"

#include "platform/HttpClient.h"
#include "platform/Registry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testsupport::ScopedEnv;

namespace {

// "～日本ｶﾞ" as Windows writes it.
const std::string kCp932Bytes = "\x81\x60\x93\xfa\x96\x7b\xb6\xde";
// The text that kCp932Bytes and the UTF-8 routes are expected to decode to.
const QString kCp932Text = QString::fromUtf8("～日本ｶﾞ");

// httpBase is always the plain server's address, so on the HTTPS server /to-http redirects from
// HTTPS to plain HTTP.
void addRoutes(httplib::Server &server, const std::string &httpBase)
{
    // Body and type are copied into each handler, so they outlive this call.
    const auto fixed = [&server](const char *path, std::string body, std::string type) {
        server.Get(path, [body, type](const httplib::Request &, httplib::Response &res) {
            res.set_content(body, type.c_str());
        });
    };
    fixed("/cp932", kCp932Bytes, "text/plain");
    fixed("/cp932-named", kCp932Bytes, "text/plain; charset=Shift_JIS");
    fixed("/utf8", "～日本ｶﾞ", "text/html; charset=UTF-8");
    fixed("/utf8-quoted", "～日本ｶﾞ", "text/plain;charset=\"utf-8\"");
    fixed("/latin1", "caf\xe9", "text/plain; charset=ISO-8859-1");
    fixed("/unknown", "x", "text/plain; charset=x-no-such-charset");
    server.Get("/to-http",
               [httpBase](const httplib::Request &, httplib::Response &res) { res.set_redirect(httpBase + "/utf8"); });
}

class HttpGetTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        certs_ = std::make_unique<testsupport::TestCertificates>(
            testsupport::makeTestCertificates(testsupport::freshFolder("pki").toStdString()));
        http_ = std::make_unique<testsupport::TestHttpServer>();
        https_ = std::make_unique<testsupport::TestHttpServer>(*certs_);
        // Binding first fixes the ports, which url() needs while the routes are added; the servers
        // start only after that.
        http_->bind();
        https_->bind();
        addRoutes(http_->routes(), http_->url(""));
        addRoutes(https_->routes(), http_->url(""));
        http_->start();
        https_->start();
        // Makes the test CA the default, so the HTTPS server's certificate is accepted.
        platform::setDefaultCaFile(certs_->caCertFile);
    }
    static void TearDownTestSuite()
    {
        // Clears the default CA before the servers and certificates are destroyed.
        platform::setDefaultCaFile("");
        https_.reset();
        http_.reset();
        certs_.reset();
    }

    static QString url(const testsupport::TestHttpServer &server, const char *path)
    {
        return QString::fromStdString(server.url(path));
    }

    static inline std::unique_ptr<testsupport::TestCertificates> certs_;
    static inline std::unique_ptr<testsupport::TestHttpServer> http_;
    static inline std::unique_ptr<testsupport::TestHttpServer> https_;
};

TEST_F(HttpGetTextTest, DecodesBodyByCharsetOrAsCp932)
{
    struct Case {
        const char *name;
        QString url;
        bool useSsl;
        QString body;
    };
    // A body labeled Shift_JIS is expected to decode to the same text as the unlabeled CP932 body.
    // UseSSL against a plain http URL still succeeds.
    const Case cases[] = {
        {"no charset: CP932", url(*http_, "/cp932"), false, kCp932Text},
        {"Shift_JIS named: CP932 mapping", url(*http_, "/cp932-named"), false, kCp932Text},
        {"utf-8", url(*http_, "/utf8"), false, kCp932Text},
        {"quoted utf-8", url(*http_, "/utf8-quoted"), false, kCp932Text},
        {"latin-1", url(*http_, "/latin1"), false, QString::fromUtf8("café")},
        {"over https", url(*https_, "/utf8"), true, kCp932Text},
        {"UseSSL over plain http", url(*http_, "/cp932"), true, kCp932Text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start as "stale", so the test sees that each one is overwritten.
        QString body = "stale", error = "stale";
        HttpGetText(c.url, QString(), 0, body, error, c.useSsl);
        EXPECT_EQ(error, QString());
        EXPECT_EQ(body, c.body);
    }
}

TEST_F(HttpGetTextTest, FailuresLeaveBodyEmptyAndSayWhy)
{
    std::string closedUrl;
    {
        // The server is destroyed at the end of this scope, so nothing listens at its URL
        // afterwards and the connection is refused.
        testsupport::SilentTcpServer closed;
        closedUrl = closed.url("/");
    }
    struct Case {
        const char *name;
        QString url;
        bool useSsl;
        QString errorPart;
    };
    // Each failure must leave the body empty and put a recognizable part in the error: the status
    // code, the refused redirect, the missing UseSSL, the unknown charset name, the host, or
    // "invalid URL".
    const Case cases[] = {
        {"not found", url(*http_, "/missing"), false, "404"},
        {"redirect https to http", url(*https_, "/to-http"), true, "refused"},
        {"https without UseSSL", url(*https_, "/utf8"), false, "HTTPS"},
        {"unknown charset", url(*http_, "/unknown"), false, "x-no-such-charset"},
        {"connection refused", QString::fromStdString(closedUrl), false, "127.0.0.1"},
        {"not a URL", "::", false, "invalid URL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString body = "stale", error;
        HttpGetText(c.url, QString(), 0, body, error, c.useSsl);
        EXPECT_TRUE(body.isEmpty());
        EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
    }
}

TEST_F(HttpGetTextTest, UsesTheGivenProxy)
{
    testsupport::CountingProxy proxy;
    QString body, error;
    // brixo.test cannot resolve, so the answer can only come from the proxy, which echoes the URL
    // it was asked for.
    HttpGetText("http://brixo.test/ver.dat", "127.0.0.1", proxy.port(), body, error, false);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(body, "proxied http://brixo.test/ver.dat");
    EXPECT_EQ(proxy.requests(), 1);
}

// Values for the two variables, where nullopt means unset, and the expected result and outputs.
struct SystemProxyCase {
    const char *name;
    std::optional<std::string> lower; // http_proxy
    std::optional<std::string> upper; // HTTP_PROXY
    bool found;
    QString host;
    int port;
};

class GetSystemProxyTest : public ::testing::TestWithParam<SystemProxyCase> {};

TEST_P(GetSystemProxyTest, ReadsTheEnvironment)
{
    const SystemProxyCase &c = GetParam();
    ScopedEnv lower("http_proxy", c.lower);
    ScopedEnv upper("HTTP_PROXY", c.upper);
    // The outputs start with other values, so the rows expecting "" and 0 show that a failed
    // lookup resets them.
    QString host = "old";
    int port = 1;
    EXPECT_EQ(GetSystemProxy(host, port), c.found);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
}

// A value needs a port from 1 to 65535. Scheme, user info, a trailing slash, surrounding blanks
// and IPv6 brackets are removed. A lower-case value without a usable port falls through to
// HTTP_PROXY.
INSTANTIATE_TEST_SUITE_P(
    Table, GetSystemProxyTest,
    ::testing::Values(SystemProxyCase{"url", "http://proxy.example:8080", {}, true, "proxy.example", 8080},
                      SystemProxyCase{"url with slash", "http://proxy.example:8080/", {}, true, "proxy.example", 8080},
                      SystemProxyCase{"host and port", "proxy:3128", {}, true, "proxy", 3128},
                      SystemProxyCase{"blanks around", "  proxy:3128 ", {}, true, "proxy", 3128},
                      SystemProxyCase{"with user", "http://u:p@proxy:8080", {}, true, "proxy", 8080},
                      SystemProxyCase{"IPv6", "[::2]:8080", {}, true, "::2", 8080},
                      SystemProxyCase{"upper case variable", {}, "up.example:1", true, "up.example", 1},
                      SystemProxyCase{"lower case first", "low:2", "up:1", true, "low", 2},
                      SystemProxyCase{"bad lower, good upper", "low", "up:1", true, "up", 1},
                      SystemProxyCase{"no port", "proxy", {}, false, "", 0},
                      SystemProxyCase{"url without port", "http://proxy", {}, false, "", 0},
                      SystemProxyCase{"port 0", "proxy:0", {}, false, "", 0},
                      SystemProxyCase{"port not a number", "proxy:abc", {}, false, "", 0},
                      SystemProxyCase{"port too large", "proxy:70000", {}, false, "", 0},
                      SystemProxyCase{"empty", "", "", false, "", 0}, SystemProxyCase{"unset", {}, {}, false, "", 0}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so blanks and commas become
        // "_".
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace

// The machine store is tried after the environment, only with its proxy on.
TEST(GetSystemProxyMachine, FallsBackToTheMachineStore)
{
    // Both variables are unset, so only the machine store can supply a proxy.
    ScopedEnv lower("http_proxy", std::nullopt);
    ScopedEnv upper("HTTP_PROXY", std::nullopt);
    platform::Registry machine(testsupport::freshFolder("machine"));
    // The lookup leaves the key open read-only, so each change reopens it.
    const auto setEnable = [&machine](int value) {
        ASSERT_TRUE(machine.openKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", true));
        machine.writeInteger("ProxyEnable", value);
    };
    ASSERT_TRUE(machine.openKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", true));
    machine.writeString("ProxyServer", "gate.example:8081");
    QString host;
    int port = 0;

    // The store's ProxyServer is used only after ProxyEnable is written as 1; with the value
    // absent or 0, the lookup fails.
    EXPECT_FALSE(GetSystemProxy(host, port, machine)); // no ProxyEnable
    setEnable(0);
    EXPECT_FALSE(GetSystemProxy(host, port, machine));
    setEnable(1);
    EXPECT_TRUE(GetSystemProxy(host, port, machine));
    EXPECT_EQ(host, "gate.example");
    EXPECT_EQ(port, 8081);

    // An environment proxy is preferred even while the machine store's proxy is enabled.
    ScopedEnv env("http_proxy", std::string("env.example:3128"));
    EXPECT_TRUE(GetSystemProxy(host, port, machine));
    EXPECT_EQ(host, "env.example");
}
