/*
 * Rewrites a statement by splitting it into tokens, editing the token vector in place through
 * several passes, and joining it back to text. Blanks are tokens of their own, so nextSig and
 * prevSig skip them to find significant neighbours, and npos means there is none. Prefix and link
 * removal runs first; then a matching account call replaces the whole statement; otherwise the
 * NEXTVAL, SYSDATE and ROWNUM passes follow.
 */
#include "maker/server/DialectRewriter.h"

#include "maker/server/SqlTokens.h"

#include <optional>

namespace maker {

namespace {

using Tokens = std::vector<SqlToken>;
constexpr std::size_t npos = std::size_t(-1);

std::size_t nextSig(const Tokens &t, std::size_t i)
{
    for (std::size_t k = i + 1; k < t.size(); ++k) {
        if (t[k].kind != SqlToken::Space)
            return k;
    }
    return npos;
}

std::size_t prevSig(const Tokens &t, std::size_t i)
{
    for (std::size_t k = i; k-- > 0;) {
        if (t[k].kind != SqlToken::Space)
            return k;
    }
    return npos;
}

bool sigIs(const Tokens &t, std::size_t i, std::string_view punct)
{
    return i != npos && t[i].isPunct(punct);
}

// Removes tokens [from, to].
void eraseRange(Tokens &t, std::size_t from, std::size_t to)
{
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(to) + 1);
}

void dropLinksAndPrefixes(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Drops '@' with LINK_CHAIN and any blanks between them. The --i makes the next turn look
        // again at the token that moved into position i; at 0 the unsigned wrap and ++i give 0
        // again.
        if (t[i].isPunct("@")) {
            const std::size_t name = nextSig(t, i);
            if (name != npos && t[name].isWord("LINK_CHAIN")) {
                eraseRange(t, i, name);
                --i;
            }
            continue;
        }
        // A prefix goes with its dot only when a dot follows and none precedes, so "ASSYUSER.T"
        // becomes "T" while a name after a dot, as in "X.QEXWEB", stays.
        if (t[i].isWord("ASSYUSER") || t[i].isWord("QEXWEB") || t[i].isWord("BRIXO_CALCPRICE_PKG")) {
            const std::size_t dot = nextSig(t, i);
            const std::size_t before = prevSig(t, i);
            if (sigIs(t, dot, ".") && !sigIs(t, before, ".")) {
                eraseRange(t, i, dot);
                --i;
            }
        }
    }
}

void rewriteNextval(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != SqlToken::Word)
            continue;
        const std::size_t dot = nextSig(t, i);
        if (!sigIs(t, dot, "."))
            continue;
        const std::size_t nv = nextSig(t, dot);
        if (nv == npos || !t[nv].isWord("NEXTVAL"))
            continue;
        // The name is copied before the erase: "S.NEXTVAL" collapses into one word token
        // nextval('S'), keeping the name as it was spelled.
        const std::string name = t[i].text;
        eraseRange(t, i + 1, nv);
        t[i] = {SqlToken::Word, "nextval('" + name + "')"};
    }
}

void rewriteSysdate(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("SYSDATE"))
            continue;
        // SYSDATE followed by '(' is already a call, and one after '.' is a qualified name; both
        // stay as they are.
        if (sigIs(t, nextSig(t, i), "(") || sigIs(t, prevSig(t, i), "."))
            continue;
        t[i].text = "sysdate()";
    }
}

// The first token after the query level that holds position i: its closing
// parenthesis, a ';' at that level, or the end.
std::size_t endOfLevel(const Tokens &t, std::size_t i)
{
    int depth = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k].isPunct("("))
            ++depth;
        else if (t[k].isPunct(")")) {
            if (depth == 0)
                return k;
            --depth;
        } else if (t[k].isPunct(";") && depth == 0)
            return k;
    }
    return t.size();
}

