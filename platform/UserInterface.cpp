/*
 * Decides which UserInterface answers messages and dialogs. A ScopedUserInterface replacement
 * comes first, then the default that was set, then a headless fallback that writes to standard
 * error. ScopedUserInterface saves and restores g_current, so replacements nest when they end in
 * reverse order. BusyCursor pairs beginBusy and endBusy on one interface.
 */
#include "platform/UserInterface.h"

#include <cstdio>

namespace platform {
namespace {

UserInterface *g_current = nullptr;
UserInterface *g_default = nullptr;

// Without a window system: the text goes to standard error and every question
// gets the answer of the box's close button.
class HeadlessUserInterface : public ClosingUserInterface {
public:
    MessageAnswer showMessage(const MessageRequest &request) override
    {
        std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
        return ClosingUserInterface::showMessage(request);
    }
};

} // namespace

// A value outside the listed buttons falls back to a single Ok.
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

bool offers(MessageButtons buttons, MessageAnswer answer)
{
    for (const MessageAnswer a : answersOf(buttons)) {
        if (a == answer)
            return true;
    }
    return false;
}

// Picks what the close box answers: Ok for Ok, No for YesNo, Abort for AbortRetryIgnore, and
// Cancel for every other set, such as YesNoCancel.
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
    if (g_default)
        return *g_default;
    static HeadlessUserInterface headless;
    return headless;
}

void UserInterface::setDefault(UserInterface *ui)
{
    g_default = ui;
}

MessageAnswer ClosingUserInterface::showMessage(const MessageRequest &request)
{
    return closeAnswer(request.buttons);
}

int ClosingUserInterface::runDialog(QDialog &)
{
    return 0; // QDialog::Rejected
}

// The replacement that was current before is saved and restored in the destructor; destroying in
// the reverse order of creation keeps the chain right.
ScopedUserInterface::ScopedUserInterface(UserInterface &replacement) : previous_(g_current)
{
    g_current = &replacement;
}

ScopedUserInterface::~ScopedUserInterface()
{
    g_current = previous_;
}

// The interface is captured once, so endBusy goes to the same one even if current() changes in
// between.
BusyCursor::BusyCursor() : ui_(&UserInterface::current())
{
    ui_->beginBusy();
}

BusyCursor::~BusyCursor()
{
    ui_->endBusy();
}

} // namespace platform
