#pragma once
// The program's application object: no exception crosses Qt's event loop.
// An exception that leaves an event handler is caught here and handed to the
// hook (the top window's ApplicationException); without a hook it is shown.
#include <QApplication>

#include <functional>

class TBrixoApplication : public QApplication {
    Q_OBJECT
public:
    TBrixoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

using TApplicationExceptionHook = std::function<void(const QString &message)>;
// The hook in place; returns the one it replaces.
TApplicationExceptionHook SetApplicationExceptionHook(TApplicationExceptionHook hook);
// Hands a caught exception's message to the hook (or shows it).
void ReportApplicationException(const QString &message);
