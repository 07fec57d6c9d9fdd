// Clients that do not play by the rules, on raw loopback sockets against the
// stand-in in-process: requests cut short or framed wrongly never run, idle
// and slow connections lock no one out, and no one statement holds the
// database past its time limit.
#include "remdb/RowStream.h"
#include "tests/maker/server/MakerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One mebibyte (1048576 bytes); the servers of this file refuse any request body larger than this.
constexpr std::size_t kLimit = 1u << 20;

// One server, started with the small body limit, is shared by every test of a suite. Its tests
// talk to it over raw sockets, so they can send bytes that no well-behaved HTTP client would send.
class HostileClients : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Each suite gets a fresh data folder, so rows inserted by earlier suites cannot change
        // the counts made here.
        server = makertest::startServer(testsupport::freshFolder("hostile").toStdString(), kLimit);
    }
    static void TearDownTestSuite() { server.reset(); }

    // Opens a plain TCP connection to the shared server on loopback and returns its descriptor. On
    // any failure it records a test failure and returns -1, closing the socket if one was made.
    static int connectToServer()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server->port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ADD_FAILURE() << "cannot connect: " << std::strerror(errno);
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        return fd;
    }

    // Sends the bytes, ends the sending side and reads the whole answer.
    static std::string exchange(const std::string &bytes)
    {
        const int fd = connectToServer();
        if (fd < 0)
            return {};
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        std::string answer;
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        // Reads until the server closes (recv returns 0), an error occurs, or ten seconds pass
        // with nothing to read. The answer may therefore be cut short if the server stalls.
        while (::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return answer;
    }

    // A plain HTTP client with timeouts, so that a server that hangs fails the test instead of
    // blocking it. The port defaults to the shared server but can point at another one.
    static std::unique_ptr<httplib::Client> client(int port = server->port())
    {
        auto c = std::make_unique<httplib::Client>("http://127.0.0.1:" + std::to_string(port));
        c->set_connection_timeout(5);
        c->set_read_timeout(10);
        return c;
    }

    // SQLV2_RESULT and the body of a Query answer.
    static std::pair<std::string, std::string> query(httplib::Client &c, const std::string &statements)
    {
        // The body is the system id "ASSY", then the byte 0x08, then the statements.
        auto res = c.Post("/cgi-bin/SQLV3.EXE/Query", "ASSY\x08" + statements, "application/octet-stream");
        if (!res)
            return {"no answer: " + httplib::to_string(res.error()), {}};
        return {res->get_header_value("SQLV2_RESULT"), res->body};
    }

    // Counts the usage rows of one login through a normal query. It returns -1 if the query fails
    // or the answer does not have exactly a header row and one record.
    static int usageRows(const std::string &login)
    {
        auto c = client();
        auto res = c->Post("/cgi-bin/SQLV3.EXE/Query",
                           "ASSY\x08SELECT count(*) N FROM BRIXO_USER_UPDATE WHERE LOGINID = '" + login + "'",
                           "application/octet-stream");
        if (!res || res->get_header_value("SQLV2_RESULT") != "OK") {
            ADD_FAILURE() << "the count failed";
            return -1;
        }
        const maker::RecordSet set = remdb::decodeRecordSetBlock(res->body);
        // Row 0 of a record set holds the field names, so row 1 is the only record of the count.
        return set.size() == 2 ? std::stoi(set[1].at(0)) : -1;
    }

    static inline std::unique_ptr<maker::MakerServer> server;
};

// An insert of one usage row for the login, with its body ready to post. Each test uses its own
// login, so its row count can be checked alone.
std::string usageInsert(const std::string &login)
{
    return "ASSY\x08Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES "
           "(777, '777', '" +
           login + "', '1', '200', '200')";
}

// The request line and fixed headers of a Query post, plus the given headers and the blank line
// that ends the head. The caller appends the body.
std::string head(const std::string &headers)
{
    return "POST /cgi-bin/SQLV3.EXE/Query HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Wraps the whole body in one chunk and then the final zero-size chunk. For example, a 255-byte
// body becomes "ff\r\n", the body, "\r\n0\r\n\r\n".
std::string chunked(const std::string &body)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    return size + body + "\r\n0\r\n\r\n";
}

// One way of framing a request. The name names the test case and the login, and runs tells whether
// the server must execute the insert.
struct Shape {
    const char *name;
    // The whole request for a body that inserts the usage row of the login.
    std::string (*request)(const std::string &body);
    // True only for the two well-framed shapes; every other shape must be refused before any
    // statement runs.
    bool runs;
};

