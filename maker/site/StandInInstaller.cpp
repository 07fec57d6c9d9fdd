#include "maker/site/StandInInstaller.h"

namespace maker::site {

namespace {

constexpr const char *kRecord = "/NOVARI CORP/Installer/runs.log";

} // namespace

std::string standInInstaller()
{
    // A relative or empty XDG_DATA_HOME falls back to $HOME/.local/share. The version and the
    // script's own path, $0, are appended as one line.
    return std::string("#!/bin/sh\n"
                       "# Brixo stand-in installer: installs nothing, records that it ran.\n"
                       "set -eu\n"
                       "data=\"${XDG_DATA_HOME:-}\"\n"
                       "case \"$data\" in /*) ;; *) data=\"$HOME/.local/share\" ;; esac\n"
                       "record=\"$data") +
           kRecord +
           "\"\n"
           "mkdir -p \"$(dirname \"$record\")\"\n"
           "printf 'version=%s program=%s\\n' '" +
           kStandInInstallerVersion + "' \"$0\" >>\"$record\"\n";
}

std::string standInInstallerRecord(const std::string &dataHome)
{
    return dataHome + kRecord;
}

} // namespace maker::site
