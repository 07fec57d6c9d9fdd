// Estimates, orders, stored estimates and add-on designs against the
// stand-in server over HTTPS.
#include "platform/ScriptedUserInterface.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/NowUserInfo.h"
#include "tests/shared/orders/ZorFixtures.h"
#include "tests/support/MakerStandIn.h"

#include <gtest/gtest.h>

using brixo::TOrderFILERec;

namespace {

using zortest::orderLine;

// Drives TZorDBMan's estimate, order, stored-estimate and add-on design calls against a database
// session opened from standIn's settings, then reads the stored rows back with sqlValue on that
// same session. The fixture points the inherited context's Sql at this session. saveDesign writes
// maker-side rows straight through standIn, so GetKapa1Parts has designs of a chosen age, customer
// and catalogue code to pick from. Each test checks both the records the call fills in and the
// rows it leaves on the server.
class ZorOrdersServer : public zortest::ZorManagerTest {
protected:
    ZorOrdersServer()
    {
        // standIn is declared before session, so it is already built when this body runs and its
        // settings can open the session.
        session.open(standIn.sessionSettings());
        // The context holds only a pointer, so the session must outlive every manager that uses
        // it; both are fixture members and live for the whole test.
        context.Sql = &session;
        // The order page opens on ProductionHost when DebugMode is off and on TestWebHost when it
        // is on, as the order test checks for both values.
        context.ProductionHost = QStringLiteral("www.example.jp");
        context.TestWebHost = QStringLiteral("test.example.jp");
        context.DebugMode = false;
        // Copied into each downloaded design part's SysVersionNo, as the statements test checks.
        context.PartFiles.sysVersionNo = 215;
    }
    // Closing in the destructor body runs before any member is destroyed, so standIn still exists
    // while the session closes.
    ~ZorOrdersServer() override { session.close(); }

