#pragma once
// Tokens of a formula, by longest match and, at equal length, by the earlier
// rule: binary "1,0,1b", hexadecimal "1Fh", "0x1F", octal "017", decimal
// "1.5e3" / ".5", identifiers, and any other character as itself. Blanks are
// skipped; a tab or line feed is a token of its own (and so a syntax error).
#include <string_view>

namespace formula {

enum class TokenKind { End, Number, Identifier, Char };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text; // as written; empty at the end of input
    double value = 0;      // numbers
};

class Lexer {
public:
    explicit Lexer(std::string_view input) : in_(input) {}
    // The next token; throws FormulaError when a decimal number overflows.
    Token next();

private:
    std::string_view in_;
    std::size_t pos_ = 0;
};

} // namespace formula
