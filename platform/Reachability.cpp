/*
 * Sends one HEAD request with the caller's proxy and timeout, following no redirect, and counts
 * any completed transport as reachable, whatever the status.
 */
#include "platform/Reachability.h"

#include "platform/HttpClient.h"

namespace platform {

bool isReachable(const std::string &url, const ReachabilityOptions &options)
{
    HttpRequest request;
    request.method = HttpMethod::Head;
    request.url = url;
    request.proxyHost = options.proxyHost;
    request.proxyPort = options.proxyPort;
    request.connectTimeoutMs = options.timeoutMs;
    request.timeoutMs = options.timeoutMs;
    request.maxRedirects = 0;
    return httpSend(request).transported();
}

} // namespace platform
