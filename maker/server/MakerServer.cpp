/*
 * Assembles the server. The constructor creates the data directory, loads or makes the
 * certificates, opens the database and request log, and builds the SQL service over them. It then
 * installs a framing check that runs before any route, adds the two SQL POST routes, and finally
 * builds the network front on the router. Each SQL route streams its body through readBody, which
 * keeps at most the service's request limit, and serveBody picks one of three answers: refused as
 * incomplete with status 400 and a closed connection, refused as too large, or the service's own
 * result. start() runs the front on its own thread, and stop() and the destructor end it and join
 * that thread.
 */
#include "maker/server/MakerServer.h"

#include "maker/server/RequestFraming.h"

#include <filesystem>

namespace maker {

namespace {

// Runs inside the constructor's initializer for certs_, which comes before db_ and log_, so the
// directory exists before certificates, database and log are placed in it. It returns the path
// unchanged so it can be passed straight on.
std::string prepareDataDir(const std::string &dir)
{
    std::filesystem::create_directories(dir);
    return dir;
}

// Copies every header of the service's answer and sends its body as opaque bytes. The status is
// left as it is, so callers set it afterwards when it must differ.
void answer(httplib::Response &res, const WireAnswer &a)
{
    for (const auto &[name, value] : a.headers)
        res.set_header(name, value);
    res.set_content(a.body, "application/octet-stream");
}

// Result of streaming one body: whole is the reader's own return value, and overLimit is set once
// the kept bytes would pass the limit.
struct Body {
    std::string bytes;
    bool whole = false;     // arrived as announced
    bool overLimit = false; // bytes then hold nothing
};

// Reads the whole body but keeps no more than the limit, so that an
// oversized request still gets its failed result.
Body readBody(const httplib::ContentReader &reader, std::size_t limit)
{
    Body body;
    body.whole = reader([&](const char *data, std::size_t length) {
        // limit - bytes.size() never goes below zero because bytes never grow past the limit. For
        // example, with limit 10 and 8 bytes kept, the room is 2, so a 3-byte chunk trips the
        // flag. After that the buffer is freed, and later chunks are still consumed (true is
        // returned) but dropped.
        if (!body.overLimit && length > limit - body.bytes.size()) {
            body.overLimit = true;
            std::string().swap(body.bytes);
        }
        if (!body.overLimit)
            body.bytes.append(data, length);
        return true;
    });
    return body;
}

// Only a body that arrived whole and within the limit reaches the service.
template <class Run>
void serveBody(SqlService &service, const char *path, const char *what, const httplib::Request &req,
               httplib::Response &res, const httplib::ContentReader &reader, Run run)
{
    // The limit is the service's, which the constructor sets from the same maxRequestBytes it
    // gives the database as its value limit.
    const Body body = readBody(reader, service.maxRequestBytes());
    // Completeness is checked first, so a body that both broke off and ran over the limit is
    // reported as not whole.
    if (!body.whole) {
        answer(res, service.refuse(path,
                                   std::string("the ") + what +
                                       " did not arrive whole (its body is shorter than announced, or damaged); "
                                       "nothing was run",
                                   req.remote_addr));
        res.status = 400;
        // Part of the announced body never came, so the connection's further bytes cannot be taken
        // as a new request.
        HttpRouter::closeAfter(res);
    } else if (body.overLimit) {
        // An oversized body was still read to its end, so the connection may stay open and the
        // status comes from the service's answer.
        answer(res,
               service.refuse(path, service.tooLarge(what, req.get_header_value("Content-Length")), req.remote_addr));
    } else {
        answer(res, run(body.bytes));
    }
}

} // namespace

// The lambdas capture the service by reference, so it must outlive the router. Each route reads
// its body through the content reader, not from req.body.
void addSqlRoutes(HttpRouter &router, SqlService &service)
{
    router.Post("/cgi-bin/SQLV3.EXE/Query",
                [&service](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                    serveBody(service, "Query", "request", req, res, reader,
                              [&](const std::string &body) { return service.query(body, req.remote_addr); });
                });
    router.Post("/cgi-bin/SQLV3.EXE/Draw",
                [&service](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                    serveBody(service, "Draw", "upload", req, res, reader,
                              [&](const std::string &body) { return service.draw(body, req.remote_addr); });
                });
}

MakerServer::MakerServer(const Options &options)
    : options_(options), certs_(ensureCertificates(prepareDataDir(options.dataDir))),
      db_(options.dataDir + "/maker.sqlite3"), log_(options.dataDir + "/requests.log"),
      service_(db_, log_, options.maxRequestBytes)
{
    db_.setTimeLimit(options.timeLimit);
    db_.setValueLimit(options.maxRequestBytes);
    // Refused before any route reads the body, for the site's pages too.
    router_.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        // A zero status means the request's framing is acceptable and routing goes on. Any other
        // status becomes the response status, with the service's refusal as the body and the
        // connection closed.
        const FramingProblem problem = framingProblem(req);
        if (problem.status == 0)
            return httplib::Server::HandlerResponse::Unhandled;
        answer(res, service_.refuse(req.path, problem.message, req.remote_addr));
        res.status = problem.status;
        HttpRouter::closeAfter(res);
        return httplib::Server::HandlerResponse::Handled;
    });
    addSqlRoutes(router_, service_);
    // The keep-alive limits come from the front's default options and are given to the router
    // before port, certificate and time-out are filled in.
    NetworkFront::Options front;
    router_.set_keep_alive_max_count(static_cast<std::size_t>(front.keepAliveRequests));
    router_.set_keep_alive_timeout(front.keepAliveSeconds);
    front.port = options.port;
    front.certFile = certs_.serverCert;
    front.keyFile = certs_.serverKey;
    // The I/O time-out is the query time limit in whole seconds, at least 1. For example, 30000 ms
    // gives 30 and 500 ms gives 1.
    front.ioTimeoutSeconds = static_cast<int>(std::max<long long>(1, options.timeLimit.count() / 1000));
    front_ = std::make_unique<NetworkFront>(router_, front);
}

MakerServer::~MakerServer()
{
    stop();
}

void MakerServer::start()
{
    // The thread blocks in the front's run(), which holds the front's run mutex until its workers
    // have ended.
    thread_ = std::thread([this] { front_->run(); });
}

void MakerServer::stop()
{
    // Makes the front's run() return once its workers end, so the join below completes. The
    // destructor relies on this as well.
    front_->stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace maker
