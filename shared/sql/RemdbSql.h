#pragma once
// The program's SQL road over the Remdb0 library, through its wrappers.
#include "shared/sql/RemoteSql.h"

class TRemdbSql : public TRemoteSql {
public:
    ~TRemdbSql() override;
    void open(const TRemoteSessionSettings &settings) override;
    void close() override;
    std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) override;
    std::optional<QByteArray> readBinary(const QString &statement, const QString &field) override;
    void upload(const TRemoteUpload &upload) override;

private:
    void checkOpen() const;

    bool open_ = false;
};
