#include "platform/NCalendar.h"

// Stand-in: succeeds when the settings file can be opened for reading.

#include <cstdio>
#include <sys/stat.h>

int InitNCalendar(const char *path, int value)
{
    (void)value;
    if (path == nullptr || *path == '\0')
        return 1;
    struct stat info {};
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return 2;
    std::FILE *file = std::fopen(path, "rb");
    if (file == nullptr)
        return 3;
    std::fclose(file);
    return 0;
}
