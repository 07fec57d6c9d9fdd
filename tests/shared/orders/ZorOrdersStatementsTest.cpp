// The estimate, order, stored-estimate and add-on design operations of the
// order database manager: the statements they send and how they read the
// answers, against a recording server.
#include "platform/ScriptedUserInterface.h"
#include "shared/status/NowUserInfo.h"
#include "shared/text/Clock.h"
#include "tests/shared/orders/ZorFixtures.h"
#include "tests/shared/sql/FakeRemoteSql.h"

#include <gtest/gtest.h>

using brixo::TOrderFILERec;

namespace {

using zortest::oneValue;
using zortest::orderLine;

// Runs TZorDBMan's estimate, order, stored-estimate and add-on design operations against
// FakeRemoteSql, checking the exact SQL text of each request and how queued answers are read back.
// sql.requests records each request's statement list. The tests queue one sql.answers entry per
// request they expect, in order: for an estimate, a sequence value, an empty answer for the insert
// batch, then the read-back rows. A TFixedClock fixes every date column the statements carry, and
// sql.failure makes requests fail, to show thrown or returned errors. kLineFields is the column
// list of a stored estimate row, matched value by value by estimateRow.
const QStringList kLineFields = {"IDX",      "ERNO",    "SINANM",  "SinaCD", "SCATALOG",     "SURYO", "TANKA",
                                 "SIIRECD",  "NOUKI",   "STATUS",  "ERRMES", "MITUMORI_MES", "MC",    "TOKUCD",
                                 "TOKUNAME", "CHUBUKA", "CHUNAME", "Tel",    "Fax",          "CST_CD"};

// A stored estimate row: status "2" is priced, anything else failed.
QStringList estimateRow(int idx, const QString &code, const QString &status, const QString &tanka = "1234",
                        const QString &error = {})
{
    // Positions follow kLineFields: 0 is IDX, 1 ERNO, 5 SURYO, 6 TANKA, 9 STATUS, 10 ERRMES, 11
    // MITUMORI_MES and 19 CST_CD. Tests overwrite single positions to make odd rows, and the
    // contact values here are what every loaded record must show.
    return {QString::number(idx),
            "BPM19-000057",
            "シャフト " + code,
            code,
            code + "-CAT",
            "3",
            tanka,
            "S001",
            "5",
            status,
            error,
            "見積有効期限：30日",
            "01",
            "C00001",
            "株式会社サンプル機械",
            "設計部",
            "山田 太郎",
            "03-1234-5678",
            "03-1234-5679",
            "10001"};
}

// Fixture whose context uses the recording server and a fixed clock; its test host carries a port,
// which must appear unchanged in the order address.
class ZorOrders : public zortest::ZorManagerTest {
protected:
    // Every date column follows from this time: the issue day in yyyyMMdd form and the default
    // registration stamp to the minute, as the insert texts below show.
    ZorOrders() : clock(QDateTime(QDate(2019, 4, 5), QTime(13, 14, 15)))
    {
        context.Sql = &sql;
        context.Clock = &clock;
        context.ProductionHost = QStringLiteral("www.example.jp");
        context.TestWebHost = QStringLiteral("test.example.jp:8443");
        context.DebugMode = false;
        context.PartFiles.sysVersionNo = 215;
    }
    // bound=false gives a manager that the no-browser case in RefusalsSendNothing refuses;
    // LoadEstimate and GetKapa1Parts still succeed with it.
    std::unique_ptr<TZorDBMan> manager(bool bound = true) { return newManager(bound); }

