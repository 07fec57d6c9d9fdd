#include "main/core/BrixoStop.h"

#include "platform/StopSignals.h"
#include "platform/WidgetUserInterface.h"

#include <QApplication>

TBrixoStop::TBrixoStop(QWidget &window, QObject *parent) : QObject(parent), window_(&window)
{
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &TBrixoStop::tryClose);
}

void TBrixoStop::Request()
{
    if (closed_)
        return;
    if (!closing_)
        closing_.emplace(closingUi_);
    // The waits that listen end now; the others see the flag.
    if (!platform::stopRequested())
        platform::requestStop();
    tryClose();
}

void TBrixoStop::tryClose()
{
    platform::closeModalWindows();
    // The boxes just closed return on the loop's next turns; a busy screen
    // refuses the close until its work has unwound. Try again until then.
    if (QApplication::activeModalWidget() || !window_ || !window_->close()) {
        if (window_ && !retry_.isActive())
            retry_.start();
        if (!window_)
            retry_.stop();
        return;
    }
    retry_.stop();
    closed_ = true;
}
