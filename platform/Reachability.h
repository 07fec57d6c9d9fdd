#pragma once
// Whether the host of an address answers at all, in place of the platform's
// internet connection check: a HEAD request that gets any HTTP response
// counts, whatever its status. For https the TLS handshake, certificate check
// included, must succeed.
#include <string>

namespace platform {

struct ReachabilityOptions {
    long timeoutMs = 5000;
    std::string proxyHost; // from the program's settings; empty: the environment decides
    int proxyPort = 0;
};

bool isReachable(const std::string &url, const ReachabilityOptions &options = {});

} // namespace platform
