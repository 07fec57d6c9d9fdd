// The add-on machining manager's steps, with a fake designer window, a
// recording view and a scheduler stepped by hand.
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/text/Clock.h"
#include "kapa1man/UnitKapa1ManMain.h"
#include "tests/kapa1man/Kapa1ManFakes.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::MessageAnswer;
using platform::MessageKind;

namespace {

using kapa1test::DesignDBMan;
using kapa1test::FakeDesigner;
using kapa1test::ManualScheduler;
using kapa1test::RecordingView;

// The site that the error texts name; expected messages append it after a space.
const QString kSite = QStringLiteral("https://www.example.jp/");
// A title that holds the save marker, used wherever a test needs the designer to look saved.
const QString kSavedTitle = QStringLiteral("ブリクソ - 自由加工　面選択 - 直接KAPA1 保存完了");

// Builds a context on fakes: a designer window, a fixed clock, a database factory tied to the
// fixture's answer and calls, and a Schedule that queues each step in a scheduler the tests run by
// hand, where runNext returns the delay of the step it ran.
class Kapa1Man : public ::testing::Test {
protected:
    // The renaming stamp in the download test follows from this fixed time, as two digits each for
    // year, month, day, hour, minute and second.
    Kapa1Man() : clock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))), ui_(scripted)
    {
        // The subfolder does not exist yet, so the first download has to create it and log that it
        // did.
        folder = testsupport::freshFolder("parts") + "/部品";
        // Handle, order key, catalog code and https flag, in the order ParseArguments reads them.
        context.Arguments = {"4242", "SFJ20-100", "SFJ20-100", "1"};
        context.Designer = &designer;
        context.Clock = &clock;
        context.PartFolder = folder;
        context.DesignerHost = QStringLiteral("www.example.jp");
        context.DesignerTestHost = QStringLiteral("test.example.jp:8443");
        context.CustomerSite = kSite;
        // Every call makes a new fake bound to the same answer and calls, so a test sets answer
        // before the download and reads calls afterwards.
        context.NewDBMan = [this]() -> std::unique_ptr<IZorDBMan> {
            return std::make_unique<DesignDBMan>(answer, calls);
        };
        context.Schedule = [this](int ms, std::function<void()> step) { scheduler.add(ms, std::move(step)); };
    }

    // Replaces any earlier controller, which lets one test run several rounds; FormCreate must
    // succeed, and FormShow queues the first step.
    TKapa1ManController &start()
    {
        controller = std::make_unique<TKapa1ManController>(context, view);
        EXPECT_TRUE(controller->FormCreate());
        controller->FormShow();
        return *controller;
    }
    // From the start to the first look at the title.
    void runToFirstPoll()
    {
        // The three start-up steps run in order at 100, 5500 and 10000 ms, after which only the
        // first 1000 ms look at the title is queued.
        for (const int expected : {100, 5500, 10000})
            ASSERT_EQ(scheduler.runNext(), expected);
        ASSERT_EQ(scheduler.steps.size(), 1u);
        ASSERT_EQ(scheduler.steps.front().first, 1000);
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto &m : scripted.messages())
            t << m.text;
        return t;
    }

    FakeDesigner designer;
    RecordingView view;
    ManualScheduler scheduler;
    TFixedClock clock;
    // What the fake database hands back, and a record of each lookup it was asked for.
    DesignDBMan::Answer answer;
    QStringList calls;
    QString folder;
    TKapa1ManContext context;
    platform::ScriptedUserInterface scripted;
    std::unique_ptr<TKapa1ManController> controller;

private:
    // Built from scripted in the constructor; it is declared after scripted, so scripted already
    // exists when ui_ is initialised.
    platform::ScopedUserInterface ui_;
};

