/*
 * Implements the wrappers. Each wrapper except Remdb0CancelFromSignal converts its QString
 * arguments to CP932 with ansi, calls the current IRemoteSql, and then calls CheckRemdb0Error,
 * which throws Remdb0Error with the library's message. LibraryApi is the IRemoteSql that forwards
 * each method to its _Remdb0_ export. It copies each library-allocated string or buffer into a Qt
 * or std container before LibraryBuffer frees it. RemoteSql uses the object installed with
 * SetRemoteSql, and otherwise the single static LibraryApi.
 */
#include "shared/sql/Remdb0Inf.h"

#include "platform/AnsiQt.h"
#include "remdb/Remdb0.h"

#include <QStringList>

namespace {

// Not owned. Whoever installs an object must keep it alive until it is replaced or cleared.
IRemoteSql *g_api = nullptr;

// Frees a library buffer on every path.
struct LibraryBuffer {
    void *p = nullptr;
    ~LibraryBuffer() { _Remdb0_Free(p); }
};

class LibraryApi final : public IRemoteSql {
public:
    void Initialize() override { _Remdb0_Initialize(); }
    void Terminate() override { _Remdb0_Terminate(); }
    void SetHost(const QByteArray &host) override { _Remdb0_SetHost(host.constData()); }
    void SetSID(const QByteArray &sid) override { _Remdb0_SetSID(sid.constData()); }
    void SetProgress(bool show) override { _Remdb0_SetProgress(show ? 1 : 0); }
    void SetProxy(const QByteArray &host, int port, const QByteArray &user, const QByteArray &password) override
    {
        _Remdb0_SetProxy(host.constData(), port, user.constData(), password.constData());
    }
    void SetEnableSSL(bool enable) override { _Remdb0_SetEnableSSL(enable ? 1 : 0); }
    void SetCAFile(const QByteArray &path) override { _Remdb0_SetCAFile(path.constData()); }
    void SetTimeouts(int connectSeconds, int transferSeconds) override
    {
        _Remdb0_SetTimeouts(connectSeconds, transferSeconds);
    }
    void AppendSQL(const QByteArray &line) override { _Remdb0_AppendSQL(line.constData()); }
    void ClearSQL() override { _Remdb0_ClearSQL(); }
    void Execute() override { _Remdb0_Execute(); }
    bool IsEof(int rs) override { return _Remdb0_IsEof(rs) != 0; }
    void MoveNext(int rs) override { _Remdb0_MoveNext(rs); }
    int GetRecordCount(int rs) override { return _Remdb0_GetRecordCount(rs); }
    QByteArray GetValueAsString(int rs, const QByteArray &fieldName) override
    {
        char *value = nullptr;
        _Remdb0_GetValueAsString(&value, rs, fieldName.constData());
        // The return expression is evaluated before owner is destroyed, so the text is copied into
        // the QByteArray before the buffer is freed. A null value gives an empty array.
        LibraryBuffer owner{value};
        return value ? QByteArray(value) : QByteArray();
    }
    std::vector<std::uint8_t> GetValueAsBinary(int rs, const QByteArray &fieldName) override
    {
        void *data = nullptr;
        const int size = _Remdb0_GetValueAsBinary(rs, fieldName.constData(), &data);
        LibraryBuffer owner{data};
        // A size of zero or less, or a null buffer, gives an empty vector. The buffer is still
        // handed to owner for release.
        if (size <= 0 || !data)
            return {};
        const auto *bytes = static_cast<const std::uint8_t *>(data);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }
    void UpdateDrawData(bool compressed, const QByteArray &table, const QByteArray &criteria,
                        const QList<QByteArray> &names, const QList<QByteArray> &values, const QByteArray &dataField,
                        const QByteArray &fileName) override
    {
        // The pointers point into the QByteArrays of names and values, which the caller holds by
        // reference for the whole call.
        std::vector<const char *> n, v;
        for (const QByteArray &s : names)
            n.push_back(s.constData());
        for (const QByteArray &s : values)
            v.push_back(s.constData());
        auto send = compressed ? _Remdb0_UpdateDrawData : _Remdb0_UpdDrawDataNonCmpress;
        // The counts passed are size minus one: three names give 2, and an empty list gives -1.
        send(table.constData(), criteria.constData(), n.data(), int(n.size()) - 1, v.data(), int(v.size()) - 1,
             dataField.constData(), fileName.constData());
    }
    bool GetLastError() override { return _Remdb0_GetLastError() != 0; }
    QByteArray GetLastErrorMessage() override
    {
        char *msg = nullptr;
        _Remdb0_GetLastErrorMessage(&msg);
        LibraryBuffer owner{msg};
        return msg ? QByteArray(msg) : QByteArray();
    }
};

// CP932 for the library; a character without a form stops the call here.
QByteArray ansi(const QString &text)
{
    // fromUnicodeStrict throws CodecError for any character without a CP932 form. The catch then
    // checks one QChar at a time to name the first such character. If no single character fails,
    // it throws the general message instead.
    try {
        return platform::ansi::fromUnicodeStrict(text);
    } catch (const platform::ansi::CodecError &) {
        for (const QChar c : text) {
            if (!platform::ansi::canEncode(QString(c).toStdString()))
                throw Remdb0Error(QStringLiteral("文字「%1」はShift-JISで表せないため送信できません。").arg(c));
        }
        throw Remdb0Error(QStringLiteral("Shift-JISで表せない文字があるため送信できません。"));
    }
}

// Texts are converted in order, and the first one that fails throws before anything is sent.
QList<QByteArray> ansiList(const QStringList &texts)
{
    QList<QByteArray> out;
    for (const QString &t : texts)
        out.append(ansi(t));
    return out;
}

} // namespace

