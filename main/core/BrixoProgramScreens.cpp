#include "main/core/BrixoProgramScreens.h"

#include "main/catalogue/UnitBrixoGuide.h"
#include "main/design/UnitOrun.h"
#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoWork.h"

#include <QDialog>

TBrixoProgramScreens::TBrixoProgramScreens()
{
    AddOrunScreen(BrixoJobScreens());
    AddBrixoGuideScreen(BrixoJobScreens());
}

bool TBrixoProgramScreens::canShow(TBrixoScreen screen) const
{
    switch (screen) {
    case TBrixoScreen::WorkWindow:
        return true;
    case TBrixoScreen::TopMenu:
    case TBrixoScreen::Setting:
    case TBrixoScreen::KaiinTouroku:
    case TBrixoScreen::NewsBord:
    case TBrixoScreen::NaviTanMan:
    case TBrixoScreen::PopKensaku:
        return false;
    case TBrixoScreen::PopDesign:
        return true;
    default:
        // A job screen exists once its form has joined the work window's
        // factory.
        return BrixoJobScreens().canCreate(screen);
    }
}

TBrixoWorkWindow *TBrixoProgramScreens::WorkWindow()
{
    return BrixoWorkWindow();
}

TBrixoWorkWindow *TBrixoProgramScreens::EnsureWorkWindow(TBrixoTopLink *top)
{
    return EnsureBrixoWorkWindow(top, this);
}

QWidget *TBrixoProgramScreens::CreateTopMenu(QWidget *)
{
    return nullptr;
}

int TBrixoProgramScreens::ShowModal(TBrixoScreen, QWidget *, const TBrixoDialogArgs &)
{
    return QDialog::Rejected;
}
