#pragma once
// The one slot for a request of the program to its design page. While a
// request is pending, page requests wait (so a page cannot interleave a
// request with its own answer); the slot frees itself after 30 s.
#include <QObject>
#include <QTimer>

class TFlashData;

class TQStack : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 30000;

    explicit TQStack(QObject *owner = nullptr);

    // Takes the slot for data (the requester keeps it) and starts the timer;
    // false, and the slot as it was, when a request is already pending.
    bool Push(const TFlashData *data);
    // Stops the timer and empties the slot.
    void Release();

    bool Waiting() const { return waiting_; }
    const TFlashData *Pending() const { return pending_; }

    // Runs the event loop until the slot is empty. Waits nest: an outer wait
    // goes on only after the inner handlers have returned. Ends at once when
    // the slot is empty; also ends when the stack is destroyed meanwhile.
    void WaitWhilePending();

    void setTimeoutMs(int ms) { timer_.setInterval(ms); }

signals:
    void released();

private:
    QTimer timer_;
    const TFlashData *pending_ = nullptr;
    bool waiting_ = false;
};
