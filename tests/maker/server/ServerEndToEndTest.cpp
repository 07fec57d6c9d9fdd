// The stand-in end to end on a free loopback port: plain HTTP and TLS on the
// one port, with real clients that verify the server against the test CA.
#include "maker/server/MakerServer.h"
#include "platform/AnsiCodec.h"
#include "remdb/Base64.h"
#include "remdb/DrawCommand.h"
#include "remdb/RowStream.h"
#include "remdb/Zlib.h"
#include "tests/maker/server/MakerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kServerEndToEndLimit = 1u << 20;

// A decoded answer: the record sets when the result is OK, otherwise the message.
struct Answer {
    std::string result;  // SQLV2_RESULT
    std::string message; // body of a failure, UTF-8
    std::vector<maker::RecordSet> sets;
};

class ServerEndToEnd : public ::testing::Test {
protected:
    // dataDir is kept so that a test can inspect the files the server writes there.
    static void SetUpTestSuite()
    {
        dataDir = testsupport::freshFolder("maker-server").toStdString();
        server = makertest::startServer(dataDir, kServerEndToEndLimit);
    }
    static void TearDownTestSuite() { server.reset(); }

    // HTTPS clients trust only the server's test CA and check its certificate. The host parameter
    // lets a test connect by the name localhost instead of the address.
    static std::unique_ptr<httplib::Client> client(const std::string &scheme, const std::string &host = "127.0.0.1")
    {
        auto c = std::make_unique<httplib::Client>(scheme + "://" + host + ":" + std::to_string(server->port()));
        if (scheme == "https") {
            c->set_ca_cert_path(server->certificates().caCert.c_str());
            c->enable_server_certificate_verification(true);
        }
        c->set_connection_timeout(10);
        c->set_read_timeout(20);
        return c;
    }

    // Posts to the named SQLV3.EXE action and splits an OK body into record sets. Every answer
    // must have status 200, and success or failure shows only in SQLV2_RESULT.
    static Answer post(httplib::Client &c, const std::string &path, const std::string &body)
    {
        Answer a;
        auto res = c.Post(("/cgi-bin/SQLV3.EXE/" + path).c_str(), body, "application/octet-stream");
        if (!res) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(res.error());
            return a;
        }
        EXPECT_EQ(res->status, 200);
        a.result = res->get_header_value("SQLV2_RESULT");
        if (a.result != "OK") {
            // Failure text arrives in the ANSI code page and is turned into UTF-8 so it can be
            // compared with string literals.
            a.message = platform::ansi::decode(res->body);
            return a;
        }
        // SQLV2_NUM gives the number of sets, and SQLV2_RS1, SQLV2_RS2, … give their byte lengths
        // in order. With lengths 40 and 25, the sets are bytes [0, 40) and [40, 65), and the body
        // must be exactly 65 bytes.
        const int n = std::stoi(res->get_header_value("SQLV2_NUM"));
        std::size_t pos = 0;
        for (int i = 1; i <= n; ++i) {
            const std::size_t length = std::stoul(res->get_header_value(("SQLV2_RS" + std::to_string(i)).c_str()));
            a.sets.push_back(remdb::decodeRecordSetBlock(std::string_view(res->body).substr(pos, length)));
            pos += length;
        }
        EXPECT_EQ(pos, res->body.size());
        return a;
    }

    // Builds a Query body: the system id, then each statement after a 0x08 byte. encodeStrict is
    // used so that a statement that cannot be encoded is not sent in a changed form.
    static std::string query(const std::vector<std::string> &statements, const std::string &system = "ASSY")
    {
        std::string body = system;
        for (const std::string &s : statements)
            body += "\x08" + platform::ansi::encodeStrict(s);
        return body;
    }

    static inline std::string dataDir;
    static inline std::unique_ptr<maker::MakerServer> server;
};

class Schemes : public ServerEndToEnd, public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(Schemes, AnswersAGoodQuery)
{
    auto c = client(GetParam().first, GetParam().second);
    // The insert returns no record set, so three statements give two sets. The first and third
    // statements also need the ROWNUM and @LINK_CHAIN rewrites.
    const Answer a =
        post(*c, "Query",
             query({"SELECT VANTA_START, EC70_START FROM APCONTROL WHERE ROWNUM = 1",
                    "Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) "
                    "VALUES (10001, '10001', 'user1', '1', '200', '200')",
                    "Select CUSTOMER_CODE TOKUCD, NTV_USER_NAME ID_NAME_KANJ from NV_USER_MST@LINK_CHAIN "
                    "where SUBSIDIARY_CODE = 'NJP' AND LOGINID = 'user1'"}));
    ASSERT_EQ(a.result, "OK") << a.message;
    ASSERT_EQ(a.sets.size(), 2u);
    EXPECT_EQ(a.sets[0], (maker::RecordSet{{"VANTA_START", "EC70_START"}, {"1", "1"}}));
    EXPECT_EQ(a.sets[1], (maker::RecordSet{{"TOKUCD", "ID_NAME_KANJ"}, {"C00001", "山田 太郎"}}));
}

