// The price window's calculation over a recording server: which codes are
// priced in which order, how answers count, the caption, stopping and
// errors; and one run on the stand-in.
#include "main/design/PriceCalcController.h"

#include "platform/ScriptedUserInterface.h"
#include "shared/sql/RemdbSql.h"
#include "shared/text/Clock.h"
#include "tests/support/MakerStandIn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PriceFakeView : public TPriceCalcView {
public:
    QString caption;
    QString text;
    QList<bool> running;
    void SetCaption(const QString &c) override { caption = c; }
    void SetResultText(const QString &t) override { text = t; }
    void AppendResultText(const QString &t) override
    {
        // Appended pieces are joined with a bare "\n" and there is no newline before the first;
        // the per-material test splits on '\n' and relies on this, so a header, a rule line and
        // two material lines give exactly four parts.
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + t;
    }
    // Keeps every call in order rather than just the last, so a test can check a run switched on
    // once and off once, as {true, false}.
    void SetRunning(bool on) override { running << on; }
    void ScrollResultToEnd() override {}
};

// Answers each price call from the test's function; records (A, B, kind).
class PriceRecordingSql : public TRemoteSql {
public:
    QStringList statements;
    QStringList calls;
    std::function<QString(const QString &a, const QString &b, const QString &kind)> answer;

    void open(const TRemoteSessionSettings &) override {}
    void close() override {}
    // Each call checks the first statement against the price-call pattern, records it and returns
    // one record set with one row; the answer function runs inside this call, so it can throw (as
    // in the server-error test) or call controller methods mid-run.
    std::vector<TSqlRecordSet> execute(const QStringList &sql, const QList<QStringList> &fields) override
    {
        statements << sql;
        // Built once for all calls; the groups capture A, B and the kind (INI or TXT) as they
        // appear in the SQL, so a doubled quote stays doubled in the recorded call.
        static const QRegularExpression call(QStringLiteral(
            R"(^select brixo_calcprice_pkg\.brixopcalc\('(.*)', '(.*)', 0, '(INI|TXT)'\) Result From dual$)"));
        const QRegularExpressionMatch m = call.match(sql.value(0));
        EXPECT_TRUE(m.hasMatch()) << sql.value(0).toStdString();
        // The controller must ask for exactly one field, named Result, on every price call.
        EXPECT_EQ(fields, QList<QStringList>{{QStringLiteral("Result")}});
        // Appended before the answer function runs, so a call whose answer throws is still
        // counted.
        calls << m.captured(1) + u'|' + m.captured(2) + u'|' + m.captured(3);
        TSqlRecordSet set;
        set.Fields = {QStringLiteral("Result")};
        set.Rows = {{answer(m.captured(1), m.captured(2), m.captured(3))}};
        return {set};
    }    // The price window reads no stored files and uploads none.
    std::optional<QByteArray> readBinary(const QString &statement, const QString &) override
    {
        ADD_FAILURE() << statement.toStdString();
        return std::nullopt;
    }
    void upload(const TRemoteUpload &) override { ADD_FAILURE() << "upload"; }
};

// Lines are joined with CRLF, and the date matches the fixed clock's day in the fixture.
QString priceGoodTxt(const QString &a)
{
    return QStringLiteral("■価格計算結果\r\n発注型式：") + a + QStringLiteral("\r\n作成日時：2026/12/16");
}

class PriceCalc : public ::testing::Test {
protected:
    // The controller keeps the view by reference and the context's pointers; Code and InternalCode
    // are the same, so each call's A and B match.
    PriceCalc()
    {
        TPriceCalcContext ctx;
        ctx.Sql = &sql;
        ctx.Clock = &clock;
        ctx.Ui = &ui;
        c = std::make_unique<TPriceCalcController>(ctx, view);
        c->Code = QStringLiteral("SFA20-S45C-D20-L150");
        c->InternalCode = c->Code;
    }

