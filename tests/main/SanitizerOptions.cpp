// Qt WebEngine's bundled Chromium frees some objects with a sized delete of
// another size; that is inside the library, not in this program.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options();
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
