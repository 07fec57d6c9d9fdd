// The top menu screen's links: the product list's node links, the news
// page's rules and its new windows, each with a near miss.
#include "main/shell/TopMenuRoutes.h"

#include <gtest/gtest.h>

namespace {

// The production, parts-site and manual hosts, in that order. Each rule acts only on addresses
// under the host it names, so every case also has a near miss on the wrong host.
const TTopMenuHosts kTopHosts{"https://www.brixo.example", "https://parts.brixo.example",
                              "https://manual.brixo.example"};

using K = TTopRouteKind;

// Chooses the route function a case goes through: a product list click, an in-place news click, or
// a news link opening a new window.
enum class TopRouteWhere { ProductList, News, NewWindow };

// One routing example. The name becomes the test's name. Fields left out of the expected route
// keep TTopRoute's defaults, so {K::Load} expects that default Value and Copy.
struct TopRouteCase {
    const char *name;
    TopRouteWhere where;
    QString address;
    TTopRoute route;
};

// Each instance runs one case from the list below.
class TopMenuRoute : public ::testing::TestWithParam<TopRouteCase> {};

TEST_P(TopMenuRoute, GoesWhereTheRuleSays)
{
    const TopRouteCase &c = GetParam();
    // Default-built, then set by the one function the case names; the switch handles all three
    // TopRouteWhere values.
    TTopRoute route;
    switch (c.where) {
    case TopRouteWhere::ProductList:
        route = RouteProductList(c.address);
        break;
    case TopRouteWhere::News:
        route = RouteNewsAddress(c.address, kTopHosts);
        break;
    case TopRouteWhere::NewWindow:
        route = RouteNewsNewWindow(c.address, kTopHosts);
        break;
    }
    // Kind, Value and Copy are all compared, so a route must carry exactly the expected text as
    // well as the right kind.
    EXPECT_EQ(int(route.Kind), int(c.route.Kind));
    EXPECT_EQ(route.Value, c.route.Value);
    EXPECT_EQ(route.Copy, c.route.Copy);
}

// Short names that keep the case list readable.
const QString kP = kTopHosts.Production;
const QString kS = kTopHosts.PartsSite;
// The installer copy on the parts site. The old installer named in capitals routes to this address
// as both Value and Copy.
const QString kCopy = kS + "/cp/brixo/Brixo_Upd1xx_243.exe";
// Ends in "?", so category cases append only their query.
const QString kCat = kS + "/novaricp/categorysearchview.html?";

// Product list: "#BRIXO:012" gives Node "12", but letters, a digit followed by text, four digits
// and full-width digits all cancel, so a node is one to three ASCII digits. Category: ids 01, 02,
// 03, 04 give "010203-04", the first three joined and the fourth after a hyphen. A matrixPageId
// first gives "m0102.html", and two of the four ids cancel. Item: naviCode 12 becomes "0012",
// while "12a" and "12345" cancel. A bracket page loads in place only without a query, but a new
// window accepts a query and capitals. In a new window, file: and javascript: addresses cancel.
INSTANTIATE_TEST_SUITE_P(
    TopMenu, TopMenuRoute,
    ::testing::Values(
        TopRouteCase{"Node", TopRouteWhere::ProductList, "file:///p/doc/partslist/index.html#BRIXO:012", {K::Node, "12"}},
        TopRouteCase{"NodeLetters", TopRouteWhere::ProductList, "index.html#BRIXO:ab", {K::Cancel}},
        TopRouteCase{"NodeDigitThenText", TopRouteWhere::ProductList, "index.html#BRIXO:1ab", {K::Cancel}},
        TopRouteCase{"NodeFourDigits", TopRouteWhere::ProductList, "index.html#BRIXO:0123", {K::Cancel}},
        TopRouteCase{"NodeFullWidthDigits", TopRouteWhere::ProductList, "index.html#BRIXO:０１２", {K::Cancel}},
        TopRouteCase{"OtherPage", TopRouteWhere::ProductList, "file:///p/doc/partslist/b.html", {K::Load}},

        TopRouteCase{"ReturnPage", TopRouteWhere::News, kS + "/campaign/cd/20091216/RETURN.html?x=1", {K::ReturnPage}},
        TopRouteCase{"ReturnPageOtherDay", TopRouteWhere::News, kS + "/campaign/cd/20091217/return.html", {K::Load}},
        TopRouteCase{"Campaign",
                     TopRouteWhere::News,
                     kS + "/campaign/20091014/index.html",
                     {K::Manual, kTopHosts.Manual + "/brixo_operatingmanual/pageview/pageview.html?page_num="}},
        TopRouteCase{"CampaignOtherHost", TopRouteWhere::News, kP + "/campaign/20091014/index.html", {K::Load}},
        TopRouteCase{"Installer", TopRouteWhere::News, kP + "/brixow/setup/Brixo_Upd200.exe",
                     {K::Installer, kP + "/brixow/setup/Brixo_Upd200.exe"}},
        TopRouteCase{"OldInstallerInCapitals", TopRouteWhere::News, kP + "/BRIXOW/Brixo_Upd1xx_243.exe",
                     {K::Installer, kCopy, kCopy}},
        TopRouteCase{"PartsSiteInstaller", TopRouteWhere::News, kS + "/cp/brixo/Tool.EXE",
                     {K::Installer, kS + "/cp/brixo/Tool.EXE"}},
        TopRouteCase{"InstallerWithoutExe", TopRouteWhere::News, kP + "/brixow/setup/readme.html", {K::Load}},
        TopRouteCase{"InstallerOtherHost", TopRouteWhere::News, "https://evil.example/brixow/setup.exe", {K::Load}},
        TopRouteCase{"InstallerHostAsPrefixOnly", TopRouteWhere::News, kP + ".evil.example/brixow/setup.exe",
                     {K::Load}},
        TopRouteCase{"Category", TopRouteWhere::News,
                     kCat + "idxnameid=01&mbnnameid=02&itemcatenameid=03&sbnnameid=04", {K::Category, "010203-04"}},
        TopRouteCase{"CategoryMatrixPageFirst", TopRouteWhere::News,
                     kCat + "matrixPageId=m0102&idxnameid=01&mbnnameid=02&itemcatenameid=03&sbnnameid=04",
                     {K::Category, "m0102.html"}},
        TopRouteCase{"CategoryTwoOfFour", TopRouteWhere::News, kCat + "idxnameid=01&mbnnameid=02", {K::Cancel}},
        TopRouteCase{"CategoryOtherHost", TopRouteWhere::News,
                     kP + "/novaricp/categorysearchview.html?idxnameid=01&mbnnameid=02&itemcatenameid=03&sbnnameid=04",
                     {K::Load}},
        TopRouteCase{"Item", TopRouteWhere::News, kS + "/novaricp/itemdetail.html?naviCode=12",
                     {K::CatalogPage, "0012"}},
        TopRouteCase{"ItemNotANumber", TopRouteWhere::News, kS + "/novaricp/itemdetail.html?naviCode=12a", {K::Cancel}},
        TopRouteCase{"ItemFiveDigits", TopRouteWhere::News, kS + "/novaricp/itemdetail.html?naviCode=12345",
                     {K::Cancel}},
        TopRouteCase{"Bracket", TopRouteWhere::News, kP + "/kapa1/bkt/pelt-select-item.php", {K::Bracket}},
        TopRouteCase{"BracketWithQuery", TopRouteWhere::News, kP + "/kapa1/bkt/pelt-select-item.php?a=1", {K::Load}},
        TopRouteCase{"Ordinary", TopRouteWhere::News, kP + "/brixow/news/2026.html", {K::Load}},

        TopRouteCase{"NewWindowGuide", TopRouteWhere::NewWindow, kS + "/campaign/cd/20091216/yguide/yguide.html",
                     {K::Guide}},
        TopRouteCase{"NewWindowGuideOtherHost", TopRouteWhere::NewWindow,
                     kP + "/campaign/cd/20091216/yguide/yguide.html",
                     {K::Outside, kP + "/campaign/cd/20091216/yguide/yguide.html"}},
        TopRouteCase{"NewWindowBracket", TopRouteWhere::NewWindow, kP + "/KAPA1/bkt/pelt-select-item.php?from=news",
                     {K::Bracket}},
        TopRouteCase{"NewWindowOrdinary", TopRouteWhere::NewWindow, "http://example.org/a", {K::Outside, "http://example.org/a"}},
        TopRouteCase{"NewWindowFile", TopRouteWhere::NewWindow, "file:///etc/passwd", {K::Cancel}},
        TopRouteCase{"NewWindowScript", TopRouteWhere::NewWindow, "javascript:alert(1)", {K::Cancel}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
