#pragma once
// Browser sessions of the site: a random token in the cookie "BRIXOSID"
// names the logged-in account. Kept in memory; the oldest sessions go when
// there are too many.
#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace maker::site {

struct SiteAccount {
    std::string loginId;
    std::string userCode;     // NV_USER_MST.USER_CODE, the customer number
    std::string customerCode; // NV_USER_MST.CUSTOMER_CODE
    std::string userName;
    bool administrator = false;
};

class SiteSessions {
public:
    static constexpr const char *kCookie = "BRIXOSID";
    static constexpr std::size_t kMaxSessions = 1000;

    // Starts a session and returns its token.
    std::string start(const SiteAccount &account);
    // The account of the request's session cookie, if any.
    std::optional<SiteAccount> find(const httplib::Request &req) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, SiteAccount> sessions_;
    std::deque<std::string> order_;
};

// "Set-Cookie" value for a token.
std::string sessionCookie(const std::string &token);

} // namespace maker::site
