#pragma once
// The recent-entry lists of the toolbar's pop-ups: 8 entries each, kept
// under their own section of the data module's recent-entries key.
#include "shared/status/CommData.h"
#include "shared/text/MruList.h"

inline constexpr int kPopMruMax = 8;

// Store: the one given, else the data module's.
inline TMruList PopMruList(platform::Registry *store, const char *section)
{
    if (!store && CommDataM)
        store = CommDataM->MRUListReg.get();
    return TMruList(store, MruListKey(QLatin1String(section)), kPopMruMax);
}
