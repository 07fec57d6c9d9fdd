#pragma once
// A user interface for tests: records every message and answers from a queue,
// with no window. Install it with ScopedUserInterface.
#include "UserInterface.h"

#include <QList>
#include <deque>

namespace platform {

class ScriptedUserInterface : public UserInterface {
public:
    // Answers for the next messages, in order. With the queue empty a message
    // gets the answer of closing the box. An answer that is not one of the
    // message's buttons throws std::logic_error: the test is wrong.
    void queueAnswer(MessageAnswer answer);

    MessageAnswer showMessage(const MessageRequest &request) override;
    void beginBusy() override;
    void endBusy() override;

    const QList<MessageRequest> &messages() const { return messages_; }
    int busyDepth() const { return busyDepth_; }
    int busyCount() const { return busyCount_; }
    int unbalancedEnds() const { return unbalancedEnds_; }
    void clear();

private:
    std::deque<MessageAnswer> answers_;
    QList<MessageRequest> messages_;
    int busyDepth_ = 0;
    int busyCount_ = 0;
    int unbalancedEnds_ = 0;
};

} // namespace platform
