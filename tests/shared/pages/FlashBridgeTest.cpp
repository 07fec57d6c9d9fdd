// The bridge between the design pages and the program, without a browser: a
// fake page answers scripts by sending bridge navigations, as the real pages
// do.
#include "SampleCatalogue.h"
#include "platform/StopSignals.h"
#include "shared/pages/FlashLog.h"
#include "shared/pages/FlashMessages.h"
#include "shared/pages/FlashSession.h"
#include "shared/pages/FlashStack.h"
#include "shared/pages/FlashXML.h"
#include "shared/text/Clock.h"
#include "tests/support/StopReset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Exercises the page bridge part by part and then as a whole. The parts are the text helpers,
// TFlashData's parsing of "$FLASH:" navigations, FlashChunkAssembler's joining of split pieces and
// TQStack's single pending slot; TFlashSession then ties FakePage and FakeOwner to TFlashXML
// handlers. A program request runs as a script on FakePage, and on a later event-loop turn the
// page answers by navigating with an encoded response, which the session matches to the request
// pending on its stack. Requests the page sends go to handlers from FakeOwner::CreateHandler and
// are recorded in one HandlerLog. kRunDir is the folder TFlashData takes function numbers from.
const QString kRunDir = QString::fromUtf8(samplecatalogue::kRunDir);

// The address a page's navigation arrives with: relative to the page.
QString address(const QString &xml)
{
    // Percent-encodes the whole XML, e.g. "<" as "%3C", after the "$FLASH:" marker that TFlashData
    // looks for.
    return QStringLiteral("file:///run/orun/$FLASH:") + QString::fromLatin1(QUrl::toPercentEncoding(xml));
}

QString response(const QString &fname, const QString &body)
{
    // Wraps body with the function's name, the way an answer from the page arrives.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><response><fname>") + fname +
           QStringLiteral("</fname>") + body + QStringLiteral("</response>");
}

class FakePage : public IPageHost {
public:
    // False makes HasDocument fail, so no request is sent (NoPageNoRequest).
    bool loaded = true;
    // An empty string means the script succeeded.
    QString failWith; // what every script reports
    QStringList scripts;
    // Reacts to a script once it "ran", e.g. by navigating to an answer.
    std::function<void(const QString &script)> onScript;
    QObject alive;

    bool HasDocument() const override { return loaded; }
    void RunScript(const QString &script, std::function<void(const QString &)> done) override
    {
        // Recorded at once, before the script "runs", so scripts sent can be counted even if the
        // loop never turns.
        scripts << script;
        // Tied to the page, so that a page gone with its test fires nothing.
        QTimer::singleShot(0, &alive, [this, script, done] {
            // The page's reaction comes first, so an answer navigated here reaches the session
            // before done reports the script's status.
            if (onScript)
                onScript(script);
            // done gets the error text, empty on success.
            done(failWith);
        });
    }
};

// What the handlers of one test did: each request recorded, and what runs
// inside a request's handler (a test turns the event loop there, as the
// drawing's question and waits do).
struct HandlerLog {
    // Function names of handled requests, plus entries that a test or the fixture appends.
    QStringList events;
    // depth counts handlers running now; a maxDepth above 1 would mean one handler ran inside
    // another.
    int depth = 0, maxDepth = 0;
    // Called inside a handler with its request; there a test can navigate and turn the event loop.
    std::function<void(const TFlashData &)> inside;
};

// Handles every page request by recording it and answering a fixed text.
class RecordingHandler : public TFlashXML {
public:
    explicit RecordingHandler(HandlerLog &log) : log_(log) {}

protected:
    // A negative number is an unknown function, refused without being recorded.
    bool RunFunction(int functionNo) override
    {
        if (functionNo < 0)
            return false;
        // Counted before the inside call and uncounted after it, so nested handling would raise
        // maxDepth.
        log_.maxDepth = std::max(log_.maxDepth, ++log_.depth);
        log_.events << Data->FunctionName;
        if (log_.inside)
            log_.inside(*Data);
        // Every handled request answers status 0 under its own name.
        ResultXml = response(Data->FunctionName, QStringLiteral("<status>0</status>"));
        --log_.depth;
        return true;
    }

private:
    HandlerLog &log_;
};

class FakeOwner : public IFlashOwner {
public:
    // busy counts live BeginBusy guards, maxBusy the most at once, and modified the MarkModified
    // calls.
    int busy = 0, maxBusy = 0, modified = 0;
    HandlerLog handlers;
    // An alias of handlers.events, so fixture and handler entries share one ordered list.
    QStringList &events = handlers.events;