    FakeRemoteSql sql;
    TFixedClock clock;
};

TEST_F(ZorOrders, AnEstimateStoresEveryLineInOneRequestAndReadsThePricesBack)
{
    // Three lines with three outcomes: priced, refused by the price table, and priced from the
    // third read-back row.
    TOrderFILERec orders{orderLine("SFJ20-100", 3), orderLine("ERR-2", 1, u'B'), orderLine("K1-SFJ-000001", 2)};
    // The quote must reach the INSERT doubled.
    orders[0].TOKUNAME = QStringLiteral("O'Reilly工業");
    // A line's own stamp becomes its registration column, with the space dropped and "20" put in
    // front; lines without one take the clock's time.
    orders[0].Parts[0].UpdatedStamp = QStringLiteral("190301 0900");
    // A line holding a short code is stored under it; a long catalogue code
    // is cut to the column.
    orders[1].Parts[0].NaviTanCode = QStringLiteral("B1-ERR-19000001");
    // 300 characters, cut to 256 in the statement.
    orders[1].Parts[0].SCATALOG = QString(300, u'C');
    // Cleared here, so the line is stored under its order code and afterwards takes the catalogue
    // code of its read-back row.
    orders[2].Parts[0].SCATALOG.clear();
    // The sequence value 57 becomes the estimate number BPM19-000057 seen in every statement after
    // it.
    sql.answers.push_back({oneValue("SEQ", "57")});
    sql.answers.push_back({});
    sql.answers.push_back({TSqlRecordSet{kLineFields,
                                         {estimateRow(0, "SFJ20-100", "2"),
                                          estimateRow(1, "B1-ERR-19000001", "1", "0", "価格表にありません"),
                                          estimateRow(2, "K1-SFJ-000001", "2", "980")}}});
    QString msg;
    const auto man = manager();
    // Returns 0 although one line failed.
    ASSERT_EQ(man->MitumoriAtWeb(2, orders, msg), 0) << msg.toStdString();
    // The failed line keeps the estimate number: the rough estimate prints
    // it unpriced, and Msg names it.
    EXPECT_EQ(msg, "BPM19-000057→価格表にありません");

    // Exactly three round trips: the inserts for all lines travel as one request of three
    // statements.
    ASSERT_EQ(sql.requests.size(), 3u);
    EXPECT_EQ(sql.requests[0], QStringList{"Select BRIXO_CALC_PRICE_SEQ.NEXTVAL SEQ From DUAL"});
    const QStringList inserts = sql.requests[1];
    ASSERT_EQ(inserts.size(), 3);
    // The clock's day goes into HAKKOUDAY and the line's own stamp into TOROKUDAY. CHUNO 'PO-1'
    // and the empty STOK_CD come from orderLine when no stock code is given.
    EXPECT_EQ(inserts[0],
              "INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, CST_CD, MC, TOKUCD, TOKUNAME, CHUBUKA, CHUNAME, TEL, "
              "FAX, CHUNO, KIND, SINACD, SCATALOG, SURYO, HAKKOUDAY, TOROKUDAY, BAITAI_KBN, STOK_CD) VALUES "
              "('BPM19-000057', 0, '10001', '01', 'C00001', 'O''Reilly工業', '設計部', '山田 太郎', '03-1234-5678', "
              "'03-1234-5679', 'PO-1', '1', 'SFJ20-100', 'SFJ20-100', 3, '20190405', '201903010900', 'C', '')");
    EXPECT_TRUE(inserts[1].contains("('BPM19-000057', 1, ")) << inserts[1].toStdString();
    // The short code replaces SINACD, the catalogue code is cut to 256 characters, and stock code
    // 'B' fills STOK_CD.
    EXPECT_TRUE(inserts[1].contains(", '2', 'B1-ERR-19000001', '" + QString(256, u'C') +
                                    "', 1, '20190405', "
                                    "'201904051314', 'C', 'B')"))
        << inserts[1].toStdString();
    // A line without a catalogue code is stored under its order code.
    EXPECT_TRUE(inserts[2].contains(", 2, ")) << inserts[2].toStdString();
    EXPECT_TRUE(inserts[2].contains(", '3', 'K1-SFJ-000001', 'K1-SFJ-000001', 2, ")) << inserts[2].toStdString();
    // After the read-back, the line holds the stored row's catalogue code.
    EXPECT_EQ(orders[2].Parts[0].SCATALOG, "K1-SFJ-000001-CAT");
    EXPECT_EQ(sql.requests[2],
              QStringList{"Select * from BRIXO_CALC_PRICE_TBL Where ERNO = 'BPM19-000057' order by IDX"});

    for (int i = 0; i < 3; ++i) {
        const brixo::TOderParts &line = orders[std::size_t(i)].Parts[0];
        EXPECT_EQ(line.ERNO, "BPM19-000057") << i;
        EXPECT_EQ(line.IDX, i);
        // Delivery days and supplier come from the read-back rows, not from the request.
        EXPECT_EQ(line.NOUKI, 5);
        EXPECT_EQ(line.SIIRECD, "S001");
    }
    const brixo::TOderParts &first = orders[0].Parts[0];
    EXPECT_EQ(first.TANKA, platform::Currency(1234));
    // Currency keeps four decimal places: 1234 yen is held raw as 12340000.
    EXPECT_EQ(first.TANKA.raw(), 12340000);
    EXPECT_EQ(first.SINANM, "シャフト SFJ20-100");
    EXPECT_EQ(first.ERRMES, "");
    EXPECT_EQ(orders[1].Parts[0].ERRMES, "価格表にありません");
    EXPECT_EQ(orders[1].Parts[0].TANKA, platform::Currency(0));
    // The failed line now carries the short code it was stored under.
    EXPECT_EQ(orders[1].Parts[0].SINACD, "B1-ERR-19000001");
    EXPECT_EQ(orders[2].Parts[0].TANKA, platform::Currency(980));
    // EstimateMessage is taken from the rows' MITUMORI_MES column.
    EXPECT_EQ(man->EstimateMessage, "見積有効期限：30日");
    // Each log line is the method name, a colon and the text; the inner steps
    // InsertCALC_PRICE_TBL2 and CalcKakaku2 log under their own names.
    for (const char *line :
         {"MitumoriAtWeb:個別の価格計算の処理を開始しました", "InsertCALC_PRICE_TBL2:追加対象コード：B1-ERR-19000001",
          "InsertCALC_PRICE_TBL2:インサート実行終了", "CalcKakaku2:BPM19-000057→価格表にありません",
          "CalcKakaku2:価格計算書の処理が終了しました", "MitumoriAtWeb:見積書表示処理を開始しました"})
        EXPECT_TRUE(log.has(line)) << line;
}

TEST_F(ZorOrders, AnEstimateFailsOnAnswersItCannotTake)
{
    // A first row whose ERNO is empty.
    QStringList unnumbered = estimateRow(0, "A-1", "2");
    unnumbered[1].clear();
    struct Case {
        const char *name;
        std::vector<std::vector<TSqlRecordSet>> answers;
        const char *msg; // contained in Msg
    };
    // Each case queues only the answers reached before its failure: a SEQ that is no number stops
    // before any insert, so one answer is enough.
    const Case cases[] = {
        {"no rows read back",
         {{oneValue("SEQ", "1")}, {}, {TSqlRecordSet{kLineFields, {}}}},
         "計算結果の取得に失敗しました"},
        {"a price that is no number",
         {{oneValue("SEQ", "1")}, {}, {TSqlRecordSet{kLineFields, {estimateRow(0, "A-1", "2", "12a")}}}},
         "12a"},
        {"no estimate number", {{oneValue("SEQ", "x")}}, "x"},
        {"a first line without its number",
         {{oneValue("SEQ", "1")}, {}, {TSqlRecordSet{kLineFields, {unnumbered}}}},
         "価格計算に失敗しました（）"},
    };
    for (const Case &c : cases) {
        sql.requests.clear();
        // Both lists are reset so that an earlier case's answers cannot feed the next one.
        sql.answers.assign(c.answers.begin(), c.answers.end());
        TOrderFILERec orders{orderLine("A-1", 1)};
        QString msg;
        // Every one of these answers makes MitumoriAtWeb return -1, with msg naming the bad value
        // where there is one.
        EXPECT_EQ(manager()->MitumoriAtWeb(0, orders, msg), -1) << c.name;
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.msg))) << c.name << ": " << msg.toStdString();
    }
}

