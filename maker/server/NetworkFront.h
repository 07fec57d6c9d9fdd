#pragma once
// One loopback port for plain HTTP and TLS: the first byte of a connection
// tells them apart (0x16 opens a TLS handshake). Each connection gets a
// thread; its requests go to the one router, whose paths any part of the
// stand-in may add.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace maker {

class HttpRouter : public httplib::Server {
public:
    // Reads one request from the stream and answers it.
    bool serveOne(httplib::Stream &stream, bool closeAfter, bool &closed)
    {
        return process_request(stream, closeAfter, closed, nullptr);
    }
};

class NetworkFront {
public:
    struct Options {
        int port = 0;         // 0: any free port
        std::string certFile; // server certificate (PEM)
        std::string keyFile;  // its key (PEM)
        int ioTimeoutSeconds = 30;
        int keepAliveSeconds = 5;
        int keepAliveRequests = 100; // per connection
        int maxConnections = 64;
    };

    // Binds 127.0.0.1 at once; throws std::runtime_error when it cannot.
    NetworkFront(HttpRouter &router, const Options &options);
    ~NetworkFront();
    NetworkFront(const NetworkFront &) = delete;
    NetworkFront &operator=(const NetworkFront &) = delete;

    int port() const { return port_; }

    // Accepts connections until stop(); returns when every connection ended.
    void run();
    void stop();

private:
    void serveConnection(int fd);

    HttpRouter &router_;
    Options options_;
    SSL_CTX *tls_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    // Shared with the connection threads, which may still be leaving when
    // the front is destroyed.
    struct Connections {
        std::mutex mutex;
        std::condition_variable idle;
        std::set<int> open; // being served
    };
    std::shared_ptr<Connections> connections_ = std::make_shared<Connections>();
};

} // namespace maker
