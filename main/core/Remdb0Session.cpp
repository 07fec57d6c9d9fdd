/*
 * Wraps the Remdb0 library's global calls as a remote SQL session. open initializes the library
 * and applies host, service id, progress, SSL, proxy, CA file and timeouts; execute sends a batch
 * of statements and reads each result set by the given field names; close terminates the library
 * once. Library errors are rethrown as RemoteSqlError with the library's message.
 */
#include "Remdb0Session.h"

#include "Remdb0Inf.h"

namespace {

// Milliseconds to the library's whole seconds, rounded up (0 stays the
// library's default).
int seconds(int milliseconds)
{
    // Example: 1500 ms gives (1500 + 999) / 1000 = 2 s, 1000 gives 1, and 0 or a negative value
    // passes 0.
    return milliseconds <= 0 ? 0 : (milliseconds + 999) / 1000;
}

} // namespace

TRemdb0Session::~TRemdb0Session()
{
    try {
        close();
    } catch (const std::exception &) {
    }
}

void TRemdb0Session::open(const TRemoteSessionSettings &s)
{
    try {
        Remdb0Initialize();
        // Set right after initialization, so a failure in any later setting still lets close
        // terminate the library.
        open_ = true;
        Remdb0SetHost(s.Host);
        Remdb0SetSID(s.ServiceId);
        Remdb0SetProgress(s.ShowProgress);
        Remdb0SetEnableSSL(s.UseSSL);
        // Without UseProxy no proxy call is made.
        if (s.UseProxy)
            Remdb0SetProxy(s.ProxyAddress, s.ProxyPort, s.ProxyUserName, s.ProxyPassWord);
        Remdb0SetCAFile(s.CAFile);
        Remdb0SetTimeouts(seconds(s.ConnectTimeoutMs), seconds(s.TimeoutMs));
    } catch (const Remdb0Error &e) {
        throw RemoteSqlError(e.message().toStdString());
    }
}

void TRemdb0Session::close()
{
    if (!open_)
        return;
    // Cleared before terminating, so a throwing terminate is not tried again by a later close or
    // the destructor.
    open_ = false;
    try {
        Remdb0Terminate();
    } catch (const Remdb0Error &e) {
        throw RemoteSqlError(e.message().toStdString());
    }
}

std::vector<TSqlRecordSet> TRemdb0Session::execute(const QStringList &statements, const QList<QStringList> &fields)
{
    try {
        Remdb0ClearSQL();
        for (const QString &statement : statements)
            Remdb0AppendSQL(statement);
        Remdb0Execute();
        std::vector<TSqlRecordSet> sets;
        // One record set per entry of fields, in that order; an empty fields list reads nothing
        // and returns an empty vector.
        for (int rs = 0; rs < fields.size(); ++rs) {
            TSqlRecordSet set;
            set.Fields = fields[rs];
            while (!Remdb0IsEof(rs)) {
                QStringList row;
                for (const QString &field : fields[rs]) {
                    QString value;
                    Remdb0GetValueAsString(rs, field, value);
                    row << value;
                }
                set.Rows << row;
                Remdb0MoveNext(rs);
            }
            sets.push_back(std::move(set));
        }
        return sets;
    } catch (const Remdb0Error &e) {
        throw RemoteSqlError(e.message().toStdString());
    }
}
