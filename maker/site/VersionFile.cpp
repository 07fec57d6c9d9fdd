/*
 * Serves the version file from disk at its fixed address. When the chosen file does not exist, an
 * ANSI-encoded default is written first.
 */
#include "maker/site/VersionFile.h"

#include "maker/site/StandInInstaller.h"
#include "platform/AnsiCodec.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace maker::site {

std::string defaultVersionText(int port)
{
    // The lines end in CRLF, and the installer line points at this server's own port on 127.0.0.1.
    return std::string(kStandInInstallerVersion) + "\r\n0\r\n最新のバージョンです。\r\nNewLogin=ON\r\nHTTPS=ON\r\n9999,https://127.0.0.1:" +
           std::to_string(port) + "/BRIXOW/Brixo_Upd1xx_243.exe\r\n";
}

std::string servedVersionFile(const SiteOptions &options)
{
    return options.versionFile.empty() ? options.dataDir + "/BRIXOWVerInfoV3.dat" : options.versionFile;
}

void addVersionFile(HttpRouter &router, SiteContext &site)
{
    // The default is written only when the file is missing, so a file already placed is left
    // untouched.
    if (!std::filesystem::exists(site.versionFile))
        std::ofstream(site.versionFile, std::ios::binary) << platform::ansi::encode(defaultVersionText(site.port));
    router.Get("/BRIXOW/BRIXOWVerInfoV3.dat", [&site](const httplib::Request &, httplib::Response &res) {
        // Read at each request so that a test can swap the file while running.
        std::ifstream in(site.versionFile, std::ios::binary);
        // A file removed after startup gives 404, not the default.
        if (!in) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // no-store keeps clients from reusing an older copy after the file is swapped.
        res.set_header("Cache-Control", "no-store");
        res.set_content(bytes.str(), "text/plain; charset=Shift_JIS");
    });
}

} // namespace maker::site
