#pragma once
// One line per request: time, peer, path, result and the statements with
// their passwords masked. Appended to a file only its owner can read.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace maker {

class RequestLog {
public:
    explicit RequestLog(const std::string &path); // empty: no log
    ~RequestLog();
    RequestLog(const RequestLog &) = delete;
    RequestLog &operator=(const RequestLog &) = delete;

    void write(const std::string &peer, const std::string &path, const std::string &result, long long millis,
               const std::vector<std::string> &statements);

private:
    std::mutex mutex_;
    std::FILE *file_ = nullptr;
};

} // namespace maker
