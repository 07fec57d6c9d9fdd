// The top menu screen's controller over a recording window: the pages it
// shows online and offline, the administrator's estimate display, the full
// view and its blinks, the price table by navi code and where links go,
// and the news page that the run folder's own Browser.ini names.
#include "main/shell/TopMenuController.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "tests/main/core/FakeScreens.h"
#include "tests/shared/orders/ZorFixtures.h"
#include "tests/main/design/DocumentShowRig.h"
#include "tests/support/DataModuleFolders.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/PdfText.h"
#include "tests/support/SheetReadBack.h"
#include "tests/support/TestSupport.h"
#include "SampleCatalogue.h"

#include <BuildConfig.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::MessageAnswer;

// Records what the controller asks of the view. Page loads and full-view changes go into calls,
// button styles into styles, and visibility into admin. admin starts true, so a test can see the
// controller hide it.
class RecordingTopMenuView : public TTopMenuView {
public:
    void LoadPartsList(const QUrl &url) override { calls << "PartsList:" + url.toString(); }
    void LoadNews(const QUrl &url) override { calls << "News:" + url.toString(); }
    void SetAdminVisible(bool visible) override { admin = visible; }
    IBrowserHost *NewsBrowserHost() override { return nullptr; }
    // The bool goes through arg as an integer, giving "FullView:1" or "FullView:0".
    void SetFullView(bool full) override { calls << QStringLiteral("FullView:%1").arg(full); }
    void SetButtonPanelStyle(int style) override { styles << style; }

    QStringList calls;
    bool admin = true;
    QList<int> styles;
};

class TopMenuLink : public TBrixoTopLink {
public:
    void SetGotoSubEnabled(bool) override {}
    void ShowTopWindow() override {}
    QWidget *TopWidget() override { return nullptr; }
    void SetMemberButton(bool) override {}
    void RebuildCaption() override {}
};

// SetUp writes a Browser.ini naming only the parts site and the manual. A test may append keys to
// browserIni or set moreContext, then calls start(), which builds everything the controller uses.
class TopMenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::freshFolder("topmenu");
        options = testsupport::dataModuleFolders(root);
        program = options.ProgramFolder;
        testsupport::writeFile(program + "/Browser.ini", browserIni);
    }

    void start()
    {
        // Rewritten here so that keys appended after SetUp take effect. ShippedTopMenu turns this
        // off to keep the run folder's own file.
        if (ownBrowserIni)
            testsupport::writeFile(program + "/Browser.ini", browserIni);
        dm = std::make_unique<TCommDataM>(options);
        store = std::make_unique<platform::Registry>(root + "/mru");
        TTopMenuContext context;
        context.Ui = &ui;
        context.Screens = &screens;
        context.Top = &link;
        context.MruStore = store.get();
        context.OpenDocument = [this](const QString &target) {
            opened << target;
            // With opens false, NoOpener acts as a desktop that has no program for the file.
            return opens ? platform::StartResult{true, QString(), 1} : docshow::NoOpener(target);
        };
        // Downloads are recorded instead of started; the installer Yes case expects the copy's
        // address here.
        context.StartDownloadAndClose = [this](const QString &url) { downloads << url; };
        if (moreContext)
            moreContext(context);
        controller = std::make_unique<TTopMenuController>(std::move(context), view);
    }

    QStringList workCalls() const { return screens.work ? screens.work->calls : QStringList(); }
    // Built from the build's configured host, so the news expectations follow whatever host the
    // build uses.
    QString production() const { return QStringLiteral("https://") + QLatin1String(buildconfig::kProductionHost); }

    QString root;
    QString program;
    bool ownBrowserIni = true; // false: the program folder's own file, left as it is
    QByteArray browserIni = "[URLS]\r\nURL_PARTS_SITE=https://parts.brixo.example/novaricp/index2.html\r\n"
                            "URL_MANUAL=https://manual.brixo.example/m/index.html\r\n";
    TCommDataOptions options;
    std::unique_ptr<TCommDataM> dm;
    std::unique_ptr<platform::Registry> store;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    FakeScreens screens;
    TopMenuLink link;
    RecordingTopMenuView view;
    std::unique_ptr<TTopMenuController> controller;
    QStringList opened;
    bool opens = true; // the associated program opens a file or an address
    QStringList downloads;
    std::function<void(TTopMenuContext &)> moreContext;
};

