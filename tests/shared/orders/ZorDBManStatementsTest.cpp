/*
 * Tests the manager's statement-building operations against a fixed clock and fake servers that
 * record every statement batch sent. Pure formatting helpers are checked first. The rest cover
 * price calculation, refusals, cancelling, server failure, short-code lookup and registration, and
 * the log and browser hooks. ZorStatements points the context at a recording server and a clock
 * fixed at 2019-04-05 13:14:15, and builds the manager only on first use. ZorPricing swaps in
 * PricingSql, which answers the price read-back itself and passes every other batch to the queued
 * answers in order. Expected statements are compared as exact text, with quotes doubled.
 */
#include "platform/ScriptedUserInterface.h"
#include "shared/status/NowUserInfo.h"
#include "shared/text/Clock.h"
#include "tests/shared/orders/ZorFixtures.h"
#include "tests/shared/sql/FakeRemoteSql.h"

#include <gtest/gtest.h>

using namespace zortest;

namespace {

// A priced row: tier k has NUMMIN k*10, prices 1000+k and days k.
QStringList pricedRow(const QStringList &fields, const QString &status, const QString &error = {})
{
    // Values are built per requested field, in the requested order, so the row fits whatever
    // columns the read-back asks for. The NUMMIN and NOUKI checks must come before the
    // trailing-digit check, or "NUMMIN3" would get 1003 instead of 30. Only the last character is
    // read as the tier, so "URI3" gives 1003 and "NOUKI3" gives "3".
    QStringList row;
    for (const QString &f : fields) {
        if (f == u"STATUS")
            row << status;
        else if (f == u"ERRMES")
            row << error;
        else if (f == u"SIIRECD")
            row << QStringLiteral("S001");
        else if (f == u"NBK_FLG")
            row << QString();
        else if (f.startsWith(u"NUMMIN"))
            row << QString::number(f.right(1).toInt() * 10);
        else if (f.startsWith(u"NOUKI"))
            row << f.right(1);
        else if (f.at(f.size() - 1).isDigit())
            row << QString::number(1000 + f.right(1).toInt());
        else
            row << QString();
    }
    return row;
}

// "19" in numbers and stamps such as 201904051314 come from the fixed clock set here.
class ZorStatements : public ZorManagerTest {
protected:
    ZorStatements() : clock(QDateTime(QDate(2019, 4, 5), QTime(13, 14, 15)))
    {
        // These addresses are the context's defaults; a derived fixture may repoint them in its
        // own constructor before the manager exists.
        context.Sql = &sql;
        context.Clock = &clock;
    }
    TZorDBMan &manager()
    {
        // The manager is created lazily, so it sees the context as derived constructors left it
        // rather than as this constructor set it.
        if (!man_)
            man_ = newManager();
        return *man_;
    }
    // Tests queue answers in sql.answers, read the sent statements from sql.requests and set
    // sql.failure to make calls fail.
    FakeRemoteSql sql;
    TFixedClock clock;

private:
    std::unique_ptr<TZorDBMan> man_;
};

// The price read-back asks for its fields; an answering fake builds the rows
// for them.
class PricingSql : public FakeRemoteSql {
public:
    // Only a batch that starts with the read-back select is answered here; it is recorded by hand
    // because the base call, which records the others, is skipped. The set takes the first
    // statement's field list, so fields must not be empty. Rows whose index is in failed get
    // status "1" and an error text; all others get "2".
    std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) override
    {
        if (!statements.isEmpty() && statements.front().startsWith(u"Select * from BRIXO_CALC_PRICE_TBL")) {
            requests.push_back(statements);
            TSqlRecordSet set;
            set.Fields = fields.front();
            for (int i = 0; i < rowCount; ++i)
                set.Rows << pricedRow(set.Fields, failed.contains(i) ? QStringLiteral("1") : QStringLiteral("2"),
                                      failed.contains(i) ? QStringLiteral("価格表にありません") : QString());
            return {set};
        }
        return FakeRemoteSql::execute(statements, fields);
    }
    // With the default 0 the read-back returns no rows.
    int rowCount = 0;
    QList<int> failed;
};

