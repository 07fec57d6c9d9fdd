/*
 * Builds and drives the program's top window: a header with a scrolling banner, member button,
 * links, help menu and close button; a row of pop-up tool buttons; a display area for the top menu
 * screen; and a status bar of six panels. Most work beyond layout is handed to the
 * TTopWindowController made in the constructor, which in turn drives this window through methods
 * such as SetCaption, SetOnlineText and ShowTopMenu. Each tool button opens a pop-up form listing
 * items gathered by toolItems, both job-screen items from the screen kind table and items the
 * window runs itself, kept only where ctx_.Screens can show every screen they need. The chosen
 * item then runs, opening the work window first when it needs one. An application-wide event
 * filter turns Ctrl+Tab into a switch between this window and the work window, and a close asks
 * the work window to close first.
 */
#include "main/core/BrixowMain.h"

#include "main/core/BrixoApplication.h"
#include "main/core/ScrollText.h"
#include "main/shell/BrixoScreenKinds.h"
#include "main/shell/UnitPopDesign.h"
#include "main/shell/UnitPopKanri.h"
#include "main/shell/UnitPopKensaku.h"
#include "main/shell/UnitPopMente.h"
#include "main/shell/UnitPopOrder.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/KeyLockState.h"
#include "platform/UserInterface.h"
#include "platform/WindowRestore.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommWait.h"
#include "shared/widgets/FormPlace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// A place off the screen's top left comes back to 0.
const TFormPlace kMainPlace = FormPlaceOf(settings::MainWindowPlace);
// Shared by the scrolling text and the still label, so the swap on the scroller's stop shows the
// same words.
const QString kBannerText = QStringLiteral(
    " 加工部品設計調達ナビゲーションサービス「ブリクソ」は、設計から調達までをトータルにサポートするサービスです。");
// The two member button captions; buildWindow measures both so the button fits either one.
const QString kRegistered = QStringLiteral("ブリクソ会員登録済\n（認証ID変更はこちら）");
const QString kUnregistered = QStringLiteral("ブリクソ会員未登録\n（登録はこちら）");
// The sum of the fixed status panel widths (80 + 132 + 40 + 40 + 80 = 372); resizeEvent gives the
// hint panel what is left, e.g. a 1000 pixel window leaves 628.
const int kHintMargin = 372;

} // namespace

// One entry of a tool pop-up. Item is the number matched against the pop-up's Choice and also the
// sort key for its place in the list.
struct TfrmBrixowMain::ToolItem {
    int Item = 0;
    // Every screen listed must pass canShow or toolItems drops the entry; an empty list always
    // passes.
    QList<TBrixoScreen> Needs;
    bool WorkWindow = false; // opens a job screen of the work window
    // Text: what the item's field in the pop-up holds.
    std::function<void(TBrixoWorkWindow *, const QString &text)> Run;
};

// The controller and the top link are set before anything is built. Any exception during the build
// is caught and shown, so the window may come out partly built rather than not at all.
TfrmBrixowMain::TfrmBrixowMain(TBrixoMainContext context, QWidget *parent)
    : QMainWindow(parent), ctx_(std::move(context))
{
    // FormCreate
    setObjectName(QStringLiteral("frmBrixowMain"));
    // Must exist before buildWindow: updateDate, run during the build, reads
    // controller_->DateText().
    controller_ = new TTopWindowController(ctx_, *this, this);
    ctx_.Screens->SetTopLink(this);
    try {
        buildWindow();
        if (CommDataM)
            CommDataM->CleanupWorkFolders();
        // Routes unhandled application errors to the controller; changeEvent puts the same hook
        // back each time this window becomes active.
        SetApplicationExceptionHook([this](const QString &message) { controller_->ApplicationException(message); });
        // Ctrl+Tab is seen here before tab widgets take it.
        qApp->installEventFilter(this);
        // Ctrl+Tab is handled only while the application is the active one; eventFilter checks
        // hotKeyOn_.
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { hotKeyOn_ = state == Qt::ApplicationActive; });
        setWindowTitle(QGuiApplication::applicationDisplayName());
        setWindowIcon(QApplication::windowIcon());
        // The calendar library was set up with the data module's remote
        // session; it is not set up twice.
        readPlace();
        // Laid out at its final size now: a window that grows to its
        // layout's minimum once shown draws its header cut off meanwhile.
        layout()->activate();
        // The window never starts smaller than its layout's minimum; a larger stored place is
        // kept.
        resize(size().expandedTo(minimumSizeHint()));
        hotKeyOn_ = true;
    } catch (const std::exception &e) {
        // The prefix marks errors raised while the window was being created.
        ShowErrorMessage(QStringLiteral("MAIN CREATE:") + ErrorMessageOf(e));
    }
}

// Undoes the constructor's registrations in reverse: the top link, the event filter and the
// exception hook, so nothing calls into this window once it is gone.
TfrmBrixowMain::~TfrmBrixowMain()
{
    // FormDestroy
    ctx_.Screens->SetTopLink(nullptr);
    // Writes the window place back to the settings file read by readPlace.
    savePlace();
    hotKeyOn_ = false;
    qApp->removeEventFilter(this);
    SetApplicationExceptionHook({});
}