IRemoteSql &Remdb0Library()
{
    // A function-local static, built on the first call and kept for the program's life.
    static LibraryApi api;
    return api;
}

void SetRemoteSql(IRemoteSql *api)
{
    // Replaces any installed object without deleting it.
    g_api = api;
}

IRemoteSql &RemoteSql()
{
    return g_api ? *g_api : Remdb0Library();
}

void CheckRemdb0Error()
{
    // Asks the current IRemoteSql, so a test fake's error state drives the throw. The message
    // arrives as CP932 bytes and is decoded before it is thrown.
    IRemoteSql &api = RemoteSql();
    if (api.GetLastError())
        throw Remdb0Error(platform::ansi::toUnicode(api.GetLastErrorMessage()));
}

void Remdb0Initialize()
{
    RemoteSql().Initialize();
    CheckRemdb0Error();
}

void Remdb0Terminate()
{
    RemoteSql().Terminate();
    CheckRemdb0Error();
}

void Remdb0SetHost(const QString &Host)
{
    RemoteSql().SetHost(ansi(Host));
    CheckRemdb0Error();
}

void Remdb0SetSID(const QString &SID)
{
    RemoteSql().SetSID(ansi(SID));
    CheckRemdb0Error();
}

void Remdb0SetProgress(bool Show)
{
    RemoteSql().SetProgress(Show);
    CheckRemdb0Error();
}

void Remdb0SetProxy(const QString &Host, int Port, const QString &User, const QString &Password)
{
    RemoteSql().SetProxy(ansi(Host), Port, ansi(User), ansi(Password));
    CheckRemdb0Error();
}

void Remdb0SetEnableSSL(bool Enable)
{
    RemoteSql().SetEnableSSL(Enable);
    CheckRemdb0Error();
}

void Remdb0SetCAFile(const QString &FileName)
{
    RemoteSql().SetCAFile(ansi(FileName));
    CheckRemdb0Error();
}

void Remdb0SetTimeouts(int ConnectSeconds, int TransferSeconds)
{
    RemoteSql().SetTimeouts(ConnectSeconds, TransferSeconds);
    CheckRemdb0Error();
}

void Remdb0CancelFromSignal() noexcept
{
    // Calls the export directly, bypassing RemoteSql, with no conversion and no error check, so no
    // exception or Qt object is involved.
    _Remdb0_SetCancelled(1);
}

void Remdb0AppendSQL(const QString &Line)
{
    RemoteSql().AppendSQL(ansi(Line));
    CheckRemdb0Error();
}

void Remdb0ClearSQL()
{
    RemoteSql().ClearSQL();
    CheckRemdb0Error();
}

void Remdb0Execute()
{
    RemoteSql().Execute();
    CheckRemdb0Error();
}

bool Remdb0IsEof(int RS)
{
    // The result is held until the error check has passed, so a failing call throws instead of
    // returning a value.
    const bool eof = RemoteSql().IsEof(RS);
    CheckRemdb0Error();
    return eof;
}

void Remdb0MoveNext(int RS)
{
    RemoteSql().MoveNext(RS);
    CheckRemdb0Error();
}

int Remdb0GetRecordCount(int RS)
{
    const int count = RemoteSql().GetRecordCount(RS);
    CheckRemdb0Error();
    return count;
}

void Remdb0GetValueAsString(int RS, const QString &FieldName, QString &Value)
{
    const QByteArray value = RemoteSql().GetValueAsString(RS, ansi(FieldName));
    CheckRemdb0Error();
    // Value is assigned only after the error check, so on a throw the caller's Value keeps its old
    // contents.
    Value = platform::ansi::toUnicode(value);
}

std::vector<std::uint8_t> Remdb0GetValueAsBinary(int RS, const QString &FieldName)
{
    std::vector<std::uint8_t> data = RemoteSql().GetValueAsBinary(RS, ansi(FieldName));
    CheckRemdb0Error();
    return data;
}

void Remdb0UpdateDrawData(const QString &Table, const QString &Criteria, const QStringList &Names,
                          const QStringList &Values, const QString &DataField, const QString &FileName)
{
    // Every argument is converted before the call, so a text without a CP932 form throws before
    // anything reaches the library.
    RemoteSql().UpdateDrawData(true, ansi(Table), ansi(Criteria), ansiList(Names), ansiList(Values), ansi(DataField),
                               ansi(FileName));
    CheckRemdb0Error();
}

void Remdb0UpdDrawDataNonCmpress(const QString &Table, const QString &Criteria, const QStringList &Names,
                                 const QStringList &Values, const QString &DataField, const QString &FileName)
{
    RemoteSql().UpdateDrawData(false, ansi(Table), ansi(Criteria), ansiList(Names), ansiList(Values), ansi(DataField),
                               ansi(FileName));
    CheckRemdb0Error();
}
