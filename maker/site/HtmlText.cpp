/*
 * Shared helpers for building and sending the site's pages. They escape and URL-encode values,
 * wrap a body into a complete page, and read request parameters and the request target.
 */
#include "maker/site/HtmlText.h"

namespace maker::site {

// Replaces the five characters that can end text or a quoted attribute, so the output fits both
// places. Every other byte, UTF-8 included, passes through.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Keeps only the RFC 3986 unreserved characters. Every other byte becomes %XX in upper-case hex,
// e.g. "a b/c" becomes "a%20b%2Fc".
std::string urlEncode(std::string_view text)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string htmlPage(std::string_view title, std::string_view body)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"UTF-8\"><title>";
    page += escapeHtml(title);
    page += "</title></head>\n<body>\n";
    page += body;
    page += "\n</body></html>\n";
    return page;
}

void sendPage(httplib::Response &res, std::string_view title, std::string_view body, int status)
{
    res.status = status;
    // no-store keeps browsers from showing a stored copy of a form or result.
    res.set_header("Cache-Control", "no-store");
    res.set_content(htmlPage(title, body), "text/html; charset=UTF-8");
}

std::string requestTarget(const httplib::Request &req)
{
    // Without a raw target, only the path is returned and the query string is dropped.
    return req.target.empty() ? req.path : req.target;
}

std::string param(const httplib::Request &req, const char *name)
{
    // For a repeated parameter, only the first value is returned.
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

} // namespace maker::site
