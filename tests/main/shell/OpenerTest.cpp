/*
 * Tests the work window's openers. The design-screen limit asks, opens or refuses, and the part
 * file and first-check flag are handed to the right tab. Singleton screens reopen their own tab,
 * and the saved-parts, redesign and special-estimate screens get their requests before they are
 * shown. Screens with the wrong class or interface are refused, the navigator answers only while
 * its tab is open, and the screen-kind table is checked. Each test uses WorkWindowFixture's work
 * window, the job factory jobs and the shared log, and reads messages from the scripted ui.
 */
#include "tests/main/shell/WorkWindowFixture.h"

#include "main/shell/BrixoScreenKinds.h"

#include <QStackedWidget>

#include <set>

using platform::MessageAnswer;

namespace {

// For Orun and Pelt, the Ask texts come with Yes/No once the user's setting is reached, and the
// Max texts come with Ok at the hard maximum.
const QString kOrunAsk = QStringLiteral(
    "設計画面の同時オープン数が、制限値を超えています。\r\n不要な画面を閉じてください。現在の設定値を変更しますか？");
const QString kOrunMax = QStringLiteral(
    "設計画面の同時オープン数が、最大値（１０）を超えています。\r\nこれ以上画面を開くことは出来ません。");
const QString kPeltAsk = QStringLiteral(
    "ブラクソの同時オープン数が、制限値を超えています。\r\n不要な画面を閉じてください。現在の設定値を変更しますか？");
const QString kPeltMax = QStringLiteral(
    "ブラクソの同時オープン数が、最大値（１０）を超えています。\r\nこれ以上画面を開くことは出来ません。");

// Opened shows no message; AskedThenOpened shows the limit question and opens whatever the answer;
// Refused shows the maximum text and opens nothing.
enum class Outcome { Opened, AskedThenOpened, Refused };

struct LimitCase {
    const char *name;
    bool pelt;
    int open;    // design tabs of the kind already open
    int setting; // the user's limit
    MessageAnswer answer;
    // Whether the settings screen is offered; Yes to the question opens it only when it is
    // offered.
    bool settingsExist;
    Outcome outcome;
    // Whether the settings screen ends up shown, on page 1.
    bool settingsShown;
};

class DesignLimit : public WorkWindowFixture, public ::testing::WithParamInterface<LimitCase> {
protected:
    // Opens one tab of the chosen design kind and returns what Open reported.
    TBrixoCustomForm *open(bool pelt) { return pelt ? work->Open(TBrixoScreen::Pelt, {}) : openOrun(1); }
};

TEST_P(DesignLimit, AsksOpensOrRefusesTheNewTab)
{
    const LimitCase &c = GetParam();
    // Both limits start at the maximum, so the tabs opened to prepare the case never ask.
    setInfo.OrunOpenNum = setInfo.PeltOpenNum = kMaxDesignScreens;
    for (int i = 0; i < c.open; ++i)
        open(c.pelt);
    // Tabs of the other kind do not count.
    open(!c.pelt);
    ASSERT_TRUE(ui.messages().isEmpty());
    ASSERT_EQ(tabs().Count(), c.open + 1);

    (c.pelt ? setInfo.PeltOpenNum : setInfo.OrunOpenNum) = c.setting;
    if (!c.settingsExist)
        screens.offered.erase(TBrixoScreen::Setting);
    if (c.outcome == Outcome::AskedThenOpened)
        ui.queueAnswer(c.answer);
    TBrixoCustomForm *reported = open(c.pelt);

    // The new tab's number is one past those already open: with 3 Orun tabs open, the new one is
    // Orun4.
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
    EXPECT_EQ(tabs().Count(), c.open + 1 + (opened ? 1 : 0));
    EXPECT_EQ(captions().contains(caption), opened);
    // Open reports the new tab's screen, or none when it refused.
    EXPECT_EQ(reported != nullptr, opened);
    if (reported)
        EXPECT_EQ(tabs().IndexOfForm(reported), tabs().Count() - 1);
    // A refused screen is made and freed at once.
    EXPECT_EQ(log.contains(caption + ":destroyed"), !opened);
    EXPECT_EQ(screens.pagesOf(TBrixoScreen::Setting), c.settingsShown ? QList<int>{1} : QList<int>{});
}

// Reaching or passing the setting asks and still opens (AboveSetting: 5 open, setting 3), and Yes
// opens settings only when they are offered. With ten open the tab is always refused, whether the
// setting is above ten (TenOfTwelve) or below it (TenOfThree).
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
    // Set before opening so the design tab is made with the order-code flag.
    work->SetIsOrderCode(true);
    TBrixoOpenRequest design;
    design.Code = QStringLiteral("SFJ20-100");
    design.InputParts = QStringLiteral("in");
    design.StackPanel = QStringLiteral("stack");
    design.Position = QStringLiteral("pos");
    work->Open(TBrixoScreen::Orun, design);
    TBrixoOpenRequest bracket;
    bracket.InputParts = QStringLiteral("bracket");
    work->Open(TBrixoScreen::Pelt, bracket);
    auto *orun = formAt<FakeOrun>(0);
    ASSERT_NE(orun, nullptr);
    EXPECT_EQ(orun->request.Code, "SFJ20-100");
    EXPECT_EQ(orun->request.InputParts, "in");
    EXPECT_EQ(orun->request.StackPanel, "stack");
    EXPECT_EQ(orun->request.Position, "pos");
    EXPECT_EQ(orun->orderCode, true);
    EXPECT_EQ(tabs().ActiveIndex(), 1);
    // Switching away and back must not load the page again, so each load count stays at one.
    tabs().Activate(0);
    tabs().Activate(1);
    EXPECT_EQ(orun->pageLoads, 1);
    EXPECT_EQ(formAt<FakePelt>(1)->pageLoads, 1);
    // The display stack shows the active tab's form.
    EXPECT_EQ(work->findChild<QStackedWidget *>(QStringLiteral("frmDisplay"))->currentWidget(), tabs().FormAt(1));
}