// FormShow is called twice, yet only two loads appear: the pages load on the first show only.
// Without URL_BRIXO_NEWS, the online news is the production /brixow/news/index.html.
TEST_F(TopMenuFixture, OnlineShowsTheMakersNewsOnceAndHomeReadsTheKey)
{
    start();
    controller->FormShow();
    controller->FormShow();
    const QString list = QUrl::fromLocalFile(program + "/doc/partslist/index.html").toString();
    EXPECT_EQ(view.calls, (QStringList{"PartsList:" + list, "News:" + production() + "/brixow/news/index.html"}));
    EXPECT_FALSE(view.admin);
    // Home has no default of its own.
    view.calls.clear();
    controller->HomeClick();
    EXPECT_TRUE(view.calls.isEmpty());

    // The controller is reset before dm, the reverse of their building order; start() then
    // rebuilds both with the new keys.
    controller.reset();
    dm.reset();
    // The parts list key is a backslash-separated relative path. It is expected as a local file
    // URL under the program folder: doc/list/top.html.
    browserIni += "URL_BRIXO_NEWS=https://news.example/n.html\r\nURL_BRIXO_PARTS_LIST=doc\\list\\top.html\r\n";
    start();
    view.calls.clear();
    controller->FormShow();
    controller->HomeClick();
    EXPECT_EQ(view.calls, (QStringList{"PartsList:" + QUrl::fromLocalFile(program + "/doc/list/top.html").toString(),
                                       "News:https://news.example/n.html", "News:https://news.example/n.html"}));
}

// The run folder as the build lays it out, with its own Browser.ini.
class ShippedTopMenu : public TopMenuFixture {
protected:
    // Does not call the base SetUp, so no Browser.ini is written. Data and the MRU store still use
    // a fresh folder, while the program folder is the run folder itself.
    void SetUp() override
    {
        root = testsupport::freshFolder("topmenushipped");
        options = testsupport::dataModuleFolders(root);
        options.ProgramFolder = program = QString::fromUtf8(samplecatalogue::kRunDir);
        ownBrowserIni = false;
    }
};

TEST_F(ShippedTopMenu, OnlineTheNewsAndItsHomeShowTheNewsPageOfTheRunFolder)
{
    // The expected address is read from the run folder's own file, so the test follows whatever
    // that file names; it only requires the news path at the end.
    const QString news = platform::IniFile(program + "/Browser.ini").readString("URLS", "URL_BRIXO_NEWS", QString());
    ASSERT_TRUE(news.endsWith("/brixow/news/index.html")) << news.toStdString();
    start();
    controller->FormShow();
    controller->HomeClick();
    // Three calls: the parts list, the news at show, and the news again at Home.
    ASSERT_EQ(view.calls.size(), 3) << view.calls.join(' ').toStdString();
    EXPECT_EQ(view.calls[1], "News:" + news);
    EXPECT_EQ(view.calls[2], "News:" + news);
}

TEST_F(TopMenuFixture, OfflineShowsTheLocalNewsPageAlsoAtHome)
{
    browserIni += "URL_BRIXO_NEWS=https://news.example/n.html\r\n";
    start();
    // Set after start but before FormShow, since the page is chosen at show time. Offline, both
    // show and Home use the local page even though URL_BRIXO_NEWS is set.
    dm->OFFLine = true;
    controller->FormShow();
    controller->HomeClick();
    const QString local = "News:" + QUrl::fromLocalFile(program + "/doc/news/index.html").toString();
    ASSERT_EQ(view.calls.size(), 3);
    EXPECT_EQ(view.calls[1], local);
    EXPECT_EQ(view.calls[2], local);
}

