/*
 * Implements the loopback front and the router's closing hooks. loop() owns every connection still
 * awaiting its request head: it polls the listening socket, an eventfd used for wake-ups and each
 * waiting socket, reads arrivals through Connection::readAvailable, and moves connections with a
 * complete head to ready_. Worker threads in work() take from ready_, list the socket in busy_ and
 * answer one request through HttpRouter::serveOne over a ConnectionStream. Each worker then
 * requeues the connection if the next head is already buffered, hands it back through returned_
 * and wakes the loop, or destroys it. mutex_ guards ready_, returned_ and busy_, and stop() sets
 * stopping_, shuts busy sockets down and wakes both sides so run() can join the workers.
 */
#include "maker/server/NetworkFront.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace maker {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned char kTlsHandshake = 0x16;
// A head that has not ended by this size goes to the router, which refuses it.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// Set by closeAfter and read by serveOne on the same thread, since process_request runs the
// handlers on the worker thread that serves the request.
thread_local bool closeRequested = false;

// True when a blank line ends the head, with CRLF or bare LF endings, or when enough has piled up
// that the router must see it anyway.
bool headComplete(const std::string &input)
{
    return input.find("\n\r\n") != std::string::npos || input.find("\n\n") != std::string::npos ||
           input.size() >= kMaxHeadBytes;
}

void setBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// Milliseconds left until t for poll(). A past time gives 0, and the value is capped at one day so
// it fits in an int.
int millisUntil(Clock::time_point t)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 24 * 3600 * 1000));
}

// Retries after a signal with the remaining time recomputed from until. Returns false on time-out
// or error, and true when any event, including hang-up or error, is reported.
bool waitFor(int fd, short events, Clock::time_point until)
{
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, millisUntil(until));
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// Fills the address of either end of an IPv4 socket. On failure ip is empty and port is 0.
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

} // namespace

HttpRouter::HttpRouter()
{
    // After a request the router could not read whole, the connection's
    // further bytes are no request of their own.
    set_post_routing_handler([](const httplib::Request &, httplib::Response &res) {
        // Statuses that say the request itself could not be read, and any answer already asking to
        // close, end the connection. closeAfter also sets the flag that serveOne reads.
        if (res.status == 400 || res.status == 411 || res.status == 413 || res.status == 414 ||
            res.get_header_value("Connection") == "close")
            closeAfter(res);
    });
}

bool HttpRouter::serveOne(httplib::Stream &stream, bool closeAfterThis, bool &closed)
{
    // Cleared first, so a flag left by an earlier request on this thread cannot close this
    // connection.
    closeRequested = false;
    const bool ok = process_request(stream, closeAfterThis, closed, nullptr);
    if (closeRequested)
        closed = true;
    return ok;
}

void HttpRouter::closeAfter(httplib::Response &res)
{
    closeRequested = true;
    // A Keep-Alive header would contradict the close, so it is removed, and Connection is set only
    // when not already close.
    res.headers.erase("Keep-Alive");
    if (res.get_header_value("Connection") != "close")
        res.set_header("Connection", "close");
}

