/*
 * Catches any exception that leaves an event handler in notify and passes its message on. The
 * message goes to a replaceable hook held in a function-local static, or, without a hook, to an
 * error box.
 */
#include "main/core/BrixoApplication.h"

#include "platform/WidgetUserInterface.h"
#include "shared/text/CommMessages.h"

#include <exception>

namespace {

TApplicationExceptionHook &hook()
{
    static TApplicationExceptionHook current;
    return current;
}

} // namespace

TBrixoApplication::TBrixoApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    platform::WidgetUserInterface::install();
}

bool TBrixoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportApplicationException(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportApplicationException(QStringLiteral("unknown exception"));
    }
    // A caught exception counts as an event that was not handled.
    return false;
}

TApplicationExceptionHook SetApplicationExceptionHook(TApplicationExceptionHook next)
{
    // The previous hook is moved out before the new one is stored, so the caller can put it back
    // later.
    TApplicationExceptionHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

void ReportApplicationException(const QString &message)
{
    // The hook itself must not throw back into the event loop.
    try {
        if (hook())
            hook()(message);
        else
            ShowErrorMessage(message);
    } catch (...) {
    }
}
