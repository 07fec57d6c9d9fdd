/*
 * Implements TRemoteSql over the Remdb0 wrappers. open initializes the library and applies the
 * session settings; execute and readBinary send a batch and read the answer; upload sends a file;
 * close terminates. Every library call runs inside asRemoteSqlError, so a Remdb0Error reaches
 * callers as RemoteSqlError. open_ makes sure only an initialized library is used, and that it is
 * terminated once.
 */
#include "shared/sql/RemdbSql.h"

#include "shared/sql/Remdb0Inf.h"

namespace {

// Seconds for the library, at least one for any positive time.
int seconds(int ms)
{
    // Rounds up to whole seconds: 1500 ms gives 2, 1 ms gives 1, and 0 or a negative value gives
    // 0.
    return ms <= 0 ? 0 : qMax(1, (ms + 999) / 1000);
}

template <typename F> auto asRemoteSqlError(F &&call)
{
    try {
        return call();
    } catch (const Remdb0Error &e) {
        throw RemoteSqlError(e.what());
    }
}

} // namespace

TRemdbSql::~TRemdbSql()
{
    try {
        close();
    } catch (const std::exception &) {
        // Ending the program; nothing to tell.
    }
}

void TRemdbSql::open(const TRemoteSessionSettings &s)
{
    asRemoteSqlError([&] {
        Remdb0Initialize();
        // Set right after Initialize succeeds and before the settings, so a failing setting still
        // leaves close or the destructor to terminate the library.
        open_ = true;
        Remdb0SetHost(s.Host);
        Remdb0SetSID(s.ServiceId);
        Remdb0SetEnableSSL(s.UseSSL);
        Remdb0SetProgress(s.ShowProgress);
        if (s.UseProxy)
            Remdb0SetProxy(s.ProxyAddress, s.ProxyPort, s.ProxyUserName, s.ProxyPassWord);
        Remdb0SetCAFile(s.CAFile);
        Remdb0SetTimeouts(seconds(s.ConnectTimeoutMs), seconds(s.TimeoutMs));
    });
}

void TRemdbSql::close()
{
    if (!open_)
        return;
    // Cleared before Terminate, so a failing Terminate is not tried again by the destructor.
    open_ = false;
    asRemoteSqlError([] { Remdb0Terminate(); });
}

void TRemdbSql::checkOpen() const
{
    if (!open_)
        throw RemoteSqlError("no connection to the server is set up");
}

std::vector<TSqlRecordSet> TRemdbSql::execute(const QStringList &statements, const QList<QStringList> &fields)
{
    checkOpen();
    return asRemoteSqlError([&] {
        Remdb0ClearSQL();
        for (const QString &statement : statements)
            Remdb0AppendSQL(statement);
        Remdb0Execute();
        std::vector<TSqlRecordSet> sets;
        // Record set rs is read only when fields has an entry for it. Every row is read, with one
        // string read per listed field.
        for (int rs = 0; rs < fields.size(); ++rs) {
            TSqlRecordSet set;
            set.Fields = fields[rs];
            for (; !Remdb0IsEof(rs); Remdb0MoveNext(rs)) {
                QStringList row;
                QString value;
                for (const QString &field : set.Fields) {
                    Remdb0GetValueAsString(rs, field, value);
                    row << value;
                }
                set.Rows << row;
            }
            sets.push_back(std::move(set));
        }
        return sets;
    });
}

std::optional<QByteArray> TRemdbSql::readBinary(const QString &statement, const QString &field)
{
    checkOpen();
    return asRemoteSqlError([&]() -> std::optional<QByteArray> {
        Remdb0ClearSQL();
        Remdb0AppendSQL(statement);
        Remdb0Execute();
        // Only the first row of record set 0 is read, and any later rows are ignored.
        if (Remdb0IsEof(0))
            return std::nullopt;
        const std::vector<std::uint8_t> bytes = Remdb0GetValueAsBinary(0, field);
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    });
}

void TRemdbSql::upload(const TRemoteUpload &u)
{
    checkOpen();
    asRemoteSqlError([&] {
        if (u.Compressed)
            Remdb0UpdateDrawData(u.Table, u.Criteria, u.Names, u.Values, u.DataField, u.FileName);
        else
            Remdb0UpdDrawDataNonCmpress(u.Table, u.Criteria, u.Names, u.Values, u.DataField, u.FileName);
    });
}
