#pragma once
// A form busy for the length of one operation: its busy count and the
// hourglass.
#include "shared/widgets/BrixoCustomForm.h"

namespace platform {
class UserInterface;
}

class TBrixoBusyMark {
public:
    TBrixoBusyMark(TBrixoCustomForm &form, platform::UserInterface &ui);
    ~TBrixoBusyMark();
    TBrixoBusyMark(const TBrixoBusyMark &) = delete;
    TBrixoBusyMark &operator=(const TBrixoBusyMark &) = delete;

private:
    TBrixoBusyScope scope_;
    platform::UserInterface &ui_;
};
