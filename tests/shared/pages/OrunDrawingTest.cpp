// The parts page's drawing requests with a fake drawing driver and a scripted
// prompt, and its weight requests over the sample weight table.
#include "tests/shared/pages/OrunFixtures.h"

#include "shared/catalogue/BrixoCalcMan.h"

using namespace orunfixtures;

namespace {

// Stands in for the drawing driver. RunCheck returns checkResult, and every run is logged as
// "kind:order:catalogue" into runs and, when events is set, into the shared event list. lastJob
// snapshots the print data as it stood at that run.
class FakeQex : public IQexDriver {
public:
    int checkResult = 0;
    QString message = QStringLiteral("D 寸法が範囲外です");
    QStringList runs; // "check:<code>", "print:<order>:<catalogue>", "dxf:..."
    // job is what the handler fills through PrintData(); lastJob keeps its value from the latest
    // run, so a test can read what a print carried.
    TQexPrintData job, lastJob;
    QStringList *events = nullptr;

    TQexPrintData &PrintData() override { return job; }
    int RunCheck(const QString &orderCode) override
    {
        record(QStringLiteral("check:") + orderCode);
        return checkResult;
    }
    int RunPrint(const QString &orderCode, const QString &catalogCode, bool) override
    {
        record(QStringLiteral("print:") + orderCode + u':' + catalogCode);
        return 0;
    }
    int RunDxf(const QString &orderCode, const QString &catalogCode, bool) override
    {
        record(QStringLiteral("dxf:") + orderCode + u':' + catalogCode);
        return 0;
    }
    QString GetPdfName() override { return QStringLiteral("/tmp/out/drawing.pdf"); }
    QString GetDxfName() override { return QStringLiteral("/tmp/out/drawing.dxf"); }
    QString LastMessage() const override { return message; }

private:
    void record(const QString &run)
    {
        runs << run;
        // Copied at each run, so later changes the handler makes to job do not alter what a test
        // sees for that run.
        lastJob = job;
        if (events)
            *events << run;
    }
};

// Logs "ask" and records the warning flag, the text and whether the special-estimate choice was
// offered, then returns the scripted reply; Inform only stores its text.
class ScriptedPrompt : public IUserPrompt {
public:
    Answer reply = Answer::Yes;
    QStringList *events = nullptr;
    bool warning = false, offered = false;
    QString text, informed;
    Answer Ask(bool w, const QString &t, bool offerSpecial) override
    {
        *events << QStringLiteral("ask");
        warning = w, text = t, offered = offerSpecial;
        return reply;
    }
    void Inform(const QString &t) override { informed = t; }
};

// Only logs each PointForDrawing call as "point", so the event list shows the handler pointing
// before the check and again before a print.
class Pointer : public IOrunOwner {
public:
    QStringList *events = nullptr;
    QString StartCode() const override { return {}; }
    bool IsOrderCode() const override { return false; }
    QString InputParts() const override { return {}; }
    QString StackPanel() const override { return {}; }
    QString Position() const override { return {}; }
    void PointForDrawing() override { *events << QStringLiteral("point"); }
};

class OrunDrawing : public ::testing::Test {
protected:
    OrunDrawing()
    {
        // All three fakes share one list, so a test can check the order of pointing, checking,
        // answering, asking and printing across them.
        qex.events = prompt.events = owner.events = &events;
        // Logs "answer" at the moment the page receives the handler's answer, placing it among the
        // driver and prompt events.
        page.onAnswer = [this] { events << QStringLiteral("answer"); };
        handler.Qex = &qex;
        handler.Prompt = &prompt;
        handler.OwnerForm = &owner;
        // SystemVersion feeds the VER of a special estimate's print data; 1234 is expected as
        // "1.234".
        handler.SystemVersion = 1234;
        TQexPrintData &job = handler.PrintData;
        job.SINACD = QStringLiteral("SFA-S45C-D20-L150");
        job.USER_SINANM = QStringLiteral("シャフト");
        // Every user field is filled so a test can see which ones the special estimate blanks and
        // which it keeps.
        job.USER_SINACD = job.TOKUNAME = job.DRAFT = job.DESIGN = job.CHECK = QStringLiteral("x");
        job.SURYO = job.BUBAN = job.COMMENT = job.ZAISITU = QStringLiteral("y");
        job.VER = QStringLiteral("1.0");
    }
    // Sends ORUN_MakeDrawing for code and returns every answer the page got, which may be none.
    QStringList draw(const QString &code = QStringLiteral("SFA-S45C-D20-L150"))
    {
        return ask(handler, page, folder, QStringLiteral("ORUN_MakeDrawing"), {{"sinacd", code}});
    }
    // The expected ORUN_MakeDrawing answer with status s and the given message.
    static QString status(const QString &s, const QString &message = QString())
    {
        return kHead + QStringLiteral("<fname>ORUN_MakeDrawing</fname><status>") + s + QStringLiteral("</status><message>") + message +
               QStringLiteral("</message></response>");
    }

