#pragma once
// The stand-in of the maker's installer, offered at the update address: a
// shell script that installs nothing and appends one line to a record in the
// user's data folder, so that the whole update road can be followed.
#include <string>

namespace maker::site {

// The version the stand-in installer says it installs.
inline constexpr const char *kStandInInstallerVersion = "2000";

// The script's text.
std::string standInInstaller();

// The record it appends to below the user's data folder ($XDG_DATA_HOME, or
// ~/.local/share): one line "version=<version> program=<path>" a run.
std::string standInInstallerRecord(const std::string &dataHome);

} // namespace maker::site