class ZorPricing : public ZorStatements {
protected:
    // This runs after ZorStatements pointed the context at sql, so a manager made later talks to
    // pricing and sql stays unused.
    ZorPricing() { context.Sql = &pricing; }
    // Two answers are queued: the sequence select (field SEQ), then an empty one for the insert
    // batch. The read-back needs none. For example, 57 becomes estimate "BPM19-000057".
    void answerSequence(int seq)
    {
        pricing.answers.push_back({oneValue("SEQ", QString::number(seq))});
        pricing.answers.push_back({});
    }
    PricingSql pricing;
};

TEST(ZorFormats, NumbersStampsAndKinds)
{
    const QDateTime at(QDate(2019, 4, 5), QTime(13, 14, 15));
    // Two-digit year plus a six-digit zero-padded sequence: 123 gives "BPM19-000123".
    EXPECT_EQ(TZorDBMan::estimateNumber(at, 123), "BPM19-000123");
    // The code up to its first '-', then the year and the six-digit sequence: "ABC-10-20" with 57
    // gives "B1-ABC-19000057". A code with no '-' is used whole.
    EXPECT_EQ(TZorDBMan::shortCode("ABC-10-20", at, 57), "B1-ABC-19000057");
    EXPECT_EQ(TZorDBMan::shortCode("ABC", at, 1), "B1-ABC-19000001");
    // Numbers that no longer fit the part's fields fail instead of being cut.
    EXPECT_THROW(TZorDBMan::estimateNumber(at, 1000000), TBrixoError);
    EXPECT_THROW(TZorDBMan::shortCode(QString(30, u'X') + "-1", at, 1), TBrixoError);

    struct StampCase {
        const char *updated;
        const char *expected;
    };
    // A parsable updated text keeps only its minute: "19/01/01 12:00:59" gives 201901011200. Empty
    // or blank text falls back to the given time, cut to the minute.
    for (const StampCase &c : {StampCase{"190101 1200", "201901011200"}, StampCase{"", "201904051314"},
                               StampCase{"19/01/01 12:00:59", "201901011200"}, StampCase{"   ", "201904051314"}})
        EXPECT_EQ(TZorDBMan::registrationStamp(c.updated, at), c.expected) << c.updated;

    struct KindCase {
        const char *code;
        const char *shortCode;
        const char *kind;
        const char *written;
    };
    // Kind 3 keeps the part's own code even when a short code is set. Kind 2 writes the short
    // code. Kind 1 has no short code and writes the order code; bare "K1" lands here too.
    for (const KindCase &c : {KindCase{"KAPA1-SFJ-1", "B1-X-19000001", "3", "KAPA1-SFJ-1"},
                              KindCase{"K1-SFJ-000001", "", "3", "K1-SFJ-000001"},
                              KindCase{"SFJ20-100", "B1-SFJ20-19000003", "2", "B1-SFJ20-19000003"},
                              KindCase{"SFJ20-100", "", "1", "SFJ20-100"}, KindCase{"K1", "", "1", "K1"}}) {
        brixo::TOrunParts part;
        part.sinacd.setText(c.code);
        part.NaviTanCode.setText(c.shortCode);
        const auto kind = TZorDBMan::codeKind(part);
        EXPECT_EQ(kind.kind, c.kind) << c.code;
        EXPECT_EQ(kind.code, c.written) << c.code;
    }
}

