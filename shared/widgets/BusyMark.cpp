/*
 * Holds the form's busy scope and pairs the interface's beginBusy with endBusy.
 */
#include "shared/widgets/BusyMark.h"

#include "platform/UserInterface.h"

TBrixoBusyMark::TBrixoBusyMark(TBrixoCustomForm &form, platform::UserInterface &ui) : scope_(form), ui_(ui)
{
    ui_.beginBusy();
}

TBrixoBusyMark::~TBrixoBusyMark()
{
    ui_.endBusy();
}