    // Calculate returns while the run goes on through events; the loop pumps them for up to 10
    // seconds, and the ASSERT ends only this helper, not the calling test, when the run is still
    // going.
    void run()
    {
        c->Calculate();
        QElapsedTimer limit;
        limit.start();
        while (c->Running() && limit.elapsed() < 10000)
            QCoreApplication::processEvents();
        ASSERT_FALSE(c->Running());
    }

    platform::ScriptedUserInterface ui;
    // Declared after ui, so it is destroyed before the interface it installs.
    platform::ScopedUserInterface scope{ui};
    // Time moves only when a test sets it, so a processing time in the caption comes only from
    // such a set.
    TFixedClock clock{QDateTime(QDate(2026, 12, 16), QTime(9, 0, 0))};
    PriceRecordingSql sql;
    PriceFakeView view;
    // Declared last, so the controller is destroyed before the view, SQL, clock and interface it
    // points at.
    std::unique_ptr<TPriceCalcController> c;
};

// The code alone: a sheet with its date is OK and shown as it is; any other
// answer is NG inside the framed block. No list, no counts in the caption.
TEST_F(PriceCalc, TheCodeAloneCountsTheSheetAndFramesAnythingElse)
{
    const struct {
        const char *name;
        bool good;
    } rows[] = {{"sheet", true}, {"refusal", false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        sql.calls.clear();
        // A fresh view and controller per row keep counts, caption, text and the running list from
        // carrying over; the braced context lists Sql, Clock and Ui in that order.
        view = PriceFakeView();
        c = std::make_unique<TPriceCalcController>(TPriceCalcContext{&sql, &clock, &ui}, view);
        c->Code = QStringLiteral("SFA20-S45C-D20");
        c->InternalCode = c->Code;
        // Captures the row by reference, which holds because run() finishes inside the same loop
        // pass.
        sql.answer = [&](const QString &a, const QString &, const QString &) {
            return r.good ? priceGoodTxt(a) : QStringLiteral("価格を算出できません");
        };
        run();
        EXPECT_EQ(sql.calls, QStringList{QStringLiteral("SFA20-S45C-D20|SFA20-S45C-D20|TXT")});
        EXPECT_EQ(c->OkCount, r.good ? 1 : 0);
        EXPECT_EQ(c->NgCount, r.good ? 0 : 1);
        EXPECT_EQ(view.caption, QStringLiteral("価格計算結果（規格未チェック）"));
        if (r.good) {
            EXPECT_EQ(view.text, priceGoodTxt(QStringLiteral("SFA20-S45C-D20")));
        } else {
            EXPECT_TRUE(view.text.startsWith(QStringLiteral("■=====")));
            EXPECT_TRUE(
                view.text.contains(QStringLiteral("\r\n　発注型式：SFA20-S45C-D20\r\n内部コード：SFA20-S45C-D20\r\n"
                                                  "価格を算出できません\r\n■=====")));
        }
        EXPECT_EQ(view.running, (QList<bool>{true, false}));
    }
}

// All materials: the code first, then every other material in the code's
// material item (never in the navi code that happens to hold its text).
TEST_F(PriceCalc, AllMaterialsSkipTheCurrentOneAndReplaceTheMaterialItem)
{
    // The first item, "S45C1", contains the current material's text; the expected calls show that
    // only the second item is replaced.
    c->Code = QStringLiteral("S45C1-S45C-D20");
    c->InternalCode = c->Code;
    // The current material S45C is skipped; the others follow the code in list order, SS400 then
    // SUS303.
    c->Materials = QStringList{"SS400", "S45C", "SUS303"};
    sql.answer = [&](const QString &a, const QString &b, const QString &) {
        // The stainless one is refused.
        if (a.contains(QStringLiteral("SUS303")))
            clock.set(clock.now().addMSecs(1500));
        return a.contains(QStringLiteral("SUS303")) ? QStringLiteral("NG:") + b : priceGoodTxt(a);
    };
    run();
    EXPECT_EQ(sql.calls, (QStringList{"S45C1-S45C-D20|S45C1-S45C-D20|TXT", "S45C1-SS400-D20|S45C1-SS400-D20|TXT",
                                      "S45C1-SUS303-D20|S45C1-SUS303-D20|TXT"}));
    EXPECT_EQ(c->OkCount, 2);
    EXPECT_EQ(c->NgCount, 1);
    // The total of 3 is the code plus the two other materials.
    EXPECT_EQ(view.caption,
              QStringLiteral("価格計算結果（規格未チェック）：全3件（OK=2件　NG=1件） 処理時間＝1.500秒"));
    // A blank line (CRLF twice) separates one sheet from the next.
    EXPECT_TRUE(view.text.contains(QStringLiteral("\r\n\r\n") + priceGoodTxt(QStringLiteral("S45C1-SS400-D20"))));
    EXPECT_TRUE(
        view.text.contains(QStringLiteral("　発注型式：S45C1-SUS303-D20\r\n内部コード：S45C1-SUS303-D20\r\nNG:")));
}

// Per material: every material, the current one included, as one line each.
TEST_F(PriceCalc, PerMaterialListsEachMaterialsPriceOrItsError)
{
    c->Materials = QStringList{"S45C", "SUS303"};
    // In this mode the INI kind is asked for and the current material is priced too.
    c->PerMaterialMode = true;
    sql.answer = [&](const QString &a, const QString &, const QString &) {
        // R1_URI=12345 is shown as 12,345円 and R1_NOUKI=3 as 実3日目出荷 on the S45C line.
        return a.contains(QStringLiteral("S45C")) ? QStringLiteral("R1_URI=12345\r\nR1_NOUKI=3")
                                                  : QStringLiteral("ERROR=材質が使えません");
    };
    run();
    EXPECT_EQ(sql.calls, (QStringList{"SFA20-S45C-D20-L150|SFA20-S45C-D20-L150|INI",
                                      "SFA20-SUS303-D20-L150|SFA20-SUS303-D20-L150|INI"}));
    const QStringList lines = view.text.split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("■材質別   1個単価  納期"));
    EXPECT_EQ(lines[1], QStringLiteral("--------------------------------"));
    // Material names are padded to ten bytes: "S45C" plus six spaces, "SUS303" plus four.
    EXPECT_EQ(lines[2], QStringLiteral("S45C      12,345円  実3日目出荷"));
    EXPECT_EQ(lines[3], QStringLiteral("SUS303    エラー：ERROR=材質が使えません"));
    EXPECT_EQ(c->OkCount, 1);
    EXPECT_EQ(c->NgCount, 1);
    EXPECT_FALSE(c->PrintLandscape());
    // Each CRLF-separated line is indented with three full-width spaces.
    EXPECT_EQ(c->PrintLines(QStringLiteral("a\r\nb")), (QStringList{"　　　a", "　　　b"}));
}

