/*
 * Keeps logged-in accounts in memory under random tokens. A queue of tokens in creation order caps
 * the count at kMaxSessions by dropping the oldest first. find reads the token from the request's
 * Cookie headers and returns the account by value, under the same mutex that start uses.
 */
#include "maker/site/SiteSessions.h"

#include "maker/server/HexText.h"

namespace maker::site {

namespace {

std::string newToken()
{
    return randomHex(24, "a session");
}

std::string cookieValue(const std::string &header, const std::string &name)
{
    std::size_t pos = 0;
    // Splits the header at semicolons, trims leading spaces and matches the exact name followed by
    // '='. In "a=1; BRIXOSID=ff" this returns "ff", while "BRIXOSIDX=1" does not match.
    while (pos < header.size()) {
        std::size_t end = header.find(';', pos);
        if (end == std::string::npos)
            end = header.size();
        std::string part = header.substr(pos, end - pos);
        const std::size_t first = part.find_first_not_of(' ');
        part = first == std::string::npos ? std::string() : part.substr(first);
        if (part.size() > name.size() && part.compare(0, name.size(), name) == 0 && part[name.size()] == '=')
            return part.substr(name.size() + 1);
        pos = end + 1;
    }
    return {};
}

} // namespace

std::string SiteSessions::start(const SiteAccount &account)
{
    // The token is made before the lock is taken, so generating it stays outside the critical
    // section.
    const std::string token = newToken();
    std::lock_guard lock(mutex_);
    sessions_[token] = account;
    order_.push_back(token);
    // With kMaxSessions at 1000, the 1001st login drops the oldest token.
    while (order_.size() > kMaxSessions) {
        sessions_.erase(order_.front());
        order_.pop_front();
    }
    return token;
}

std::optional<SiteAccount> SiteSessions::find(const httplib::Request &req) const
{
    const auto range = req.headers.equal_range("Cookie");
    std::lock_guard lock(mutex_);
    for (auto it = range.first; it != range.second; ++it) {
        const std::string token = cookieValue(it->second, kCookie);
        const auto found = sessions_.find(token);
        // An empty token is skipped, so a request without the cookie never matches. Each Cookie
        // header is tried in turn.
        if (!token.empty() && found != sessions_.end())
            return found->second;
    }
    return std::nullopt;
}

std::string sessionCookie(const std::string &token)
{
    return std::string(SiteSessions::kCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Lax";
}

} // namespace maker::site