void TfrmBrixowMain::buildWindow()
{
    // Zero margins and spacing keep the header, menu row and display area flush against each
    // other.
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(central);
    header->setObjectName(QStringLiteral("plHeader"));
    auto *headerRow = new QHBoxLayout(header);
    auto *bannerColumn = new QVBoxLayout;
    // Scrolls the banner until it emits stopped; then the stacked slot below swaps in the still
    // label.
    LMDScrollText1_ = new TScrollText(kBannerText, header);
    LMDScrollText1_->setObjectName(QStringLiteral("LMDScrollText1"));
    lbBanner_ = new QLabel(kBannerText, header);
    lbBanner_->setObjectName(QStringLiteral("lbBanner"));
    // The still label takes the banner's place in one slot of one line's
    // height; a narrow window cuts the line at its right rather than grow.
    for (QWidget *line : {static_cast<QWidget *>(LMDScrollText1_), static_cast<QWidget *>(lbBanner_)})
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A stacked layout shows one widget at a time; the scroller, added first, is current at start.
    auto *bannerSlot = new QStackedLayout;
    bannerSlot->addWidget(LMDScrollText1_);
    bannerSlot->addWidget(lbBanner_);
    connect(LMDScrollText1_, &TScrollText::stopped, this,
            [this, bannerSlot] { bannerSlot->setCurrentWidget(lbBanner_); });
    bannerColumn->addLayout(bannerSlot);
    // The href value is not inspected: any activation of the link runs lbCpSiteClick.
    lbCpSite_ = new QLabel(QStringLiteral("<a href=\"site\">メカニカル加工部品サイトへ</a>"), header);
    lbCpSite_->setObjectName(QStringLiteral("lbCpSite"));
    connect(lbCpSite_, &QLabel::linkActivated, this, [this] { lbCpSiteClick(); });
    bannerColumn->addWidget(lbCpSite_);
    // Without the data module the support desk label holds only the separating space.
    const platform::IniFile *browser = CommDataM ? CommDataM->BrowserIniCtrl.get() : nullptr;
    const QString deskName = browser ? settings::read(*browser, settings::SupportName) : QString();
    const QString deskTel = browser ? settings::read(*browser, settings::SupportTel) : QString();
    auto *desk = new QLabel(deskName + QLatin1Char(' ') + deskTel, header);
    desk->setObjectName(QStringLiteral("lbSupportDesk"));
    bannerColumn->addWidget(desk);
    // Stretch 1 gives the banner column all spare header width, so the buttons on the right keep
    // their size.
    headerRow->addLayout(bannerColumn, 1);

    sbtnKaiinTouroku_ = new QPushButton(kRegistered, header);
    sbtnKaiinTouroku_->setObjectName(QStringLiteral("sbtnKaiinTouroku"));
    // Wide enough for either caption: the member state changes it after the
    // window is shown, and the header must not move then.
    const int registeredWidth = sbtnKaiinTouroku_->sizeHint().width();
    sbtnKaiinTouroku_->setText(kUnregistered);
    sbtnKaiinTouroku_->setMinimumWidth(std::max(registeredWidth, sbtnKaiinTouroku_->sizeHint().width()));
    connect(sbtnKaiinTouroku_, &QPushButton::clicked, this, &TfrmBrixowMain::sbtnKaiinTourokuClick);
    // The member button leads to the wizard or the settings form; without
    // either it only shows the member state.
    sbtnKaiinTouroku_->setEnabled(ctx_.Screens->canShow(TBrixoScreen::KaiinTouroku) ||
                                  ctx_.Screens->canShow(TBrixoScreen::Setting));
    headerRow->addWidget(sbtnKaiinTouroku_);

    auto *links = new QVBoxLayout;
    LMDSimpleLabel3_ = new QLabel(QStringLiteral("<a href=\"inquiry\">お問い合わせ</a>"), header);
    LMDSimpleLabel3_->setObjectName(QStringLiteral("LMDSimpleLabel3"));
    connect(LMDSimpleLabel3_, &QLabel::linkActivated, this, [this] { inquiryClick(); });
    links->addWidget(LMDSimpleLabel3_);
    LMDSpeedButton2_ = new QPushButton(QStringLiteral("電子マニュアル"), header);
    LMDSpeedButton2_->setObjectName(QStringLiteral("LMDSpeedButton2"));
    // The manual is reached through browserUrl with the URL_MANUAL key and the given page path.
    connect(LMDSpeedButton2_, &QPushButton::clicked, this, [this] {
        openUrl(
            browserUrl(QStringLiteral("URL_MANUAL"), QStringLiteral("/brixo_operatingmanual/pageview/pageview.html")));
    });
    links->addWidget(LMDSpeedButton2_);
    headerRow->addLayout(links);

    sbtnHelp_ = new QToolButton(header);
    sbtnHelp_->setObjectName(QStringLiteral("sbtnHelp"));
    sbtnHelp_->setText(QStringLiteral("ヘルプ"));
    sbtnHelp_->setPopupMode(QToolButton::InstantPopup);
    // popHelp_ is created inside buildHelpMenu, so this call must come before setMenu.
    buildHelpMenu();
    sbtnHelp_->setMenu(popHelp_);
    headerRow->addWidget(sbtnHelp_);
    sbtnClose_ = new QPushButton(QStringLiteral("終 了"), header);
    sbtnClose_->setObjectName(QStringLiteral("sbtnClose"));
    // close() goes through closeEvent, so the work window gets its chance to refuse.
    connect(sbtnClose_, &QPushButton::clicked, this, [this] { close(); });
    headerRow->addWidget(sbtnClose_);
    column->addWidget(header);

    // buildToolbar parents its buttons to the window; they are moved into plMenu here in
    // kToolPopups order, with the description button after them.
    buildToolbar();
    auto *plMenu = new QWidget(central);
    plMenu->setObjectName(QStringLiteral("plMenu"));
    auto *menuRow = new QHBoxLayout(plMenu);
    for (QToolButton *tool : std::as_const(tools_)) {
        tool->setParent(plMenu);
        menuRow->addWidget(tool);
    }
    tbtnSetumei_->setParent(plMenu);
    menuRow->addWidget(tbtnSetumei_);
    menuRow->addStretch(1);
    // Auto-fill lets the background colour set in SetGotoSubEnabled show behind the switch button.
    plGoToDe_ = new QWidget(plMenu);
    plGoToDe_->setObjectName(QStringLiteral("plGoToDe"));
    plGoToDe_->setAutoFillBackground(true);
    auto *gotoRow = new QHBoxLayout(plGoToDe_);
    sbtnGotoSub_ = new QPushButton(QStringLiteral("設計画面へ"), plGoToDe_);
    sbtnGotoSub_->setObjectName(QStringLiteral("sbtnGotoSub"));
    sbtnGotoSub_->setToolTip(QStringLiteral("画面切り替え"));
    sbtnGotoSub_->setStatusTip(QStringLiteral("設計画面に切り替えます。　Ctrl + Tab キーでも切り替えることができます"));
    // Stays off until SetGotoSubEnabled is called with true.
    sbtnGotoSub_->setEnabled(false);
    connect(sbtnGotoSub_, &QPushButton::clicked, this, &TfrmBrixowMain::sbtnGotoSubClick);
    gotoRow->addWidget(sbtnGotoSub_);
    menuRow->addWidget(plGoToDe_);
    column->addWidget(plMenu);

    frmDisplay_ = new QWidget(central);
    frmDisplay_->setObjectName(QStringLiteral("frmDisplay"));
    auto *display = new QVBoxLayout(frmDisplay_);
    display->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frmDisplay_, 1);
    setCentralWidget(central);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    // A status bar twin of sbtnGotoSub_; SetGotoSubEnabled switches both together.
    panelGotoSub_ = new QPushButton(QStringLiteral("設計画面へ"), bar);
    panelGotoSub_->setObjectName(QStringLiteral("StatusPanel0"));
    panelGotoSub_->setFlat(true);
    panelGotoSub_->setFixedWidth(80);
    panelGotoSub_->setEnabled(false);
    // Checked again at click time, since the work window may have closed since the panel was
    // enabled.
    connect(panelGotoSub_, &QPushButton::clicked, this, [this] {
        if (ctx_.Screens->WorkWindow())
            sbtnGotoSubClick();
    });
    // A width of 0 leaves the panel unfixed; the hint panel gets its width later in resizeEvent.
    const auto panel = [bar](const char *name, int width) {
        auto *label = new QLabel(bar);
        label->setObjectName(QLatin1String(name));
        if (width > 0)
            label->setFixedWidth(width);
        return label;
    };
    panelDate_ = panel("StatusPanel1", 132);
    panelCaps_ = panel("StatusPanel2", 40);
    panelNum_ = panel("StatusPanel3", 40);
    panelOnline_ = panel("StatusPanel4", 80);
    panelHint_ = panel("StatusPanel5", 0);
    // This order is the order StatusPanels reports the texts in.
    for (QWidget *w :
         {static_cast<QWidget *>(panelGotoSub_), static_cast<QWidget *>(panelDate_), static_cast<QWidget *>(panelCaps_),
          static_cast<QWidget *>(panelNum_), static_cast<QWidget *>(panelOnline_), static_cast<QWidget *>(panelHint_)})
        bar->addWidget(w);
    // Fills the date and lock panels now rather than a minute later at the first tick.
    updateDate();
    // Once a minute; lock key changes between ticks are caught by eventFilter.
    dateTimer_.setInterval(60000);
    connect(&dateTimer_, &QTimer::timeout, this, &TfrmBrixowMain::updateDate);
    dateTimer_.start();
}

