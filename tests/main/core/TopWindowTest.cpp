/*
 * Tests the main window TfrmBrixowMain through TopWindowFixture. Each test sets the ini text, the
 * offered screens or the user values, then calls start(). It then drives the window, either
 * through its controller's Timer2Timer or through its buttons, labels, menu and close(). Results
 * are read from the fixture's recorders: screens, opened, ui.messages(), iniValue(), closedCount
 * and terminated. A test that starts twice resets window and dm before the second start(). The
 * OutsideStartFails suite runs one check over a table of controls that open outside targets, with
 * opening made to fail.
 */
#include "main/core/BrixoApplication.h"
#include "main/core/ScrollText.h"
#include "shared/records/BrixoNVF.h"
#include "shared/text/CommWait.h"
#include "tests/main/core/TopWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QUrl>

#include <memory>
#include <optional>
#include <set>

namespace topwindow {
namespace {

// The window's own parts of the start-up; the rules are the controller's
// and are tested there.
TEST_F(TopWindowFixture, CaptionBecomesTheApplicationTitle)
{
    // No VerCheck skip alone is asked here; OFFLine=1 is what gives the caption its bracketed mode
    // suffix.
    brixowIni = "VerCheck=0\r\nOFFLine=1\r\n";
    start();
    EXPECT_EQ(window->windowTitle(), "アプリ版ブリクソ V1.90 (ネット非接続モード）");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), window->windowTitle());
    // isVisibleTo(window) reads the label's own hidden state relative to the window, so the check
    // holds whether or not the window is on screen yet.
    EXPECT_FALSE(window->findChild<QLabel *>("lbCpSite")->isVisibleTo(window.get()));
}

// The window has its final size before it is shown: neither the member
// state nor the still label that replaces the banner moves the header, and
// the banner's whole line shows while it runs.
TEST_F(TopWindowFixture, BannerRunsInTheWindowsFinalLayout)
{
    brixowIni = "VerCheck=0\r\n";
    // The window is built by hand rather than through start() so that its size can be taken before
    // show() and compared after.
    TBrixoMainContext context = makeContext<TBrixoMainContext>({}, true);
    context.Screens = &screens;
    window = std::make_unique<TfrmBrixowMain>(std::move(context));
    const QSize before = window->size();
    window->show();
    // The wait lets the event loop lay the window out and start the banner before the size is
    // compared.
    WaitWithMessages(50);
    EXPECT_EQ(window->size(), before);
    auto *banner = window->findChild<TScrollText *>("LMDScrollText1");
    auto *still = window->findChild<QLabel *>("lbBanner");
    ASSERT_TRUE(banner && still);
    EXPECT_TRUE(banner->isVisible());
    // The banner must be at least one font line tall, or part of its scrolling line would be
    // clipped.
    EXPECT_GE(banner->height(), banner->fontMetrics().height());

    // Both the caption change and the banner's stop come before the second size check, so neither
    // may resize the window.
    window->Controller().Timer2Timer(); // the member button's caption changes
    emit banner->stopped();
    WaitWithMessages(50);
    EXPECT_EQ(window->size(), before);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(still->isVisible());
    // The still label must take exactly the banner's rectangle, so swapping them shifts nothing in
    // the header.
    EXPECT_EQ(still->geometry(), banner->geometry());
}

