#pragma once
// The query client: collects SQL lines, sends them in one POST and reads the
// record sets of the answer. SQL lines are CP932 bytes, values UTF-8.
#include "remdb/RecordSet.h"

#include <memory>
#include <string>
#include <vector>

namespace remdb {

class TSQL {
public:
    TSQL(); // applies the system proxy when one is set

    // 0 "ASSY", 1 "COMM", 2 "ORCL", 3 "FOOD".
    static const char *systemName(int id);

    int systemId = 0;
    std::string host; // verbatim, may carry ":port"
    std::vector<std::string> lines;
    bool progress = true;
    bool animation = true;
    bool enableSsl = true;
    std::string userName; // for the authorisation text; set by nothing
    std::string password;

    std::string GetQueryUrl() const;
    std::string BuildRequestBody() const;
    // Runs the request; returns the number of record sets. Throws RemdbError.
    int Execute();
    TSQLRS &GetRecordSet(int index);
    int recordSetCount() const { return int(recordSets_.size()); }
    void ClearRecordSets() { recordSets_.clear(); }
    void SetProxy(const std::string &server, int port, const std::string &user, const std::string &password);
    std::string GetAuthText() const;
    const ResponseHeaders &responseHeaders() const { return headers_; }

private:
    std::string proxyHost_;
    int proxyPort_ = 0;
    std::string proxyUser_;
    std::string proxyPassword_;
    ResponseHeaders headers_;
    std::vector<std::unique_ptr<TSQLRS>> recordSets_;
};

// "https" or "http" + "://" + host + "/cgi-bin/SQLV3.EXE/" + path.
std::string serverUrl(bool ssl, const std::string &host, const char *path);

} // namespace remdb
