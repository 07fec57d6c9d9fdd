#include "UserInterface.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>

#include <vector>

namespace platform {
namespace {

UserInterface *g_current = nullptr;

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

// Buttons of a set, in the order the box shows them.
std::vector<MessageAnswer> answersOf(MessageButtons buttons)
{
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok:
        return {A::Ok};
    case MessageButtons::OkCancel:
        return {A::Ok, A::Cancel};
    case MessageButtons::YesNo:
        return {A::Yes, A::No};
    case MessageButtons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case MessageButtons::YesCancel:
        return {A::Yes, A::Cancel};
    case MessageButtons::RetryCancel:
        return {A::Retry, A::Cancel};
    case MessageButtons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    }
    return {A::Ok};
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

bool offers(MessageButtons buttons, MessageAnswer answer)
{
    for (const MessageAnswer a : answersOf(buttons)) {
        if (a == answer)
            return true;
    }
    return false;
}

MessageAnswer closeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageAnswer::Abort;
    default:
        return MessageAnswer::Cancel;
    }
}

UserInterface::~UserInterface() = default;

UserInterface &UserInterface::current()
{
    if (g_current)
        return *g_current;
    static WidgetUserInterface widgets;
    return widgets;
}

MessageAnswer WidgetUserInterface::showMessage(const MessageRequest &request)
{
    QMessageBox box(toIcon(request.kind), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const MessageAnswer a : answersOf(request.buttons))
        box.addButton(toButton(a));
    const MessageAnswer focused = request.defaultAnswer && offers(request.buttons, *request.defaultAnswer)
                                      ? *request.defaultAnswer
                                      : answersOf(request.buttons).front();
    box.setDefaultButton(toButton(focused));
    box.setEscapeButton(toButton(closeAnswer(request.buttons)));
    const int clicked = box.exec();
    for (const MessageAnswer a : answersOf(request.buttons)) {
        if (clicked == toButton(a))
            return a;
    }
    return closeAnswer(request.buttons);
}

int WidgetUserInterface::runDialog(QDialog &dialog)
{
    return dialog.exec();
}

void WidgetUserInterface::beginBusy()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void WidgetUserInterface::endBusy()
{
    QApplication::restoreOverrideCursor();
}

MessageAnswer ClosingUserInterface::showMessage(const MessageRequest &request)
{
    return closeAnswer(request.buttons);
}

int ClosingUserInterface::runDialog(QDialog &)
{
    return QDialog::Rejected;
}

void closeModalWindows()
{
    QWidget *last = nullptr;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (modal == last)
            break; // it refused to close
        last = modal;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}

ScopedUserInterface::ScopedUserInterface(UserInterface &replacement) : previous_(g_current)
{
    g_current = &replacement;
}

ScopedUserInterface::~ScopedUserInterface()
{
    g_current = previous_;
}

BusyCursor::BusyCursor() : ui_(&UserInterface::current())
{
    ui_->beginBusy();
}

BusyCursor::~BusyCursor()
{
    ui_->endBusy();
}

} // namespace platform
