/*
 * Runs local HTTP, HTTPS and dead TCP endpoints on loopback ports for tests. TestHttpServer binds
 * a free port, then serves cpp-httplib from its own thread, and start() returns only once the
 * server runs or has failed. SilentTcpServer only listens and never accepts. CountingProxy is a
 * TestHttpServer, started in its constructor, whose catch-all handler records each request for the
 * test thread.
 */
#include "tests/support/TestHttpServer.h"

#include "tests/support/TestCertificates.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

TestHttpServer::TestHttpServer() : server_(std::make_unique<httplib::Server>()) {}

TestHttpServer::TestHttpServer(const TestCertificates &certs)
    : server_(std::make_unique<httplib::SSLServer>(certs.serverCertFile.c_str(), certs.serverKeyFile.c_str())),
      https_(true)
{
    // is_valid is false when the certificate or key files could not be loaded.
    if (!server_->is_valid())
        throw std::runtime_error("test HTTPS server: certificate or key not usable");
}

TestHttpServer::~TestHttpServer()
{
    stop();
}

void TestHttpServer::bind()
{
    // Returns the chosen port, or a value at or below zero on failure.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("test HTTP server: cannot bind a loopback port");
}

void TestHttpServer::start()
{
    if (port_ <= 0)
        bind();
    // The socket already listens, so clients may connect before the thread runs.
    finished_ = false;
    // listen_after_bind returns when stop() ends it or when serving fails; finished_ then tells
    // the waiting loop below.
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        finished_ = true;
    });
    // stop() is a no-op until the server runs; wait so that it always ends it.
    while (!server_->is_running() && !finished_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The thread ended without the server ever running.
    if (finished_)
        throw std::runtime_error("test HTTP server: cannot serve");
}

void TestHttpServer::stop()
{
    // Only a started server has a thread to end; after the join a second call does nothing.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string TestHttpServer::url(const std::string &path) const
{
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

SilentTcpServer::SilentTcpServer()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port zero in the zeroed address lets the system choose a free port, which getsockname then
    // reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (fd_ >= 0)
            ::close(fd_);
        throw std::runtime_error("silent test server: cannot listen on loopback");
    }
    port_ = ntohs(addr.sin_port);
}

SilentTcpServer::~SilentTcpServer()
{
    ::close(fd_);
}

std::string SilentTcpServer::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

CountingProxy::CountingProxy()
{
    const auto answer = [this](const httplib::Request &req, httplib::Response &res) {
        // Handlers run on the server's thread, so the count is atomic and the target is guarded by
        // the mutex.
        ++requests_;
        {
            std::lock_guard lock(mutex_);
            lastTarget_ = req.target;
        }
        res.set_content("proxied " + req.target, "text/plain");
    };
    // Only GET and POST of any path are answered.
    server_.routes().Get(".*", answer);
    server_.routes().Post(".*", answer);
    server_.start();
}

std::string CountingProxy::address() const
{
    return "127.0.0.1:" + std::to_string(server_.port());
}

std::string CountingProxy::lastTarget() const
{
    std::lock_guard lock(mutex_);
    return lastTarget_;
}

} // namespace testsupport
