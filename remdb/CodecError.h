#pragma once
#include <stdexcept>

namespace remdb {

// A damaged or unreadable wire value: a stream, a block or a Base64 text.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace remdb
