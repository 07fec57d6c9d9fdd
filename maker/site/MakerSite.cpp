/*
 * Builds the context shared by all page handlers from the server's database, lock, certificates
 * and port, then registers each page group on the server's router. The context sits behind a
 * unique_ptr, so handlers that capture it by reference keep one fixed address while the site
 * lives. A default administrators.txt listing "staff" is written when none exists. addVersionFile
 * may also write a default version file.
 */
#include "maker/site/MakerSite.h"

#include "maker/site/CataloguePages.h"
#include "maker/site/DesignerPage.h"
#include "maker/site/Downloads.h"
#include "maker/site/ErrorReportPage.h"
#include "maker/site/HtmlText.h"
#include "maker/site/LoginPages.h"
#include "maker/site/OrderPage.h"
#include "maker/site/VersionFile.h"

#include <filesystem>
#include <fstream>

namespace maker::site {

namespace {

// "/kapa1/brixo-login.php" serves several pages, told apart by PAGEID.
void addBrixoLogin(HttpRouter &router, SiteContext &site)
{
    auto handler = [&site](const httplib::Request &req, httplib::Response &res) {
        const std::string page = param(req, "PAGEID");
        // PAGEID 32 shows the order page only for GET. A POST with 32 gets the 404 page, like any
        // unknown id.
        if (page == "32" && req.method == "GET")
            serveOrderPage(site, req, res);
        else if (page == "27")
            serveDesignerPage(site, req, res);
        else
            sendPage(res, "ブリクソ", "<p>ページが見つかりません。</p>", 404);
    };
    router.Get("/kapa1/brixo-login.php", handler);
    router.Post("/kapa1/brixo-login.php", handler);
}

} // namespace

MakerSite::MakerSite(MakerServer &server, const SiteOptions &options)
{
    const std::string dataDir = options.dataDir;
    context_ = std::unique_ptr<SiteContext>(
        new SiteContext{server.database(),
                        server.databaseMutex(),
                        server.certificates(),
                        dataDir,
                        servedVersionFile(options),
                        server.port(),
                        {}});
    if (!std::filesystem::exists(dataDir + "/administrators.txt"))
        std::ofstream(dataDir + "/administrators.txt") << "staff\n";
    HttpRouter &router = server.router();
    // A failing page answers with a plain error, not the exception's text.
    router.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        sendPage(res, "エラー", "<p>処理中にエラーが発生しました。</p>", 500);
    });
    // The version file comes first, and its default file is created before any request can arrive.
    addVersionFile(router, *context_);
    addLoginPages(router, *context_);
    addBrixoLogin(router, *context_);
    addErrorReportPage(router, *context_);
    addDownloads(router, *context_);
    addCataloguePages(router);
}

} // namespace maker::site
