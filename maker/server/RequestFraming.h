#pragma once
// Whether a request says plainly where its body ends. A request that does
// not is refused before its body is read, and its connection ends: what
// follows it in the stream is no request of its own.
#include <httplib.h>

#include <string>

namespace maker {

struct FramingProblem {
    int status = 0;      // 0: the request is framed well
    std::string message; // in words a client's user can act on
};

FramingProblem framingProblem(const httplib::Request &req);

} // namespace maker
