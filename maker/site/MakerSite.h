#pragma once
// The maker's web site of the stand-in: its pages join the server's router
// and share its database. Construct before MakerServer::start() and keep it
// alive as long as the server.
#include "maker/server/MakerServer.h"
#include "maker/site/SiteContext.h"

#include <memory>

namespace maker::site {

class MakerSite {
public:
    MakerSite(MakerServer &server, const SiteOptions &options);

    const std::string &versionFile() const { return context_->versionFile; }
    SiteSessions &sessions() { return context_->sessions; }

private:
    std::unique_ptr<SiteContext> context_;
};

} // namespace maker::site
