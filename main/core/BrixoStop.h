#pragma once
// The program's end on a stop signal, whatever waits: every box and dialog
// answers as its close box would (the open ones close, innermost first; a
// later one never shows), the waits end (the drawing program is ended, a page
// or server call is given up), and the top window closes as its close box
// does, writing its settings, as soon as nothing holds it any more.
#include "platform/UserInterface.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class TBrixoStop : public QObject {
    Q_OBJECT
public:
    // window: the top window, closed with close().
    explicit TBrixoStop(QWidget &window, QObject *parent = nullptr);

    // The stop. Safe to call more than once and from inside any wait.
    void Request();
    bool Requested() const { return closing_.has_value(); }
    // Whether the window has accepted its close.
    bool Closed() const { return closed_; }

    static constexpr int kRetryMs = 100;

private:
    void tryClose();

    QPointer<QWidget> window_;
    platform::ClosingUserInterface closingUi_;
    std::optional<platform::ScopedUserInterface> closing_;
    QTimer retry_;
    bool closed_ = false;
};
