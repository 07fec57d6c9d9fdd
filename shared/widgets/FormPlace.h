#pragma once
// A form's window place in BrixoW.ini: a section named after the form with
// the keys "TOP", "Left", "Width", "Height" and "MaxMized".
#include "shared/status/SettingsKeys.h"

#include <QRect>
#include <QString>

class QWidget;
namespace platform {
class IniFile;
}

struct TFormPlace {
    QString Section;
    QRect Default;              // when a key is missing (or a size not positive)
    bool Maximized = false;     // when MaxMized is missing
    bool ClampToOrigin = false; // a negative TOP or Left becomes 0
};

// The place as the settings-key table names it.
TFormPlace FormPlaceOf(const settings::PlaceKey &key);

// Places the form as the section says; without an INI file, as the defaults
// say. The form keeps that state when a web view replaces its native window.
void ReadFormPlace(QWidget &form, const platform::IniFile *ini, const TFormPlace &place);
// Maximised: only MaxMized = 1; otherwise the place and MaxMized = 0. A failed
// write is shown and the form goes on closing.
void SaveFormPlace(const QWidget &form, platform::IniFile &ini, const TFormPlace &place);
