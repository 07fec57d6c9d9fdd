#pragma once
// The tables a client of the SQL service may write, and how: what the
// programs' own statements and uploads write, and nothing else. Every other
// table (the accounts, users and customers among them) is written only by
// the server itself and the administration command. A statement that a
// program newly sends adds its row here.
#include <string_view>

namespace maker {

enum class ClientWrite { Insert, Update, Delete };

// table: as the statement names it, in any letter case.
bool clientMayWrite(std::string_view table, ClientWrite write);

} // namespace maker
