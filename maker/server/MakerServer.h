#pragma once
// The stand-in of the maker's server as one object: database, certificates,
// request log, the SQL routes and the loopback front. The program and the
// tests both use it.
#include "maker/server/LocalCertificates.h"
#include "maker/server/MakerDatabase.h"
#include "maker/server/NetworkFront.h"
#include "maker/server/RequestLog.h"
#include "maker/server/SqlService.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace maker {

class MakerServer {
public:
    struct Options {
        std::string dataDir;
        int port = 0;
        std::chrono::milliseconds timeLimit{30000};
        std::size_t maxRequestBytes = 64u << 20;
    };

    explicit MakerServer(const Options &options);
    ~MakerServer();

    int port() const { return front_->port(); }
    const CertificateFiles &certificates() const { return certs_; }
    MakerDatabase &database() { return db_; }
    std::mutex &databaseMutex() { return service_.databaseMutex(); }
    // Further paths (the site pages) go here before start().
    HttpRouter &router() { return router_; }

    void run() { front_->run(); } // blocks
    void start();                 // runs on a thread of its own
    void stop();

private:
    Options options_;
    CertificateFiles certs_;
    MakerDatabase db_;
    RequestLog log_;
    SqlService service_;
    HttpRouter router_;
    std::unique_ptr<NetworkFront> front_;
    std::thread thread_;
};

// The SQL paths "/cgi-bin/SQLV3.EXE/Query" and ".../Draw".
void addSqlRoutes(HttpRouter &router, SqlService &service);

} // namespace maker
