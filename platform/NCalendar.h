#pragma once
// Interface of the maker's calendar library. The program links the library
// the run folder holds; maker/ncalendar builds a stand-in of it.
#ifdef __cplusplus
extern "C" {
#endif

// Initialises the library with its settings file and mode (the program
// passes 8); 0 on success, non-zero otherwise.
__attribute__((visibility("default"))) int InitNCalendar(const char *path, int value);

#ifdef __cplusplus
}
#endif
