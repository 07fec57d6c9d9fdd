/*
 * A widget whose close, by any route, accepts and quits the application's event loop.
 */
#include "main/core/BrixoDummyMain.h"

#include <QCloseEvent>
#include <QCoreApplication>

TfrmBrixoDummyMain::TfrmBrixoDummyMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBrixoDummyMain"));
}

void TfrmBrixoDummyMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}
