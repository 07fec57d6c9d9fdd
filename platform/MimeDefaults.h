#pragma once
// The desktop entry that opens a MIME type by default, read straight from the
// freedesktop lists in the order xdg-mime reads them on a generic desktop: the
// user's and the system's mimeapps.list (desktop-specific ones first), then
// defaults.list and mimeinfo.cache, last the desktop entries that name the
// type. Reading the files spares the start of a program a shell script that
// probes the desktop.
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

struct XdgFolders {
    QString dataHome;
    QString configHome;
};

// The folders desktop entries and MIME lists live below: dataHome, then
// XDG_DATA_DIRS.
QStringList xdgDataRoots(const QString &dataHome);

// installed(id): whether the entry's program can be started; a mimeapps.list
// default that cannot is passed over, as xdg-mime does.
QString defaultDesktopEntry(const QString &mimeType, const XdgFolders &folders,
                            const std::function<bool(const QString &)> &installed);

// The first id of the type's line in the "[Default Applications]" group of a
// mimeapps.list text; empty when there is none.
QString defaultInMimeApps(const QByteArray &text, const QString &mimeType);
// The first id of the first "<type>=" line of a defaults.list or
// mimeinfo.cache text.
QString firstListed(const QByteArray &text, const QString &mimeType);

} // namespace platform
