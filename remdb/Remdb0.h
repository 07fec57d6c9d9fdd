#ifndef REMDB0_H
#define REMDB0_H
/*
 * Remdb0: SQL over HTTP(S) to the maker's server, as C functions over one
 * library-wide connection.
 *
 * Calling rules
 *  - One thread (the user-interface thread) at a time; not reentrant.
 *  - No function fails into its caller: after each call read
 *    _Remdb0_GetLastError() and, when it is nonzero, the message. Every
 *    function but the three error readers clears the last error first; a
 *    failing function with a result returns 0.
 *  - _Remdb0_GetLastError() is an error code: REMDB0_OK, REMDB0_ERROR for
 *    any failure, REMDB0_CANCELLED for a transfer ended by
 *    _Remdb0_SetCancelled. A caller that tests it as a Boolean sees every
 *    failure as true.
 *  - _Remdb0_Initialize creates the connection (a second call replaces the
 *    first); _Remdb0_Terminate frees it. Other calls need a live connection,
 *    except the uploads, the error readers, _Remdb0_Free, _Remdb0_SetCAFile and
 *    _Remdb0_SetTimeouts; without one they set the last error.
 *
 * Types
 *  - Text in: NUL-terminated Shift-JIS (CP932) bytes. A NULL pointer counts
 *    as empty text.
 *  - Text out (char **out): on success *out is a NUL-terminated CP932 buffer
 *    made by the library; on failure *out is NULL. Free it with _Remdb0_Free.
 *  - Binary out (void **data, result = size): a buffer of exactly that size,
 *    freed with _Remdb0_Free. A value without bytes returns 0 and leaves *data
 *    as it was, so set it to NULL before the call.
 *  - Boolean: int, 0 false, anything else true.
 *  - Text arrays: a pointer to the first element and the index of the last
 *    (-1 for an empty array), for the names and for the values. Name i pairs
 *    with value i; fewer values than names is an error.
 *  - "2" variants: counted bytes (Remdb0Bytes, no terminator) in place of text
 *    in, Remdb0Buffer (data freed with _Remdb0_Free) in place of text out.
 *  - Record-set numbers are 0-based indexes into the last answer's sets.
 */