TEST_F(ZorOrders, RefusalsSendNothing)
{
    struct Case {
        const char *name;
        int mode;
        int count;
        bool bound;
        bool cancel;
        int result;
        const char *msg;
        const char *logged; // after the operation's name and ":"
    };
    // Mode 21, an empty list and more than 100 lines are refused with -1 by both operations, and
    // so is an unbound manager. Only the 101-line refusal sets msg and logs; a cancel returns 0
    // after logging.
    const Case cases[] = {
        {"no browser", 0, 1, false, false, -1, "", nullptr},
        {"mode 21", 21, 1, true, false, -1, "", nullptr},
        {"empty list", 2, 0, true, false, -1, "", nullptr},
        {"101 lines", 20, 101, true, false, -1, "一度に処理出来る部品数は100件までです。(件数＝101）",
         "一度に処理出来る部品数は100件までです。(件数＝101）"},
        {"cancelled", 2, 3, true, true, 0, "", "ユーザにより処理がキャンセルされました"},
    };
    for (const Case &c : cases) {
        // Each case runs through both operations, which share these refusals.
        for (const bool order : {false, true}) {
            const QString name = QString::fromLatin1(c.name) + (order ? " (order)" : " (estimate)");
            sql.requests.clear();
            log.lines.clear();
            auto man = manager(c.bound);
            man->Cancel = c.cancel;
            TOrderFILERec orders(std::size_t(c.count), orderLine("SFJ20-100", 1));
            // Every case expects msg emptied or replaced, so the old text must not survive a
            // refusal.
            QString msg = "stale";
            const int result = order ? man->ZOROrder(c.mode, orders, msg) : man->MitumoriAtWeb(c.mode, orders, msg);
            EXPECT_EQ(result, c.result) << name.toStdString();
            EXPECT_EQ(msg, c.msg) << name.toStdString();
            // Refusals happen before the first request and before any window opens.
            EXPECT_TRUE(sql.requests.empty()) << name.toStdString();
            EXPECT_TRUE(browser.windows.isEmpty()) << name.toStdString();
            if (c.logged) {
                EXPECT_TRUE(log.has((order ? "ZOROrder:" : "MitumoriAtWeb:") + QString::fromUtf8(c.logged)))
                    << name.toStdString();
            } else {
                EXPECT_TRUE(log.lines.isEmpty()) << name.toStdString();
            }
        }
    }
    // The inner step shows its refusal in a warning box too.
    TOrderFILERec many(101, orderLine("A-1", 1));
    QString msg;
    // Called directly, CalcKakaku2 refuses the 101 lines with -1 and shows msg as a warning.
    EXPECT_EQ(manager()->CalcKakaku2(many, msg), -1);
    ASSERT_EQ(scripted.messages().size(), 1);
    EXPECT_EQ(scripted.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(scripted.messages()[0].text, msg);
    EXPECT_TRUE(sql.requests.empty());
}

TEST_F(ZorOrders, AnOrderIsUploadedAndItsPageOpened)
{
    struct Case {
        const char *name;
        bool debug;
        bool starter; // a starter opens the page, else the browser's window
        bool opens;   // the starter or window manages it
        int result;
        const char *host;
    };
    // A page that fails to open returns -1 only after the order is stored, so both failing cases
    // still expect the two requests.
    const Case cases[] = {
        {"window", false, false, true, 0, "www.example.jp"},
        {"window in debug mode", true, false, true, 0, "test.example.jp:8443"},
        {"starter", false, true, true, 0, "www.example.jp"},
        {"starter in debug mode", true, true, true, 0, "test.example.jp:8443"},
        {"no window", false, false, false, -1, "www.example.jp"},
        {"starter fails", false, true, false, -1, "www.example.jp"},
    };
    for (const Case &c : cases) {
        sql.requests.clear();
        browser.windows.clear();
        // Decides whether the browser's window call succeeds.
        browser.opens = c.opens;
        log.lines.clear();
        context.DebugMode = c.debug;
        // Each case queues its own sequence and insert answers.
        sql.answers.push_back({oneValue("SEQ", "7")});
        sql.answers.push_back({});
        auto man = manager();
        QStringList started;
        if (c.starter)
            man->Starter = [&](const QString &address) {
                started << address;
                return c.opens;
            };
        // A quote in the code and in the order number: SQL gets them doubled, while the log keeps
        // the raw text.
        TOrderFILERec orders{orderLine("SFJ20-100", 3, u'C'), orderLine("O'X-1", 12)};
        orders[1].Parts[0].CHUNO = QStringLiteral("PO'2");
        QString msg;
        EXPECT_EQ(man->ZOROrder(20, orders, msg), c.result) << c.name;

        ASSERT_EQ(sql.requests.size(), 2u) << c.name;
        EXPECT_EQ(sql.requests[0], QStringList{"Select BRIXO_ORDER_SEQ.NEXTVAL SEQ From DUAL"});
        ASSERT_EQ(sql.requests[1].size(), 2);
        // TOUROKUDAY is the clock's day, and KOUSINTIME is left to the server as SYSDATE.
        EXPECT_EQ(sql.requests[1][0],
                  "INSERT INTO BRIXO_ORDER_TBL (SEQ, IDX, CST_CD, MC, TOKUCD, TOKUNAME, CHUBUKA, CHUNAME, TEL, FAX, "
                  "CHUNO, SINACD, SURYO, TOUROKUDAY, KOUSINTIME, STOK_CD) VALUES (7, 0, '10001', '01', 'C00001', "
                  "'株式会社サンプル機械', '設計部', '山田 太郎', '03-1234-5678', '03-1234-5679', 'PO-1', 'SFJ20-100', "
                  "3, '20190405', SYSDATE, 'C')");
        // No stock code gives an empty STOK_CD.
        EXPECT_TRUE(sql.requests[1][1].endsWith("'PO''2', 'O''X-1', 12, '20190405', SYSDATE, '')"))
            << sql.requests[1][1].toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(orders[std::size_t(i)].Parts[0].OrderSeq, 7);
            EXPECT_EQ(orders[std::size_t(i)].Parts[0].IDX, i);
        }

        // The host follows DebugMode, port included.
        const QString address =
            QStringLiteral("https://%1/kapa1/brixo-login.php?PAGEID=32&SEQ=7&ORDER_MODE=2").arg(c.host);
        if (c.starter) {
            EXPECT_EQ(started, QStringList{address}) << c.name;
            EXPECT_TRUE(browser.windows.isEmpty()) << c.name;
            EXPECT_EQ(log.has("ZOROrder:注文データ確認画面表示のため、ブラウザを起動しました"), c.opens) << c.name;
        } else {
            ASSERT_EQ(browser.windows.size(), 1) << c.name;
            // The window call gets the address, a window name and its features text.
            EXPECT_EQ(browser.windows[0], (QStringList{address, "BrixoOrder",
                                                       "toolbar=0, location=0, scrollbars=1, resizable=1,  "
                                                       "width=600, height=400"}));
        }
        // A page that does not open sets msg to the address it tried.
        EXPECT_EQ(msg, c.opens ? QString() : "注文データ確認画面を表示できませんでした：" + address) << c.name;
        EXPECT_TRUE(log.has("ZOROrder:注文データをアップロード完了しました")) << c.name;
        EXPECT_TRUE(log.has("InsertBRIXO_ORDER_TBL:注文対象コード：O'X-1")) << c.name;
    }

    // A failing upload opens nothing.
    sql.requests.clear();
    browser.windows.clear();
    // Every request now fails with this text.
    sql.failure = QStringLiteral("サーバーに接続できません");
    TOrderFILERec orders{orderLine("SFJ20-100", 1)};
    QString msg;
    // The failure text becomes msg, nothing opens, and the line gets no order number.
    EXPECT_EQ(manager()->ZOROrder(20, orders, msg), -1);
    EXPECT_EQ(msg, "サーバーに接続できません");
    EXPECT_TRUE(browser.windows.isEmpty());
    EXPECT_EQ(orders[0].Parts[0].OrderSeq, 0);
}

