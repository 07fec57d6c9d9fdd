#pragma once
// A user's input into a one-line edit or a memo as the keyboard, the
// clipboard and an input method give it, and the table check that an edit
// of a form takes full-width text up to its field's CP932 bytes and no more.
#include "platform/AnsiQt.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace testsupport {

inline QString editText(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    return qobject_cast<QPlainTextEdit *>(w)->toPlainText();
}

// The program's own text, as a screen shows a stored value.
inline void showText(QWidget *w, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->setText(text);
    else
        qobject_cast<QPlainTextEdit *>(w)->setPlainText(text);
}

inline void placeCursor(QWidget *w, int position)
{
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->setCursorPosition(position);
        return;
    }
    auto *memo = qobject_cast<QPlainTextEdit *>(w);
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(position);
    memo->setTextCursor(cursor);
}

// One key press per character, each carrying its text.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline void pasteText(QWidget *w, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

inline void commitText(QWidget *w, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(w, &event);
}

// The edit named edit of form, emptied as a user empties it, takes typed,
// pasted and committed full-width text up to bytes and keeps a longer text
// the program shows whole. An edit whose keys take only some characters
// (digits, a mail address's) gets the full-width text by the clipboard alone.
inline void ExpectEditTakesItsBytes(QWidget &form, const char *edit, qsizetype bytes, bool filteredKeys = false)
{
    SCOPED_TRACE(edit);
    QWidget *w = form.findChild<QWidget *>(QString::fromLatin1(edit));
    ASSERT_TRUE(qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w));
    const auto empty = [w] {
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->selectAll();
        else
            qobject_cast<QPlainTextEdit *>(w)->selectAll();
        QTest::keyClick(w, Qt::Key_Delete);
        ASSERT_EQ(editText(w), QString());
    };
    const QString full(bytes, u'名');
    const QString fits(bytes / 2, u'名');

    if (!filteredKeys) {
        empty();
        typeText(w, full);
        EXPECT_EQ(editText(w), fits);
        typeText(w, QStringLiteral("1"));
        EXPECT_EQ(editText(w), bytes % 2 ? fits + u'1' : fits);
    }

    // Digits, which every edit takes as typed (upper case, one line).
    empty();
    typeText(w, QStringLiteral("12"));
    placeCursor(w, 1);
    pasteText(w, full);
    EXPECT_EQ(editText(w), u'1' + QString((bytes - 2) / 2, u'名') + u'2');

    if (!filteredKeys) {
        empty();
        commitText(w, full);
        EXPECT_EQ(editText(w), fits);
    }

    const QString stored = QString(bytes, u'0') + QStringLiteral("長い");
    showText(w, stored);
    EXPECT_EQ(editText(w), stored);
    EXPECT_GT(platform::ansi::ansiLength(editText(w)), bytes);
}

} // namespace testsupport
