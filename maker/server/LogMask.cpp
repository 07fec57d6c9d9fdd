/*
 * Tokenizes the SQL, replaces each string literal that is an argument of ASSY_AUTH or ZOR_ENCRYPT,
 * or that follows PASSWORD and "=", with '***', and joins the tokens again.
 */
#include "maker/server/LogMask.h"

#include "maker/server/SqlTokens.h"

namespace maker {

std::string maskSecrets(std::string_view sql)
{
    std::vector<SqlToken> t = tokenizeSql(sql);
    // Depth of the parentheses of a secret-taking call, or -1 outside one.
    int secretDepth = -1, depth = 0;
    bool afterPassword = false; // PASSWORD seen, waiting for "=" and a literal
    bool afterEquals = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        SqlToken &tok = t[i];
        if (tok.kind == SqlToken::Space)
            continue;
        if (tok.isPunct("(")) {
            ++depth;
        } else if (tok.isPunct(")")) {
            if (depth-- == secretDepth)
                secretDepth = -1;
        } else if (tok.isWord("ASSY_AUTH") || tok.isWord("ZOR_ENCRYPT")) {
            // Nested calls keep the outer depth, so ASSY_AUTH('a', f('b')) masks both literals and
            // the masking ends at its own closing parenthesis.
            if (secretDepth < 0)
                secretDepth = depth + 1;
        } else if (tok.kind == SqlToken::String) {
            if (secretDepth >= 0 || afterEquals)
                tok.text = "'***'";
        }
        // Computed after each non-blank token, so only a literal directly after PASSWORD and "="
        // is masked.
        afterEquals = afterPassword && (tok.isPunct("=") || tok.isPunct("=="));
        afterPassword = tok.isWord("PASSWORD");
    }
    return joinTokens(t);
}

} // namespace maker