// The scheme alone would repeat "https", so the index is added to make the case names unique.
INSTANTIATE_TEST_SUITE_P(OnePort, Schemes,
                         ::testing::Values(std::pair{"http", "127.0.0.1"}, std::pair{"https", "127.0.0.1"},
                                           std::pair{"https", "localhost"}),
                         [](const auto &info) { return info.param.first + "_" + std::to_string(info.index); });

TEST_F(ServerEndToEnd, AFailingStatementRollsBackItsRequest)
{
    auto c = client("https");
    const std::string count = "SELECT count(*) N FROM BRIXO_USER_UPDATE";
    const Answer before = post(*c, "Query", query({count}));
    // The first statement succeeds, and only the second fails.
    const Answer failed = post(
        *c, "Query", query({"Insert into BRIXO_USER_UPDATE (CST_CD) VALUES (1)", "UPDATE NO_SUCH_TABLE SET A = 1"}));
    EXPECT_EQ(failed.result, "NG");
    EXPECT_EQ(failed.message, "statement 2: no such table: NO_SUCH_TABLE");
    const Answer after = post(*c, "Query", query({count}));
    ASSERT_EQ(after.sets.size(), 1u);
    // The count is unchanged, so the successful insert was undone along with the failing request.
    EXPECT_EQ(after.sets, before.sets);
}

struct BadRequest {
    const char *name;
    const char *path;
    std::string body;
    std::string message;
};

class BadRequests : public ServerEndToEnd, public ::testing::WithParamInterface<BadRequest> {};

// After each refusal, the same client must still get an answer to a good query, so no bad request
// leaves the server or the connection unusable.
TEST_P(BadRequests, FailWithAMessageAndTheServerGoesOn)
{
    auto c = client("http");
    const Answer a = post(*c, GetParam().path, GetParam().body);
    EXPECT_EQ(a.result, "NG");
    EXPECT_NE(a.message.find(GetParam().message), std::string::npos) << a.message;
    EXPECT_EQ(post(*c, "Query", query({"SELECT 1 ONE FROM DUAL"})).result, "OK");
}