// The handle must be plain positive digits that fit, and the key must be non-empty; the flag must
// be exactly "0" or "1", while the catalog code may be empty and any fifth argument is ignored.
TEST(Kapa1ManArguments, FourArgumentsOrNone)
{
    struct Case {
        QStringList args;
        bool valid;
    };
    const Case cases[] = {
        {{"4242", "KEY", "SFJ20-100", "1"}, true},
        {{"4242", "KEY", "", "0"}, true},
        {{"4242", "KEY", "SFJ20-100", "1", "more"}, true},
        {{"4242", "KEY", "SFJ20-100"}, false},
        {{"0", "KEY", "SFJ20-100", "1"}, false},
        {{"-42", "KEY", "SFJ20-100", "1"}, false},
        {{"42a", "KEY", "SFJ20-100", "1"}, false},
        {{" 42", "KEY", "SFJ20-100", "1"}, false},
        {{"99999999999999999999", "KEY", "SFJ20-100", "1"}, false},
        {{"4242", "", "SFJ20-100", "1"}, false},
        {{"4242", "KEY", "SFJ20-100", "2"}, false},
        {{"4242", "KEY", "SFJ20-100", ""}, false},
    };
    for (const Case &c : cases) {
        const auto parsed = TKapa1ManController::ParseArguments(c.args);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.args.join(u' ').toStdString();
        if (parsed) {
            // Every valid case uses the same handle and key, so these two values are fixed.
            EXPECT_EQ(parsed->CallerHandle, 4242);
            EXPECT_EQ(parsed->OrderKey, "KEY");
            EXPECT_EQ(parsed->CatalogCode, c.args[2]);
            EXPECT_EQ(parsed->UseHttps, c.args[3] == u"1");
        }
    }
}

TEST_F(Kapa1Man, BadArgumentsEndBeforeAnyWindow)
{
    // A zero handle fails parsing, so FormCreate returns false before any step is queued or any
    // page is opened.
    context.Arguments = {"0", "SFJ20-100", "SFJ20-100", "1"};
    TKapa1ManController c(context, view);
    EXPECT_FALSE(c.FormCreate());
    EXPECT_TRUE(scheduler.steps.empty());
    EXPECT_TRUE(designer.opened.isEmpty());
}

// With debug off, the live host is used over https whatever the flag says; with debug on, the test
// host is used, and the flag picks https for "1" and http for "0".
TEST_F(Kapa1Man, TheDesignerAddressFollowsTheDebugSwitchAndTheFlag)
{
    struct Case {
        bool debug;
        const char *flag;
        const char *expected;
    };
    const Case cases[] = {
        {false, "1", "https://www.example.jp/kapa1/brixo-login.php?PAGEID=27&ORDER=A%26B%20C%2B1"},
        {false, "0", "https://www.example.jp/kapa1/brixo-login.php?PAGEID=27&ORDER=A%26B%20C%2B1"},
        {true, "1", "https://test.example.jp:8443/kapa1/brixo-login.php?PAGEID=27&ORDER=A%26B%20C%2B1"},
        {true, "0", "http://test.example.jp:8443/kapa1/brixo-login.php?PAGEID=27&ORDER=A%26B%20C%2B1"},
    };
    for (const Case &c : cases) {
        // The fixture is reused across cases, so what the last case left in the fakes and the
        // queue is cleared first.
        designer.opened.clear();
        view.log.clear();
        scheduler.steps.clear();
        context.DebugMode = c.debug;
        // An order key with an ampersand, a space and a plus: it must be percent-encoded to stay
        // one value, and decoding the query gives it back unchanged.
        context.Arguments = {"4242", "A&B C+1", "SFJ20-100", c.flag};
        TKapa1ManController &k = start();
        // The first 100 ms step opens the designer.
        scheduler.runNext();
        EXPECT_EQ(k.DesignerUrl, c.expected) << c.debug << c.flag;
        ASSERT_EQ(designer.opened.size(), 1);
        EXPECT_EQ(designer.opened[0].toEncoded(), QByteArray(c.expected));
        EXPECT_EQ(designer.opened[0].query(QUrl::FullyDecoded), "PAGEID=27&ORDER=A&B C+1");
        EXPECT_TRUE(view.logged(QStringLiteral("URL=") + c.expected));
    }
}

