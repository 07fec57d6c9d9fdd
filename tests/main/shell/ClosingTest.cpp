/*
 * Tests how the work window closes tabs. A busy screen refuses every way of closing. A modified
 * screen asks before it is discarded, unless the registry's SkipConfirm is set, and the skip is
 * used up by one close. Closing the last tab closes the window, and closing the window asks once
 * and then runs each screen's close work from the last tab to the first. Deferred closes run after
 * the caller's event and ignore requests made while they run. The checks read the scripted ui's
 * messages, the tab captions and the shared log that the screens write.
 */
#include "tests/main/shell/WorkWindowFixture.h"

using platform::MessageAnswer;

namespace {

// Expected texts are compared whole: the refusal for a busy tab, the discard question for a tab,
// and the window-wide form of each.
const QString kBusy = QStringLiteral("処理中のため閉じることはできません。");
const QString kDiscard = QStringLiteral("現在の操作内容を破棄してよろしいですか？");
const QString kBusyAll = QStringLiteral("現在処理中の画面があるため閉じることはできません。");
const QString kDiscardAll = QStringLiteral("全ての画面を閉じます。未保存の項目は破棄されます。よろしいですか？");

using Closing = WorkWindowFixture;

TEST_F(Closing, BusyScreenRefusesEveryWayOfClosing)
{
    openOrun(2);
    TBrixoCustomForm *form = tabs().FormAt(0);
    // The form stays busy while this scope lives; resetting it later lets the same click close the
    // tab.
    auto busy = std::make_unique<TBrixoBusyScope>(*form);

    // Three ways of closing: the tab's button and a deferred close each show the tab's refusal,
    // and the window's close shows the window-wide one.
    clickClose(0);
    work->CloseTabLater(form);
    waitForDeferredClose();
    EXPECT_FALSE(work->close());
    EXPECT_EQ(messageTexts(), (QStringList{kBusy, kBusy, kBusyAll}));
    EXPECT_EQ(tabs().Count(), 2);
    EXPECT_FALSE(log.contains("Orun1:close work"));
    // Enabled once when the tabs opened and never turned off, because nothing closed.
    EXPECT_EQ(top.gotoSub, QList<bool>{true});

    busy.reset();
    clickClose(0);
    EXPECT_EQ(captions(), QStringList{"Orun2"});
    EXPECT_TRUE(log.contains("Orun1:close work"));
    EXPECT_TRUE(log.contains("Orun1:destroyed"));
}

// Each case gives whether the first tab is modified, whether SkipConfirm is set and the queued
// answer, then whether a question and a close are expected.
struct ModifiedCase {
    const char *name;
    bool modified;
    bool skipConfirm;
    MessageAnswer answer;
    bool asked;
    bool closed;
};

class ModifiedClose : public WorkWindowFixture, public ::testing::WithParamInterface<ModifiedCase> {};

TEST_P(ModifiedClose, AsksUnlessSkipConfirmWhichIsUsedOnce)
{
    const ModifiedCase &c = GetParam();
    openOrun(3);
    tabs().FormAt(0)->Modified = c.modified;
    // The second tab is always modified, so after the first tab closes the follow-up close has
    // something to ask about.
    tabs().FormAt(1)->Modified = true;
    tabs().Registry.SkipConfirm = c.skipConfirm;
    // Queued in every case; the answer is read only in the cases that ask.
    ui.queueAnswer(c.answer);
    clickClose(0);
    EXPECT_EQ(messageTexts(), c.asked ? QStringList{kDiscard} : QStringList{});
    if (c.asked) {
        EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Confirmation);
    }
    EXPECT_EQ(captions().contains("Orun1"), !c.closed);
    if (!c.closed)
        return;
    // The skip is gone once used: the next modified tab asks.
    EXPECT_FALSE(tabs().Registry.SkipConfirm);
    ui.clear();
    // No keeps Orun2 open, which shows the question was really put and not skipped.
    ui.queueAnswer(MessageAnswer::No);
    clickClose(0);
    EXPECT_EQ(messageTexts(), QStringList{kDiscard});
    EXPECT_TRUE(captions().contains("Orun2"));
}

// In ModifiedSkipConfirm the flag suppresses one question and then clears, so the follow-up asks.
INSTANTIATE_TEST_SUITE_P(
    Closing, ModifiedClose,
    ::testing::Values(ModifiedCase{"Unmodified", false, false, MessageAnswer::Yes, false, true},
                      ModifiedCase{"ModifiedYes", true, false, MessageAnswer::Yes, true, true},
                      ModifiedCase{"ModifiedNo", true, false, MessageAnswer::No, true, false},
                      ModifiedCase{"ModifiedSkipConfirm", true, true, MessageAnswer::Yes, false, true}),
    [](const ::testing::TestParamInfo<ModifiedCase> &info) { return std::string(info.param.name); });

