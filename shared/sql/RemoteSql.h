#pragma once
// The program's road to the maker's SQL server as the status and the data
// module need it: set the session up once, run one request of statements,
// read its record sets, release the session at the end. The program's form
// goes through the remote SQL wrappers; tests give a fake that records the
// statements.
#include "shared/text/BrixoError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One record set of an answer: the fields asked for and rows of texts.
struct TSqlRecordSet {
    QStringList Fields;
    QList<QStringList> Rows;

    // Index of a field, letter case ignored; -1 when missing.
    int fieldIndex(const QString &name) const;
    // The row's value of the field; empty when either is missing.
    QString value(int row, const QString &name) const;
};

struct TRemoteSessionSettings {
    QString Host;
    bool UseSSL = true;
    QString ServiceId = QStringLiteral("assy");
    bool ShowProgress = false;
    bool UseProxy = false;
    QString ProxyAddress;
    int ProxyPort = 0;
    QString ProxyUserName;
    QString ProxyPassWord;
    QString CAFile; // extra CA trusted besides the system store
    int ConnectTimeoutMs = 5000;
    int TimeoutMs = 60000;
};

// A file written into one column of one row, with further columns set in
// the same step (the library's drawing-data upload).
struct TRemoteUpload {
    bool Compressed = false; // zlib-compressed on the way, else as the file stands
    QString Table;
    QString Criteria; // "NAME = number"
    QStringList Names;
    QStringList Values;
    QString DataField;
    QString FileName;
};

// A failure of the library, with its message.
class RemoteSqlError : public TBrixoError {
public:
    using TBrixoError::TBrixoError;
};

class TRemoteSql {
public:
    virtual ~TRemoteSql();
    virtual void open(const TRemoteSessionSettings &settings) = 0;
    virtual void close() = 0;
    // Clear, append each statement, execute; then record set i read row by
    // row with the fields fields[i] (one entry per record set to read).
    // Throws RemoteSqlError.
    virtual std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) = 0;
    // Runs the statement and reads the field of record set 0's first row as
    // bytes; none when the set has no row. Throws RemoteSqlError.
    virtual std::optional<QByteArray> readBinary(const QString &statement, const QString &field) = 0;
    // Sends the file into its row. Throws RemoteSqlError.
    virtual void upload(const TRemoteUpload &upload) = 0;
};

// A number as an SQL integer: the text's integer value, 0 when it is none
// (a profile without a customer number sends 0). Text goes through SqlQuoted.
QString SqlInteger(const QString &value);