TEST_F(Kapa1Man, TheMarkerAnywhereInTheTitleClosesTheDesignerAndWritesThePart)
{
    // The marker alone, at the end of a full title, and after other text.
    for (const QString &title : {QStringLiteral("直接KAPA1"), kSavedTitle, QStringLiteral("保存 直接KAPA1")}) {
        designer = FakeDesigner();
        view = RecordingView();
        scripted.clear();
        scheduler.steps.clear();
        // Removed each round so that every round has to create the folder and log that it did.
        QDir(folder).removeRecursively();
        start();
        EXPECT_TRUE(view.flashing);
        // While the watch runs, the window refuses to close.
        EXPECT_FALSE(controller->FormCloseQuery()) << "no closing while it waits";
        runToFirstPoll();
        EXPECT_TRUE(view.logged("カバワン部品保存まで待機中"));
        // The page is up with the designer's own title, then saved.
        designer.loaded = true;
        designer.title = QStringLiteral("ブリクソ - 自由加工　面選択");
        // A title without the marker just queues another 1000 ms look.
        EXPECT_EQ(scheduler.runNext(), 1000);
        EXPECT_EQ(scheduler.steps.size(), 1u);
        designer.title = title;
        // Seeing the marker queues the next step but does not yet close the designer.
        EXPECT_EQ(scheduler.runNext(), 1000);
        EXPECT_EQ(designer.closes, 0) << "the designer closes after its wait";
        ASSERT_EQ(scheduler.steps.size(), 1u);
        // Answers the information message that comes before the download.
        scripted.queueAnswer(MessageAnswer::Ok);
        EXPECT_EQ(scheduler.runNext(), 2000) << title.toStdString();
        EXPECT_EQ(designer.closes, 1);

        // The file is named after the part code in the fake answer, as the stored record's code
        // confirms.
        const QString path = folder + "/K1-WEB-000007.nvf";
        ASSERT_EQ(scripted.messages().size(), 2) << texts().join("\n").toStdString();
        EXPECT_EQ(scripted.messages()[0].kind, MessageKind::Information);
        EXPECT_EQ(scripted.messages()[0].text,
                  "追加工カパワンの部品保存が完了しました。\r\nこれから保存された部品データをダウンロードします。");
        EXPECT_EQ(scripted.messages()[1].text,
                  "追加工カパワンデータを保存しました:\r\n" + path +
                      "\r\n*** ご注意 ***\r\n「部品設計」画面から追加工カパワンを呼び出している場合\r\n"
                      "追加工カパワンの図面は、「設計変更・追加工カパワン」の画面で確認してください\r\n"
                      "「部品設計」画面では、追加工カパワンの図面は表示できません");
        // The lookup carried both codes joined by a bar; both arguments are the same code here.
        EXPECT_EQ(calls.takeLast(), "SFJ20-100|SFJ20-100");
        brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
        brixo::TOrunFILE stored;
        ASSERT_EQ(nvf.ReadFile(path, stored), brixo::kPartFileRead);
        EXPECT_EQ(stored.Parts.front().sinacd.text(), "K1-WEB-000007");
        EXPECT_EQ(stored.Parts.front().Kapa1Flag.get(), 1);
        EXPECT_TRUE(view.logged("デフォルトの保存先が無いので作成しました：" + folder));
        EXPECT_TRUE(view.logged("ダウンロード中です。しばらくお待ち下さい..."));
        EXPECT_TRUE(view.logged("追加工カパワンデータを取得しました"));
        // One busy phase wrapped the download.
        EXPECT_EQ(scripted.busyCount(), 1);
        // After a good download, closing is allowed, the view closes once, and nothing is left
        // queued.
        EXPECT_TRUE(controller->FormCloseQuery());
        EXPECT_EQ(view.closes, 1) << "the program ends";
        EXPECT_TRUE(scheduler.steps.empty());
    }
}

TEST_F(Kapa1Man, WaitingTitlesKeepTheWatchAndLogEveryFifteenthTick)
{
    start();
    runToFirstPoll();
    designer.loaded = true;
    // Only part of the marker, so this never counts as saved.
    designer.title = QStringLiteral("直接KAPA");
    for (int tick = 1; tick <= 30; ++tick)
        ASSERT_EQ(scheduler.runNext(), 1000) << tick;
    EXPECT_EQ(controller->PollCount, 30);
    // Logged once at the start and then on every fifteenth look, so 30 looks give three lines.
    EXPECT_EQ(view.log.filter("カバワン部品保存まで待機中").size(), 3) << "the start and ticks 15 and 30";
    EXPECT_EQ(designer.closes, 0);
    EXPECT_TRUE(scripted.messages().isEmpty());
}

