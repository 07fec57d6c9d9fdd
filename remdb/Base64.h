#pragma once
// Base64 as the Remdb0 peers write it: RFC 4648 alphabet with "=" padding and
// no line breaks.
#include <string>
#include <string_view>

namespace remdb {

std::string base64Encode(std::string_view bytes);

// The client's decoder: only the length is checked ("Base64: Incorrect string
// format"); a character outside the alphabet counts as "/".
std::string base64Decode(std::string_view text);

// For bytes a peer sends to be stored: every character must belong to the
// alphabet and padding may only end the text; throws CodecError naming the
// fault otherwise.
std::string base64DecodeStrict(std::string_view text);

} // namespace remdb
