/*
 * Builds the window from its designer form. It passes opening the receiver and the tab area
 * through; the receiver lives as long as the window.
 */
#include "companions/ebookbrixo/EbookBMain.h"

#include "ui_EbookBMain.h"

TfrmEbookBMain::TfrmEbookBMain(QWidget *parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TfrmEbookBMain>())
{
    ui_->setupUi(this);
}

TfrmEbookBMain::~TfrmEbookBMain() = default;

bool TfrmEbookBMain::OpenReceiver(const QString &name, QString *error)
{
    return receiver_.Open(name, error);
}

QMdiArea *TfrmEbookBMain::MdiArea() const
{
    return ui_->AdvOfficeMDITabSet1;
}