    Folder folder;
    RecordingPage page;
    FakeQex qex;
    ScriptedPrompt prompt;
    Pointer owner;
    QStringList events;
    TOrunXML handler;
};

TEST_F(OrunDrawing, CheckResultAnswersBeforeTheQuestion)
{
    using A = IUserPrompt::Answer;
    // Each row gives the check result, the prompt reply, then whether the prompt warned, offered
    // the special estimate and whether a print followed. Results 5 and 100 offer it, -1 and 101 do
    // not; No never prints, Closed prints like Yes.
    const struct {
        int result;
        A reply;
        bool warning, offered, drawn;
    } rows[] = {
        {0, A::Yes, false, false, true},     {0, A::No, false, false, false}, {0, A::Closed, false, false, true},
        {5, A::Yes, true, true, true},       {-1, A::Yes, true, false, true}, {101, A::Closed, true, false, true},
        {100, A::No, true, true, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.result);
        events.clear();
        qex.runs.clear();
        qex.checkResult = r.result;
        prompt.reply = r.reply;
        const QString code = QStringLiteral("SFA-S45C-D20-L150");
        // The status is the check result, and the driver's message is sent only for a nonzero
        // result; the single answer goes out before the prompt.
        EXPECT_EQ(draw(code), QStringList{status(QString::number(r.result), r.result ? qex.message : QString())});
        EXPECT_EQ(prompt.warning, r.warning);
        EXPECT_EQ(prompt.offered, r.offered);
        EXPECT_EQ(handler.CheckResult, r.result);
        EXPECT_FALSE(handler.SpecialOrder);
        // A failed check draws without an order code.
        const QString print = QStringLiteral("print:") + QString(r.result ? QString() : code) + u':' + code;
        // Point, check, answer, ask; a drawing then adds a second point before the print.
        QStringList expected{"point", QStringLiteral("check:") + code, "answer", "ask"};
        if (r.drawn)
            expected << "point" << print;
        EXPECT_EQ(events, expected);
        // DrawingFile holds the driver's PDF name only after a print; ResultCode holds the code
        // only when no print followed.
        EXPECT_EQ(handler.DrawingFile, r.drawn ? QStringLiteral("/tmp/out/drawing.pdf") : QString());
        EXPECT_EQ(handler.ResultCode, r.drawn ? QString() : code);
    }
    // prompt.text comes from the last row, result 100; the driver's message follows the heading
    // line.
    EXPECT_TRUE(prompt.text.startsWith(u"パラメーターの値に問題があります。\r\n内容：D 寸法が範囲外です\r\n\r\n"_qs));
}

TEST_F(OrunDrawing, SpecialEstimateBlanksTheJob)
{
    // Result 5 is one that offers the special estimate.
    qex.checkResult = 5;
    prompt.reply = IUserPrompt::Answer::SpecialEstimate;
    draw();
    EXPECT_TRUE(handler.SpecialOrder);
    EXPECT_TRUE(prompt.informed.startsWith(u"特注図面を表示しますので確認してください。"_qs));
    const TQexPrintData &job = qex.lastJob;
    // The print goes without an order code, with the catalogue code only.
    EXPECT_EQ(qex.runs.last(), QStringLiteral("print::SFA-S45C-D20-L150"));
    // SystemVersion 1234 gives VER "1.234"; the second draw below, with 1200, gives "1.20".
    EXPECT_EQ(job.VER, QStringLiteral("1.234"));
    for (const QString *field : {&job.USER_SINANM, &job.USER_SINACD, &job.TOKUNAME, &job.DRAFT, &job.DESIGN,
                                 &job.CHECK, &job.SURYO, &job.BUBAN, &job.COMMENT})
        EXPECT_EQ(*field, QString());
    // The material and the catalogue code survive the blanking.
    EXPECT_EQ(job.ZAISITU, QStringLiteral("y"));
    EXPECT_EQ(job.SINACD, QStringLiteral("SFA-S45C-D20-L150"));

    handler.SystemVersion = 1200;
    draw();
    EXPECT_EQ(qex.lastJob.VER, QStringLiteral("1.20"));
}

TEST_F(OrunDrawing, LongCodesKeepTheirOrderCode)
{
    qex.checkResult = 5;
    // A 75-character code: "SFA-" followed by 71 ones.
    const QString code = u"SFA-"_qs + QString(71, u'1');
    draw(code);
    // With the 17-character code in CheckResultAnswersBeforeTheQuestion, a failed check prints
    // with an empty order code; this long code keeps it.
    EXPECT_EQ(qex.runs.last(), QStringLiteral("print:") + code + u':' + code);
}

TEST_F(OrunDrawing, DxfModeAnswersNothingAndAsksNothing)
{
    // For a passing and a failing check alike there is no answer and no prompt. The driver's DXF
    // name lands in DxfFile, and DrawingFile stays empty.
    handler.DxfMode = true;
    for (int result : {0, 5}) {
        qex.checkResult = result;
        events.clear();
        EXPECT_EQ(draw(), QStringList());
        EXPECT_EQ(events.filter(QStringLiteral("ask")), QStringList());
        EXPECT_TRUE(qex.runs.last().startsWith(u"dxf:"_qs));
        EXPECT_EQ(handler.DxfFile, QStringLiteral("/tmp/out/drawing.dxf"));
        EXPECT_EQ(handler.DrawingFile, QString());
    }
}

TEST_F(OrunDrawing, SkipDrawingAndCheckCode)
{
    // Answers status 0 without running the driver and is reset afterwards, so it covers one
    // request only.
    handler.SkipDrawing = true;
    EXPECT_EQ(draw(), QStringList{status("0")});
    EXPECT_FALSE(handler.SkipDrawing);
    EXPECT_EQ(qex.runs, QStringList());

    qex.checkResult = 7;
    // ORUN_CheckCode answers the check result as status, with the driver's message only when the
    // result is nonzero.
    EXPECT_EQ(answer(handler, page, folder, QStringLiteral("ORUN_CheckCode"), {{"sinacd", "SFA-1"}}),
              kHead + QStringLiteral("<fname>ORUN_CheckCode</fname><status>7</status><message>D 寸法が範囲外です</message></response>"));
    qex.checkResult = 0;
    EXPECT_EQ(answer(handler, page, folder, QStringLiteral("ORUN_CheckCode"), {{"sinacd", "SFA-1"}}),
              kHead + QStringLiteral("<fname>ORUN_CheckCode</fname><status>0</status><message></message></response>"));
    // With no driver, the request gets no answer at all.
    handler.Qex = nullptr;
    EXPECT_EQ(answer(handler, page, folder, QStringLiteral("ORUN_CheckCode"), {{"sinacd", "SFA-1"}}),
              QStringLiteral("(none)"));
}

// Writes the weight table into a fresh folder and computes the expected grams with TBrixoWtCalc
// over that same folder, so the handler's answer is compared against the calculator rather than a
// fixed number.
TEST(OrunWeight, WeightAnswers)
{
    Folder folder;
    folder.scrambled(QStringLiteral("BRIXO_CALC_DATA.ini"), Folder::sourceLines(QStringLiteral("BRIXO_CALC_DATA.ini")));
    RecordingPage page;
    TOrunXML handler;
    TBrixoWtCalc calc(folder.base + QStringLiteral("brixodb"));
    const int grams = calc.CalcWeight(QStringLiteral("SFA-S45C-D20-L150"));
    ASSERT_GT(grams, 0);
    const auto weight = [&](const QString &status, const QString &message, const QString &w) {
        return kHead + QStringLiteral("<fname>ORUN_CalcWeight</fname><status>") + status + QStringLiteral("</status><message>") + message +
               QStringLiteral("</message><weight>") + w + QStringLiteral("</weight></response>");
    };
    EXPECT_EQ(answer(handler, page, folder, QStringLiteral("ORUN_CalcWeight"), {{"sinacd", "SFA-S45C-D20-L150"}}),
              weight("0", "", QString::number(grams)));
    // An empty code answers status 1 and weight 0 with a fixed message.
    EXPECT_EQ(answer(handler, page, folder, QStringLiteral("ORUN_CalcWeight"), {{"sinacd", ""}}),
              weight("1", u"商品コードがありません"_qs, "0"));
    // The calculator gives 0 for a code it rejects; its ErrorText, with each CRLF turned into a
    // full-width semicolon, becomes the answer's message.
    ASSERT_EQ(calc.CalcWeight(QStringLiteral("ZZZ-S45C-D20")), 0);
    const QString rejected = answer(handler, page, folder, QStringLiteral("ORUN_CalcWeight"), {{"sinacd", "ZZZ-S45C-D20"}});
    EXPECT_EQ(rejected, weight("1", QString(calc.ErrorText).replace(u"\r\n"_qs, u"；"_qs), "0"));
    // Because the line breaks were replaced, no escaped carriage return reaches the XML.
    EXPECT_FALSE(rejected.contains(u"&#xD;"_qs));
}

} // namespace