TEST_F(Closing, LastTabClosesTheWindowAndDisablesTheSwitch)
{
    // A single screen, so its close leaves the window with no tabs.
    work->Open(TBrixoScreen::BrixoGuide, {});
    clickClose(0);
    EXPECT_TRUE(work.isNull());
    // True from the first tab opening, false when the window goes.
    EXPECT_EQ(top.gotoSub, (QList<bool>{true, false}));
    EXPECT_TRUE(log.contains("BrixoGuide1:close work"));
}

TEST_F(Closing, WindowAsksOnceThenEveryScreenRunsItsCloseWorkLastFirst)
{
    openOrun(1);
    work->Open(TBrixoScreen::BrixoGuide, {});
    openList("C", "N", nullptr);
    // Two of the three tabs are modified, yet the window asks only one question.
    tabs().FormAt(0)->Modified = true;
    tabs().FormAt(2)->Modified = true;

    ui.queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(work->close());
    EXPECT_EQ(messageTexts(), QStringList{kDiscardAll});
    EXPECT_EQ(tabs().Count(), 3);

    log.lines.clear();
    ui.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(work->close());
    // The window is deleted later; flushing runs the pending deletes so that work reads null.
    flushDeletes();
    EXPECT_TRUE(work.isNull());
    // No question per screen.
    EXPECT_EQ(messageTexts(), (QStringList{kDiscardAll, kDiscardAll}));
    QStringList closeWork = log.lines.filter(":close work");
    // Close work runs from the last tab to the first.
    EXPECT_EQ(closeWork, (QStringList{"KikakugaiList1:close work", "BrixoGuide1:close work", "Orun1:close work"}));
    EXPECT_EQ(log.lines.filter(":destroyed").size(), 3);
    EXPECT_EQ(top.gotoSub, (QList<bool>{true, false}));
}

TEST_F(Closing, DeferredCloseTakesEveryRequestAndIgnoresThoseMadeWhileItRuns)
{
    // The limit is raised to four so the fourth design tab opens without the limit question.
    setInfo.OrunOpenNum = 4;
    openOrun(4);
    auto *first = formAt<FakeOrun>(0);
    auto *second = formAt<FakeOrun>(1);
    auto *fourth = formAt<FakeOrun>(3);
    // The first screen's close work asks for another close: ignored.
    first->onClose = [this, fourth] { work->CloseTabLater(fourth); };
    // first is requested twice; the duplicate request does not close another tab.
    work->CloseTabLater(first);
    work->CloseTabLater(second);
    work->CloseTabLater(first);
    EXPECT_EQ(tabs().Count(), 4); // nothing closes inside the caller's event
    waitForDeferredClose();
    // Only first and second closed; fourth was requested while the close ran, so it was dropped.
    EXPECT_EQ(captions(), (QStringList{"Orun3", "Orun4"}));
    // A second wait shows the dropped request was not kept for later.
    waitForDeferredClose();
    EXPECT_EQ(captions(), (QStringList{"Orun3", "Orun4"}));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(Closing, DeferredCloseOfAModifiedScreenAsksLikeItsButton)
{
    openOrun(2);
    TBrixoCustomForm *form = tabs().FormAt(1);
    form->Modified = true;
    // No to the discard question keeps the tab, just as with its close button.
    ui.queueAnswer(MessageAnswer::No);
    work->CloseTabLater(form);
    waitForDeferredClose();
    EXPECT_EQ(messageTexts(), QStringList{kDiscard});
    EXPECT_EQ(tabs().Count(), 2);
}

TEST_F(Closing, MovedTabsCloseTheirOwnScreen)
{
    openOrun(1);
    work->Open(TBrixoScreen::BrixoGuide, {});
    work->Open(TBrixoScreen::Pelt, {});
    // Orun1 moves from the front to the end, so the button at index 2 must close Orun1 and not the
    // screen first opened there.
    tabBar()->moveTab(0, 2);
    ASSERT_EQ(captions(), (QStringList{"BrixoGuide1", "Pelt1", "Orun1"}));
    for (int i = 0; i < tabs().Count(); ++i)
        EXPECT_EQ(tabs().FormAt(i)->windowTitle(), captions()[i]);
    clickClose(2);
    EXPECT_TRUE(log.contains("Orun1:close work"));
    EXPECT_EQ(captions(), (QStringList{"BrixoGuide1", "Pelt1"}));
    EXPECT_EQ(work->CountOpenForms(tabs().FormAt(1)), 1);
}

} // namespace
