#pragma once
// The shell's file operations, in place of the platform's shell file
// functions: nothing here knows about parts.
#include <QString>

namespace platform {

// True for "/" itself and for a folder at or below one of the system's trees
// (/bin, /boot, /dev, /etc, /lib*, /proc, /run, /sbin, /sys, /usr, /var) or
// the program folder, compared by whole components of the resolved path
// ("/usr2" is none of them). Files are never created, moved or deleted there
// on a user's behalf.
bool IsSystemFolder(const QString &path, const QString &programFolder);

} // namespace platform
