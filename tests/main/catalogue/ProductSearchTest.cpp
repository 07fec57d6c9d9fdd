// The product search page: where each address and new-window link goes, and
// the controller's modes, start pages and routes over a recording view and
// host.
#include "main/catalogue/OnlineKensakuController.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using K = TSearchRouteKind;

// One address case: the address, whether the search is online, and the route RouteSearchAddress
// must return.
struct SearchAddressCase {
    const char *name;
    const char *address;
    bool online;
    TSearchRoute route;
};

class SearchAddressRoutes : public ::testing::TestWithParam<SearchAddressCase> {};

// RouteSearchAddress is a free function of the address and the online flag, so no controller is
// needed.
TEST_P(SearchAddressRoutes, OfflineMarkersBecomeNavigatorActionsAndOnlineEverythingLoads)
{
    const SearchAddressCase &c = GetParam();
    EXPECT_EQ(RouteSearchAddress(QString::fromUtf8(c.address), c.online), c.route);
}

// Offline, the marker (in any case) followed by four name=value pairs yields a category code from
// the decoded values: the first three are joined and the fourth follows a dash, so 02, 1, 01, 0
// give 02101-0. Three pairs, or a pair without a value, give an empty code. An itemId parameter in
// any case gives the page up to the next &, a pelt-select-item.php path gives the bracket route,
// and anything else, or anything online, gives a plain load.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchAddressRoutes,
    ::testing::Values(
        SearchAddressCase{"FourPairsAnyNames", "file:///d/index.html#BRIXO:x=02&yy=1&z=01&w=0", false,
                          {K::Category, "02101-0"}},
        SearchAddressCase{"ThreePairsNoCode", "file:///d/index.html#BRIXO:a=02&b=1&c=01", false, {K::Category, ""}},
        SearchAddressCase{"PairWithoutValueNoCode", "file:///d/i.html#BRIXO:a=02&b&c=01&d=0", false,
                          {K::Category, ""}},
        SearchAddressCase{"MarkerInAnyCase", "file:///d/i.html#brixo:a=05&b=1&c=00&d=0", false,
                          {K::Category, "05100-0"}},
        SearchAddressCase{"ValuesPercentDecoded", "file:///d/i.html#BRIXO:a=0%32&b=1&c=0%31&d=%30", false,
                          {K::Category, "02101-0"}},
        SearchAddressCase{"ItemEightCharacters", "file:///d/x.html?itemId=00120000&more=1", false,
                          {K::Page, "00120000"}},
        SearchAddressCase{"ItemAtTheEnd", "file:///d/item.html?ITEMID=0101", false, {K::Page, "0101"}},
        SearchAddressCase{"Pelt", "file:///d/kapa1/bkt/pelt-select-item.php?x=1", false, {K::Bracket, ""}},
        SearchAddressCase{"OtherLoads", "file:///d/matrix/bearing_unit.html", false, {K::Load, ""}},
        SearchAddressCase{"OnlineBrixoLoads", "https://h/i.html#BRIXO:a=02&b=1&c=01&d=0", true, {K::Load, ""}},
        SearchAddressCase{"OnlineItemLoads", "https://h/x.html?itemId=0101", true, {K::Load, ""}},
        SearchAddressCase{"OnlinePeltLoads", "https://h/kapa1/bkt/pelt-select-item.php", true, {K::Load, ""}}),
    [](const auto &info) { return std::string(info.param.name); });

// One new-window case: the link's address, its inner HTML, the code ticked on the page, and the
// route expected.
struct NewWindowCase {
    const char *name;
    const char *address;
    const char *innerHtml;
    const char *ticked;
    TSearchRoute route;
};

class SearchNewWindowRoutes : public ::testing::TestWithParam<NewWindowCase> {};

// Only the link's fields decide; the function takes no online flag.
TEST_P(SearchNewWindowRoutes, TheLinksContentDecides)
{
    const NewWindowCase &c = GetParam();
    TPageLink link;
    link.Address = QString::fromUtf8(c.address);
    link.InnerHtml = QString::fromUtf8(c.innerHtml);
    link.TickedNaviCode = QString::fromUtf8(c.ticked);
    link.NewWindow = true;
    EXPECT_EQ(RouteSearchNewWindow(link), c.route);
}