TEST_F(Opener, PartFileAndSkipFirstCheckGoOnlyToTheNextTabWithoutSender)
{
    QWidget sender;
    work->PartFilePath = QStringLiteral("/parts/a.nvf");
    work->SkipFirstCheck = true;
    // A screen that asks keeps what was left for the redesign's tab.
    openOrun(1, &sender);
    EXPECT_TRUE(formAt<FakeOrun>(0)->partFile.isEmpty());
    EXPECT_FALSE(formAt<FakeOrun>(0)->skipFirstCheck.has_value());

    // The first open without a sender takes both handed-over values.
    openOrun(1);
    EXPECT_EQ(formAt<FakeOrun>(1)->partFile, "/parts/a.nvf");
    EXPECT_EQ(formAt<FakeOrun>(1)->skipFirstCheck, true);

    // The next tab without a Sender, from the top window say, loads no file.
    openOrun(1);
    EXPECT_TRUE(formAt<FakeOrun>(2)->partFile.isEmpty());
    // A tab opened without a sender still gets the flag explicitly, as false.
    EXPECT_EQ(formAt<FakeOrun>(2)->skipFirstCheck, false);
    EXPECT_TRUE(work->PartFilePath.isEmpty());
    EXPECT_FALSE(work->SkipFirstCheck);
}

TEST_F(Opener, RefusedDesignTabUsesUpTheHandOver)
{
    setInfo.OrunOpenNum = kMaxDesignScreens;
    QWidget sender;
    openOrun(kMaxDesignScreens, &sender);
    work->PartFilePath = QStringLiteral("/parts/a.nvf");
    work->SkipFirstCheck = true;
    // The eleventh tab is refused at the maximum, yet it still takes and clears the handed-over
    // values.
    openOrun(1);
    EXPECT_EQ(tabs().Count(), kMaxDesignScreens);
    EXPECT_TRUE(work->PartFilePath.isEmpty());
    EXPECT_FALSE(work->SkipFirstCheck);
}

// Request for the saved-parts screens: a folder and a file name.
TBrixoOpenRequest savedParts(const QString &folder, const QString &file)
{
    TBrixoOpenRequest request;
    request.Folder = folder;
    request.FileName = file;
    return request;
}

// Request for the special-estimate list: a catalog code and a part name.
TBrixoOpenRequest specialEstimate(const QString &code, const QString &name)
{
    TBrixoOpenRequest request;
    request.CatalogCode = code;
    request.PartName = name;
    return request;
}

struct SingletonCase {
    const char *name;
    TBrixoScreen kind;
    TBrixoOpenRequest request;
};

class Singleton : public WorkWindowFixture, public ::testing::WithParamInterface<SingletonCase> {};

