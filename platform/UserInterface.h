#pragma once
// The seam between the program and its message boxes, its own modal dialogs
// and the busy cursor, so that tests answer the questions without a window. Code asks the current
// instance; the programs install the widget form, tests replace it for a
// scope. This interface needs no widgets, so that widget-free code can ask.
#include <QString>
#include <optional>
#include <vector>

class QDialog;

namespace platform {

enum class MessageKind { Error, Warning, Information, Confirmation };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, YesCancel, RetryCancel, AbortRetryIgnore };

enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    // The focused button; the set's first when none.
    std::optional<MessageAnswer> defaultAnswer;
};

// The buttons of a set, in the order the box shows them.
std::vector<MessageAnswer> answersOf(MessageButtons buttons);
// Whether the answer is one of the set's buttons.
bool offers(MessageButtons buttons, MessageAnswer answer);
// The answer given when the box is closed without a button (Escape or the
// window's close box), as the Windows box gave it.
MessageAnswer closeAnswer(MessageButtons buttons);

class UserInterface {
public:
    virtual ~UserInterface();
    virtual MessageAnswer showMessage(const MessageRequest &request) = 0;
    // Runs one of the program's own dialogs modally, built and not yet shown,
    // and gives its result code (QDialog::Accepted, Rejected or the value the
    // dialog ended with). The dialog keeps what the user chose.
    virtual int runDialog(QDialog &dialog) = 0;
    // Hourglass on and off; calls nest.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;

    // The instance in use: the one a scope put in place, else the program's
    // default (the widget form, see WidgetUserInterface.h), else a form for
    // runs without a window system.
    static UserInterface &current();
    // The program's default; programs with windows install the widget form
    // at start.
    static void setDefault(UserInterface *ui);
};

// For a program that is ending: every box gets its close answer and every
// dialog is rejected at once, without a window.
class ClosingUserInterface : public UserInterface {
public:
    MessageAnswer showMessage(const MessageRequest &request) override;
    int runDialog(QDialog &dialog) override;
    void beginBusy() override {}
    void endBusy() override {}
};

// Replaces the current instance for its lifetime (tests, and tools that run
// without a window).
class ScopedUserInterface {
public:
    explicit ScopedUserInterface(UserInterface &replacement);
    ~ScopedUserInterface();
    ScopedUserInterface(const ScopedUserInterface &) = delete;
    ScopedUserInterface &operator=(const ScopedUserInterface &) = delete;

private:
    UserInterface *previous_;
};

// The hourglass for a scope, on the instance current when it began.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    UserInterface *ui_;
};

} // namespace platform
