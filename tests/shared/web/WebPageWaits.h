#pragma once
// Waiting for a page in the browser engine: the event loop runs until a
// condition holds, and a script's value comes back as text.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>

#include <functional>

namespace webwaits {

// Runs the event loop until done() holds or the time is up; done()'s last answer.
inline bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// The value of a script run in the page, as text.
inline QString evaluate(QWebEnginePage &page, const QString &script)
{
    QString value;
    bool answered = false;
    page.runJavaScript(script, [&](const QVariant &v) {
        value = v.toString();
        answered = true;
    });
    waitFor([&] { return answered; });
    return value;
}

} // namespace webwaits
