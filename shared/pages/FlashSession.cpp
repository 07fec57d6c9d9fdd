/*
 * Turns the page's bridge navigations into handled messages for one screen. Navigate joins pieces
 * and posts each whole message to a later turn of the event loop. handle parses it and either
 * stores an answer and releases the stack's wait, or runs or holds a page request. runRequest
 * creates a fresh handler through the owner, connects it to the session's host, stack, log and
 * response, and executes it while running_ counts it. Requests held in held_ are drained in
 * arrival order by handleHeld, which scheduleHeld posts at most once at a time.
 */
#include "shared/pages/FlashSession.h"

#include "shared/pages/FlashXML.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"

#include <QPointer>

TFlashSession::TFlashSession(IPageHost &host, IFlashOwner &owner, int handlerRange, QString baseFolder,
                             bool acceptsPieces, QObject *parent)
    : QObject(parent), host_(host), owner_(owner), handlerRange_(handlerRange), baseFolder_(std::move(baseFolder)),
      acceptsPieces_(acceptsPieces), stack_(this), log_(this)
{
    // Queued, so that the held requests run after the wait that the answer
    // ended has returned to its caller.
    connect(&stack_, &TQStack::released, this, &TFlashSession::scheduleHeld);
}

void TFlashSession::scheduleHeld()
{
    // heldScheduled_ keeps at most one drain queued; with nothing held there is nothing to post.
    if (heldScheduled_ || held_.empty())
        return;
    heldScheduled_ = true;
    QMetaObject::invokeMethod(this, &TFlashSession::handleHeld, Qt::QueuedConnection);
}

void TFlashSession::handleHeld()
{
    // Cleared before the loop, so a request ending inside this loop can queue the next drain
    // through scheduleHeld.
    heldScheduled_ = false;
    QPointer<TFlashSession> self(this);
    // Each request may turn the event loop, so self stops the loop if the session is destroyed
    // meanwhile. The loop also stops as soon as the stack waits or a request runs; the release or
    // the end of that request schedules the rest.
    while (self && !held_.empty() && !stack_.Waiting() && running_ == 0) {
        const std::shared_ptr<void> busy = owner_.BeginBusy();
        // Moved to a local and popped before running, so requests that handle appends to held_
        // during the run do not move it.
        const TFlashData data = std::move(held_.front());
        held_.pop_front();
        // A failing request shows its error and the loop goes on with the next one held.
        try {
            runRequest(data);
        } catch (const std::exception &e) {
            ShowErrorMessage(ErrorMessageOf(e));
        }
    }
}

void TFlashSession::runRequest(const TFlashData &data)
{
    // A request numbered for another screen's range is dropped without an answer.
    if (data.HandlerRange != handlerRange_)
        return;
    const std::unique_ptr<TFlashXML> handler = owner_.CreateHandler();
    if (!handler)
        return;
    Connect(*handler);
    // The handler only points at data, which lives in the caller until the handler is destroyed at
    // the end of this function.
    handler->SetFlashData(&data);
    QPointer<TFlashSession> self(this);
    // Counted before Execute, which may turn the event loop, so handle holds back page requests
    // that arrive during this one.
    ++running_;
    // The destructor runs whether Execute returns or throws, so running_ is always decremented
    // again. The QPointer skips that when the session was destroyed during the run.
    struct Leave {
        QPointer<TFlashSession> session;
        ~Leave()
        {
            if (!session)
                return;
            --session->running_;
            // The requests that came meanwhile, on a later turn: the caller's
            // own steps after this request come first.
            session->scheduleHeld();
        }
    } leave{self};
    handler->Execute();
}

bool TFlashSession::Navigate(const QString &address)
{
    QString message;
    int pieces = 1;
    if (acceptsPieces_) {
        // Everything the assembler does not recognize stays a normal navigation; pieces and whole
        // messages are cancelled by the caller.
        switch (pieces_.Feed(address)) {
        case FlashChunkAssembler::Result::NotBridge:
            return false;
        case FlashChunkAssembler::Result::Partial:
            // A dropped piece is only logged; the navigation is still cancelled.
            if (!pieces_.Dropped().isEmpty())
                log_.Add(pieces_.Dropped());
            return true;
        case FlashChunkAssembler::Result::Complete:
            message = pieces_.Message();
            pieces = pieces_.PieceCount();
            break;
        }
    } else if (address.contains(QLatin1String(flash::kMarker))) {
        // The whole address is passed on; Parse finds the marker inside it.
        message = address;
    } else {
        // A page that may not split its messages sent a piece: never let it
        // navigate the page away.
        if (!address.contains(QLatin1String(flash::kPieceMarker)))
            return false;
        log_.Add(QStringLiteral("piece dropped, this page sends whole messages only"));
        return true;
    }
    QPointer<TFlashSession> self(this);
    // Posted rather than handled here, so no request runs inside the browser's navigation
    // callback. The message and piece count are copied into the call, and self skips it if the
    // session is gone by then.
    QMetaObject::invokeMethod(
        this,
        [self, message, pieces] {
            if (self)
                self->handle(message, pieces);
        },
        Qt::QueuedConnection);
    return true;
}

void TFlashSession::Connect(TFlashXML &handler)
{
    // The handler receives raw pointers to the session's own members, which stay valid only while
    // the session lives.
    handler.Browser = &host_;
    handler.Stack = &stack_;
    handler.Log = &log_;
    handler.Response = &lastResponse_;
    handler.Clock = clock_;
}

void TFlashSession::HandleMessage(const QString &text)
{
    handle(text, 1);
}

void TFlashSession::handle(const QString &text, int pieces)
{
    // Held for the whole handling, including a request run directly below.
    const std::shared_ptr<void> busy = owner_.BeginBusy();
    try {
        TFlashData data(baseFolder_);
        // The result of Parse is not checked: text without the marker, or XML that does not load,
        // leaves Kind 2 and goes to the branch below.
        data.Parse(text);
        if (data.Kind == 1) {
            // Answers carry no request id: only an answer named as the
            // pending request is taken.
            const TFlashData *pending = stack_.Pending();
            if (!stack_.Waiting() || !pending) {
                log_.Add(QStringLiteral("Res← ignored, no request pending: ") + data.XmlText);
                return;
            }
            if (pending->FunctionName != data.FunctionName) {
                log_.Add(QStringLiteral("Res← ignored, ") + pending->FunctionName + QStringLiteral(" is pending: ") +
                         data.XmlText);
                return;
            }
            // Stored before Release, so the wait that Release ends reads this answer through the
            // handler's Response pointer.
            lastResponse_ = data.XmlText;
            log_.Add(QStringLiteral("Res←") + data.XmlText);
            stack_.Release();
            return;
        }
        if (data.Kind != 0) {
            if (pieces > 1)
                log_.Add(QStringLiteral("refused, the %1 pieces joined do not read as a message: ").arg(pieces) +
                         text.left(200));
            else
                log_.Add(QStringLiteral("ignored, neither a request nor an answer: ") + text.left(200));
            return;
        }
        owner_.MarkModified();
        // A request is also held when others are already held, so a new one cannot overtake them.
        if (stack_.Waiting() || running_ > 0 || !held_.empty()) {
            // Held back until the program's own request has its answer and
            // the page request in hand is done; then handled in the order
            // they came.
            held_.push_back(std::move(data));
            return;
        }
        runRequest(data);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
}