// Only a correct Content-Length or a correct chunked body may run. Every other shape must be
// refused: a length 10 bytes longer than the body (the sending side then closes), a negative
// length, a length one above 2^64, a length with trailing junk, a non-hex chunk size, a chunk
// announced as 0x1000 bytes with far fewer sent, or a missing length.
const Shape kShapes[] = {
    {"whole", [](const std::string &b) { return head("Content-Length: " + std::to_string(b.size()) + "\r\n") + b; },
     true},
    {"whole_chunked", [](const std::string &b) { return head("Transfer-Encoding: chunked\r\n") + chunked(b); }, true},
    {"shorter_than_its_length",
     [](const std::string &b) { return head("Content-Length: " + std::to_string(b.size() + 10) + "\r\n") + b; }, false},
    {"negative_length", [](const std::string &b) { return head("Content-Length: -5\r\n") + b; }, false},
    {"overflowing_length", [](const std::string &b) { return head("Content-Length: 18446744073709551617\r\n") + b; },
     false},
    {"length_with_junk",
     [](const std::string &b) { return head("Content-Length: " + std::to_string(b.size()) + "x\r\n") + b; }, false},
    {"two_lengths",
     [](const std::string &b) {
         // Two lengths that disagree.
         return head("Content-Length: " + std::to_string(b.size()) + "\r\nContent-Length: 3\r\n") + b;
     },
     false},
    {"two_equal_lengths",
     [](const std::string &b) {
         const std::string n = std::to_string(b.size());
         // Duplicated lengths are refused even when they agree.
         return head("Content-Length: " + n + "\r\nContent-Length: " + n + "\r\n") + b;
     },
     false},
    {"length_and_chunked",
     [](const std::string &b) {
         // Both framings at once are refused, not resolved in favour of either.
         return head("Content-Length: " + std::to_string(b.size()) + "\r\nTransfer-Encoding: chunked\r\n") + chunked(b);
     },
     false},
    {"no_length", [](const std::string &b) { return head("") + b; }, false},
    {"unknown_encoding", [](const std::string &b) { return head("Transfer-Encoding: gzip\r\n") + b; }, false},
    {"damaged_chunk_size", [](const std::string &b) { return head("Transfer-Encoding: chunked\r\n") + "zz\r\n" + b; },
     false},
    {"chunk_cut_short", [](const std::string &b) { return head("Transfer-Encoding: chunked\r\n") + "1000\r\n" + b; },
     false},
    {"chunks_without_end",
     [](const std::string &b) {
         std::string c = chunked(b);
         // Dropping the last 5 characters removes "0\r\n\r\n", so the data chunk is complete but
         // the zero chunk that ends the body never arrives.
         return head("Transfer-Encoding: chunked\r\n") + c.substr(0, c.size() - 5);
     },
     false},
};

class RequestShapes : public HostileClients, public ::testing::WithParamInterface<Shape> {};

TEST_P(RequestShapes, RunOnlyWhenWholeAndWellFormed)
{
    // The shape name goes into the login, so each case counts only its own row.
    const std::string login = std::string("shape_") + GetParam().name;
    const std::string answer = exchange(GetParam().request(usageInsert(login)));
    if (GetParam().runs) {
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
        EXPECT_NE(answer.find("SQLV2_RESULT: OK"), std::string::npos) << answer;
        EXPECT_EQ(usageRows(login), 1);
        return;
    }
    // A refusal must be a 4xx status that carries NG and never OK, close the connection, and leave
    // no row behind.
    EXPECT_EQ(answer.rfind("HTTP/1.1 4", 0), 0u) << answer;
    EXPECT_EQ(answer.find("SQLV2_RESULT: OK"), std::string::npos) << answer;
    EXPECT_NE(answer.find("SQLV2_RESULT: NG"), std::string::npos) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_EQ(usageRows(login), 0);
}

