#include "BrixowMain.h"

#include "CommData.h"

#include <QCloseEvent>

TfrmBrixowMain::TfrmBrixowMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmBrixowMain"));
    setWindowTitle(QStringLiteral("アプリ版ブリクソ"));
    resize(1024, 720);
    // Stale temporary files of earlier runs.
    if (CommDataM)
        CommDataM->CleanupWorkFolders();
}

void TfrmBrixowMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TfrmBrixowMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}
