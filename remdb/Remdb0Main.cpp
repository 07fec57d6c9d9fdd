// The C exports over one library-wide connection. No exception leaves an
// export: each one records its failure as the last error.
#define REMDB0_BUILDING
#include "remdb/Remdb0.h"

#include "platform/AnsiCodec.h"
#include "remdb/SqlClient.h"
#include "remdb/SqlDraw.h"
#include "remdb/Transport.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace {

using remdb::RemdbError;

// Process-wide state behind every export. It holds the client, the upload settings that the
// setters mirror so that sendUpload can copy them into each TSQLDraw, and the error pair that
// guarded fills.
struct Library {
    std::unique_ptr<remdb::TSQL> sql;
    std::string uploadHost; // CP932 as given
    // The three upload flags start true and _Remdb0_Initialize sets them back to true. Each Set*
    // export writes a flag together with the matching client field.
    bool uploadProgress = true;
    bool uploadAnimation = true;
    bool uploadSsl = true;
    // REMDB0_OK after any guarded export that ends without an exception, because guarded clears it
    // first.
    int lastError = REMDB0_OK;
    std::string lastMessage; // UTF-8
};

Library &lib()
{
    // A function-local static, built on first use and shared by every export.
    static Library l;
    return l;
}

void clearError()
{
    lib().lastError = REMDB0_OK;
    lib().lastMessage.clear();
}

template <class R, class F> R guarded(R failed, F &&body)
{
    clearError();
    try {
        return body();
    } catch (const remdb::RemdbCancelled &e) {
        lib().lastError = REMDB0_CANCELLED;
        lib().lastMessage = e.what();
    } catch (const std::exception &e) {
        lib().lastError = REMDB0_ERROR;
        lib().lastMessage = e.what();
    } catch (...) {
        lib().lastError = REMDB0_ERROR;
        lib().lastMessage = "unknown failure";
    }
    // The failed value comes back only after an exception. It can also be a real result:
    // _Remdb0_IsEof returns 0 both for "not at end" and for a failure, so callers tell the two
    // apart with _Remdb0_GetLastError.
    return failed;
}

template <class F> void guardedVoid(F &&body)
{
    // The body is wrapped in a lambda returning int so that guarded has a result type. The 0 is
    // thrown away.
    guarded(0, [&] {
        body();
        return 0;
    });
}

remdb::TSQL &client()
{
    // Every export that reaches the client through here fails with this message before
    // _Remdb0_Initialize or after _Remdb0_Terminate.
    if (!lib().sql)
        throw RemdbError("Remdb0 is not initialised");
    return *lib().sql;
}

std::string bytesOf(const char *text)
{
    // A null pointer gives an empty string. The bytes are copied up to the first NUL, with no
    // conversion.
    return text ? std::string(text) : std::string();
}

std::string bytesOf(Remdb0Bytes b)
{
    // A negative length, or a positive length with null data, is rejected. A length of 0 gives an
    // empty string even when data is null. Embedded NULs are kept.
    if (b.length < 0 || (b.length > 0 && !b.data))
        throw RemdbError("invalid byte array");
    return b.length ? std::string(b.data, std::size_t(b.length)) : std::string();
}

// CP932 from the caller to UTF-8.
std::string utf8Of(const std::string &cp932)
{
    try {
        return platform::ansi::decodeStrict(cp932);
    } catch (const platform::ansi::CodecError &) {
        // The message carries a lenient decoding of the same bytes, so the caller can see the text
        // that failed.
        throw RemdbError("text is not valid Shift-JIS: " + platform::ansi::decode(cp932));
    }
}

// UTF-8 to the caller's CP932.
std::string ansiOf(std::string_view utf8)
{
    return platform::ansi::encode(utf8);
}

