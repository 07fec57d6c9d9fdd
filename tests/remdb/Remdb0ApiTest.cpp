// The C exports end to end against the stand-in over HTTP and HTTPS.
#include "platform/AnsiCodec.h"
#include "remdb/Remdb0.h"
#include "tests/remdb/StandIn.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestHttpServer.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <thread>

using remdbtest::lastError;
using remdbtest::valueOf;

namespace {

// Each test connects afresh, with SSL off or on by parameter, and tears the client down
// afterwards, so no state passes between tests.
class Remdb0Api : public remdbtest::StandInSuite, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { connect(GetParam()); }
    void TearDown() override { _Remdb0_Terminate(); }

    void connect(bool ssl)
    {
        // The SID is given in lower case and accepted. Any error from the setters fails the test
        // before it starts.
        _Remdb0_Initialize();
        _Remdb0_SetHost(host().c_str());
        _Remdb0_SetSID("assy");
        _Remdb0_SetProgress(0);
        _Remdb0_SetEnableSSL(ssl ? 1 : 0);
        _Remdb0_SetCAFile(caFile().c_str());
        ASSERT_EQ(lastError(), "");
    }

    // Clears the pending lines first, so each query sends exactly the lines given.
    static void query(std::initializer_list<const char *> lines)
    {
        _Remdb0_ClearSQL();
        for (const char *line : lines)
            _Remdb0_AppendSQL(line);
        _Remdb0_Execute();
    }

    // Values of one field, read row by row the way the programs do.
    static std::vector<std::string> column(int rs, const char *field)
    {
        std::vector<std::string> out;
        // The error check is needed to stop the loop: with a bad record-set index IsEof answers
        // false and sets the error, so the loop would never end.
        while (!_Remdb0_IsEof(rs) && !_Remdb0_GetLastError()) {
            out.push_back(valueOf(rs, field));
            _Remdb0_MoveNext(rs);
        }
        return out;
    }

