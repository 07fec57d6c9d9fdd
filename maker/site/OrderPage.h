#pragma once
// The order page (PAGEID=32): the uploaded lines of one order number for
// the customer's confirmation, shown only to the customer who owns them.
#include "maker/site/SiteContext.h"

#include <httplib.h>

namespace maker::site {

void serveOrderPage(SiteContext &site, const httplib::Request &req, httplib::Response &res);

// Without a session: the login form, which comes back to this address.
void serveLoginFirst(const httplib::Request &req, httplib::Response &res);

} // namespace maker::site