// A bracket image routes to the bracket. A link reading 設計開始 routes to design with the ORDER value
// up to & or #, percent-decoded so %2D becomes a dash; without ORDER it takes the ticked code, and
// without that an empty code. A slash in the code is passed on. http and file links go to the
// user's browser unchanged, and other javascript links are dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchNewWindowRoutes,
    ::testing::Values(
        NewWindowCase{"BracketImage", "https://h/kapa1/x", "<IMG src=\"/IMG/Btn_Braket.gif\">", "", {K::Bracket, ""}},
        NewWindowCase{"OrderCode", "https://h/d.html?ORDER=SFA-S45C-D20-L150&x=1", "設計開始", "",
                      {K::Design, "SFA-S45C-D20-L150"}},
        NewWindowCase{"OrderCodeDecodedUpToHash", "https://h/d.html?ORDER=GRA%2DS45C#top", "<b>設計開始</b>", "",
                      {K::Design, "GRA-S45C"}},
        NewWindowCase{"TickedInput", "javascript:getDesignUrl(1)", "設計開始", "GRA-POM-M1-Z30-T10",
                      {K::Design, "GRA-POM-M1-Z30-T10"}},
        NewWindowCase{"NoCode", "https://h/d.html", "設計開始", "", {K::Design, ""}},
        NewWindowCase{"SlashInTheCodeKeptForTheCheck", "https://h/d.html?ORDER=A/B", "設計開始", "",
                      {K::Design, "A/B"}},
        NewWindowCase{"HttpToTheBrowser", "http://h/page.html", "詳しく", "", {K::Outside, "http://h/page.html"}},
        NewWindowCase{"FileToTheBrowser", "file:///d/x.pdf", "PDF", "", {K::Outside, "file:///d/x.pdf"}},
        NewWindowCase{"JavascriptNowhere", "javascript:alert(1)", "x", "", {K::Drop, ""}}),
    [](const auto &info) { return std::string(info.param.name); });

class RecordingSearchView : public TOnlineKensakuView {
public:
    void SetStatus(bool visible, const QString &l, const QString &l2) override
    {
        strip = visible;
        label = l;
        line = l2;
    }
    void SetCaption(const QString &c) override { caption = c; }
    void SetCaughtAddresses(const QStringList &m) override { markers = m; }
    // Every navigation is appended, so tests can count loads and read the last address.
    void Navigate(const QUrl &url) override { navigated << url; }
    bool Busy() const override { return busy; }
    void FocusBrowser() override {}

    bool strip = false, busy = false;
    QString label, line, caption;
    QStringList markers;
    QList<QUrl> navigated;
};

class RecordingSearchHost : public TOnlineKensakuHost {
public:
    void SelectCategoryByCode(const QString &code) override { calls << "category " + code; }
    bool ShowCatalogPage(const QString &page) override
    {
        calls << "page " + page;
        return page == QStringLiteral("0101");
    }
    int SelectedCategory() const override { return 4; }
    // Logged as push, key, kind; the third argument is ignored.
    void PushHistory(const QString &key, int kind, const QString &) override
    {
        calls << QStringLiteral("push %1 %2").arg(key).arg(kind);
    }
    void SetNavigating(bool) override {}
    void BringToFront(TGuideDisplay d) override { front = d; }
    bool BackEnabled() const override { return back; }
    void sbtnBackClick() override { calls << "back"; }
    void OpenPeltForm() override { calls << "pelt"; }
    void OpenDesign(const QString &code) override { calls << "design " + code; }
    QString ProgramFolder() const override { return program; }

    QString program;
    bool back = true;
    TGuideDisplay front = TGuideDisplay::Online;
    QStringList calls;
};

