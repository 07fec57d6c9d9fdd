/*
 * Provides Oracle functions as SQLite scalar functions on one connection. Each callback reads its
 * arguments as text or numbers, hands them to the date, price or account-key helpers, and turns a
 * thrown exception into an SQL error prefixed with the function's name. DATE values are Julian-day
 * numbers; a NULL argument, and for TO_DATE also empty text, gives NULL.
 */
#include "maker/server/SqlFunctions.h"

#include "maker/server/AccountKey.h"
#include "maker/server/OracleDate.h"
#include "maker/server/PriceRule.h"

#include <sqlite3.h>

#include <stdexcept>

namespace maker {

namespace {

std::string_view textArg(sqlite3_value *v)
{
    // The text is fetched before its byte count so the count is that of the returned text; a null
    // pointer becomes an empty view.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

void resultText(sqlite3_context *ctx, const std::string &s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the temporary string goes away.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const std::string &s)
{
    sqlite3_result_error(ctx, s.data(), static_cast<int>(s.size()));
}

// A DATE argument: a Julian day, or a date written as text.
bool dateArg(sqlite3_context *ctx, sqlite3_value *v, const char *fn, double &jd)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        // Numbers are taken as Julian days as they stand; any other value must parse as date text.
        jd = sqlite3_value_double(v);
        return true;
    }
    if (const auto parsed = parseDateText(textArg(v))) {
        jd = *parsed;
        return true;
    }
    resultError(ctx, std::string(fn) + ": '" + std::string(textArg(v)) + "' is not a date");
    return false;
}

void sysdateFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_double(ctx, julianNow());
}

void toCharFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        // With one argument the value is returned unchanged, whatever its type.
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double jd = 0;
    if (!dateArg(ctx, argv[0], "TO_CHAR", jd))
        return;
    try {
        resultText(ctx, formatOracleDate(jd, textArg(argv[1])));
    } catch (const std::invalid_argument &e) {
        resultError(ctx, std::string("TO_CHAR: ") + e.what());
    }
}

void toDateFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Empty text gives NULL rather than a parse error, in line with nvl's treatment of ''.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || textArg(argv[0]).empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        sqlite3_result_double(ctx, parseOracleDate(textArg(argv[0]), textArg(argv[1])));
    } catch (const std::invalid_argument &e) {
        resultError(ctx, std::string("TO_DATE: ") + e.what());
    }
}

// Oracle holds '' as NULL, so both give the second argument.
void nvlFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const bool missing = sqlite3_value_type(argv[0]) == SQLITE_NULL ||
                         (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 0);
    sqlite3_result_value(ctx, missing ? argv[1] : argv[0]);
}

void zorEncryptFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        // The user data is the account-key pointer given at registration.
        const auto *key = static_cast<const std::string *>(sqlite3_user_data(ctx));
        resultText(ctx, zorEncrypt(*key, textArg(argv[0])));
    } catch (const std::exception &e) {
        resultError(ctx, std::string("ZOR_ENCRYPT: ") + e.what());
    }
}

void brixopcalcFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The third argument is not read; the fourth selects the INI or TXT answer.
    resultText(ctx, priceFunctionAnswer(textArg(argv[0]), textArg(argv[1]), textArg(argv[3])));
}

} // namespace

void registerOracleFunctions(sqlite3 *db, const std::string &accountKey)
{
    struct Fn {
        const char *name;
        int argc;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        bool deterministic;
    };
    // to_char appears twice because SQLite registers a function per name and argument count.
    // sysdate and brixopcalc both use the current time, so they are not flagged deterministic and
    // SQLite will not reuse a single call's result.
    static constexpr Fn kFunctions[] = {
        {"sysdate", 0, sysdateFn, false},       {"to_char", 1, toCharFn, true}, {"to_char", 2, toCharFn, true},
        {"to_date", 2, toDateFn, false},        {"nvl", 2, nvlFn, true},        {"zor_encrypt", 1, zorEncryptFn, true},
        {"brixopcalc", 4, brixopcalcFn, false},
    };
    for (const Fn &f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Only zor_encrypt receives the key; the const_cast is needed because SQLite takes a plain
        // void pointer.
        void *data = f.fn == zorEncryptFn ? const_cast<std::string *>(&accountKey) : nullptr;
        if (sqlite3_create_function(db, f.name, f.argc, flags, data, f.fn, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot register SQL function ") + f.name);
    }
}

} // namespace maker
