/*
 * Records the paths the process touches. It defines the C library's file functions itself, notes
 * each call, and passes it on to the next definition found with dlsym(RTLD_NEXT). Between
 * startRecording and stopRecording every noted path goes into g_paths. Paths opened for writing,
 * created, renamed or removed also go into g_written. recordsLookups checks that the hooks really
 * see Qt's calls.
 */
#include "fuzz/FileAccessLog.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool g_recording = false;
std::vector<std::string> g_paths;
std::vector<std::string> g_written;

// An empty path names an open file (statx with AT_EMPTY_PATH), not a place.
void note(const char *path, bool written = false)
{
    if (!g_recording || !path || !*path)
        return;
    g_paths.emplace_back(path);
    if (written)
        g_written.emplace_back(path);
}

// Any write access counts, and so does creating or truncating even with read-only access. O_RDONLY
// alone is not writing, but O_RDWR or O_RDONLY|O_TRUNC is.
bool writes(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
}

bool writes(const char *mode)
{
    // For fopen modes, "r" and "rb" only read, while "w", "a" and "r+" write.
    return mode && std::strpbrk(mode, "wa+") != nullptr;
}

template <class F> F next(const char *name)
{
    static_assert(sizeof(F) == sizeof(void *));
    // Finds the definition after this one in lookup order. If there is none, nothing can be
    // forwarded, so the process traps.
    void *f = dlsym(RTLD_NEXT, name);
    if (!f)
        __builtin_trap();
    return reinterpret_cast<F>(f);
}

mode_t modeOf(int flags, va_list args)
{
    // The mode argument exists only with O_CREAT or O_TMPFILE. O_TMPFILE shares bits with
    // O_DIRECTORY, so all of its bits must be present before an argument is read.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

namespace fileaccess {

void startRecording()
{
    g_paths.clear();
    g_written.clear();
    g_recording = true;
}

Recording stopRecording()
{
    // Recording stops before the conversion, so file calls made while building the strings are not
    // noted.
    g_recording = false;
    Recording out;
    // Paths are decoded with Qt's file-name encoding, the reverse of how QFile encodes names
    // before calling these functions.
    for (const std::string &p : g_paths)
        out.paths << QFile::decodeName(QByteArray::fromStdString(p));
    for (const std::string &p : g_written)
        out.written << QFile::decodeName(QByteArray::fromStdString(p));
    g_paths.clear();
    g_written.clear();
    return out;
}

bool recordsLookups(const QString &path)
{
    // A probe: a lookup and a read-only open of one path should each be noted, with nothing
    // written.
    startRecording();
    (void)QFileInfo(path).exists();
    QFile file(path);
    (void)file.open(QIODevice::ReadOnly);
    const Recording seen = stopRecording();
    // Needs the exact string at least twice. If the hooks were bypassed the count stays below two
    // and the answer is false.
    return seen.paths.count(path) >= 2 && seen.written.isEmpty();
}

} // namespace fileaccess

// The C library's functions Qt and the standard library reach files through,
// exported so that the libraries' calls come here first.
#define FUZZ_EXPORT __attribute__((visibility("default")))

extern "C" {

FUZZ_EXPORT int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path, writes(flags));
    // Resolved once, on first use. The mode is always forwarded, and it is 0 when the caller gave
    // none.
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return real(path, flags, mode);
}

FUZZ_EXPORT int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path, writes(flags));
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    return real(path, flags, mode);
}

FUZZ_EXPORT int openat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path, writes(flags));
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return real(dir, path, flags, mode);
}

FUZZ_EXPORT int openat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    note(path, writes(flags));
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return real(dir, path, flags, mode);
}

FUZZ_EXPORT FILE *fopen(const char *path, const char *mode)
{
    note(path, writes(mode));
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen");
    return real(path, mode);
}

FUZZ_EXPORT FILE *fopen64(const char *path, const char *mode)
{
    note(path, writes(mode));
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen64");
    return real(path, mode);
}

FUZZ_EXPORT int stat(const char *path, struct stat *buf)
{
    note(path);
    static const auto real = next<int (*)(const char *, struct stat *)>("stat");
    return real(path, buf);
}

FUZZ_EXPORT int stat64(const char *path, struct stat64 *buf)
{
    note(path);
    static const auto real = next<int (*)(const char *, struct stat64 *)>("stat64");
    return real(path, buf);
}

FUZZ_EXPORT int lstat(const char *path, struct stat *buf)
{
    note(path);
    static const auto real = next<int (*)(const char *, struct stat *)>("lstat");
    return real(path, buf);
}

FUZZ_EXPORT int lstat64(const char *path, struct stat64 *buf)
{
    note(path);
    static const auto real = next<int (*)(const char *, struct stat64 *)>("lstat64");
    return real(path, buf);
}

FUZZ_EXPORT int statx(int dir, const char *path, int flags, unsigned int mask, struct statx *buf)
{
    note(path);
    static const auto real = next<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    return real(dir, path, flags, mask, buf);
}

FUZZ_EXPORT int access(const char *path, int mode)
{
    note(path);
    static const auto real = next<int (*)(const char *, int)>("access");
    return real(path, mode);
}

FUZZ_EXPORT DIR *opendir(const char *path)
{
    note(path);
    static const auto real = next<DIR *(*)(const char *)>("opendir");
    return real(path);
}

// What changes a folder without opening a file for writing.
FUZZ_EXPORT int rename(const char *from, const char *to)
{
    // Both names count as written, since the rename changes the folder of each.
    note(from, true);
    note(to, true);
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

FUZZ_EXPORT int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    note(from, true);
    note(to, true);
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return real(fromDir, from, toDir, to);
}

FUZZ_EXPORT int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    note(from, true);
    note(to, true);
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

FUZZ_EXPORT int unlink(const char *path)
{
    note(path, true);
    static const auto real = next<int (*)(const char *)>("unlink");
    return real(path);
}

FUZZ_EXPORT int unlinkat(int dir, const char *path, int flags)
{
    note(path, true);
    static const auto real = next<int (*)(int, const char *, int)>("unlinkat");
    return real(dir, path, flags);
}

FUZZ_EXPORT int mkdir(const char *path, mode_t mode)
{
    note(path, true);
    static const auto real = next<int (*)(const char *, mode_t)>("mkdir");
    return real(path, mode);
}

FUZZ_EXPORT int rmdir(const char *path)
{
    note(path, true);
    static const auto real = next<int (*)(const char *)>("rmdir");
    return real(path);
}

} // extern "C"
