#pragma once
// The Caps Lock and Num Lock lights of the keyboard, read from the X server
// (XKB named indicators). Other window systems give no answer.
struct TKeyLockState {
    bool CapsLock = false;
    bool NumLock = false;
};

// False when the state cannot be read (no X11 display).
bool ReadKeyLockState(TKeyLockState &state);