TEST_F(TopMenuFixture, EstimateDisplayIsForAdministratorsOnly)
{
    start();
    // Each FormShow reads IsAdmin again. The test ends with the flag false, the state other tests
    // expect.
    WorkStatus->IsAdmin = true;
    controller->FormShow();
    EXPECT_TRUE(view.admin);
    WorkStatus->IsAdmin = false;
    controller->FormShow();
    EXPECT_FALSE(view.admin);
}

// Answers the stored-estimate lookup from a script; refuses the rest.
class StoredEstimateManager : public IZorDBMan {
public:
    // asked_ refers to the caller's list, which must outlive the manager. Only BPM26-000042 loads.
    // Any other number fails with a message naming it, and the web pricing calls all return -1.
    explicit StoredEstimateManager(QStringList &asked) : asked_(asked) {}
    void BindBrowser(IBrowserHost *) override {}
    void SetLogMemo(ILogSink *) override {}
    void WriteLog(const QString &) override {}
    int NaviTanAtWeb(brixo::TOrunFILERec &, QString &) override { return -1; }
    int CalcPriceAtWeb(int, brixo::TOrunFILERec &, QString &) override { return -1; }
    QString PriceRemark() const override { return {}; }
    // This text must appear on the printed sheet.
    QString EstimateMessage() const override { return QStringLiteral("本見積の有効期限は発行日より30日間です。"); }
    bool LoadEstimate(const QString &erNo, brixo::TOrderFILERec &orders, QString &msg) override
    {
        asked_ << erNo;
        if (erNo != QStringLiteral("BPM26-000042")) {
            msg = QStringLiteral("該当の見積が見つかりません：") + erNo;
            return false;
        }
        brixo::TOrderFILE order;
        // One order with one line: 3 pieces at 1200 give the 3,600 amount that the PDF is checked
        // for.
        order.PartCount = 1;
        brixo::TOderParts &line = order.Parts.emplace_back();
        line.ERNO = erNo;
        line.SINACD = QStringLiteral("SFA-S45C-D10-L100");
        line.SINANM = QStringLiteral("シャフト");
        line.SURYO = 3;
        line.TANKA = platform::Currency(1200); // yen, as the manager reads them
        orders.push_back(std::move(order));
        return true;
    }

private:
    QStringList &asked_;
};

