/*
 * Registers the GET routes of the site's fixed pages. The top page and the news board are built
 * from constant link tables. The online search page carries a product table, a gear radio group
 * and a small script. Several echo pages show one escaped query parameter, and the bracket button
 * image and a few plain text pages complete the set. Every HTML page goes through sendPage, so
 * each is a full UTF-8 page marked no-store. Nothing here reads the database or the sessions.
 */
#include "maker/site/CataloguePages.h"

#include "maker/site/BracketButton.h"
#include "maker/site/HtmlText.h"

namespace maker::site {

namespace {

struct Link {
    const char *href;
    const char *text;
    // When set, the link gets target="_blank".
    bool newWindow = false; // the program routes such a link by its new-window request
};

// onlineSearchPage shows entries 4 to 6 of this table: the two category searches and the item
// detail. Inserting or reordering entries before them changes what the search page lists.
constexpr Link kNewsLinks[] = {
    {"/campaign/cd/20091216/return.html", "キャンペーン（返送）"},
    {"/campaign/20091014/index.html", "キャンペーン"},
    {"/BRIXOW/Brixo_Upd1xx_243.exe", "最新版のダウンロード"},
    {"/cp/brixo/Setup_CatalogPDF2011_Ver190219.exe", "カタログPDFのセットアップ"},
    // Category keys and catalogue pages of the sample catalogue.
    {"/novaricp/categorysearchview.html?idxnameid=01&mbnnameid=1&itemcatenameid=01&sbnnameid=0", "カテゴリ検索"},
    {"/novaricp/categorysearchview.html?idxnameid=05&mbnnameid=2&itemcatenameid=00&sbnnameid=0&matrixPageId="
     "bearing_unit",
     "カテゴリ検索（マトリクス）"},
    {"/novaricp/itemdetail.html?naviCode=101", "商品詳細"},
    {"/kapa1/bkt/pelt-select-item.php", "ブラケット選択"},
    {"/campaign/cd/20091216/yguide/yguide.html", "ご利用ガイド", true},
};

// The pages a visitor of the site's top starts from.
constexpr Link kHomeLinks[] = {
    {"/brixow/news/index.html", "お知らせ"},
    {"/novaricp/index2.html", "オンライン検索"},
    {"/zor/user/user_login01.jsp", "ログイン"},
    {"/zor/login/regist/index.jsp", "会員登録"},
    {"/brixo_operatingmanual/pageview/pageview.html?page_num=1", "操作マニュアル"},
};

// Each href is escaped, but the link text is pasted in as written, so the text must already be
// valid HTML. An empty range still yields an empty list element.
std::string linkList(const Link *begin, const Link *end)
{
    std::string out = "<ul>\n";
    for (const Link *l = begin; l != end; ++l)
        out += std::string("<li><a href=\"") + escapeHtml(l->href) + "\"" + (l->newWindow ? " target=\"_blank\"" : "") +
               ">" + l->text + "</a></li>\n";
    return out + "</ul>";
}

// The sample products of the online search: a code a design starts from.
struct SearchProduct {
    const char *naviCode;
    const char *name;
    const char *orderCode;
};

constexpr SearchProduct kSearchProducts[] = {
    {"SFA-S45C", "ストレートシャフト", "SFA-S45C-D20-L150"},
    {"PLA-SS400", "フラットプレート", "PLA-SS400-W50-L100-T9"},
    {"BKA-S50C", "ブロック", "BKA-S50C-W40-L60-H30"},
};

// The gears choose their code by a radio group, which the page's own
// script turns into the design address.
constexpr SearchProduct kSearchGears[] = {
    {"GRA-S45C-M1", "平歯車 モジュール1", "GRA-S45C-M1-Z30-T10"},
    {"GRA-POM-M1", "樹脂平歯車", "GRA-POM-M1-Z30-T10"},
};

std::string onlineSearchPage()
{
    // The range begin+4 up to begin+7 takes three links and stops before the bracket selection
    // link.
    std::string body = "<h1>オンライン検索</h1>\n" + linkList(std::begin(kNewsLinks) + 4, std::begin(kNewsLinks) + 7);
    body += "<h2>商品から設計する</h2>\n<table>\n";
    // For "SFA-S45C-D20-L150", urlEncode changes nothing, because letters, digits and '-' pass
    // through. The link opens the design page with that ORDER value in a new window.
    for (const SearchProduct &p : kSearchProducts)
        body += std::string("<tr><td>") + escapeHtml(p.naviCode) + "</td><td>" + escapeHtml(p.name) +
                "</td><td><a href=\"/novaricp/design.html?ORDER=" + urlEncode(p.orderCode) +
                "\" target=\"_blank\">設計開始</a></td></tr>\n";
    body += "</table>\n<form name=\"gears\">\n";
    bool first = true;
    for (const SearchProduct &p : kSearchGears) {
        // Every radio shares the name naviCode_1, which the script below looks up as 'naviCode_' +
        // 1. Only the first radio is pre-checked, so a selection exists from the start.
        body += std::string("<label><input type=\"radio\" name=\"naviCode_1\" value=\"") + escapeHtml(p.orderCode) +
                "\"" + (first ? " checked" : "") + "> " + escapeHtml(p.naviCode) + " " + escapeHtml(p.name) +
                "</label><br>\n";
        first = false;
    }
    // The javascript: link passes group number 1. getDesignUrl opens the design page for the
    // checked radio's value, URI-encoded into ORDER.
    body += "<a href=\"javascript:getDesignUrl(1)\" target=\"_blank\">設計開始</a>\n</form>\n"
            "<p><a href=\"/kapa1/bkt/pelt-select-item.php\" target=\"_blank\">"
            "<img src=\"/img/btn_braket.gif\" alt=\"ブラケット設計\"></a></p>\n"
            "<script>\nfunction getDesignUrl(n) {\n"
            "  var inputs = document.getElementsByName('naviCode_' + n);\n"
            "  for (var i = 0; i < inputs.length; ++i)\n"
            "    if (inputs[i].checked) window.open('/novaricp/design.html?ORDER=' + "
            "encodeURIComponent(inputs[i].value));\n"
            "}\n</script>";
    return body;
}

void addPlain(HttpRouter &router, const char *path, const char *title, const char *text)
{
    // The lambda keeps the raw title and text pointers. Callers must therefore pass strings that
    // outlive the router, as the literals below do.
    router.Get(path, [title, text](const httplib::Request &, httplib::Response &res) {
        sendPage(res, title, std::string("<h1>") + title + "</h1>\n<p>" + text + "</p>");
    });
}

} // namespace

void addCataloguePages(HttpRouter &router)
{
    router.Get("/", [](const httplib::Request &, httplib::Response &res) {
        sendPage(res, "ブリクソ", "<h1>ブリクソ</h1>\n" + linkList(std::begin(kHomeLinks), std::end(kHomeLinks)));
    });
    router.Get("/brixow/news/index.html", [](const httplib::Request &, httplib::Response &res) {
        sendPage(res, "ブリクソ ニュース",
                 "<h1>お知らせ</h1>\n" + linkList(std::begin(kNewsLinks), std::end(kNewsLinks)));
    });
    router.Get("/novaricp/index2.html", [](const httplib::Request &, httplib::Response &res) {
        sendPage(res, "オンライン検索", onlineSearchPage());
    });
    // The design, category search, item detail and manual pages each echo a single escaped query
    // parameter. A missing parameter shows as empty text.
    router.Get("/novaricp/design.html", [](const httplib::Request &req, httplib::Response &res) {
        sendPage(res, "設計開始", "<h1>設計開始</h1>\n<p>" + escapeHtml(param(req, "ORDER")) + "</p>");
    });
    router.Get("/novaricp/categorysearchview.html", [](const httplib::Request &req, httplib::Response &res) {
        sendPage(res, "カテゴリ検索",
                 "<h1>カテゴリ検索</h1>\n<p>" + escapeHtml(param(req, "idxnameid")) + "</p>");
    });
    router.Get("/novaricp/itemdetail.html", [](const httplib::Request &req, httplib::Response &res) {
        sendPage(res, "商品詳細", "<h1>商品詳細</h1>\n<p>" + escapeHtml(param(req, "naviCode")) + "</p>");
    });
    // The GIF is rebuilt on every request. It is set directly on the response, so it carries none
    // of the headers that sendPage adds.
    router.Get("/img/btn_braket.gif", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(BracketButtonGif(), "image/gif");
    });
    router.Get("/brixo_operatingmanual/pageview/pageview.html",
               [](const httplib::Request &req, httplib::Response &res) {
                   sendPage(res, "操作マニュアル",
                            "<h1>操作マニュアル</h1>\n<p>ページ " + escapeHtml(param(req, "page_num")) + "</p>");
               });
    addPlain(router, "/zor/login/regist/index.jsp", "会員登録", "ZOR 会員登録のご案内");
    addPlain(router, "/EcServiceMember/Idpw/Forgot.aspx", "パスワードをお忘れの方", "パスワード再発行のご案内");
    addPlain(router, "/mypage/", "マイページ", "マイページ");
    addPlain(router, "/novaricp/tokuchu/guide.html", "特注品のご依頼", "新規に特注品を依頼する方法のご案内");
    addPlain(router, "/torihiki/index.html", "ノヴァリとのお取引について", "初めてお取引されるお客様へ：口座開設のご案内");
}

} // namespace maker::site