#ifdef __cplusplus
extern "C" {
#endif

/* Codes of _Remdb0_GetLastError. */
#define REMDB0_OK 0
#define REMDB0_ERROR 1
#define REMDB0_CANCELLED 2

#if defined(REMDB0_BUILDING)
#define REMDB0_API __attribute__((visibility("default")))
#else
#define REMDB0_API
#endif

typedef struct Remdb0Bytes {
    const char *data;
    int length;
} Remdb0Bytes;

typedef struct Remdb0Buffer {
    char *data; /* NULL on failure */
    int length;
} Remdb0Buffer;

REMDB0_API void _Remdb0_Initialize(void);
REMDB0_API void _Remdb0_Terminate(void);
REMDB0_API void _Remdb0_SetHost(const char *host);
REMDB0_API void _Remdb0_SetSID(const char *sid);
REMDB0_API void _Remdb0_SetProgress(int value);
REMDB0_API void _Remdb0_SetProxy(const char *server, int port, const char *user, const char *password);
REMDB0_API void _Remdb0_SetProgressAnimateVisible(int value);
REMDB0_API void _Remdb0_SetEnableSSL(int value);
REMDB0_API void _Remdb0_AppendSQL(const char *line);
REMDB0_API void _Remdb0_ClearSQL(void);
REMDB0_API void _Remdb0_Execute(void);
REMDB0_API int _Remdb0_IsEof(int rs);
REMDB0_API void _Remdb0_MovePrev(int rs);
REMDB0_API void _Remdb0_MoveNext(int rs);
REMDB0_API int _Remdb0_GetRecordCount(int rs);
REMDB0_API void _Remdb0_GetValueAsString(char **value, int rs, const char *fieldName);
REMDB0_API int _Remdb0_GetValueAsBinary(int rs, const char *fieldName, void **data);
REMDB0_API int _Remdb0_GetDrawData(int rs, const char *fieldName, void **data);
REMDB0_API int _Remdb0_GetFieldCount(int rs);
REMDB0_API void _Remdb0_GetFieldName(char **name, int rs, int index);
REMDB0_API void _Remdb0_InsertDrawNew(const char *const *names, int namesHigh, const char *const *values,
                                      int valuesHigh, const char *dataField, const char *fileName);
REMDB0_API void _Remdb0_UpdateDrawNew(int seq, const char *const *names, int namesHigh, const char *const *values,
                                      int valuesHigh, const char *dataField, const char *fileName);
REMDB0_API void _Remdb0_InsertDrawData(const char *table, const char *const *names, int namesHigh,
                                       const char *const *values, int valuesHigh, const char *dataField,
                                       const char *fileName);
REMDB0_API void _Remdb0_UpdateDrawData(const char *table, const char *criteria, const char *const *names, int namesHigh,
                                       const char *const *values, int valuesHigh, const char *dataField,
                                       const char *fileName);
REMDB0_API void _Remdb0_UpdDrawDataNonCmpress(const char *table, const char *criteria, const char *const *names,
                                              int namesHigh, const char *const *values, int valuesHigh,
                                              const char *dataField, const char *fileName);
REMDB0_API void _Remdb0_ChangeDrawData_Drawh(int seq);
REMDB0_API void _Remdb0_ChangeDrawData_Erheader(int seq);
REMDB0_API void _Remdb0_MimeEncode_Auth(char **text);
REMDB0_API int _Remdb0_GetLastError(void);
REMDB0_API void _Remdb0_GetLastErrorMessage(char **msg);

REMDB0_API void _Remdb0_SetHost2(Remdb0Bytes host);
REMDB0_API void _Remdb0_SetSID2(Remdb0Bytes sid);
REMDB0_API void _Remdb0_SetProxy2(Remdb0Bytes server, int port, Remdb0Bytes user, Remdb0Bytes password);
REMDB0_API void _Remdb0_AppendSQL2(Remdb0Bytes line);
REMDB0_API void _Remdb0_GetValueAsString2(Remdb0Buffer *value, int rs, Remdb0Bytes fieldName);
REMDB0_API int _Remdb0_GetValueAsBinary2(int rs, Remdb0Bytes fieldName, void **data);
REMDB0_API int _Remdb0_GetDrawData2(int rs, Remdb0Bytes fieldName, void **data);
REMDB0_API void _Remdb0_GetFieldName2(Remdb0Buffer *name, int rs, int index);
REMDB0_API void _Remdb0_InsertDrawNew2(const Remdb0Bytes *names, int namesHigh, const Remdb0Bytes *values,
                                       int valuesHigh, Remdb0Bytes dataField, Remdb0Bytes fileName);
REMDB0_API void _Remdb0_UpdateDrawNew2(int seq, const Remdb0Bytes *names, int namesHigh, const Remdb0Bytes *values,
                                       int valuesHigh, Remdb0Bytes dataField, Remdb0Bytes fileName);
REMDB0_API void _Remdb0_InsertDrawData2(Remdb0Bytes table, const Remdb0Bytes *names, int namesHigh,
                                        const Remdb0Bytes *values, int valuesHigh, Remdb0Bytes dataField,
                                        Remdb0Bytes fileName);
REMDB0_API void _Remdb0_UpdateDrawData2(Remdb0Bytes table, Remdb0Bytes criteria, const Remdb0Bytes *names,
                                        int namesHigh, const Remdb0Bytes *values, int valuesHigh, Remdb0Bytes dataField,
                                        Remdb0Bytes fileName);
REMDB0_API void _Remdb0_UpdDrawDataNonCmpress2(Remdb0Bytes table, Remdb0Bytes criteria, const Remdb0Bytes *names,
                                               int namesHigh, const Remdb0Bytes *values, int valuesHigh,
                                               Remdb0Bytes dataField, Remdb0Bytes fileName);
REMDB0_API void _Remdb0_MimeEncode_Auth2(Remdb0Buffer *text);
REMDB0_API void _Remdb0_GetLastErrorMessage2(Remdb0Buffer *msg);

/* Releases a buffer the library made (NULL is allowed). */
REMDB0_API void _Remdb0_Free(void *p);
/* Extra CA file (PEM) trusted besides the system store; empty: none. */
REMDB0_API void _Remdb0_SetCAFile(const char *path);
/* Connect and whole-transfer time-outs in seconds (defaults 30 and 300);
   0 or less keeps the default. A time-out becomes the last error. */
REMDB0_API void _Remdb0_SetTimeouts(int connectSeconds, int transferSeconds);
/* Nonzero: the transfer that runs, and every later one, ends at once with
   REMDB0_CANCELLED (the host is stopping); 0: transfers run again. The only
   function that may be called from a signal handler or another thread while
   a call runs; it touches neither the last error nor the connection. */
REMDB0_API void _Remdb0_SetCancelled(int value);

#ifdef __cplusplus
}
#endif

#endif
