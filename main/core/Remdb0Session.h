#pragma once
// The program's server session over the Remdb0 library: the remote SQL
// wrappers behind the TRemoteSql road the data module, the status and the
// top window use.
#include "RemoteSql.h"

class TRemdb0Session : public TRemoteSql {
public:
    ~TRemdb0Session() override;
    void open(const TRemoteSessionSettings &settings) override;
    void close() override;
    std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) override;

private:
    bool open_ = false;
};
