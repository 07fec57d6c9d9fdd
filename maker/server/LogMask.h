#pragma once
// Request log lines never show passwords: the literal arguments of ASSY_AUTH
// and ZOR_ENCRYPT and the literal compared with PASSWORD become '***'.
#include <string>
#include <string_view>

namespace maker {

std::string maskSecrets(std::string_view sql);

} // namespace maker