TEST_F(ZorPricing, InsertsEveryPartUnderOneNumberWithQuotedTexts)
{
    answerSequence(57);
    pricing.rowCount = 2;
    // The apostrophe and the 300-character catalogue code check quoting and cutting. The customer
    // number below would break the statement if its quotes were not doubled.
    brixo::TOrunFILERec files{partFile("O'NEIL-10"), partFile("SFJ20-100", {}, QString(300, u'C'))};
    files[1].Parts.front().UpdatedStamp.setText("190301 0900");
    user.CST_NO = QStringLiteral("1' OR '1'='1");
    QString msg;
    ASSERT_EQ(manager().CalcPriceAtWeb(1, files, msg), 0) << msg.toStdString();

    // Three batches: the sequence, one batch holding an insert per part, and the read-back for the
    // new number.
    ASSERT_EQ(pricing.requests.size(), 3u);
    EXPECT_EQ(pricing.requests[0], QStringList{"Select BRIXO_CALC_PRICE_SEQ.NEXTVAL SEQ From DUAL"});
    const QStringList inserts = pricing.requests[1];
    ASSERT_EQ(inserts.size(), 2);
    // The first part has no updated stamp, so TOROKUDAY comes from the clock. HAKKOUDAY keeps only
    // the date.
    EXPECT_EQ(inserts[0], "INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, CST_CD, KIND, SINACD, SCATALOG, HAKKOUDAY, "
                          "TOROKUDAY, BAITAI_KBN) VALUES ('BPM19-000057', 0, '1'' OR ''1''=''1', '1', 'O''NEIL-10', "
                          "'O''NEIL-10', '20190405', '201904051314', 'C')");
    // The catalogue code held by the part is cut to its field (255 bytes).
    EXPECT_TRUE(inserts[1].contains(", 1, ")) << inserts[1].toStdString();
    EXPECT_TRUE(inserts[1].contains("'" + QString(255, u'C') + "'")) << inserts[1].toStdString();
    // The second part's updated text "190301 0900" becomes its TOROKUDAY.
    EXPECT_TRUE(inserts[1].contains("'201903010900'"));
    EXPECT_EQ(pricing.requests[2],
              QStringList{"Select * from BRIXO_CALC_PRICE_TBL Where ERNO = 'BPM19-000057' order by IDX"});

    // Each part takes the shared number and its own index. Tier k is filled from fields with
    // suffix k+1, so NUMMIN is (k+1)*10 and URI is 1000+k+1. An empty NBK_FLG reads as '0', and
    // the second table stays empty.
    for (int i = 0; i < 2; ++i) {
        const auto &part = files[std::size_t(i)].Parts.front();
        EXPECT_EQ(part.ERNO.text(), "BPM19-000057");
        EXPECT_EQ(part.IDX.get(), i);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(part.PriceTiers[k].NUMMIN.get(), (k + 1) * 10);
            EXPECT_EQ(part.PriceTiers[k].URI.get(), 1000 + k + 1);
            EXPECT_EQ(part.PriceTiers[k].NOUKI.get(), k + 1);
            EXPECT_EQ(part.PriceTiers[k].SIIRECD.text(), "S001");
            EXPECT_EQ(part.PriceTiers[k].TierStatus.get(), '0');
            EXPECT_EQ(part.NbkPriceTiers[k].NUMMIN.get(), 0) << "second table only with NBK_FLG 1 or 2";
        }
        EXPECT_EQ(part.NBK_FLG.get(), '0');
    }
    EXPECT_TRUE(log.has("CalcPriceAtWeb:価格計算書表示処理を開始しました"));
    EXPECT_TRUE(log.lines.last().endsWith("CalcPriceAtWeb:処理終了"));
}

