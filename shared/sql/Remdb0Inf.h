#pragma once
// The program's only door to the Remdb0 library: one wrapper per export it
// uses. After every call the wrapper asks the library's last error and raises
// its message as Remdb0Error. Text is QString here and CP932 at the library;
// text without a CP932 form is refused before anything is sent.
//
// The calls go through an IRemoteSql, the real library unless a test installs
// a fake. User-interface thread only.
#include "shared/text/BrixoError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class Remdb0Error : public TBrixoError {
public:
    using TBrixoError::TBrixoError;
};

// The library's exports the programs use, with CP932 byte texts.
class IRemoteSql {
public:
    virtual ~IRemoteSql() = default;
    virtual void Initialize() = 0;
    virtual void Terminate() = 0;
    virtual void SetHost(const QByteArray &host) = 0;
    virtual void SetSID(const QByteArray &sid) = 0;
    virtual void SetProgress(bool show) = 0;
    virtual void SetProxy(const QByteArray &host, int port, const QByteArray &user, const QByteArray &password) = 0;
    virtual void SetEnableSSL(bool enable) = 0;
    virtual void SetCAFile(const QByteArray &path) = 0;
    virtual void SetTimeouts(int connectSeconds, int transferSeconds) = 0;
    virtual void AppendSQL(const QByteArray &line) = 0;
    virtual void ClearSQL() = 0;
    virtual void Execute() = 0;
    virtual bool IsEof(int rs) = 0;
    virtual void MoveNext(int rs) = 0;
    virtual int GetRecordCount(int rs) = 0;
    virtual QByteArray GetValueAsString(int rs, const QByteArray &fieldName) = 0;
    virtual std::vector<std::uint8_t> GetValueAsBinary(int rs, const QByteArray &fieldName) = 0;
    // compressed: _Remdb0_UpdateDrawData, else _Remdb0_UpdDrawDataNonCmpress.
    virtual void UpdateDrawData(bool compressed, const QByteArray &table, const QByteArray &criteria,
                                const QList<QByteArray> &names, const QList<QByteArray> &values,
                                const QByteArray &dataField, const QByteArray &fileName) = 0;
    virtual bool GetLastError() = 0;
    virtual QByteArray GetLastErrorMessage() = 0;
};

// The real library.
IRemoteSql &Remdb0Library();
// The one the wrappers call; nullptr restores the real library.
void SetRemoteSql(IRemoteSql *api);
IRemoteSql &RemoteSql();

void CheckRemdb0Error();

void Remdb0Initialize();
void Remdb0Terminate();
void Remdb0SetHost(const QString &Host);
void Remdb0SetSID(const QString &SID);
void Remdb0SetProgress(bool Show);
void Remdb0SetProxy(const QString &Host, int Port, const QString &User, const QString &Password);
void Remdb0SetEnableSSL(bool Enable);
// The "CAFile" setting and the time-outs (seconds, 0: the library's default).
void Remdb0SetCAFile(const QString &FileName);
void Remdb0SetTimeouts(int ConnectSeconds, int TransferSeconds);
// The program's stop: the call that runs, and every later one, ends at once
// with the library's cancelled error. Async-signal-safe (the stop signal's
// handler calls it); it goes to the library itself, never to a test's fake.
void Remdb0CancelFromSignal() noexcept;
void Remdb0AppendSQL(const QString &Line);
void Remdb0ClearSQL();
void Remdb0Execute();
bool Remdb0IsEof(int RS);
void Remdb0MoveNext(int RS);
int Remdb0GetRecordCount(int RS);
void Remdb0GetValueAsString(int RS, const QString &FieldName, QString &Value);
std::vector<std::uint8_t> Remdb0GetValueAsBinary(int RS, const QString &FieldName);
void Remdb0UpdateDrawData(const QString &Table, const QString &Criteria, const QStringList &Names,
                          const QStringList &Values, const QString &DataField, const QString &FileName);
void Remdb0UpdDrawDataNonCmpress(const QString &Table, const QString &Criteria, const QStringList &Names,
                                 const QStringList &Values, const QString &DataField, const QString &FileName);
