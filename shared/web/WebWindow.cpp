/*
 * Shows its own TBrixoWebPage child, copies the page title into the window title, and emits closed
 * only when the close event ends up accepted.
 */
#include "shared/web/WebWindow.h"

#include "shared/web/WebProfile.h"

#include <QCloseEvent>

TBrixoWebWindow::TBrixoWebWindow(QWidget *parent) : QWebEngineView(parent), page_(new TBrixoWebPage(this))
{
    setPage(page_);
    connect(page_, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
}

void TBrixoWebWindow::closeEvent(QCloseEvent *event)
{
    QWebEngineView::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
