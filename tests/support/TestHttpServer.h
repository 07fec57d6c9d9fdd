#pragma once
// Local servers for tests that talk HTTP: each listens on a free loopback
// port and serves from a background thread until it is destroyed.
#include <httplib.h>

// The resolver's old names (arpa/nameser.h, through the HTTP server) make
// STATUS a macro, and records of the programs have a field of that name: a
// test compiled in one batch with this header would not read them.
#undef STATUS

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

struct TestCertificates;

class TestHttpServer {
public:
    TestHttpServer();                                       // plain HTTP
    explicit TestHttpServer(const TestCertificates &certs); // HTTPS with the test certificate
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;

    // Add handlers here before start().
    httplib::Server &routes() { return *server_; }
    // Binds 127.0.0.1 on a free port (so that url() is known before the
    // handlers are added); throws when that fails.
    void bind();
    // Serves from a background thread; binds first when bind() was not called.
    void start();
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (https for the HTTPS form).
    std::string url(const std::string &path = "/") const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    int port_ = 0;
    bool https_ = false;
};

// A TCP port that accepts connections into its backlog but never reads or
// answers: requests to it hang until the client's time-out.
class SilentTcpServer {
public:
    SilentTcpServer();
    ~SilentTcpServer();
    SilentTcpServer(const SilentTcpServer &) = delete;
    SilentTcpServer &operator=(const SilentTcpServer &) = delete;

    int port() const { return port_; }
    std::string url(const std::string &path = "/") const;

private:
    int fd_ = -1;
    int port_ = 0;
};

// A stand-in HTTP proxy: answers every plain-HTTP request itself with 200 and
// the body "proxied " + the request target, and counts the requests.
class CountingProxy {
public:
    CountingProxy();

    int port() const { return server_.port(); }
    // "127.0.0.1:<port>", the form of a proxy setting.
    std::string address() const;
    int requests() const { return requests_; }
    std::string lastTarget() const;

private:
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string lastTarget_;
    TestHttpServer server_; // last: stops before the counters go
};

} // namespace testsupport