    std::shared_ptr<void> BeginBusy() override
    {
        maxBusy = std::max(maxBusy, ++busy);
        // A null pointer with a deleter: the deleter still runs, with null, when the last copy
        // goes, and that lowers busy.
        return std::shared_ptr<void>(nullptr, [this](void *) { --busy; });
    }
    void MarkModified() override { ++modified; }
    // A new handler for each page request, all writing to the same log.
    std::unique_ptr<TFlashXML> CreateHandler() override { return std::make_unique<RecordingHandler>(handlers); }
};

class Bridge : public ::testing::Test {
protected:
    // page and owner are declared before session, so they exist when the session takes them.
    Bridge() : session(page, owner, 0, kRunDir, true)
    {
        // Program requests made through handler go out through this session.
        session.Connect(handler);
        // Stamps written by part requests use this fixed time.
        handler.Clock = &clock;
        connect(session.Log());
    }

    void connect(TFlashLog &log)
    {
        // Every log line beginning "Res←", ignored answers included, adds "answer taken", which
        // places each answer's arrival among the handled requests.
        QObject::connect(&log, &TFlashLog::lineAdded, [this](const QString &line) {
            if (line.startsWith(QStringLiteral("Res←")))
                owner.events << QStringLiteral("answer taken");
        });
    }

    // The page answers the next script with xml.
    void answerWith(const QString &xml)
    {
        // Each later script gets this same answer until onScript is replaced; it arrives as a
        // navigation, just as the page sends one.
        page.onScript = [this, xml](const QString &) { session.Navigate(address(xml)); };
    }

    FakePage page;
    FakeOwner owner;
    TFlashSession session;
    TFixedClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 8, 7))};
    TFlashXML handler;
};

TEST(FlashText, UrlDecode)
{
    const struct {
        const char *in;
        QByteArray out;
    } rows[] = {
        {"a%3Cb", "a<b"}, {"%e3%81%82", "\xE3\x81\x82"},      {"%4", "\x40"}, {"%zz", QByteArray(1, '\0')},
        {"%4g", "\x40"},  {"100%", QByteArray("100") + '\0'}, {"+x", "+x"},
    };
    // A "%" reads the next two characters as hex digits, a missing or non-hex one counting as 0:
    // "%4" and "%4g" give 0x40, "%zz" and a trailing "%" give a zero byte, and "+" stays as it is.
    for (const auto &r : rows)
        EXPECT_EQ(flash::UrlDecode(QString::fromLatin1(r.in)), r.out) << r.in;
}

TEST(FlashText, PayloadTextFallsBackToShiftJis)
{
    EXPECT_EQ(flash::PayloadText("\xE3\x81\x82"), QStringLiteral("あ"));
    // Bytes that are no valid UTF-8 are read as Shift-JIS, giving the same character as the UTF-8
    // row.
    EXPECT_EQ(flash::PayloadText("\x82\xA0"), QStringLiteral("あ"));
}

TEST(FlashText, XmlEscapeAndElement)
{
    EXPECT_EQ(flash::XmlElement("a", "x<y"), QStringLiteral("<a>x&lt;y</a>"));
    // A true third argument appends an encoded line feed after the element.
    EXPECT_EQ(flash::XmlElement("a", "1", true), QStringLiteral("<a>1</a>&#xA;"));
    // Both quote kinds become entities and CR and LF become numeric references, while the tab
    // stays.
    EXPECT_EQ(flash::XmlEscape(QStringLiteral("&'\"<>\r\n\t")),
              QStringLiteral("&amp;&apos;&quot;&lt;&gt;&#xD;&#xA;\t"));
    // The catalogue-key separator and other control bytes would make the
    // answer unreadable to the page.
    EXPECT_EQ(flash::XmlEscape(QString::fromUtf8("A\x01"
                                                 "B\x08"
                                                 "C\x1F"
                                                 "D")),
              QStringLiteral("ABCD"));
}

