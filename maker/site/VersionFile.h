#pragma once
// The maker's version file, served byte for byte from a file that tests and
// scripts/run choose; a default offering no newer version is written when
// the file is missing.
#include "maker/server/NetworkFront.h"
#include "maker/site/SiteContext.h"

namespace maker::site {

// Lines of the default file (UTF-8); the installer address names this port.
std::string defaultVersionText(int port);

// The file the site serves: the options' own, else BRIXOWVerInfoV3.dat in
// the data folder.
std::string servedVersionFile(const SiteOptions &options);

void addVersionFile(HttpRouter &router, SiteContext &site);

} // namespace maker::site
