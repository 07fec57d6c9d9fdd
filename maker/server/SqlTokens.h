#pragma once
// A lexical view of one SQL statement: enough to rewrite and mask it without
// ever touching the inside of a string literal.
#include <string>
#include <string_view>
#include <vector>

namespace maker {

struct SqlToken {
    enum Kind { Space, Word, Number, String, QuotedName, Punct };
    Kind kind;
    std::string text;
    bool unterminated = false; // a literal, quoted name or comment running to the end

    bool isWord(std::string_view upper) const; // letters compared without case
    bool isPunct(std::string_view p) const { return kind == Punct && text == p; }
};

// Never fails: an unterminated literal or comment runs to the end.
std::vector<SqlToken> tokenizeSql(std::string_view sql);

std::string joinTokens(const std::vector<SqlToken> &tokens);

} // namespace maker