char *copyOut(const std::string &bytes)
{
    // The copy is allocated with malloc and ends in a NUL, even for length-carrying results. The
    // caller releases it with _Remdb0_Free.
    char *p = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (!p)
        throw std::bad_alloc();
    std::memcpy(p, bytes.data(), bytes.size());
    p[bytes.size()] = '\0';
    return p;
}

// Converts UTF-8 to CP932 and hands out a C string. A caller reading it as a C string stops at an
// embedded NUL; the Remdb0Buffer variants carry the length instead.
void textOut(char **out, std::string_view utf8)
{
    if (!out)
        throw RemdbError("no place for the result");
    *out = copyOut(ansiOf(utf8));
}

void bufferOut(Remdb0Buffer *out, std::string_view utf8)
{
    if (!out)
        throw RemdbError("no place for the result");
    const std::string bytes = ansiOf(utf8);
    out->data = copyOut(bytes);
    // The length is the CP932 byte count, without the terminator.
    out->length = int(bytes.size());
}

template <class T, class Conv> std::vector<std::string> arrayOf(const T *items, int high, Conv conv)
{
    // high is the last index, not a count. -1 means no items, and 2 means items[0] to items[2]. A
    // high below -1, or a high of 0 or more with null items, is rejected.
    if (high < -1 || (high >= 0 && !items))
        throw RemdbError("invalid text array");
    std::vector<std::string> out;
    for (int i = 0; i <= high; ++i)
        out.push_back(conv(items[i]));
    return out;
}

int binaryOut(void **data, const std::string &bytes)
{
    if (!data)
        throw RemdbError("no place for the result");
    // An empty value returns 0 and allocates nothing. Otherwise the result is the byte count, and
    // the buffer is released with _Remdb0_Free.
    if (bytes.empty())
        return 0;
    void *p = std::malloc(bytes.size());
    if (!p)
        throw std::bad_alloc();
    std::memcpy(p, bytes.data(), bytes.size());
    *data = p;
    return int(bytes.size());
}

// The parameters of one upload, still in the caller's CP932. sendUpload converts them to UTF-8.
struct Upload {
    int kind = 0;
    std::string table;
    std::string criteria;
    int seq = 0;
    std::vector<std::string> names; // CP932
    std::vector<std::string> values;
    std::string dataField;
    std::string fileName;
    bool compress = true;
};

void sendUpload(const Upload &u)
{
    // Extra values are allowed and ignored, because the loop runs over names. Example: 2 names
    // with 3 values sends two pairs, while 3 names with 2 values is an error.
    if (u.values.size() < u.names.size())
        throw RemdbError("upload: " + std::to_string(u.values.size()) + " values for " +
                         std::to_string(u.names.size()) + " names");
    auto cmd = std::make_unique<remdb::TSQLDrawCmd>();
    cmd->setKind(u.kind);
    // Kinds 3 and 4 leave tableName unset. Criteria is converted for every kind and is empty for
    // the inserts.
    if (u.kind != 3 && u.kind != 4)
        cmd->tableName = utf8Of(u.table);
    cmd->criteria = utf8Of(u.criteria);
    cmd->seq = u.seq;
    // Kinds above 4 send no values, data field or file, only the kind, criteria and seq.
    if (u.kind <= 4) {
        for (std::size_t i = 0; i < u.names.size(); ++i)
            cmd->addValue(utf8Of(u.names[i]), utf8Of(u.values[i]));
        const std::string path = utf8Of(u.fileName);
        if (u.compress)
            cmd->AddFile(utf8Of(u.dataField), path);
        else
            cmd->AddFileRaw(utf8Of(u.dataField), path);
    }
    // Each upload gets a fresh TSQLDraw whose host and flags are copied from Library. This path
    // never calls client().
    remdb::TSQLDraw draw;
    draw.host = lib().uploadHost;
    draw.progress = lib().uploadProgress;
    draw.animation = lib().uploadAnimation;
    draw.enableSsl = lib().uploadSsl;
    draw.AddCommand(std::move(cmd));
    draw.Execute();
}

