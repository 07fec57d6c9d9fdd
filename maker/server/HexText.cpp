/*
 * Writes bytes as lower-case hex, two characters per byte, and prints bytes from OpenSSL's random
 * generator the same way.
 */
#include "maker/server/HexText.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace maker {

std::string hexText(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // The high nibble comes first, so byte 0xA5 gives "a5".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string randomHex(std::size_t count, const std::string &purpose)
{
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for " + purpose);
    // The result has 2 * count characters.
    return hexText(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

} // namespace maker