TEST_F(ZorOrders, AStoredEstimateLoadsEveryLineByItsCleanedNumber)
{
    // An unreadable price, "x", also reads as 0.
    QStringList odd = estimateRow(2, "C-3", "2", "x");
    odd[0] = "y";  // IDX
    odd[5] = "";   // SURYO
    odd[19] = "z"; // CST_CD
    // The second row carries a 250-character error.
    sql.answers.push_back({TSqlRecordSet{
        kLineFields, {estimateRow(0, "A-1", "2"), estimateRow(1, "B-2", "1", "0", QString(250, u'E')), odd}}});
    TOrderFILERec orders{orderLine("OLD-1", 1)};
    QString msg = "stale";
    // Loading works on a manager without a browser.
    auto man = manager(false);
    ASSERT_TRUE(man->LoadEstimate(QStringLiteral(" bpm19-000057 "), orders, msg));
    // The number is trimmed and upper-cased inside a lower-case statement, unlike the read-back
    // that CalcKakaku2 sends.
    EXPECT_EQ(sql.requests.at(0),
              QStringList{"Select * from brixo_calc_price_tbl Where erno = 'BPM19-000057' order by idx"});
    // msg keeps the full 250-character error, while the line's ERRMES is cut to 200 characters
    // below.
    EXPECT_EQ(msg, "BPM19-000057→" + QString(250, u'E'));
    ASSERT_EQ(orders.size(), 3u);
    // Contact fields come from each row, so every loaded record shows the same ones.
    for (const brixo::TOrderFILE &order : orders) {
        ASSERT_EQ(order.Parts.size(), 1u);
        EXPECT_EQ(order.TOKUNAME, "株式会社サンプル機械");
        EXPECT_EQ(order.Tel, "03-1234-5678");
        EXPECT_EQ(order.Fax, "03-1234-5679");
        EXPECT_EQ(order.CHUNAME, "山田 太郎");
        EXPECT_EQ(order.Parts[0].ERNO, "BPM19-000057");
    }
    EXPECT_EQ(orders[0].CST_CD, 10001);
    EXPECT_EQ(orders[0].Parts[0].TANKA, platform::Currency(1234));
    EXPECT_EQ(orders[0].Parts[0].SURYO, 3);
    EXPECT_EQ(orders[0].Parts[0].SCATALOG, "A-1-CAT");
    // kLineFields has no order-number column, so CHUNO stays empty.
    EXPECT_EQ(orders[0].Parts[0].CHUNO, "");
    EXPECT_EQ(orders[1].Parts[0].IDX, 1);
    EXPECT_EQ(orders[1].Parts[0].ERRMES, QString(200, u'E'));
    // Values that are no numbers read as 0.
    EXPECT_EQ(orders[2].Parts[0].IDX, 0);
    EXPECT_EQ(orders[2].Parts[0].SURYO, 0);
    EXPECT_EQ(orders[2].Parts[0].TANKA, platform::Currency(0));
    EXPECT_EQ(orders[2].CST_CD, 0);
    EXPECT_EQ(man->EstimateMessage, "見積有効期限：30日");

    // An unknown number changes nothing; a failing server throws.
    sql.requests.clear();
    EXPECT_FALSE(man->LoadEstimate(QStringLiteral("bpm19-999999"), orders, msg));
    // msg names the cleaned number.
    EXPECT_EQ(msg, "該当の見積が見つかりません：BPM19-999999");
    EXPECT_EQ(orders.size(), 3u);
    sql.failure = QStringLiteral("サーバーに接続できません");
    // ZOROrder returns -1 on a failing server, but LoadEstimate lets the error out as TBrixoError.
    EXPECT_THROW(man->LoadEstimate(QStringLiteral("BPM19-000057"), orders, msg), TBrixoError);
    // A quote in the number stays inside its literal.
    sql.failure.clear();
    sql.requests.clear();
    // The text is upper-cased like any number before its quotes are doubled.
    man->LoadEstimate(QStringLiteral("x' or '1'='1"), orders, msg);
    EXPECT_EQ(sql.requests.at(0)[0], "Select * from brixo_calc_price_tbl Where erno = 'X'' OR ''1''=''1' order by idx");
}

