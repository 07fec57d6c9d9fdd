#pragma once
// Enter runs a command of a dialog only where the screen gives Enter that
// command. Qt makes every push button of a dialog auto-default: the focused
// one is clicked by Enter, and the first one becomes the dialog's default
// button, which an edit or a radio button passing Enter on then clicks (and a
// QDialogButtonBox makes its OK the default whatever its buttons say).
class QDialog;
class QHBoxLayout;
class QWidget;

// Makes every push button under widget a plain button: Enter clicks none of
// them (Space still presses the focused one). A button that Enter is meant to
// press is made the default afterwards (QPushButton::setDefault).
void NoAutoDefaultButtons(QWidget &widget);

// A row of "OK" (accepts) and "キャンセル" (rejects) for the dialog, right
// aligned, that Enter presses neither of; the caller adds it to its layout.
QHBoxLayout *OkCancelRow(QDialog &dialog);