// Stop is seen before the next material; a server error ends the run with
// its end step and tells the error.
TEST_F(PriceCalc, StopAndServerErrorsEndTheRun)
{
    c->Materials = QStringList{"S45C", "SUS303", "SS400", "A5052"};
    c->PerMaterialMode = true;
    sql.answer = [&](const QString &, const QString &, const QString &) {
        // Stopping during the second call still lets that call count as OK, and the third is never
        // made, so the caption keeps the full total of 4 with OK=2.
        if (sql.calls.size() == 2)
            c->btnStopClick();
        return QStringLiteral("R1_URI=100\r\nR1_NOUKI=1");
    };
    run();
    EXPECT_EQ(sql.calls.size(), 2);
    EXPECT_TRUE(view.caption.contains(QStringLiteral("全4件（OK=2件　NG=0件）")));

    // A separate server whose every answer throws; the error is expected to end the run after one
    // call.
    PriceRecordingSql failing;
    failing.answer = [](const QString &, const QString &, const QString &) -> QString {
        throw RemoteSqlError(QStringLiteral("接続が切れました"));
    };
    view = PriceFakeView();
    c = std::make_unique<TPriceCalcController>(TPriceCalcContext{&failing, &clock, &ui}, view);
    c->Code = QStringLiteral("SFA20-S45C-D20");
    c->InternalCode = c->Code;
    c->Materials = QStringList{"S45C", "SUS303"};
    run();
    EXPECT_EQ(failing.calls.size(), 1);
    // The run is still switched off once after the error.
    EXPECT_EQ(view.running, (QList<bool>{true, false}));
    EXPECT_TRUE(view.caption.startsWith(QStringLiteral("価格計算結果（規格未チェック）")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("接続が切れました")));
}

