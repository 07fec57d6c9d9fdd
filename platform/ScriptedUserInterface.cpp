#include "ScriptedUserInterface.h"

#include <stdexcept>

namespace platform {

void ScriptedUserInterface::queueAnswer(MessageAnswer answer)
{
    answers_.push_back(answer);
}

MessageAnswer ScriptedUserInterface::showMessage(const MessageRequest &request)
{
    messages_.append(request);
    if (answers_.empty())
        return closeAnswer(request.buttons);
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    if (!offers(request.buttons, answer))
        throw std::logic_error("queued answer is not a button of the message: " + request.text.toStdString());
    return answer;
}

void ScriptedUserInterface::beginBusy()
{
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

void ScriptedUserInterface::clear()
{
    answers_.clear();
    messages_.clear();
    busyCount_ = 0;
    unbalancedEnds_ = 0;
}

} // namespace platform
