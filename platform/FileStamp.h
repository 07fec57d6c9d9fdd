#pragma once
// What identifies a file's contents on disk: a rename gives a new inode, an
// edit in place a new size, modification or change time.
#include <sys/stat.h>

namespace platform {

struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static FileStamp of(const struct stat &st)
    {
        return FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// The stamp of the file at an encoded path; a file that cannot be looked at
// gives the stamp of no file.
inline FileStamp stampOf(const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return {};
    return FileStamp::of(st);
}

// The same for a path held in a byte array (QByteArray and the like).
template <class Bytes> FileStamp stampOf(const Bytes &path)
{
    return stampOf(path.constData());
}

} // namespace platform
