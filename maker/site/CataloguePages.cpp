#include "maker/site/CataloguePages.h"

#include "maker/site/HtmlText.h"

namespace maker::site {

namespace {

struct Link {
    const char *href;
    const char *text;
};

constexpr Link kNewsLinks[] = {
    {"/campaign/cd/20091216/return.html", "キャンペーン（返送）"},
    {"/campaign/20091014/index.html", "キャンペーン"},
    {"/BRIXOW/Brixo_Upd1xx_243.exe", "最新版のダウンロード"},
    {"/cp/brixo/Setup_CatalogPDF2011_Ver190219.exe", "カタログPDFのセットアップ"},
    {"/novaricp/categorysearchview.html?idxnameid=1&mbnnameid=2&itemcatenameid=3&sbnnameid=4", "カテゴリ検索"},
    {"/novaricp/categorysearchview.html?idxnameid=1&mbnnameid=2&itemcatenameid=3&sbnnameid=4&matrixPageId=5",
     "カテゴリ検索（マトリクス）"},
    {"/novaricp/itemdetail.html?naviCode=SFJ20-100", "商品詳細"},
    {"/kapa1/bkt/pelt-select-item.php", "ブラケット選択"},
    {"/campaign/cd/20091216/yguide/yguide.html", "ご利用ガイド"},
};

// The pages a visitor of the site's top starts from.
constexpr Link kHomeLinks[] = {
    {"/brixow/news/index.html", "お知らせ"},
    {"/novaricp/index2.html", "オンライン検索"},
    {"/zor/user/user_login01.jsp", "ログイン"},
    {"/zor/login/regist/index.jsp", "会員登録"},
    {"/brixo_operatingmanual/pageview/pageview.html?page_num=1", "操作マニュアル"},
};

std::string linkList(const Link *begin, const Link *end)
{
    std::string out = "<ul>\n";
    for (const Link *l = begin; l != end; ++l)
        out += std::string("<li><a href=\"") + escapeHtml(l->href) + "\">" + l->text + "</a></li>\n";
    return out + "</ul>";
}

void addPlain(HttpRouter &router, const char *path, const char *title, const char *text)
{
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
        sendPage(res, "オンライン検索",
                 "<h1>オンライン検索</h1>\n" + linkList(std::begin(kNewsLinks) + 4, std::begin(kNewsLinks) + 7));
    });
    router.Get("/brixo_operatingmanual/pageview/pageview.html",
               [](const httplib::Request &req, httplib::Response &res) {
                   sendPage(res, "操作マニュアル",
                            "<h1>操作マニュアル</h1>\n<p>ページ " + escapeHtml(param(req, "page_num")) + "</p>");
               });
    addPlain(router, "/zor/login/regist/index.jsp", "会員登録", "ZOR 会員登録のご案内");
    addPlain(router, "/EcServiceMember/Idpw/Forgot.aspx", "パスワードをお忘れの方", "パスワード再発行のご案内");
    addPlain(router, "/mypage/", "マイページ", "マイページ");
    addPlain(router, "/torihiki/index.html", "ノヴァリとのお取引について", "初めてお取引されるお客様へ：口座開設のご案内");
}

} // namespace maker::site
