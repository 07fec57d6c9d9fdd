#pragma once
// The stored form of passwords: HMAC-SHA-256, under a secret of the data
// folder, of the password's SHA-256 (both as lower-case hex). A stored form
// read from the database is of no use with any other data folder. The
// secret lives in "account.key" beside the database, readable by its owner
// only, and is made at first start.
#include <string>
#include <string_view>

namespace maker {

// The key of the database file's folder (a fresh one for ":memory:").
// Makes the file when it is missing and the database is new; a missing key
// for a database that has keyed passwords, or a damaged key file, throws
// std::runtime_error.
std::string accountKeyFor(const std::string &databaseFile, bool databaseIsNew, bool databaseIsKeyed);

// What ZOR_ENCRYPT answers and NV_ACCOUNT_MST holds.
std::string zorEncrypt(std::string_view key, std::string_view password);

// The keyed form of a password stored as its plain SHA-256 by earlier
// versions of the stand-in.
std::string keyedFromUnsalted(std::string_view key, std::string_view sha256Hex);

} // namespace maker
