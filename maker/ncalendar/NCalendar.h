#pragma once
// Stand-in of the maker's calendar library: it only checks that its settings
// file can be read.
#ifdef __cplusplus
extern "C" {
#endif

// 0 when the file at path can be opened for reading; non-zero otherwise
// (also for a null or empty path). The value is the library's mode (8).
__attribute__((visibility("default"))) int InitNCalendar(const char *path, int value);

#ifdef __cplusplus
}
#endif
