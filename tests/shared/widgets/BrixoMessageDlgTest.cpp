/*
 * Tests the message dialog from three sides: the layout function LayoutMessageDlg, the
 * TBrixoMessageDlg widget built from a button set and a list of kinds, and the result that
 * ShowModal gives. Tables fix the layout numbers, how the members of the button set are paired
 * with kinds, and the caption and icon each dialog type gets. Most answers come from a
 * ScriptedUserInterface installed through ScopedUserInterface, so those tests need no real modal
 * loop. One test shows the dialog for real through WidgetUserInterface and presses keys from a
 * timer.
 */
#include "platform/ScriptedUserInterface.h"
#include "platform/UserInterface.h"
#include "platform/WidgetUserInterface.h"
#include "shared/widgets/BrixoMessageDlg.h"
#include "shared/widgets/CommDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Inputs to LayoutMessageDlg (the width of each text line, the line height and the button count)
// and the label size, client size and button lefts it must give.
struct LayoutCase {
    const char *name;
    QList<int> lineWidths;
    int lineHeight;
    int buttonCount;
    QSize label;
    QSize client;
    QList<int> buttonLefts;
};

class MessageDlgLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MessageDlgLayout, SizesTheLabelAndDialogAndCentresTheButtons)
{
    const LayoutCase &c = GetParam();
    const TBrixoMessageLayout layout = LayoutMessageDlg(c.lineWidths, c.lineHeight, c.buttonCount);
    EXPECT_EQ(layout.icon, QRect(8, 8, 32, 32));
    EXPECT_EQ(layout.label.topLeft(), QPoint(48, 16));
    EXPECT_EQ(layout.label.size(), c.label);
    EXPECT_EQ(layout.client, c.client);
    ASSERT_EQ(layout.buttons.size(), c.buttonLefts.size());
    for (qsizetype i = 0; i < layout.buttons.size(); ++i) {
        EXPECT_EQ(layout.buttons[i].left(), c.buttonLefts[i]) << "button " << i;
        // Buttons sit 32 pixels below the label's height; since the label starts at 16, that is 16
        // under its bottom edge.
        EXPECT_EQ(layout.buttons[i].top(), c.label.height() + 32) << "button " << i;
        EXPECT_EQ(layout.buttons[i].size(), QSize(100, 25)) << "button " << i;
    }
}

// The rows expect this. A widest line of up to 330 keeps the label 330 wide, and a wider line gets
// 16 more, so 331 gives 347. The label is the lines' total height but at least 55: four 13-pixel
// lines, 52 in all, give 55, while four 14-pixel lines, 56, stay 56. The client is 56 wider and 73
// taller than the label. Buttons are 100 wide, start 108 apart and are centred, so two in 386
// start at (386 − 208) / 2 = 89.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageDlgLayout,
    ::testing::Values(LayoutCase{"OneShortLine", {120}, 13, 1, {330, 55}, {386, 128}, {143}},
                      LayoutCase{"WidestJustFits", {330, 12}, 13, 2, {330, 55}, {386, 128}, {89, 197}},
                      LayoutCase{"WidestOnePixelMore", {331}, 13, 1, {347, 55}, {403, 128}, {151}},
                      LayoutCase{"WideLine", {400, 80}, 13, 2, {416, 55}, {472, 128}, {132, 240}},
                      LayoutCase{"FourLinesJustFit", {10, 10, 10, 10}, 13, 3, {330, 55}, {386, 128}, {35, 143, 251}},
                      LayoutCase{"FiveLinesTaller", {10, 10, 10, 10, 10}, 13, 3, {330, 65}, {386, 138}, {35, 143, 251}},
                      LayoutCase{"ExactlyFiftySix", {10, 10, 10, 10}, 14, 1, {330, 56}, {386, 129}, {143}},
                      LayoutCase{"NoButtons", {10}, 13, 0, {330, 55}, {386, 128}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A button set and its kind list, with the captions expected on the first buttons in order and the
// index of the button expected to be the default and to hold the focus.
struct ButtonCase {
    const char *name;
    TMsgDlgButtons buttons;
    QList<int> kinds;
    int defaultKind;
    QStringList captions; // of Btn0, Btn1, Btn2 in order; the rest hidden
    int focused;          // index of the focused button, -1 none
};

class MessageDlgButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MessageDlgButtons, ShowsTheKindsOfTheSetInPlaceWithTheFocusOnTheDefault)
{
    const ButtonCase &c = GetParam();
    TBrixoMessageDlg dlg(nullptr, "保存しますか？", mtConfirmation, c.buttons, c.kinds, c.defaultKind);
    const QList<QPushButton *> buttons{dlg.Btn0, dlg.Btn1, dlg.Btn2};
    // The expected positions come from the layout function for the number of shown captions, so
    // the widget must follow the same layout as the pure function.
    const TBrixoMessageLayout layout = LayoutMessageDlg({10}, 13, int(c.captions.size()));
    for (int i = 0; i < 3; ++i) {
        if (i < c.captions.size()) {
            EXPECT_FALSE(buttons[i]->isHidden()) << "button " << i;
            EXPECT_EQ(buttons[i]->text(), c.captions[i]) << "button " << i;
            EXPECT_EQ(buttons[i]->geometry().left(), layout.buttons[i].left()) << "button " << i;
            EXPECT_EQ(buttons[i]->size(), QSize(100, 25));
            // Only the focused button is the default; with focused -1, no button is.
            EXPECT_EQ(buttons[i]->isDefault(), i == c.focused) << "button " << i;
        } else {
            EXPECT_TRUE(buttons[i]->isHidden()) << "button " << i;
        }
    }
    if (c.focused >= 0) {
        EXPECT_EQ(dlg.focusWidget(), buttons[c.focused]);
    }
}

// Kinds are taken one per member of the set, in member order. An unknown kind such as 5 uses up
// its member but shows no button. The walk ends when either the kinds or the members run out. Only
// three buttons exist, so a fourth kind is dropped, and a default kind left without a button
// leaves no button as the default.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageDlgButtons,
    ::testing::Values(
        ButtonCase{"YesNoFocusOnNo", mbYes | mbNo, {bkYes, bkNo}, bkNo, {"はい(&Y)", "いいえ(&N)"}, 1},
        ButtonCase{
            "OkAndSpecialEstimate", mbOK | mbCancel, {bkOK, bkSpecialEstimate}, bkOK, {"ＯＫ(&O)", "特注見積(&M)"}, 0},
        // An unknown kind uses up its member but no button.
        ButtonCase{
            "UnknownKindLeavesNoGap", mbYes | mbNo | mbCancel, {bkYes, 5, bkNo}, bkNo, {"はい(&Y)", "いいえ(&N)"}, 1},
        ButtonCase{"FourMembersThreeButtons",
                   mbYes | mbNo | mbOK | mbCancel,
                   {bkYes, bkNo, bkOK, bkSpecialEstimate},
                   bkSpecialEstimate,
                   {"はい(&Y)", "いいえ(&N)", "ＯＫ(&O)"},
                   -1},
        // Fewer kinds than members: the walk stops at the end of the list.
        ButtonCase{"FewerKindsThanMembers", mbYes | mbNo | mbOK, {bkOK}, bkOK, {"ＯＫ(&O)"}, 0},
        // Members are paired with kinds in member order, not by their names.
        ButtonCase{"KindsFollowMemberOrder", mbHelp | mbYes, {bkNo, bkYes}, bkYes, {"いいえ(&N)", "はい(&Y)"}, 1},
        ButtonCase{"EmptySet", TMsgDlgButtons(), {bkYes}, bkYes, {}, -1}),
    [](const auto &info) { return std::string(info.param.name); });