    static std::string writeFile(const std::string &bytes)
    {
        // Each call gets a fresh folder, so a file from an earlier test is never read by mistake.
        const std::string path = testsupport::freshFolder("upload").toStdString() + "/drawing.bin";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_P(Remdb0Api, ReadsEveryRecordSetRowByRow)
{
    // Two statements give two record sets, numbered 0 and 1. The spaces around the first line are
    // trimmed before sending.
    query({"  SELECT 'a' NAME, 1 N FROM DUAL UNION ALL SELECT 'b', 2 FROM DUAL ORDER BY 2  ",
           "SELECT '\x93\xfa\x96\x7b' WORD FROM DUAL"});
    ASSERT_EQ(lastError(), "");
    EXPECT_EQ(_Remdb0_GetRecordCount(0), 2);
    // The field name is matched in lower case, and reading moves the cursor to the end.
    EXPECT_EQ(column(0, "name"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(_Remdb0_IsEof(0));
    EXPECT_EQ(valueOf(0, "NO_SUCH_FIELD"), ""); // at the end no name is checked
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(column(1, "WORD"), (std::vector<std::string>{"\x93\xfa\x96\x7b"})); // CP932 of 日本
    EXPECT_EQ(_Remdb0_GetFieldCount(1), 1);
}

TEST_P(Remdb0Api, AFailingStatementIsTheLastErrorAndEmptiesThePendingLines)
{
    query({"SELECT 'kept' V FROM DUAL"});
    ASSERT_EQ(lastError(), "");
    query({"SELECT A FROM NO_SUCH_TABLE"});
    // The error text contains the server's complaint, which names the table.
    EXPECT_NE(lastError().find("NO_SUCH_TABLE"), std::string::npos) << lastError();
    EXPECT_EQ(valueOf(0, "V"), "kept"); // the previous answer stays readable

    _Remdb0_AppendSQL("SELECT 1 ONE FROM DUAL"); // no clear: the failed lines are gone
    _Remdb0_Execute();
    ASSERT_EQ(lastError(), "");
    EXPECT_EQ(valueOf(0, "ONE"), "1");
    EXPECT_FALSE(_Remdb0_IsEof(1));
    // Only record set 0 exists, so asking for set 1 fails with the index in the message, and IsEof
    // answers false.
    EXPECT_EQ(lastError(), "List index out of bounds (1)");
    EXPECT_EQ(_Remdb0_GetRecordCount(0), 1); // the next good call clears the error
    EXPECT_EQ(lastError(), "");
}

TEST_P(Remdb0Api, AnUploadReadsBackAsTheSameBytes)
{
    std::string drawing;
    // 50000 bytes of a repeating pattern with byte values from 0 to 250, so the round trip covers
    // binary data.
    for (int i = 0; i < 50000; ++i)
        drawing += char((i * 7919) % 251);
    const std::string path = writeFile(drawing);
    // The counts passed below are highest indices: 0 sends only DRAW_KIND=4, so NOT_SENT never
    // reaches the server.
    const char *names[] = {"DRAW_KIND", "NOT_SENT"};
    const char *values[] = {"4"};
    // The uncompressed upload is read back with GetValueAsBinary and the compressed one with
    // GetDrawData. Each returns a buffer that the caller frees with _Remdb0_Free.
    _Remdb0_UpdDrawDataNonCmpress("BRIXO_ER_DETAIL", "SEQ = 1", names, 0, values, 0, "DRAWDATA", path.c_str());
    ASSERT_EQ(lastError(), "");
    _Remdb0_UpdateDrawData("BRIXO_DRAWH", "SEQH = 1", names, 0, values, 0, "CHANGEDATA", path.c_str());
    ASSERT_EQ(lastError(), "");

    query({"SELECT DRAW_KIND, DRAWDATA FROM BRIXO_ER_DETAIL WHERE SEQ = 1",
           "SELECT CHANGEDATA FROM BRIXO_DRAWH WHERE SEQH = 1"});
    ASSERT_EQ(lastError(), "");
    EXPECT_EQ(valueOf(0, "DRAW_KIND"), "4");
    void *raw = nullptr;
    const int rawSize = _Remdb0_GetValueAsBinary(0, "DRAWDATA", &raw);
    ASSERT_EQ(std::string(static_cast<char *>(raw), std::size_t(rawSize)), drawing);
    _Remdb0_Free(raw);
    void *packed = nullptr;
    const int packedSize = _Remdb0_GetDrawData(1, "CHANGEDATA", &packed);
    ASSERT_EQ(std::string(static_cast<char *>(packed), std::size_t(packedSize)), drawing);
    _Remdb0_Free(packed);

    // More names than values: refused before anything is sent.
    _Remdb0_UpdDrawDataNonCmpress("BRIXO_ER_DETAIL", "SEQ = 1", names, 1, values, 0, "DRAWDATA", path.c_str());
    EXPECT_EQ(lastError(), "upload: 1 values for 2 names");
}

TEST_P(Remdb0Api, AMissingUploadFileFailsBeforeSending)
{
    // Null arrays with -1 send no values. The missing file is reported with the system's reason.
    _Remdb0_UpdateDrawData("BRIXO_DRAWH", "SEQH = 1", nullptr, -1, nullptr, -1, "CHANGEDATA", "/no/such/file");
    EXPECT_EQ(lastError(), "Cannot open file \"/no/such/file\". No such file or directory");
}

TEST_P(Remdb0Api, TheProgressWindowShowsWhileTheRequestRuns)
{
    _Remdb0_SetProgress(1);
    QString seen;
    // A zero timer fires only when the event loop runs, which happens inside Execute while the
    // request is pending. It then records the title of the progress window if that window is
    // visible.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "frmSQLPrg" && w->isVisible())
                seen = w->windowTitle();
        }
    });
    query({"SELECT 1 ONE FROM DUAL"});
    ASSERT_EQ(lastError(), "");
    EXPECT_EQ(seen, QStringLiteral("処理中..."));
    // Delivering pending deletions first lets the check see whether the window was freed after the
    // request, not merely hidden.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmSQLPrg") << "the window outlived its request";
}

// Names the cases http and https.
INSTANTIATE_TEST_SUITE_P(Scheme, Remdb0Api, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "https" : "http"; });

