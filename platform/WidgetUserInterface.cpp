/*
 * Implements the program's message boxes, modal dialogs and busy cursor on Qt widgets. showMessage
 * builds a QMessageBox with no standard buttons and adds one button per answer of the requested
 * set, each with the caption from captionOf. It then picks the focused and Escape buttons and maps
 * the clicked standard button back to an answer. install keeps one function-static instance and
 * passes it to UserInterface::setDefault. closeModalWindows ends the active modal widget again and
 * again until none is left or one stays open.
 */
#include "platform/WidgetUserInterface.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

// The mapping is one-to-one, so showMessage can match the int that exec returns back to exactly
// one answer; the return after the switch is reached only for a value outside the enum.
QMessageBox::StandardButton toButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Retry:
        return QMessageBox::Retry;
    case MessageAnswer::Abort:
        return QMessageBox::Abort;
    case MessageAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The captions the system's message box gives its buttons in Japanese.
QString captionOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QStringLiteral("OK");
    case MessageAnswer::Cancel:
        return QStringLiteral("キャンセル");
    case MessageAnswer::Yes:
        return QStringLiteral("はい(&Y)");
    case MessageAnswer::No:
        return QStringLiteral("いいえ(&N)");
    case MessageAnswer::Retry:
        return QStringLiteral("再試行(&R)");
    case MessageAnswer::Abort:
        return QStringLiteral("中止(&A)");
    case MessageAnswer::Ignore:
        return QStringLiteral("無視(&I)");
    }
    return QString();
}

QMessageBox::Icon toIcon(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

} // namespace

MessageAnswer WidgetUserInterface::showMessage(const MessageRequest &request)
{
    // NoButton leaves the box empty, so only the buttons added below appear; the active window may
    // be null, giving a box without a parent.
    QMessageBox box(toIcon(request.kind), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // setText replaces the caption Qt would give each standard button, so the captions do not
    // depend on Qt's translations.
    for (const MessageAnswer a : answersOf(request.buttons))
        box.addButton(toButton(a))->setText(captionOf(a));
    // A default the set does not offer is ignored: YesNo with defaultAnswer Cancel focuses Yes,
    // the first of answersOf.
    const MessageAnswer focused = request.defaultAnswer && offers(request.buttons, *request.defaultAnswer)
                                      ? *request.defaultAnswer
                                      : answersOf(request.buttons).front();
    box.setDefaultButton(toButton(focused));
    // Escape and the window's close box then count as a click on the close answer's button.
    box.setEscapeButton(toButton(closeAnswer(request.buttons)));
    const int clicked = box.exec();
    for (const MessageAnswer a : answersOf(request.buttons)) {
        if (clicked == toButton(a))
            return a;
    }
    // Reached when the code from exec matches none of the added buttons.
    return closeAnswer(request.buttons);
}

int WidgetUserInterface::runDialog(QDialog &dialog)
{
    return dialog.exec();
}

void WidgetUserInterface::beginBusy()
{
    // Qt stacks override cursors, so each beginBusy needs its own endBusy before the normal cursor
    // returns.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void WidgetUserInterface::endBusy()
{
    QApplication::restoreOverrideCursor();
}

void WidgetUserInterface::install()
{
    // Built at the first install and kept until the program ends; a later install sets the same
    // pointer again.
    static WidgetUserInterface widgets;
    UserInterface::setDefault(&widgets);
}

void closeModalWindows()
{
    QWidget *last = nullptr;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        // If the widget is still the active modal one after being told to end, the loop stops here
        // instead of spinning forever.
        if (modal == last)
            break; // it refused to close
        last = modal;
        // A QMessageBox is also a QDialog, so it takes this branch too.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}

} // namespace platform
