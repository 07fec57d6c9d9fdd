/*
 * Finds the proxy the clients use. ReadSystemProxy copies the replaceable source under a mutex and
 * asks it for the user level, then the machine level. It returns the first setting that
 * parseProxySetting turns into a host and a nonzero port. With no source set, defaultProxySetting
 * reads the first nonempty of four environment variables, or the first line of proxy.conf.
 */
#include "remdb/SystemProxy.h"

#include "BuildConfig.h"
#include "remdb/AsciiText.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace remdb {

namespace {

std::mutex g_mutex;
ProxySource g_source;

std::string env(const char *name)
{
    const char *v = std::getenv(name);
    // An unset variable and an empty one both count as no setting.
    return v ? v : "";
}

} // namespace

std::string defaultProxySetting(ProxyLevel level)
{
    if (level == ProxyLevel::User) {
        // The https variables are tried before the http ones, lower case before upper case.
        for (const char *name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
            std::string v = env(name);
            if (!v.empty())
                return v;
        }
        return {};
    }
    // A missing file leaves the line empty, so the machine level then gives no setting.
    std::ifstream in(std::string(buildconfig::kMachineStoreDir) + "/proxy.conf");
    std::string line;
    std::getline(in, line);
    return std::string(trimmed(line));
}

void setProxySource(ProxySource source)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

bool parseProxySetting(std::string text, std::string &host, int &port)
{
    // Only the first "http=" is removed: "http=p:8080" becomes "p:8080".
    if (const std::size_t at = text.find("http="); at != std::string::npos)
        text.erase(at, 5);
    if (const std::size_t scheme = text.find("://"); scheme != std::string::npos)
        text.erase(0, scheme + 3);
    while (!text.empty() && (text.back() == '/' || static_cast<unsigned char>(text.back()) <= ' '))
        text.pop_back();
    const std::size_t colon = text.find(':');
    const std::string_view rest(text);
    host = std::string(trimmed(rest.substr(0, colon)));
    port = 0;
    if (colon != std::string::npos) {
        const std::string_view digits = trimmed(rest.substr(colon + 1));
        int n = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The digits must form the whole text and lie in 1 to 65535; "p:abc" or "p:0" leave port
        // 0, and the result is false.
        if (ec == std::errc() && end == digits.data() + digits.size() && n > 0 && n <= 65535)
            port = n;
    }
    return !host.empty() && port != 0;
}

bool ReadSystemProxy(std::string &host, int &port)
{
    ProxySource source;
    {
        std::lock_guard lock(g_mutex);
        // The source is copied so it runs without holding the mutex.
        source = g_source;
    }
    if (!source)
        source = defaultProxySetting;
    for (ProxyLevel level : {ProxyLevel::User, ProxyLevel::Machine}) {
        try {
            if (parseProxySetting(source(level), host, port))
                return true;
        } catch (const std::exception &) {
            // an unreadable setting counts as none
        }
    }
    // A level that gave a host without a port still ends here with both outputs cleared.
    host.clear();
    port = 0;
    return false;
}

} // namespace remdb
