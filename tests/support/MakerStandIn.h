#pragma once
// The maker's server and site in-process on a free loopback port, with a
// data folder of their own. Header only: the test programs that use it link
// the stand-in (maker_site).
#include "maker/server/AdminCommand.h"
#include "maker/server/MakerServer.h"
#include "maker/site/MakerSite.h"
#include "shared/sql/RemoteSql.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestSupport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// The resolver's old names (arpa/nameser.h, through the HTTP server) make
// STATUS a macro, and records of the programs have a field of that name.
#undef STATUS

namespace testsupport {

class MakerStandIn {
public:
    MakerStandIn()
    {
        maker::MakerServer::Options options;
        options.dataDir = freshFolder("maker").toStdString();
        server_ = std::make_unique<maker::MakerServer>(options);
        maker::site::SiteOptions siteOptions;
        siteOptions.dataDir = options.dataDir;
        site_ = std::make_unique<maker::site::MakerSite>(*server_, siteOptions);
        server_->start();
    }
    ~MakerStandIn() { server_->stop(); }
    MakerStandIn(const MakerStandIn &) = delete;
    MakerStandIn &operator=(const MakerStandIn &) = delete;

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_->port()); }
    QString caFile() const { return QString::fromStdString(server_->certificates().caCert); }
    // The stand-in as a program's servers: SQL, site and version file.
    ServerAddresses addresses() const
    {
        return {host(), host(), QStringLiteral("https://") + host() + QStringLiteral("/BRIXOW/BRIXOWVerInfoV3.dat"),
                caFile()};
    }
    // A client session on the stand-in over HTTPS, with the program's own
    // time limits.
    TRemoteSessionSettings sessionSettings() const
    {
        TRemoteSessionSettings s;
        s.Host = host();
        s.CAFile = caFile();
        return s;
    }

    // A statement of the maker's own side (the site's, the price rule's) on
    // the stand-in's database, for rows a test needs.
    void makerSideExec(const std::string &sql, const std::vector<std::string> &params = {})
    {
        std::lock_guard lock(server_->databaseMutex());
        server_->database().execTrusted(sql, params);
    }

    // The rows a query of the maker's own side reads from the stand-in's
    // database (no field names), for what a user's action wrote.
    QList<QStringList> makerSideQuery(const std::string &sql, const std::vector<std::string> &params = {})
    {
        std::lock_guard lock(server_->databaseMutex());
        QList<QStringList> rows;
        for (const std::vector<std::string> &row : server_->database().queryTrusted(sql, params)) {
            QStringList values;
            for (const std::string &value : row)
                values << QString::fromStdString(value);
            rows << values;
        }
        return rows;
    }

    // One of the maker's staff commands (maker/server/AdminCommand.h): its
    // exit code; what it wrote goes into output.
    int adminCommand(const std::vector<std::string> &args, std::string *output = nullptr)
    {
        std::lock_guard lock(server_->databaseMutex());
        std::istringstream in;
        std::ostringstream out;
        const int rc = maker::runAdminCommand(server_->database(), args, in, out, out);
        if (output)
            *output = out.str();
        return rc;
    }

private:
    std::unique_ptr<maker::MakerServer> server_;
    std::unique_ptr<maker::site::MakerSite> site_;
};

} // namespace testsupport
