#pragma once
// Bytes as lower-case hex, and random hex for keys and tokens.
#include <cstddef>
#include <string>
#include <string_view>

namespace maker {

std::string hexText(std::string_view bytes);

// Hex of count random bytes; throws std::runtime_error naming what they
// were for when the system gives none.
std::string randomHex(std::size_t count, const std::string &purpose);

} // namespace maker
