/*
 * Validators and an upper-case hook for line edits. The one-line validator removes breaks and
 * always accepts. The count validator refuses anything that is not digits within its limits.
 */
#include "shared/widgets/EditValidators.h"

#include <QLineEdit>

QValidator::State TOneLineValidator::validate(QString &input, int &pos) const
{
    // Walking backward means each removal leaves the unvisited indices in place. For "ab\ncd" with
    // the cursor at 5, the result is "abcd" with the cursor at 4.
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        if (input[i] == u'\r' || input[i] == u'\n') {
            input.remove(i, 1);
            if (i < pos)
                --pos;
        }
    }
    return Acceptable;
}

QValidator::State TCountValidator::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Acceptable;
    // The length check comes before toLongLong. With 3 digits and a max of 500, "600" is refused
    // and "0500" is refused for its length.
    if (input.size() > maxDigits_)
        return Invalid;
    for (const QChar c : input)
        if (c < u'0' || c > u'9')
            return Invalid;
    return input.toLongLong() <= max_ ? Acceptable : Invalid;
}

void MakeUpperCaseField(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        // Only runs for user edits, and leaves the text alone unless uppercasing changes it
        // without changing its length. The cursor is put back after the text is set.
        if (upper.size() == text.size() && upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}