// Refreshes the date and the Caps and Num lock panels; when the lock state cannot be read the lock
// texts are left as they were.
void TfrmBrixowMain::updateDate()
{
    panelDate_->setText(controller_->DateText());
    TKeyLockState locks;
    if (ReadKeyLockState(locks)) {
        panelCaps_->setText(locks.CapsLock ? QStringLiteral("CAPS") : QString());
        panelNum_->setText(locks.NumLock ? QStringLiteral("NUM") : QString());
    }
}

void TfrmBrixowMain::buildHelpMenu()
{
    popHelp_ = new QMenu(this);
    popHelp_->setObjectName(QStringLiteral("popHelp"));
    popHelp_->addAction(QStringLiteral("ブリクソ カタログPDFセットアップダウンロード"), this, [this] {
        openUrl(browserUrl(settings::name(settings::UrlPdfCatalog), QString::fromUtf8(settings::kUrlPdfCatalogPath)));
    });
    popHelp_->addAction(QStringLiteral("ブリクソクラブ会員登録FAX申込用紙印刷"), this, [this] {
        // Without the data module the setting's fallback file name is used.
        const QString form = CommDataM ? settings::read(*CommDataM->BrowserIniCtrl, settings::TourokuFax)
                                       : QString::fromUtf8(settings::TourokuFax.fallback);
        openFile(programFile(QStringLiteral("pdf/") + form));
    });
    // The association tool is offered when it is installed beside the program.
    if (QFileInfo(programFile(QStringLiteral("BrixoMente"))).isExecutable()) {
        QMenu *ext = popHelp_->addMenu(QStringLiteral("ブリクソ関連付けの設定・解除"));
        ext->addAction(QStringLiteral("拡張子nvf, bktをブリクソに関連付けします"), this,
                       [this] { runMente(QStringLiteral("/SET_EXT")); });
        ext->addAction(QStringLiteral("拡張子nvf, bktのブリクソへの関連付けを解除します"), this,
                       [this] { runMente(QStringLiteral("/DEL_EXT")); });
    }
    popHelp_->addAction(QStringLiteral("アップデートチェック"), this, [this] { controller_->UpdateCheck(); });
    // Added only when the settings form can be shown; it opens that form at page 3.
    if (ctx_.Screens->canShow(TBrixoScreen::Setting))
        popHelp_->addAction(QStringLiteral("バージョン情報(&A)"), this, [this] {
            TBrixoDialogArgs args;
            args.Page = 3;
            ctx_.Screens->ShowModal(TBrixoScreen::Setting, this, args);
        });
}

