#pragma once
// The typing limit of every edit whose text fills a field of fixed CP932
// bytes (a record's text field, a server column): what the user types,
// pastes, drops or commits through an input method is cut at a character
// boundary so that the whole text fits. Only the user's insertions are cut:
// a text the program puts in (a stored value longer than the field) is shown
// whole and stays as it is until the user edits it; while it is longer than
// the field the user may delete from it but insert nothing.
#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

// What of inserted fits beside rest (the text the insertion leaves standing)
// within maxBytes CP932 bytes and, when maxChars is not 0, maxChars
// characters: its longest beginning that does, empty when rest alone is full.
QString FitInsertionToAnsiWidth(const QString &rest, const QString &inserted, qsizetype maxBytes,
                                qsizetype maxChars = 0);

// Limits the user's edits of a one-line edit to maxBytes; a validator the edit
// already has keeps its rules and runs first. Lifts the edit's character
// limit, which would cut a longer stored text when the program shows it.
void LimitToAnsiWidth(QLineEdit *edit, qsizetype maxBytes);

// A memo under the same limit, line breaks counted as one byte each (the
// stored form of a break); maxChars, when not 0, limits the characters too.
class TAnsiWidthMemo : public QPlainTextEdit {
public:
    explicit TAnsiWidthMemo(QWidget *parent = nullptr) : QPlainTextEdit(parent) {}

    void SetAnsiLimit(qsizetype maxBytes, qsizetype maxChars = 0)
    {
        maxBytes_ = maxBytes;
        maxChars_ = maxChars;
    }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // What of a text about to replace the selection fits, breaks as "\n".
    QString fitting(const QString &inserted) const;

    qsizetype maxBytes_ = 0;
    qsizetype maxChars_ = 0;
};
