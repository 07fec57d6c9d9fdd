/*
 * Serves the add-on machining designer to a logged-in session. A GET shows the face-selection form
 * filled with the ORDER query value. A POST back to the same address validates the fields and, if
 * they pass, writes one design as three linked rows in a single transaction under the database
 * mutex. readDesign turns the form into a Design or an error text, and saveDesign numbers and
 * stores it. serveDesignerPage chooses between the login page, the form, the form with its error
 * and status 400, and the completion page showing the new order code.
 */
#include "maker/site/DesignerPage.h"

#include "maker/server/HexText.h"
#include "maker/site/HtmlText.h"
#include "maker/site/OrderPage.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace maker::site {

namespace {

constexpr const char *kFaces[] = {"上面", "下面", "左面", "右面", "前面", "後面"};
// The limit counts bytes, not characters, and applies to each text field after the faces are
// joined. A kana or kanji usually takes three bytes in UTF-8.
constexpr std::size_t kMaxField = 200;

// Returns the local date as eight digits (year, month, day), which is stored in both date columns
// of KAPA1DRAW.
std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

std::string field(const char *label, const char *name, const std::string &value)
{
    return std::string("<p>") + label + "<input type=\"text\" name=\"" + name + "\" id=\"" + name + "\" value=\"" +
           escapeHtml(value) + "\"></p>\n";
}

// The form posts to action, the address it was loaded from, so the ORDER query stays in the POST
// target. After an error only the catalogue code is kept; the other fields start empty again and
// the amount resets to 1.
std::string designForm(const std::string &action, const std::string &catalogCode, const std::string &error)
{
    std::string body = "<h1>自由加工　面選択</h1>\n";
    if (!error.empty())
        body += "<p class=\"error\">" + escapeHtml(error) + "</p>\n";
    body += "<form id=\"design\" method=\"post\" action=\"" + escapeHtml(action) + "\">\n" +
            field("カタログコード：", "CATALOGCODE", catalogCode) + "<p>加工面：";
    for (const char *face : kFaces)
        body +=
            std::string("<label><input type=\"checkbox\" name=\"FACE\" value=\"") + face + "\">" + face + "</label> ";
    body += "</p>\n" + field("お客様品番：", "USER_SINACD", "") + field("品名：", "USER_SINANM", "") +
            field("部番：", "DRAW_PART_NO", "") + field("社名：", "COMPANY_NAME", "") +
            field("検図：", "DRAWING_CHECK", "") + field("設計：", "DESIGN", "") + field("製図：", "DRAFTING", "") +
            field("メモ：", "MEMO", "") + field("数量：", "AMOUNT", "1") +
            "<p><input type=\"submit\" id=\"save\" value=\"部品保存\"></p>\n</form>";
    return body;
}

struct Design {
    std::string catalogCode, faces, userSinacd, userSinanm, memo;
    // The drawing's title block.
    std::string partNo, company, checker, designer, drafter;
    long long amount = 1;
};

// Checks the sent form; the error text when it cannot be saved.
std::string readDesign(const httplib::Request &req, Design &d)
{
    d.catalogCode = param(req, "CATALOGCODE");
    d.userSinacd = param(req, "USER_SINACD");
    d.userSinanm = param(req, "USER_SINANM");
    d.memo = param(req, "MEMO");
    d.partNo = param(req, "DRAW_PART_NO");
    d.company = param(req, "COMPANY_NAME");
    d.checker = param(req, "DRAWING_CHECK");
    d.designer = param(req, "DESIGN");
    d.drafter = param(req, "DRAFTING");
    // Checked faces are joined in the order they were sent, e.g. 上面 and 前面 become "上面・前面". If no
    // face is checked, faces stays empty and the check below reports it.
    for (std::size_t i = 0; i < req.get_param_value_count("FACE"); ++i)
        d.faces += (d.faces.empty() ? "" : "・") + req.get_param_value("FACE", i);
    // Lengths are checked first, so an oversized field gets the length message even when required
    // fields are also missing.
    for (const std::string *s : {&d.catalogCode, &d.userSinacd, &d.userSinanm, &d.memo, &d.faces, &d.partNo,
                                 &d.company, &d.checker, &d.designer, &d.drafter}) {
        if (s->size() > kMaxField)
            return "入力が長すぎます。";
    }
    if (d.catalogCode.empty())
        return "カタログコードを入力してください。";
    if (d.faces.empty())
        return "加工面を選択してください。";
    const std::string amount = param(req, "AMOUNT");
    // from_chars must consume the whole text. "12" passes, while "12a" and "" fail. 0 and 100000
    // fail the range check. A value too large for long long fails with an error code.
    const auto [end, ec] = std::from_chars(amount.data(), amount.data() + amount.size(), d.amount);
    if (ec != std::errc() || end != amount.data() + amount.size() || d.amount < 1 || d.amount > 99999)
        return "数量は 1 から 99999 の数で入力してください。";
    return {};
}

// Writes the design in one transaction; returns its order code.
std::string saveDesign(SiteContext &site, const SiteAccount &account, const Design &d)
{
    // The mutex is held from BEGIN until COMMIT or ROLLBACK, and BEGIN IMMEDIATE takes SQLite's
    // write lock at once. No other writer can therefore take the same next number between the
    // SELECT and the INSERTs.
    std::lock_guard lock(site.dbMutex);
    site.db.execTrusted("BEGIN IMMEDIATE");
    try {
        const auto next = site.db.queryTrusted("SELECT IFNULL(MAX(SEQ), 0) + 1 FROM KAPA1DRAW");
        char code[32];
        // An empty table gives 1, and a next value of 42 gives "K1-WEB-000042". A non-numeric
        // result makes stoll throw, and the catch below rolls back.
        std::snprintf(code, sizeof code, "K1-WEB-%06lld", std::stoll(next.at(0).at(0)));
        const std::string sinacd = code;
        const std::string sessionId = randomHex(16, "a design session");
        // The maker names the part after the code it machines, whatever the
        // user calls it.
        const std::string name = "追加工 " + d.catalogCode;
        // substr(7) drops "K1-WEB-", so the example becomes parts id "P000042". The random session
        // id links this row to the attribute row below.
        site.db.execTrusted(
            "INSERT INTO TB_CABINET (PARTSID, REGISTRATIONDATE, SINACD, CATALOGCODE, CST_CD, SESSIONID) "
            "VALUES (?1, julianday('now', 'localtime'), ?2, ?3, ?4, ?5)",
            {"P" + sinacd.substr(7), sinacd, d.catalogCode, account.userCode, sessionId});
        // MEMO carries the faces, followed by a space and the user's memo when one was given.
        site.db.execTrusted("INSERT INTO TB_CABINET_DRAWATTRIBUTE (SESSIONID, MEMO, USER_SINACD, USER_SINANM, "
                            "DRAWING_CHECK, DESIGN, DRAFTING, COMPANY_NAME, DRAW_PART_NO, AMOUNT) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                            {sessionId, d.faces + (d.memo.empty() ? "" : " " + d.memo), d.userSinacd, d.userSinanm,
                             d.checker, d.designer, d.drafter, d.company, d.partNo, std::to_string(d.amount)});
        // SCATALOG is the catalogue code plus "-K1", and the registration and update days are both
        // set to today's date.
        site.db.execTrusted("INSERT INTO KAPA1DRAW (KBN, GYOUMKBN, TOKUCD, SINACD, SINANM, SCATALOG, TOUROKUDAY, "
                            "KOUSINDAY, SEND_TO_DRAW, USER_SINACD, USER_SINANM, CST_CD, BAITAI_KBN) "
                            "VALUES ('942', '8', ?1, ?2, ?3, ?4, ?5, ?5, '0', ?6, ?7, ?8, '1')",
                            {account.customerCode, sinacd, name, d.catalogCode + "-K1", today(), d.userSinacd,
                             d.userSinanm, account.userCode});
        site.db.execTrusted("COMMIT");
        return sinacd;
    } catch (...) {
        site.db.execTrusted("ROLLBACK");
        throw;
    }
}

} // namespace

void serveDesignerPage(SiteContext &site, const httplib::Request &req, httplib::Response &res)
{
    // Without a session the visitor gets the login-first response instead of the form, for GET and
    // POST alike.
    const auto session = site.sessions.find(req);
    if (!session) {
        serveLoginFirst(req, res);
        return;
    }
    const std::string action = requestTarget(req);
    if (req.method == "GET") {
        sendPage(res, kDesignerTitle, designForm(action, param(req, "ORDER"), {}));
        return;
    }
    Design d;
    if (const std::string error = readDesign(req, d); !error.empty()) {
        // The catalogue code read so far is shown again alongside the error.
        sendPage(res, kDesignerTitle, designForm(action, d.catalogCode, error), 400);
        return;
    }
    // Database errors from saveDesign propagate to the caller after the rollback.
    const std::string sinacd = saveDesign(site, *session, d);
    sendPage(res, std::string(kDesignerTitle) + " - 直接KAPA1 保存完了",
             "<h1>部品保存が完了しました</h1>\n<p>注文コード：<span id=\"sinacd\">" + escapeHtml(sinacd) +
                 "</span></p>\n<p>カタログコード：" + escapeHtml(d.catalogCode) + "</p>");
}

} // namespace maker::site
