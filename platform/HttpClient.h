#pragma once
// The one HTTP(S) client of every program: a blocking transfer over libcurl.
// Qt-free, so that the SQL client library can compile it in.
//
// HTTPS always verifies the server certificate (system CA store plus an
// optional extra CA file) and speaks TLS 1.2 or later; there is no switch to
// turn verification off. Redirects are followed, but a transfer that starts
// on https never continues on http.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HttpHeader {
    std::string name;
    std::string value;
};

enum class HttpMethod { Get, Head, Post };

// Transfer progress in bytes; a total of 0 means "not known yet".
struct HttpProgress {
    std::int64_t downloaded = 0;
    std::int64_t downloadTotal = 0;
    std::int64_t uploaded = 0;
    std::int64_t uploadTotal = 0;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers; // extra request headers
    std::string body;                // POST only
    std::string contentType;         // POST only; empty: none sent

    // Proxy from the program's settings. An empty host (or port 0) leaves the
    // choice to the environment (https_proxy / http_proxy, no_proxy).
    // Loopback addresses never go through a proxy.
    std::string proxyHost;
    int proxyPort = 0;
    // Credentials for the proxy above; empty: none sent.
    std::string proxyUser;
    std::string proxyPassword;

    long connectTimeoutMs = 10000;
    long timeoutMs = 60000; // whole transfer; 0 or less: the default above
    // Ends the transfer when no byte arrived for this long; 0: no such limit.
    long stallTimeoutMs = 0;
    long maxRedirects = 10; // 0: redirects are not followed

    // Extra CA file (PEM) trusted besides the system store; unset: the
    // process-wide default (see setDefaultCaFile), empty: system store only.
    std::optional<std::string> caFile;

    // Called now and then during the transfer; return false to abort it.
    std::function<bool(const HttpProgress &)> progress;
    // Takes the body as it arrives, in place of HttpResult::body (large
    // downloads); return false to abort the transfer (a failed write).
    std::function<bool(std::string_view)> bodySink;
};

enum class HttpFailure {
    None,           // a response arrived (any status)
    InvalidRequest, // bad URL, scheme or header
    Connect,        // name lookup, connection refused, proxy
    Timeout,
    Tls,      // handshake or certificate check failed
    Redirect, // a redirect was refused (https to http, too many)
    Aborted,  // the progress callback said stop
    Transfer, // anything else during the exchange
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    std::string errorText;           // transport failure: curl's message and the host
    long status = 0;                 // HTTP status of the final response
    std::string statusLine;          // "HTTP/1.1 404 Not Found"
    std::vector<HttpHeader> headers; // of the final response, in order
    std::string body;
    std::string effectiveUrl; // after redirects
    std::string usedProxy;    // the proxy the transfer went through; empty: direct

    bool transported() const { return failure == HttpFailure::None; }
    bool isSuccess() const { return transported() && status >= 200 && status < 300; }
    // First header of that name, without regard to letter case.
    std::optional<std::string> header(std::string_view name) const;
};

// Performs one request, blocking until it ends; never throws for transport or
// HTTP errors. Safe to call from several threads at once.
HttpResult httpSend(const HttpRequest &request);

// Process-wide extra CA file (the "CAFile" setting); empty: system store only.
void setDefaultCaFile(const std::string &path);
std::string defaultCaFile();

// The proxy a request to url would use, as "host:port" or a proxy URL, or
// empty for a direct connection. Settings win over the environment; no_proxy
// and loopback hosts give a direct connection.
std::string chooseProxy(const std::string &url, const std::string &proxyHost, int proxyPort);

// True when host is a loopback name or address (localhost, 127.0.0.0/8, ::1).
bool isLoopbackHost(std::string_view host);

// True when host matches an entry of a no_proxy list ("*", names matched with
// their subdomains, exact addresses).
bool matchesNoProxy(std::string_view host, std::string_view noProxyList);

} // namespace platform
