/*
 * Keeps edits within a byte width measured by platform::ansi, cutting text as it comes in rather
 * than refusing it. FitInsertionToAnsiWidth is the shared rule: it cuts an insertion to what fits
 * beside the text that stays. A line edit gets it through a validator that wraps any earlier
 * validator and finds the changed span between its last text and the new one. The memo applies it
 * to typed keys, committed input-method text and pasted or dropped text before the base class
 * inserts them.
 */
#include "shared/widgets/AnsiWidthEdits.h"

#include "platform/AnsiQt.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

QString FitInsertionToAnsiWidth(const QString &rest, const QString &inserted, qsizetype maxBytes, qsizetype maxChars)
{
    // For example, maxBytes 10 with rest measuring 7 gives room 3, and the insertion is cut to at
    // most 3 bytes; a rest already at or over the limit admits nothing.
    const qsizetype room = maxBytes - platform::ansi::ansiLength(rest);
    if (room <= 0)
        return {};
    QString fits = platform::ansi::cutToAnsiWidth(inserted, room);
    if (maxChars > 0) {
        // maxChars counts UTF-16 units: maxChars 5 with rest of size 3 leaves 2; a cut that would
        // end on a lone high surrogate loses that unit too.
        const qsizetype chars = std::max<qsizetype>(maxChars - rest.size(), 0);
        if (fits.size() > chars) {
            fits.truncate(chars);
            if (!fits.isEmpty() && fits.back().isHighSurrogate())
                fits.chop(1);
        }
    }
    return fits;
}

namespace {

// Where an edit changed its text: the lengths of the beginning and the end
// it left standing. The end is taken from the cursor when it stands right
// behind the change, as after typing or pasting.
std::pair<qsizetype, qsizetype> changedSpan(const QString &before, const QString &after, int cursor)
{
    const qsizetype common = std::min(before.size(), after.size());
    // The cursor's distance from the end is tried first; if it overruns or the ends differ, the
    // common end is scanned. For "abc" to "abXc" with cursor 3, tail is 1, head then 2, so the
    // change is "X".
    qsizetype tail = after.size() - cursor;
    if (tail < 0 || tail > common || QStringView(after).right(tail) != QStringView(before).right(tail)) {
        tail = 0;
        while (tail < common && after[after.size() - 1 - tail] == before[before.size() - 1 - tail])
            ++tail;
    }
    qsizetype head = 0;
    // Head stops at common minus tail, so the kept beginning and end never overlap.
    while (head < common - tail && after[head] == before[head])
        ++head;
    // Never between the halves of a surrogate pair.
    if (head > 0 && after[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && after[after.size() - tail].isLowSurrogate())
        --tail;
    return {head, tail};
}

class TAnsiWidthValidator : public QValidator {
public:
    TAnsiWidthValidator(QLineEdit *edit, qsizetype maxBytes, const QValidator *inner)
        : QValidator(edit), edit_(edit), inner_(inner), maxBytes_(maxBytes), last_(edit->text())
    {
    }

    State validate(QString &input, int &pos) const override
    {
        State state = Acceptable;
        if (inner_) {
            // An Invalid answer from the inner validator is returned as is, and last_ keeps the
            // previous text.
            state = inner_->validate(input, pos);
            if (state == Invalid)
                return state;
        }
        // setText clears the edit's undo history before it validates: with
        // history the change is the user's.
        if (input != last_ && edit_->isUndoAvailable()) {
            const auto [head, tail] = changedSpan(last_, input, pos);
            const QString inserted = input.mid(head, input.size() - head - tail);
            const QString rest = input.left(head) + input.right(tail);
            // No character limit here; LimitToAnsiWidth lifts the edit's own length limit.
            const QString fits = FitInsertionToAnsiWidth(rest, inserted, maxBytes_);
            if (fits.size() != inserted.size()) {
                input = input.left(head) + fits + input.right(tail);
                // The cursor lands right after the kept part of the insertion.
                pos = int(head + fits.size());
            }
        }
        // Stored after any cut, so the next change is measured against the text the edit really
        // shows.
        last_ = input;
        return state;
    }

    void fixup(QString &input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    QLineEdit *edit_;
    QPointer<const QValidator> inner_;
    qsizetype maxBytes_;
    mutable QString last_; // the text as it stood after the last validation
};

} // namespace

void LimitToAnsiWidth(QLineEdit *edit, qsizetype maxBytes)
{
    edit->setMaxLength(32767); // Qt's default: no limit of its own
    // Wraps whatever validator the edit had; a QPointer holds it, so if it is deleted the wrapper
    // goes on without it.
    edit->setValidator(new TAnsiWidthValidator(edit, maxBytes, edit->validator()));
}

QString TAnsiWidthMemo::fitting(const QString &inserted) const
{
    QString text = inserted;
    // CRLF and lone CR become "\n" first, so each line break is measured once, as toPlainText
    // holds it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QTextCursor cursor = textCursor();
    // The selection is removed from the text that stays, since the insertion replaces it.
    const QString rest = toPlainText().remove(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    return FitInsertionToAnsiWidth(rest, text, maxBytes_, maxChars_);
}

void TAnsiWidthMemo::keyPressEvent(QKeyEvent *e)
{
    QString typed;
    // Ctrl or Meta chords never count as typed text; Enter with a chord is left to the base class.
    const bool chord = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        typed = chord ? QString() : QStringLiteral("\n");
    else if (!chord && !e->text().isEmpty() &&
             (e->text().front().isPrint() || (e->text().front() == u'\t' && !tabChangesFocus())))
        typed = e->text();
    // Only an insertion that does not fit whole is handled here; with it fitting, or maxBytes_ 0,
    // the base class handles the key unchanged. When nothing fits, the key is swallowed.
    if (maxBytes_ > 0 && !typed.isEmpty() && !isReadOnly()) {
        const QString kept = fitting(typed);
        if (kept != typed) {
            if (!kept.isEmpty())
                insertPlainText(kept);
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TAnsiWidthMemo::inputMethodEvent(QInputMethodEvent *e)
{
    const QString committed = e->commitString();
    if (maxBytes_ > 0 && !committed.isEmpty() && !isReadOnly()) {
        const QString kept = fitting(committed);
        if (kept != committed) {
            // Keeps the preedit, attributes and replacement range, replacing only the committed
            // text with its kept part.
            QInputMethodEvent cut(e->preeditString(), e->attributes());
            cut.setCommitString(kept, e->replacementStart(), e->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            e->accept();
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void TAnsiWidthMemo::insertFromMimeData(const QMimeData *source)
{
    // The text is cut only when it does not fit whole; otherwise the original data goes through
    // with everything it carries.
    if (maxBytes_ > 0 && source && source->hasText()) {
        const QString text = source->text();
        const QString kept = fitting(text);
        if (kept != text) {
            QMimeData cut;
            cut.setText(kept);
            QPlainTextEdit::insertFromMimeData(&cut);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