struct ResultCase {
    int kind;
    const char *caption;
    int result;
};

class MessageDlgResults : public ::testing::TestWithParam<ResultCase> {};

// Callers answer the dialog through the seam, as their tests will.
TEST_P(MessageDlgResults, EachButtonGivesItsResult)
{
    const ResultCase &c = GetParam();
    ScriptedUserInterface ui;
    ScopedUserInterface scope(ui);
    ui.queueDialogClick(QString::fromUtf8(c.caption));
    // Yes is the first kind and c.kind the second, so the scripted click on the second caption
    // must return that kind's result.
    auto dlg =
        CreateBrixoMessageDlg(nullptr, "見積を依頼しますか？", mtConfirmation, mbYes | mbNo, {bkYes, c.kind}, bkYes);
    EXPECT_EQ(dlg->ShowModal(), c.result);
    EXPECT_EQ(dlg->DialogResult, c.result);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageDlgResults,
                         ::testing::Values(ResultCase{bkYes, "はい(&Y)", drYes}, ResultCase{bkNo, "いいえ(&N)", drNo},
                                           ResultCase{bkOK, "ＯＫ(&O)", drOK},
                                           ResultCase{bkSpecialEstimate, "特注見積(&M)", drSpecialEstimate}));

// With no click queued, the scripted interface closes the dialog without a button and ShowModal
// gives drClosed; the interface records the caption and text shown.
TEST(MessageDlg, ClosingWithoutAButtonGivesFive)
{
    ScriptedUserInterface ui;
    ScopedUserInterface scope(ui);
    auto dlg = CreateBrixoMessageDlg(nullptr, "続けますか？", mtWarning, mbYes | mbNo, {bkYes, bkNo}, bkYes);
    EXPECT_EQ(dlg->ShowModal(), drClosed);
    ASSERT_EQ(ui.dialogs().size(), 1);
    EXPECT_EQ(ui.dialogs()[0].caption, "警告");
    EXPECT_EQ(ui.dialogs()[0].text, "続けますか？");

    // Shown again, the earlier answer does not stick.
    ui.queueDialogClick("はい(&Y)");
    // Each ShowModal uses up one queued click, so the next showing closes again with no button.
    EXPECT_EQ(dlg->ShowModal(), drYes);
    EXPECT_EQ(dlg->ShowModal(), drClosed);
}

