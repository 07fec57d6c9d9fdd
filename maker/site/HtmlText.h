#pragma once
// Small pieces of the site's HTML: every value from a request or the
// database goes through escapeHtml before it is shown.
#include <httplib.h>

#include <string>
#include <string_view>

namespace maker::site {

std::string escapeHtml(std::string_view text);
std::string urlEncode(std::string_view text);

// A whole UTF-8 page; title is escaped, body is HTML as given.
std::string htmlPage(std::string_view title, std::string_view body);
void sendPage(httplib::Response &res, std::string_view title, std::string_view body, int status = 200);

// The request's path and query as the browser sent it.
std::string requestTarget(const httplib::Request &req);

// A request parameter (query or form) or empty.
std::string param(const httplib::Request &req, const char *name);

} // namespace maker::site
