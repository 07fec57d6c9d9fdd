// Requests per second of the stand-in on loopback (HTTP and TLS, answer
// blocks decoded as a client would) against the same statements run through
// the sqlite3 C API directly, for a 1,000-row SELECT and a 100-statement
// insert request. The ratio is the cost of HTTP, the codec and the rewriter.
#include "maker/server/MakerDatabase.h"
#include "remdb/RecordSet.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kSelect = "SELECT KBN, GYOUMKBN, TOKUCD, NVSNO, LTRIM(CHUNO) CHUNO, SINACD, SCATALOG, SURYO, "
                            "NVSDAY, KAKUTEINOUKI, UPDFLG, DAYTIME_IDX FROM CHUMON20 WHERE TOKUCD = 'BENCH' ORDER BY "
                            "NVSNO";

std::string insertStatement(int i)
{
    return "Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES (" +
           std::to_string(10000 + i) + ", '10001', 'user1', '1', '200', '200')";
}

// The stand-in runs as its own program, as in use: its allocator and threads
// are its own, and this process holds only the client.
struct Fixture {
    Fixture()
    {
        char pattern[] = "/tmp/bench-sqlserver-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp");
        dir = pattern;
        const std::string data = dir + "/server";
        std::filesystem::create_directories(data);
        {
            maker::MakerDatabase seeded(data + "/maker.sqlite3");
            for (int i = 0; i < 1000; ++i)
                fill(seeded, i);
        }
        startServer(data);

        // The direct side: its own database with the same schema, settings and rows.
        {
            maker::MakerDatabase seeded(dir + "/direct.sqlite3");
            for (int i = 0; i < 1000; ++i)
                fill(seeded, i);
        }
        if (sqlite3_open((dir + "/direct.sqlite3").c_str(), &direct) != SQLITE_OK)
            throw std::runtime_error("open");
        sqlite3_exec(direct, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    }
    ~Fixture()
    {
        sqlite3_close(direct);
        if (serverPid > 0) {
            ::kill(serverPid, SIGTERM);
            ::waitpid(serverPid, nullptr, 0);
        }
        std::filesystem::remove_all(dir);
    }
    // Starts the program on a free port and reads the port and the CA file
    // from its first line.
    void startServer(const std::string &data)
    {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = MAKER_SERVER_PROGRAM;
        std::vector<std::string> args = {program, "--data", data, "--port", "0"};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&serverPid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0)
            throw std::runtime_error("cannot start " + program);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        const std::string at = "127.0.0.1:", ca = " CA ";
        const std::size_t p = line.find(at), q = line.find(ca);
        if (p == std::string::npos || q == std::string::npos)
            throw std::runtime_error("the stand-in did not start: " + line);
        port = std::stoi(line.substr(p + at.size()));
        caCert = line.substr(q + ca.size());
    }
    static void fill(maker::MakerDatabase &db, int i)
    {
        db.execTrusted("INSERT INTO CHUMON20 VALUES ('022', '8', 'BENCH', ?1, '  PO-' || ?1, 'SFJ20-' || ?1, "
                       "'SFJ20-100', 10, '20240105', '20240112', '0', '20240105093000', '110')",
                       {std::to_string(100000 + i)});
    }
    std::unique_ptr<httplib::Client> client(bool tls)
    {
        auto c = std::make_unique<httplib::Client>((tls ? "https://127.0.0.1:" : "http://127.0.0.1:") +
                                                   std::to_string(port));
        if (tls) {
            c->set_ca_cert_path(caCert.c_str());
            c->enable_server_certificate_verification(true);
        }
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true); // as libcurl does
        return c;
    }

    std::string dir;
    pid_t serverPid = -1;
    int port = 0;
    std::string caCert;
    sqlite3 *direct = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Posts one request and reads its record sets as the client library does:
// the answer's blocks into record sets, then every field of every row through
// the cursor.
std::size_t postQuery(httplib::Client &c, const std::string &body)
{
    auto res = c.Post("/cgi-bin/SQLV3.EXE/Query", body, "application/octet-stream");
    if (!res || res->get_header_value("SQLV2_RESULT") != "OK")
        throw std::runtime_error("request failed");
    remdb::ResponseHeaders headers;
    for (const auto &[name, value] : res->headers)
        headers.add(name, value);
    std::vector<std::unique_ptr<remdb::TSQLRS>> sets;
    remdb::readRecordSets(headers, res->body, sets);
    std::size_t bytes = 0;
    for (const auto &set : sets) {
        if (set->GetRecordCount() < 0)
            continue;
        std::vector<std::string> names;
        for (int f = 0; f < set->GetFieldCount(); ++f)
            names.push_back(set->GetFieldName(f));
        for (; !set->IsEof(); set->MoveNext()) {
            for (const std::string &name : names)
                bytes += set->ValueView(name).size();
        }
    }
    return bytes;
}

void BM_Select1000_Server(benchmark::State &state)
{
    auto c = fixture().client(state.range(0) != 0);
    const std::string body = "ASSY\x08" + kSelect;
    for (auto _ : state)
        benchmark::DoNotOptimize(postQuery(*c, body));
    state.SetItemsProcessed(state.iterations());
}

void BM_Select1000_Direct(benchmark::State &state)
{
    sqlite3 *db = fixture().direct;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, kSelect.c_str(), -1, &st, nullptr);
        std::size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int col = 0; col < sqlite3_column_count(st); ++col) {
                sqlite3_column_text(st, col);
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, col));
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Insert100_Server(benchmark::State &state)
{
    auto c = fixture().client(state.range(0) != 0);
    std::string body = "ASSY";
    for (int i = 0; i < 100; ++i)
        body += "\x08" + insertStatement(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(postQuery(*c, body));
    state.SetItemsProcessed(state.iterations());
}

void BM_Insert100_Direct(benchmark::State &state)
{
    sqlite3 *db = fixture().direct;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 100; ++i) {
            sqlite3_stmt *st = nullptr;
            const std::string sql = insertStatement(i);
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations());
}

// The server works on its own thread: wall-clock time is what counts.
BENCHMARK(BM_Select1000_Server)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Select1000_Direct)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert100_Server)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert100_Direct)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