TEST_F(TopWindowFixture, PartFileOnTheCommandLineOpensInTheRedesignScreen)
{
    // Only the screens listed in offered can be made by the fixture, here the work window and the
    // redesign form.
    screens.offered = {TBrixoScreen::WorkWindow, TBrixoScreen::ReDesignKapa1};
    const QString path = root + "/x.nvf";
    brixo::TOrunFILE image;
    // A one-part image is encoded and written so the path given on the command line names a real
    // part file.
    image.PartCount.set(1);
    image.Parts.emplace_back();
    testsupport::writeFile(path, brixo::encodeNvf(image));
    start({path});
    window->Controller().Timer2Timer();
    ASSERT_TRUE(screens.work);
    // The order matters: the work window is shown, the redesign form opened in it, then the file
    // located there.
    EXPECT_EQ(screens.work->calls,
              (QStringList{"ShowWorkWindow", "Open:TfrmReDesignKapa1", "LocateReDesignFile:" + path}));
    ASSERT_EQ(screens.work->requests.size(), 1u);
    const TBrixoOpenRequest &request = screens.work->requests[0].request;
    // Joining with "|" checks both fields in one comparison: the result is "|" only when Folder
    // and FileName are both empty.
    EXPECT_EQ(request.Folder + "|" + request.FileName, "|");
    EXPECT_EQ(request.Sender, nullptr);
}

TEST_F(TopWindowFixture, UnregisteredUserIsAskedToRegister)
{
    // MemberType NOHAVE marks the stored user as unregistered, which makes the controller open the
    // registration wizard.
    userValues({{"MemberType", "NOHAVE"}});
    screens.offered = {TBrixoScreen::KaiinTouroku};
    start();
    window->Controller().Timer2Timer();
    ASSERT_EQ(screens.modals.size(), 1u);
    EXPECT_EQ(screens.modals[0].screen, TBrixoScreen::KaiinTouroku);
    EXPECT_EQ(screens.modals[0].args.Page, 0); // online: the wizard's first page
    // The login id reaches the wizard with its quote unchanged.
    EXPECT_EQ(screens.modals[0].args.LoginId, "o'neil");
    auto *button = window->findChild<QPushButton *>("sbtnKaiinTouroku");
    EXPECT_EQ(button->text(), "ブリクソ会員未登録\n（登録はこちら）");

    // Registered now: the button says so.
    screens.modalResult = QDialog::Accepted;
    // With modalResult Accepted the wizard reports success, and the button caption switches to the
    // registered text.
    window->KaiinTouroku(Qt::NoModifier);
    EXPECT_EQ(button->text(), "ブリクソ会員登録済\n（認証ID変更はこちら）");
}

TEST_F(TopWindowFixture, MemberButtonOpensTheSettingsOrWithCtrlAltTheWizard)
{
    // The default user counts as a member, so Timer2Timer opens only the notice board.
    screens.offered = {TBrixoScreen::KaiinTouroku, TBrixoScreen::Setting, TBrixoScreen::NewsBord};
    start();
    window->Controller().Timer2Timer();
    // A member is not prompted; the catalogue notice shows once.
    ASSERT_EQ(screens.modals.size(), 1u);
    EXPECT_EQ(screens.modals[0].screen, TBrixoScreen::NewsBord);
    EXPECT_EQ(window->findChild<QPushButton *>("sbtnKaiinTouroku")->text(),
              "ブリクソ会員登録済\n（認証ID変更はこちら）");
    window->KaiinTouroku(Qt::NoModifier);
    // A plain click opens the settings at page 0, while Ctrl+Alt opens the wizard; they are
    // recorded as modals 1 and 2.
    window->KaiinTouroku(Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(screens.modals.size(), 3u);
    EXPECT_EQ(screens.modals[1].screen, TBrixoScreen::Setting);
    EXPECT_EQ(screens.modals[1].args.Page, 0);
    EXPECT_EQ(screens.modals[2].screen, TBrixoScreen::KaiinTouroku);
}

TEST_F(TopWindowFixture, CloseIsRefusedWhileAJobScreenIsBusy)
{
    screens.offered = {TBrixoScreen::WorkWindow};
    start();
    // The work screen is made before close() so that its busy flag can refuse the close.
    screens.EnsureWorkWindow(window.get());
    screens.work->busy = true;
    screens.work->show();
    // close() returns false when the close event is ignored, and both windows stay up.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(screens.work);
    EXPECT_TRUE(screens.work->isVisible());
    EXPECT_EQ(closedCount, 0);

    // Idle: one click closes both.
    screens.work->busy = false;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closedCount, 1);
    // The wait lets the work window's deferred deletion run, after which screens.work tests false.
    WaitWithMessages(20);
    EXPECT_FALSE(screens.work);
}