bool rewriteOneRownum(Tokens &t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("ROWNUM"))
            continue;
        const std::size_t op = nextSig(t, i);
        const std::size_t num = nextSig(t, op);
        if (op == npos || num == npos || t[num].kind != SqlToken::Number)
            continue;
        // A number that stol cannot read, one too large for instance, leaves the condition
        // untouched.
        long n = 0;
        try {
            n = std::stol(t[num].text);
        } catch (...) {
            continue;
        }
        long limit = -1;
        // "= 1" gives 1, "<= 5" gives 5 and "< 5" gives 4. "= 2", any other operator and "< 0"
        // leave limit negative, so the condition stays; "< 1" gives LIMIT 0.
        if (t[op].isPunct("=") && n == 1)
            limit = 1;
        else if (t[op].isPunct("<="))
            limit = n;
        else if (t[op].isPunct("<"))
            limit = n - 1;
        if (limit < 0)
            continue;
        const std::size_t before = prevSig(t, i);
        const std::size_t after = nextSig(t, num);
        std::size_t from = npos, to = npos;
        // After AND, " AND ROWNUM op n" is erased. As the only WHERE condition, the whole "WHERE
        // ROWNUM op n" goes; as the first of several, "ROWNUM op n AND" goes and WHERE stays.
        // Other positions are left alone.
        if (before != npos && t[before].isWord("AND")) {
            from = before;
            to = num;
        } else if (before != npos && t[before].isWord("WHERE")) {
            if (after != npos && t[after].isWord("AND")) {
                from = i;
                to = after;
            } else if (after == npos || t[after].isPunct(")") || t[after].isPunct(";") || t[after].isWord("ORDER") ||
                       t[after].isWord("GROUP")) {
                from = before;
                to = num;
            }
        }
        if (from == npos)
            continue;
        // The blank before the span goes too, so "WHERE ROWNUM < 3 AND x = 1" ends as "WHERE x = 1
        // LIMIT 2".
        if (from > 0 && t[from - 1].kind == SqlToken::Space)
            --from;
        eraseRange(t, from, to);
        std::size_t end = endOfLevel(t, from);
        // Trailing blanks stay after the LIMIT.
        while (end > 0 && t[end - 1].kind == SqlToken::Space)
            --end;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(end), {SqlToken::Word, " LIMIT " + std::to_string(limit)});
        // One rewrite per call, because erasing and inserting shift the indices; the caller loops
        // until nothing more matches.
        return true;
    }
    return false;
}

// "SELECT ASSY_AUTH(a, b) [alias]" and nothing else: the two argument texts.
std::optional<std::pair<std::string, std::string>> assyAuthArguments(const Tokens &t)
{
    // Starting from npos begins at index 0, since npos + 1 wraps to zero.
    std::size_t k = nextSig(t, npos);
    if (k == npos || !t[k].isWord("SELECT"))
        return std::nullopt;
    k = nextSig(t, k);
    if (k == npos || !t[k].isWord("ASSY_AUTH"))
        return std::nullopt;
    k = nextSig(t, k);
    if (!sigIs(t, k, "("))
        return std::nullopt;
    std::string args[2];
    int arg = 0, depth = 0;
    // Splits the text at the one top-level comma. Nested parentheses and their commas stay inside
    // an argument, and blanks are kept.
    for (k = k + 1; k < t.size(); ++k) {
        if (t[k].isPunct("("))
            ++depth;
        else if (t[k].isPunct(")") && depth-- == 0)
            break;
        if (t[k].isPunct(",") && depth == 0) {
            if (++arg > 1)
                return std::nullopt;
            continue;
        }
        args[arg] += t[k].text;
    }
    // A call with no closing parenthesis, or with other than exactly two arguments, is no match.
    if (k >= t.size() || arg != 1)
        return std::nullopt;
    // Only an alias word and then an optional ';' may follow the call; anything else, FROM
    // included, is no match.
    k = nextSig(t, k);
    if (k != npos && t[k].kind == SqlToken::Word && !t[k].isWord("FROM"))
        k = nextSig(t, k); // an alias
    if (sigIs(t, k, ";"))
        k = nextSig(t, k);
    if (k != npos)
        return std::nullopt;
    return std::make_pair(args[0], args[1]);
}

} // namespace

std::string rewriteOracleSql(std::string_view sql)
{
    Tokens t = tokenizeSql(sql);
    // An open literal would swallow whatever a rewrite adds after it; SQLite
    // reports such a statement better as it stands.
    if (!t.empty() && t.back().unterminated)
        return std::string(sql);
    dropLinksAndPrefixes(t);
    // The arguments are inserted as sent, after prefix removal but before the other passes. The
    // left join on a one-row derived table yields a row even when no account matches, with status
    // '1'.
    if (const auto args = assyAuthArguments(t)) {
        return "SELECT CASE WHEN V.userCode IS NULL THEN '1' ELSE '0' END status, V.userCode userCode, "
               "V.ntvUserName ntvUserName, V.ntvDeptName ntvDeptName, V.ntvCustomerName1 ntvCustomerName1, "
               "V.TEL TEL, V.FAX FAX, V.EMAIL EMAIL, V.customerCode customerCode FROM (SELECT " +
               args->first + " AS LOGIN, zor_encrypt(" + args->second +
               ") AS PW) P LEFT JOIN ASSY_AUTH_V V ON V.LOGINID = P.LOGIN AND V.PASSWORD = P.PW LIMIT 1";
    }
    rewriteNextval(t);
    rewriteSysdate(t);
    while (rewriteOneRownum(t)) {
    }
    return joinTokens(t);
}

} // namespace maker