TEST(FlashData, ParsesRequestsAndResponses)
{
    TFlashData d(kRunDir);
    ASSERT_TRUE(
        d.Parse(address(QStringLiteral("<request><fname>ORUN_CheckCode</fname><sinacd>ABC</sinacd></request>"))));
    EXPECT_EQ(d.Kind, 0);
    EXPECT_EQ(d.FunctionName, QStringLiteral("ORUN_CheckCode"));
    // The number comes from the function table in kRunDir; 52 lies in 50–99, which is range 0.
    EXPECT_EQ(d.FunctionNo, 52);
    EXPECT_EQ(d.HandlerRange, 0);
    ASSERT_EQ(d.Params.size(), 1);
    EXPECT_EQ(d.Params[0], TFlashData::Pair(QStringLiteral("sinacd"), QStringLiteral("ABC")));

    TFlashData r(kRunDir);
    ASSERT_TRUE(r.Parse(address(
        QStringLiteral("<response><FNAME>PELT_GetTLimit</FNAME><Empty/><Blank> x </Blank>"
                       "<data><row><a>1</a><b/></row><other><c>2</c></other><row><c>3</c></row></data></response>"))));
    // Kind 0 is a request and 1 a response; the FNAME tag is read whatever its case, and 35 lies
    // in 0–49, range 1.
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.FunctionNo, 35);
    EXPECT_EQ(r.HandlerRange, 1);
    // Element text is kept as it stands; elements without text add nothing.
    ASSERT_EQ(r.Params.size(), 1);
    EXPECT_EQ(r.Params[0], TFlashData::Pair(QStringLiteral("Blank"), QStringLiteral(" x ")));
    // Only <row> children of <data> become rows: <other> is skipped, and the empty <b/> adds
    // nothing.
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_EQ(r.Rows[0], TFlashData::Pairs({{QStringLiteral("a"), QStringLiteral("1")}}));
    EXPECT_EQ(r.Rows[1], TFlashData::Pairs({{QStringLiteral("c"), QStringLiteral("3")}}));
}

TEST(FlashData, WhatIsNoRequestOrResponse)
{
    const struct {
        const char *name;
        QString text;
        bool parsed;
        int kind;
        int no;
    } rows[] = {
        {"no marker", QStringLiteral("file:///run/orun/next.html"), false, 2, -1},
        {"other root", address(QStringLiteral("<answer><fname>ORUN_CheckCode</fname></answer>")), true, 2, -1},
        {"not XML", address(QStringLiteral("<request><fname>ORUN_CheckCode</request>")), true, 2, -1},
        {"zero byte", u"file:///x/$FLASH:%3Crequest%3E%zz%3C%2Frequest%3E"_qs, true, 2, -1},
        {"unknown name", address(QStringLiteral("<request><fname>ORUN_Nothing</fname></request>")), true, 0, -1},
    };
    // Only a missing "$FLASH:" marker makes Parse fail. Every other bad text parses with Kind 2,
    // no number and range 2, except that an unknown name in a request keeps Kind 0.
    for (const auto &r : rows) {
        TFlashData d(kRunDir);
        EXPECT_EQ(d.Parse(r.text), r.parsed) << r.name;
        EXPECT_EQ(d.Kind, r.kind) << r.name;
        EXPECT_EQ(d.FunctionNo, r.no) << r.name;
        EXPECT_EQ(d.HandlerRange, 2) << r.name;
    }
}

TEST(FlashData, HandlerRanges)
{
    // 0–49 is range 1, 50–99 range 0 and 100–149 range 3; anything else, negatives included, is
    // range 2.
    const std::pair<int, int> rows[] = {{-1, 2},  {0, 1},   {49, 1},  {50, 0},  {99, 0},
                                        {100, 3}, {149, 3}, {150, 2}, {1000, 2}};
    for (const auto &[no, range] : rows)
        EXPECT_EQ(TFlashData::RangeOf(no), range) << no;
}

TEST(FlashData, MissingFunctionTableGivesNoNumber)
{
    TFlashData d(QStringLiteral("/no/such/folder"));
    ASSERT_TRUE(d.Parse(address(QStringLiteral("<request><fname>ORUN_CheckCode</fname></request>"))));
    EXPECT_EQ(d.FunctionName, QStringLiteral("ORUN_CheckCode"));
    // The name still parses, but without the table it has no number.
    EXPECT_EQ(d.FunctionNo, -1);
    EXPECT_EQ(d.HandlerRange, 2);
}

