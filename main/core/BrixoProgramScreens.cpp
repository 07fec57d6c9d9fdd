#include "BrixoProgramScreens.h"

#include <QDialog>

bool TBrixoProgramScreens::canShow(TBrixoScreen) const
{
    return false;
}

TBrixoWorkWindow *TBrixoProgramScreens::WorkWindow()
{
    return nullptr;
}

TBrixoWorkWindow *TBrixoProgramScreens::EnsureWorkWindow(TBrixoTopLink *)
{
    return nullptr;
}

QWidget *TBrixoProgramScreens::CreateTopMenu(QWidget *)
{
    return nullptr;
}

int TBrixoProgramScreens::ShowModal(TBrixoScreen, QWidget *, const TBrixoDialogArgs &)
{
    return QDialog::Rejected;
}