    // A fresh manager per call: the stored estimate is read through a second manager, so its
    // answer comes from the server and not from the pricing manager's state.
    std::unique_ptr<TZorDBMan> manager() { return newManager(); }
    // Runs one statement asking for one named field and takes the first record set; an empty set
    // gives an empty string. For example, COUNT(*) N over three stored lines gives "3".
    QString sqlValue(const QString &statement, const QString &field)
    {
        const auto sets = session.execute({statement}, {{field}});
        return sets.at(0).Rows.isEmpty() ? QString() : sets[0].value(0, field);
    }
    // A design of the customer saved on the site days ago (with its title
    // row and the short-code row the site registers for it).
    void saveDesign(const std::string &code, const std::string &catalogue, double daysAgo,
                    const std::string &customer = "10001")
    {
        // This local string is the SESSIONID joining the cabinet row to its attribute row; it
        // hides the SQL member of the same name inside this method.
        const std::string session = "S-" + code;
        // PARTSID drops the code's first three characters, so "K1-T-000002" gives "PT-000002", the
        // navicode expected later. The registration time is now minus daysAgo days.
        standIn.makerSideExec("INSERT INTO TB_CABINET VALUES (?1, julianday('now', 'localtime') - ?2, ?3, ?4, ?5, ?6)",
                              {"P" + code.substr(3), std::to_string(daysAgo), code, catalogue, customer, session});
        // The values follow the design query's MEMO-through-AMOUNT columns after the session key;
        // the memo, the "USR-" code and AMOUNT 4 come back in the part record.
        standIn.makerSideExec("INSERT INTO TB_CABINET_DRAWATTRIBUTE VALUES (?1, '穴追加', 'USR-' || ?2, '部品 ' || ?2, "
                              "'検図', '設計', '製図', '株式会社サンプル機械', 'D1', 4)",
                              {session, code});
        // The KAPA1DRAW row carries the part name, the catalogue code with "-K1" appended,
        // BAITAI_KBN '1' and the customer, which the design query filters on.
        standIn.makerSideExec("INSERT INTO KAPA1DRAW (KBN, GYOUMKBN, TOKUCD, SINACD, SINANM, SCATALOG, CST_CD, "
                              "BAITAI_KBN) VALUES ('942', '8', 'C00001', ?1, '追加工 ' || ?1, ?2 || '-K1', ?3, '1')",
                              {code, catalogue, customer});
    }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
};

TEST_F(ZorOrdersServer, AnEstimateIsPricedOnTheServerAndLoadsAgainByItsNumber)
{
    TOrderFILERec orders{orderLine("SFJ20-100", 3), orderLine("ERR-2", 1, u'B'), orderLine("PSFG8-50", 120, u'C')};
    QString msg;
    // Mode 2 still returns 0 with one failed line; the failure shows only in msg and in that
    // line's ERRMES.
    ASSERT_EQ(manager()->MitumoriAtWeb(2, orders, msg), 0) << msg.toStdString();
    const QString erno = orders[0].Parts[0].ERNO;
    EXPECT_TRUE(erno.startsWith("BPM")) << erno.toStdString();
    // Every line is stored under the one shared estimate number, including the failed one.
    EXPECT_EQ(sqlValue("SELECT COUNT(*) N FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '" + erno + "'", "N"), "3");
    for (int i = 0; i < 3; ++i) {
        const brixo::TOderParts &line = orders[std::size_t(i)].Parts[0];
        EXPECT_EQ(line.ERNO, erno);
        EXPECT_EQ(line.IDX, i);
    }
    // Whole yen from the server become the fixed-point price; the larger
    // quantity takes its tier's lower price.
    const brixo::TOderParts &first = orders[0].Parts[0];
    EXPECT_GT(first.TANKA, platform::Currency(0));
    // Currency keeps four decimal places (1234 yen is raw 12340000), so a whole-yen price leaves
    // no remainder modulo 10000.
    EXPECT_EQ(first.TANKA.raw() % 10000, 0);
    EXPECT_EQ(first.SINANM, "部品 SFJ20");
    EXPECT_GT(first.NOUKI, 0);
    EXPECT_EQ(first.SURYO, 3);
    const brixo::TOderParts &failed = orders[1].Parts[0];
    EXPECT_EQ(failed.TANKA, platform::Currency(0));
    EXPECT_TRUE(failed.ERRMES.contains("ERR-2")) << failed.ERRMES.toStdString();
    // msg joins the estimate number and the failed line's error with an arrow.
    EXPECT_EQ(msg, erno + "→" + failed.ERRMES);
    EXPECT_GT(orders[2].Parts[0].TANKA, platform::Currency(0));
    EXPECT_EQ(sqlValue("SELECT STOK_CD FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '" + erno + "' AND IDX = 2", "STOK_CD"),
              "C");

    // The stored estimate, asked for as typed, gives every line back.
    auto reader = manager();
    TOrderFILERec loaded;
    // Lower case with spaces around it: LoadEstimate trims and upper-cases the number before it
    // queries.
    const QString typed = " " + erno.toLower() + " ";
    ASSERT_TRUE(reader->LoadEstimate(typed, loaded, msg));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(msg, erno + "→" + failed.ERRMES);
    EXPECT_EQ(loaded[0].TOKUNAME, "株式会社サンプル機械");
    EXPECT_EQ(loaded[0].CST_CD, 10001);
    EXPECT_EQ(loaded[0].Parts[0].TANKA, first.TANKA);
    EXPECT_EQ(loaded[1].Parts[0].ERRMES, failed.ERRMES);
    EXPECT_EQ(loaded[2].Parts[0].SURYO, 120);
    // The order number that orderLine puts on each line is not among the loaded fields.
    EXPECT_EQ(loaded[2].Parts[0].CHUNO, "");
    // The message is read from the stored rows, on a manager that never priced anything.
    EXPECT_EQ(reader->EstimateMessage, "本見積の有効期限は発行日より30日間です。");

    // An unknown number returns false and leaves loaded as the earlier call filled it.
    EXPECT_FALSE(reader->LoadEstimate("BPM19-999999", loaded, msg));
    EXPECT_EQ(msg, "該当の見積が見つかりません：BPM19-999999");
    EXPECT_EQ(loaded.size(), 3u);
}

TEST_F(ZorOrdersServer, AnOrderIsStoredUnderANewNumberAndItsPageNamed)
{
    // The same order is run in both modes; only the host of the opened address may differ.
    for (const bool debug : {false, true}) {
        context.DebugMode = debug;
        TOrderFILERec orders{orderLine("SFJ20-100", 3, u'B'), orderLine("B1-SFJ-24000001", 4)};
        auto man = manager();
        QStringList started;
        // With a Starter set, the address goes to it instead of a browser window; returning true
        // reports that the page opened.
        man->Starter = [&started](const QString &address) {
            started << address;
            return true;
        };
        QString msg;
        ASSERT_EQ(man->ZOROrder(20, orders, msg), 0) << msg.toStdString();
        // All lines of one order share one number and are stored as separate rows told apart by
        // IDX.
        const qint32 seq = orders[0].Parts[0].OrderSeq;
        EXPECT_GT(seq, 0);
        EXPECT_EQ(orders[1].Parts[0].OrderSeq, seq);
        const QString where = QStringLiteral(" FROM BRIXO_ORDER_TBL WHERE SEQ = %1").arg(seq);
        EXPECT_EQ(sqlValue("SELECT COUNT(*) N" + where, "N"), "2");
        EXPECT_EQ(sqlValue("SELECT SINACD" + where + " AND IDX = 1", "SINACD"), "B1-SFJ-24000001");
        EXPECT_EQ(sqlValue("SELECT STOK_CD" + where + " AND IDX = 0", "STOK_CD"), "B");
        EXPECT_EQ(sqlValue("SELECT CST_CD" + where + " AND IDX = 0", "CST_CD"), "10001");
        // KOUSINTIME is filled on the server side; the statements test shows it sent as SYSDATE.
        EXPECT_FALSE(sqlValue("SELECT KOUSINTIME" + where + " AND IDX = 0", "KOUSINTIME").isEmpty());
        EXPECT_EQ(started, QStringList{QStringLiteral("https://%1/kapa1/brixo-login.php?PAGEID=32&SEQ=%2&ORDER_MODE=2")
                                           .arg(debug ? "test.example.jp" : "www.example.jp")
                                           .arg(seq)});
        // No window is used when a Starter takes the address.
        EXPECT_TRUE(browser.windows.isEmpty());
    }
}

TEST_F(ZorOrdersServer, TheNewestAddOnDesignOfTheCustomerIsRead)
{
    // The seed holds one design of yesterday for SFJ20-100.
    saveDesign("K1-T-000002", "SFJ20-100", 0.5);
    saveDesign("K1-T-000003", "SFJ20-100", 13);           // too old
    saveDesign("K1-T-000004", "SFJ20-100", 0.1, "10002"); // another customer's
    saveDesign("K1-T-000005", "SFJ30-100", 0.1);          // another catalogue code
    brixo::TOrunFILE file;
    file.Parts.resize(1);
    QString msg;
    // Returns 1 for one part, filled into the first slot of file.Parts.
    ASSERT_EQ(manager()->GetKapa1Parts("SFJ20-100", "SFJ20-100", msg, file), 1) << msg.toStdString();
    const brixo::TOrunParts &part = file.Parts.front();
    EXPECT_EQ(part.sinacd.text(), "K1-T-000002");
    EXPECT_EQ(part.navicode.text(), "PT-000002");
    EXPECT_EQ(part.partsname.text(), "追加工 K1-T-000002");
    // catalogcd comes from KAPA1DRAW's SCATALOG, and DesignCode from the cabinet row's catalogue
    // code.
    EXPECT_EQ(part.catalogcd.text(), "SFJ20-100-K1");
    EXPECT_EQ(part.DesignCode.text(), "SFJ20-100");
    EXPECT_EQ(part.USER_SINACD.text(), "USR-K1-T-000002");
    EXPECT_EQ(part.MEMO.text(), "穴追加");
    EXPECT_EQ(part.AMOUNT.get(), 4);
    EXPECT_EQ(part.Kapa1Flag.get(), 1);
    // The stamp is the registration time in YYMMDDHH24MISS form, hence 12 characters.
    EXPECT_EQ(part.CreatedStamp.text(), sqlValue("SELECT TO_CHAR(REGISTRATIONDATE, 'YYMMDDHH24MISS') R FROM "
                                                 "QEXWEB.TB_CABINET WHERE SINACD = 'K1-T-000002'",
                                                 "R"));
    EXPECT_EQ(part.CreatedStamp.text().size(), 12);
    EXPECT_EQ(part.UpdatedStamp.text(), part.CreatedStamp.text());

    // Only the too old one, another customer's and another code's: none.
    standIn.makerSideExec("DELETE FROM TB_CABINET WHERE SINACD IN ('K1-SFJ-000001', 'K1-T-000002')");
    EXPECT_EQ(manager()->GetKapa1Parts("SFJ20-100", "SFJ20-100", msg, file), -1);
    EXPECT_TRUE(msg.startsWith("対象データが見つかりませんでした。")) << msg.toStdString();
    // The other catalogue code's design qualifies when its own code is asked for.
    EXPECT_EQ(manager()->GetKapa1Parts("SFJ30-100", "SFJ30-100", msg, file), 1) << msg.toStdString();
    EXPECT_EQ(file.Parts.front().sinacd.text(), "K1-T-000005");
}

} // namespace