TEST(FlashChunks, JoinsPiecesAndStartsAfreshAtPieceOne)
{
    using R = FlashChunkAssembler::Result;
    const struct {
        const char *name;
        QStringList feed;
        QList<R> results;
        QString message; // after the last feed
    } rows[] = {
        {"whole", {u"f:///o/$FLASH:abc"_qs}, {R::Complete}, u"$FLASH:abc"_qs},
        {"two", {u"f:///o/$FLASH,1,2:ab"_qs, u"f:///o/$FLASH,2,2:cd"_qs}, {R::Partial, R::Complete}, u"$FLASH:abcd"_qs},
        {"three",
         {u"x$FLASH,1,3:a"_qs, u"x$FLASH,2,3:b"_qs, u"x$FLASH,3,3:c"_qs},
         {R::Partial, R::Partial, R::Complete},
         u"$FLASH:abc"_qs},
        {"lost last piece",
         {u"x$FLASH,1,2:old"_qs, u"x$FLASH,1,2:ne"_qs, u"x$FLASH,2,2:w"_qs},
         {R::Partial, R::Partial, R::Complete},
         u"$FLASH:new"_qs},
        {"bad numbers",
         {u"x$FLASH,1,2:ab"_qs, u"x$FLASH,x,2:zz"_qs, u"x$FLASH,2,2:cd"_qs},
         {R::Partial, R::Partial, R::Complete},
         u"$FLASH:abcd"_qs},
        {"no head", {u"x$FLASH,abc"_qs}, {R::Partial}, QString()},
        {"plain page", {u"file:///o/other.html"_qs}, {R::NotBridge}, QString()},
    };
    // A piece reads "$FLASH,n,total:" and then text. Piece 1 starts afresh and drops what was
    // gathered, a piece whose numbers do not read is left out, and the last piece yields the
    // joined "$FLASH:" message.
    for (const auto &r : rows) {
        FlashChunkAssembler a;
        for (qsizetype i = 0; i < r.feed.size(); ++i)
            EXPECT_EQ(a.Feed(r.feed[i]), r.results[i]) << r.name << " " << i;
        // Rows that never complete a message are not checked for one.
        if (!r.message.isEmpty()) {
            EXPECT_EQ(a.Message(), r.message) << r.name;
        }
    }
    FlashChunkAssembler a;
    a.Feed(u"x$FLASH,one,2:zz"_qs);
    // The unreadable piece is kept in Dropped.
    EXPECT_FALSE(a.Dropped().isEmpty());
}

TEST(FlashStack, OneSlotAndItsTimer)
{
    TQStack stack;
    TFlashData first, second;
    // One slot: a second Push fails while the first is pending.
    EXPECT_TRUE(stack.Push(&first));
    EXPECT_FALSE(stack.Push(&second));
    EXPECT_EQ(stack.Pending(), &first);
    // Release empties the slot without waiting.
    stack.Release();
    EXPECT_FALSE(stack.Waiting());

    stack.setTimeoutMs(20);
    ASSERT_TRUE(stack.Push(&second));
    stack.WaitWhilePending(); // ends by the timer
    EXPECT_FALSE(stack.Waiting());
    // The time-out clears the pending request as well.
    EXPECT_EQ(stack.Pending(), nullptr);
}

// A stopping program gives the page up: the wait ends at once, and one that
// starts later does not wait at all.
TEST(FlashStack, TheStopEndsTheWait)
{
    const testsupport::ForgetStopAtEnd forgetStop;
    TQStack stack; // its own time-out is 30 s
    TFlashData request;
    ASSERT_TRUE(stack.Push(&request));
    // Requested from inside the wait's event loop, 20 ms in.
    QTimer::singleShot(20, [] { platform::requestStop(); });
    stack.WaitWhilePending();
    EXPECT_FALSE(stack.Waiting());
    ASSERT_TRUE(stack.Push(&request));
    stack.WaitWhilePending();
    EXPECT_FALSE(stack.Waiting());
}

TEST_F(Bridge, CodeInputResults)
{
    // The rows show these rules: any <message> element makes the result 0, and only text in it
    // replaces the default message. Without one, the status number is the result, or -998 when it
    // is no number. No status, another function's answer or no answer at all give -999.
    const struct {
        const char *name;
        QString answer; // empty: the page says nothing
        int result;
        QString message;
    } rows[] = {
        {"accepted", response("ORUN_CodeInput", "<status>0</status><message></message>"), 0,
         u"処理中にエラーが発生しました"_qs},
        {"status with empty message", response("ORUN_CodeInput", "<status>5</status><message/>"), 0,
         u"処理中にエラーが発生しました"_qs},
        {"message text", response("ORUN_CodeInput", "<status>5</status><message>注意</message>"), 0, u"注意"_qs},
        {"status without message", response("ORUN_CodeInput", "<status>5</status>"), 5,
         u"処理中にエラーが発生しました"_qs},
        {"status no number", response("ORUN_CodeInput", "<status>x</status>"), -998,
         u"処理中にエラーが発生しました"_qs},
        {"no status", response("ORUN_CodeInput", "<message>m</message>"), -999, u"処理中にエラーが発生しました"_qs},
        {"another function's answer", response("ORUN_GetPartsInfo", "<status>0</status><message/>"), -999,
         u"処理中にエラーが発生しました"_qs},
        {"silence", QString(), -999, u"処理中にエラーが発生しました"_qs},
    };
    // A short time-out ends the silent row's wait quickly.
    session.Stack().setTimeoutMs(50);
    for (const auto &r : rows) {
        if (r.answer.isEmpty())
            page.onScript = nullptr;
        else
            answerWith(r.answer);
        QString got, message;
        EXPECT_EQ(handler.RequestCodeInput("C", "K", got, message, "I", "S", "P", "0"), r.result) << r.name;
        EXPECT_EQ(message, r.message) << r.name;
        // Whatever the outcome, the slot is released.
        EXPECT_FALSE(session.Stack().Waiting()) << r.name;
    }
}