// The real dialog, shown modally: a click and the Escape key.
TEST(MessageDlg, ShownModallyTheButtonsAndEscapeAnswer)
{
    // Runs once answering with Return and once with Escape. Return presses the default button,
    // which is No here because bkNo is the default kind.
    for (const bool escape : {false, true}) {
        QWidget owner;
        TBrixoMessageDlg dlg(&owner, "上書きしますか？", mtConfirmation, mbYes | mbNo, {bkYes, bkNo}, bkNo);
        QWidget *focused = nullptr;
        QTimer poll;
        // ShowModal blocks, so a timer polls until the dialog is the active modal widget. Only
        // then does it record the focus and send the key.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() != &dlg)
                return;
            poll.stop();
            focused = dlg.focusWidget();
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                QTest::keyClick(&dlg, Qt::Key_Return);
        });
        poll.start(10);
        WidgetUserInterface widgets;
        ScopedUserInterface scope(widgets);
        // Escape closes without a button and gives drClosed.
        EXPECT_EQ(dlg.ShowModal(), escape ? drClosed : drNo);
        EXPECT_EQ(focused, dlg.Btn1);
        EXPECT_EQ(dlg.parentWidget(), &owner);
    }
}

// A dialog type and the caption it should get.
struct MessageDlgKindCase {
    int dlgType;
    const char *caption; // nullptr: the program's name, no icon
};

class MessageDlgKinds : public ::testing::TestWithParam<MessageDlgKindCase> {};

TEST_P(MessageDlgKinds, CaptionAndIconFollowTheKind)
{
    const MessageDlgKindCase &c = GetParam();
    // The display name is set only while the dialog is built and is restored at once, so the
    // expected title shows that the dialog reads the name during construction.
    const QString savedName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName("アプリ版ブリクソ");
    TBrixoMessageDlg dlg(nullptr, "テキスト", c.dlgType, mbOK, {bkOK}, bkOK);
    QGuiApplication::setApplicationDisplayName(savedName);
    EXPECT_EQ(dlg.windowTitle(), c.caption ? QString::fromUtf8(c.caption) : QString("アプリ版ブリクソ"));
    // Only types with their own caption get an icon; a dialog titled with the program's name has a
    // null pixmap.
    EXPECT_EQ(dlg.ImageIcon->pixmap().isNull(), c.caption == nullptr);
    EXPECT_EQ(dlg.ImageIcon->geometry(), QRect(8, 8, 32, 32));
}

// -1 is outside the named types and is expected to fall back the same way as mtCustom.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageDlgKinds,
                         ::testing::Values(MessageDlgKindCase{mtWarning, "警告"}, MessageDlgKindCase{mtError, "エラー"},
                                           MessageDlgKindCase{mtInformation, "情報"}, MessageDlgKindCase{mtConfirmation, "確認"},
                                           MessageDlgKindCase{mtCustom, nullptr}, MessageDlgKindCase{-1, nullptr}));

// The dialog measures its text in its own font.
TEST(MessageDlg, TextInTheDialogsFontSizesTheDialog)
{
    TBrixoMessageDlg shortText(nullptr, "保存しますか？", mtConfirmation, mbYes, {bkYes}, bkYes);
    EXPECT_EQ(shortText.size(), QSize(386, 128));
    EXPECT_EQ(shortText.minimumSize(), shortText.maximumSize());
    EXPECT_EQ(shortText.lbMesText->geometry(), QRect(48, 16, 330, 55));

    // The asserts below confirm that sixty full-width characters are wider than 331 and that seven
    // lines, one of them empty, are at least 56 high, so both the wide-label and the tall-label
    // sizing are the ones tested.
    const QString wide = QString(60, QChar(0xFF37)); // full-width W
    const QStringList lines{wide, "二行目", "", "四行目", "五行目", "六行目", "七行目"};
    TBrixoMessageDlg longText(nullptr, lines.join("\r\n"), mtInformation, mbOK, {bkOK}, bkOK);
    const QFontMetrics metrics(longText.lbMesText->font());
    ASSERT_GE(metrics.horizontalAdvance(wide), 331);
    ASSERT_GE(7 * metrics.height(), 56);
    // The expected label is the widest line plus 16 by the line count times the font height, both
    // measured in the label's own font.
    const QSize label(metrics.horizontalAdvance(wide) + 16, 7 * metrics.height());
    EXPECT_EQ(longText.lbMesText->size(), label);
    EXPECT_EQ(longText.size(), QSize(label.width() + 56, 16 + label.height() + 57));
    // CR LF pairs in the message become plain line breaks in the label.
    EXPECT_EQ(longText.lbMesText->text(), lines.join('\n'));
    EXPECT_EQ(longText.Btn0->geometry().top(), label.height() + 32);
}

// Markup in a message is shown as it stands.
TEST(MessageDlg, MessageTextIsPlain)
{
    TBrixoMessageDlg dlg(nullptr, "<b>A&B</b>", mtError, mbOK, {bkOK}, bkOK);
    EXPECT_EQ(dlg.lbMesText->textFormat(), Qt::PlainText);
    EXPECT_EQ(dlg.lbMesText->text(), "<b>A&B</b>");
}

} // namespace
