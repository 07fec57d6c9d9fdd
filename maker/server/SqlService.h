#pragma once
// The SQL protocol of the stand-in, apart from HTTP: a Query or Draw body in,
// the answer headers and body out. Requests are served one at a time on the
// one database connection.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace maker {

class MakerDatabase;
class RequestLog;

struct WireAnswer {
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

class SqlService {
public:
    SqlService(MakerDatabase &db, RequestLog &log, std::size_t maxRequestBytes);

    WireAnswer query(std::string_view body, const std::string &peer);
    WireAnswer draw(std::string_view body, const std::string &peer);

    // A request refused before its statements were looked at: logged under
    // its path ("Query" or "Draw") and answered as a failure.
    WireAnswer refuse(const std::string &path, const std::string &why, const std::string &peer);
    // Why a body of the given size (empty: not known, only that it is too
    // large) is refused.
    std::string tooLarge(const char *what, const std::string &size) const;

    std::size_t maxRequestBytes() const { return maxRequestBytes_; }
    // Held by anything else that uses the database (the site pages).
    std::mutex &databaseMutex() { return mutex_; }
    // A failed result: "SQLV2_RESULT: NG" and the message (CP932) as body.
    static WireAnswer failure(const std::string &message);

private:
    MakerDatabase &db_;
    RequestLog &log_;
    std::size_t maxRequestBytes_;
    std::mutex mutex_;
};

} // namespace maker