namespace {

// Ties a tool button's object name to its pop-up kind and caption.
struct ToolPopup {
    const char *Button;
    TBrixoToolPopup Popup;
    const char *Caption;
};

// The order here is the order of the buttons on the menu row.
const ToolPopup kToolPopups[] = {
    {"tbtnKensaku", TBrixoToolPopup::Kensaku, "　商品検索"},
    {"tbtnDesign", TBrixoToolPopup::Design, "　設　計"},
    {"tbtnKanri", TBrixoToolPopup::Kanri, "　登録部品管理"},
    {"tbtnOrder", TBrixoToolPopup::Order, "　見積・発注"},
    {"tbtnMente", TBrixoToolPopup::Mente, "　メンテナンス"},
};

// Matches by object name; a button not in the table, such as tbtnSetumei, gives nullptr.
const ToolPopup *toolPopupOf(const QToolButton *button)
{
    for (const ToolPopup &popup : kToolPopups)
        if (button->objectName() == QLatin1String(popup.Button))
            return &popup;
    return nullptr;
}

// What an item does once its screen is open (or, for an order code, to open it).
void runJobStep(TBrixoWorkWindow *work, TBrixoScreen screen, TBrixoToolStep step, const QString &text)
{
    // An order code sets the work window's order flag and travels as the request's Code; other
    // steps open the screen with an empty request and act afterwards through the navigator.
    TBrixoOpenRequest request;
    if (step == TBrixoToolStep::OrderCode) {
        work->SetIsOrderCode(true);
        request.Code = text;
    }
    work->Open(screen, request);
    TBrixoNavigator *navigator = work->Navigator();
    // Without a navigator the screen stays open but the search or selection step is skipped.
    if (!navigator)
        return;
    switch (step) {
    case TBrixoToolStep::SelectRoot:
        navigator->SelectNode(0);
        break;
    case TBrixoToolStep::NaviCodeSearch:
        navigator->FindNaviCode(text);
        break;
    case TBrixoToolStep::NameSearch:
        navigator->FindPartsName(text);
        break;
    case TBrixoToolStep::Open:
    case TBrixoToolStep::OrderCode:
        break;
    }
}

} // namespace