// Each test gets a fresh program folder holding three pages under Doc/products and one outside it,
// an ini with the online search address, and a controller whose outside opener and waits are
// recorded.
class ProductSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.program = program;
        for (const char *page : {"Doc/products/index.html", "Doc/products/matrix/unit.html", "Doc/products/guide.html",
                                 "Doc/other.html"})
            testsupport::writeFile(program + u'/' + QLatin1String(page), "<html></html>");
        // The online start page is read from this URLS key.
        ini.writeString(QStringLiteral("URLS"), QStringLiteral("URL_BRIXO_KENSAKU"),
                        QStringLiteral("https://maker.example/novaricp/index2.html"));
        TOnlineKensakuContext c;
        c.Ui = &ui;
        c.BrowserIni = &ini;
        // Every outside open reports success and is recorded in outside.
        c.OpenOutside = [this](const QString &address) {
            outside << address;
            platform::StartResult r;
            r.started = true;
            return r;
        };
        c.Wait = [this](int ms) { waits << ms; };
        search = std::make_unique<TOnlineKensakuController>(c, view, host);
    }

    // Builds the file URL that a local navigation is expected to carry, after cleaning the joined
    // path.
    QString local(const char *relative) const
    {
        return QUrl::fromLocalFile(QDir::cleanPath(program + u'/' + QLatin1String(relative))).toString();
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    const QString program = testsupport::freshFolder(QStringLiteral("productsearch"));
    platform::IniFile ini;
    platform::ScriptedUserInterface ui;
    RecordingSearchView view;
    RecordingSearchHost host;
    QList<int> waits;
    QStringList outside;
    std::unique_ptr<TOnlineKensakuController> search;
};

// Going offline before the form is first shown sets the offline texts and the marker to catch, but
// loads nothing. The first FormShow waits once for 500 ms while the view is still busy, then loads
// the products index; a second FormShow loads nothing more.
TEST_F(ProductSearch, SetOnlineSwitchesTextsAndAddressesAndNavigatesOnlyAfterTheFirstShow)
{
    search->SetOnline(false);
    EXPECT_FALSE(view.strip);
    EXPECT_EQ(view.label, QStringLiteral("　オフライン"));
    EXPECT_EQ(view.line, QStringLiteral("（ローカルデータで検索しています）"));
    EXPECT_EQ(view.caption, QStringLiteral("商品検索（オフライン）"));
    EXPECT_EQ(view.markers, QStringList{"#BRIXO:"});
    EXPECT_TRUE(view.navigated.isEmpty());

    view.busy = true;
    search->FormShow();
    EXPECT_EQ(waits, QList<int>{500});
    ASSERT_EQ(view.navigated.size(), 1);
    EXPECT_EQ(view.navigated[0].toString(), local("Doc/products/index.html"));
    search->FormShow();
    EXPECT_EQ(view.navigated.size(), 1);

    // A search key names a file that is found below Doc/products, here in its matrix folder, and
    // switching mode reloads with it.
    search->SetSearchKey(QStringLiteral("unit.html"));
    search->SetOnline(false);
    EXPECT_EQ(view.navigated.last().toString(), local("Doc/products/matrix/unit.html"));

    // Online, the strip shows, no addresses are caught, and the start page is the ini address.
    search->SetOnline(true);
    EXPECT_TRUE(view.strip);
    EXPECT_EQ(view.label, QStringLiteral("　オンライン接続中！！"));
    EXPECT_EQ(view.line, QStringLiteral("（Web商品検索サイトに接続しています）"));
    EXPECT_EQ(view.caption, QStringLiteral("商品検索（オンライン）"));
    EXPECT_TRUE(view.markers.isEmpty());
    EXPECT_EQ(view.navigated.last().toString(), QStringLiteral("https://maker.example/novaricp/index2.html"));
    EXPECT_TRUE(messages().isEmpty());
}

