#pragma once
// A stand-in for the server session: records every request and answers from
// a queue of scripted record sets; binary reads answer from their own queue
// (empty or a null array: no row), uploads are recorded.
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
        if (int(requests.size()) - 1 == failRequest)
            throw RemoteSqlError("request failed");
        if (answers.empty())
            return std::vector<TSqlRecordSet>(fields.size());
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<QByteArray> readBinary(const QString &statement, const QString &field) override
    {
        binaryReads.push_back({statement, field});
        if (!failure.isEmpty())
            throw RemoteSqlError(failure.toStdString());
        if (binaryAnswers.empty())
            return std::nullopt;
        const QByteArray answer = binaryAnswers.front();
        binaryAnswers.pop_front();
        if (answer.isNull())
            return std::nullopt;
        return answer;
    }
    void upload(const TRemoteUpload &u) override
    {
        uploads.push_back(u);
        if (!failure.isEmpty())
            throw RemoteSqlError(failure.toStdString());
        if (!uploadFailure.isEmpty())
            throw RemoteSqlError(uploadFailure.toStdString());
    }

    std::vector<TRemoteSessionSettings> opened;
    int closes = 0;
    std::vector<QStringList> requests;
    std::vector<QList<QStringList>> asked;
    std::deque<std::vector<TSqlRecordSet>> answers;
    std::vector<QStringList> binaryReads; // statement, field
    std::deque<QByteArray> binaryAnswers; // a null array: no row
    std::vector<TRemoteUpload> uploads;
    QString failure;
    QString uploadFailure; // only uploads fail
    int failRequest = -1;  // this request (counted from 0) fails
};