// Which buttons are enabled is decided once here, from what the screens could show at build time.
void TfrmBrixowMain::buildToolbar()
{
    for (const ToolPopup &popup : kToolPopups) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(QLatin1String(popup.Button));
        tool->setText(QString::fromUtf8(popup.Caption));
        tool->setCheckable(true);
        tools_ << tool;
        // A button whose pop-up would be empty is not offered; the order
        // pop-up's price tables need no screen.
        tool->setEnabled(popup.Popup == TBrixoToolPopup::Order || !toolItems(tool).isEmpty());
        connect(tool, &QToolButton::clicked, this, [this, tool] { toolButtonClick(tool); });
    }
    tbtnSetumei_ = new QToolButton(this);
    tbtnSetumei_->setObjectName(QStringLiteral("tbtnSetumei"));
    tbtnSetumei_->setText(QStringLiteral("説明"));
    connect(tbtnSetumei_, &QToolButton::clicked, this, [this] {
        // Without the work status the document folder falls back to Doc/ under the program folder.
        const QString doc = WorkStatus ? WorkStatus->Ini.DocFolder : QStringLiteral("Doc/");
        openFile(programFile(doc + QStringLiteral("novaricp/BrixoMenu.pdf")));
    });
}

// Rebuilt on every call, so the list follows the current canShow answers, not those at start-up.
QList<TfrmBrixowMain::ToolItem> TfrmBrixowMain::toolItems(QToolButton *button) const
{
    using S = TBrixoScreen;
    const ToolPopup *popup = toolPopupOf(button);
    if (!popup)
        return {};
    // The own items' lambdas call non-const members later, when the item is run.
    auto *self = const_cast<TfrmBrixowMain *>(this);
    QList<ToolItem> all;
    // The job screens' items come from their rows.
    for (const TBrixoScreenKind &kind : BrixoScreenKinds())
        for (const TBrixoToolPlace &place : kind.Tools) {
            // Item 0 marks a tool place with no pop-up entry; places of other pop-ups are skipped.
            if (place.Item == 0 || place.Popup != popup->Popup)
                continue;
            // A job item needs the work window and its own screen, and always sets WorkWindow so
            // runToolItem opens the work window first.
            all << ToolItem{place.Item,
                            {S::WorkWindow, kind.Id},
                            true,
                            [screen = kind.Id, step = place.Step](TBrixoWorkWindow *work, const QString &text) {
                                runJobStep(work, screen, step, text);
                            }};
        }
    // The rest the top window does itself.
    const auto own = [&](int number, QList<S> needs, std::function<void()> run) {
        all << ToolItem{number, std::move(needs), false,
                        [run = std::move(run)](TBrixoWorkWindow *, const QString &) { run(); }};
    };
    // The management pop-up's items 31, 32 and 33 all open the NaviTanMan screen, with modes 0, 1
    // and 2.
    const auto fax = [&](int number, int mode) {
        own(number, {S::NaviTanMan}, [self, mode] {
            TBrixoDialogArgs args;
            args.Mode = mode;
            self->ctx_.Screens->ShowModal(S::NaviTanMan, self, args);
        });
    };
    switch (popup->Popup) {
    // The guide page needs no screen: without the top menu screen it opens
    // in the user's browser.
    case TBrixoToolPopup::Kensaku:
        own(7, {}, [self] { self->lbBraxoClick(); });
        break;
    case TBrixoToolPopup::Design:
        own(4, {}, [self] { self->lbBraxoClick(); });
        break;
    case TBrixoToolPopup::Kanri:
        fax(31, 0);
        fax(32, 1);
        fax(33, 2);
        break;
    case TBrixoToolPopup::Order:
        break;
    case TBrixoToolPopup::Mente:
        own(2, {S::Setting}, [self] {
            TBrixoDialogArgs args;
            args.Page = 3;
            self->ctx_.Screens->ShowModal(S::Setting, self, args);
        });
        break;
    }
    // Stable, so items with equal numbers keep their gathering order: job-screen items ahead of
    // the window's own.
    std::stable_sort(all.begin(), all.end(), [](const ToolItem &a, const ToolItem &b) { return a.Item < b.Item; });
    QList<ToolItem> shown;
    for (const ToolItem &item : all) {
        bool available = true;
        // Every needed screen must pass canShow; a single refusal drops the item.
        for (TBrixoScreen needed : item.Needs)
            available = available && ctx_.Screens->canShow(needed);
        if (available)
            shown << item;
    }
    return shown;
}

