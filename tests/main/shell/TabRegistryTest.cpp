/*
 * Tests the tab registry's rules over fake screens that are never shown: counting forms by class,
 * moving and removing them, and deciding whether a close may go ahead. Forms are created by add,
 * owned by owner and appended to registry, and any message box lands in ui. TBrixoBusyScope marks
 * a form busy for the length of its block. A busy form refuses every close, and a stop request
 * removes the questions but still waits until nothing is busy.
 */
#include "main/shell/BrixoTabRegistry.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/StopSignals.h"
#include "tests/main/shell/FakeJobScreens.h"
#include "tests/support/StopReset.h"

#include <gtest/gtest.h>

namespace {

// The rules alone, over screens that are never shown.
class TabRegistry : public ::testing::Test {
protected:
    TabRegistry() : scope(ui) {}
    // The new form is parented to owner, which deletes it at the end of the test.
    FakeSingleton *add(const char *className, const char *caption)
    {
        auto *form = new FakeSingleton(QString::fromLatin1(className), QString::fromLatin1(caption), log, &owner);
        registry.Append(form);
        return form;
    }
    QStringList order() const
    {
        QStringList list;
        for (int i = 0; i < registry.Count(); ++i)
            list << registry.FormAt(i)->windowTitle();
        return list;
    }

    FakeLog log;
    QWidget owner;
    TBrixoTabRegistry registry;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope;
};

// Move(0, 2) takes the first form to the end; an index out of range moves nothing. A removed form
// and null both give -1.
TEST_F(TabRegistry, CountsByClassAndFollowsMoves)
{
    FakeSingleton *a = add("TfrmOrun", "a");
    add("TfrmPelt", "b");
    FakeSingleton *c = add("TfrmOrun", "c");
    EXPECT_EQ(registry.CountOf("TfrmOrun"), 2);
    EXPECT_EQ(registry.CountOf("TfrmBrixoGuide"), 0);
    registry.Move(0, 2);
    EXPECT_EQ(order(), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(registry.IndexOfForm(a), 2);
    registry.Move(0, 5); // out of range: nothing moves
    EXPECT_EQ(order(), (QStringList{"b", "c", "a"}));
    registry.RemoveAt(1);
    EXPECT_EQ(registry.IndexOfForm(c), -1);
    EXPECT_EQ(registry.IndexOfForm(nullptr), -1);
}

// The busy form refuses the whole close with a single warning before the modified form is asked
// about.
TEST_F(TabRegistry, BusyScreenRefusesTheWindowCloseBeforeAnyQuestion)
{
    add("TfrmOrun", "a")->Modified = true;
    FakeSingleton *busyForm = add("TfrmBrixoGuide", "b");
    TBrixoBusyScope busy(*busyForm);
    EXPECT_FALSE(registry.ConfirmCloseAll());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "現在処理中の画面があるため閉じることはできません。");
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Warning);
}

// While busy, the close is refused despite SkipConfirm, and the flag is left set; once the block
// ends the close passes and clears it. Only the one warning is shown.
TEST_F(TabRegistry, BusyScreenRefusesItsCloseEvenWithSkipConfirm)
{
    FakeSingleton *form = add("TfrmOrun", "a");
    form->Modified = true;
    registry.SkipConfirm = true;
    {
        TBrixoBusyScope busy(*form);
        EXPECT_FALSE(registry.ConfirmClose(0));
        EXPECT_TRUE(registry.SkipConfirm);
    }
    EXPECT_TRUE(registry.ConfirmClose(0));
    EXPECT_FALSE(registry.SkipConfirm);
    EXPECT_EQ(ui.messages().size(), 1);
}

// A stopping program asks nothing: it waits for the busy screen without a
// word, and closes over unsaved designs.
TEST_F(TabRegistry, AStopClosesWithoutAskingOnceNothingIsBusy)
{
    // Clears the stop request when the test ends, so it does not carry over into later tests.
    const testsupport::ForgetStopAtEnd forgetStop;
    FakeSingleton *form = add("TfrmOrun", "a");
    form->Modified = true;
    platform::requestStop();
    {
        TBrixoBusyScope busy(*form);
        EXPECT_FALSE(registry.ConfirmCloseAll());
    }
    EXPECT_TRUE(registry.ConfirmCloseAll());
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace
