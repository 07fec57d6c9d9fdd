/*
 * Tests the user-interface seam. UserInterface::current() gives the instance that message boxes,
 * dialogs and busy cursors go through, and ScopedUserInterface puts another in its place for a
 * scope. ScriptedUserInterface answers from queues and records what was asked; WidgetUserInterface
 * shows real Qt windows. Widget tests start a QTimer before the blocking call and act on the modal
 * window once it is up, because showMessage and runDialog do not return until it closes. In
 * scripted tests, a queued answer the request does not offer, or a click on a button the dialog
 * does not show, is reported as std::logic_error.
 */
#include "platform/ScriptedUserInterface.h"
#include "platform/UserInterface.h"
#include "platform/WidgetUserInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

// Builds a confirmation request with the given buttons and text.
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
    // Kept to check that the outermost replacement puts back what was current before it.
    UserInterface *outside = &UserInterface::current();
    ScriptedUserInterface outer;
    {
        ScopedUserInterface scope(outer);
        // Answers are taken in queue order, so the first box gets No and the second Retry.
        outer.queueAnswer(MessageAnswer::No);
        outer.queueAnswer(MessageAnswer::Retry);
        EXPECT_EQ(UserInterface::current().showMessage(ask(MessageButtons::YesNo, "一")), MessageAnswer::No);
        ScriptedUserInterface inner;
        {
            ScopedUserInterface nested(inner);
            // The nested scope answers from inner's empty queue, so outer's Retry stays queued for
            // the next box.
            UserInterface::current().showMessage(ask(MessageButtons::Ok, "内"));
        }
        EXPECT_EQ(UserInterface::current().showMessage(ask(MessageButtons::RetryCancel, "二")), MessageAnswer::Retry);
        // outer records only the two boxes asked while it was current; inner records only its one.
        ASSERT_EQ(outer.messages().size(), 2);
        EXPECT_EQ(outer.messages()[1].text, "二");
        EXPECT_EQ(inner.messages().size(), 1);
    }
    // Leaving the outer scope brings back the instance that was current before it.
    EXPECT_EQ(&UserInterface::current(), outside);
}

TEST(UserInterfaceSeam, QueuedAnswerThatIsNotAButtonIsATestError)
{
    ScriptedUserInterface ui;
    ui.queueAnswer(MessageAnswer::Yes);
    // OkCancel offers no Yes, so the queued answer cannot be given.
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
    // offers checks that the close answer is one of the buttons the set shows.
    EXPECT_TRUE(offers(GetParam().buttons, GetParam().answer));
}

// Where Cancel or Abort is offered it is the close answer; Ok alone gives Ok and YesNo gives No.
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
        // Each BusyCursor begins on the instance that is current when it is made.
        BusyCursor outer;
        {
            BusyCursor inner;
            EXPECT_EQ(first.busyDepth(), 2);
        }
        // Switching to second within the same scope leaves the cursor already begun on first
        // untouched.
        ScopedUserInterface other(second);
        BusyCursor onSecond;
        // inner has ended and onSecond began on second, so each has a depth of one.
        EXPECT_EQ(first.busyDepth(), 1);
        EXPECT_EQ(second.busyDepth(), 1);
    }
    EXPECT_EQ(first.busyDepth(), 0);
    EXPECT_EQ(second.busyDepth(), 0);
    // busyCount counts every begin on first: outer and inner.
    EXPECT_EQ(first.busyCount(), 2);
    EXPECT_EQ(first.unbalancedEnds() + second.unbalancedEnds(), 0);
}

TEST(BusyCursor, WidgetFormSetsAndRestoresTheOverrideCursor)
{
    // With no replacement in scope, BusyCursor goes through the widget form, and no override
    // cursor is set before it.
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
    // A NoButton click means the box is rejected, as Escape would.
    QMessageBox::StandardButton click; // NoButton: Escape
    MessageAnswer answer;
    QStringList captions;
};

class WidgetMessageBox : public ::testing::TestWithParam<ClickCase> {};

// The widget form offscreen: a timer presses a button of the open box.
TEST_P(WidgetMessageBox, ReturnsTheButtonPressed)
{
    const ClickCase c = GetParam();
    QString shownText;
    QStringList captions;
    QTimer poll;
    // Polls for the modal message box, records its text and button captions, then presses the
    // chosen button or rejects the box.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box may not be open yet; the timer tries again in 10 ms.
        if (!box)
            return;
        // Stopped first so that the box is acted on only once.
        poll.stop();
        shownText = box->text();
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        if (c.click == QMessageBox::NoButton)
            box->reject();
        else
            box->button(c.click)->click();
    });
    // The timer must run before showMessage, which blocks in the box's modal loop until something
    // ends it.
    poll.start(10);
    WidgetUserInterface ui;
    MessageRequest r = ask(c.buttons, "更新は中止されます。よろしいですか？");
    EXPECT_EQ(ui.showMessage(r), c.answer);
    EXPECT_EQ(shownText, r.text);
    // The captions the Japanese system gives them, whatever Qt's language.
    for (const QString &caption : captions)
        EXPECT_TRUE(c.captions.contains(caption)) << caption.toStdString();
    // With each shown caption among the expected ones and equal counts, the shown set matches the
    // expected set.
    EXPECT_EQ(captions.size(), c.captions.size());
}

// The last two rows close the box instead of clicking: YesNo then gives No and RetryCancel gives
// Cancel.
INSTANTIATE_TEST_SUITE_P(
    Clicks, WidgetMessageBox,
    ::testing::Values(ClickCase{MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No,
                                {"はい(&Y)", "いいえ(&N)", "キャンセル"}},
                      ClickCase{MessageButtons::AbortRetryIgnore, QMessageBox::Ignore, MessageAnswer::Ignore,
                                {"中止(&A)", "再試行(&R)", "無視(&I)"}},
                      ClickCase{MessageButtons::OkCancel, QMessageBox::Ok, MessageAnswer::Ok, {"OK", "キャンセル"}},
                      ClickCase{MessageButtons::YesNo, QMessageBox::NoButton, MessageAnswer::No,
                                {"はい(&Y)", "いいえ(&N)"}},
                      ClickCase{MessageButtons::RetryCancel, QMessageBox::NoButton, MessageAnswer::Cancel,
                                {"再試行(&R)", "キャンセル"}}));

namespace {

// A dialog of two shown buttons and a hidden one, as the program's own
// dialogs are built: the hidden button must never be clicked.
struct SmallDialog {
    // The dialog is declared first, so it exists before the labels and buttons are created with it
    // as their parent; it deletes them.
    QDialog dialog;
    QLabel *text = new QLabel("削除してよろしいですか？", &dialog);
    QLabel *hiddenText = new QLabel("見えない", &dialog);
    QPushButton *yes = new QPushButton("はい(&Y)", &dialog);
    QPushButton *no = new QPushButton("いいえ(&N)", &dialog);
    QPushButton *hiddenYes = new QPushButton("隠し(&H)", &dialog);

    SmallDialog()
    {
        dialog.setObjectName("SmallDialog");
        dialog.setWindowTitle("確認");
        hiddenText->hide();
        hiddenYes->hide();
        QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
        // The no button ends the dialog with 7, which differs from Accepted and Rejected, so tests
        // can tell this button's result apart.
        QObject::connect(no, &QPushButton::clicked, &dialog, [this] { dialog.done(7); });
        // The hidden button would accept the dialog, so a wrong click would show as an accepted
        // result.
        QObject::connect(hiddenYes, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
};

} // namespace

TEST(ScriptedDialogs, QueuedClicksAnswerInOrderAndTheEmptyQueueClosesTheDialog)
{
    ScriptedUserInterface ui;
    // Clicks are named by button caption and used one per dialog, in queue order.
    ui.queueDialogClick("いいえ(&N)");
    ui.queueDialogClick("はい(&Y)");
    SmallDialog first, second, third;
    QSignalSpy rejected(&third.dialog, &QDialog::rejected);
    EXPECT_EQ(ui.runDialog(first.dialog), 7);
    EXPECT_EQ(ui.runDialog(second.dialog), QDialog::Accepted);
    // With the queue empty, the third dialog is closed as its close box would close it.
    EXPECT_EQ(ui.runDialog(third.dialog), QDialog::Rejected);
    EXPECT_EQ(rejected.count(), 1);

    // Each dialog run is recorded, all three in order.
    ASSERT_EQ(ui.dialogs().size(), 3);
    EXPECT_EQ(ui.dialogs()[0].name, "SmallDialog");
    EXPECT_EQ(ui.dialogs()[0].caption, "確認");
    // text is the shown label's text, not the hidden one's.
    EXPECT_EQ(ui.dialogs()[0].text, "削除してよろしいですか？");
}

TEST(ScriptedDialogs, AnswerThatLeavesTheDialogOpenEndsAsTheCloseBox)
{
    ScriptedUserInterface ui;
    bool ran = false;
    // The answer sets a flag but neither clicks nor closes the dialog.
    ui.queueDialogAnswer([&ran](QDialog &) { ran = true; });
    SmallDialog d;
    QSignalSpy rejected(&d.dialog, &QDialog::rejected);
    // A dialog still open after its queued answer ends as rejected.
    EXPECT_EQ(ui.runDialog(d.dialog), QDialog::Rejected);
    EXPECT_TRUE(ran);
    EXPECT_EQ(rejected.count(), 1);
}

TEST(ScriptedDialogs, ClickOnAButtonTheDialogDoesNotShowIsATestError)
{
    // The hidden button's caption and a caption no button has are both errors.
    for (const QString &text : {QStringLiteral("隠し(&H)"), QStringLiteral("キャンセル")}) {
        ScriptedUserInterface ui;
        ui.queueDialogClick(text);
        SmallDialog d;
        QSignalSpy accepted(&d.dialog, &QDialog::accepted);
        EXPECT_THROW(ui.runDialog(d.dialog), std::logic_error) << text.toStdString();
        // No click may reach the hidden button that would accept the dialog.
        EXPECT_EQ(accepted.count(), 0);
    }
}

// The widget form runs the dialog modally; a timer acts on the open dialog.
TEST(WidgetDialogs, RunsTheDialogModallyAndGivesItsResult)
{
    // One round clicks the no button, the other presses Escape.
    for (const bool escape : {false, true}) {
        SmallDialog d;
        bool wasModal = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Waits until this dialog is the active modal window.
            if (QApplication::activeModalWidget() != &d.dialog)
                return;
            poll.stop();
            // Visible while it is the active modal widget, which shows it was run modally.
            wasModal = d.dialog.isVisible();
            if (escape)
                QTest::keyClick(&d.dialog, Qt::Key_Escape);
            else
                d.no->click();
        });
        poll.start(10);
        WidgetUserInterface ui;
        // Escape rejects; the no button ends with 7.
        EXPECT_EQ(ui.runDialog(d.dialog), escape ? int(QDialog::Rejected) : 7);
        EXPECT_TRUE(wasModal);
        // The dialog is no longer shown once runDialog returns.
        EXPECT_FALSE(d.dialog.isVisible());
    }
}

// A stop ends whatever holds the program: a box opened from a dialog, both
// waiting in their own loops, return at once with their close answers, and
// the closing form answers later questions without a window.
TEST(ClosingModalWindows, EndsNestedBoxAndDialogInnermostFirst)
{
    SmallDialog d;
    WidgetUserInterface ui;
    std::optional<MessageAnswer> boxAnswer;
    // Fires once runDialog's loop runs, so the message box opens from inside the dialog's modal
    // loop.
    QTimer::singleShot(0, &d.dialog, [&] { boxAnswer = ui.showMessage(ask(MessageButtons::YesNoCancel)); });
    bool dialogOpenBehindTheBox = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits until the box opened over the dialog is the active modal widget.
        if (!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            return;
        poll.stop();
        dialogOpenBehindTheBox = d.dialog.isVisible();
        // Ends both loops, innermost first; no modal window may remain afterwards.
        closeModalWindows();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    });
    poll.start(10);
    EXPECT_EQ(ui.runDialog(d.dialog), int(QDialog::Rejected));
    EXPECT_TRUE(dialogOpenBehindTheBox);
    ASSERT_TRUE(boxAnswer.has_value());
    // Cancel is the close answer for YesNoCancel.
    EXPECT_EQ(*boxAnswer, MessageAnswer::Cancel);

    ClosingUserInterface closing;
    // The closing form gives the close answer, No for YesNo, without showing anything.
    EXPECT_EQ(closing.showMessage(ask(MessageButtons::YesNo)), MessageAnswer::No);
    SmallDialog later;
    EXPECT_EQ(closing.runDialog(later.dialog), int(QDialog::Rejected));
    // The dialog is rejected without ever being shown.
    EXPECT_FALSE(later.dialog.isVisible());
}