// The button stays checked while its pop-up runs and is unchecked afterwards, also after a caught
// error.
void TfrmBrixowMain::toolButtonClick(QToolButton *button)
{
    button->setChecked(true);
    // Just below the button's bottom edge, 2 pixels in from its left.
    const QPoint below = button->mapToGlobal(QPoint(2, button->height()));
    try {
        // The pop-up form is destroyed when this pointer leaves scope, after runPopup returns.
        if (std::unique_ptr<TfrmPopWinBase> popup = createPopup(button, below))
            runPopup(button, *popup);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
    button->setChecked(false);
}

// Makes the pop-up form for the button's kind; a button not in kToolPopups gives nullptr and no
// pop-up.
std::unique_ptr<TfrmPopWinBase> TfrmBrixowMain::createPopup(QToolButton *button, QPoint pos)
{
    const ToolPopup *popup = toolPopupOf(button);
    if (!popup)
        return nullptr;
    TfrmPopWinBase *form = nullptr;
    switch (popup->Popup) {
    case TBrixoToolPopup::Kensaku:
        form = TfrmPopWinBase::CreateAt<TfrmPopKensaku>(this, u'L', pos);
        break;
    case TBrixoToolPopup::Design:
        form = TfrmPopWinBase::CreateAt<TfrmPopDesign>(this, u'L', pos);
        break;
    case TBrixoToolPopup::Kanri:
        form = TfrmPopWinBase::CreateAt<TfrmPopKanri>(this, u'L', pos);
        break;
    case TBrixoToolPopup::Order: {
        TPopOrderContext order;
        // An empty relative path yields the program folder itself.
        order.ProgramFolder = programFile(QString());
        order.PriceFolder = controller_->DocFile(QStringLiteral("price"));
        order.OpenDocument = [this](const QString &target) { openFile(target); };
        form = TfrmPopWinBase::CreateAt<TfrmPopOrder>(this, u'L', pos, std::move(order));
        break;
    }
    case TBrixoToolPopup::Mente:
        form = TfrmPopWinBase::CreateAt<TfrmPopMente>(this, u'L', pos);
        break;
    }
    return std::unique_ptr<TfrmPopWinBase>(form);
}

void TfrmBrixowMain::runPopup(QToolButton *button, TfrmPopWinBase &popup)
{
    // The same list is used to show the numbers and to find the choice, so a chosen number always
    // maps back to its item.
    const QList<ToolItem> items = toolItems(button);
    QList<int> numbers;
    for (const ToolItem &item : items)
        numbers << item.Item;
    popup.ShowItems(numbers);
    // A user interface in the context takes precedence over the current one.
    platform::UserInterface &ui = ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current();
    if (ui.runDialog(popup) != QDialog::Accepted)
        return;
    // The first item with the chosen number runs; a number matching none does nothing.
    for (const ToolItem &item : items)
        if (item.Item == popup.Choice) {
            runToolItem(item, popup.ChoiceText());
            return;
        }
}

// Job items get the work window, and are dropped when it cannot be made; the window's own items
// get nullptr.
void TfrmBrixowMain::runToolItem(const ToolItem &item, const QString &text)
{
    TBrixoWorkWindow *work = nullptr;
    if (item.WorkWindow) {
        work = showWorkWindow();
        if (!work)
            return;
    }
    item.Run(work, text);
}

TBrixoWorkWindow *TfrmBrixowMain::showWorkWindow()
{
    // EnsureWorkWindow may return nullptr; then nothing is shown.
    TBrixoWorkWindow *work = ctx_.Screens->EnsureWorkWindow(this);
    if (work)
        work->ShowWorkWindow();
    return work;
}

// Same as ShowTopWindow.
void TfrmBrixowMain::BringToFront()
{
    ShowTopWindow();
}

void TfrmBrixowMain::ShowTopWindow()
{
    ShowInFront(*this);
}

void TfrmBrixowMain::SetGotoSubEnabled(bool enabled)
{
    sbtnGotoSub_->setEnabled(enabled);
    panelGotoSub_->setEnabled(enabled);
    QPalette palette = plGoToDe_->palette();
    // Yellow marks the switch as available; off, it takes the main window's own background colour.
    palette.setColor(QPalette::Window, enabled ? QColor(Qt::yellow) : this->palette().color(QPalette::Window));
    plGoToDe_->setPalette(palette);
}

void TfrmBrixowMain::sbtnGotoSubClick()
{
    if (TBrixoWorkWindow *work = ctx_.Screens->WorkWindow())
        work->ShowWorkWindow();
}

void TfrmBrixowMain::StartDownloadAndClose(const QString &path)
{
    // Set before the start, since the controller reads DownloadPath.
    controller_->DownloadPath = path;
    controller_->StartDownloadAndClose();
}

QStringList TfrmBrixowMain::StatusPanels() const
{
    // In status bar order, the same order buildWindow adds the panels.
    return {panelGotoSub_->text(), panelDate_->text(),   panelCaps_->text(),
            panelNum_->text(),     panelOnline_->text(), panelHint_->text()};
}

// Window place ---------------------------------------------------------------

void TfrmBrixowMain::readPlace()
{
    // Read only when the data module exists; the place rule brings a top left off the screen back
    // to 0.
    if (CommDataM)
        ReadFormPlace(*this, CommDataM->IniCtrl.get(), kMainPlace);
}

void TfrmBrixowMain::savePlace()
{
    // Saved only when both the data module and its settings file exist.
    if (CommDataM && CommDataM->IniCtrl)
        SaveFormPlace(*this, *CommDataM->IniCtrl, kMainPlace);
}

// Events ---------------------------------------------------------------------

void TfrmBrixowMain::showEvent(QShowEvent *event)
{
    // The base handler runs first so the window is shown before the start-up work.
    QMainWindow::showEvent(event);
    // A restored window is shown again: the start-up runs once.
    if (shown_ || event->spontaneous())
        return;
    // Set before FormShow so a show event raised during it does not start it again.
    shown_ = true;
    controller_->FormShow();
}

void TfrmBrixowMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // FormResize
    try {
        // Only while visible; below 372 pixels wide the hint panel gets width 0.
        if (isVisible())
            panelHint_->setFixedWidth(std::max(0, width() - kHintMargin));
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("MAIN FormResize:") + ErrorMessageOf(e));
    }
}

