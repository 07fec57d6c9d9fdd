/*
 * Adds the error-report form at one address. GET shows a form that carries the page and
 * CATALOGCODE query values in hidden fields. POST stores the sent fields, together with the
 * session's login id, as one SITE_ERROR_REPORT row. The table is created, if absent, when the
 * routes are registered.
 */
#include "maker/site/ErrorReportPage.h"

#include "maker/site/HtmlText.h"

namespace maker::site {

namespace {

constexpr const char *kReportTitle = "エラー報告";
constexpr std::size_t kMaxReportField = 20000;

std::string hidden(const char *name, const std::string &value)
{
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + escapeHtml(value) + "\">\n";
}

} // namespace

void addErrorReportPage(HttpRouter &router, SiteContext &site)
{
    {
        std::lock_guard lock(site.dbMutex);
        // RECEIVED defaults to the local time as a Julian day number, so inserts never supply it.
        site.db.execTrusted("CREATE TABLE IF NOT EXISTS SITE_ERROR_REPORT (RECEIVED DATE DEFAULT (julianday('now', "
                            "'localtime')), PAGE TEXT, CATALOGCODE TEXT, LOGINID TEXT, NAME TEXT, EMAIL TEXT, "
                            "MESSAGE TEXT)");
    }
    const char *path = "/kapa1/mailform/errform.php";
    router.Get(path, [](const httplib::Request &req, httplib::Response &res) {
        const std::string page = param(req, "page");
        const std::string code = param(req, "CATALOGCODE");
        // The two values appear both as hidden inputs and as visible text, all escaped, so the
        // POST sends them back unchanged.
        std::string body = "<h1>エラー報告</h1>\n<form method=\"post\" action=\"/kapa1/mailform/errform.php\">\n" +
                           hidden("page", page) + hidden("CATALOGCODE", code) + "<p>画面：" + escapeHtml(page) +
                           "　コード：" + escapeHtml(code) +
                           "</p>\n"
                           "<p>お名前：<input type=\"text\" name=\"NAME\"></p>\n"
                           "<p>メール：<input type=\"text\" name=\"EMAIL\"></p>\n"
                           "<p>内容：<textarea name=\"MESSAGE\" rows=\"8\" cols=\"60\"></textarea></p>\n"
                           "<p><input type=\"submit\" value=\"送信\"></p>\n</form>";
        sendPage(res, kReportTitle, body);
    });
    router.Post(path, [&site](const httplib::Request &req, httplib::Response &res) {
        std::vector<std::string> values;
        // The order here matches the INSERT columns except LOGINID, which is inserted afterwards
        // at index 2. Any field over 20000 bytes ends the request with 413 and nothing is stored.
        for (const char *name : {"page", "CATALOGCODE", "NAME", "EMAIL", "MESSAGE"}) {
            values.push_back(param(req, name));
            if (values.back().size() > kMaxReportField) {
                sendPage(res, kReportTitle, "<p>入力が長すぎます。</p>", 413);
                return;
            }
        }
        const auto session = site.sessions.find(req);
        // Reports sent without a session are stored with an empty login id.
        values.insert(values.begin() + 2, session ? session->loginId : std::string());
        {
            // The insert takes the same database mutex as the table creation and the other pages.
            std::lock_guard lock(site.dbMutex);
            site.db.execTrusted("INSERT INTO SITE_ERROR_REPORT (PAGE, CATALOGCODE, LOGINID, NAME, EMAIL, MESSAGE) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                                values);
        }
        sendPage(res, kReportTitle, "<p>エラー報告を送信しました。ありがとうございました。</p>");
    });
}

} // namespace maker::site
