#pragma once
// The online ordering login: customer login and relogin pages, the
// administrator pages, the top pages they lead to and the control page.
#include "maker/server/NetworkFront.h"
#include "maker/site/SiteContext.h"

#include <optional>
#include <string>

namespace maker::site {

void addLoginPages(HttpRouter &router, SiteContext &site);

// The account whose login ID and password are right, if any.
std::optional<SiteAccount> checkAccount(SiteContext &site, const std::string &loginId, const std::string &password);

// The login form; its submit goes to action and then on to okUrl.
std::string loginForm(const std::string &action);

// True when the address may follow a login: a path on this site or an
// address on a loopback host.
bool isAllowedRedirect(const std::string &url);

} // namespace maker::site
