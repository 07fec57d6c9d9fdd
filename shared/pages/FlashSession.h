#pragma once
// A design screen's side of the conversation with its page: the page's
// bridge navigations are joined into messages and handled on a later turn of
// the event loop (never inside the browser's navigation callback); answers
// release the one-slot wait, requests run the screen's handler. One page
// request is handled at a time: a request that comes while the program waits
// for an answer, or while another page request is being handled (whose
// drawing run, questions and waits all turn the event loop), is held back and
// run afterwards, in the order the requests came. So a page can neither
// interleave a request with its own answer nor start a second drawing inside
// the first.
#include "shared/pages/FlashLog.h"
#include "shared/pages/FlashMessages.h"
#include "shared/pages/FlashStack.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class IPageHost;
class TClock;
class TFlashXML;

// What the session needs of its screen.
class IFlashOwner {
public:
    virtual ~IFlashOwner() = default;
    // Marks the screen busy (and shows the hourglass) while the result lives;
    // nested marks keep it busy until the last one ends.
    virtual std::shared_ptr<void> BeginBusy() = 0;
    virtual void MarkModified() = 0;
    // A fresh handler of the screen's page requests.
    virtual std::unique_ptr<TFlashXML> CreateHandler() = 0;
};

class TFlashSession : public QObject {
    Q_OBJECT
public:
    // handlerRange: the function range this screen answers (0 parts page,
    // 1 bracket page); acceptsPieces: the page may split its messages.
    TFlashSession(IPageHost &host, IFlashOwner &owner, int handlerRange, QString baseFolder, bool acceptsPieces,
                  QObject *parent = nullptr);

    // A navigation the page started. True when it is a bridge address, which
    // the caller cancels; a whole message is then handled on a later turn.
    bool Navigate(const QString &address);
    // Handles one whole message ("$FLASH:" + payload) now.
    void HandleMessage(const QString &text);

    // Page requests waiting for their turn.
    int HeldCount() const { return int(held_.size()); }

    // Gives a handler the page, the slot, the log and the latest response.
    void Connect(TFlashXML &handler);

    TQStack &Stack() { return stack_; }
    TFlashLog &Log() { return log_; }
    QString &LastResponse() { return lastResponse_; }
    void SetClock(const TClock *clock) { clock_ = clock; }

private:
    // pieces: how many navigations the message came in (1: whole).
    void handle(const QString &text, int pieces);
    void handleHeld();
    void scheduleHeld();
    void runRequest(const TFlashData &data);

    IPageHost &host_;
    IFlashOwner &owner_;
    int handlerRange_;
    QString baseFolder_;
    bool acceptsPieces_;
    const TClock *clock_ = nullptr;
    TQStack stack_;
    TFlashLog log_;
    QString lastResponse_;
    FlashChunkAssembler pieces_;
    std::deque<TFlashData> held_; // page requests waiting for their turn
    int running_ = 0;             // page requests being handled (at most one)
    bool heldScheduled_ = false;
};
