/*
 * Splits SQL text into tokens that cover every byte exactly once, so joinTokens(tokenizeSql(s))
 * gives back s. Comments count as space, and quoted text runs to its matching quote with doubled
 * quotes kept inside. A rewriter can therefore change words and punctuation without touching
 * literals.
 */
#include "maker/server/SqlTokens.h"

#include <cctype>

namespace maker {

namespace {

bool isWordStart(unsigned char c)
{
    // Bytes from 0x80 up count as letters, so multi-byte UTF-8 characters stay inside words.
    return std::isalpha(c) || c == '_' || c >= 0x80;
}

bool isWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

} // namespace

bool SqlToken::isWord(std::string_view upper) const
{
    // upper must already be in capitals, because only the token's letters are raised before
    // comparing.
    if (kind != Word || text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i])
            return false;
    }
    return true;
}

std::vector<SqlToken> tokenizeSql(std::string_view sql)
{
    std::vector<SqlToken> tokens;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto push = [&](SqlToken::Kind kind, std::size_t from) {
        tokens.push_back({kind, std::string(sql.substr(from, i - from))});
    };
    while (i < n) {
        const std::size_t from = i;
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(sql[i])))
                ++i;
            push(SqlToken::Space, from);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // The newline itself is left for the following Space token.
            while (i < n && sql[i] != '\n')
                ++i;
            push(SqlToken::Space, from);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            // An unclosed comment takes in the rest of the text and is flagged unterminated.
            i = end == std::string_view::npos ? n : end + 2;
            push(SqlToken::Space, from);
            tokens.back().unterminated = end == std::string_view::npos;
        } else if (c == '\'' || c == '"') {
            ++i;
            bool closed = false;
            for (;;) {
                if (i >= n)
                    break;
                if (static_cast<unsigned char>(sql[i]) == c) {
                    // A doubled quote stands for one quote, so 'it''s' is a single String token.
                    if (i + 1 < n && static_cast<unsigned char>(sql[i + 1]) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            push(c == '\'' ? SqlToken::String : SqlToken::QuotedName, from);
            tokens.back().unterminated = !closed;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            // Letters and dots are taken greedily, so 1e5 and 1.2.3 each form one Number token.
            while (i < n && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '.'))
                ++i;
            push(SqlToken::Number, from);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(static_cast<unsigned char>(sql[i])))
                ++i;
            push(SqlToken::Word, from);
        } else {
            // A listed two-character operator is taken whole; any other byte becomes a
            // one-character Punct token.
            static constexpr std::string_view kTwo[] = {"<=", ">=", "<>", "!=", "||", "=="};
            ++i;
            for (std::string_view two : kTwo) {
                if (sql.substr(from, 2) == two) {
                    i = from + 2;
                    break;
                }
            }
            push(SqlToken::Punct, from);
        }
    }
    return tokens;
}

std::string joinTokens(const std::vector<SqlToken> &tokens)
{
    std::string out;
    for (const SqlToken &t : tokens)
        out += t.text;
    return out;
}

} // namespace maker