TEST_F(ZorPricing, OneKnownEstimateIsUpdatedAndTwoGetANewNumber)
{
    brixo::TOrunFILERec one{partFile("SFJ20-100")};
    one[0].Parts.front().ERNO.setText("BPM19-000010");
    one[0].Parts.front().IDX.set(0);
    // Count 1 confirms the known number; the empty answer is for the UPDATE, and PricingSql builds
    // the read-back.
    pricing.answers.push_back({oneValue("cnt", "1")});
    pricing.answers.push_back({});
    pricing.rowCount = 1;
    QString msg;
    ASSERT_EQ(manager().CalcPriceAtWeb(0, one, msg), 0) << msg.toStdString();
    ASSERT_EQ(pricing.requests.size(), 3u);
    EXPECT_EQ(pricing.requests[0][0], "Select count(*) cnt from BRIXO_CALC_PRICE_TBL Where ERNO = 'BPM19-000010'");
    // A known number with one part is rewritten in place under its ERNO and IDX, with no sequence
    // select.
    EXPECT_EQ(pricing.requests[1][0],
              "UPDATE BRIXO_CALC_PRICE_TBL SET KIND = '1', SINACD = 'SFJ20-100', SCATALOG = 'SFJ20-100', HAKKOUDAY = "
              "'20190405', STATUS = '0', DELFLG = '0', TOROKUDAY = '201904051314', BAITAI_KBN = 'C' Where ERNO = "
              "'BPM19-000010' AND IDX = 0");
    EXPECT_EQ(one[0].Parts.front().ERNO.text(), "BPM19-000010");

    pricing.requests.clear();
    // Both parts carry the same number, yet two parts take a fresh number from the sequence.
    brixo::TOrunFILERec two{partFile("A-1"), partFile("B-2")};
    for (auto &f : two)
        f.Parts.front().ERNO.setText("BPM19-000010");
    answerSequence(11);
    pricing.rowCount = 2;
    ASSERT_EQ(manager().CalcPriceAtWeb(0, two, msg), 0) << msg.toStdString();
    EXPECT_EQ(pricing.requests[0][0], "Select BRIXO_CALC_PRICE_SEQ.NEXTVAL SEQ From DUAL");
    EXPECT_EQ(two[1].Parts.front().ERNO.text(), "BPM19-000011");
}

TEST_F(ZorPricing, AFailedRowEmptiesOnlyItsPart)
{
    answerSequence(3);
    pricing.rowCount = 3;
    // Only row 1 is failed. Its part loses its number and holds the error, and the call still
    // returns 0 in mode 0. The message pairs the number with the error text.
    pricing.failed = {1};
    brixo::TOrunFILERec files{partFile("A-1"), partFile("ERR-2"), partFile("C-3")};
    QString msg;
    ASSERT_EQ(manager().CalcPriceAtWeb(0, files, msg), 0);
    EXPECT_EQ(msg, "BPM19-000003→価格表にありません");
    EXPECT_EQ(files[1].Parts.front().ERNO.text(), "");
    EXPECT_EQ(files[1].Parts.front().ERRMES.text(), "価格表にありません");
    EXPECT_EQ(files[2].Parts.front().ERNO.text(), "BPM19-000003");
    EXPECT_EQ(files[2].Parts.front().PriceTiers[0].URI.get(), 1001);

    // A price sheet needs the first part's number.
    answerSequence(4);
    pricing.failed = {0};
    ASSERT_EQ(manager().CalcPriceAtWeb(1, files, msg), -1);
    EXPECT_EQ(msg, "価格計算に失敗しました（BPM19-000004→価格表にありません）");
}

