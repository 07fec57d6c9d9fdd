#pragma once
// The body of a Query request: the system id's name, then for every
// statement one byte 0x08 and the statement, all in CP932.
#include <string>
#include <string_view>
#include <vector>

namespace maker {

struct QueryRequest {
    std::string systemId;
    std::vector<std::string> statements; // UTF-8, empty lines left out
};

// Throws RequestError naming the problem: a body that is not CP932 text, or
// a system id this server does not serve.
QueryRequest parseQueryBody(std::string_view body);

} // namespace maker
