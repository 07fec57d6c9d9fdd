/*
 * Decides whether an HTTP request's headers frame its body without ambiguity, returning the status
 * and message of the first problem found, or status 0. The checks run in order: duplicate or
 * malformed Content-Length, duplicate or non-chunked Transfer-Encoding, both headers at once, then
 * whether the method's use of a body matches what the headers declare.
 */
#include "maker/server/RequestFraming.h"

#include "remdb/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace maker {

namespace {

bool isByteCount(const std::string &text)
{
    // Up to 18 digits: any such count fits a 64-bit size without overflow.
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

FramingProblem framingProblem(const httplib::Request &req)
{
    const std::size_t lengths = req.headers.count("Content-Length");
    const std::size_t encodings = req.headers.count("Transfer-Encoding");
    const std::string length = req.get_header_value("Content-Length");
    const std::string encoding = req.get_header_value("Transfer-Encoding");
    if (lengths > 1)
        return {400, "the request has more than one Content-Length header"};
    if (lengths == 1 && !isByteCount(length))
        return {400, "the request's Content-Length \"" + length.substr(0, 40) + "\" is not a byte count"};
    if (encodings > 1 || (encodings == 1 && !remdb::sameText(encoding, "chunked")))
        return {400, "the request's Transfer-Encoding \"" + encoding.substr(0, 40) + "\" is not supported"};
    if (lengths == 1 && encodings == 1)
        return {400, "the request has both a Content-Length and a Transfer-Encoding"};
    // A Content-Length made only of zeros, such as "000", declares no body; a chunked encoding
    // always counts as one.
    const bool hasBody = encodings == 1 || (lengths == 1 && length.find_first_not_of('0') != std::string::npos);
    const bool readsBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
    if (readsBody && lengths == 0 && encodings == 0)
        return {411, "the request does not say how long its body is (no Content-Length)"};
    // DELETE may carry a body or not; GET and other methods outside POST, PUT and PATCH are
    // refused only when they declare one.
    if (!readsBody && req.method != "DELETE" && hasBody)
        return {400, "a " + req.method.substr(0, 10) + " request carries no body"};
    return {};
}

} // namespace maker
