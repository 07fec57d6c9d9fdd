#include "UserInterface.h"
#include "ScriptedUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

MessageRequest ask(MessageButtons buttons, const QString &text = "よろしいですか？")
{
    MessageRequest r;
    r.kind = MessageKind::Confirmation;
    r.text = text;
    r.buttons = buttons;
    return r;
}

} // namespace

TEST(UserInterfaceSeam, ScopedReplacementAnswersFromItsQueueAndRestores)
{
    UserInterface *outside = &UserInterface::current();
    ScriptedUserInterface outer;
    {
        ScopedUserInterface scope(outer);
        outer.queueAnswer(MessageAnswer::No);
        outer.queueAnswer(MessageAnswer::Retry);
        EXPECT_EQ(UserInterface::current().showMessage(ask(MessageButtons::YesNo, "一")), MessageAnswer::No);
        ScriptedUserInterface inner;
        {
            ScopedUserInterface nested(inner);
            UserInterface::current().showMessage(ask(MessageButtons::Ok, "内"));
        }
        EXPECT_EQ(UserInterface::current().showMessage(ask(MessageButtons::RetryCancel, "二")), MessageAnswer::Retry);
        ASSERT_EQ(outer.messages().size(), 2);
        EXPECT_EQ(outer.messages()[1].text, "二");
        EXPECT_EQ(inner.messages().size(), 1);
    }
    EXPECT_EQ(&UserInterface::current(), outside);
}

TEST(UserInterfaceSeam, QueuedAnswerThatIsNotAButtonIsATestError)
{
    ScriptedUserInterface ui;
    ui.queueAnswer(MessageAnswer::Yes);
    EXPECT_THROW(ui.showMessage(ask(MessageButtons::OkCancel)), std::logic_error);
}

struct CloseCase {
    MessageButtons buttons;
    MessageAnswer answer;
};

class CloseAnswer : public ::testing::TestWithParam<CloseCase> {};

// An empty queue answers as closing the box would.
TEST_P(CloseAnswer, EmptyQueueGivesTheCloseAnswer)
{
    ScriptedUserInterface ui;
    EXPECT_EQ(ui.showMessage(ask(GetParam().buttons)), GetParam().answer);
    EXPECT_TRUE(offers(GetParam().buttons, GetParam().answer));
}

INSTANTIATE_TEST_SUITE_P(Sets, CloseAnswer,
                         ::testing::Values(CloseCase{MessageButtons::Ok, MessageAnswer::Ok},
                                           CloseCase{MessageButtons::OkCancel, MessageAnswer::Cancel},
                                           CloseCase{MessageButtons::YesNo, MessageAnswer::No},
                                           CloseCase{MessageButtons::YesNoCancel, MessageAnswer::Cancel},
                                           CloseCase{MessageButtons::YesCancel, MessageAnswer::Cancel},
                                           CloseCase{MessageButtons::RetryCancel, MessageAnswer::Cancel},
                                           CloseCase{MessageButtons::AbortRetryIgnore, MessageAnswer::Abort}));

TEST(BusyCursor, NestsAndEndsOnTheInstanceItBeganOn)
{
    ScriptedUserInterface first;
    ScriptedUserInterface second;
    {
        ScopedUserInterface scope(first);
        BusyCursor outer;
        {
            BusyCursor inner;
            EXPECT_EQ(first.busyDepth(), 2);
        }
        ScopedUserInterface other(second);
        BusyCursor onSecond;
        EXPECT_EQ(first.busyDepth(), 1);
        EXPECT_EQ(second.busyDepth(), 1);
    }
    EXPECT_EQ(first.busyDepth(), 0);
    EXPECT_EQ(second.busyDepth(), 0);
    EXPECT_EQ(first.busyCount(), 2);
    EXPECT_EQ(first.unbalancedEnds() + second.unbalancedEnds(), 0);
}

TEST(BusyCursor, WidgetFormSetsAndRestoresTheOverrideCursor)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct ClickCase {
    MessageButtons buttons;
    QMessageBox::StandardButton click; // NoButton: Escape
    MessageAnswer answer;
};

class WidgetMessageBox : public ::testing::TestWithParam<ClickCase> {};

// The widget form offscreen: a timer presses a button of the open box.
TEST_P(WidgetMessageBox, ReturnsTheButtonPressed)
{
    const ClickCase c = GetParam();
    QString shownText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        shownText = box->text();
        if (c.click == QMessageBox::NoButton)
            box->reject();
        else
            box->button(c.click)->click();
    });
    poll.start(10);
    WidgetUserInterface ui;
    MessageRequest r = ask(c.buttons, "更新は中止されます。よろしいですか？");
    EXPECT_EQ(ui.showMessage(r), c.answer);
    EXPECT_EQ(shownText, r.text);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, WidgetMessageBox,
    ::testing::Values(ClickCase{MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No},
                      ClickCase{MessageButtons::AbortRetryIgnore, QMessageBox::Ignore, MessageAnswer::Ignore},
                      ClickCase{MessageButtons::OkCancel, QMessageBox::Ok, MessageAnswer::Ok},
                      ClickCase{MessageButtons::YesNo, QMessageBox::NoButton, MessageAnswer::No},
                      ClickCase{MessageButtons::RetryCancel, QMessageBox::NoButton, MessageAnswer::Cancel}));
