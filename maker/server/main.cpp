// maker-server: the local stand-in of the maker's SQL server and web site.
//   maker-server --data DIR [--port N] [--time-limit SECONDS] [--max-request MIB] [--version-file FILE]
//   maker-server --data DIR admin COMMAND ...
// Port 0 picks a free port; the port in use is printed once listening.
#include "maker/server/AdminCommand.h"
#include "maker/server/MakerServer.h"
#include "maker/site/MakerSite.h"
#include "maker/site/VersionFile.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::cerr << "usage: maker-server --data DIR [--port N] [--time-limit SECONDS] [--max-request MIB] "
                 "[--version-file FILE]\n"
                 "       maker-server --data DIR admin COMMAND ...   (admin help: maker-server --data DIR admin)\n";
    return 2;
}

// A number option's value; false (with the reason on stderr) when it is no
// number or out of range.
bool readNumber(const char *option, const std::string &text, long min, long max, long &value)
{
    bool number = false;
    bool inRange = false;
    try {
        std::size_t used = 0;
        value = std::stol(text, &used);
        number = used == text.size();
        inRange = value >= min && value <= max;
    } catch (const std::out_of_range &) {
        number = true;
    } catch (const std::invalid_argument &) {
    }
    if (!number)
        std::cerr << "maker-server: " << option << " \"" << text << "\" is not a number\n";
    else if (!inRange)
        std::cerr << "maker-server: " << option << " " << text << " is out of range (" << min << " to " << max << ")\n";
    return number && inRange;
}

} // namespace

int main(int argc, char **argv)
{
    // A request's rows, row streams and zlib's buffers take a few megabytes;
    // glibc would hand them back after every request and fault them in again
    // on the next one, which costs more than the query itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    maker::MakerServer::Options options;
    maker::site::SiteOptions siteOptions;
    std::vector<std::string> admin;
    bool adminMode = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long n = 0;
        if (adminMode) {
            admin.push_back(arg);
        } else if (arg == "admin") {
            adminMode = true;
        } else if (i + 1 < argc && arg == "--data") {
            options.dataDir = argv[++i];
        } else if (i + 1 < argc && arg == "--version-file") {
            siteOptions.versionFile = argv[++i];
        } else if (i + 1 < argc && arg == "--port") {
            if (!readNumber("--port", argv[++i], 0, 65535, n))
                return usage();
            options.port = static_cast<int>(n);
        } else if (i + 1 < argc && arg == "--time-limit") {
            if (!readNumber("--time-limit", argv[++i], 1, 3600, n))
                return usage();
            options.timeLimit = std::chrono::seconds(n);
        } else if (i + 1 < argc && arg == "--max-request") {
            if (!readNumber("--max-request", argv[++i], 1, 4096, n))
                return usage();
            options.maxRequestBytes = static_cast<std::size_t>(n) << 20;
        } else {
            return usage();
        }
    }
    if (options.dataDir.empty())
        return usage();

    try {
        siteOptions.dataDir = options.dataDir;
        if (adminMode) {
            maker::MakerDatabase db(options.dataDir + "/maker.sqlite3");
            return maker::runAdminCommand(db, admin, std::cin, std::cout, std::cerr,
                                          maker::site::servedVersionFile(siteOptions));
        }
        // Signals wait for the main thread; every other thread is born with
        // them blocked.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        maker::MakerServer server(options);
        maker::site::MakerSite site(server, siteOptions);
        server.start();
        std::cout << "maker-server: listening on 127.0.0.1:" << server.port() << " (HTTP and HTTPS); CA "
                  << server.certificates().caCert << std::endl;
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "maker-server: " << e.what() << "\n";
        return 1;
    }
}