std::string sqlLine(const std::string &cp932)
{
    // The bytes must decode as strict CP932, but the original bytes are returned, so
    // client().lines keeps CP932.
    utf8Of(cp932); // refuses bytes that are not Shift-JIS
    if (cp932.find('\x08') != std::string::npos)
        throw RemdbError("an SQL line may not hold the statement separator (byte 0x08)");
    return cp932;
}

void setSid(const std::string &sid)
{
    static const char *const names[] = {"ASSY", "COMM", "ORCL", "FOOD"};
    for (int i = 0; i < 4; ++i) {
        // The match ignores case, and the size check demands the whole name. Example: "orcl" sets
        // systemId to 2. An unknown id leaves systemId as it was.
        if (strcasecmp(sid.c_str(), names[i]) == 0 && sid.size() == std::strlen(names[i])) {
            client().systemId = i;
            return;
        }
    }
    client(); // an unknown id is no error, but a missing client is
}

std::string_view valueAsString(int rs, const std::string &field)
{
    // The view points into the record set and is used at once by textOut or bufferOut, before
    // anything else reaches the client.
    return client().GetRecordSet(rs).ValueView(utf8Of(field));
}

// cp and cpb are plain, non-overloaded forms of bytesOf, so REMDB0_UPLOAD can pass them as CONV;
// an overloaded name cannot be deduced as a template argument.
std::string cp(const char *t)
{
    return bytesOf(t);
}

std::string cpb(Remdb0Bytes b)
{
    return bytesOf(b);
}

} // namespace

