#pragma once
// Names and header texts of the wire are ASCII: trimmed of blanks and
// control bytes, compared without letter case and without a locale.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace remdb {

inline std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

inline char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

namespace detail {

template <class T> inline T loadAt(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Equal as they stand: the first and last words, which overlap, so that
// names up to 16 bytes take no loop.
inline bool sameBytes(const char *a, const char *b, std::size_t n)
{
    if (n < 4)
        return n == 0 || ((a[0] ^ b[0]) | (a[n / 2] ^ b[n / 2]) | (a[n - 1] ^ b[n - 1])) == 0;
    if (n >= 8) {
        const std::size_t last = n > 16 ? 8 : n - 8;
        return ((loadAt<std::uint64_t>(a) ^ loadAt<std::uint64_t>(b)) |
                (loadAt<std::uint64_t>(a + last) ^ loadAt<std::uint64_t>(b + last))) == 0 &&
               (n <= 16 || std::memcmp(a + 16, b + 16, n - 16) == 0);
    }
    return ((loadAt<std::uint32_t>(a) ^ loadAt<std::uint32_t>(b)) |
            (loadAt<std::uint32_t>(a + n - 4) ^ loadAt<std::uint32_t>(b + n - 4))) == 0;
}

} // namespace detail

inline bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    // Names are usually given as the server sends them: those equal as they
    // stand are taken without a loop or a call to memcmp.
    if (detail::sameBytes(a.data(), b.data(), n))
        return true;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace remdb