void TfrmBrixowMain::changeEvent(QEvent *event)
{
    // Acts only on activation changes that leave this window active, not on deactivation.
    QMainWindow::changeEvent(event);
    // FormActivate
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    try {
        // Job screens put their own hook in place while they are active.
        SetApplicationExceptionHook([this](const QString &message) { controller_->ApplicationException(message); });
        hotKeyOn_ = true;
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("MAIN FormActivate:") + ErrorMessageOf(e));
    }
}

bool TfrmBrixowMain::event(QEvent *event)
{
    // Status tips go to the hint panel instead of the status bar's message line and are consumed
    // even while hidden.
    if (event->type() == QEvent::StatusTip) {
        if (isVisible())
            panelHint_->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmBrixowMain::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is caught too so no shortcut takes Ctrl+Tab first; Shift or Alt with it
    // passes through, and only a first key press, not a repeat, runs hotKey.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) && hotKeyOn_) {
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                hotKey();
            event->accept();
            return true;
        }
    }
    // Deferred to the next loop turn so the lock state is read after the key has been processed.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock)
            QTimer::singleShot(0, this, &TfrmBrixowMain::updateDate);
    }
    return QMainWindow::eventFilter(watched, event);
}

// From this window it switches to the work window when the switch is enabled; from the active work
// widget it switches back; otherwise it returns false and does nothing.
bool TfrmBrixowMain::hotKey()
{
    TBrixoWorkWindow *work = ctx_.Screens->WorkWindow();
    if (!work)
        return false;
    if (isActiveWindow() && sbtnGotoSub_->isEnabled()) {
        sbtnGotoSubClick();
        return true;
    }
    if (work->WorkWidget() && work->WorkWidget()->isActiveWindow()) {
        work->sbtnGotoTopClick();
        return true;
    }
    return false;
}

void TfrmBrixowMain::closeEvent(QCloseEvent *event)
{
    // FormCloseQuery: the work window closes first and may refuse.
    if (TBrixoWorkWindow *work = ctx_.Screens->WorkWindow()) {
        // Guarded because the close may delete the work widget.
        QPointer<QWidget> widget = work->WorkWidget();
        work->ShowWorkWindow();
        const bool accepted = widget && widget->close();
        if (!accepted) {
            event->ignore();
            return;
        }
        // The wait below runs the event loop, which may destroy this window; then nothing more is
        // touched.
        QPointer<TfrmBrixowMain> self(this);
        WaitWithMessages(50);
        if (!self)
            return;
        // A work window that accepted may be freed a little later; one still
        // shown did not close.
        TBrixoWorkWindow *still = ctx_.Screens->WorkWindow();
        // Still shown after the wait means the work window did not really close, so the top window
        // stays open too.
        if (still && still->WorkWidget() && still->WorkWidget()->isVisible()) {
            event->ignore();
            return;
        }
    }
    // FormClose
    controller_->FormClose();
    event->accept();
    emit closed();
}

// What the controller shows -----------------------------------------------

bool TfrmBrixowMain::IsShown() const
{
    return isVisible();
}

QString TfrmBrixowMain::Caption() const
{
    return windowTitle();
}

void TfrmBrixowMain::SetCaption(const QString &caption)
{
    // The display name first: the title then carries no stale suffix.
    QGuiApplication::setApplicationDisplayName(caption);
    setWindowTitle(caption);
}

void TfrmBrixowMain::SetOnlineText(const QString &text)
{
    panelOnline_->setText(text);
}

void TfrmBrixowMain::SetSiteLinkVisible(bool visible)
{
    lbCpSite_->setVisible(visible);
}

void TfrmBrixowMain::ShowTopMenu()
{
    try {
        // The top menu screen is made once, inside the display area, and only when it can be
        // shown.
        if (!topMenu_ && ctx_.Screens->canShow(TBrixoScreen::TopMenu)) {
            topMenu_ = ctx_.Screens->CreateTopMenu(frmDisplay_);
            if (topMenu_)
                frmDisplay_->layout()->addWidget(topMenu_);
        }
        if (topMenu_)
            topMenu_->raise();
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("MAIN FormDisplay:") + ErrorMessageOf(e));
    }
    // The banner starts scrolling here, also after a failure to make the top menu.
    LMDScrollText1_->start();
}

void TfrmBrixowMain::OpenPartFile(const QString &path)
{
    // Both the work window and the redesign screen must be showable, or the file is not opened.
    if (!ctx_.Screens->canShow(TBrixoScreen::WorkWindow) || !ctx_.Screens->canShow(TBrixoScreen::ReDesignKapa1))
        return;
    if (TBrixoWorkWindow *work = showWorkWindow()) {
        // The redesign screen is opened first so it exists when asked to locate the file.
        work->Open(TBrixoScreen::ReDesignKapa1, TBrixoOpenRequest());
        work->LocateReDesignFile(path);
    }
}

