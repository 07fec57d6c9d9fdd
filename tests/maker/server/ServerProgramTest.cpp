// The program as scripts/run starts it: first start creates the database and
// the CA, prints the port it picked, serves, and ends cleanly on SIGTERM.
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <httplib.h>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs the built program in its own process, talks to it over HTTPS, stops it with SIGTERM and
// reads what it left behind with a second run.
TEST(ServerProgram, FirstStartServesAndStopsOnTerm)
{
    // The test never creates "data", so the files checked below exist only if first start creates
    // them.
    const QString data = testsupport::freshFolder("program") + "/data";
    const QString versionFile = testsupport::freshFolder("version") + "/ver.dat";
    testsupport::writeFile(versionFile, "2100\r\n0\r\nnew\r\nNewLogin=ON\r\nHTTPS=ON\r\n");
    QProcess server;
    // Port 0 leaves the choice of port to the program; the test learns it only from the "listening
    // on" line on standard output.
    server.start(MAKER_SERVER_PROGRAM, {"--data", data, "--port", "0", "--version-file", versionFile});
    ASSERT_TRUE(server.waitForStarted(10000));
    QByteArray out;
    // A 10-second wait with no output ends the loop early, and the match below then fails showing
    // whatever was read.
    while (!out.contains('\n') && server.waitForReadyRead(10000))
        out += server.readAllStandardOutput();
    const QRegularExpressionMatch m = QRegularExpression("listening on 127\\.0\\.0\\.1:(\\d+)").match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString() << server.readAllStandardError().toStdString();
    for (const char *file : {"/maker.sqlite3", "/ca.pem", "/server.pem"})
        EXPECT_TRUE(QFile::exists(data + file)) << file;

    // The client uses the name localhost and checks the certificate against the data folder's
    // ca.pem, so the server certificate made on first start must chain to that CA.
    httplib::Client c("https://localhost:" + m.captured(1).toStdString());
    c.set_ca_cert_path((data + "/ca.pem").toStdString().c_str());
    c.enable_server_certificate_verification(true);
    auto res = c.Post("/cgi-bin/SQLV3.EXE/Query", "ASSY\x08SELECT 1 FROM DUAL", "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("SQLV2_RESULT"), "OK");
    // The site answers on the same port, from the version file it was given.
    res = c.Get("/BRIXOW/BRIXOWVerInfoV3.dat");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "2100\r\n0\r\nnew\r\nNewLogin=ON\r\nHTTPS=ON\r\n");
    // Its top answers with a home page that leads on to the site's pages.
    res = c.Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("href=\"/brixow/news/index.html\""), std::string::npos) << res->body;

    ::kill(static_cast<pid_t>(server.processId()), SIGTERM);
    // A process ended by SIGTERM's default action counts as a crash exit, so a normal exit with
    // code 0 shows the program caught the signal.
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);

    // Runs on the same folder after the server has exited; the expected "2401-0001" in the listing
    // shows that first start filled the database.
    QProcess admin;
    admin.start(MAKER_SERVER_PROGRAM, {"--data", data, "admin", "list"});
    ASSERT_TRUE(admin.waitForFinished(10000));
    EXPECT_EQ(admin.exitCode(), 0);
    EXPECT_TRUE(admin.readAllStandardOutput().contains("2401-0001"));
}

TEST(ServerProgram, RefusesBadArgumentsSayingWhy)
{
    // For the 20-digit port only the message tail is checked, so the case passes however the
    // program echoes a number too big for an integer.
    const std::pair<QStringList, const char *> kCases[] = {
        {{"--port", "0"}, "usage:"},
        {{"--data", "x", "--port", "70000"}, "--port 70000 is out of range (0 to 65535)"},
        {{"--data", "x", "--port", "99999"}, "--port 99999 is out of range (0 to 65535)"},
        {{"--data", "x", "--port", "-1"}, "--port -1 is out of range (0 to 65535)"},
        {{"--data", "x", "--port", "99999999999999999999"}, "is out of range (0 to 65535)"},
        {{"--data", "x", "--port", "80x"}, "--port \"80x\" is not a number"},
        {{"--data", "x", "--time-limit", "0"}, "--time-limit 0 is out of range (1 to 3600)"},
        {{"--data", "x", "--bogus"}, "usage:"},
    };
    for (const auto &[args, message] : kCases) {
        QProcess p;
        p.start(MAKER_SERVER_PROGRAM, args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(err.contains(message)) << args.join(' ').toStdString() << ": " << err.toStdString();
    }
}

} // namespace
