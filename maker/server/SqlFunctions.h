#pragma once
// The Oracle functions the programs call, as SQL functions of the stand-in's
// connection: sysdate, to_char, to_date, nvl, zor_encrypt and brixopcalc.
// (nextval needs the database's sequences and lives with it.)
#include <string>

struct sqlite3;

namespace maker {

// accountKey: the secret of the stored password form (AccountKey.h); it
// must outlive the connection.
void registerOracleFunctions(sqlite3 *db, const std::string &accountKey);

} // namespace maker
