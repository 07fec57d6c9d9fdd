#pragma once
// The Oracle functions the programs call, as SQL functions of the stand-in's
// connection: sysdate, to_char, to_date, nvl, zor_encrypt and brixopcalc.
// (nextval needs the database's sequences and lives with it.)
#include <string>
#include <string_view>

struct sqlite3;

namespace maker {

void registerOracleFunctions(sqlite3 *db);

// The stored form of a password: lower-case hex of its SHA-256.
std::string zorEncrypt(std::string_view password);

} // namespace maker
