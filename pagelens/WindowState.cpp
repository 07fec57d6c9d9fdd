/*
 * Moves the viewer's window place, maximised flag and last folder between TWindowState and
 * Pagelens.ini through the typed settings::read and settings::write keys.
 */
#include "pagelens/WindowState.h"

#include "platform/IniFile.h"
#include "shared/status/SettingsKeys.h"

// The settings folder is expected without a trailing slash, since one is added here.
QString PagelensIniPath(const QString &settingsFolder)
{
    return settingsFolder + QStringLiteral("/Pagelens.ini");
}

TWindowState LoadWindowState(const platform::IniFile &ini)
{
    TWindowState state;
    // QRect takes left, top, width, height in this order, which is why Left is read before Top.
    state.normal = QRect(settings::read(ini, settings::PagelensLeft), settings::read(ini, settings::PagelensTop),
                         settings::read(ini, settings::PagelensWidth), settings::read(ini, settings::PagelensHeight));
    state.maximized = settings::read(ini, settings::PagelensMaximized);
    state.lastFolder = settings::read(ini, settings::PagelensFIniDir);
    return state;
}

void SaveWindowState(platform::IniFile &ini, const TWindowState &state)
{
    if (!state.maximized) {
        settings::write(ini, settings::PagelensTop, state.normal.top());
        settings::write(ini, settings::PagelensLeft, state.normal.left());
        settings::write(ini, settings::PagelensWidth, state.normal.width());
        settings::write(ini, settings::PagelensHeight, state.normal.height());
    }
    settings::write(ini, settings::PagelensMaximized, state.maximized);
    settings::write(ini, settings::PagelensFIniDir, state.lastFolder);
}