void TfrmBrixowMain::PromptMember()
{
    sbtnKaiinTourokuClick();
}

void TfrmBrixowMain::ShowCatalogueNotice()
{
    // Shown only when the news board screen is available.
    if (ctx_.Screens->canShow(TBrixoScreen::NewsBord))
        ctx_.Screens->ShowModal(TBrixoScreen::NewsBord, this, {});
}

void TfrmBrixowMain::CloseWorkWindow()
{
    // Closes only the work widget; the top window stays open.
    if (TBrixoWorkWindow *work = ctx_.Screens->WorkWindow())
        if (QWidget *widget = work->WorkWidget())
            widget->close();
}

void TfrmBrixowMain::CloseWindow()
{
    close();
}

void TfrmBrixowMain::lbBraxoClick()
{
    const QString page = controller_->GuidePage();
    // With the top menu screen present the guide page opens inside it as a local file URL.
    if (auto *menu = dynamic_cast<TBrixoTopMenu *>(topMenu_.data())) {
        menu->ShowNewsPage(QUrl::fromLocalFile(page).toString());
        return;
    }
    // Without the top menu screen the page opens in the user's browser.
    openFile(page);
}

// Member button and other controls -------------------------------------------

void TfrmBrixowMain::SetMemberButton(bool registered)
{
    sbtnKaiinTouroku_->setText(registered ? kRegistered : kUnregistered);
    // Red marks the unregistered state.
    sbtnKaiinTouroku_->setStyleSheet(registered ? QStringLiteral("color: black;") : QStringLiteral("color: red;"));
}

void TfrmBrixowMain::RebuildCaption()
{
    controller_->RebuildCaption();
}

bool TfrmBrixowMain::HasSettingsForm() const
{
    return ctx_.Screens->canShow(TBrixoScreen::Setting);
}

// Opens the settings form at the given page when that form can be shown.
bool TfrmBrixowMain::ShowSettingsForm(int page)
{
    if (!HasSettingsForm())
        return false;
    TBrixoDialogArgs args;
    args.Page = page;
    ctx_.Screens->ShowModal(TBrixoScreen::Setting, this, args);
    return false;
}

void TfrmBrixowMain::sbtnKaiinTourokuClick()
{
    // The modifiers are read at the click itself, so Ctrl+Alt held while clicking forces the
    // registration wizard.
    KaiinTouroku(QGuiApplication::queryKeyboardModifiers());
}

void TfrmBrixowMain::KaiinTouroku(Qt::KeyboardModifiers modifiers)
{
    if (!WorkStatus)
        return;
    // Ctrl+Alt, or any member type other than 0 or 1, opens the registration wizard; otherwise the
    // settings form opens.
    const bool ctrlAlt = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    const quint8 type = WorkStatus->UserInfo.MemberType;
    if (ctrlAlt || (type != 0 && type != 1)) {
        if (!ctx_.Screens->canShow(TBrixoScreen::KaiinTouroku))
            return;
        TBrixoDialogArgs args;
        // Page 0 when the internet check succeeds, page 3 when it fails.
        args.Page = WorkStatus->CheckInternet() ? 0 : 3;
        args.LoginId = WorkStatus->UserInfo.LoginID;
        args.PassWord = WorkStatus->UserInfo.LoginPW;
        if (ctx_.Screens->ShowModal(TBrixoScreen::KaiinTouroku, this, args) == QDialog::Accepted) {
            SetMemberButton(true);
        } else if (WorkStatus->UserInfo.MemberType == 2) {
            SetMemberButton(false);
            QToolTip::showText(sbtnKaiinTouroku_->mapToGlobal(sbtnKaiinTouroku_->rect().center()),
                               QStringLiteral("「ブリクソ会員登録」はここをクリックしてください"), sbtnKaiinTouroku_);
        }
        return;
    }
    if (ctx_.Screens->canShow(TBrixoScreen::Setting))
        ctx_.Screens->ShowModal(TBrixoScreen::Setting, this, {});
}

void TfrmBrixowMain::lbCpSiteClick()
{
    openUrl(browserUrl(QStringLiteral("URL_PARTS_SITE"), QStringLiteral("/novaricp/index2.html")));
}

void TfrmBrixowMain::inquiryClick()
{
    controller_->InquiryClick();
}

void TfrmBrixowMain::runMente(const QString &option)
{
    // The busy cursor lasts until RunProgram returns.
    platform::BusyCursor busy;
    controller_->RunProgram(QStringLiteral("BrixoMente"), {option});
}

void TfrmBrixowMain::openFile(const QString &path)
{
    controller_->OpenDocument(path);
}

void TfrmBrixowMain::openUrl(const QString &url)
{
    // URLs go through the same controller call as local documents.
    openFile(url);
}

QString TfrmBrixowMain::programFile(const QString &relative) const
{
    return controller_->ProgramFile(relative);
}

QString TfrmBrixowMain::browserUrl(const QString &key, const QString &path) const
{
    return controller_->BrowserUrl(key, path);
}