// An empty number returns false without asking the manager. A wrong number gives one warning
// carrying the manager's message and opens nothing. The right number writes a PDF under PdfFolder
// and opens it once.
TEST_F(TopMenuFixture, EstimateDisplayOpensTheStoredEstimateOrTellsWhyNot)
{
    QStringList asked;
    moreContext = [&asked, this](TTopMenuContext &context) {
        context.NewDBMan = [&asked] { return std::make_unique<StoredEstimateManager>(asked); };
        context.PdfFolder = root + "/pdfs";
    };
    start();
    EXPECT_FALSE(controller->sbtnErDispClick(QString()));
    EXPECT_TRUE(asked.isEmpty());

    EXPECT_FALSE(controller->sbtnErDispClick(QStringLiteral("BPM26-000001")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("該当の見積が見つかりません：BPM26-000001"));
    EXPECT_TRUE(opened.isEmpty());

    EXPECT_TRUE(controller->sbtnErDispClick(QStringLiteral("BPM26-000042")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(root + "/pdfs/")) << opened[0].toStdString();
    const QString text = testsupport::pdfText(opened[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("SFA-S45C-D10-L100"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3,600"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("本見積の有効期限は発行日より30日間です。"))) << text.toStdString();
}

// An estimate the stand-in priced, shown again by its number through the
// real manager: the sheet prints the stand-in's prices times the quantities,
// and the line it could not price as asked.
TEST_F(TopMenuFixture, TheStoredEstimatePrintsTheServersAmounts)
{
    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    session.open(standIn.sessionSettings());
    TNowUserInfo user;
    user.CST_NO = QStringLiteral("10001");
    TZorDBManContext server;
    server.Sql = &session;
    server.User = &user;
    brixo::TOrderFILERec orders{zortest::orderLine("SFJ20-100", 3), zortest::orderLine("ERR-2", 1),
                                zortest::orderLine("PSFG8-50", 120, u'C')};
    {
        zortest::FakeBrowser browser;
        // Scoped so this manager is gone before the controller makes its own from the same server.
        TZorDBMan estimate(server);
        estimate.BindBrowser(&browser);
        QString msg;
        ASSERT_EQ(estimate.MitumoriAtWeb(2, orders, msg), 0) << msg.toStdString();
    }
    // The estimate number that the run wrote into the first line.
    const QString erno = orders[0].Parts[0].ERNO;
    moreContext = [&server, this](TTopMenuContext &context) {
        context.NewDBMan = [&server] { return NewZorDBMan(server); };
        context.PdfFolder = root + "/pdfs";
    };
    start();
    // The number is lower-cased here, and the stored estimate must still be found and shown.
    ASSERT_TRUE(controller->sbtnErDispClick(erno.toLower()));
    ASSERT_EQ(opened.size(), 1);

    const testsupport::EstimateRead sheet = testsupport::readRoughEstimate(opened[0]);
    ASSERT_EQ(sheet.lines.size(), 3u);
    qint64 total = 0;
    // Each sheet line is checked against the stored price row with the same index. A STATUS other
    // than "2" must have price 0 and shows the quote label in both unit price and amount. Priced
    // lines show the price and price × quantity, and only those are added to the total.
    for (int idx = 0; idx < 3; ++idx) {
        const auto sets = session.execute(
            {QStringLiteral("SELECT SinaCD, TANKA, SURYO, STATUS FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = '%1' AND IDX = %2")
                 .arg(erno)
                 .arg(idx)},
            {{QStringLiteral("SinaCD"), QStringLiteral("TANKA"), QStringLiteral("SURYO"), QStringLiteral("STATUS")}});
        ASSERT_EQ(sets.at(0).Rows.size(), 1) << idx;
        const qint64 price = sets[0].value(0, QStringLiteral("TANKA")).toLongLong();
        const qint64 quantity = sets[0].value(0, QStringLiteral("SURYO")).toLongLong();
        const testsupport::EstimateLineRead &line = sheet.lines[std::size_t(idx)];
        SCOPED_TRACE(line.code.toStdString());
        EXPECT_EQ(line.code, sets[0].value(0, QStringLiteral("SinaCD")));
        // The quantity is printed with the same grouping as the amounts.
        EXPECT_EQ(line.quantity, testsupport::groupedYen(quantity));
        if (sets[0].value(0, QStringLiteral("STATUS")) != QStringLiteral("2")) {
            EXPECT_EQ(price, 0);
            EXPECT_EQ(line.unitPrice, QStringLiteral("お見積"));
            EXPECT_EQ(line.amount, QStringLiteral("お見積"));
            continue;
        }
        ASSERT_GT(price, 0);
        EXPECT_EQ(line.unitPrice, testsupport::groupedYen(price));
        EXPECT_EQ(line.amount, testsupport::groupedYen(price * quantity));
        total += price * quantity;
    }
    // At least one line was priced. The sheet has exactly one subtotal and one total, both equal
    // to the sum.
    EXPECT_GT(total, 0);
    EXPECT_EQ(sheet.subtotals, QStringList{testsupport::groupedYen(total)});
    EXPECT_EQ(sheet.totals, QStringList{testsupport::groupedYen(total)});
    session.close();
}

// Without a PDF program the stored estimate shows in a document window; when
// that cannot show it either, the user is told which file. Any other file
// that does not open is told at once.
TEST_F(TopMenuFixture, WithoutAPdfProgramTheStoredEstimateShowsInADocumentWindow)
{
    QStringList asked;
    moreContext = [&asked, this](TTopMenuContext &context) {
        context.NewDBMan = [&asked] { return std::make_unique<StoredEstimateManager>(asked); };
        context.PdfFolder = root + "/pdfs";
    };
    // NoOpener acts as a desktop without a PDF program. The click still succeeds with no message,
    // and the PDF shows in a document window instead.
    opens = false;
    start();
    docshow::ProgramWindows windows(root);
    EXPECT_TRUE(controller->sbtnErDispClick(QStringLiteral("BPM26-000042")));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().front().text.toStdString();
    EXPECT_TRUE(windows.ShowOneDocumentOf(root + "/pdfs"));

    // When the document window refuses too, the click returns false and one error names the
    // refused file.
    docshow::RefusingDocumentWindow &refusing = windows.Refuse();
    EXPECT_FALSE(controller->sbtnErDispClick(QStringLiteral("BPM26-000042")));
    ASSERT_EQ(refusing.asked.size(), 1);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(ui.messages()[0].text, docshow::NotShownText(refusing.asked[0]));

    // Fifteen fields, then the file name as the sixteenth.
    testsupport::writeFile(program + "/brixodb/PARTS_NAVICODE_TBL.ini",
                           "[NAVICODE]\r\n0012=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,P012-P.pdf\r\n");
    ui.clear();
    // The price table still returns true and gets one message naming the file, but the document
    // window is not asked again, so only the estimate falls back to it.
    EXPECT_TRUE(controller->GoKakakuPage("0012"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, docshow::NotShownText(program + "/Doc/price/P012-P.pdf"));
    EXPECT_EQ(refusing.asked.size(), 1);
}

// With the system's opener the stored estimate shows once in a document
// window when the PDF program fails after it was handed over, and at once
// when there is none.
TEST_F(TopMenuFixture, TheStoredEstimateShowsWhateverTheDesktopsPdfProgramDoes)
{
    QStringList asked;
    moreContext = [&asked, this](TTopMenuContext &context) {
        context.NewDBMan = [&asked] { return std::make_unique<StoredEstimateManager>(asked); };
        context.PdfFolder = root + "/pdfs";
        // An empty OpenDocument makes the controller use the system's opener.
        context.OpenDocument = {};
    };
    start();
    docshow::ProgramWindows windows(root);
    docshow::ExpectShownOnTheDesktop(windows, root + "/pdfs",
                                     [&] { EXPECT_TRUE(controller->sbtnErDispClick(QStringLiteral("BPM26-000042"))); });
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().front().text.toStdString();
}

TEST_F(TopMenuFixture, FullViewBlinksFiveTimesAndTogglesBack)
{
    start();
    // A 5 ms interval lets the five blinks end well within the three-second wait.
    controller->BlinkTimer.setInterval(5);
    controller->btnZengamenClick();
    EXPECT_TRUE(controller->FullView());
    EXPECT_EQ(view.calls, QStringList{"FullView:1"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !controller->BlinkTimer.isActive(); }, 3000));
    // The first style, then five times the second and back, left on the first.
    EXPECT_EQ(view.styles, (QList<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    // The second click leaves the full view, stops the timer and leaves style 0.
    controller->btnZengamenClick();
    EXPECT_FALSE(controller->FullView());
    EXPECT_EQ(view.calls.last(), "FullView:0");
    EXPECT_FALSE(controller->BlinkTimer.isActive());
    EXPECT_EQ(view.styles.last(), 0);
}

TEST_F(TopMenuFixture, PriceTableByNaviCode)
{
    // Builds "0,1,…,14", fifteen fields, so the file name lands sixteenth.
    QByteArray fields = "0";
    for (int i = 1; i < 15; ++i)
        fields += "," + QByteArray::number(i);
    testsupport::writeFile(program + "/brixodb/PARTS_NAVICODE_TBL.ini",
                           "[NAVICODE]\r\n0012=" + fields + ",P012-P.pdf\r\n0013=" + fields +
                               ",..\\x.pdf\r\n0014=1,2,3\r\n");
    start();
    // Surrounding spaces are trimmed. The code opens program/Doc/price/P012-P.pdf and becomes the
    // only recent code.
    EXPECT_TRUE(controller->GoKakakuPage(" 0012 "));
    EXPECT_EQ(opened, QStringList{program + "/Doc/price/P012-P.pdf"});
    EXPECT_EQ(controller->RecentCodes(), QStringList{"0012"});
    // Each of these gets one warning naming the code and opens nothing: a file reaching outside
    // Doc/price, a row of only three fields, and a code with no row.
    for (const char *code : {"0013", "0014", "9999"}) {
        ui.clear();
        EXPECT_FALSE(controller->GoKakakuPage(code));
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(ui.messages()[0].text,
                  QStringLiteral("ナビコード「") + code + QStringLiteral("」の価格表は見つかりませんでした"));
    }
    EXPECT_EQ(opened.size(), 1);
    // A blank code returns false.
    EXPECT_FALSE(controller->GoKakakuPage("  "));
}

TEST_F(TopMenuFixture, ProductListNodeLinksOpenTheNavigator)
{
    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::BrixoGuide};
    start();
    // A node link is handled here and returns false, so the browser does not load it. A cancelled
    // node also returns false, with no calls. Any other page returns true and loads.
    EXPECT_FALSE(controller->PartsListNavigation(QUrl("file:///p/index.html#BRIXO:012")));
    EXPECT_FALSE(controller->PartsListNavigation(QUrl("file:///p/index.html#BRIXO:ab")));
    EXPECT_TRUE(controller->PartsListNavigation(QUrl("file:///p/other.html")));
    EXPECT_EQ(workCalls(), (QStringList{"ShowWorkWindow", "Open:TfrmBrixoGuide", "SelectNode:12"}));
}

// answer is queued for the installer question. loads is what NewsNavigation must return and is not
// used for a new window. The three lists are the expected calls, opened addresses and downloads.
struct NewsLinkCase {
    const char *name;
    QString address;
    bool newWindow;
    std::optional<MessageAnswer> answer; // to the installer question
    bool loads;
    QStringList work;      // of the work window
    QStringList opened;    // in the user's browser
    QStringList downloads; // handed to the updater
};

class NewsLink : public TopMenuFixture, public ::testing::WithParamInterface<NewsLinkCase> {};

TEST_P(NewsLink, DoesWhatItsRuleSays)
{
    const NewsLinkCase &c = GetParam();
    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::BrixoGuide, TBrixoScreen::Pelt};
    start();
    QString address = c.address;
    // "PROD" stands for the production host, so these cases follow the build's host.
    address.replace("PROD", production());
    if (c.answer)
        ui.queueAnswer(*c.answer);
    if (c.newWindow)
        controller->NewsNewWindow(QUrl(address));
    else
        EXPECT_EQ(controller->NewsNavigation(QUrl(address)), c.loads);
    EXPECT_EQ(workCalls(), c.work);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(downloads, c.downloads);
    // Exactly one message when an answer is queued, namely the installer question, and none
    // otherwise.
    EXPECT_EQ(ui.messages().size(), c.answer ? 1 : 0);
}

const QString kNewsCopy = "https://parts.brixo.example/cp/brixo/Brixo_Upd1xx_243.exe";

// Answering Yes to the old installer hands its copy to the updater, and No opens the copy in the
// user's browser. Another installer answered No loads in place. A campaign opens the manual page
// outside, and an ordinary page in a new window opens in the user's browser.
INSTANTIATE_TEST_SUITE_P(
    TopMenu, NewsLink,
    ::testing::Values(
        NewsLinkCase{"Category",
                     "https://parts.brixo.example/novaricp/categorysearchview.html?idxnameid=01&mbnnameid=02&"
                     "itemcatenameid=03&sbnnameid=04",
                     false,
                     {},
                     false,
                     {"ShowWorkWindow", "Open:TfrmBrixoGuide", "SelectCategoryByCode:010203-04"}},
        NewsLinkCase{"Item",
                     "https://parts.brixo.example/novaricp/itemdetail.html?naviCode=12",
                     false,
                     {},
                     false,
                     {"ShowWorkWindow", "Open:TfrmBrixoGuide", "ShowCatalogPage:0012"}},
        NewsLinkCase{"Bracket", "PROD/kapa1/bkt/pelt-select-item.php", false, {}, false,
                     {"ShowWorkWindow", "Open:TfrmPelt"}},
        NewsLinkCase{"Campaign",
                     "https://parts.brixo.example/campaign/20091014/index.html",
                     false,
                     {},
                     false,
                     {},
                     {"https://manual.brixo.example/brixo_operatingmanual/pageview/pageview.html?page_num="}},
        NewsLinkCase{"InstallerYes", "PROD/BRIXOW/Brixo_Upd1xx_243.exe", false, MessageAnswer::Yes, false, {}, {},
                     {kNewsCopy}},
        NewsLinkCase{"InstallerNoOpensTheCopy", "PROD/BRIXOW/Brixo_Upd1xx_243.exe", false, MessageAnswer::No, false,
                     {}, {kNewsCopy}},
        NewsLinkCase{"OtherInstallerNoLoads", "PROD/brixow/tools/Tool.exe", false, MessageAnswer::No, true},
        NewsLinkCase{"Ordinary", "PROD/brixow/news/2026.html", false, {}, true},
        NewsLinkCase{"NewWindowBracket", "PROD/kapa1/bkt/pelt-select-item.php", true, {}, false,
                     {"ShowWorkWindow", "Open:TfrmPelt"}},
        NewsLinkCase{"NewWindowOrdinary", "https://example.org/a", true, {}, false, {}, {"https://example.org/a"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TopMenuFixture, GuideAndReturnPagesSwitchToTheFullView)
{
    browserIni += "URL_BRIXO_NEWS=https://news.example/n.html\r\n";
    start();
    // The guide link in a new window turns the full view on and loads the local Doc/yguide page in
    // the news browser.
    controller->NewsNewWindow(QUrl("https://parts.brixo.example/campaign/cd/20091216/yguide/yguide.html"));
    EXPECT_TRUE(controller->FullView());
    EXPECT_EQ(view.calls, (QStringList{"FullView:1", "News:" + QUrl::fromLocalFile(program + "/Doc/yguide/yguide.html")
                                                                    .toString()}));
    controller->btnZengamenClick();
    view.calls.clear();
    // The return page is not loaded. It starts NaviTimer, which later turns the full view on and
    // loads URL_BRIXO_NEWS, giving the two calls waited for below.
    EXPECT_FALSE(controller->NewsNavigation(QUrl("https://parts.brixo.example/campaign/cd/20091216/return.html")));
    EXPECT_TRUE(controller->NaviTimer.isActive());
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.calls.size() == 2; }, 3000));
    EXPECT_EQ(view.calls, (QStringList{"FullView:1", "News:https://news.example/n.html"}));
}

TEST_F(TopMenuFixture, ShortcutsFollowTheScreensThatExist)
{
    start();
    // With no screens offered, every Has check is false, the Open calls do nothing and no work
    // window is made.
    EXPECT_FALSE(controller->HasPelt());
    controller->OpenPelt();
    controller->OpenB1K1Check();
    EXPECT_FALSE(screens.work);
    // Changing the offer after start takes effect, since the checks read it on each call; each
    // Open shows the work window, then opens its screen.
    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::B1K1Check, TBrixoScreen::STDChg};
    EXPECT_TRUE(controller->HasB1K1Check());
    EXPECT_TRUE(controller->HasConvStd());
    EXPECT_FALSE(controller->HasPelt());
    controller->OpenB1K1Check();
    controller->OpenConvStd();
    EXPECT_EQ(workCalls(), (QStringList{"ShowWorkWindow", "Open:TfrmB1K1Check", "ShowWorkWindow", "Open:TfrmSTDChg"}));
}

} // namespace
