#pragma once
// What every page handler of the site shares: the stand-in's database (used
// under the SQL service's lock), the browser sessions and the data folder.
#include "maker/server/LocalCertificates.h"
#include "maker/server/MakerDatabase.h"
#include "maker/site/SiteSessions.h"

#include <mutex>
#include <string>

namespace maker::site {

struct SiteOptions {
    std::string dataDir;
    std::string versionFile; // empty: BRIXOWVerInfoV3.dat in the data folder
};

struct SiteContext {
    MakerDatabase &db;
    std::mutex &dbMutex;
    CertificateFiles certs;
    std::string dataDir;
    std::string versionFile;
    int port = 0;
    SiteSessions sessions;
};

} // namespace maker::site