// Column order of the add-on design query, matching the SELECT list checked below.
const QStringList kDesignFields = {
    "PARTSID",     "REGISTRATIONDATE", "SINACD", "CATALOGCODE", "SINANM",       "SCATALOG",     "MEMO",  "USER_SINACD",
    "USER_SINANM", "DRAWING_CHECK",    "DESIGN", "DRAFTING",    "COMPANY_NAME", "DRAW_PART_NO", "AMOUNT"};

TEST_F(ZorOrders, AnAddOnDesignIsReadIntoAPartRecord)
{
    // An empty CATALOGCODE and an AMOUNT of 70000 test the fallbacks checked below.
    const QStringList newer = {"P000012",
                               "190404101112",
                               "K1-WEB-000012",
                               "",
                               "追加工 SFJ20-100",
                               "SFJ20-100-K1",
                               "上面・下面",
                               "USR-1",
                               "シャフト",
                               "検図",
                               "設計",
                               "製図",
                               "株式会社サンプル機械",
                               "DW1",
                               "70000"};
    QStringList older = newer;
    older[0] = "P000001";
    older[2] = "K1-WEB-000001";
    // Newer first, as the query orders by REGISTRATIONDATE descending; only the first row is read.
    sql.answers.push_back({TSqlRecordSet{kDesignFields, {newer, older}}});
    brixo::TOrunFILE file;
    file.Parts.resize(1);
    QString msg = "stale";
    // The key does not appear in the statement. The catalogue code, with its quote doubled, must
    // begin KAPA1DRAW's SCATALOG through INSTR(...) = 1.
    ASSERT_EQ(manager(false)->GetKapa1Parts("KEY'1", "O'SFJ20-100", msg, file), 1);
    EXPECT_EQ(msg, "");
    ASSERT_EQ(sql.requests.size(), 1u);
    // The customer's cabinet rows with K1- codes from the last 12 days, joined to their KAPA1DRAW
    // and attribute rows, newest first.
    EXPECT_EQ(sql.requests[0][0],
              "SELECT H.PARTSID, TO_CHAR(H.REGISTRATIONDATE, 'YYMMDDHH24MISS') REGISTRATIONDATE, H.SINACD, "
              "H.CATALOGCODE, D.SINANM, D.SCATALOG, A.MEMO, A.USER_SINACD, A.USER_SINANM, A.DRAWING_CHECK, A.DESIGN, "
              "A.DRAFTING, A.COMPANY_NAME, A.DRAW_PART_NO, A.AMOUNT FROM (SELECT * FROM QEXWEB.TB_CABINET WHERE "
              "CST_CD = '10001' AND SUBSTR(SINACD, 1, 3) = 'K1-' AND REGISTRATIONDATE >= SYSDATE - 12) H, (SELECT "
              "SINACD, SINANM, SCATALOG FROM KAPA1DRAW WHERE BAITAI_KBN = '1' AND CST_CD = '10001' AND "
              "INSTR(SCATALOG, 'O''SFJ20-100') = 1) D, (SELECT * FROM QEXWEB.TB_CABINET_DRAWATTRIBUTE) A  WHERE "
              "H.SESSIONID = A.SESSIONID AND H.SINACD = D.SINACD ORDER BY REGISTRATIONDATE DESC");

    EXPECT_EQ(file.PartCount.get(), 1);
    // Fixed file values, not taken from the row.
    EXPECT_EQ(file.Version.get(), 150);
    const brixo::TOrunParts &part = file.Parts.front();
    // From context.PartFiles.sysVersionNo, set in the fixture.
    EXPECT_EQ(part.SysVersionNo.get(), 215);
    EXPECT_EQ(part.IDX.get(), 0);
    // navicode takes PARTSID.
    EXPECT_EQ(part.navicode.text(), "P000012");
    EXPECT_EQ(part.sinacd.text(), "K1-WEB-000012");
    EXPECT_EQ(part.partsname.text(), "追加工 SFJ20-100");
    EXPECT_EQ(part.catalogcd.text(), "SFJ20-100-K1");
    EXPECT_EQ(part.DesignCode.text(), "O'SFJ20-100") << "no code of the design: the one asked for";
    EXPECT_EQ(part.MEMO.text(), "上面・下面");
    EXPECT_EQ(part.USER_SINACD.text(), "USR-1");
    EXPECT_EQ(part.USER_SINANM.text(), "シャフト");
    EXPECT_EQ(part.DRAWING_CHECK.text(), "検図");
    EXPECT_EQ(part.DESIGN.text(), "設計");
    EXPECT_EQ(part.DRAFTING.text(), "製図");
    EXPECT_EQ(part.COMPANY_NAME.text(), "株式会社サンプル機械");
    EXPECT_EQ(part.DRAW_PART_NO.text(), "DW1");
    EXPECT_EQ(part.AMOUNT.get(), 0) << "a quantity beyond 16 bits";
    EXPECT_EQ(part.CreatedStamp.text(), "190404101112");
    EXPECT_EQ(part.UpdatedStamp.text(), "190404101112");
    EXPECT_EQ(part.Kapa1Flag.get(), 1);
    // Fixed flags of a downloaded design part.
    EXPECT_EQ(part.mode.ch(), '0');
    EXPECT_EQ(part.checkstatus.ch(), '1');
    EXPECT_EQ(part.BlobKind.ch(), '0');

    // A longer text is cut to its field at a character boundary; the
    // design's own catalogue code is kept.
    QStringList wide = newer;
    // A design with its own catalogue code, a 40-character company name and an AMOUNT at the
    // 16-bit limit.
    wide[3] = "SFJ20-100";
    wide[12] = QString(40, u'社');
    wide[14] = "65535";
    sql.answers.push_back({TSqlRecordSet{kDesignFields, {wide}}});
    ASSERT_EQ(manager(false)->GetKapa1Parts("KEY", "SFJ", msg, file), 1);
    // Forty characters cut to fifteen whole characters.
    EXPECT_EQ(file.Parts.front().COMPANY_NAME.text(), QString(15, u'社'));
    EXPECT_EQ(file.Parts.front().DesignCode.text(), "SFJ20-100");
    // 65535 is kept, whereas 70000 above gave 0.
    EXPECT_EQ(file.Parts.front().AMOUNT.get(), 65535);
}