TEST_F(Kapa1Man, ADesignerClosedByTheUserIsToldAfterALookAgain)
{
    start();
    runToFirstPoll();
    designer.loaded = true;
    designer.title = QStringLiteral("ブリクソ - 自由加工　面選択");
    scheduler.runNext();
    // Gone for a moment only: the watch goes on.
    designer.title.clear();
    // The empty title is not final: this look queues a second look 4000 ms later.
    EXPECT_EQ(scheduler.runNext(), 1000);
    designer.title = QStringLiteral("ブリクソ - 自由加工　面選択");
    // The title is back by the second look, so the watch carries on and nothing is shown.
    EXPECT_EQ(scheduler.runNext(), 4000);
    EXPECT_TRUE(scripted.messages().isEmpty());
    // Gone for good.
    designer.title.clear();
    // Two empty looks in a row end the watch with the error message.
    EXPECT_EQ(scheduler.runNext(), 1000);
    EXPECT_EQ(scheduler.runNext(), 4000);
    const QString text =
        "ブラウザのウインドウが見つかりません。処理を中止しました。\r\n追加工カパワンで設計途中の場合、"
        "「部品保存」したデータはWebサイトに保存されていますので\r\n" +
        kSite + " の「登録部品管理」メニューよりご確認ください。";
    ASSERT_EQ(texts(), QStringList{text});
    EXPECT_EQ(scripted.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(view.logged(text));
    EXPECT_FALSE(view.stopEnabled);
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_TRUE(controller->FormCloseQuery());
    EXPECT_TRUE(scheduler.steps.empty()) << "the watch ends";
    // After this error the window stays open until the user closes it.
    EXPECT_EQ(view.closes, 0) << "the window stays for the user to read";
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Kapa1Man, ADesignerThatNeverLoadsIsGivenUpAfterTwentyOneLooks)
{
    start();
    runToFirstPoll();
    int looks = 0;
    // Counts steps for as long as each one is a 1000 ms look.
    while (scheduler.runNext() == 1000)
        ++looks;
    EXPECT_EQ(looks, 21);
    // The controller's own count agrees with the looks the scheduler ran.
    EXPECT_EQ(controller->SearchCount, 21);
    EXPECT_EQ(texts(), QStringList{"起動したブラウザが見つかりません。処理を中止しました"});
    EXPECT_TRUE(view.logged("起動したブラウザが見つかりません。処理を中止しました"));
    EXPECT_FALSE(view.stopEnabled);
    EXPECT_TRUE(controller->FormCloseQuery());

    // Loaded at the last look: the window is known after all.
    designer = FakeDesigner();
    scripted.clear();
    start();
    runToFirstPoll();
    // Twenty looks find nothing; the page loads just before the twenty-first, which is still in
    // time.
    for (int i = 0; i < 20; ++i)
        scheduler.runNext();
    designer.loaded = true;
    designer.title = QStringLiteral("ブリクソ - 自由加工　面選択");
    EXPECT_EQ(scheduler.runNext(), 1000);
    EXPECT_EQ(scheduler.steps.size(), 1u);
    EXPECT_TRUE(scripted.messages().isEmpty());
}

TEST_F(Kapa1Man, ADesignerThatCannotStartEndsTheProgram)
{
    for (const bool opens : {false, true}) {
        designer = FakeDesigner();
        // Both ways a start can fail: the window never opens, or it opens and its page process
        // ends at once.
        designer.opens = opens;
        designer.startFailed = opens; // its page process ended at once
        view = RecordingView();
        scripted.clear();
        scheduler.steps.clear();
        start();
        // Runs every queued step until the queue is empty.
        scheduler.runUntil([] { return false; });
        EXPECT_EQ(texts(), QStringList{"ブラウザの起動に失敗しました"}) << opens;
        // A failed start ends the program instead of leaving its window open.
        EXPECT_EQ(view.closes, 1) << opens;
        EXPECT_TRUE(controller->FormCloseQuery());
        EXPECT_FALSE(view.logged("カバワン部品保存まで待機中"));
    }
}

TEST_F(Kapa1Man, StopAsksBeforeClosingAKnownDesigner)
{
    struct Case {
        const char *name;
        bool loaded;
        MessageAnswer answer;
        int closes;
    };
    // The question comes only when the designer is known; the unknown case queues no answer
    // because nothing is asked.
    const Case cases[] = {
        {"known, yes", true, MessageAnswer::Yes, 1},
        {"known, no", true, MessageAnswer::No, 0},
        {"not known yet", false, MessageAnswer::Yes, 0},
    };
    const QString stopped =
        "待機を中止しました。設計中の部品のダウンロードは、\r\nWebサイト側のエクスポート機能を使ってください";
    for (const Case &c : cases) {
        designer = FakeDesigner();
        view = RecordingView();
        scripted.clear();
        scheduler.steps.clear();
        start();
        runToFirstPoll();
        designer.loaded = c.loaded;
        designer.title = QStringLiteral("ブリクソ - 自由加工　面選択");
        scheduler.runNext();
        if (c.loaded)
            scripted.queueAnswer(c.answer);
        controller->btnStopClick();
        EXPECT_FALSE(view.flashing) << c.name;
        EXPECT_FALSE(view.stopEnabled) << c.name;
        EXPECT_TRUE(view.closeEnabled) << c.name;
        // The watch has ended; what remains is the designer's close.
        scheduler.runUntil([] { return false; });
        EXPECT_EQ(designer.closes, c.closes) << c.name;
        QStringList expected;
        if (c.loaded)
            expected << "追加工カパワンの画面を閉じます。よろしいですか？";
        expected << stopped;
        EXPECT_EQ(texts(), expected) << c.name;
        EXPECT_EQ(scripted.messages().last().kind, MessageKind::Warning);
        EXPECT_EQ(view.closes, 1) << c.name;
        // Only the one look before Stop was counted.
        EXPECT_EQ(controller->PollCount, 1) << c.name;
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_F(Kapa1Man, TheDownloadNeverOverwritesAPartFile)
{
    struct Case {
        const char *name;
        QString sinacd;
        QStringList existing; // files in the folder before
        QString written;      // the new file's name
        bool renamed;
    };
    // Comes from the fixture's fixed clock.
    const QString stamp = "240506070809_";
    const Case cases[] = {
        {"new", "K1-WEB-000007", {}, "K1-WEB-000007.nvf", false},
        {"clash", "K1-WEB-000007", {"K1-WEB-000007.nvf"}, stamp + "K1-WEB-000007.nvf", true},
        {"stamped clash",
         "K1-WEB-000007",
         {"K1-WEB-000007.nvf", stamp + "K1-WEB-000007.nvf"},
         stamp + "K1-WEB-000007 (2).nvf", // the counter goes on the stamped name
         true},
        {"a slash in the code", "K1-A/B/../C", {}, "K1-A／B／..／C.nvf", false},
        // Qt reads a name that starts with ":" as a resource path: the file
        // went to the working folder.
        {"a code that starts with a colon", ":7832/novaricp/categKor1y", {}, ":7832／novaricp／categKor1y.nvf", false},
    };
    for (const Case &c : cases) {
        QDir(folder).removeRecursively();
        // The folder exists beforehand, so no creation line is logged.
        QDir().mkpath(folder);
        for (const QString &name : c.existing)
            testsupport::writeFile(folder + "/" + name, "old");
        answer.sinacd = c.sinacd;
        view = RecordingView();
        scripted.clear();
        TKapa1ManController k(context, view);
        ASSERT_TRUE(k.FormCreate());
        QString saved;
        // Calls the download directly, with no designer steps and no messages before it.
        ASSERT_TRUE(k.DownloadDesign(saved)) << c.name << texts().join("\n").toStdString();
        EXPECT_EQ(saved, folder + "/" + c.written) << c.name;
        for (const QString &name : c.existing)
            EXPECT_EQ(testsupport::readFile(folder + "/" + name), "old") << c.name;
        // Exactly one new file, and every old file still holds its old content.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), c.existing.size() + 1) << c.name;
        EXPECT_EQ(view.logged("同名ありファイル名変更：" + saved), c.renamed) << c.name;
        EXPECT_FALSE(view.logged("デフォルトの保存先が無いので作成しました")) << c.name;
        EXPECT_TRUE(scripted.messages().isEmpty()) << c.name;
    }
}

TEST_F(Kapa1Man, ADesignTheServerDoesNotHaveIsTold)
{
    // A negative result with the server's message makes the lookup fail.
    answer.result = -1;
    answer.msg = QStringLiteral("対象データが見つかりませんでした。");
    start();
    runToFirstPoll();
    designer.loaded = true;
    designer.title = kSavedTitle;
    scheduler.runNext();
    scheduler.runNext();
    const QStringList expected = {
        "追加工カパワンの部品保存が完了しました。\r\nこれから保存された部品データをダウンロードします。",
        "対象データが見つかりませんでした。",
        "追加工カパワンデータの取得に失敗しました。\r\nお手数ですが、追加工カパワンで「部品保存」したデータはWebサイト"
        "に"
        "保存されていますので\r\n" +
            kSite + " の「登録部品管理」メニューよりご確認ください。"};
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(scripted.messages()[1].kind, MessageKind::Error);
    // The error is followed by a note pointing the user at the site.
    EXPECT_EQ(scripted.messages()[2].kind, MessageKind::Information);
    EXPECT_TRUE(view.logged("対象データが見つかりませんでした。"));
    EXPECT_TRUE(view.logged(expected[2]));
    EXPECT_FALSE(view.stopEnabled);
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_EQ(view.closes, 0);
    // The folder is not even created when the lookup fails.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing is written";
    // The busy state is released after the failure.
    EXPECT_EQ(scripted.busyDepth(), 0);
}

TEST_F(Kapa1Man, TheWindowKeepsItsPlaceUnlessMaximised)
{
    const QString file = testsupport::freshFolder("ini") + "/Kapa1Man.ini";
    {
        platform::IniFile ini(file);
        // Points at the stack object, so the controller is destroyed and the file is flushed
        // before this block ends.
        context.Ini = &ini;
        start();
        // An empty settings file gives the default place.
        EXPECT_EQ(view.place, QRect(10, 10, 430, 320));
        view.place = QRect(50, 60, 500, 400);
        controller->FormDestroy();
        ini.updateFile();
    }
    const QByteArray text = testsupport::readFile(file);
    // The top and left go in one section, and the width and height in another.
    EXPECT_TRUE(text.contains("[frmKapa1ManMain]\r\nTOP=60\r\nLeft=50")) << text.toStdString();
    EXPECT_TRUE(text.contains("[frmBrixowMain]\r\nWidth=500\r\nHeight=400")) << text.toStdString();
    {
        platform::IniFile ini(file);
        context.Ini = &ini;
        start();
        EXPECT_EQ(view.place, QRect(50, 60, 500, 400));
        // A maximised window saves nothing, so the file is left byte for byte as it was.
        view.maximized = true;
        view.place = QRect(0, 0, 1900, 1000);
        controller->FormDestroy();
        ini.updateFile();
    }
    EXPECT_EQ(testsupport::readFile(file), text);
}

// The session's end closes the window for good: a second start's request to
// come to the front that is handled after it shows nothing.
TEST_F(Kapa1Man, AWindowClosedAtTheSessionsEndStaysClosedWhenASecondStartAsksForIt)
{
    TfrmKapa1ManMain form(context);
    ASSERT_TRUE(form.created());
    form.show();
    ASSERT_TRUE(testsupport::waitUntilExposed(&form));
    // Closes it as the end of the session would, before the second start's request is handled.
    form.ForceClose();
    ASSERT_FALSE(form.isVisible());
    form.BringToFront();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
