#include "NetworkFront.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace maker {

namespace {

constexpr unsigned char kTlsHandshake = 0x16;

bool waitFor(int fd, short events, int seconds)
{
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, seconds * 1000);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

void addressOf(int fd, bool peer, std::string &ip, int &port)
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    const int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr *>(&addr), &len)
                        : ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    char text[INET_ADDRSTRLEN] = "";
    if (rc == 0)
        ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    ip = text;
    port = rc == 0 ? ntohs(addr.sin_port) : 0;
}

class PlainStream : public httplib::Stream {
public:
    PlainStream(int fd, int timeout) : fd_(fd), timeout_(timeout) {}
    using httplib::Stream::write;
    bool is_readable() const override { return waitFor(fd_, POLLIN, timeout_); }
    bool is_writable() const override { return waitFor(fd_, POLLOUT, timeout_); }
    ssize_t read(char *ptr, size_t size) override
    {
        if (!is_readable())
            return -1;
        return ::recv(fd_, ptr, size, 0);
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { addressOf(fd_, true, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { addressOf(fd_, false, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    int fd_;
    int timeout_;
};

class TlsStream : public httplib::Stream {
public:
    TlsStream(SSL *ssl, int fd, int timeout) : ssl_(ssl), fd_(fd), timeout_(timeout) {}
    using httplib::Stream::write;
    bool is_readable() const override { return SSL_pending(ssl_) > 0 || waitFor(fd_, POLLIN, timeout_); }
    bool is_writable() const override { return waitFor(fd_, POLLOUT, timeout_); }
    ssize_t read(char *ptr, size_t size) override
    {
        if (!is_readable())
            return -1;
        const int n = SSL_read(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        return n > 0 ? n : (SSL_get_error(ssl_, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        const int n = SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        return n > 0 ? n : -1;
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { addressOf(fd_, true, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { addressOf(fd_, false, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    SSL *ssl_;
    int fd_;
    int timeout_;
};

} // namespace

NetworkFront::NetworkFront(HttpRouter &router, const Options &options) : router_(router), options_(options)
{
    // A peer that goes away mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    tls_ = SSL_CTX_new(TLS_server_method());
    if (!tls_ || SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(tls_, options.certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_, options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(tls_) != 1) {
        SSL_CTX_free(tls_);
        throw std::runtime_error("cannot load the server certificate " + options.certFile);
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0) {
        const std::string reason = std::strerror(errno);
        if (listenFd_ >= 0)
            ::close(listenFd_);
        SSL_CTX_free(tls_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port) + ": " + reason);
    }
    std::string ip;
    addressOf(listenFd_, false, ip, port_);
}

NetworkFront::~NetworkFront()
{
    stop();
    std::unique_lock lock(connections_->mutex);
    connections_->idle.wait(lock, [this] { return connections_->open.empty(); });
    lock.unlock();
    ::close(listenFd_);
    SSL_CTX_free(tls_);
}

void NetworkFront::stop()
{
    stopping_ = true;
    std::lock_guard lock(connections_->mutex);
    for (int fd : connections_->open)
        ::shutdown(fd, SHUT_RDWR);
}

void NetworkFront::run()
{
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(connections_->mutex);
        if (stopping_ || static_cast<int>(connections_->open.size()) >= options_.maxConnections) {
            ::close(fd);
            continue;
        }
        connections_->open.insert(fd);
        std::thread([this, fd, keep = connections_] {
            serveConnection(fd);
            std::lock_guard done(keep->mutex);
            keep->open.erase(fd);
            ::close(fd);
            keep->idle.notify_all();
        }).detach();
    }
    std::unique_lock lock(connections_->mutex);
    for (int fd : connections_->open)
        ::shutdown(fd, SHUT_RDWR);
    connections_->idle.wait(lock, [this] { return connections_->open.empty(); });
}

void NetworkFront::serveConnection(int fd)
{
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    timeval tv{options_.ioTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

    auto serve = [&](httplib::Stream &stream, auto pendingInput) {
        for (int count = 1; !stopping_; ++count) {
            if (count > 1 && !pendingInput() && !waitFor(fd, POLLIN, options_.keepAliveSeconds))
                break;
            bool closed = false;
            const bool last = count >= options_.keepAliveRequests;
            if (!router_.serveOne(stream, last, closed) || closed || last)
                break;
        }
    };

    unsigned char first = 0;
    if (waitFor(fd, POLLIN, options_.ioTimeoutSeconds) && ::recv(fd, &first, 1, MSG_PEEK) == 1) {
        if (first == kTlsHandshake) {
            SSL *ssl = SSL_new(tls_);
            if (ssl && SSL_set_fd(ssl, fd) == 1 && SSL_accept(ssl) == 1) {
                TlsStream stream(ssl, fd, options_.ioTimeoutSeconds);
                serve(stream, [ssl] { return SSL_pending(ssl) > 0; });
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ERR_clear_error();
        } else {
            PlainStream stream(fd, options_.ioTimeoutSeconds);
            serve(stream, [] { return false; });
        }
    }
}

} // namespace maker
