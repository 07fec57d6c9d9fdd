// The program's SQL road over the real library: the data module opens the
// session from its settings, and the status logs in against the stand-in
// over HTTPS.
#include "platform/ScriptedUserInterface.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/CommData.h"
#include "shared/status/CommSwitches.h"
#include "shared/status/WorkStatus.h"
#include "tests/remdb/StandIn.h"
#include "tests/support/DataModuleFolders.h"
#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QTcpServer>

namespace {

class RemdbSqlStandIn : public remdbtest::StandInSuite {
protected:
    // A data module whose Control.ini points at the stand-in.
    std::unique_ptr<TCommDataM> dataModule(const QByteArray &extraControl = {})
    {
        const QString root = testsupport::freshFolder("dm");
        TCommDataOptions options = testsupport::dataModuleFolders(root);
        options.Sql = &sql;
        testsupport::writeFile(options.UserFolder + "/BrixoW.ini", "[SETTING]\r\nMOVE_DONE=1\r\n");
        testsupport::writeFile(options.UserFolder + "/Control.ini",
                               "[SETTING]\r\nIP=" + QByteArray::fromStdString(host()) + "\r\nUseSSL=1\r\nCAFile=" +
                                   QByteArray::fromStdString(caFile()) + "\r\n" + extraControl);
        return std::make_unique<TCommDataM>(options);
    }

    std::string shown() const
    {
        std::string all;
        for (const auto &m : ui.messages())
            all += m.text.toStdString() + "|";
        return all;
    }

    testsupport::ScopedEnv noProxy1{"https_proxy", std::nullopt};
    testsupport::ScopedEnv noProxy2{"HTTPS_PROXY", std::nullopt};
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    TRemdbSql sql;
};

TEST_F(RemdbSqlStandIn, TheStatusLogsInAndFillsTheProfile)
{
    auto dm = dataModule();
    for (bool ec70 : {false, true}) {
        EC70Flag = ec70;
        ASSERT_TRUE(WorkStatus->CheckLogin("user1", "pass1")) << ec70 << shown();
        EXPECT_EQ(WorkStatus->UserInfo.LoginID, "user1");
        EXPECT_EQ(WorkStatus->UserInfo.TantouName, "山田 太郎");
        EXPECT_EQ(WorkStatus->UserInfo.MemberType, 1);
        EXPECT_FALSE(WorkStatus->CheckLogin("user1", "wrong")) << ec70;
        EXPECT_EQ(WorkStatus->UserInfo.LoginPW, "pass1"); // a failed attempt keeps the stored login
    }
    // Quotes reach the server doubled: no login, no SQL error.
    EXPECT_FALSE(WorkStatus->CheckLogin("user1' OR '1'='1", "x' OR '1'='1"));
    EC70Flag = false;
    EXPECT_TRUE(ui.messages().isEmpty()) << shown();
}

TEST_F(RemdbSqlStandIn, TheRegistrationRowReachesTheServer)
{
    auto dm = dataModule();
    WorkStatus->UserInfo.CST_NO = QStringLiteral("not a number");
    WorkStatus->UserInfo.TokuName = QStringLiteral("O'Brien 機械");
    ASSERT_TRUE(WorkStatus->InsertUserRegistration()) << shown();
    const auto sets = sql.execute({"SELECT CST_CD, TOKUNAME FROM BRIXO_USERREG_TBL WHERE TOKUNAME = 'O''Brien 機械'"},
                                  {{"CST_CD", "TOKUNAME"}});
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].Rows.size(), 1);
    EXPECT_EQ(sets[0].value(0, "CST_CD"), "0");
}

TEST_F(RemdbSqlStandIn, FailuresReachTheCallerWithTheLibraryText)
{
    auto dm = dataModule();
    try {
        sql.execute({"SELECT NOSUCHCOLUMN FROM APCONTROL"}, {{"NOSUCHCOLUMN"}});
        FAIL();
    } catch (const RemoteSqlError &e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    // A statement separator inside a value never reaches the server.
    EXPECT_FALSE(WorkStatus->CheckLogin(QStringLiteral("user1\bDELETE FROM X"), "pass1"));
    EXPECT_EQ(ui.messages().size(), 1);

    TRemdbSql unopened;
    EXPECT_THROW(unopened.execute({"SELECT 1 FROM DUAL"}, {}), RemoteSqlError);
}

TEST_F(RemdbSqlStandIn, AServerThatDoesNotAnswerTimesOut)
{
    // A listening socket that never answers: the connect succeeds, the
    // transfer time-out ends the request.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TRemoteSessionSettings s;
    s.Host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    s.UseSSL = false;
    s.TimeoutMs = 1000;
    sql.open(s);
    EXPECT_THROW(sql.execute({"SELECT 1 FROM DUAL"}, {{"1"}}), RemoteSqlError);
    sql.close();
}

} // namespace