TEST_F(TopWindowFixture, WindowPlaceIsWrittenAndReadBack)
{
    start();
    window->setGeometry(30, 40, 800, 600);
    // Left and TOP are the place of the window's frame, as for every form.
    const QRect place = window->frameGeometry();
    // Destroying the window writes its place to the ini.
    window.reset();
    EXPECT_EQ(iniValue("frmBrixowMain", "Left"), QString::number(place.left()));
    EXPECT_EQ(iniValue("frmBrixowMain", "TOP"), QString::number(place.top()));
    EXPECT_EQ(iniValue("frmBrixowMain", "Width"), "800");
    EXPECT_EQ(iniValue("frmBrixowMain", "Height"), "600");
    EXPECT_EQ(iniValue("frmBrixowMain", "MaxMized"), "0");
    // dm is reset as well, so the second start() builds everything afresh from the new ini text.
    dm.reset();

    // Read back; a place off the screen's top left comes back to 0.
    brixowIni = "VerCheck=0\r\n[frmBrixowMain]\r\nTOP=-20\r\nLeft=-5\r\nWidth=700\r\nHeight=500\r\n";
    start();
    // Where the window system puts a window asked for at 0, 0.
    QWidget origin;
    origin.setGeometry(0, 0, 100, 100);
    origin.show();
    EXPECT_EQ(window->geometry().topLeft(), origin.geometry().topLeft());
    EXPECT_EQ(window->geometry().size(), QSize(700, 500));
}

TEST_F(TopWindowFixture, HelpMenuOffersWhatThisRunHas)
{
    brixowIni = "VerCheck=0\r\n";
    start();
    QStringList captions;
    for (QAction *a : window->HelpMenu()->actions())
        captions << a->text();
    // Neither the association tool nor the settings form is part of this run.
    EXPECT_EQ(captions, (QStringList{"ブリクソ カタログPDFセットアップダウンロード",
                                     "ブリクソクラブ会員登録FAX申込用紙印刷", "アップデートチェック"}));
}

TEST_F(TopWindowFixture, ExceptionDuringTheWebCheckEndsTheRunAndSkipsItNextTime)
{
    brixowIni = "";
    start();
    // With InShow set, the controller treats the next exception as one raised during the start-up
    // web check.
    window->Controller().InShow = true;
    ReportApplicationException("boom");
    // SKIP=1 under SETTING is what makes the next run skip the check.
    EXPECT_EQ(iniValue("SETTING", "SKIP"), "1");
    EXPECT_EQ(terminated, 1);
    // The first message is the exception's own text and the second is the web-check explanation.
    ASSERT_GE(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0].text, "boom");
    EXPECT_TRUE(ui.messages()[1].text.startsWith("Web接続チェック処理でエラーが発生しました"));

    // Later exceptions only warn.
    ui.clear();
    // After the first exception, terminated stays 1 and only a warning follows.
    ReportApplicationException("later");
    EXPECT_EQ(terminated, 1);
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[1].text.startsWith("アプリケーションレベルの例外エラーが発生しました"));
}

TEST_F(TopWindowFixture, StatusBarShowsTheOnlineStateAndHints)
{
    brixowIni = "";
    start();
    const QStringList panels = window->StatusPanels();
    // There are six panels: the mode caption, the date, ..., the online state at index 4 and hints
    // at index 5.
    ASSERT_EQ(panels.size(), 6);
    EXPECT_EQ(panels[0], "設計画面へ");
    EXPECT_EQ(panels[1], "2026/03/04"); // the program's clock
    EXPECT_EQ(panels[4], "ON LINE");
    auto *gotoSub = window->findChild<QPushButton *>("sbtnGotoSub");
    // A status-tip event sent to the window carries the button's tip into the hint panel.
    QStatusTipEvent tip(gotoSub->statusTip());
    QCoreApplication::sendEvent(window.get(), &tip);
    EXPECT_EQ(window->StatusPanels()[5], "設計画面に切り替えます。　Ctrl + Tab キーでも切り替えることができます");
}