class Remdb0Lifecycle : public remdbtest::StandInSuite {};

TEST_F(Remdb0Lifecycle, CallsWithoutAClientSetTheLastError)
{
    // Before Initialize each call only sets the error, and counts read as 0.
    _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
    EXPECT_EQ(lastError(), "Remdb0 is not initialised");
    EXPECT_EQ(_Remdb0_GetRecordCount(0), 0);
    EXPECT_TRUE(_Remdb0_GetLastError());

    _Remdb0_Initialize();
    _Remdb0_Initialize(); // the second replaces the first
    EXPECT_EQ(lastError(), "");
    _Remdb0_SetSID("orcl");
    _Remdb0_SetSID("nonsense"); // kept, and no error
    EXPECT_EQ(lastError(), "");
    _Remdb0_SetHost(host().c_str());
    _Remdb0_SetEnableSSL(0);
    _Remdb0_SetProgress(0);
    _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
    // The error names ORCL, so the earlier valid SID stayed in force and the unknown one was
    // ignored.
    _Remdb0_Execute();
    EXPECT_NE(lastError().find("ORCL"), std::string::npos) << lastError(); // the stand-in serves ASSY only
    _Remdb0_Terminate();
    // After Terminate the client is gone, and calls fail as they did before Initialize.
    _Remdb0_Execute();
    EXPECT_EQ(lastError(), "Remdb0 is not initialised");
}

TEST_F(Remdb0Lifecycle, TransportFailuresBecomeTheLastError)
{
    _Remdb0_Initialize();
    _Remdb0_SetProgress(0);
    _Remdb0_SetHost(host().c_str());
    // No SSL setting has been made, so this query goes over HTTPS, the default, and fails on the
    // certificate.
    _Remdb0_SetCAFile(""); // the test CA is not trusted
    _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
    _Remdb0_Execute();
    EXPECT_NE(lastError().find("certificate"), std::string::npos) << lastError();

    // The silent server accepts connections but never answers, so only the timeouts end the call.
    // Setting them to 0 afterwards clears them for the next part.
    testsupport::SilentTcpServer silent;
    _Remdb0_SetTimeouts(1, 1);
    _Remdb0_SetEnableSSL(0);
    _Remdb0_SetHost(("127.0.0.1:" + std::to_string(silent.port())).c_str());
    _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
    _Remdb0_Execute();
    EXPECT_NE(lastError().find("timed out"), std::string::npos) << lastError();
    _Remdb0_SetTimeouts(0, 0);

    testsupport::TestHttpServer plain;
    plain.routes().Post("/cgi-bin/SQLV3.EXE/Query",
                        [](const httplib::Request &, httplib::Response &res) { res.status = 500; });
    plain.start();
    _Remdb0_SetHost(("127.0.0.1:" + std::to_string(plain.port())).c_str());
    // No line is appended because the failed call emptied the pending lines. The request is still
    // sent, and the status 500 appears in the error.
    _Remdb0_Execute();
    EXPECT_NE(lastError().find("500"), std::string::npos) << lastError();
    _Remdb0_Terminate();
}

