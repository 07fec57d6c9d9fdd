/*
 * Sends one POST for the clients. post copies the options, the shared time-outs and the CA file
 * into a request, and refuses to start while the cancel flag is set. It sends directly, or through
 * sendWithProgress when progress is asked on the GUI thread of a widget application. Afterwards it
 * turns an abort caused by the flag into RemdbCancelled, and a failed transport or a non-success
 * status into RemdbError. In sendWithProgress a worker thread runs the transfer while a 50 ms
 * timer on the caller's thread copies the latest progress into the window.
 */
#include "remdb/Transport.h"

#include "remdb/SQLPrg.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

namespace remdb {

namespace {

// Runs the transfer on a worker thread while the caller's thread repaints
// the progress window; user input to every window is held back meanwhile.
platform::HttpResult sendWithProgress(platform::HttpRequest request, bool animation)
{
    std::mutex mutex;
    platform::HttpProgress latest;
    // The callback runs on the worker thread; the mutex guards latest against the timer's reads,
    // and returning false aborts the transfer once the cancel flag is set.
    request.progress = [&](const platform::HttpProgress &p) {
        std::lock_guard lock(mutex);
        latest = p;
        return !cancelFlag().load();
    };
    std::atomic<bool> done{false};
    platform::HttpResult result;

    // QPointer turns null if the window is deleted while the loop runs, so each use checks it
    // first.
    QPointer<TfrmSQLPrg> window = new TfrmSQLPrg(animation);
    window->show();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        platform::HttpProgress now;
        {
            std::lock_guard lock(mutex);
            now = latest;
        }
        if (window)
            window->track(now);
        // done is tested after the window is updated, so the last progress reaches the window
        // before the loop quits.
        if (done.load())
            loop.quit();
    });
    // The worker captures locals by reference; the join below keeps them alive until it ends.
    std::thread worker([&] {
        result = platform::httpSend(request);
        done = true;
    });
    poll.start();
    // Timers and repaints are still handled while clicks and keys are held back.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (window) {
        window->finish();
        window->close(); // deletes itself
    }
    return result;
}

} // namespace

TransportSettings &transportSettings()
{
    static TransportSettings settings;
    return settings;
}

std::atomic<bool> &cancelFlag()
{
    static std::atomic<bool> cancelled{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
    return cancelled;
}

RemdbCancelled::RemdbCancelled() : RemdbError("通信を中止しました（プログラムの終了）") {}

platform::HttpResult post(const PostOptions &options)
{
    const TransportSettings &settings = transportSettings();
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = options.url;
    request.body = options.body;
    request.proxyHost = options.proxyHost;
    request.proxyPort = options.proxyPort;
    request.proxyUser = options.proxyUser;
    request.proxyPassword = options.proxyPassword;
    request.connectTimeoutMs = settings.connectTimeoutMs;
    request.timeoutMs = settings.transferTimeoutMs;
    // Redirects are refused.
    request.maxRedirects = 0;
    request.caFile = settings.caFile.value_or(std::string());

    if (cancelFlag().load())
        throw RemdbCancelled();
    // The transfer's progress callback reads the cancel flag, also without
    // the window.
    request.progress = [](const platform::HttpProgress &) { return !cancelFlag().load(); };
    // The window needs a widget application and its thread.
    const bool window = options.progress && qobject_cast<QApplication *>(QCoreApplication::instance()) &&
                        QThread::currentThread() == QCoreApplication::instance()->thread();
    platform::HttpResult result = window ? sendWithProgress(request, options.animation) : platform::httpSend(request);
    // An abort while the flag is set is reported as a cancel, not as a transport error.
    if (result.failure == platform::HttpFailure::Aborted && cancelFlag().load())
        throw RemdbCancelled();
    if (!result.transported())
        throw RemdbError(result.errorText);
    if (!result.isSuccess())
        throw RemdbError(result.statusLine.empty() ? "HTTP status " + std::to_string(result.status)
                                                   : result.statusLine);
    return result;
}

ResponseHeaders headersOf(const platform::HttpResult &result)
{
    ResponseHeaders headers;
    for (const auto &h : result.headers)
        headers.add(h.name, h.value);
    return headers;
}

} // namespace remdb
