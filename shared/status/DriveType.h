#pragma once
// The kind of drive the program runs from, found from the mount its folder
// lies on: the file system type and, for a block device, its removable flag.
#include <QByteArray>
#include <QString>

#include <optional>

struct TMountFacts {
    QString FileSystem; // "ext4", "nfs4", "iso9660", ...
    QString Device;     // the block device behind the mount ("sdb1"); empty for none
    int Removable = -1; // the device's removable flag: 1, 0, or -1 when it cannot be read
};

// The mount of an existing folder by the mount table (the text of
// /proc/self/mountinfo) and the block devices under sysRoot (a /sys tree);
// nothing when the folder does not exist or no mount holds it.
std::optional<TMountFacts> MountFactsOf(const QString &folder, const QByteArray &mountTable, const QString &sysRoot);

// The same from this process's own mount table and /sys.
std::optional<TMountFacts> ReadMountFacts(const QString &folder);

// Drive kinds: 0 fixed or removable, 1 CD, 2 network, 3 unknown or not
// determined; message describes it.
quint8 DriveTypeOf(const std::optional<TMountFacts> &mount, QString &message);