// Cases are named after their shapes, for example Framing/RequestShapes.no_length/0 style names
// built from Shape::name.
INSTANTIATE_TEST_SUITE_P(Framing, RequestShapes, ::testing::ValuesIn(kShapes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HostileClients, AnOversizedBodyIsRefusedWithItsSize)
{
    // The appended SQL comment pushes the body past kLimit while the statement before it stays a
    // valid insert, so only the size check can stop it.
    const std::string body = usageInsert("oversized") + " -- " + std::string(kLimit, 'x');
    std::string answer = exchange(head("Content-Length: " + std::to_string(body.size()) + "\r\n") + body);
    EXPECT_NE(answer.find("SQLV2_RESULT: NG"), std::string::npos) << answer.substr(0, 400);
    EXPECT_NE(answer.find("the request of " + std::to_string(body.size()) + " bytes is larger than the limit of " +
                          std::to_string(kLimit) + " bytes"),
              std::string::npos)
        << answer.substr(0, 400);
    // Sent in chunks, its size is not known beforehand.
    answer = exchange(head("Transfer-Encoding: chunked\r\n") + chunked(body));
    // With chunked framing the size is unknown when refused, so the message gives only the limit.
    EXPECT_NE(answer.find("the request is larger than the limit of " + std::to_string(kLimit) + " bytes"),
              std::string::npos)
        << answer.substr(0, 400);
    // Neither framing may have inserted the row.
    EXPECT_EQ(usageRows("oversized"), 0);
}

TEST_F(HostileClients, ALongStatementIsStoppedByTheTimeLimit)
{
    // A second server whose time limit is one second, so the endless query below is stopped
    // quickly.
    const auto quick =
        makertest::startServer(testsupport::freshFolder("time-limit").toStdString(), kLimit, std::chrono::seconds(1));
    auto c = client(quick->port());
    // The recursive common table expression has no stop condition, so the count never finishes on
    // its own.
    const auto [result, body] =
        query(*c, "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N) SELECT count(*) FROM N");
    EXPECT_EQ(result, "NG");
    EXPECT_NE(body.find("took longer than 1 s and was stopped"), std::string::npos) << body;
    // The same client connection then gets OK, which shows that the stopped statement released the
    // database.
    EXPECT_EQ(query(*c, "SELECT 1 ONE FROM DUAL").first, "OK");
}

// Each idle connection says nothing; each slow one has sent part of a head.
class IdleConnections : public HostileClients, public ::testing::WithParamInterface<int> {};

// Opens the given number of connections and leaves them idle or half-sent, then checks that a
// fresh plain client and a fresh TLS client are still answered on the same port.
TEST_P(IdleConnections, DoNotLockOutAFreshClient)
{
    const int count = GetParam();
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    // Both ends of every connection live in this process.
    const rlim_t needed = static_cast<rlim_t>(2 * count + 128);
    // The limit is raised only as far as the hard limit allows. For 200 connections, 2 × 200 + 128
    // = 528 descriptors are needed.
    if (files.rlim_cur < needed && files.rlim_max >= needed) {
        files.rlim_cur = needed;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < needed)
        GTEST_SKIP() << "the descriptor limit " << files.rlim_cur << " is below " << needed;

    // Even connections send nothing. Odd ones split in two: i % 4 == 1 sends a request line and
    // Host header with no ending blank line, and i % 4 == 3 sends just "P". For 70 connections
    // that is 35 silent, 18 with a partial head and 17 with one byte.
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
        const int fd = connectToServer();
        ASSERT_GE(fd, 0);
        open.push_back(fd);
        if (i % 2 == 1) {
            const std::string part = i % 4 == 1 ? "POST /cgi-bin/SQLV3.EXE/Query HTTP/1.1\r\nHost: x\r\n" : "P";
            ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
        }
    }
    auto c = client();
    const auto [result, body] = query(*c, "SELECT 1 ONE FROM DUAL");
    EXPECT_EQ(result, "OK") << body;
    // TLS is verified against the server's own test CA, on the port the plain client used.
    httplib::Client tls("https://localhost:" + std::to_string(server->port()));
    tls.set_ca_cert_path(server->certificates().caCert.c_str());
    tls.enable_server_certificate_verification(true);
    tls.set_connection_timeout(5);
    tls.set_read_timeout(10);
    auto res = tls.Post("/cgi-bin/SQLV3.EXE/Query", "ASSY\x08SELECT 1 ONE FROM DUAL", "application/octet-stream");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->get_header_value("SQLV2_RESULT"), "OK");
    for (int fd : open)
        ::close(fd);
}

// Zero is the baseline with no idle connections at all.
INSTANTIATE_TEST_SUITE_P(Counts, IdleConnections, ::testing::Values(0, 70, 200));

} // namespace