// The outside programs the window starts: a failed start is told in words
// with what was to be opened.
struct OutsideStart {
    const char *name;
    // The click runs the control's action on the given window.
    std::function<void(TfrmBrixowMain &)> click;
    const char *target; // the end of what was to be opened
};

class OutsideStartFails : public TopWindowFixture, public ::testing::WithParamInterface<OutsideStart> {};

TEST_P(OutsideStartFails, IsTold)
{
    brixowIni = "VerCheck=0\r\n";
    start();
    // With openerWorks false every open fails, but the target is still recorded in opened.
    openerWorks = false;
    ui.clear();
    GetParam().click(*window);
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_TRUE(opened.last().endsWith(GetParam().target)) << opened.last().toStdString();
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().kind, platform::MessageKind::Error);
    EXPECT_EQ(ui.messages().last().text,
              "起動に失敗しました：" + opened.last() + "\r\n関連付けされたプログラムがありません");
}

INSTANTIATE_TEST_SUITE_P(
    Controls, OutsideStartFails,
    ::testing::Values(
        OutsideStart{"Manual", [](TfrmBrixowMain &w) { w.findChild<QPushButton *>("LMDSpeedButton2")->click(); },
                     "/brixo_operatingmanual/pageview/pageview.html"},
        OutsideStart{"Inquiry",
                     [](TfrmBrixowMain &w) { emit w.findChild<QLabel *>("LMDSimpleLabel3")->linkActivated("inquiry"); },
                     "/mypage/"},
        OutsideStart{"Site", [](TfrmBrixowMain &w) { emit w.findChild<QLabel *>("lbCpSite")->linkActivated("site"); },
                     "/novaricp/index2.html"},
        OutsideStart{"CataloguePdf", [](TfrmBrixowMain &w) { w.HelpMenu()->actions()[0]->trigger(); },
                     "/cp/brixo/Setup_CatalogPDF2011_Ver190219.exe"},
        OutsideStart{"FaxForm", [](TfrmBrixowMain &w) { w.HelpMenu()->actions()[1]->trigger(); },
                     "/pdf/ブリクソクラブ会員登録用紙.pdf"},
        OutsideStart{"MenuGuide", [](TfrmBrixowMain &w) { w.findChild<QToolButton *>("tbtnSetumei")->click(); },
                     "/Doc/novaricp/BrixoMenu.pdf"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TopWindowFixture, BracketGuideShowsInTheTopMenuScreen)
{
    brixowIni = "VerCheck=0\r\n";
    // When TopMenu is offered, the guide goes to that screen as a file URL and not to the browser.
    screens.offered = {TBrixoScreen::TopMenu};
    start();
    ASSERT_TRUE(screens.topMenu);
    window->lbBraxoClick();
    EXPECT_EQ(screens.topMenu->pages,
              QStringList{QUrl::fromLocalFile(options.ProgramFolder + "/Doc/yguide/yguide.html").toString()});
    // Nothing was handed to the outside opener.
    EXPECT_TRUE(opened.isEmpty());
    window.reset();
    dm.reset();

    // Without the top menu screen the page opens in the browser.
    screens.offered = {};
    start();
    window->lbBraxoClick();
    // Without a top menu screen, the plain local path is handed to the opener.
    EXPECT_EQ(opened, QStringList{options.ProgramFolder + "/Doc/yguide/yguide.html"});
}

} // namespace
} // namespace topwindow
