/*
 * Answers messages and dialogs from queues filled beforehand, one answer per request in order, and
 * records each request so a caller can check what the user would have been shown. Busy calls are
 * only counted.
 */
#include "platform/ScriptedUserInterface.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace platform {

void ScriptedUserInterface::queueAnswer(MessageAnswer answer)
{
    answers_.push_back(answer);
}

MessageAnswer ScriptedUserInterface::showMessage(const MessageRequest &request)
{
    messages_.append(request);
    // With no answer queued, the message gets closeAnswer for its buttons.
    if (answers_.empty())
        return closeAnswer(request.buttons);
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    // A queued answer that the message does not offer is thrown as logic_error rather than
    // returned.
    if (!offers(request.buttons, answer))
        throw std::logic_error("queued answer is not a button of the message: " + request.text.toStdString());
    return answer;
}

void ScriptedUserInterface::queueDialogAnswer(DialogAnswer answer)
{
    dialogAnswers_.push_back(std::move(answer));
}

void ScriptedUserInterface::queueDialogClick(const QString &buttonText)
{
    // Clicks the first visible push button whose text matches exactly.
    queueDialogAnswer([buttonText](QDialog &dialog) {
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (!button->isHidden() && button->text() == buttonText) {
                button->click();
                return;
            }
        }
        throw std::logic_error("the dialog has no button " + buttonText.toStdString());
    });
}

int ScriptedUserInterface::runDialog(QDialog &dialog)
{
    DialogRecord record;
    record.name = dialog.objectName();
    record.caption = dialog.windowTitle();
    QStringList texts;
    // Only visible, non-empty labels directly under the dialog are recorded, joined by line
    // breaks.
    for (const QLabel *label : dialog.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!label->isHidden() && !label->text().isEmpty())
            texts.append(label->text());
    }
    record.text = texts.join(u'\n');
    dialogs_.append(record);

    // A dialog that was shown and ended by itself before its turn came (a
    // login that starts on its own) keeps its result; its answer goes unused.
    if (dialog.testAttribute(Qt::WA_WState_ExplicitShowHide) && dialog.isHidden()) {
        if (!dialogAnswers_.empty())
            dialogAnswers_.pop_front();
        return dialog.result();
    }
    bool finished = false;
    // The flag lives on this stack frame, so the connection is dropped on every way out, an
    // exception included.
    const QMetaObject::Connection connection =
        QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
    if (!dialogAnswers_.empty()) {
        const DialogAnswer answer = std::move(dialogAnswers_.front());
        dialogAnswers_.pop_front();
        try {
            answer(dialog);
        } catch (...) {
            QObject::disconnect(connection);
            throw;
        }
    }
    QObject::disconnect(connection);
    // A dialog that its answer did not close, or one with no answer queued, is rejected.
    if (!finished)
        dialog.reject();
    return dialog.result();
}

void ScriptedUserInterface::beginBusy()
{
    // busyCount_ counts every call; busyDepth_ counts those not yet ended.
    ++busyDepth_;
    ++busyCount_;
}

void ScriptedUserInterface::endBusy()
{
    // Called from destructors: count the fault rather than throw.
    if (busyDepth_ == 0)
        ++unbalancedEnds_;
    else
        --busyDepth_;
}

// Empties both queues and both records and zeroes the call and unbalanced-end counts.
void ScriptedUserInterface::clear()
{
    answers_.clear();
    messages_.clear();
    dialogAnswers_.clear();
    dialogs_.clear();
    busyCount_ = 0;
    unbalancedEnds_ = 0;
}

} // namespace platform