// A code without a material item cannot be varied: one line, every material
// NG, no call for them.
TEST_F(PriceCalc, ACodeWithoutAMaterialItemPricesNoOtherMaterial)
{
    // With no material item, even per-material mode makes no call, and both materials count as NG.
    c->Code = QStringLiteral("SFA20");
    c->InternalCode = c->Code;
    c->Materials = QStringList{"S45C", "SUS303"};
    c->PerMaterialMode = true;
    // Never called; the empty answer only keeps the function set.
    sql.answer = [](const QString &, const QString &, const QString &) { return QString(); };
    run();
    EXPECT_TRUE(sql.calls.isEmpty());
    EXPECT_EQ(c->NgCount, 2);
    EXPECT_TRUE(view.text.contains(QStringLiteral("エラー：")));
}

// Quotes in a code are doubled in the statement; padding and the dots count
// CP932 bytes.
TEST_F(PriceCalc, LiteralsPaddingAndDots)
{
    c->Code = QStringLiteral("A'B");
    c->InternalCode = c->Code;
    sql.answer = [](const QString &, const QString &, const QString &) { return QString(); };
    run();
    // The single quote in A'B appears doubled in both literals of the statement.
    EXPECT_EQ(sql.statements, QStringList{QStringLiteral(
                                  "select brixo_calcprice_pkg.brixopcalc('A''B', 'A''B', 0, 'TXT') Result From dual")});
    // Each of the four characters is two CP932 bytes, so eight bytes need no padding; "材" is two
    // bytes and gets two spaces to reach 4; "1円" is three bytes and gets three leading spaces to
    // reach 6.
    EXPECT_EQ(TPriceCalcController::PadRight(QStringLiteral("■材質別"), 8), QStringLiteral("■材質別"));
    EXPECT_EQ(TPriceCalcController::PadRight(QStringLiteral("材"), 4), QStringLiteral("材  "));
    EXPECT_EQ(TPriceCalcController::PadLeft(QStringLiteral("1円"), 6), QStringLiteral("   1円"));
    // After 100 ticks there are 61 dots: 60 dots make 120 bytes, which is not above 120, and 61
    // make 122.
    for (int i = 0; i < 100; ++i)
        c->Timer2Timer();
    // Two bytes a dot, up to the first length above 120 bytes.
    EXPECT_EQ(c->Dots.size(), 61);
    // The caption is the fixed prefix followed by the current dots.
    EXPECT_EQ(view.caption, TPriceCalcController::kCaptionPrefix + c->Dots);
}

// One run on the stand-in's price function.
TEST(PriceCalcStandIn, TheServersPriceFunctionAnswersBothKinds)
{
    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    session.open(standIn.sessionSettings());
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    PriceFakeView view;
    // No clock is given here, and the run is expected to finish without one.
    TPriceCalcController c(TPriceCalcContext{&session, nullptr, &ui}, view);
    c.Code = QStringLiteral("SFJ20-100");
    c.InternalCode = c.Code;
    c.Materials = QStringList{"100", "200"};
    c.PerMaterialMode = true;
    c.Calculate();
    QElapsedTimer limit;
    limit.start();
    // This run talks to a real session, so it gets a longer limit of 30 seconds.
    while (c.Running() && limit.elapsed() < 30000)
        QCoreApplication::processEvents();
    ASSERT_FALSE(c.Running());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().value(0).text.toStdString();
    // Each of the two materials must end as OK or NG, and at least one as OK.
    EXPECT_EQ(c.OkCount + c.NgCount, 2) << view.text.toStdString();
    EXPECT_GE(c.OkCount, 1) << view.text.toStdString();
    session.close();
}

} // namespace
