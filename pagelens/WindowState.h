#pragma once
// The viewer's window place and last folder in "Pagelens.ini" [STATUS].
#include <QRect>
#include <QString>

namespace platform {
class IniFile;
}

struct TWindowState {
    QRect normal{0, 0, 700, 480}; // left, top, width, height
    bool maximized = false;
    QString lastFolder;
};

QString PagelensIniPath(const QString &settingsFolder);
TWindowState LoadWindowState(const platform::IniFile &ini);
// Maximised: only "Maximized" is written and the normal place keeps its
// stored values; otherwise the place and "Maximized" = false. "FIniDir"
// is always written.
void SaveWindowState(platform::IniFile &ini, const TWindowState &state);