// A search key or document path that leads out of Doc/products, by .. or as an absolute path, is
// refused without a load and without a message. Only a missing file inside the folder is reported,
// with its name.
TEST_F(ProductSearch, AKeyOrDocumentThatLeavesItsFolderIsNotShownAndAMissingOneIsTold)
{
    search->SetOnline(false);
    search->FormShow();
    const qsizetype shown = view.navigated.size();
    search->SetSearchKey(QStringLiteral("../../other.html"));
    search->SetOnline(false);
    EXPECT_FALSE(search->ShowLocalDocument(QStringLiteral("../other.html")));
    EXPECT_FALSE(search->ShowLocalDocument(QStringLiteral("/etc/passwd")));
    EXPECT_EQ(view.navigated.size(), shown);
    EXPECT_TRUE(messages().isEmpty());

    EXPECT_FALSE(search->ShowLocalDocument(QStringLiteral("missing.html")));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("ファイルが見つかりません：")));
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("missing.html")));
    EXPECT_TRUE(search->ShowLocalDocument(QStringLiteral("guide.html")));
    EXPECT_EQ(view.navigated.last().toString(), local("Doc/products/guide.html"));
}

// Offline, BeforeNavigate returns false for links it turns into navigator actions and true for a
// plain page to load. The marker selects category 02101-0. Item 0101 opens its page, pushes the
// selected category 4 with kind 0 and brings the page view forward. Item 0999 fails and brings the
// search back without a push. The pelt link opens the pelt form, and a right click goes back while
// BackEnabled is true.
TEST_F(ProductSearch, OfflineLinksDriveTheNavigatorAndOnlineTheyLoad)
{
    search->SetOnline(false);
    EXPECT_FALSE(search->BeforeNavigate(QStringLiteral("file:///d/i.html#BRIXO:a=02&b=1&c=01&d=0")));
    EXPECT_FALSE(search->BeforeNavigate(QStringLiteral("file:///d/item.html?itemId=0101")));
    EXPECT_EQ(host.front, TGuideDisplay::Page);
    // A page that does not load brings the search back.
    EXPECT_FALSE(search->BeforeNavigate(QStringLiteral("file:///d/item.html?itemId=0999")));
    EXPECT_EQ(host.front, TGuideDisplay::Online);
    EXPECT_FALSE(search->BeforeNavigate(QStringLiteral("file:///d/kapa1/bkt/pelt-select-item.php")));
    EXPECT_TRUE(search->BeforeNavigate(QStringLiteral("file:///d/matrix/unit.html")));
    EXPECT_TRUE(search->RightClick());
    EXPECT_EQ(host.calls, (QStringList{"category 02101-0", "page 0101", "push 4 0", "page 0999", "pelt", "back"}));

    host.calls.clear();
    // Online, the same links load, a right click is not taken, and the host hears nothing.
    search->SetOnline(true);
    EXPECT_TRUE(search->BeforeNavigate(QStringLiteral("https://h/i.html#BRIXO:a=02&b=1&c=01&d=0")));
    EXPECT_TRUE(search->BeforeNavigate(QStringLiteral("https://h/item.html?itemId=0101")));
    EXPECT_FALSE(search->RightClick());
    EXPECT_TRUE(host.calls.isEmpty());
}

// With online on, a bracket image link, matched in any case, opens the pelt form, and a design
// link with an ORDER code opens that design. A design link without a code does nothing, and any
// other link goes to the outside opener.
TEST_F(ProductSearch, NewWindowsOpenTheBracketADesignOrTheUsersBrowser)
{
    search->SetOnline(true);
    TPageLink link;
    link.NewWindow = true;
    link.InnerHtml = QStringLiteral("<img src=\"/img/btn_braket.gif\">");
    link.Address = QStringLiteral("https://h/kapa1/bkt/pelt-select-item.php");
    search->LinkCaught(link);
    link.InnerHtml = QStringLiteral("設計開始");
    link.Address = QStringLiteral("https://h/novaricp/design.html?ORDER=SFA-S45C-D20-L150");
    search->LinkCaught(link);
    link.Address = QStringLiteral("https://h/novaricp/design.html");
    search->LinkCaught(link);
    link.InnerHtml = QStringLiteral("カタログ");
    link.Address = QStringLiteral("https://h/catalog.pdf");
    search->LinkCaught(link);
    EXPECT_EQ(host.calls, (QStringList{"pelt", "design SFA-S45C-D20-L150"}));
    EXPECT_EQ(outside, QStringList{"https://h/catalog.pdf"});
}

} // namespace
