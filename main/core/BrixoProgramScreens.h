#pragma once
// The screens of this program as the top window reaches them. Screens whose
// forms are not part of the program yet answer false from canShow.
#include "main/core/BrixoScreens.h"

class TBrixoProgramScreens : public TBrixoScreens {
public:
    // The job screens of the program join the work window's factory.
    TBrixoProgramScreens();
    bool canShow(TBrixoScreen screen) const override;
    TBrixoWorkWindow *WorkWindow() override;
    TBrixoWorkWindow *EnsureWorkWindow(TBrixoTopLink *top) override;
    QWidget *CreateTopMenu(QWidget *parent) override;
    // The settings form, the registration wizard and the catalogue notice,
    // through the user-interface seam.
    int ShowModal(TBrixoScreen screen, QWidget *parent, const TBrixoDialogArgs &args) override;
    void SetTopLink(TBrixoTopLink *top) override { top_ = top; }

private:
    TBrixoTopLink *top_ = nullptr;
};
