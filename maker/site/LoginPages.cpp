/*
 * Serves the customer and administrator login pages, the top pages behind them and a fixed control
 * page. A GET shows the login form, with a note when the browser's session already covers the
 * page. A POST checks the ID and password against the database. It marks the account as
 * administrator when its ID is listed in administrators.txt in the data folder, and on success
 * starts a cookie session. It then either redirects to an OK_URL that isAllowedRedirect accepts or
 * shows a success message.
 */
#include "maker/site/LoginPages.h"

#include "maker/site/HtmlText.h"

#include <fstream>
#include <set>

namespace maker::site {

namespace {

constexpr const char *kLoginTitle = "ZOR ログイン";
constexpr const char *kFailed = "！エラー！　認証に失敗しました";
constexpr const char *kLoggedIn = "正常にログインしました。";
constexpr const char *kAlready = "すでにログイン済みです。";
constexpr const char *kAdminActive = "！エラー！　管理者でログイン中です";

// Login IDs that may use the administrator pages, one a line.
std::set<std::string> administrators(const SiteContext &site)
{
    std::set<std::string> ids;
    std::ifstream in(site.dataDir + "/administrators.txt");
    for (std::string line; std::getline(in, line);) {
        // Trailing carriage returns and spaces are trimmed so a file saved with CRLF line ends
        // still matches, and blank lines are skipped. A file that cannot be opened yields no
        // lines, so no ID is an administrator.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            ids.insert(line);
    }
    return ids;
}

std::string paragraph(const char *text)
{
    return std::string("<p class=\"message\">") + text + "</p>\n";
}

void serveLogin(SiteContext &site, const httplib::Request &req, httplib::Response &res, bool adminPage)
{
    // The form posts back to the address that served this page, so both GET and POST go through
    // this same handler.
    const std::string action = requestTarget(req);
    const auto session = site.sessions.find(req);
    if (req.method == "GET") {
        std::string body;
        // An administrator session on a customer page gets the admin-active error. A session that
        // already fits this page, meaning any session on a customer page or an administrator one
        // on an admin page, gets the already-logged-in note. A customer session on an admin page
        // gets only the form.
        if (session && session->administrator && !adminPage)
            body = paragraph(kAdminActive);
        else if (session && (session->administrator || !adminPage))
            body = paragraph(kAlready);
        sendPage(res, kLoginTitle, body + loginForm(action));
        return;
    }
    auto account = checkAccount(site, param(req, "TOKUCD"), param(req, "PASSWORD"));
    // The list is read again at every login, so edits to the file take effect without a restart.
    if (account)
        account->administrator = administrators(site).count(account->loginId) > 0;
    // On an admin page a valid customer account fails with the same message as a wrong password.
    if (!account || (adminPage && !account->administrator)) {
        sendPage(res, kLoginTitle, paragraph(kFailed) + loginForm(action));
        return;
    }
    // The cookie is set before the redirect-or-page choice, so both answers carry it.
    res.set_header("Set-Cookie", sessionCookie(site.sessions.start(*account)));
    const std::string okUrl = param(req, "OK_URL");
    // An OK_URL that is refused is ignored rather than rejected: the login still succeeds and the
    // success page is shown.
    if (!okUrl.empty() && isAllowedRedirect(okUrl)) {
        res.set_redirect(okUrl, 302);
        return;
    }
    sendPage(res, kLoginTitle, paragraph(kLoggedIn));
}

void serveTop(SiteContext &site, const httplib::Request &req, httplib::Response &res, const char *title)
{
    const auto session = site.sessions.find(req);
    std::string body = std::string("<h1>") + title + "</h1>\n";
    // The user name comes from the database and is escaped before it goes into the page. Without a
    // session the page links to the customer login instead.
    if (session)
        body += "<p>ようこそ " + escapeHtml(session->userName) + " 様</p>\n";
    else
        body += "<p><a href=\"/zor/user/user_login01.jsp\">ログイン</a></p>\n";
    sendPage(res, title, body);
}

} // namespace

std::optional<SiteAccount> checkAccount(SiteContext &site, const std::string &loginId, const std::string &password)
{
    // An empty ID or password is refused before the database is touched.
    if (loginId.empty() || password.empty())
        return std::nullopt;
    // The database is shared with the server, so it is queried only while holding its mutex.
    std::lock_guard lock(site.dbMutex);
    // The posted password goes through zor_encrypt inside the query before the comparison, and
    // only rows of subsidiary NJP can match.
    const auto rows = site.db.queryTrusted(
        "SELECT U.LOGINID, U.USER_CODE, U.CUSTOMER_CODE, IFNULL(U.NTV_USER_NAME, '') FROM NV_USER_MST U "
        "JOIN NV_ACCOUNT_MST A ON A.ID = U.USER_CODE AND A.SUBSIDIARY_CODE = U.SUBSIDIARY_CODE "
        "WHERE U.SUBSIDIARY_CODE = 'NJP' AND U.LOGINID = ?1 AND A.PASSWORD = zor_encrypt(?2)",
        {loginId, password});
    if (rows.empty())
        return std::nullopt;
    // Only the first matching row is used. administrator starts false here and serveLogin sets it
    // from the file.
    return SiteAccount{rows[0][0], rows[0][1], rows[0][2], rows[0][3], false};
}

std::string loginForm(const std::string &action)
{
    // The action carries a request address into an attribute, so it is escaped.
    return "<form name=\"loginForm\" method=\"post\" action=\"" + escapeHtml(action) +
           "\">\n"
           "<p>ログインID：<input type=\"text\" name=\"TOKUCD\" id=\"TOKUCD\" maxlength=\"50\"></p>\n"
           "<p>パスワード：<input type=\"password\" name=\"PASSWORD\" id=\"PASSWORD\" maxlength=\"15\"></p>\n"
           "<p><input type=\"submit\" value=\"ログイン\"></p>\n</form>\n";
}

bool isAllowedRedirect(const std::string &url)
{
    // Browsers drop tabs and line breaks inside an address, which could turn
    // "/\t/host" into "//host".
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    // A single slash followed by anything but a second slash or a backslash is a path on this
    // site, so "/order" passes. "//host" and "/\host" fall through and fail below, because neither
    // starts with a scheme.
    if (url.size() > 1 && url[0] == '/' && url[1] != '/' && url[1] != '\\')
        return true;
    if (url == "/")
        return true;
    std::string rest;
    for (const char *scheme : {"http://", "https://"}) {
        if (url.rfind(scheme, 0) == 0)
            rest = url.substr(std::string(scheme).size());
    }
    if (rest.empty())
        return false;
    std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string::npos)
        return false;
    // A bracketed IPv6 host keeps its brackets and drops a port after them. Any other host is cut
    // at its first colon, leaving "localhost" in the example above.
    if (!host.empty() && host[0] == '[')
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void addLoginPages(HttpRouter &router, SiteContext &site)
{
    // Each path takes GET and POST through one handler. The flag decides whether the account must
    // be an administrator.
    for (const char *path : {"/zor/user/user_login01.jsp", "/zor/user/user_login02.jsp"}) {
        auto handler = [&site](const httplib::Request &req, httplib::Response &res) {
            serveLogin(site, req, res, false);
        };
        router.Get(path, handler);
        router.Post(path, handler);
    }
    for (const char *path :
         {"/zorkanri/kanri/novari_login01.jsp", "/zorkanri/kanri/novari_login02.jsp", "/kapa1/kapa1-mente/index.php"}) {
        auto handler = [&site](const httplib::Request &req, httplib::Response &res) {
            serveLogin(site, req, res, true);
        };
        router.Get(path, handler);
        router.Post(path, handler);
    }
    router.Get("/zor/user/zorlogin.do", [&site](const httplib::Request &req, httplib::Response &res) {
        serveTop(site, req, res, "ZOR トップ");
    });
    router.Get("/kapa1/HP.htm", [&site](const httplib::Request &req, httplib::Response &res) {
        serveTop(site, req, res, "カパワン トップ");
    });
    router.Get("/Kanri/Asp/Resonate.asp", [&site](const httplib::Request &req, httplib::Response &res) {
        serveTop(site, req, res, "管理メニュー");
    });
    // The control page returns the same fixed text to any request and needs no session.
    router.Get("/BRIXOW/BirxoControl.htm", [](const httplib::Request &, httplib::Response &res) {
        sendPage(res, "BirxoControl", "<p>OK DONE</p>");
    });
}

} // namespace maker::site
