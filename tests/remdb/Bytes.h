#pragma once
// Literal byte fixtures: text pieces and single bytes joined in order.
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace testbytes {

using Piece = std::variant<std::string_view, int>;

inline std::string bytes(std::initializer_list<Piece> pieces)
{
    std::string out;
    for (const Piece &p : pieces) {
        if (const auto *s = std::get_if<std::string_view>(&p))
            out += *s;
        else
            out += static_cast<char>(std::get<int>(p));
    }
    return out;
}

} // namespace testbytes
