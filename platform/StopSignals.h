#pragma once
// SIGTERM and SIGINT (the session ending, Ctrl+C) close the program as its
// window's close box would, so that its settings are written back.
//
// The stop is one flag for the whole process. Waits look at it: a wait for a
// program, a page's answer or a server call ends at once, and no program is
// started once it is set. The flag is set in the signal handler itself, so
// that a call that blocks the event loop (a server call) sees it at once; the
// loop hears of it on its next turn (stopRequested, and the notifier).
#include <QObject>

class QSocketNotifier;

class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // Runs in the signal handler, after the flag is set: it must be
    // async-signal-safe (set a flag, write to a pipe). Null: none.
    static void setSignalAction(void (*action)());

signals:
    void stopRequested();

private:
    QSocketNotifier *notifier_ = nullptr;
};

namespace platform {

// Whether the program is stopping. Safe to call anywhere, a signal handler
// included.
bool stopRequested() noexcept;
// Sets the flag and tells the waits that listen (stopNotifier); what the
// signals do on the event loop's turn, and what a test does in their place.
void requestStop();
// Emits requested() when a stop is asked for; waits connect their loop to it.
class StopNotifier : public QObject {
    Q_OBJECT
signals:
    void requested();
};
StopNotifier &stopNotifier();
// Tests only: forgets an earlier stop.
void resetStopForTests();

} // namespace platform
