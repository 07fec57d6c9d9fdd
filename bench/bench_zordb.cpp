// Prices of 100 parts in one call of the order database manager against the
// stand-in server over TLS on loopback: the whole operation's time, and the
// statements and requests it sends (counters "statements" and "requests").
#include "maker/server/MakerServer.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/NowUserInfo.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

// The loaded handler is discarded, so the manager gets a browser to bind without any page loading.
class NullBrowser : public IBrowserHost {
public:
    void setLoadedHandler(std::function<void(const QString &)>) override {}
};

// Passes every request on and counts what goes over the wire.
class CountingSql : public TRemoteSql {
public:
    explicit CountingSql(TRemoteSql &inner) : inner_(inner) {}
    void open(const TRemoteSessionSettings &s) override { inner_.open(s); }
    void close() override { inner_.close(); }
    // One call is one request however many statements it carries: a batch of 3 adds 1 request and
    // 3 statements.
    std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) override
    {
        ++requests;
        this->statements += statements.size();
        return inner_.execute(statements, fields);
    }
    // A binary read adds one request and one statement.
    std::optional<QByteArray> readBinary(const QString &statement, const QString &field) override
    {
        ++requests;
        ++statements;
        return inner_.readBinary(statement, field);
    }
    // An upload adds a request but no statement.
    void upload(const TRemoteUpload &u) override
    {
        ++requests;
        inner_.upload(u);
    }
    long requests = 0;
    long statements = 0;

private:
    // Held by reference: session must outlive this object, and it is declared before counting.
    TRemoteSql &inner_;
};

// The server keeps its data in the temporary folder and is started before the session opens
// against its port.
void BM_PriceHundredParts(benchmark::State &state)
{
    QTemporaryDir dir;
    maker::MakerServer::Options options;
    options.dataDir = dir.filePath("server").toStdString();
    maker::MakerServer server(options);
    server.start();
    TRemdbSql session;
    TRemoteSessionSettings settings;
    settings.Host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    // The session trusts the server's own CA, so TLS on loopback verifies.
    settings.CAFile = QString::fromStdString(server.certificates().caCert);
    session.open(settings);
    CountingSql counting(session);
    TNowUserInfo user;
    user.CST_NO = QStringLiteral("10001");
    TZorDBManContext context;
    context.Sql = &counting;
    context.User = &user;
    NullBrowser browser;

    // 100 files, each with one part. Part i is coded "SFJ" (10 + i % 20) "-" (50 + i): i = 25
    // gives "SFJ15-75".
    brixo::TOrunFILERec files(100);
    for (int i = 0; i < 100; ++i) {
        files[std::size_t(i)].Parts.resize(1);
        files[std::size_t(i)].Parts.front().sinacd.setText(QStringLiteral("SFJ%1-%2").arg(10 + i % 20).arg(50 + i));
    }
    long runs = 0;
    for (auto _ : state) {
        // A new manager each iteration, with the browser bound before the price call.
        TZorDBMan man(context);
        man.BindBrowser(&browser);
        QString msg;
        // A non-zero result stops the benchmark with the returned message. runs counts only calls
        // that succeeded.
        if (man.CalcPriceAtWeb(1, files, msg) != 0) {
            state.SkipWithError(msg.toStdString().c_str());
            break;
        }
        ++runs;
    }
    // Counts are averaged per successful run; the guard avoids dividing by zero when the first
    // call failed.
    if (runs > 0) {
        state.counters["statements"] = double(counting.statements) / double(runs);
        state.counters["requests"] = double(counting.requests) / double(runs);
    }
    // The session is closed before its server is stopped.
    session.close();
    server.stop();
}
BENCHMARK(BM_PriceHundredParts)->Unit(benchmark::kMillisecond);

} // namespace