TEST_F(Bridge, ScriptValuesAreStringLiterals)
{
    // Backslash, single quote, trailing backslash, newline, U+2028 and double quote: each must
    // survive as one string literal.
    const QStringList values = {u"a\\'b"_qs, u"it's"_qs, u"C:\\dir\\"_qs, u"line\nnext"_qs, u"\u2028"_qs, u"x\"y"_qs};
    answerWith(response("ORUN_CodeInput", "<status>0</status><message/>"));
    QString got, message;
    ASSERT_EQ(handler.RequestCodeInput(values[0], values[1], got, message, values[2], values[3], values[4], values[5]),
              0);
    ASSERT_EQ(page.scripts.size(), 1);
    const QString &script = page.scripts[0];
    ASSERT_TRUE(script.startsWith(QStringLiteral("ORUN_CodeInput(")) && script.endsWith(u')'));
    // Read back as a list of JSON strings: each value is one literal, whole.
    const QString args = script.mid(15, script.size() - 16);
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(u'[' + args.toUtf8() + u']', &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << args.toStdString();
    // The script takes the first, second and sixth values, then the third to fifth.
    const QStringList order = {values[0], values[1], values[5], values[2], values[3], values[4]};
    ASSERT_EQ(array.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(array[i].toString(), order[i]) << i;
}

TEST_F(Bridge, AFailedScriptEndsTheWaitAtOnce)
{
    page.failWith = QStringLiteral("ReferenceError: ORUN_CodeInput is not defined");
    QElapsedTimer timer;
    timer.start();
    QString got, message;
    // A script error ends the wait with -999, with no answer needed.
    EXPECT_EQ(handler.RequestCodeInput("C", "K", got, message, "", "", "", "0"), -999);
    EXPECT_LT(timer.elapsed(), 10000); // the slot's own time-out is 30 s
    EXPECT_FALSE(session.Stack().Waiting());
    // The page's error text is kept on the handler.
    EXPECT_EQ(handler.ErrorText, page.failWith);
}

// The page runs an answer later; its failure reaches the handler that sent
// it, and nothing once the handler is gone.
TEST_F(Bridge, AFailedAnswerScriptSetsTheErrorText)
{
    page.failWith = QStringLiteral("TypeError: ORUN_SetResult is not a function");
    // SendResult returns true before the script has run; its failure is learnt on a later turn.
    EXPECT_TRUE(handler.SendResult(response(u"ORUN_GetInitParam"_qs, u"<status>0</status>"_qs)));
    EXPECT_TRUE(handler.ErrorText.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(handler.ErrorText, page.failWith);

    auto gone = std::make_unique<TFlashXML>();
    session.Connect(*gone);
    // This handler is destroyed before its script's result comes back.
    gone->SendResult(u"<response/>"_qs);
    gone.reset();
    QCoreApplication::processEvents();
    // Both failures are logged, though the second handler is gone and is not touched.
    EXPECT_EQ(session.Log().Lines().filter(u"Res→ failed"_qs).size(), 2);
}

TEST_F(Bridge, NoPageNoRequest)
{
    page.loaded = false;
    QString got, message;
    // With no page, each request fails at once with its own failure value and sends no script.
    EXPECT_EQ(handler.RequestCodeInput("C", "K", got, message, "", "", "", "0"), -999);
    brixo::TOrunParts part;
    EXPECT_EQ(handler.RequestPartsInfo(part, "1", got), -1);
    EXPECT_FALSE(handler.SendResult(QStringLiteral("<response/>")));
    EXPECT_FALSE(session.Stack().Waiting());
    EXPECT_TRUE(page.scripts.isEmpty());
}

// withPage false leaves out <page>, which makes the answer incomplete for RequestPartsInfo.
QString partsAnswer(const QString &catalogcd, const QString &extra, bool withPage = true)
{
    return response(
        "ORUN_GetPartsInfo",
        QStringLiteral("<mode>0</mode><navicode>SFA</navicode><sinacd>SFA-S45C-D20-L150</sinacd><catalogcd>") +
            catalogcd + QStringLiteral("</catalogcd><partsname>シャフト</partsname>") +
            (withPage ? u"<page>0101</page>"_qs : QString()) +
            QStringLiteral("<checkstatus>1</checkstatus><inputparts>D=20&amp;L=150</inputparts>"
                           "<stackpanel>panel=items</stackpanel><position>scroll=0,0</position>") +
            extra);
}

TEST_F(Bridge, PartsInfoFillsThePart)
{
    const struct {
        const char *name;
        QString answer;
        char mode;
        const char *catalogcd;
        const char *designCode;
        int weight;
    } rows[] = {
        {"catalogue code", partsAnswer("SFA-S45C-D20-L150", "<weight>1234</weight>"), '0', "SFA-S45C-D20-L150", "",
         1234},
        {"design code", partsAnswer("NAVI-SFA-{D20}", "<weight>65535</weight>"), '1', "SFA-S45C-D20-L150",
         "NAVI-SFA-{D20}", 65535},
        {"bracket code", partsAnswer("PELT-N2FP", ""), '1', "SFA-S45C-D20-L150", "PELT-N2FP", 0},
        {"weight no number", partsAnswer("X", "<weight>abc</weight>"), '0', "X", "", 0},
        {"weight too large", partsAnswer("X", "<weight>70000</weight>"), '0', "X", "", 0},
        {"weight negative", partsAnswer("X", "<weight>-5</weight>"), '0', "X", "", 0},
    };
    // In the design-code and bracket-code rows, the answered code moves to DesignCode, catalogcd
    // takes the sinacd, and mode becomes '1' though the answer says 0. A weight reads only as a
    // number from 0 to 65535; anything else reads as 0.
    for (const auto &r : rows) {
        answerWith(r.answer);
        brixo::TOrunParts part;
        QString got;
        ASSERT_EQ(handler.RequestPartsInfo(part, "1", got), 0) << r.name;
        // The row argument goes into the script unquoted.
        EXPECT_EQ(page.scripts.last(), QStringLiteral("ORUN_GetPartsInfo(1)"));
        EXPECT_EQ(part.mode.get(), std::uint8_t(r.mode)) << r.name;
        EXPECT_EQ(part.catalogcd.text(), QString::fromUtf8(r.catalogcd)) << r.name;
        EXPECT_EQ(part.DesignCode.text(), QString::fromUtf8(r.designCode)) << r.name;
        EXPECT_EQ(part.weight.get(), r.weight) << r.name;
        EXPECT_EQ(part.partsname.text(), QStringLiteral("シャフト")) << r.name;
        EXPECT_EQ(part.page.text(), QStringLiteral("0101")) << r.name;
        EXPECT_EQ(part.checkstatus.get(), std::uint8_t('1')) << r.name;
        // The entity in the answer is decoded: "&amp;" becomes "&".
        EXPECT_EQ(part.inputparts.text(), QStringLiteral("D=20&L=150")) << r.name;
        // A new part gets both stamps from the fixed clock, in YYMMDDhhmmss form.
        EXPECT_EQ(part.CreatedStamp.text(), QStringLiteral("261215090807")) << r.name;
        EXPECT_EQ(part.UpdatedStamp.text(), QStringLiteral("261215090807")) << r.name;
    }
}

TEST_F(Bridge, PartsInfoKeepsTheCreatedStampAndCutsAtCharacters)
{
    // 200 bytes hold 100 two-byte characters: the 101st does not fit whole.
    const QString longName(101, QChar(u'あ'));
    answerWith(response(
        "ORUN_GetPartsInfo",
        QStringLiteral("<mode></mode><navicode/><sinacd>A</sinacd><catalogcd>A</catalogcd><partsname>") + longName +
            QStringLiteral("</partsname><page/><checkstatus/><inputparts/><stackpanel/><position/>")));
    brixo::TOrunParts part;
    // A part that already has a creation stamp keeps it; only the update stamp is renewed.
    part.CreatedStamp.setText(QStringLiteral("200101000000"));
    part.navicode.setText(QStringLiteral("OLD"));
    QString got;
    ASSERT_EQ(handler.RequestPartsInfo(part, "4", got), 0);
    EXPECT_EQ(part.CreatedStamp.text(), QStringLiteral("200101000000"));
    EXPECT_EQ(part.UpdatedStamp.text(), QStringLiteral("261215090807"));
    EXPECT_EQ(part.partsname.text(), QString(100, QChar(u'あ')));
    EXPECT_TRUE(part.navicode.text().isEmpty()); // an element without text empties its field
    // An empty mode element reads as '0'.
    EXPECT_EQ(part.mode.get(), std::uint8_t('0'));
}

TEST_F(Bridge, AnIncompleteAnswerLeavesThePartAsItWas)
{
    // An answer with no <page>, another function's answer, and text that is no XML.
    const QString answers[] = {partsAnswer("SFA", "", false), response("ORUN_CodeInput", "<status>0</status>"),
                               u"<oops>"_qs};
    for (const QString &answer : answers) {
        answerWith(answer);
        brixo::TOrunParts part;
        part.sinacd.setText(QStringLiteral("KEEP"));
        part.weight.set(7);
        // Answers that do not end the wait leave the end to this short time-out.
        session.Stack().setTimeoutMs(100);
        QString got;
        // Each fails with -1 and writes none of the part's fields.
        EXPECT_EQ(handler.RequestPartsInfo(part, "1", got), -1) << answer.toStdString();
        EXPECT_EQ(part.sinacd.text(), QStringLiteral("KEEP"));
        EXPECT_EQ(part.weight.get(), 7);
    }
}

TEST_F(Bridge, AnswersNobodyWaitsForAreIgnored)
{
    // An answer without a pending request, and a late answer of another
    // function while one is pending, are logged and change nothing.
    session.HandleMessage(address(response("ORUN_GetPartsInfo", "<status>0</status>")));
    // Ignored, so it is not kept as the last response.
    EXPECT_TRUE(session.LastResponse().isEmpty());
    answerWith(partsAnswer("LATE", ""));
    session.Stack().setTimeoutMs(100);
    QString got, message;
    // The parts answer to a code-input request is ignored, so the wait times out with -999 and got
    // stays empty.
    EXPECT_EQ(handler.RequestCodeInput("C", "K", got, message, "", "", "", "0"), -999);
    EXPECT_TRUE(got.isEmpty());
    int ignored = 0;
    for (const QString &line : session.Log().Lines())
        ignored += line.startsWith(QStringLiteral("Res← ignored")) ? 1 : 0;
    // One ignored line for each of the two answers.
    EXPECT_EQ(ignored, 2);
    EXPECT_FALSE(session.Stack().Waiting());
}

TEST_F(Bridge, APageRequestWaitsForThePendingAnswer)
{
    // The page sends a request of its own before it answers the program.
    page.onScript = [this](const QString &) {
        // The request comes while the program's wait is still open, so it is held rather than
        // handled inside the wait.
        session.Navigate(address(u"<request><fname>ORUN_ValidCheck</fname><sinacd>A</sinacd></request>"_qs));
        session.Navigate(address(partsAnswer("SFA", "")));
    };
    brixo::TOrunParts part;
    QString got;
    ASSERT_EQ(handler.RequestPartsInfo(part, "1", got), 0);
    // Only the answer is taken before RequestPartsInfo returns.
    EXPECT_EQ(owner.events, QStringList({u"answer taken"_qs}));
    // The held request runs once the program's wait has returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.events, QStringList({u"answer taken"_qs, u"ORUN_ValidCheck"_qs}));
    // The one handled page request marks the owner modified once, and its busy guard has been
    // released.
    EXPECT_EQ(owner.modified, 1);
    EXPECT_EQ(owner.busy, 0);
    // The request's answer went back to the page.
    ASSERT_GE(page.scripts.size(), 2);
    EXPECT_TRUE(page.scripts.last().startsWith(QStringLiteral("ORUN_SetResult(\"0\", \"")));
}

TEST_F(Bridge, RequestsOfOtherPagesAndUnknownFunctionsGetNoAnswer)
{
    // A PELT_ request reaching this ORUN session gets no handler.
    session.HandleMessage(address(u"<request><fname>PELT_GetTLimit</fname></request>"_qs));
    session.HandleMessage(address(u"<request><fname>ORUN_Unknown</fname></request>"_qs));
    session.HandleMessage(address(u"<request><fname>ORUN_GetInitParam</fname></request>"_qs));
    // Only the known ORUN request reaches a handler and is answered.
    EXPECT_EQ(owner.events, QStringList({u"ORUN_GetInitParam"_qs}));
    EXPECT_EQ(page.scripts.size(), 1);
}

TEST_F(Bridge, SplitMessagesAreHandledOnceWhole)
{
    const QString encoded = address(u"<request><fname>ORUN_GetInitParam</fname></request>"_qs);
    // The text after the 7-character "$FLASH:" marker, split below after 10 characters.
    const QString payload = encoded.mid(encoded.indexOf(QStringLiteral("$FLASH:")) + 7);
    // Each piece is taken as bridge traffic; a plain page address is not.
    EXPECT_TRUE(session.Navigate(QStringLiteral("file:///run/orun/$FLASH,1,2:") + payload.left(10)));
    EXPECT_TRUE(session.Navigate(QStringLiteral("file:///run/orun/$FLASH,2,2:") + payload.mid(10)));
    EXPECT_FALSE(session.Navigate(u"file:///run/orun/ORUN.html"_qs));
    EXPECT_TRUE(owner.events.isEmpty()); // handled on a later turn of the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.events, QStringList({u"ORUN_GetInitParam"_qs}));
}

// One page request at a time: what the page sends while a request's handler
// turns the event loop (its question, its drawing run) waits for it, and
// then runs in the order it came.
TEST_F(Bridge, APageRequestWaitsForThePageRequestInHand)
{
    const QString draw = u"<request><fname>ORUN_MakeDrawing</fname><sinacd>A</sinacd></request>"_qs;
    bool sent = false;
    // Runs only inside the first drawing handler; the sent flag stops the repeated drawing from
    // sending again.
    owner.handlers.inside = [&](const TFlashData &data) {
        if (data.FunctionName != u"ORUN_MakeDrawing"_qs || sent)
            return;
        sent = true;
        // Both requests arrive while a handler is running and are held.
        session.Navigate(address(draw));
        session.Navigate(address(u"<request><fname>ORUN_ValidCheck</fname><sinacd>A</sinacd></request>"_qs));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        owner.events << u"first done"_qs;
        // Still held after five turns of the loop.
        EXPECT_EQ(session.HeldCount(), 2);
    };
    session.Navigate(address(draw));
    // Turns the loop until all four entries are in, at most ten times.
    for (int i = 0; i < 10 && owner.events.size() < 4; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(owner.events, (QStringList{u"ORUN_MakeDrawing"_qs, u"first done"_qs, u"ORUN_MakeDrawing"_qs,
                                          u"ORUN_ValidCheck"_qs}));
    // No handler ran inside another.
    EXPECT_EQ(owner.handlers.maxDepth, 1);
    EXPECT_EQ(session.HeldCount(), 0);
    // Three handled requests mark the owner modified three times.
    EXPECT_EQ(owner.modified, 3);
    EXPECT_EQ(owner.busy, 0);
    // Each got its answer, in their order.
    ASSERT_EQ(page.scripts.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(page.scripts[i].contains(i < 2 ? u"ORUN_MakeDrawing"_qs : u"ORUN_ValidCheck"_qs)) << i;
}

// A piece cut inside "%XX" reaches the program with its "%" as "%25": the
// joined text is no XML and is refused, the log naming the piece count.
TEST_F(Bridge, JoinedPiecesThatDoNotReadAreRefused)
{
    const QString encoded = address(u"<request><fname>ORUN_CalcWeight</fname><sinacd>A</sinacd></request>"_qs);
    const QString payload = encoded.mid(encoded.indexOf(QStringLiteral("$FLASH:")) + 7);
    // The first piece ends inside the escape of the last "<".
    const qsizetype at = payload.lastIndexOf(u"%3C"_qs);
    const QString head = QStringLiteral("file:///run/orun/$FLASH,%1,3:");
    // Piece 1 ends in "%253", which decodes to "%3"; piece 2 is "C%2" and piece 3 "Frequest%3E".
    // The joined text therefore decodes to "%3C/request>" and is no XML.
    session.Navigate(head.arg(1) + payload.left(at) + u"%253"_qs);
    session.Navigate(head.arg(2) + payload.mid(at + 2, 3));
    session.Navigate(head.arg(3) + payload.mid(at + 5));
    QCoreApplication::processEvents();
    // Refused: no handler runs, nothing is marked modified and no answer goes back.
    EXPECT_TRUE(owner.events.isEmpty());
    EXPECT_EQ(owner.modified, 0);
    EXPECT_TRUE(page.scripts.isEmpty());
    EXPECT_EQ(session.Log().Lines().filter(u"the 3 pieces joined do not read"_qs).size(), 1)
        << session.Log().Lines().join(u'\n').toStdString();
}

TEST(FlashSessionPieces, APageOfWholeMessagesNeverNavigatesAwayOnAPiece)
{
    FakePage page;
    FakeOwner owner;
    // Session kind 1, with the last flag false.
    TFlashSession session(page, owner, 1, kRunDir, false);
    // An unfinished piece is still taken as bridge traffic.
    EXPECT_TRUE(session.Navigate(u"file:///run/pelt/$FLASH,1,2:abc"_qs));
    EXPECT_TRUE(session.Navigate(address(u"<request><fname>PELT_GetTLimit</fname></request>"_qs)));
    QCoreApplication::processEvents();
    // The whole message after it is handled although a piece is still pending.
    EXPECT_EQ(owner.events, QStringList({u"PELT_GetTLimit"_qs}));
}

} // namespace