// The host's stop: a call that hangs on a server that never answers ends as
// soon as the flag is set (from another thread here, from the stop signal's
// handler in the program), with its own code; later calls end at once until
// the flag is cleared.
TEST_F(Remdb0Lifecycle, ACancelEndsTheRunningCallWithItsOwnCode)
{
    // Runs once without and once with the progress window, so cancelling is checked both ways.
    for (const int progress : {0, 1}) {
        testsupport::SilentTcpServer silent;
        _Remdb0_Initialize();
        _Remdb0_SetProgress(progress);
        _Remdb0_SetEnableSSL(0);
        _Remdb0_SetTimeouts(60, 60);
        _Remdb0_SetHost(("127.0.0.1:" + std::to_string(silent.port())).c_str());
        _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
        // The stopper sets the flag after 300 ms, well inside the 60 timeouts, so only the cancel
        // can end the call.
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            _Remdb0_SetCancelled(1);
        });
        _Remdb0_Execute();
        stopper.join();
        // The cancel code differs from the ordinary error code checked further down, so callers
        // can tell a stop from a failure.
        EXPECT_EQ(_Remdb0_GetLastError(), REMDB0_CANCELLED) << lastError();
        EXPECT_EQ(platform::ansi::decode(lastError()), "通信を中止しました（プログラムの終了）"); // CP932 out

        _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
        _Remdb0_Execute();
        EXPECT_EQ(_Remdb0_GetLastError(), REMDB0_CANCELLED) << "progress " << progress;
        _Remdb0_SetCancelled(0);
        // With the flag cleared and short timeouts, the silent server again ends the call by
        // time-out.
        _Remdb0_SetTimeouts(1, 1);
        _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
        _Remdb0_Execute();
        EXPECT_EQ(_Remdb0_GetLastError(), REMDB0_ERROR) << lastError(); // the time-out again
        _Remdb0_SetTimeouts(0, 0);
        _Remdb0_Terminate();
    }
}

TEST_F(Remdb0Lifecycle, TheProxySettingAppliesToQueriesAndUploadsKeepTheSystemProxy)
{
    testsupport::CountingProxy userProxy;
    testsupport::CountingProxy systemProxy;
    // http_proxy points the system setting at the second proxy, and no_proxy is removed so that
    // setting applies to the host.
    testsupport::ScopedEnv env("http_proxy", "http://" + systemProxy.address());
    testsupport::ScopedEnv noProxy("no_proxy", std::nullopt);
    _Remdb0_Initialize();
    _Remdb0_SetProgress(0);
    _Remdb0_SetEnableSSL(0);
    // The .invalid host never resolves, so an answer can only come through a proxy. Each proxy
    // answers with "proxied" and the URL, which becomes the last error.
    _Remdb0_SetHost("sqlhost.invalid");
    _Remdb0_SetProxy("127.0.0.1", userProxy.port(), "", "");
    _Remdb0_AppendSQL("SELECT 1 FROM DUAL");
    _Remdb0_Execute();
    EXPECT_EQ(lastError(), "proxied http://sqlhost.invalid/cgi-bin/SQLV3.EXE/Query");
    // The query went through the proxy given to SetProxy.
    EXPECT_EQ(userProxy.requests(), 1);

    const std::string path = testsupport::freshFolder("upload").toStdString() + "/f.bin";
    std::ofstream(path) << "x";
    _Remdb0_UpdDrawDataNonCmpress("T", "SEQ = 1", nullptr, -1, nullptr, -1, "DATA", path.c_str());
    EXPECT_EQ(lastError(), "proxied http://sqlhost.invalid/cgi-bin/SQLV3.EXE/Draw");
    // The upload left the user proxy's count at 1 and went through the system proxy instead.
    EXPECT_EQ(userProxy.requests(), 1);
    EXPECT_EQ(systemProxy.requests(), 1);
    _Remdb0_Terminate();
}

TEST(Remdb0Library, ExportsOnlyItsOwnFunctions)
{
    QProcess nm;
    // nm lists the defined dynamic symbols as address, type and name. Lines with fewer than three
    // fields are skipped, and every name must carry the library prefix.
    nm.start("nm", {"-D", "--defined-only", REMDB0_LIBRARY});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0);
    int exports = 0;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 3)
            continue;
        EXPECT_TRUE(parts[2].startsWith("_Remdb0_")) << line.constData();
        ++exports;
    }
    // The 45 of the interface, _Remdb0_Free, _Remdb0_SetCAFile, _Remdb0_SetTimeouts and
    // _Remdb0_SetCancelled.
    EXPECT_EQ(exports, 49);
}

} // namespace
