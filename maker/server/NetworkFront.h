#pragma once
// One loopback port for plain HTTP and TLS: the first byte of a connection
// tells them apart (0x16 opens a TLS handshake). One event loop holds every
// connection while its request head is on the way, so idle and slow clients
// cost no thread; a connection whose head has arrived whole goes to a small
// pool of workers, which answer it through the one router and hand it back
// to the loop for its next request.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace maker {

class HttpRouter : public httplib::Server {
public:
    HttpRouter();

    // Reads one request from the stream and answers it; closed tells that
    // the connection must end.
    bool serveOne(httplib::Stream &stream, bool closeAfter, bool &closed);

    // Ends the connection after this answer: what follows the request in
    // the stream cannot be trusted.
    static void closeAfter(httplib::Response &res);
};

class NetworkFront {
public:
    struct Options {
        int port = 0;              // 0: any free port
        std::string certFile;      // server certificate (PEM)
        std::string keyFile;       // its key (PEM)
        int headSeconds = 10;      // a request's line and headers arrive whole within this
        int ioTimeoutSeconds = 30; // one read or write of a body or an answer
        int bodySeconds = 120;     // a whole body and answer
        int keepAliveSeconds = 5;
        int keepAliveRequests = 100; // per connection
        int workers = 8;
        int maxConnections = 1000; // open at once; the descriptor limit may lower it
    };

    // Binds 127.0.0.1 at once; throws std::runtime_error when it cannot.
    NetworkFront(HttpRouter &router, const Options &options);
    ~NetworkFront();
    NetworkFront(const NetworkFront &) = delete;
    NetworkFront &operator=(const NetworkFront &) = delete;

    int port() const { return port_; }

    // Serves until stop(); returns when every worker has ended.
    void run();
    void stop();

    struct Connection;

private:
    void loop();
    void work();
    bool serveRequest(Connection &c);
    void acceptAll(std::vector<std::unique_ptr<Connection>> &waiting);
    void wake();

    HttpRouter &router_;
    Options options_;
    SSL_CTX *tls_ = nullptr;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    int maxConnections_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> open_{0};
    std::mutex runMutex_; // held while run() runs

    std::mutex mutex_; // guards what follows
    std::condition_variable workReady_;
    std::deque<std::unique_ptr<Connection>> ready_;     // heads in, for the workers
    std::vector<std::unique_ptr<Connection>> returned_; // answered, back to the loop
    std::set<int> busy_;                                // sockets the workers serve
};

} // namespace maker