struct NetworkFront::Connection {
    // Counts itself in the front's open total for its whole life. The destructor shuts TLS down
    // only after a completed handshake, frees it, clears OpenSSL's error queue for this thread and
    // closes the socket.
    Connection(int fd, std::atomic<int> &open) : fd(fd), open(open) { ++open; }
    ~Connection()
    {
        if (ssl) {
            if (handshakeDone)
                SSL_shutdown(ssl);
            SSL_free(ssl);
            ERR_clear_error();
        }
        ::close(fd);
        --open;
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    enum class Step { Waiting, HeadIn, Close };
    // Takes in what has arrived, without blocking.
    Step readAvailable(SSL_CTX *tls);

    const int fd;
    std::atomic<int> &open;
    SSL *ssl = nullptr;
    // Set once the first byte has been peeked, which decides plain or TLS for the connection's
    // life.
    bool kindKnown = false;
    bool handshakeDone = false;
    bool wantWrite = false; // the TLS layer waits to write
    std::string input;      // arrived, not yet read by the router
    std::size_t used = 0;   // of input, while a worker serves it
    // When the loop drops the connection: the head time from accept or from the next request's
    // first byte, or the keep-alive time after an answer.
    Clock::time_point deadline;
    // Requests answered on this connection, compared with keepAliveRequests.
    int served = 0;
};

NetworkFront::Connection::Step NetworkFront::Connection::readAvailable(SSL_CTX *tls)
{
    if (!kindKnown) {
        unsigned char first = 0;
        // MSG_PEEK leaves the byte in the socket for the TLS library or the plain reader. A return
        // of 0 (peer closed) or a real error closes the connection.
        const ssize_t n = ::recv(fd, &first, 1, MSG_PEEK);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return Step::Waiting;
        if (n <= 0)
            return Step::Close;
        kindKnown = true;
        if (first == kTlsHandshake) {
            ssl = SSL_new(tls);
            if (!ssl || SSL_set_fd(ssl, fd) != 1)
                return Step::Close;
            SSL_set_accept_state(ssl);
        }
    }
    // Records whether OpenSSL waits to write, so the loop polls for POLLOUT instead of POLLIN. Any
    // error other than a wait ends the connection.
    auto tlsWait = [this](int rc) {
        const int e = SSL_get_error(ssl, rc);
        wantWrite = e == SSL_ERROR_WANT_WRITE;
        return e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE;
    };
    if (ssl && !handshakeDone) {
        const int rc = SSL_do_handshake(ssl);
        if (rc != 1)
            return tlsWait(rc) ? Step::Waiting : Step::Close;
        handshakeDone = true;
        wantWrite = false;
    }
    char buffer[16384];
    for (;;) {
        // Checked before each read, so a head that never ends stops growing at the limit and goes
        // to the router, which refuses it.
        if (input.size() >= kMaxHeadBytes)
            return Step::HeadIn;
        ssize_t n;
        if (ssl) {
            const int rc = SSL_read(ssl, buffer, sizeof buffer);
            if (rc <= 0) {
                if (tlsWait(rc))
                    return headComplete(input) ? Step::HeadIn : Step::Waiting;
                // A closed or failed read becomes n = 0, so a complete head already buffered is
                // still answered, while anything else closes.
                n = 0; // closed or broken: what came in full may still be answered
            } else {
                n = rc;
            }
        } else {
            n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return headComplete(input) ? Step::HeadIn : Step::Waiting;
        }
        if (n <= 0)
            return headComplete(input) ? Step::HeadIn : Step::Close;
        input.append(buffer, static_cast<std::size_t>(n));
    }
}

namespace {

// What a worker reads and writes: the bytes the loop took in first, then the
// socket, each wait bounded by the I/O time-out and the request's deadline.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(NetworkFront::Connection &c, int ioSeconds, Clock::time_point deadline)
        : c_(c), ioSeconds_(ioSeconds), deadline_(deadline)
    {
    }
    using httplib::Stream::write;
    bool is_readable() const override
    {
        // Buffered input and TLS bytes already decrypted count as readable without polling,
        // because poll on the socket cannot see them.
        return c_.used < c_.input.size() || (c_.ssl && SSL_pending(c_.ssl) > 0) || waitFor(c_.fd, POLLIN, until());
    }
    bool is_writable() const override { return waitFor(c_.fd, POLLOUT, until()); }
    ssize_t read(char *ptr, size_t size) override
    {
        // The head is read a byte at a time: plain sockets go through the
        // connection's buffer, so that a request costs a few receives, not
        // one per byte. What is read ahead stays there for the next request.
        if (!c_.ssl && c_.used == c_.input.size() && size < kReadAhead) {
            if (!is_readable())
                return -1;
            // Input is cleared only when it has been read to its end, so nothing unread is lost,
            // and used restarts at the new receive.
            c_.input.clear();
            c_.used = 0;
            char buffer[kReadAhead];
            const ssize_t n = ::recv(c_.fd, buffer, sizeof buffer, 0);
            // A closed peer (0) or a failed receive is passed on unchanged.
            if (n <= 0)
                return n;
            c_.input.append(buffer, static_cast<std::size_t>(n));
        }
        if (c_.used < c_.input.size()) {
            const std::size_t n = std::min(size, c_.input.size() - c_.used);
            std::memcpy(ptr, c_.input.data() + c_.used, n);
            c_.used += n;
            return static_cast<ssize_t>(n);
        }
        if (!is_readable())
            return -1;
        // Reads of kReadAhead bytes or more, and all TLS reads, go straight to the socket once the
        // buffer is empty.
        if (!c_.ssl)
            return ::recv(c_.fd, ptr, size, 0);
        // The length is capped at 1 GiB to fit SSL_read's int. A clean TLS close reads as end of
        // stream, and any other failure as an error.
        const int n = SSL_read(c_.ssl, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        return n > 0 ? n : (SSL_get_error(c_.ssl, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        if (!c_.ssl)
            return ::send(c_.fd, ptr, size, MSG_NOSIGNAL);
        const int n = SSL_write(c_.ssl, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        return n > 0 ? n : -1;
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { addressOf(c_.fd, true, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { addressOf(c_.fd, false, ip, port); }
    socket_t socket() const override { return c_.fd; }

private:
    static constexpr std::size_t kReadAhead = 16384;

    // Each wait ends at the I/O time-out from now or at the request's deadline, whichever is
    // sooner. For example, with a 30 s time-out and 10 s left before the deadline, a wait lasts at
    // most 10 s.
    Clock::time_point until() const { return std::min(deadline_, Clock::now() + std::chrono::seconds(ioSeconds_)); }

    NetworkFront::Connection &c_;
    int ioSeconds_;
    Clock::time_point deadline_;
};

} // namespace

NetworkFront::NetworkFront(HttpRouter &router, const Options &options) : router_(router), options_(options)
{
    // A peer that goes away mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Accepts TLS 1.2 and later. If the context, the chain or the key fails to load, or the key
    // does not match, the context is freed and the constructor throws.
    tls_ = SSL_CTX_new(TLS_server_method());
    if (!tls_ || SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(tls_, options.certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_, options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(tls_) != 1) {
        SSL_CTX_free(tls_);
        throw std::runtime_error("cannot load the server certificate " + options.certFile);
    }
    // Every connection costs one descriptor; keep some for the database,
    // the log and the site's files.
    rlimit files{};
    // Lowered to the open-file limit minus 64 when that limit is above 96, and otherwise to 32.
    // For example, a soft limit of 1024 gives min(1000, 960) = 960, and a limit of 80 gives 32.
    maxConnections_ = options.maxConnections;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        maxConnections_ = static_cast<int>(
            std::min<rlim_t>(static_cast<rlim_t>(maxConnections_), files.rlim_cur > 96 ? files.rlim_cur - 64 : 32));
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, SOMAXCONN) != 0) {
        // errno is copied before close() can overwrite it.
        const std::string reason = std::strerror(errno);
        if (listenFd_ >= 0)
            ::close(listenFd_);
        SSL_CTX_free(tls_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port) + ": " + reason);
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::string ip;
    // Reads the bound port back, so that port 0 reports the port the system chose.
    addressOf(listenFd_, false, ip, port_);
}

NetworkFront::~NetworkFront()
{
    stop();
    // Blocks until run() has returned, since it holds runMutex_, before closing descriptors that
    // the loop and the workers use.
    std::lock_guard running(runMutex_);
    ::close(listenFd_);
    ::close(wakeFd_);
    SSL_CTX_free(tls_);
}

void NetworkFront::wake()
{
    const std::uint64_t one = 1;
    // Adding to the eventfd makes it readable and ends the loop's poll. The loop drains the count.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void NetworkFront::stop()
{
    stopping_ = true;
    std::lock_guard lock(mutex_);
    // Shutting down the sockets that workers are serving makes their blocked reads and writes
    // fail, so the workers return soon.
    for (int fd : busy_)
        ::shutdown(fd, SHUT_RDWR);
    workReady_.notify_all();
    wake();
}

void NetworkFront::run()
{
    std::lock_guard running(runMutex_);
    std::vector<std::thread> workers;
    // At least one worker runs, even when the option is zero or negative.
    for (int i = 0; i < std::max(1, options_.workers); ++i)
        workers.emplace_back([this] { work(); });
    loop();
    // Called again in case loop() ended on a poll error, so the workers see stopping_ and exit.
    stop();
    for (std::thread &t : workers)
        t.join();
    // Connections still queued are destroyed here, closing their sockets. Waiting connections went
    // with the loop's local list.
    std::lock_guard lock(mutex_);
    ready_.clear();
    returned_.clear();
}

void NetworkFront::acceptAll(std::vector<std::unique_ptr<Connection>> &waiting)
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // none left, or out of descriptors: the next round tries again
        // Over the limit, a connection is accepted and closed at once, so the backlog still
        // drains.
        if (open_ >= maxConnections_) {
            ::close(fd);
            continue;
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>(fd, open_);
        // A new connection has headSeconds to deliver its whole head.
        c->deadline = Clock::now() + std::chrono::seconds(options_.headSeconds);
        waiting.push_back(std::move(c));
    }
}

void NetworkFront::loop()
{
    std::vector<std::unique_ptr<Connection>> waiting;
    std::vector<pollfd> fds;
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            // Connections returned by workers rejoin the waiting list, and the lock is held only
            // for the move.
            for (auto &c : returned_)
                waiting.push_back(std::move(c));
            returned_.clear();
        }
        // Index 0 is the listener and 1 the eventfd, and waiting[i] sits at i + 2, which the loop
        // below relies on.
        fds.assign({{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}});
        // Polls at most one second, less when a deadline comes sooner, so expired connections are
        // dropped in time.
        auto next = Clock::now() + std::chrono::seconds(1);
        for (const auto &c : waiting) {
            fds.push_back({c->fd, static_cast<short>(c->wantWrite ? POLLOUT : POLLIN), 0});
            next = std::min(next, c->deadline);
        }
        // Out of descriptors, the listening socket stays readable: look at
        // it again only after a pause.
        if (open_ >= maxConnections_)
            fds[0].events = 0;
        // At least 10 ms, so a muted listener or a passed deadline does not spin. Any poll failure
        // other than a signal ends the loop.
        if (::poll(fds.data(), fds.size(), std::max(10, millisUntil(next))) < 0 && errno != EINTR)
            break;
        if (fds[1].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
        const auto now = Clock::now();
        std::vector<std::unique_ptr<Connection>> still;
        std::vector<std::unique_ptr<Connection>> heads;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            auto &c = waiting[i];
            Connection::Step step = Connection::Step::Waiting;
            if (fds[i + 2].revents) {
                // Remembered before reading, to tell whether these are the first bytes of a
                // kept-alive connection's next request.
                const bool idle = c->input.empty();
                step = c->readAvailable(tls_);
                // The head of a kept-alive connection's next request gets
                // the head time from its first byte.
                if (idle && c->served > 0 && !c->input.empty())
                    c->deadline = now + std::chrono::seconds(options_.headSeconds);
            }
            // A connection that reported Close, or that is still waiting past its deadline, goes
            // into neither list and is destroyed with the old waiting list.
            if (step == Connection::Step::HeadIn)
                heads.push_back(std::move(c));
            else if (step == Connection::Step::Waiting && now < c->deadline)
                still.push_back(std::move(c));
        }
        waiting = std::move(still);
        if (!heads.empty()) {
            std::lock_guard lock(mutex_);
            for (auto &c : heads)
                ready_.push_back(std::move(c));
            workReady_.notify_all();
        }
        // While the listener is muted, accepting is still tried each round, so pending connections
        // are either taken or closed.
        if (fds[0].revents || fds[0].events == 0)
            acceptAll(waiting);
    }
}

void NetworkFront::work()
{
    for (;;) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(mutex_);
            // A worker wakes on a new head or on stop. On stop it leaves even while heads are
            // still queued.
            workReady_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            if (stopping_)
                return;
            c = std::move(ready_.front());
            ready_.pop_front();
            // Listed while served, so that stop() can shut the socket down.
            busy_.insert(c->fd);
        }
        const bool keep = serveRequest(*c);
        std::unique_lock lock(mutex_);
        busy_.erase(c->fd);
        // A connection that must close, or any connection once stopping, is destroyed outside the
        // lock, since destruction closes the socket and may shut TLS down.
        if (!keep || stopping_) {
            lock.unlock();
            c.reset();
            continue;
        }
        // Bytes left after the request may already hold the next head. The connection then skips
        // the loop and goes straight back to the workers.
        if (!c->input.empty() && headComplete(c->input)) {
            ready_.push_back(std::move(c)); // the next request came along
            workReady_.notify_one();
        } else {
            // Otherwise it waits in the loop up to keepAliveSeconds for its next request, and
            // wake() makes the loop take it up at once.
            c->deadline = Clock::now() + std::chrono::seconds(options_.keepAliveSeconds);
            returned_.push_back(std::move(c));
            wake();
        }
    }
}

bool NetworkFront::serveRequest(Connection &c)
{
    // The socket blocks only while a worker serves it, with kernel time-outs as a second bound on
    // each read and write. It is made non-blocking again before it returns to the loop.
    setBlocking(c.fd, true);
    timeval tv{options_.ioTimeoutSeconds, 0};
    ::setsockopt(c.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(c.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    ConnectionStream stream(c, options_.ioTimeoutSeconds, Clock::now() + std::chrono::seconds(options_.bodySeconds));
    bool closed = false;
    // served counts this request, and reaching keepAliveRequests tells the router to close after
    // this answer. For example, with the default of 100, the 100th request ends the connection.
    const bool last = ++c.served >= options_.keepAliveRequests;
    const bool ok = router_.serveOne(stream, last, closed);
    setBlocking(c.fd, false);
    // Drops the bytes the router consumed and keeps any read-ahead for the next request.
    c.input.erase(0, c.used);
    c.used = 0;
    // Kept only if the request was served, nothing asked to close, and the request limit was not
    // reached.
    return ok && !closed && !last;
}

} // namespace maker
