/*
 * Sends one HTTP or HTTPS request through libcurl's easy interface and returns the status, headers
 * and body, or a classified failure. httpSend validates the URL and headers, builds the curl
 * header list and chooses the proxy itself from settings, environment and no_proxy. It then sets
 * the TLS, redirect and timeout options and runs the transfer with a Transfer record, which the
 * body, header, progress and SSL-context callbacks reach through their user pointer. The
 * process-wide default CA file is shared state guarded by a mutex, and curl's global setup runs
 * once before the first transfer.
 */
#include "platform/HttpClient.h"

#include "platform/PemItems.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Guards g_defaultCaFile, which setDefaultCaFile may change while transfers on other threads read
// it through defaultCaFile.
std::mutex g_caMutex;
std::string g_defaultCaFile;

void globalInit()
{
    static std::once_flag once;
    // call_once runs curl's global setup a single time, whichever thread sends first.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string_view stripBrackets(std::string_view host)
{
    // Strips the brackets of an IPv6 literal, so "[::1]" compares as "::1".
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

bool isIpAddress(const std::string &host)
{
    in_addr v4{};
    in6_addr v6{};
    // A host that parses as IPv4 or IPv6 is matched against no_proxy entries only exactly, never
    // as a domain suffix.
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 || inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

std::string envValue(const char *name)
{
    // An unset variable and a variable holding only blanks both read as empty.
    const char *value = std::getenv(name);
    return value ? std::string(trim(value)) : std::string();
}

struct UrlParts {
    std::string scheme; // lower case
    std::string host;   // without brackets
};

// Scheme and host of an absolute URL, or nothing when it does not parse.
std::optional<UrlParts> splitUrl(const std::string &url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    UrlParts parts;
    for (auto [part, target] : {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
        char *value = nullptr;
        // A URL lacking either part counts as not parsing; each string curl hands out is copied
        // and then freed.
        if (curl_url_get(handle.get(), part, &value, 0) != CURLUE_OK)
            return std::nullopt;
        *target = value;
        curl_free(value);
    }
    parts.scheme = lower(parts.scheme);
    parts.host = lower(stripBrackets(parts.host));
    return parts;
}

bool validHeaderText(std::string_view text)
{
    // The explicit length keeps the NUL in the search set, because as a plain C string the set
    // would end before it. Rejecting CR and LF keeps a value from starting another header line.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// What a transfer needs from the callbacks.
struct Transfer {
    // These point at httpSend's locals, so a Transfer is valid only during curl_easy_perform.
    HttpResult *result = nullptr;
    const HttpRequest *request = nullptr;
    // The extra CA file, taken from the request or the process default; when empty, curl handles
    // CAs on its own.
    std::string caFile;
    std::string bundle;     // the system bundle, added with caFile
    std::string unreadable; // the CA file that could not be read
};

// Nothing may throw through curl: a short count or a non-zero answer makes it
// fail the transfer instead.
size_t onBody(char *data, size_t size, size_t count, void *user)
{
    try {
        const auto *transfer = static_cast<Transfer *>(user);
        if (transfer->request->bodySink)
            return transfer->request->bodySink(std::string_view(data, size * count)) ? size * count : 0;
        // Without a sink the body collects in the result; httpSend clears it again if the transfer
        // fails.
        transfer->result->body.append(data, size * count);
        return size * count;
    } catch (...) {
        return 0;
    }
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *result = static_cast<Transfer *>(user)->result;
    // Trimming drops the CRLF, so the empty line ending each header block matches neither branch.
    const std::string_view line = trim(std::string_view(data, size * count));
    try {
        if (line.starts_with("HTTP/")) {
            // A new response (after a redirect or an interim 1xx): start over.
            result->statusLine = std::string(line);
            result->headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            result->headers.push_back(
                {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
        }
    } catch (...) {
        return 0;
    }
    return size * count;
}

int onProgress(void *user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    try {
        const HttpProgress progress{dlNow, dlTotal, ulNow, ulTotal};
        // Any non-zero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which classify
        // reports as Aborted.
        return static_cast<Transfer *>(user)->request->progress(progress) ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

// Fills the store with the system bundle and the extra CA file.
CURLcode onSslContext(CURL *, void *sslContext, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    if (!store)
        return CURLE_SSL_CACERT_BADFILE;
    // The system bundle goes in first, then the extra file; if either fails, the handshake stops.
    for (const std::string *file : {&transfer->bundle, &transfer->caFile}) {
        if (file->empty())
            continue;
        const auto items = pemItems(*file);
        if (!items || !items->addTo(store)) {
            // Recorded so that the error text names the file that failed, not only the request's
            // CA file.
            transfer->unreadable = *file;
            return CURLE_SSL_CACERT_BADFILE;
        }
    }
    return CURLE_OK;
}

HttpFailure classify(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_URL_MALFORMAT:
        return HttpFailure::InvalidRequest;
    // With an https start, a redirect to plain http also ends here, because redirects are then
    // limited to https.
    case CURLE_UNSUPPORTED_PROTOCOL: // the first URL is checked beforehand
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpFailure::Redirect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpFailure::Tls;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpFailure::Aborted;
    // Every other code, including a write error caused by onBody, counts as a plain transfer
    // failure.
    default:
        return HttpFailure::Transfer;
    }
}

// Builds a result that carries only a failure kind and a text, for errors found before curl runs.
HttpResult failed(HttpFailure failure, const std::string &text)
{
    HttpResult result;
    result.failure = failure;
    result.errorText = text;
    return result;
}

struct SlistDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

bool append(Slist &list, const std::string &line)
{
    // curl_slist_append returns the head of the grown list, or null while the old list stays
    // intact and still owned.
    curl_slist *next = curl_slist_append(list.get(), line.c_str());
    if (!next)
        return false;
    (void)list.release();
    list.reset(next);
    return true;
}

} // namespace

std::optional<std::string> HttpResult::header(std::string_view name) const
{
    // Names compare case-insensitively and the first match wins; headers hold only the last
    // response's block.
    const std::string wanted = lower(name);
    for (const auto &h : headers) {
        if (lower(h.name) == wanted)
            return h.value;
    }
    return std::nullopt;
}

void setDefaultCaFile(const std::string &path)
{
    // Affects transfers started afterwards; a running transfer keeps the path it copied when it
    // began.
    std::lock_guard lock(g_caMutex);
    g_defaultCaFile = path;
}

std::string defaultCaFile()
{
    std::lock_guard lock(g_caMutex);
    return g_defaultCaFile;
}

bool isLoopbackHost(std::string_view hostText)
{
    const std::string host = lower(stripBrackets(trim(hostText)));
    // Names under the localhost domain, and the fully qualified "localhost.", all count as
    // loopback.
    if (host == "localhost" || host.ends_with(".localhost") || host == "localhost.")
        return true;
    in_addr v4{};
    // inet_aton also takes the short forms ("127.1") that the resolver accepts.
    if (inet_aton(host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    // For IPv6, ::1 is loopback, and so is an IPv4-mapped address whose first IPv4 byte (byte 12)
    // is 127, such as ::ffff:127.0.0.1.
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool matchesNoProxy(std::string_view hostText, std::string_view list)
{
    const std::string host = lower(stripBrackets(trim(hostText)));
    // An empty host never matches, not even "*".
    if (host.empty())
        return false;
    const bool hostIsIp = isIpAddress(host);
    size_t pos = 0;
    // Entries are split on commas, blanks and tabs. After the final entry pos passes the list's
    // size and the loop stops. An empty list yields one empty entry and no match.
    while (pos <= list.size()) {
        const size_t end = std::min(list.find_first_of(", \t", pos), list.size());
        std::string entry = lower(stripBrackets(trim(list.substr(pos, end - pos))));
        pos = end + 1;
        if (entry.empty())
            continue;
        if (entry == "*")
            return true;
        if (hostIsIp) {
            if (entry == host)
                return true;
            continue;
        }
        // Example: entries "*.example.org", ".example.org" and "example.org" all become
        // "example.org" and match "example.org" and "api.example.org", but not "badexample.org",
        // since the suffix must begin with a dot.
        if (entry.starts_with("*."))
            entry.erase(0, 1);
        if (entry.starts_with("."))
            entry.erase(0, 1);
        if (host == entry || (host.size() > entry.size() && host.ends_with("." + entry)))
            return true;
    }
    return false;
}

std::string chooseProxy(const std::string &url, const std::string &proxyHost, int proxyPort)
{
    const auto parts = splitUrl(url);
    // An empty result means a direct connection; a loopback target never goes through a proxy.
    if (!parts || isLoopbackHost(parts->host))
        return {};
    // The lower-case variable wins whenever it is set and not blank.
    std::string noProxy = envValue("no_proxy");
    if (noProxy.empty())
        noProxy = envValue("NO_PROXY");
    // no_proxy is checked before the configured proxy, so it also exempts hosts from the program's
    // own proxy setting.
    if (matchesNoProxy(parts->host, noProxy))
        return {};
    const std::string host(trim(proxyHost));
    // A configured host whose port lies outside 1-65535 is ignored, and the environment is used
    // instead.
    if (!host.empty() && proxyPort > 0 && proxyPort <= 65535) {
        // A bare IPv6 proxy address gets brackets: "2001:db8::1" with port 8080 becomes
        // "[2001:db8::1]:8080".
        const bool v6 = host.find(':') != std::string::npos && !host.starts_with("[");
        return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(proxyPort);
    }
    static const char *const httpsNames[] = {"https_proxy", "HTTPS_PROXY"};
    static const char *const httpNames[] = {"http_proxy", "HTTP_PROXY"};
    // Only the target's scheme picks the variable, lower case before upper; its value goes to curl
    // as written.
    const auto &names = parts->scheme == "https" ? httpsNames : httpNames;
    for (const char *name : names) {
        std::string value = envValue(name);
        if (!value.empty())
            return value;
    }
    return {};
}

HttpResult httpSend(const HttpRequest &request)
{
    globalInit();
    const auto parts = splitUrl(request.url);
    if (!parts)
        // Without the query, which may carry values not meant for a message.
        return failed(HttpFailure::InvalidRequest, "invalid URL: " + request.url.substr(0, request.url.find('?')));
    if (parts->scheme != "http" && parts->scheme != "https")
        return failed(HttpFailure::InvalidRequest,
                      "unsupported URL scheme \"" + parts->scheme + "\" (" + parts->host + ")");
    // Appended to each later error text, so that a failure names the host without the path or
    // query.
    const std::string where = " (" + parts->host + ")";
    const bool https = parts->scheme == "https";

    Slist headers;
    for (const auto &h : request.headers) {
        // A name must be non-empty and free of colons, and neither name nor value may hold CR, LF
        // or NUL, so no caller value can add a header line.
        if (h.name.empty() || h.name.find(':') != std::string::npos || !validHeaderText(h.name) ||
            !validHeaderText(h.value))
            return failed(HttpFailure::InvalidRequest, "invalid request header \"" + h.name + "\"" + where);
        if (!append(headers, h.name + ": " + h.value))
            return failed(HttpFailure::Transfer, "out of memory" + where);
    }
    if (request.method == HttpMethod::Post) {
        if (!validHeaderText(request.contentType))
            return failed(HttpFailure::InvalidRequest, "invalid content type" + where);
        // An empty value removes curl's own default; "Expect:" avoids a
        // one-second wait for "100 Continue" on large bodies.
        const std::string type = request.contentType.empty() ? "Content-Type:" : "Content-Type: " + request.contentType;
        if (!append(headers, type) || !append(headers, "Expect:"))
            return failed(HttpFailure::Transfer, "out of memory" + where);
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return failed(HttpFailure::Transfer, "cannot start an HTTP transfer" + where);
    CURL *h = curl.get();

    HttpResult result;
    // The request's own CA file wins over the process default, which is read once here.
    Transfer transfer{&result, &request, request.caFile ? *request.caFile : defaultCaFile(), {}, {}};
    // curl writes its detailed error text here during perform; the buffer starts empty, so an
    // empty buffer afterwards means curl gave none.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for timeouts, which matters when transfers run on several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never continue an https transfer on plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // A maxRedirects of zero or below turns following off; a positive value caps the chain.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, request.maxRedirects);
    // Non-positive values fall back to 10 seconds for connecting and 60 seconds for the whole
    // transfer.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs > 0 ? request.connectTimeoutMs : 10000L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.timeoutMs > 0 ? request.timeoutMs : 60000L);
    if (request.stallTimeoutMs > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // A transfer slower than 1 byte per second for that many whole seconds fails; 2500 ms
        // gives 2 s, and anything under 1000 ms gives 1 s.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, request.stallTimeoutMs / 1000));
    }

    // Peer and host-name checks stay on and TLS below 1.2 is refused, for the server and for an
    // HTTPS proxy alike.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_PROXY_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!transfer.caFile.empty()) {
        // The system bundle comes from its parsed copy, with the extra file,
        // rather than from curl parsing it again for every transfer.
        const char *bundle = nullptr;
        // CURLINFO_CAINFO reports curl's built-in bundle path; clearing CAINFO leaves loading that
        // bundle to onSslContext.
        if (curl_easy_getinfo(h, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle) {
            transfer.bundle = bundle;
            curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
        }
        // A cached CA store from an earlier transfer would lack the extra file.
        curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &transfer);
        // TLS backends other than OpenSSL reject this option, and the request then fails before
        // connecting.
        if (curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, onSslContext) != CURLE_OK)
            return failed(HttpFailure::Tls, "an extra CA file needs curl with OpenSSL" + where);
    }

    // The proxy is chosen here (settings, environment, no_proxy, loopback);
    // an empty no-proxy list keeps curl from deciding again.
    result.usedProxy = chooseProxy(request.url, request.proxyHost, request.proxyPort);
    // An empty proxy string makes curl connect directly rather than read proxy environment
    // variables itself.
    curl_easy_setopt(h, CURLOPT_PROXY, result.usedProxy.c_str());
    curl_easy_setopt(h, CURLOPT_NOPROXY, "");
    // Credentials go only to a proxy that is actually used.
    if (!result.usedProxy.empty() && !request.proxyUser.empty()) {
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, request.proxyUser.c_str());
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str());
    }
    // The proxy's CONNECT reply stays out of the header callback, so headers and statusLine
    // describe the server's response.
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    switch (request.method) {
    case HttpMethod::Get:
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::Head:
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        break;
    case HttpMethod::Post:
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Setting the size explicitly sends a body containing NUL bytes whole; curl reads from the
        // request's own buffer, which lives for the whole call.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        break;
    }
    // The header list must outlive the transfer; `headers` is freed only when httpSend returns.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    // The progress callback is set only when the request has one, so onProgress never calls an
    // empty function.
    if (request.progress) {
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    }

    const CURLcode code = curl_easy_perform(h);
    char *effective = nullptr;
    // The last URL tried is kept even for a failed transfer, so a failed redirect still shows
    // where it led.
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        result.effectiveUrl = effective;
    if (code != CURLE_OK) {
        result.failure = classify(code);
        // curl's buffered message is more specific than the generic text for the code, so it is
        // used when present.
        std::string detail = errorBuffer[0] ? std::string(trim(errorBuffer)) : curl_easy_strerror(code);
        if (code == CURLE_UNSUPPORTED_PROTOCOL)
            detail = (https ? "redirect from https to a less safe address refused: "
                            : "redirect to an unsupported scheme refused: ") +
                     detail;
        else if (code == CURLE_SSL_CACERT_BADFILE && !transfer.caFile.empty())
            detail =
                "CA file cannot be read: " + (transfer.unreadable.empty() ? transfer.caFile : transfer.unreadable) +
                ": " + detail;
        result.errorText = detail + where;
        // Partial status, headers and body from a failed transfer are dropped, so callers see
        // either a complete response or none.
        result.status = 0;
        result.statusLine.clear();
        result.headers.clear();
        result.body.clear();
        return result;
    }
    // Reached for every completed transfer, 4xx and 5xx replies included, which count as no
    // failure.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    return result;
}

} // namespace platform