TEST_F(ZorOrders, NoAddOnDesignIsTold)
{
    brixo::TOrunFILE file;
    file.Parts.resize(1);
    QString msg;
    // An empty key reads nothing.
    EXPECT_EQ(manager()->GetKapa1Parts("", "SFJ20-100", msg, file), -1);
    EXPECT_TRUE(sql.requests.empty());
    // An empty key leaves msg empty rather than setting the not-found text.
    EXPECT_EQ(msg, "");

    sql.answers.push_back({TSqlRecordSet{kDesignFields, {}}});
    // An empty result returns -1, and msg names the code asked for and points to the site's
    // export.
    EXPECT_EQ(manager()->GetKapa1Parts("SFJ20-100", "SFJ20-100", msg, file), -1);
    EXPECT_EQ(msg, "対象データが見つかりませんでした。（下記の基本形状コードの分）\r\nSFJ20-100\r\n"
                   "追加工カパワン部品のダウンロードができませんでした。\r\nWeb側のエクスポート機能をご利用ください");
    EXPECT_TRUE(log.has("GetKapa1Parts:対象の部品検索開始"));
    EXPECT_TRUE(log.has("GetKapa1Parts:対象の部品検索終了"));
    // The part slot stays unfilled.
    EXPECT_EQ(file.Parts.front().sinacd.text(), "");

    sql.failure = QStringLiteral("サーバーに接続できません");
    // A failing server throws instead of returning -1.
    EXPECT_THROW(manager()->GetKapa1Parts("SFJ20-100", "SFJ20-100", msg, file), TBrixoError);
}

} // namespace
