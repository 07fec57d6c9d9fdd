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

inline bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    // Names are short and usually given as the server sends them: words that
    // are equal as they stand are skipped whole, without a call to memcmp.
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t x, y;
        std::memcpy(&x, a.data() + i, 4);
        std::memcpy(&y, b.data() + i, 4);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace remdb