TEST_P(Singleton, OpenedAgainActivatesTheSameTab)
{
    const SingletonCase &c = GetParam();
    work->Open(c.kind, c.request);
    ASSERT_EQ(tabs().Count(), 1);
    TBrixoCustomForm *first = tabs().FormAt(0);
    // An Orun opened in between moves the active tab away, so the reopen must switch back to index
    // 0.
    openOrun(1);
    ASSERT_EQ(tabs().ActiveIndex(), 1);
    work->Open(c.kind, c.request);
    EXPECT_EQ(tabs().Count(), 2);
    EXPECT_EQ(tabs().ActiveIndex(), 0);
    EXPECT_EQ(tabs().FormAt(0), first);
    // Two screens were made, the singleton and the Orun; the reopen made none.
    EXPECT_EQ(jobs.created, 2);

    // Once closed, the next call makes a new one.
    clickClose(0);
    work->Open(c.kind, c.request);
    EXPECT_EQ(tabs().Count(), 2);
    EXPECT_EQ(jobs.created, 3);
    // The new screen goes at the end, now index 1, and becomes active.
    EXPECT_EQ(tabs().ActiveIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, Singleton,
    ::testing::Values(SingletonCase{"BrixoGuide", TBrixoScreen::BrixoGuide, {}},
                      SingletonCase{"STDChg", TBrixoScreen::STDChg, {}},
                      SingletonCase{"ImpExp", TBrixoScreen::ImpExp, {}},
                      SingletonCase{"B1K1Check", TBrixoScreen::B1K1Check, {}},
                      SingletonCase{"OrderedGet", TBrixoScreen::OrderedGet, {}},
                      SingletonCase{"ReDesignKapa1", TBrixoScreen::ReDesignKapa1, savedParts("/f", "a.nvf")},
                      SingletonCase{"NaviCalcExp", TBrixoScreen::NaviCalcExp, savedParts("/f", "a.nvf")},
                      SingletonCase{"EsteOrder", TBrixoScreen::EsteOrder, savedParts("/f", "a.nvf")},
                      SingletonCase{"KikakugaiList", TBrixoScreen::KikakugaiList, specialEstimate("C", "N")}),
    [](const ::testing::TestParamInfo<SingletonCase> &info) { return std::string(info.param.name); });

TEST_F(Opener, SavedPartsScreensTakeFolderAndFileEachTimeTheRedesignSheetWhenNew)
{
    openSaved(TBrixoScreen::ReDesignKapa1, "/f", "a.nvf");
    openSaved(TBrixoScreen::NaviCalcExp, "/g", "b.nvf");
    openSaved(TBrixoScreen::ReDesignKapa1, "/h", "c.nvf");
    // The redesign sheet is shown only when the ReDesignKapa1 screen is new, not when it is
    // reopened.
    EXPECT_EQ(log.lines.count("ReDesignKapa11:redesign sheet"), 1);
    EXPECT_FALSE(log.contains("NaviCalcExp1:redesign sheet"));
    // Folder and file reach a new screen before it is shown.
    EXPECT_LT(log.indexOf("ReDesignKapa11:file a.nvf"), log.indexOf("ReDesignKapa11:shown"));
    // After NaviCalcExp takes its file, the reopened redesign screen gets the new folder and file
    // again.
    const QStringList again = log.lines.mid(log.indexOf("NaviCalcExp1:file b.nvf") + 1);
    EXPECT_TRUE(again.contains("ReDesignKapa11:folder /h"));
    EXPECT_TRUE(again.contains("ReDesignKapa11:file c.nvf"));
}

TEST_F(Opener, APartFileGoesToTheRedesignScreenOnly)
{
    work->LocateReDesignFile("/x/none.nvf"); // no redesign screen yet: nothing
    openSaved(TBrixoScreen::NaviCalcExp, "", "");
    openSaved(TBrixoScreen::ReDesignKapa1, "", "");
    work->LocateReDesignFile("/x/a.nvf");
    EXPECT_TRUE(log.contains("ReDesignKapa11:locate /x/a.nvf"));
    EXPECT_FALSE(log.contains("NaviCalcExp1:locate /x/a.nvf"));
    EXPECT_FALSE(log.contains("ReDesignKapa11:locate /x/none.nvf"));
}

TEST_F(Opener, SpecialEstimateListTakesTheRequestBeforeItIsShown)
{
    TOrunParts part;
    part.catalogcd.setText(QStringLiteral("SFJ20"));
    openList(QStringLiteral("SFJ20"), QStringLiteral("シャフト"), &part);
    auto *list = formAt<FakeKikakugai>(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->code, "SFJ20");
    EXPECT_EQ(list->name, "シャフト");
    ASSERT_TRUE(list->part.has_value());
    EXPECT_EQ(list->part->catalogcd.text(), "SFJ20");
    // The new-request flag is set before the first show.
    EXPECT_LT(log.indexOf("KikakugaiList1:new request"), log.indexOf("KikakugaiList1:shown"));

    // The open singleton is the screen reported.
    EXPECT_EQ(work->Open(TBrixoScreen::KikakugaiList, {}), list);
    work->Open(TBrixoScreen::BrixoGuide, {});
    log.lines.clear();
    // Reopening with no part clears the part it kept; the log then shows request, new-request flag
    // and show, in that order.
    openList(QStringLiteral("PSFG"), QString(), nullptr);
    EXPECT_EQ(list->code, "PSFG");
    EXPECT_FALSE(list->part.has_value());
    EXPECT_EQ(log.lines,
              (QStringList{"KikakugaiList1:request PSFG", "KikakugaiList1:new request", "KikakugaiList1:shown"}));
}

TEST_F(Opener, ScreenWithoutItsKindsClassOrInterfaceIsRefusedWithAnError)
{
    // Orun's screen claims Pelt's class name, so Open frees it, reports an error and returns null.
    jobs.wrongClass[TBrixoScreen::Orun] = QStringLiteral("TfrmPelt");
    EXPECT_EQ(openOrun(1), nullptr);
    EXPECT_EQ(tabs().Count(), 0);
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(log.contains("Orun1:destroyed"));

    // The right class without the interface its row names.
    jobs.plain[TBrixoScreen::KikakugaiList] = true;
    openList("C", "N", nullptr);
    EXPECT_EQ(tabs().Count(), 0);
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[1].kind, platform::MessageKind::Error);
    EXPECT_TRUE(ui.messages()[1].text.contains("TBrixoKikakugaiScreen")) << ui.messages()[1].text.toStdString();
    EXPECT_TRUE(log.contains("KikakugaiList1:destroyed"));

    // A kind with no screen yet opens nothing and says nothing.
    jobs.missing[TBrixoScreen::BrixoGuide] = true;
    EXPECT_EQ(work->Open(TBrixoScreen::BrixoGuide, {}), nullptr);
    EXPECT_EQ(tabs().Count(), 0);
    EXPECT_EQ(ui.messages().size(), 2);
    // Nor does a screen that is no job screen.
    work->Open(TBrixoScreen::Setting, {});
    EXPECT_EQ(tabs().Count(), 0);
    // Only the Orun and the list were made; the missing kind and the settings screen made nothing.
    EXPECT_EQ(jobs.created, 2);
}

