#pragma once
// A user interface for tests: records every message and dialog and answers
// from queues, with no window. Install it with ScopedUserInterface.
#include "platform/UserInterface.h"

#include <QList>
#include <deque>
#include <functional>

namespace platform {

// What a dialog showed when it was run.
struct DialogRecord {
    QString name;    // the dialog's object name
    QString caption; // its window title
    QString text;    // the texts of its shown labels, one a line
};

class ScriptedUserInterface : public UserInterface {
public:
    // Answers for the next messages, in order. With the queue empty a message
    // gets the answer of closing the box. An answer that is not one of the
    // message's buttons throws std::logic_error: the test is wrong.
    void queueAnswer(MessageAnswer answer);

    // Answers for the next dialogs, in order: each acts on the dialog as the
    // user would (sets its controls, clicks its buttons). A dialog still open
    // after its answer, or run with the queue empty, is closed as its close
    // box closes it.
    using DialogAnswer = std::function<void(QDialog &)>;
    void queueDialogAnswer(DialogAnswer answer);
    // Clicks the dialog's shown push button with this text, "&" of the
    // mnemonic included; no such button throws std::logic_error.
    void queueDialogClick(const QString &buttonText);

    MessageAnswer showMessage(const MessageRequest &request) override;
    int runDialog(QDialog &dialog) override;
    void beginBusy() override;
    void endBusy() override;

    const QList<MessageRequest> &messages() const { return messages_; }
    const QList<DialogRecord> &dialogs() const { return dialogs_; }
    int busyDepth() const { return busyDepth_; }
    int busyCount() const { return busyCount_; }
    int unbalancedEnds() const { return unbalancedEnds_; }
    void clear();

private:
    std::deque<MessageAnswer> answers_;
    QList<MessageRequest> messages_;
    std::deque<DialogAnswer> dialogAnswers_;
    QList<DialogRecord> dialogs_;
    int busyDepth_ = 0;
    int busyCount_ = 0;
    int unbalancedEnds_ = 0;
};

} // namespace platform
