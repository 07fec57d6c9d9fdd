/*
 * Tests KeyCharFilter installed on a QLineEdit. Keys are sent as raw press and release events that
 * carry the text a platform would deliver, and the field's text is checked afterwards. Characters
 * outside the field's kind are dropped, while editing keys, shortcuts, Return and pastes still
 * work. Pasted control characters are kept so that FindInvalidCodeChar can report them later, and
 * input-method commits are filtered like typing.
 */
#include "shared/text/CommText.h"
#include "shared/widgets/CommKeyFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A key as one event pair: its code, the text it carries and its modifiers. Editing keys and
// shortcuts carry control-character text, so the filter has to let them through by their code.
struct Key {
    int code;
    const char *text; // as the platform delivers it (X11 gives Backspace "\b")
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Sends the events straight to the edit without focus, so no shown window is needed.
void press(QLineEdit &edit, const Key &key)
{
    QKeyEvent down(QEvent::KeyPress, key.code, key.modifiers, QString::fromUtf8(key.text));
    QCoreApplication::sendEvent(&edit, &down);
    QKeyEvent up(QEvent::KeyRelease, key.code, key.modifiers, QString::fromUtf8(key.text));
    QCoreApplication::sendEvent(&edit, &up);
}

struct TypingCase {
    const char *name;
    KeyCharKind kind;
    const char *start;
    std::vector<Key> keys;
    const char *expected;
};

class KeyCharFilterTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(KeyCharFilterTyping, KeepsTheFieldEditable)
{
    const auto &c = GetParam();
    QLineEdit edit;
    KeyCharFilter::install(&edit, c.kind);
    edit.setText(QString::fromUtf8(c.start));
    for (const Key &key : c.keys)
        press(edit, key);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected));
}

const Key Backspace{Qt::Key_Backspace, "\b"};
const Key Delete{Qt::Key_Delete, "\x7f"};
const Key Left{Qt::Key_Left, ""};
const Key Home{Qt::Key_Home, ""};
const Key End{Qt::Key_End, ""};
const Key CtrlA{Qt::Key_A, "\x01", Qt::ControlModifier};
const Key CtrlC{Qt::Key_C, "\x03", Qt::ControlModifier};
const Key CtrlV{Qt::Key_V, "\x16", Qt::ControlModifier};
const Key CtrlX{Qt::Key_X, "\x18", Qt::ControlModifier};
const Key CtrlZ{Qt::Key_Z, "\x1a", Qt::ControlModifier};

// A key with code 0 that carries only its text, so the text alone decides whether the filter lets
// it through.
Key typed(const char *text)
{
    return Key{0, text};
}

// Code takes letters, digits, '-' and '.', but not space, '_', katakana or tab. Number drops 'a'
// and '-'. MailAddress keeps '.', '@' and '{' but drops '(' and space. Backspace and Delete carry
// control text and still delete, and undo removes both typed letters.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeyCharFilterTyping,
    ::testing::Values(
        TypingCase{"CodeTakesCodeCharacters",
                   KeyCharKind::Code,
                   "AB",
                   {typed("c"), typed("-"), typed("1"), typed(".")},
                   "ABc-1."},
        TypingCase{
            "CodeRefusesOthers", KeyCharKind::Code, "AB", {typed(" "), typed("_"), typed("ア"), typed("\t")}, "AB"},
        TypingCase{"BackspaceWithItsText", KeyCharKind::Code, "ABC", {Backspace, Backspace}, "A"},
        TypingCase{"DeleteWithItsText", KeyCharKind::MailAddress, "ABC", {Home, Delete}, "BC"},
        TypingCase{"ArrowsMoveTheCursor", KeyCharKind::Code, "AC", {Left, typed("B"), Home, typed("0")}, "0ABC"},
        TypingCase{"SelectAllAndCut", KeyCharKind::Code, "ABC", {CtrlA, CtrlX}, ""},
        TypingCase{"CopyAndPaste", KeyCharKind::Number, "12", {CtrlA, CtrlC, End, CtrlV}, "1212"},
        TypingCase{"Undo", KeyCharKind::Code, "", {typed("A"), typed("B"), CtrlZ}, ""},
        TypingCase{
            "NumberField", KeyCharKind::Number, "", {typed("1"), typed("a"), typed("2"), typed("-"), Backspace}, "1"},
        TypingCase{"MailField",
                   KeyCharKind::MailAddress,
                   "",
                   {typed("a"), typed("."), typed("b"), typed("@"), typed("("), typed(" "), typed("c"), typed("{")},
                   "a.b@c{"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(KeyCharFilter, ReturnStillReachesTheField)
{
    QLineEdit edit;
    KeyCharFilter::install(&edit, KeyCharKind::Code);
    QSignalSpy returns(&edit, &QLineEdit::returnPressed);
    // Return carries "\r", a control character, yet must still reach the edit and emit
    // returnPressed once.
    press(edit, Key{Qt::Key_Return, "\r"});
    EXPECT_EQ(returns.count(), 1);
}

TEST(KeyCharFilter, PastedCodeKeepsControlCharactersForTheCheck)
{
    QLineEdit edit;
    KeyCharFilter::install(&edit, KeyCharKind::Code);
    QGuiApplication::clipboard()->setText(QStringLiteral("AB\x01"
                                                         "C"));
    press(edit, CtrlV);
    // Checked after the paste: if the clipboard does not hold the text, the platform has no usable
    // clipboard and the result would mean nothing.
    if (QGuiApplication::clipboard()->text() != QStringLiteral("AB\x01"
                                                               "C"))
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(edit.text(), QStringLiteral("AB\x01"
                                          "C"));
    // The control character stays in the field, so the code check reports it as the first invalid
    // character.
    EXPECT_EQ(FindInvalidCodeChar(edit.text()), QChar(1));
}

TEST(KeyCharFilter, InputMethodCommitsAreFiltered)
{
    QLineEdit edit;
    KeyCharFilter::install(&edit, KeyCharKind::Code);
    // The commit mixes hiragana and a full-width digit with ASCII letters; only A and B may stay.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("AあB１"));
    QCoreApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("AB"));
}

} // namespace