TEST_F(ZorStatements, RefusalsAndDoNothingModes)
{
    struct Case {
        const char *name;
        int mode;
        int count;
        bool bound;
        bool cancel;
        int result;
        const char *msg;
    };
    // No case sends any statement. Each resets msg from "stale" and ends the log with the end
    // line. Cases without a bound browser, above mode 10, with an empty list or with 101 parts
    // return -1; only the last carries a message. A cancel set before the start, and modes 5 and
    // 9, return 0.
    const Case cases[] = {
        {"no browser", 0, 1, false, false, -1, ""},
        {"mode above 10", 11, 1, true, false, -1, ""},
        {"empty list", 0, 0, true, false, -1, ""},
        {"101 parts", 10, 101, true, false, -1, "一度に処理出来る部品数は100件までです。(件数＝101）"},
        {"cancelled before the start", 1, 1, true, true, 0, ""},
        {"mode 5", 5, 1, true, false, 0, ""},
        {"mode 9", 9, 2, true, false, 0, ""},
    };
    for (const Case &c : cases) {
        sql.requests.clear();
        log.lines.clear();
        // A fresh manager per case, so Cancel and the binding do not carry over.
        TZorDBMan man(context);
        man.LogMemo = &log;
        if (c.bound)
            man.BindBrowser(&browser);
        man.Cancel = c.cancel;
        brixo::TOrunFILERec files(std::size_t(c.count), partFile("SFJ20-100"));
        QString msg = "stale";
        EXPECT_EQ(man.CalcPriceAtWeb(c.mode, files, msg), c.result) << c.name;
        EXPECT_EQ(msg, c.msg) << c.name;
        EXPECT_TRUE(sql.requests.empty()) << c.name;
        // mid(19) drops the time stamp: "[19/04/05 13:14:15]" is 19 characters.
        EXPECT_EQ(log.lines.last().mid(19), "CalcPriceAtWeb:処理終了") << c.name;
        if (c.cancel)
            EXPECT_TRUE(log.has("CalcPriceAtWeb:ユーザにより処理がキャンセルされました"));
        // The empty-list case has no part to check.
        EXPECT_EQ(files.empty() ? QString() : files[0].Parts.front().ERNO.text(), "") << c.name;
    }
    // The inner step shows its refusal in a warning box too.
    brixo::TOrunFILERec many(101, partFile("A-1"));
    QString msg;
    // Called directly, the step shows its refusal as a warning box whose text is the returned
    // message.
    EXPECT_EQ(manager().CalcKakaku(many, msg), -1);
    ASSERT_EQ(scripted.messages().size(), 1);
    EXPECT_EQ(scripted.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(scripted.messages()[0].text, msg);
    EXPECT_EQ(manager().NaviTanAtWeb(many, msg), -1);
    EXPECT_TRUE(log.has("NaviTanAtWeb:一度に処理出来る部品数は100件までです。(件数＝101）"));
    EXPECT_TRUE(sql.requests.empty());
}

TEST_F(ZorPricing, CancelDuringTheReadBackStopsTheInnerStep)
{
    answerSequence(5);
    pricing.rowCount = 2;
    brixo::TOrunFILERec files{partFile("A-1"), partFile("B-2")};
    // The log line before the read-back's rows is where a screen's button
    // would have been pressed.
    class CancelOnLine : public MemoLog {
    public:
        TZorDBMan *man = nullptr;
        // Cancel is set when the line that ends the read-back is logged, so the stop falls while
        // rows are being taken; CalcKakaku then returns -2.
        void appendLine(const QString &line) override
        {
            MemoLog::appendLine(line);
            if (line.endsWith("CalcKakaku:計算結果を取得終了"))
                man->Cancel = true;
        }
    } cancelling;
    TZorDBMan &man = manager();
    cancelling.man = &man;
    man.LogMemo = &cancelling;
    QString msg;
    EXPECT_EQ(man.CalcKakaku(files, msg), -2);
    // Without this reset the outer call would stop before starting and return 0, as in the refusal
    // table.
    man.Cancel = false;
    // The first run used up sequence 5's two answers.
    answerSequence(6);
    cancelling.lines.clear();
    // The outer operation reports the stop as a failure.
    EXPECT_EQ(man.CalcPriceAtWeb(0, files, msg), -1);
    EXPECT_TRUE(cancelling.has("CalcKakaku:ユーザにより処理がキャンセルされました"));
}

TEST_F(ZorStatements, ServerFailureBecomesTheMessage)
{
    sql.failure = QStringLiteral("サーバーに接続できません");
    brixo::TOrunFILERec files{partFile("A-1")};
    QString msg;
    // The server's text is carried into the message, and the call returns -1.
    EXPECT_EQ(manager().CalcPriceAtWeb(2, files, msg), -1);
    EXPECT_TRUE(msg.contains("サーバーに接続できません")) << msg.toStdString();
    QString code;
    manager().GetNavitanCode(files[0], msg, code);
    EXPECT_EQ(code, "");
    EXPECT_EQ(msg, "サーバーに接続できません");
}

TEST_F(ZorStatements, ShortCodeLookupNumbersOrReusesByCatalogueCode)
{
    // The catalogue code is blank; after the lookup it holds the order code.
    brixo::TOrunFILE file = partFile("ABC-10-20", {}, " ");
    // Count 0 means no existing row, so a new code is numbered from the sequence.
    sql.answers.push_back({oneValue("CNT", "0")});
    sql.answers.push_back({oneValue("SEQ", "57")});
    QString msg, code;
    manager().GetNavitanCode(file, msg, code);
    EXPECT_EQ(msg, "新規");
    EXPECT_EQ(code, "B1-ABC-19000057");
    EXPECT_EQ(file.Parts.front().catalogcd.text(), "ABC-10-20");
    // The same condition selects the row in the count, the update and the read-back.
    const QString c = "SUBSTR(SINACD, 1, 3) = 'B1-' AND SCATALOG = 'ABC-10-20' AND ERRKBN = '0' AND DELFLG = '0' AND "
                      "MUKOU = '0'";
    ASSERT_EQ(sql.requests.size(), 2u);
    EXPECT_EQ(sql.requests[0][0], "Select Count(*) CNT From KAPA1DRAW Where " + c);
    EXPECT_EQ(sql.requests[1][0], "Select BRIXO_DRAW_SEQ.NEXTVAL SEQ From DUAL");

    // An existing code: its five tiers go into the first table unless the
    // row names customer prices.
    for (const char *flag : {"", "1"}) {
        sql.requests.clear();
        sql.answers.push_back({oneValue("CNT", "2")});
        sql.answers.push_back({});
        QStringList fields = {"SINACD", "SIIRECD", "NBK_FLG"};
        // Answers are count 2, an empty one for the update, then the row. Columns are
        // NUMMIN1..NBK_SITANKA5; NBK columns hold 500+k and the rest hold 100*k.
        QStringList row = {"B1-ABC-18000002", "S002", flag};
        for (int k = 1; k <= 5; ++k)
            for (const char *col : {"NUMMIN", "NUMMAX", "URI", "SITANKA", "NOUKI", "NBK_URI", "NBK_SITANKA"}) {
                fields << QString::fromLatin1(col) + QString::number(k);
                row << QString::number(QString::fromLatin1(col).startsWith("NBK") ? 500 + k : 100 * k);
            }
        sql.answers.push_back({TSqlRecordSet{fields, {row}}});
        brixo::TOrunFILE again = partFile("ABC-10-20");
        manager().GetNavitanCode(again, msg, code);
        EXPECT_EQ(msg, "既存");
        EXPECT_EQ(code, "B1-ABC-18000002");
        const auto &part = again.Parts.front();
        EXPECT_EQ(part.NaviTanCode.text(), code);
        // The created stamp comes from the clock, with seconds.
        EXPECT_EQ(part.CreatedStamp.text(), "190405131415");
        const bool second = QString(flag) == "1";
        // With flag "1" the NBK prices fill the second table, so tier 5 reads 505. Otherwise the
        // first table takes URI5, which is 500. Tier 6 stays 0 either way.
        EXPECT_EQ(part.NBK_FLG.get(), second ? '1' : '0');
        const auto &tiers = second ? part.NbkPriceTiers : part.PriceTiers;
        EXPECT_EQ(tiers[4].URI.get(), second ? 505 : 500);
        EXPECT_EQ(tiers[4].SIIRECD.text(), "S002");
        EXPECT_EQ(tiers[5].NUMMIN.get(), 0);
        ASSERT_EQ(sql.requests.size(), 3u);
        EXPECT_EQ(sql.requests[1][0], "Update KAPA1DRAW SET  KOUSINDAY = '20190405', KBN = '941', SEND_TO_DRAW = "
                                      "'1'  where  " +
                                          c);
        EXPECT_EQ(sql.requests[2][0], "Select *  From KAPA1DRAW Where " + c + " order by SEQ DESC");
    }

    // A code priced for its first tier only: the others stay empty, also
    // the sixth and seventh that the price calculation before filled.
    sql.answers.push_back({oneValue("CNT", "1")});
    sql.answers.push_back({});
    // Empty NUMMIN2 and URI2 leave tier 2 at 0.
    sql.answers.push_back({TSqlRecordSet{{"SINACD", "SIIRECD", "NBK_FLG", "NUMMIN1", "NUMMAX1", "URI1", "SITANKA1",
                                          "NOUKI1", "NUMMIN2", "URI2"},
                                         {{"B1-ABC-18000003", "S001", "0", "1", "9999", "1800", "1100", "3", "", ""}}}});
    brixo::TOrunFILE firstTier = partFile("ABC-10-20");
    // Tiers 6 and 7 are filled beforehand; the lookup must clear them.
    for (std::size_t k : {5u, 6u}) {
        brixo::TPriceTier &calculated = firstTier.Parts.front().PriceTiers[k];
        calculated.NUMMIN.set(50 * int(k));
        calculated.NUMMAX.set(50 * int(k) + 49);
        calculated.URI.set(5000);
        calculated.SIIRECD.setText(QStringLiteral("S612"));
    }
    manager().GetNavitanCode(firstTier, msg, code);
    EXPECT_EQ(msg, "既存");
    EXPECT_EQ(code, "B1-ABC-18000003");
    EXPECT_EQ(firstTier.Parts.front().PriceTiers[0].URI.get(), 1800);
    EXPECT_EQ(firstTier.Parts.front().PriceTiers[0].NUMMAX.get(), 9999);
    EXPECT_EQ(firstTier.Parts.front().PriceTiers[1].NUMMIN.get(), 0);
    EXPECT_EQ(firstTier.Parts.front().PriceTiers[1].URI.get(), 0);
    for (std::size_t k : {5u, 6u}) {
        const brixo::TPriceTier &left = firstTier.Parts.front().PriceTiers[k];
        EXPECT_EQ(left.NUMMIN.get(), 0) << k;
        EXPECT_EQ(left.URI.get(), 0) << k;
        EXPECT_TRUE(left.SIIRECD.empty()) << k;
    }

    // A row that fails half way leaves no code behind.
    sql.answers.push_back({oneValue("CNT", "1")});
    sql.answers.push_back({});
    // "x" cannot be read as NUMMIN1, so the lookup fails after the update.
    sql.answers.push_back(
        {TSqlRecordSet{{"SINACD", "SIIRECD", "NBK_FLG", "NUMMIN1"}, {{"B1-ABC-18000002", "S", "0", "x"}}}});
    brixo::TOrunFILE broken = partFile("ABC-10-20");
    manager().GetNavitanCode(broken, msg, code);
    EXPECT_EQ(code, "");
    EXPECT_FALSE(msg.isEmpty());
}

TEST_F(ZorStatements, ShortCodeRegistrationStatement)
{
    struct Case {
        const char *name;
        const char *cstNo;
        const char *zorId;
        const char *supplier;
        const char *customerNo;
        const char *customer;
        const char *writtenSupplier;
    };
    // A digit-only customer number is written as-is, while empty or non-digit text becomes NULL. A
    // four-character supplier is kept and shorter ones become "6999". TOKUCD is "525614" unless
    // ZORID is set; then it is the profile's customer code.
    const Case cases[] = {
        {"all digits", "10001", "", "S001", "10001", "525614", "S001"},
        {"empty number", "", "", "S01", "NULL", "525614", "6999"},
        {"not a number", "1;DROP", "", "S0", "NULL", "525614", "6999"},
        {"order login", "42", "zor1", "S001", "42", "C00001", "S001"},
    };
    for (const Case &c : cases) {
        sql.requests.clear();
        user.CST_NO = c.cstNo;
        user.ZORID = c.zorId;
        user.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, "C00001");
        brixo::TOrunFILE file = partFile("O'X-1");
        auto &part = file.Parts.front();
        part.NaviTanCode.setText("B1-O'X-19000001");
        part.USER_SINACD.setText("U'1");
        part.DesignCode.setText("DC");
        // Seven tiers are set, but the expected values hold only the first five.
        for (int k = 0; k < 7; ++k) {
            part.PriceTiers[k].NUMMIN.set(k + 1);
            part.PriceTiers[k].NUMMAX.set(k + 2);
            part.PriceTiers[k].URI.set(100 * (k + 1));
            part.PriceTiers[k].SITANKA.set(60 * (k + 1));
            part.PriceTiers[k].NOUKI.set(3);
        }
        part.PriceTiers[0].SIIRECD.setText(c.supplier);
        QString msg;
        ASSERT_EQ(manager().InsertKapa1Draw(file, msg), 0) << c.name << msg.toStdString();
        ASSERT_EQ(sql.requests.size(), 2u) << c.name;
        // Quotes in the short code, order code and user code are doubled.
        const QString values =
            QStringLiteral("'941','8','%1','B1-O''X-19000001','シャフト','O''X-1','%2',1,2,100,60,3,2,3,200,"
                           "120,3,3,4,300,180,3,4,5,400,240,3,5,6,500,300,3,'20190405','20190405','0','0','1',"
                           "'U''1','','2',%3,'DC','1')")
                .arg(c.customer, c.writtenSupplier, c.customerNo);
        EXPECT_TRUE(sql.requests[0][0].startsWith("INSERT INTO ASSYUSER.KAPA1DRAW (KBN, GYOUMKBN, TOKUCD,")) << c.name;
        EXPECT_TRUE(sql.requests[0][0].endsWith("BRIXOCD, BAITAI_KBN) VALUES (" + values))
            << c.name << "\n"
            << sql.requests[0][0].toStdString();
        EXPECT_EQ(sql.requests[1][0], QStringLiteral("Select * from ASSYUSER.KAPA1DRAW Where  TOKUCD = '%1' AND SINACD "
                                                     "= 'B1-O''X-19000001' AND DELFLG = '0' AND MUKOU = '0' ORDER BY "
                                                     "SEQ DESC")
                                          .arg(c.customer))
            << c.name;
    }
    // A part without a first tier is refused in an error box.
    sql.requests.clear();
    // The part's first tier is empty, so it is refused before any statement.
    brixo::TOrunFILE empty = partFile("A-1");
    QString msg;
    EXPECT_EQ(manager().InsertKapa1Draw(empty, msg), -1);
    EXPECT_TRUE(sql.requests.empty());
    ASSERT_EQ(scripted.messages().size(), 1);
    EXPECT_EQ(scripted.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(scripted.messages()[0].text, "データが不正です。ナビ短コードの登録処理を中止します");
}

TEST_F(ZorStatements, LogLinesAndTheBrowsersPages)
{
    TZorDBMan &man = manager();
    for (int i = 0; i < 5000; ++i)
        log.lines << "x";
    // 5001 lines are kept; the new line is stamped with the clock.
    man.WriteLog("five thousand and one");
    EXPECT_EQ(log.clears, 0);
    EXPECT_EQ(log.lines.last(), "[19/04/05 13:14:15]five thousand and one");
    // With 5001 lines present, this write clears the log once and leaves only the new empty line,
    // without a stamp.
    man.WriteLog("");
    EXPECT_EQ(log.clears, 1);
    EXPECT_EQ(log.lines, QStringList{""});

    // newManager bound the browser, which installed this handler.
    ASSERT_TRUE(browser.loaded);
    // Text with OK gives 1. NG or anything else gives -1. Tags are dropped from the logged text.
    browser.loaded("<p>OK DONE</p>");
    EXPECT_EQ(man.BrowserResult, 1);
    browser.loaded("NG");
    EXPECT_EQ(man.BrowserResult, -1);
    browser.loaded("nothing to see");
    EXPECT_EQ(man.BrowserResult, -1);
    EXPECT_TRUE(log.has("WebBrowser:OK DONE"));
    EXPECT_TRUE(log.has("WebBrowser:NG"));
    {
        // Binding replaces the handler, and destroying this manager clears it, though the first
        // manager is still bound.
        TZorDBMan other(context);
        other.BindBrowser(&browser);
    }
    EXPECT_FALSE(browser.loaded) << "a freed manager gives the browser's events back";
}

} // namespace
