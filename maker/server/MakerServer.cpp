#include "MakerServer.h"

#include <filesystem>

namespace maker {

namespace {

std::string prepareDataDir(const std::string &dir)
{
    std::filesystem::create_directories(dir);
    return dir;
}

void answer(httplib::Response &res, const WireAnswer &a)
{
    for (const auto &[name, value] : a.headers)
        res.set_header(name, value);
    res.set_content(a.body, "application/octet-stream");
}

// Reads the whole body but keeps no more than the limit (and one byte to
// tell), so that an oversized request still gets its failed result.
std::string readBody(const httplib::ContentReader &reader, std::size_t limit)
{
    std::string body;
    reader([&](const char *data, std::size_t length) {
        if (body.size() <= limit)
            body.append(data, std::min(length, limit + 1 - body.size()));
        return true;
    });
    return body;
}

} // namespace

void addSqlRoutes(HttpRouter &router, SqlService &service)
{
    router.Post("/cgi-bin/SQLV3.EXE/Query",
                [&service](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                    answer(res, service.query(readBody(reader, service.maxRequestBytes()), req.remote_addr));
                });
    router.Post("/cgi-bin/SQLV3.EXE/Draw",
                [&service](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                    answer(res, service.draw(readBody(reader, service.maxRequestBytes()), req.remote_addr));
                });
}

MakerServer::MakerServer(const Options &options)
    : options_(options), certs_(ensureCertificates(prepareDataDir(options.dataDir))),
      db_(options.dataDir + "/maker.sqlite3"), log_(options.dataDir + "/requests.log"),
      service_(db_, log_, options.maxRequestBytes)
{
    db_.setTimeLimit(options.timeLimit);
    addSqlRoutes(router_, service_);
    NetworkFront::Options front;
    router_.set_keep_alive_max_count(static_cast<std::size_t>(front.keepAliveRequests));
    router_.set_keep_alive_timeout(front.keepAliveSeconds);
    front.port = options.port;
    front.certFile = certs_.serverCert;
    front.keyFile = certs_.serverKey;
    front.ioTimeoutSeconds = static_cast<int>(std::max<long long>(1, options.timeLimit.count() / 1000));
    front_ = std::make_unique<NetworkFront>(router_, front);
}

MakerServer::~MakerServer()
{
    stop();
}

void MakerServer::start()
{
    thread_ = std::thread([this] { front_->run(); });
}

void MakerServer::stop()
{
    front_->stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace maker