// The "too_large" message counts the whole body: "ASSY", 0x08 and "SELECT '" are 13 bytes and "'
// FROM DUAL" is 11, so the body is the limit plus 24 bytes.
INSTANTIATE_TEST_SUITE_P(
    Input, BadRequests,
    ::testing::Values(BadRequest{"attach", "Query",
                                 "ASSY\x08"
                                 "ATTACH DATABASE 'x.db' AS x",
                                 "ATTACH and DETACH are not allowed"},
                      BadRequest{"pragma", "Query", "ASSY\x08PRAGMA writable_schema = ON", "PRAGMA is not allowed"},
                      BadRequest{"not_shift_jis", "Query", "ASSY\x08SELECT 1 FROM DUAL\x08SELECT '\x81' FROM DUAL",
                                 "line 2 is not Shift-JIS text"},
                      BadRequest{"unknown_system", "Query", "XYZ\x08SELECT 1 FROM DUAL", "unknown system id \"XYZ\""},
                      BadRequest{"other_system", "Query", "ORCL\x08SELECT 1 FROM DUAL", "ORCL is not served here"},
                      BadRequest{"wrong_type", "Query", "ASSY\x08SELECT TO_CHAR('tomorrow', 'YYYY') FROM DUAL",
                                 "TO_CHAR: 'tomorrow' is not a date"},
                      BadRequest{"too_large", "Query",
                                 "ASSY\x08SELECT '" + std::string(kServerEndToEndLimit, 'x') + "' FROM DUAL",
                                 "the request of " + std::to_string(kServerEndToEndLimit + 24) +
                                     " bytes is larger than the limit of 1048576 bytes"},
                      BadRequest{"account_insert", "Query",
                                 "ASSY\x08INSERT INTO NV_ACCOUNT_MST VALUES ('NJP', '10009', 'x')",
                                 "statement 1: clients may not insert into the table NV_ACCOUNT_MST"},
                      BadRequest{"damaged_upload", "Draw", "not zlib at all", "the upload body is damaged"},
                      BadRequest{"upload_criteria", "Draw",
                                 [] {
                                     // A draw command whose criteria are not a single NAME =
                                     // number comparison, so the server must refuse the upload.
                                     remdb::DrawCommand c;
                                     c.kind = 2;
                                     c.tableName = "BRIXO_ER_DETAIL";
                                     c.criteria = "1 = 1";
                                     c.addValue("DRAW_KIND", "2");
                                     return remdb::encodeDrawBody({c});
                                 }(),
                                 "not of the form NAME = number"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ServerEndToEnd, AnUploadReadsBackAsTheSameBytes)
{
    std::string drawing;
    // 70000 bytes with values from 0 to 250 that vary from byte to byte, built the same way on
    // every run.
    for (int i = 0; i < 70000; ++i)
        drawing += static_cast<char>((i * 7919) % 251);
    auto c = client("https");

    remdb::DrawCommand raw; // as an uncompressed request drawing
    raw.kind = 2;
    raw.tableName = "BRIXO_ER_DETAIL";
    raw.criteria = "SEQ = 1";
    raw.addValue("DRAW_KIND", "4");
    raw.addFile("DRAWDATA", drawing, false);
    remdb::DrawCommand packed; // as a compressed drawing header
    packed.kind = 2;
    packed.tableName = "BRIXO_DRAWH";
    packed.criteria = "SEQH = 1";
    packed.addValue("DRAW_KIND", "2");
    packed.addFile("CHANGEDATA", drawing, true);
    // Each command goes in its own Draw request, and both must succeed before reading back.
    for (const remdb::DrawCommand &cmd : {raw, packed}) {
        const Answer up = post(*c, "Draw", remdb::encodeDrawBody({cmd}));
        ASSERT_EQ(up.result, "OK") << up.message;
    }

    const Answer a = post(*c, "Query",
                          query({"SELECT DRAW_KIND, DRAWDATA FROM BRIXO_ER_DETAIL WHERE SEQ = 1",
                                 "SELECT DRAW_KIND, CHANGEDATA FROM BRIXO_DRAWH WHERE SEQH = 1"}));
    // Data columns come back as base64 text. DRAWDATA decodes straight to the bytes, while
    // CHANGEDATA still has to be inflated, because it was stored compressed.
    ASSERT_EQ(a.sets.size(), 2u) << a.message;
    EXPECT_EQ(makertest::value(a.sets[0], "DRAW_KIND"), "4");
    EXPECT_EQ(remdb::base64Decode(makertest::value(a.sets[0], "DRAWDATA")), drawing);
    EXPECT_EQ(remdb::zlibInflate(remdb::base64Decode(makertest::value(a.sets[1], "CHANGEDATA"))), drawing);
}

TEST_F(ServerEndToEnd, TlsClientWithoutTheTestCaRefusesTheServer)
{
    httplib::Client c("https://127.0.0.1:" + std::to_string(server->port()));
    // A CA path with no file behind it means the server's certificate cannot be verified, so the
    // TLS handshake must fail and no response is returned.
    c.set_ca_cert_path("/nonexistent-ca.pem");
    c.enable_server_certificate_verification(true);
    c.set_connection_timeout(10);
    auto res = c.Post("/cgi-bin/SQLV3.EXE/Query", query({"SELECT 1 FROM DUAL"}), "application/octet-stream");
    EXPECT_FALSE(res);
}

TEST_F(ServerEndToEnd, AnIdleConnectionDoesNotHoldUpRequests)
{
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    // The head has no ending blank line, so the server waits on this connection for more.
    const std::string partial = "POST /cgi-bin/SQLV3.EXE/Query HTTP/1.1\r\nHost: x\r\n";
    ASSERT_EQ(::send(idle, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));
    auto c = client("http");
    EXPECT_EQ(post(*c, "Query", query({"SELECT 1 ONE FROM DUAL"})).result, "OK");
    ::close(idle);
}

TEST_F(ServerEndToEnd, KeysArePrivateAndTheLogMasksPasswords)
{
    auto c = client("http");
    // The call must succeed before its log line is checked, so the log entry is known to exist.
    EXPECT_EQ(post(*c, "Query", query({"SELECT ASSY_AUTH('user1', 'topsecret-pw')"})).result, "OK");
    struct stat st {};
    for (const char *key : {"/ca.key", "/server.key", "/account.key", "/requests.log"}) {
        ASSERT_EQ(::stat((dataDir + key).c_str(), &st), 0) << key;
        // Only the owner may read or write the keys and the request log; group and others get no
        // bits at all.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << key;
    }
    std::ifstream log(dataDir + "/requests.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().find("topsecret-pw"), std::string::npos);
    // The statement is logged with both arguments masked, not left out of the log.
    EXPECT_NE(text.str().find("SELECT ASSY_AUTH('***', '***')"), std::string::npos);
}

} // namespace
