/*
 * Tests how the work window opens job screens. The cases cover the limit on design tabs of each
 * kind, the hand-over of arguments, part file and skip-first-check to a new tab, screens kept to
 * one tab, the saved-parts and Kikakugai screens, and the refusal of a screen with the wrong
 * class. Each test drives the window from WorkWindowFixture. It reads the results back from the
 * tab list, the captions, the shared log lines and the messages the user interface recorded.
 */
#include "WorkWindowFixture.h"

#include <QStackedWidget>

using platform::MessageAnswer;

namespace {

// The texts must match the window's messages exactly, CR LF included. As the test below checks,
// each ask text comes with Yes and No and each max text with Ok.
const QString kOrunAsk = QStringLiteral(
    "設計画面の同時オープン数が、制限値を超えています。\r\n不要な画面を閉じてください。現在の設定値を変更しますか？");
const QString kOrunMax = QStringLiteral(
    "設計画面の同時オープン数が、最大値（１０）を超えています。\r\nこれ以上画面を開くことは出来ません。");
const QString kPeltAsk = QStringLiteral(
    "ブラクソの同時オープン数が、制限値を超えています。\r\n不要な画面を閉じてください。現在の設定値を変更しますか？");
const QString kPeltMax = QStringLiteral(
    "ブラクソの同時オープン数が、最大値（１０）を超えています。\r\nこれ以上画面を開くことは出来ません。");

// Opened means no message was shown. AskedThenOpened means one warning and then the tab, whatever
// the answer. Refused means one message, no tab, and the new screen freed.
enum class Outcome { Opened, AskedThenOpened, Refused };

struct LimitCase {
    const char *name;
    bool pelt;
    int open;    // design tabs of the kind already open
    int setting; // the user's limit
    MessageAnswer answer;
    bool settingsExist;
    Outcome outcome;
    // Whether a Yes opened the settings dialog at page 1.
    bool settingsShown;
};

class DesignLimit : public WorkWindowFixture, public ::testing::WithParamInterface<LimitCase> {
protected:
    void open(bool pelt)
    {
        if (pelt)
            work->OpenPeltForm(nullptr, QString());
        else
            openOrun(1);
    }
};

TEST_P(DesignLimit, AsksOpensOrRefusesTheNewTab)
{
    const LimitCase &c = GetParam();
    // Both limits start at the maximum so the setup tabs open without a question; the kind under
    // test gets its real setting only afterwards.
    setInfo.OrunOpenNum = setInfo.PeltOpenNum = kMaxDesignScreens;
    for (int i = 0; i < c.open; ++i)
        open(c.pelt);
    // Tabs of the other kind do not count.
    c.pelt ? openOrun(1) : work->OpenPeltForm(nullptr, QString());
    ASSERT_TRUE(ui.messages().isEmpty());
    ASSERT_EQ(tabs().Count(), c.open + 1);

    (c.pelt ? setInfo.PeltOpenNum : setInfo.OrunOpenNum) = c.setting;
    screens.settingsExist = c.settingsExist;
    // An answer is queued only when a question is expected.
    if (c.outcome == Outcome::AskedThenOpened)
        ui.queueAnswer(c.answer);
    open(c.pelt);

    // Captions count per kind, so after three Orun tabs the new screen is "Orun4". A refused
    // screen is made too, so it carries this caption.
    const QString caption = QStringLiteral("%1%2").arg(c.pelt ? "Pelt" : "Orun").arg(c.open + 1);
    switch (c.outcome) {
    case Outcome::Opened:
        EXPECT_TRUE(ui.messages().isEmpty());
        break;
    case Outcome::AskedThenOpened:
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].text, c.pelt ? kPeltAsk : kOrunAsk);
        EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::YesNo);
        break;
    case Outcome::Refused:
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].text, c.pelt ? kPeltMax : kOrunMax);
        EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::Ok);
        break;
    }
    const bool opened = c.outcome != Outcome::Refused;
    // For TenOfTen, 10 Orun tabs and 1 Pelt tab make 11 before the call, and the refusal keeps it
    // at 11.
    EXPECT_EQ(tabs().Count(), c.open + 1 + (opened ? 1 : 0));
    EXPECT_EQ(captions().contains(caption), opened);
    // A refused screen is made and freed at once.
    EXPECT_EQ(log.contains(caption + ":destroyed"), !opened);
    // Only a Yes with the settings form present opens settings at page 1; YesWithoutSettingsForm
    // answers Yes and shows nothing.
    EXPECT_EQ(screens.settingsPages, c.settingsShown ? QList<int>{1} : QList<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Openers, DesignLimit,
    ::testing::Values(
        LimitCase{"BelowSetting", false, 2, 3, MessageAnswer::No, true, Outcome::Opened, false},
        LimitCase{"AtSettingYes", false, 3, 3, MessageAnswer::Yes, true, Outcome::AskedThenOpened, true},
        LimitCase{"AtSettingNo", false, 3, 3, MessageAnswer::No, true, Outcome::AskedThenOpened, false},
        LimitCase{"AboveSetting", false, 5, 3, MessageAnswer::No, true, Outcome::AskedThenOpened, false},
        LimitCase{"YesWithoutSettingsForm", false, 3, 3, MessageAnswer::Yes, false, Outcome::AskedThenOpened, false},
        LimitCase{"NineOfTen", false, 9, 10, MessageAnswer::No, true, Outcome::Opened, false},
        LimitCase{"TenOfTen", false, 10, 10, MessageAnswer::No, true, Outcome::Refused, false},
        LimitCase{"TenOfTwelve", false, 10, 12, MessageAnswer::No, true, Outcome::Refused, false},
        LimitCase{"TenOfThree", false, 10, 3, MessageAnswer::No, true, Outcome::Refused, false},
        LimitCase{"PeltAtSettingYes", true, 3, 3, MessageAnswer::Yes, true, Outcome::AskedThenOpened, true},
        LimitCase{"PeltBelowSetting", true, 1, 3, MessageAnswer::No, true, Outcome::Opened, false},
        LimitCase{"PeltTenOfTwelve", true, 10, 12, MessageAnswer::No, true, Outcome::Refused, false}),
    [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

using Opener = WorkWindowFixture;

TEST_F(Opener, DesignScreenGetsItsArgumentsAndLoadsItsPageOnce)
{
    // The order-code flag is set before the open, so it reaches the Orun screen when the screen is
    // made.
    work->SetIsOrderCode(true);
    work->OpenOrunForm(nullptr, QStringLiteral("SFJ20-100"), QStringLiteral("in"), QStringLiteral("stack"),
                       QStringLiteral("pos"));
    work->OpenPeltForm(nullptr, QStringLiteral("bracket"));
    auto *orun = formAt<FakeOrun>(0);
    ASSERT_NE(orun, nullptr);
    EXPECT_EQ(orun->args.Code, "SFJ20-100");
    EXPECT_EQ(orun->args.InputParts, "in");
    EXPECT_EQ(orun->args.StackPanel, "stack");
    EXPECT_EQ(orun->args.Position, "pos");
    EXPECT_EQ(orun->orderCode, true);
    // Opening the Pelt makes its tab, index 1, the active one.
    EXPECT_EQ(tabs().ActiveIndex(), 1);
    // Leaving a tab and coming back must not load its page again.
    tabs().Activate(0);
    tabs().Activate(1);
    EXPECT_EQ(orun->pageLoads, 1);
    EXPECT_EQ(formAt<FakePelt>(1)->pageLoads, 1);
    EXPECT_EQ(work->findChild<QStackedWidget *>(QStringLiteral("frmDisplay"))->currentWidget(), tabs().FormAt(1));
}

TEST_F(Opener, PartFileAndSkipFirstCheckGoOnlyToTheNextTabWithoutSender)
{
    QWidget sender;
    // The hand-over values live on the window until a tab takes them or they are used up.
    work->PartFilePath = QStringLiteral("/parts/a.nvf");
    work->SkipFirstCheck = true;
    // A screen that asks keeps what was left for the redesign's tab.
    openOrun(1, &sender);
    EXPECT_TRUE(formAt<FakeOrun>(0)->partFile.isEmpty());
    EXPECT_FALSE(formAt<FakeOrun>(0)->skipFirstCheck.has_value());

    openOrun(1);
    EXPECT_EQ(formAt<FakeOrun>(1)->partFile, "/parts/a.nvf");
    EXPECT_EQ(formAt<FakeOrun>(1)->skipFirstCheck, true);

    // The next tab without a Sender, from the top window say, loads no file.
    openOrun(1);
    EXPECT_TRUE(formAt<FakeOrun>(2)->partFile.isEmpty());
    // The third tab gets false rather than no call, so every tab without a sender has
    // SetSkipFirstCheck called; the window cleared both values after the second tab.
    EXPECT_EQ(formAt<FakeOrun>(2)->skipFirstCheck, false);
    EXPECT_TRUE(work->PartFilePath.isEmpty());
    EXPECT_FALSE(work->SkipFirstCheck);
}

TEST_F(Opener, RefusedDesignTabUsesUpTheHandOver)
{
    // With the Orun limit at the maximum, the next Orun is refused without a question.
    setInfo.OrunOpenNum = kMaxDesignScreens;
    QWidget sender;
    // The full tabs are opened with a sender, so they leave the hand-over values alone.
    openOrun(kMaxDesignScreens, &sender);
    work->PartFilePath = QStringLiteral("/parts/a.nvf");
    work->SkipFirstCheck = true;
    // This call has no sender and is refused, yet it still empties the hand-over values.
    openOrun(1);
    EXPECT_EQ(tabs().Count(), kMaxDesignScreens);
    EXPECT_TRUE(work->PartFilePath.isEmpty());
    EXPECT_FALSE(work->SkipFirstCheck);
}

struct SingletonCase {
    const char *name;
    TBrixoScreen kind;
    std::function<void(TfrmBrixoWork &)> open;
};

class Singleton : public WorkWindowFixture, public ::testing::WithParamInterface<SingletonCase> {};

TEST_P(Singleton, OpenedAgainActivatesTheSameTab)
{
    const SingletonCase &c = GetParam();
    // The first call makes the screen. The Orun tab then takes focus, and a second call must
    // reactivate tab 0 without making anything, so created is 2: the screen and the Orun.
    c.open(*work);
    ASSERT_EQ(tabs().Count(), 1);
    TBrixoCustomForm *first = tabs().FormAt(0);
    openOrun(1);
    ASSERT_EQ(tabs().ActiveIndex(), 1);
    c.open(*work);
    EXPECT_EQ(tabs().Count(), 2);
    EXPECT_EQ(tabs().ActiveIndex(), 0);
    EXPECT_EQ(tabs().FormAt(0), first);
    EXPECT_EQ(jobs.created, 2);

    // Once closed, the next call makes a new one.
    clickClose(0);
    c.open(*work);
    EXPECT_EQ(tabs().Count(), 2);
    EXPECT_EQ(jobs.created, 3);
    EXPECT_EQ(tabs().ActiveIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, Singleton,
    ::testing::Values(
        SingletonCase{"BrixoGuide", TBrixoScreen::BrixoGuide, [](TfrmBrixoWork &w) { w.OpenBrixoGuide(); }},
        SingletonCase{"STDChg", TBrixoScreen::STDChg, [](TfrmBrixoWork &w) { w.OpenSTDChg(); }},
        SingletonCase{"ImpExp", TBrixoScreen::ImpExp, [](TfrmBrixoWork &w) { w.OpenImpExp(); }},
        SingletonCase{"B1K1Check", TBrixoScreen::B1K1Check, [](TfrmBrixoWork &w) { w.OpenB1K1Check(); }},
        SingletonCase{"OrderedGet", TBrixoScreen::OrderedGet, [](TfrmBrixoWork &w) { w.OpenOrderedGet(); }},
        SingletonCase{"ReDesignKapa1", TBrixoScreen::ReDesignKapa1,
                      [](TfrmBrixoWork &w) { w.OpenReDesignKapa1(nullptr, "/f", "a.nvf"); }},
        SingletonCase{"NaviCalcExp", TBrixoScreen::NaviCalcExp,
                      [](TfrmBrixoWork &w) { w.OpenNaviCalcExp(nullptr, "/f", "a.nvf"); }},
        SingletonCase{"EsteOrder", TBrixoScreen::EsteOrder,
                      [](TfrmBrixoWork &w) { w.OpenEsteOrder(nullptr, "/f", "a.nvf"); }},
        SingletonCase{"KikakugaiList", TBrixoScreen::KikakugaiList,
                      [](TfrmBrixoWork &w) { w.OpenKikakugaiList(nullptr, "C", "N", nullptr); }}),
    [](const ::testing::TestParamInfo<SingletonCase> &info) { return std::string(info.param.name); });

TEST_F(Opener, SavedPartsScreensTakeFolderAndFileEachTimeTheRedesignSheetWhenNew)
{
    work->OpenReDesignKapa1(nullptr, "/f", "a.nvf");
    work->OpenNaviCalcExp(nullptr, "/g", "b.nvf");
    work->OpenReDesignKapa1(nullptr, "/h", "c.nvf");
    // Each open passes folder and file, but only the first ReDesign open shows the redesign sheet,
    // and NaviCalc never gets it.
    EXPECT_EQ(log.lines.count("ReDesign1:redesign sheet"), 1);
    EXPECT_FALSE(log.contains("NaviCalc1:redesign sheet"));
    EXPECT_LT(log.indexOf("ReDesign1:file a.nvf"), log.indexOf("ReDesign1:shown"));
    // Lines after NaviCalc's file entry belong to the third call, which must give the existing
    // ReDesign1 its new folder and file.
    const QStringList again = log.lines.mid(log.indexOf("NaviCalc1:file b.nvf") + 1);
    EXPECT_TRUE(again.contains("ReDesign1:folder /h"));
    EXPECT_TRUE(again.contains("ReDesign1:file c.nvf"));
}

TEST_F(Opener, APartFileGoesToTheRedesignScreenOnly)
{
    // Locating a file with no redesign screen open logs nothing; once one is open, only ReDesign1
    // gets the path, never NaviCalc1.
    work->LocateReDesignFile("/x/none.nvf"); // no redesign screen yet: nothing
    work->OpenNaviCalcExp(nullptr, "", "");
    work->OpenReDesignKapa1(nullptr, "", "");
    work->LocateReDesignFile("/x/a.nvf");
    EXPECT_TRUE(log.contains("ReDesign1:locate /x/a.nvf"));
    EXPECT_FALSE(log.contains("NaviCalc1:locate /x/a.nvf"));
    EXPECT_FALSE(log.contains("ReDesign1:locate /x/none.nvf"));
}

TEST_F(Opener, SpecialEstimateListTakesTheRequestBeforeItIsShown)
{
    TOrunParts part;
    part.catalogcd.setText(QStringLiteral("SFJ20"));
    work->OpenKikakugaiList(nullptr, QStringLiteral("SFJ20"), QStringLiteral("シャフト"), &part);
    auto *list = formAt<FakeKikakugai>(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->code, "SFJ20");
    EXPECT_EQ(list->name, "シャフト");
    ASSERT_TRUE(list->part.has_value());
    EXPECT_EQ(list->part->catalogcd.text(), "SFJ20");
    // On the first open, the request and its new-request flag are given before the list is shown.
    EXPECT_LT(log.indexOf("Kikakugai1:new request"), log.indexOf("Kikakugai1:shown"));

    // The Guide takes focus from the list. Clearing the log then leaves only the lines of the
    // second call, which reuses Kikakugai1 and shows it again.
    work->OpenBrixoGuide();
    log.lines.clear();
    work->OpenKikakugaiList(nullptr, QStringLiteral("PSFG"), QString(), nullptr);
    EXPECT_EQ(list->code, "PSFG");
    EXPECT_FALSE(list->part.has_value());
    EXPECT_EQ(log.lines, (QStringList{"Kikakugai1:request PSFG", "Kikakugai1:new request", "Kikakugai1:shown"}));
}

TEST_F(Opener, ScreenWithoutItsKindsClassOrInterfaceIsRefusedWithAnError)
{
    // The Orun screen claims TfrmPelt's class, so the window refuses it with one error message and
    // frees it.
    jobs.wrongClass[TBrixoScreen::Orun] = QStringLiteral("TfrmPelt");
    openOrun(1);
    EXPECT_EQ(tabs().Count(), 0);
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(log.contains("Orun1:destroyed"));

    // A kind with no screen yet opens nothing and says nothing.
    jobs.missing[TBrixoScreen::BrixoGuide] = true;
    work->OpenBrixoGuide();
    EXPECT_EQ(tabs().Count(), 0);
    EXPECT_EQ(ui.messages().size(), 1);
}

} // namespace
