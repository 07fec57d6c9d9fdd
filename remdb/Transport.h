#pragma once
// One POST of the query or upload client: TLS verified, no redirects, the
// library's time-outs and extra CA file, and the progress window while it runs.
#include "platform/HttpClient.h"
#include "remdb/RecordSet.h"

#include <atomic>
#include <optional>
#include <string>

namespace remdb {

struct TransportSettings {
    std::optional<std::string> caFile; // unset: system store only
    long connectTimeoutMs = 30000;
    long transferTimeoutMs = 300000;
};

// Library-wide; the exports change it.
TransportSettings &transportSettings();

// The host's stop: while set, a transfer ends at once with RemdbCancelled.
// Lock-free, so that a signal handler may set it.
std::atomic<bool> &cancelFlag();

// A transfer ended by the cancel flag.
class RemdbCancelled : public RemdbError {
public:
    RemdbCancelled();
};

struct PostOptions {
    std::string url;
    std::string body;
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;
    bool progress = false;
    bool animation = true;
};

// Sends and returns the answer; a transport failure or an HTTP status other
// than success throws RemdbError with the client's text.
platform::HttpResult post(const PostOptions &options);

// The answer's headers as the protocol reads them.
ResponseHeaders headersOf(const platform::HttpResult &result);

} // namespace remdb
