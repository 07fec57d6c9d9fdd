/*
 * Registers the program's job screens with the shared BrixoJobScreens factory when built. It also
 * answers which screens exist, hands out the work window and the top menu, and shows the four
 * modal forms. top_ stays null until SetTopLink sets it; the settings form and the top menu
 * receive it as it is at that moment.
 */
#include "main/core/BrixoProgramScreens.h"

#include "main/catalogue/UnitBrixoGuide.h"
#include "main/catalogue/UnitSTDChg.h"
#include "main/design/UnitOrun.h"
#include "main/design/UnitPelt.h"
#include "main/orders/UnitB1K1Check.h"
#include "main/orders/UnitEsteOrder.h"
#include "main/orders/UnitNaviTanMan.h"
#include "main/orders/UnitOrderedGet.h"
#include "main/saved/UnitImpExp.h"
#include "main/saved/UnitNaviCalcExp.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "main/settings/UnitKaiinTouroku.h"
#include "main/settings/UnitNewsBord.h"
#include "main/settings/UnitSetting.h"
#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoWork.h"
#include "main/shell/TopMenu.h"
#include "main/special/UnitKikakugaiList.h"
#include "platform/UserInterface.h"

#include <QDialog>

TBrixoProgramScreens::TBrixoProgramScreens()
{
    // Each call registers one kind with the factory. canShow's default branch asks canCreate, so a
    // kind left out here answers false.
    AddOrunScreen(BrixoJobScreens());
    AddReDesignScreen(BrixoJobScreens());
    AddBrixoGuideScreen(BrixoJobScreens());
    AddImpExpScreen(BrixoJobScreens());
    AddKikakugaiListScreen(BrixoJobScreens());
    AddSTDChgScreen(BrixoJobScreens());
    AddNaviCalcScreen(BrixoJobScreens());
    AddEsteOrderScreen(BrixoJobScreens());
    AddPeltScreen(BrixoJobScreens());
    AddOrderedGetScreen(BrixoJobScreens());
    AddB1K1CheckScreen(BrixoJobScreens());
}

bool TBrixoProgramScreens::canShow(TBrixoScreen screen) const
{
    // The six kinds that are not job screens always answer true.
    switch (screen) {
    case TBrixoScreen::WorkWindow:
        return true;
    case TBrixoScreen::Setting:
    case TBrixoScreen::KaiinTouroku:
    case TBrixoScreen::NewsBord:
        return true;
    case TBrixoScreen::NaviTanMan:
        return true;
    case TBrixoScreen::TopMenu:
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

QWidget *TBrixoProgramScreens::CreateTopMenu(QWidget *parent)
{
    TTopMenuContext context;
    context.Screens = this;
    context.Top = top_;
    // top_ is read when the download is asked for, not when the menu is made, so a link set later
    // still takes effect.
    context.StartDownloadAndClose = [this](const QString &url) {
        if (top_)
            top_->StartDownloadAndClose(url);
    };
    return new TfrmBrixoTop(parent, std::move(context));
}

int TBrixoProgramScreens::ShowModal(TBrixoScreen screen, QWidget *parent, const TBrixoDialogArgs &args)
{
    platform::UserInterface &ui = platform::UserInterface::current();
    switch (screen) {
    case TBrixoScreen::Setting: {
        TSettingContext context;
        context.Screens = this;
        context.Top = top_;
        TfrmSetting form(parent, context);
        form.SetPage(args.Page);
        // The form lives on the stack for the length of runDialog, and its result is returned as
        // it is.
        return ui.runDialog(form);
    }
    case TBrixoScreen::KaiinTouroku: {
        TfrmKaiinTouroku form(parent);
        // Page 3 opens the offline page; any other value opens the login page.
        form.Start(args.Page == 3 ? TKaiinPage::Offline : TKaiinPage::Login, args.LoginId, args.PassWord);
        return ui.runDialog(form);
    }
    case TBrixoScreen::NewsBord: {
        TfrmNewsBord form(parent);
        return ui.runDialog(form);
    }
    case TBrixoScreen::NaviTanMan: {
        TfrmNaviTanMan form(parent);
        form.SetMode(args.Mode);
        return ui.runDialog(form);
    }
    default:
        // WorkWindow, TopMenu and the job screens are not modal forms here, so they answer
        // Rejected without showing anything.
        return QDialog::Rejected;
    }
}
