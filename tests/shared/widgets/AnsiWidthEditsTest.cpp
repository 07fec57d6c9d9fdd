// The byte limit of fixed-width edits, on a one-line edit and on a memo
// alike: what a user types, pastes or commits is cut at a character boundary
// so that the whole fits; a longer text the program shows stays whole and
// takes deletions only.
#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/EditValidators.h"
#include "tests/support/FieldEdits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using testsupport::editText;

enum class Input { Type, Paste, Commit, Backspace };

struct LimitCase {
    const char *name;
    const char *shown; // the program's text
    int cursor;        // -1: at the end
    bool selectAll;
    Input input;
    const char *text;
    const char *expected;
};

// Nine bytes.
const LimitCase kCases[] = {
    {"full width typed", "", -1, false, Input::Type, "名名名名名", "名名名名"},
    {"an odd byte left", "", -1, false, Input::Type, "名名名名a", "名名名名a"},
    {"a paste keeps the text around it", "ab", 1, false, Input::Paste, "漢漢漢漢漢", "a漢漢漢b"},
    {"an input method's commit", "ab", 1, false, Input::Commit, "字字字字字", "a字字字b"},
    {"a paste over a selection", "名名名名", -1, true, Input::Paste, "漢漢漢漢漢", "漢漢漢漢"},
    {"nothing fits", "名名名名a", 0, false, Input::Type, "x", "名名名名a"},
    {"a longer text takes no insertion", "0123456789AB", -1, false, Input::Type, "x", "0123456789AB"},
    {"a longer text takes deletions", "0123456789AB", -1, false, Input::Backspace, "", "0123456789A"},
};

void apply(QWidget *w, const LimitCase &c)
{
    testsupport::showText(w, QString::fromUtf8(c.shown));
    testsupport::placeCursor(w, c.cursor < 0 ? int(editText(w).size()) : c.cursor);
    if (c.selectAll)
        QMetaObject::invokeMethod(w, "selectAll");
    const QString text = QString::fromUtf8(c.text);
    switch (c.input) {
    case Input::Type:
        testsupport::typeText(w, text);
        break;
    case Input::Paste:
        testsupport::pasteText(w, text);
        break;
    case Input::Commit:
        testsupport::commitText(w, text);
        break;
    case Input::Backspace:
        QTest::keyClick(w, Qt::Key_Backspace);
        break;
    }
}

TEST(AnsiWidthEdits, BothKindsOfEditKeepWhatFits)
{
    QLineEdit line;
    LimitToAnsiWidth(&line, 9);
    TAnsiWidthMemo memo;
    memo.SetAnsiLimit(9);
    for (QWidget *w : {static_cast<QWidget *>(&line), static_cast<QWidget *>(&memo)}) {
        for (const LimitCase &c : kCases) {
            apply(w, c);
            EXPECT_EQ(editText(w), QString::fromUtf8(c.expected)) << w->metaObject()->className() << ": " << c.name;
        }
    }
}

// What listens to the edit hears the text it keeps, last; the edit's own
// rules still apply; undoing the user's edits brings the shown text back whole.
TEST(AnsiWidthEdits, ALineEditTellsWhatItKeepsAndKeepsItsRules)
{
    QLineEdit edit;
    edit.setMaxLength(4); // a character limit would cut the shown text
    edit.setValidator(new TOneLineValidator(&edit));
    LimitToAnsiWidth(&edit, 6);
    QString heard, edited;
    QObject::connect(&edit, &QLineEdit::textChanged, [&](const QString &t) { heard = t; });
    QObject::connect(&edit, &QLineEdit::textEdited, [&](const QString &t) { edited = t; });

    testsupport::pasteText(&edit, QStringLiteral("一\r\n二三四"));
    EXPECT_EQ(edit.text(), QStringLiteral("一二三"));
    EXPECT_EQ(heard, edit.text());
    EXPECT_EQ(edited, edit.text());

    edit.setText(QStringLiteral("長い保存値です"));
    EXPECT_EQ(edit.text(), QStringLiteral("長い保存値です"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("長い保存値で"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("長い保存値です"));
    EXPECT_EQ(heard, edit.text());
}

// A memo counts a line break as the one byte it is stored as, and its
// character limit holds as well as its byte limit.
TEST(AnsiWidthEdits, AMemoCountsBreaksAndCharacters)
{
    TAnsiWidthMemo memo;
    memo.SetAnsiLimit(8, 5);
    testsupport::typeText(&memo, QStringLiteral("名"));
    QTest::keyClick(&memo, Qt::Key_Return);
    testsupport::pasteText(&memo, QStringLiteral("前\r\n後ろ"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("名\n前\n後"));
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("名\n前\n後")); // eight bytes

    memo.clear();
    testsupport::typeText(&memo, QStringLiteral("abcdefg"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("abcde"));
}

} // namespace
