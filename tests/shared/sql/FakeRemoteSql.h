#pragma once
// A stand-in for the server session: records every request and answers from
// a queue of scripted record sets.
#include "shared/sql/RemoteSql.h"

#include <deque>

class FakeRemoteSql : public TRemoteSql {
public:
    void open(const TRemoteSessionSettings &settings) override { opened.push_back(settings); }
    void close() override { ++closes; }
    std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) override
    {
        requests.push_back(statements);
        asked.push_back(fields);
        if (!failure.isEmpty())
            throw RemoteSqlError(failure.toStdString());
        if (answers.empty())
            return std::vector<TSqlRecordSet>(fields.size());
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<TRemoteSessionSettings> opened;
    int closes = 0;
    std::vector<QStringList> requests;
    std::vector<QList<QStringList>> asked;
    std::deque<std::vector<TSqlRecordSet>> answers;
    QString failure;
};
