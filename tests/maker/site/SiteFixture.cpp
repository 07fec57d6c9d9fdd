/*
 * Runs one server and its site per test suite in a fresh data folder and gives the tests helpers
 * for it. SetUpTestSuite builds the server, attaches the site, then starts it; TearDownTestSuite
 * stops it and deletes the site before the server it was built on. send targets the server's
 * loopback port, trusts only the suite's CA and never follows redirects, so tests see 302s
 * directly; login extracts the session cookie, and query reads the database under the server's
 * lock.
 */
#include "tests/maker/site/SiteFixture.h"

#include "tests/support/TestSupport.h"

void SiteTest::SetUpTestSuite()
{
    dataDir = testsupport::freshFolder("maker-site").toStdString();
    maker::MakerServer::Options options;
    options.dataDir = dataDir;
    server = new maker::MakerServer(options);
    maker::site::SiteOptions siteOptions;
    siteOptions.dataDir = dataDir;
    site = new maker::site::MakerSite(*server, siteOptions);
    server->start();
}

void SiteTest::TearDownTestSuite()
{
    server->stop();
    delete site;
    delete server;
    site = nullptr;
    server = nullptr;
}

std::string SiteTest::url(const std::string &path, const std::string &scheme)
{
    return scheme + "://127.0.0.1:" + std::to_string(server->port()) + path;
}

platform::HttpResult SiteTest::send(const std::string &path, const std::string &cookie, const std::string *form,
                                    const std::string &scheme)
{
    platform::HttpRequest req;
    req.url = url(path, scheme);
    req.caFile = server->certificates().caCert;
    // Zero redirects lets tests assert the status and Location of a redirect themselves.
    req.maxRedirects = 0;
    req.timeoutMs = 20000;
    if (!cookie.empty())
        req.headers.push_back({"Cookie", cookie});
    if (form) {
        req.method = platform::HttpMethod::Post;
        req.body = *form;
        req.contentType = "application/x-www-form-urlencoded";
    }
    platform::HttpResult result = platform::httpSend(req);
    // A transport failure is reported but the result is still returned, so callers fail on status
    // or body as well.
    EXPECT_TRUE(result.transported()) << result.errorText;
    return result;
}

std::string SiteTest::login(const std::string &id, const std::string &password)
{
    const auto res = post("/zor/user/user_login02.jsp", "TOKUCD=" + id + "&PASSWORD=" + password);
    const std::string setCookie = res.header("Set-Cookie").value_or("");
    EXPECT_FALSE(setCookie.empty()) << "login of " << id << " failed";
    // Keeps only "name=value" before the first ';'; with no Set-Cookie the result is an empty
    // string.
    return setCookie.substr(0, setCookie.find(';'));
}

std::vector<std::vector<std::string>> SiteTest::query(const std::string &sql, const std::vector<std::string> &params)
{
    // The lock is held for the whole query, so reads do not run alongside database work of the
    // running server.
    std::lock_guard lock(server->databaseMutex());
    return server->database().queryTrusted(sql, params);
}
