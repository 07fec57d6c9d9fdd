/*
 * Turns SIGTERM and SIGINT into the process-wide stop flag and a Qt signal through a socket pair.
 * The handler sets the atomic flag, runs the optional action and writes one byte to one end. A
 * QSocketNotifier on the other end wakes the event loop, which calls requestStop and emits
 * stopRequested. The descriptors, flag and action are globals shared by the handler and the
 * StopSignals object.
 */
#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};
std::atomic<bool> g_stopping{false};
std::atomic<void (*)()> g_action{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// The handler does only async-signal-safe work: atomic loads and stores, the action and one write.
void onSignal(int)
{
    g_stopping.store(true);
    if (void (*action)() = g_action.load())
        action();
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_fds[0], &byte, 1);
}

} // namespace

namespace platform {

bool stopRequested() noexcept
{
    return g_stopping.load();
}

StopNotifier &stopNotifier()
{
    static StopNotifier notifier;
    return notifier;
}

void requestStop()
{
    g_stopping.store(true);
    emit stopNotifier().requested();
}

void resetStopForTests()
{
    g_stopping.store(false);
}

} // namespace platform

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    // If the pair cannot be made, no handlers are installed, and requestStop can still set the
    // flag.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
        return;
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Each activation drains one byte.
        [[maybe_unused]] const auto read = ::read(g_fds[1], &byte, 1);
        platform::requestStop();
        emit stopRequested();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

StopSignals::~StopSignals()
{
    // The default handlers are restored before the descriptors close, so a later signal never
    // writes to a closed descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void StopSignals::setSignalAction(void (*action)())
{
    g_action.store(action);
}
