/*
 * Runs the SQL session against a locally started maker server over TLS, checking a read, an insert
 * with a quoted name and how failures come back. SetUp gives each test a fresh data folder and a
 * started server, and TearDown closes the session before stopping the server. Each test opens the
 * session itself with settings built for a chosen port, so one test can reopen it against a port
 * where nothing listens.
 */
#include "maker/server/MakerServer.h"
#include "shared/sql/RemdbSql.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The session against the stand-in server over TLS, as the top window's
// start-up work uses it.
class ServerSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        maker::MakerServer::Options options;
        options.dataDir = testsupport::freshFolder("maker").toStdString();
        server = std::make_unique<maker::MakerServer>(options);
        server->start();
    }
    void TearDown() override
    {
        // The session is closed before the server stops; the second test has already closed and
        // reopened it by this point.
        session.close();
        server->stop();
    }
    // Host is loopback with the given port, and the CA file is the one the running server reports,
    // so verification goes through that CA even when the port is wrong.
    TRemoteSessionSettings settings(int port) const
    {
        TRemoteSessionSettings s;
        s.Host = QStringLiteral("127.0.0.1:%1").arg(port);
        s.CAFile = QString::fromStdString(server->certificates().caCert);
        return s;
    }

    std::unique_ptr<maker::MakerServer> server;
    TRemdbSql session;
};

TEST_F(ServerSessionTest, ReadsTheControlTableAndInsertsTheUsageRow)
{
    session.open(settings(server->port()));
    const auto control = session.execute({"SELECT VANTA_START, EC70_START FROM APCONTROL WHERE ROWNUM = 1"},
                                         {{"VANTA_START", "EC70_START"}});
    ASSERT_EQ(control.size(), 1u);
    ASSERT_EQ(control[0].Rows.size(), 1);
    EXPECT_EQ(control[0].value(0, "EC70_START"), "1");

    // The doubled quote in 'o''neil' is SQL escaping; the read below expects it back as o'neil.
    session.execute({"Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES "
                     "(10001, '', 'o''neil', '0', '1900', '1900')"},
                    {});
    const auto rows = session.execute({"SELECT LOGINID, SYSVER FROM BRIXO_USER_UPDATE WHERE CST_CD = 10001"},
                                      {{"LOGINID", "SYSVER"}});
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].Rows.size(), 1);
    EXPECT_EQ(rows[0].Rows[0], (QStringList{"o'neil", "1900"}));
}

TEST_F(ServerSessionTest, FailuresComeBackAsErrorsWithTheLibrarysMessage)
{
    session.open(settings(server->port()));
    try {
        session.execute({"SELECT NOPE FROM NO_SUCH_TABLE"}, {{"NOPE"}});
        FAIL() << "no error";
    } catch (const RemoteSqlError &e) {
        // Only a non-empty message is required, since its wording comes from the library.
        EXPECT_STRNE(e.what(), "");
    }
    session.close();

    // Nobody listens on port 1: the connection fails, nothing hangs.
    session.open(settings(1));
    EXPECT_THROW(session.execute({"SELECT VANTA_START FROM APCONTROL"}, {{"VANTA_START"}}), RemoteSqlError);
}

} // namespace