extern "C" {

void _Remdb0_Initialize(void)
{
    guardedVoid([] {
        // The old client is destroyed before the new one is built. Transport settings, the cancel
        // flag and the error pair are not touched here.
        lib().sql.reset();
        lib().sql = std::make_unique<remdb::TSQL>();
        lib().uploadHost.clear();
        lib().uploadProgress = lib().uploadAnimation = lib().uploadSsl = true;
    });
}

void _Remdb0_Terminate(void)
{
    guardedVoid([] {
        // Called first so that terminating without a client records an error. The upload settings
        // in Library stay as they were.
        client();
        lib().sql.reset();
    });
}

void _Remdb0_SetHost(const char *host)
{
    guardedVoid([&] {
        // The raw bytes are stored without UTF-8 conversion, in both the client and the upload
        // host. A null host gives empty text.
        client().host = bytesOf(host);
        lib().uploadHost = client().host;
    });
}

void _Remdb0_SetSID(const char *sid)
{
    guardedVoid([&] { setSid(bytesOf(sid)); });
}

void _Remdb0_SetProgress(int value)
{
    // Any non-zero value means on.
    guardedVoid([&] { client().progress = lib().uploadProgress = value != 0; });
}

void _Remdb0_SetProxy(const char *server, int port, const char *user, const char *password)
{
    // The three strings are converted to UTF-8; the port is passed on as given.
    guardedVoid(
        [&] { client().SetProxy(utf8Of(bytesOf(server)), port, utf8Of(bytesOf(user)), utf8Of(bytesOf(password))); });
}

void _Remdb0_SetProgressAnimateVisible(int value)
{
    guardedVoid([&] { client().animation = lib().uploadAnimation = value != 0; });
}

void _Remdb0_SetEnableSSL(int value)
{
    guardedVoid([&] { client().enableSsl = lib().uploadSsl = value != 0; });
}

void _Remdb0_AppendSQL(const char *line)
{
    // Lines pile up until _Remdb0_Execute or _Remdb0_ClearSQL.
    guardedVoid([&] { client().lines.push_back(sqlLine(bytesOf(line))); });
}

void _Remdb0_ClearSQL(void)
{
    guardedVoid([] { client().lines.clear(); });
}

void _Remdb0_Execute(void)
{
    guardedVoid([] {
        remdb::TSQL &sql = client();
        // The destructor empties the lines whether Execute returns or throws, so the next Execute
        // starts from an empty batch.
        struct Clear {
            remdb::TSQL &sql;
            ~Clear() { sql.lines.clear(); }
        } clear{sql};
        sql.Execute();
    });
}

int _Remdb0_IsEof(int rs)
{
    return guarded(0, [&] { return client().GetRecordSet(rs).IsEof() ? 1 : 0; });
}

void _Remdb0_MovePrev(int rs)
{
    guardedVoid([&] { client().GetRecordSet(rs).MovePrev(); });
}

void _Remdb0_MoveNext(int rs)
{
    guardedVoid([&] { client().GetRecordSet(rs).MoveNext(); });
}

int _Remdb0_GetRecordCount(int rs)
{
    // 0 is returned both for an empty record set and for a failure.
    return guarded(0, [&] { return client().GetRecordSet(rs).GetRecordCount(); });
}

void _Remdb0_GetValueAsString(char **value, int rs, const char *fieldName)
{
    // The output is set to null first, so a failed call leaves a defined null. A result from a
    // successful call is released with _Remdb0_Free.
    if (value)
        *value = nullptr;
    guardedVoid([&] { textOut(value, valueAsString(rs, bytesOf(fieldName))); });
}

int _Remdb0_GetValueAsBinary(int rs, const char *fieldName, void **data)
{
    // The returned length is 0 both for an empty value and for a failure.
    return guarded(
        0, [&] { return binaryOut(data, client().GetRecordSet(rs).GetValueAsStream(utf8Of(bytesOf(fieldName)))); });
}

int _Remdb0_GetDrawData(int rs, const char *fieldName, void **data)
{
    return guarded(
        0, [&] { return binaryOut(data, client().GetRecordSet(rs).GetDrawDataStream(utf8Of(bytesOf(fieldName)))); });
}

int _Remdb0_GetFieldCount(int rs)
{
    return guarded(0, [&] { return client().GetRecordSet(rs).GetFieldCount(); });
}

void _Remdb0_GetFieldName(char **name, int rs, int index)
{
    if (name)
        *name = nullptr;
    guardedVoid([&] { textOut(name, client().GetRecordSet(rs).GetFieldName(index)); });
}

// Expands inside an export and uses its parameters names, namesHigh, values, valuesHigh, dataField
// and fileName by those exact names. CONV is cp or cpb.
#define REMDB0_UPLOAD(KIND, TABLE, CRITERIA, SEQ, COMPRESS, CONV)                                                      \
    guardedVoid([&] {                                                                                                  \
        Upload u;                                                                                                      \
        u.kind = KIND;                                                                                                 \
        u.table = TABLE;                                                                                               \
        u.criteria = CRITERIA;                                                                                         \
        u.seq = SEQ;                                                                                                   \
        u.names = arrayOf(names, namesHigh, CONV);                                                                     \
        u.values = arrayOf(values, valuesHigh, CONV);                                                                  \
        u.dataField = CONV(dataField);                                                                                 \
        u.fileName = CONV(fileName);                                                                                   \
        u.compress = COMPRESS;                                                                                         \
        sendUpload(u);                                                                                                 \
    })

void _Remdb0_InsertDrawNew(const char *const *names, int namesHigh, const char *const *values, int valuesHigh,
                           const char *dataField, const char *fileName)
{
    // Kind 3 has no table and no criteria.
    REMDB0_UPLOAD(3, "", "", 0, true, cp);
}

void _Remdb0_UpdateDrawNew(int seq, const char *const *names, int namesHigh, const char *const *values, int valuesHigh,
                           const char *dataField, const char *fileName)
{
    // Kind 4 passes the caller's seq, with no table and no criteria.
    REMDB0_UPLOAD(4, "", "", seq, true, cp);
}

void _Remdb0_InsertDrawData(const char *table, const char *const *names, int namesHigh, const char *const *values,
                            int valuesHigh, const char *dataField, const char *fileName)
{
    REMDB0_UPLOAD(1, cp(table), "", 0, true, cp);
}

void _Remdb0_UpdateDrawData(const char *table, const char *criteria, const char *const *names, int namesHigh,
                            const char *const *values, int valuesHigh, const char *dataField, const char *fileName)
{
    REMDB0_UPLOAD(2, cp(table), cp(criteria), 0, true, cp);
}

void _Remdb0_UpdDrawDataNonCmpress(const char *table, const char *criteria, const char *const *names, int namesHigh,
                                   const char *const *values, int valuesHigh, const char *dataField,
                                   const char *fileName)
{
    // The same as _Remdb0_UpdateDrawData, except that compress is false, so the file goes through
    // AddFileRaw.
    REMDB0_UPLOAD(2, cp(table), cp(criteria), 0, false, cp);
}

void _Remdb0_ChangeDrawData_Drawh(int seq)
{
    guardedVoid([&] {
        Upload u;
        // Kind 5 sends only the seq.
        u.kind = 5;
        u.seq = seq;
        sendUpload(u);
    });
}

void _Remdb0_ChangeDrawData_Erheader(int seq)
{
    guardedVoid([&] {
        Upload u;
        u.kind = 6;
        u.seq = seq;
        sendUpload(u);
    });
}

void _Remdb0_MimeEncode_Auth(char **text)
{
    if (text)
        *text = nullptr;
    // The auth text is handed out in CP932, like every other text result.
    guardedVoid([&] { textOut(text, client().GetAuthText()); });
}

int _Remdb0_GetLastError(void)
{
    // Not guarded, so reading the error does not clear it.
    return lib().lastError;
}

void _Remdb0_GetLastErrorMessage(char **msg)
{
    if (!msg)
        return;
    // Not guarded, so the stored error survives. A conversion or allocation failure yields null
    // instead of recording a new error.
    try {
        *msg = copyOut(ansiOf(lib().lastMessage));
    } catch (...) {
        *msg = nullptr;
    }
}

void _Remdb0_SetHost2(Remdb0Bytes host)
{
    guardedVoid([&] {
        // Works like _Remdb0_SetHost, but the length is given.
        client().host = bytesOf(host);
        lib().uploadHost = client().host;
    });
}

void _Remdb0_SetSID2(Remdb0Bytes sid)
{
    guardedVoid([&] { setSid(bytesOf(sid)); });
}

void _Remdb0_SetProxy2(Remdb0Bytes server, int port, Remdb0Bytes user, Remdb0Bytes password)
{
    guardedVoid(
        [&] { client().SetProxy(utf8Of(bytesOf(server)), port, utf8Of(bytesOf(user)), utf8Of(bytesOf(password))); });
}

void _Remdb0_AppendSQL2(Remdb0Bytes line)
{
    guardedVoid([&] { client().lines.push_back(sqlLine(bytesOf(line))); });
}

void _Remdb0_GetValueAsString2(Remdb0Buffer *value, int rs, Remdb0Bytes fieldName)
{
    // Set to {nullptr, 0} first, so a failure leaves an empty buffer.
    if (value)
        *value = Remdb0Buffer{nullptr, 0};
    guardedVoid([&] { bufferOut(value, valueAsString(rs, bytesOf(fieldName))); });
}

int _Remdb0_GetValueAsBinary2(int rs, Remdb0Bytes fieldName, void **data)
{
    return guarded(
        0, [&] { return binaryOut(data, client().GetRecordSet(rs).GetValueAsStream(utf8Of(bytesOf(fieldName)))); });
}

int _Remdb0_GetDrawData2(int rs, Remdb0Bytes fieldName, void **data)
{
    return guarded(
        0, [&] { return binaryOut(data, client().GetRecordSet(rs).GetDrawDataStream(utf8Of(bytesOf(fieldName)))); });
}

void _Remdb0_GetFieldName2(Remdb0Buffer *name, int rs, int index)
{
    if (name)
        *name = Remdb0Buffer{nullptr, 0};
    guardedVoid([&] { bufferOut(name, client().GetRecordSet(rs).GetFieldName(index)); });
}

void _Remdb0_InsertDrawNew2(const Remdb0Bytes *names, int namesHigh, const Remdb0Bytes *values, int valuesHigh,
                            Remdb0Bytes dataField, Remdb0Bytes fileName)
{
    REMDB0_UPLOAD(3, "", "", 0, true, cpb);
}

void _Remdb0_UpdateDrawNew2(int seq, const Remdb0Bytes *names, int namesHigh, const Remdb0Bytes *values, int valuesHigh,
                            Remdb0Bytes dataField, Remdb0Bytes fileName)
{
    REMDB0_UPLOAD(4, "", "", seq, true, cpb);
}

void _Remdb0_InsertDrawData2(Remdb0Bytes table, const Remdb0Bytes *names, int namesHigh, const Remdb0Bytes *values,
                             int valuesHigh, Remdb0Bytes dataField, Remdb0Bytes fileName)
{
    REMDB0_UPLOAD(1, cpb(table), "", 0, true, cpb);
}

void _Remdb0_UpdateDrawData2(Remdb0Bytes table, Remdb0Bytes criteria, const Remdb0Bytes *names, int namesHigh,
                             const Remdb0Bytes *values, int valuesHigh, Remdb0Bytes dataField, Remdb0Bytes fileName)
{
    REMDB0_UPLOAD(2, cpb(table), cpb(criteria), 0, true, cpb);
}

void _Remdb0_UpdDrawDataNonCmpress2(Remdb0Bytes table, Remdb0Bytes criteria, const Remdb0Bytes *names, int namesHigh,
                                    const Remdb0Bytes *values, int valuesHigh, Remdb0Bytes dataField,
                                    Remdb0Bytes fileName)
{
    REMDB0_UPLOAD(2, cpb(table), cpb(criteria), 0, false, cpb);
}

void _Remdb0_MimeEncode_Auth2(Remdb0Buffer *text)
{
    if (text)
        *text = Remdb0Buffer{nullptr, 0};
    guardedVoid([&] { bufferOut(text, client().GetAuthText()); });
}

void _Remdb0_GetLastErrorMessage2(Remdb0Buffer *msg)
{
    if (!msg)
        return;
    *msg = Remdb0Buffer{nullptr, 0};
    try {
        const std::string bytes = ansiOf(lib().lastMessage);
        msg->data = copyOut(bytes);
        msg->length = int(bytes.size());
    } catch (...) {
    }
}

void _Remdb0_Free(void *p)
{
    // Releases every pointer handed out by copyOut or binaryOut. A null pointer is allowed, as
    // with std::free.
    std::free(p);
}

void _Remdb0_SetCAFile(const char *path)
{
    guardedVoid([&] {
        const std::string file = utf8Of(bytesOf(path));
        // An empty path clears the CA file. This export never calls client(), so it also works
        // before initialising.
        remdb::transportSettings().caFile = file.empty() ? std::nullopt : std::optional<std::string>(file);
    });
}

void _Remdb0_SetCancelled(int value)
{
    // Not guarded, so it leaves the last error as it was.
    remdb::cancelFlag().store(value != 0);
}

void _Remdb0_SetTimeouts(int connectSeconds, int transferSeconds)
{
    guardedVoid([&] {
        remdb::TransportSettings &s = remdb::transportSettings();
        // Seconds become milliseconds. A value of 0 or less picks the default, 30000 ms to connect
        // and 300000 ms to transfer. Example: (5, 0) gives 5000 and 300000.
        s.connectTimeoutMs = connectSeconds > 0 ? long(connectSeconds) * 1000 : 30000;
        s.transferTimeoutMs = transferSeconds > 0 ? long(transferSeconds) * 1000 : 300000;
    });
}

} // extern "C"