TEST_F(Opener, NavigatorAnswersWhileItsTabIsOpen)
{
    // No navigator before the guide tab opens, and none again after it closes.
    EXPECT_EQ(work->Navigator(), nullptr);
    work->Open(TBrixoScreen::BrixoGuide, {});
    TBrixoNavigator *navigator = work->Navigator();
    ASSERT_NE(navigator, nullptr);
    // The navigator is the guide's form itself.
    EXPECT_EQ(dynamic_cast<TBrixoCustomForm *>(navigator), tabs().FormAt(0));
    navigator->SelectNode(0);
    EXPECT_TRUE(log.contains("BrixoGuide1:node 0"));
    openOrun(1);
    // Closes the guide at index 0, leaving only the Orun.
    clickClose(0);
    EXPECT_EQ(work->Navigator(), nullptr);
}

// The rows as the tabs, the limits and the toolbar read them.
TEST(ScreenKinds, EveryRowIsFoundByItsIdAndClassAndItsToolbarItemsAreUnique)
{
    // Popup and item pairs already seen, so a duplicate makes its insert fail.
    std::set<std::pair<int, int>> items;
    for (const TBrixoScreenKind &kind : BrixoScreenKinds()) {
        SCOPED_TRACE(kind.ClassName);
        EXPECT_EQ(FindScreenKind(kind.Id), &kind);
        EXPECT_EQ(GetScreenKind(kind.Name()), &kind);
        ASSERT_NE(kind.Interface, nullptr);
        EXPECT_TRUE(kind.Interface->inherits(&TBrixoCustomForm::staticMetaObject));
        // Limited rows, and only those, carry a setting and both limit texts.
        const bool limited = kind.Rule == TBrixoOpenRule::Limited;
        EXPECT_EQ(limited, kind.Limit.Setting != nullptr);
        EXPECT_EQ(limited, kind.Limit.AskText != nullptr && kind.Limit.MaxText != nullptr);
        for (const TBrixoToolPlace &place : kind.Tools)
            if (place.Item != 0) {
                EXPECT_NE(place.Caption, nullptr);
                EXPECT_TRUE(items.insert({static_cast<int>(place.Popup), place.Item}).second) << place.Item;
            }
    }
    // An unknown class name finds no row, and neither does the settings screen, which is no job
    // screen.
    EXPECT_EQ(GetScreenKind(QStringLiteral("TfrmSoltea")), nullptr);
    EXPECT_EQ(FindScreenKind(TBrixoScreen::Setting), nullptr);
}

} // namespace
