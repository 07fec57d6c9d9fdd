/*
 * Shows one order's uploaded lines to a logged-in customer. A visitor without a session gets a
 * login form that returns here afterwards. The order number must parse as a whole integer. The
 * lines appear only when every line of that order belongs to the session's user code; otherwise
 * the answer is 403, with the same text as for an unknown order.
 */
#include "maker/site/OrderPage.h"

#include "maker/site/HtmlText.h"
#include "maker/site/LoginPages.h"

#include <charconv>

namespace maker::site {

namespace {

constexpr const char *kOrderTitle = "ご注文内容の確認";

bool parseNumber(const std::string &text, long long &value)
{
    // from_chars must consume the whole text: "12" parses, while "12a", " 12" and "" do not. A
    // value beyond long long also fails.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

void serveLoginFirst(const httplib::Request &req, httplib::Response &res)
{
    // The current address is URL-encoded into OK_URL so its own query survives as one parameter.
    // After login the redirect comes back here if isAllowedRedirect accepts it.
    const std::string action = "/zor/user/user_login01.jsp?OK_URL=" + urlEncode(requestTarget(req));
    sendPage(res, "ZOR ログイン", "<p>ログインしてください。</p>\n" + loginForm(action));
}

void serveOrderPage(SiteContext &site, const httplib::Request &req, httplib::Response &res)
{
    const auto session = site.sessions.find(req);
    if (!session) {
        serveLoginFirst(req, res);
        return;
    }
    long long seq = 0;
    if (!parseNumber(param(req, "SEQ"), seq)) {
        sendPage(res, kOrderTitle, "<p>注文番号が正しくありません。</p>", 400);
        return;
    }
    std::vector<std::vector<std::string>> rows;
    {
        // The lock covers only the query and is released before the page is built.
        std::lock_guard lock(site.dbMutex);
        // A line is the customer's when its CST_CD and the account's user
        // code are the same number.
        rows = site.db.queryTrusted(
            "SELECT IDX, IFNULL(SINACD, ''), IFNULL(SURYO, ''), IFNULL(CHUNO, ''), IFNULL(TOKUNAME, ''), "
            "CAST(CST_CD AS INTEGER) = CAST(?2 AS INTEGER) FROM BRIXO_ORDER_TBL WHERE SEQ = ?1 ORDER BY IDX",
            {std::to_string(seq), session->userCode});
    }
    // An order with no lines counts as not owned, and one line of another customer hides the whole
    // order. With match flags 1, 1 and 0 the answer is 403.
    bool owned = !rows.empty();
    for (const auto &row : rows)
        owned = owned && row[5] == "1";
    if (!owned) {
        sendPage(res, kOrderTitle, "<p>ご指定の注文は見つかりません。</p>", 403);
        return;
    }
    std::string body = "<h1>ご注文内容の確認</h1>\n<p>注文番号：" + std::to_string(seq) + "　お客様：" +
                       escapeHtml(rows[0][4]) +
                       "</p>\n<table id=\"orderLines\" border=\"1\">\n"
                       "<tr><th>No.</th><th>注文コード</th><th>数量</th><th>注文番号</th></tr>\n";
    for (const auto &row : rows) {
        body += "<tr><td>" + escapeHtml(row[0]) + "</td><td>" + escapeHtml(row[1]) + "</td><td>" + escapeHtml(row[2]) +
                "</td><td>" + escapeHtml(row[3]) + "</td></tr>\n";
    }
    // ORDER_MODE from the request is shown back escaped.
    body += "</table>\n<p>ORDER_MODE=" + escapeHtml(param(req, "ORDER_MODE")) + "</p>";
    sendPage(res, kOrderTitle, body);
}

} // namespace maker::site
