#pragma once
// The saved-parts pop-up's count of parts waiting for a short code.
namespace platform {
class IniFile;
}

struct TSavedPartsCount {
    int Count = 0;
    bool Waiting = false; // shown in red
};

// NaviTan_Data.ini [DATA] MISHORI (none: the data module's); 0 without a
// file or value.
TSavedPartsCount ReadSavedPartsCount(const platform::IniFile *naviTan = nullptr);
