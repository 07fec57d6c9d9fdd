#pragma once
// The shell's file operations, in place of the platform's shell file
// functions: nothing here knows about parts. Every operation either does all
// of its work or leaves its files as they were (a folder move or copy that
// fails half-way leaves what it made beside the untouched source), and says
// what failed.
#include <QString>

namespace platform {

// True for "/" itself and for a folder at or below one of the system's trees
// (/bin, /boot, /dev, /etc, /lib*, /proc, /run, /sbin, /sys, /usr, /var) or
// the program folder, compared by whole components of the resolved path
// ("/usr2" is none of them). Files are never created, moved or deleted there
// on a user's behalf.
bool IsSystemFolder(const QString &path, const QString &programFolder);

// Whether path is folder itself or lies below it, by whole components of the
// resolved paths.
bool IsAtOrBelow(const QString &path, const QString &folder);

// Whether two paths name the same folder once their links are resolved.
bool IsSameFolder(const QString &a, const QString &b);

// Whether two paths name one existing file (the same device and inode), as a
// link, a hard link or a bind mount may make them; false when either is
// missing.
bool IsSameFile(const QString &a, const QString &b);

// What an operation did: empty Error when it succeeded, else the path it
// failed on and why, in the system's words.
struct ShellOpResult {
    QString Error;
    QString Why; // the reason alone, as the file system gave it
    bool ok() const { return Error.isEmpty(); }
};

// Copies a file beside the target and renames the copy over it, so that a
// failed copy leaves the old target (or none).
ShellOpResult CopyFileOver(const QString &source, const QString &target);
// Renames the file; across file systems it copies, compares the sizes and
// then removes the source. A failure leaves the source in place.
ShellOpResult MoveFileOver(const QString &source, const QString &target);
// A folder with everything below it, into target (which must not exist).
ShellOpResult CopyFolder(const QString &source, const QString &target);
ShellOpResult MoveFolder(const QString &source, const QString &target);
// Moves a file or folder to the desktop trash; a trash that refuses leaves it
// where it is. Nothing is ever deleted outright.
ShellOpResult MoveToTrash(const QString &path);

} // namespace platform
