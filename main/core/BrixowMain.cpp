#include "BrixowMain.h"

#include "BrixoApplication.h"
#include "BuildConfig.h"
#include "CommData.h"
#include "CommHttp.h"
#include "CommMessages.h"
#include "CommWait.h"
#include "Formats.h"
#include "IniFile.h"
#include "KeyLockState.h"
#include "Registry.h"
#include "RemoteSql.h"
#include "ScrollText.h"
#include "SqlLiteral.h"
#include "UserInterface.h"
#include "WorkStatus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QString kPlace = QStringLiteral("frmBrixowMain");
const QString kSetting = QStringLiteral("SETTING");
const QString kUrls = QStringLiteral("URLS");
const QString kNoConnect = QStringLiteral("/NO_CONNECT");
const QString kWindowClass = QStringLiteral("TfrmBrixowMain");
const QString kBannerText = QStringLiteral(
    " 加工部品設計調達ナビゲーションサービス「ブリクソ」は、設計から調達までをトータルにサポートするサービスです。");
const QString kRegistered = QStringLiteral("ブリクソ会員登録済\n（認証ID変更はこちら）");
const QString kUnregistered = QStringLiteral("ブリクソ会員未登録\n（登録はこちら）");
const QString kNewerVersion = QStringLiteral("「ブリクソ」の最新バージョンがあります。\r\nインストールしますか？");
const int kHintMargin = 372;

platform::MessageAnswer ask(platform::MessageKind kind, platform::MessageButtons buttons, const QString &text)
{
    platform::MessageRequest request;
    request.kind = kind;
    request.buttons = buttons;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    return platform::UserInterface::current().showMessage(request);
}

void tell(platform::MessageKind kind, const QString &text)
{
    ask(kind, platform::MessageButtons::Ok, text);
}

// Versions are shown divided by 1000 with the pattern "0.00#".
QString versionText(int number)
{
    const int whole = number / 1000;
    const int fraction = number % 1000;
    QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
    if (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return QString::number(whole) + QLatin1Char('.') + digits;
}

QString messageOf(const std::exception &e)
{
    return ErrorMessageOf(e);
}

} // namespace

struct TfrmBrixowMain::ToolItem {
    int Item = 0;
    QString Caption;
    QList<TBrixoScreen> Needs;
    bool WorkWindow = false; // opens a job screen of the work window
    std::function<void(TBrixoWorkWindow *)> Run;
};

TfrmBrixowMain::TfrmBrixowMain(TBrixoMainContext context, QWidget *parent)
    : QMainWindow(parent), ctx_(std::move(context))
{
    // FormCreate
    setObjectName(QStringLiteral("frmBrixowMain"));
    if (!ctx_.StartProgram)
        ctx_.StartProgram = [](const QString &program, const QStringList &arguments) {
            return platform::startProgram(program, arguments);
        };
    if (!ctx_.OpenDocument)
        ctx_.OpenDocument = [](const QString &target) { return platform::openDocument(target); };
    if (!ctx_.Terminate)
        ctx_.Terminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };

    Timer2.setSingleShot(true);
    Timer2.setInterval(100);
    QuiteTimer.setSingleShot(true);
    QuiteTimer.setInterval(300);
    TimerClose.setSingleShot(true);
    TimerClose.setInterval(100);
    connect(&Timer2, &QTimer::timeout, this, &TfrmBrixowMain::Timer2Timer);
    connect(&QuiteTimer, &QTimer::timeout, this, [this] { close(); });
    connect(&TimerClose, &QTimer::timeout, this, [this] {
        if (DownloadPath.isEmpty()) {
            tell(platform::MessageKind::Error, QStringLiteral("ダウンロードパスがセットされていません"));
            return;
        }
        openUrl(DownloadPath);
        DownloadPath.clear();
        close();
    });

    try {
        buildWindow();
        if (CommDataM) {
            CommDataM->CleanupWorkFolders();
            startupTimeoutMs_ =
                CommDataM->Ctrliniini->readInteger(kSetting, QStringLiteral("StartupTimeout"), startupTimeoutMs_);
            if (startupTimeoutMs_ <= 0)
                startupTimeoutMs_ = 5000;
            if (WorkStatus)
                WorkStatus->SetInternetCheckTimeout(startupTimeoutMs_);
        }
        SetApplicationExceptionHook([this](const QString &message) { ApplicationException(message); });
        // Ctrl+Tab is seen here before tab widgets take it.
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { hotKeyOn_ = state == Qt::ApplicationActive; });
        setWindowTitle(QGuiApplication::applicationDisplayName());
        setWindowIcon(QApplication::windowIcon());
        DownloadPath.clear();
        // The calendar library was set up with the data module's remote
        // session; it is not set up twice.
        readPlace();
        hotKeyOn_ = true;
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("MAIN CREATE:") + messageOf(e));
    }
}

TfrmBrixowMain::~TfrmBrixowMain()
{
    // FormDestroy
    savePlace();
    hotKeyOn_ = false;
    qApp->removeEventFilter(this);
    SetApplicationExceptionHook({});
}

void TfrmBrixowMain::buildWindow()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(central);
    header->setObjectName(QStringLiteral("plHeader"));
    auto *headerRow = new QHBoxLayout(header);
    auto *bannerColumn = new QVBoxLayout;
    LMDScrollText1_ = new TScrollText(kBannerText, header);
    LMDScrollText1_->setObjectName(QStringLiteral("LMDScrollText1"));
    lbBanner_ = new QLabel(kBannerText, header);
    lbBanner_->setObjectName(QStringLiteral("lbBanner"));
    lbBanner_->hide();
    connect(LMDScrollText1_, &TScrollText::stopped, this, [this] {
        LMDScrollText1_->hide();
        lbBanner_->show();
    });
    bannerColumn->addWidget(LMDScrollText1_);
    bannerColumn->addWidget(lbBanner_);
    lbCpSite_ = new QLabel(QStringLiteral("<a href=\"site\">メカニカル加工部品サイトへ</a>"), header);
    lbCpSite_->setObjectName(QStringLiteral("lbCpSite"));
    connect(lbCpSite_, &QLabel::linkActivated, this, [this] { lbCpSiteClick(); });
    bannerColumn->addWidget(lbCpSite_);
    const platform::IniFile *browser = CommDataM ? CommDataM->BrowserIniCtrl.get() : nullptr;
    const QString deskName = browser ? browser->readString(QStringLiteral("SUPPORT"), QStringLiteral("NAME"),
                                                           QStringLiteral("ブリクソサポートデスク"))
                                     : QString();
    const QString deskTel =
        browser ? browser->readString(QStringLiteral("SUPPORT"), QStringLiteral("TEL"), QStringLiteral("0120-000-000"))
                : QString();
    auto *desk = new QLabel(deskName + QLatin1Char(' ') + deskTel, header);
    desk->setObjectName(QStringLiteral("lbSupportDesk"));
    bannerColumn->addWidget(desk);
    headerRow->addLayout(bannerColumn, 1);

    sbtnKaiinTouroku_ = new QPushButton(kUnregistered, header);
    sbtnKaiinTouroku_->setObjectName(QStringLiteral("sbtnKaiinTouroku"));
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
    buildHelpMenu();
    sbtnHelp_->setMenu(popHelp_);
    headerRow->addWidget(sbtnHelp_);
    sbtnClose_ = new QPushButton(QStringLiteral("終 了"), header);
    sbtnClose_->setObjectName(QStringLiteral("sbtnClose"));
    connect(sbtnClose_, &QPushButton::clicked, this, [this] { close(); });
    headerRow->addWidget(sbtnClose_);
    column->addWidget(header);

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
    plGoToDe_ = new QWidget(plMenu);
    plGoToDe_->setObjectName(QStringLiteral("plGoToDe"));
    plGoToDe_->setAutoFillBackground(true);
    auto *gotoRow = new QHBoxLayout(plGoToDe_);
    sbtnGotoSub_ = new QPushButton(QStringLiteral("設計画面へ"), plGoToDe_);
    sbtnGotoSub_->setObjectName(QStringLiteral("sbtnGotoSub"));
    sbtnGotoSub_->setToolTip(QStringLiteral("画面切り替え"));
    sbtnGotoSub_->setStatusTip(QStringLiteral("設計画面に切り替えます。　Ctrl + Tab キーでも切り替えることができます"));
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
    panelGotoSub_ = new QPushButton(QStringLiteral("設計画面へ"), bar);
    panelGotoSub_->setObjectName(QStringLiteral("StatusPanel0"));
    panelGotoSub_->setFlat(true);
    panelGotoSub_->setFixedWidth(80);
    panelGotoSub_->setEnabled(false);
    connect(panelGotoSub_, &QPushButton::clicked, this, [this] {
        if (ctx_.Screens->WorkWindow())
            sbtnGotoSubClick();
    });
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
    for (QWidget *w :
         {static_cast<QWidget *>(panelGotoSub_), static_cast<QWidget *>(panelDate_), static_cast<QWidget *>(panelCaps_),
          static_cast<QWidget *>(panelNum_), static_cast<QWidget *>(panelOnline_), static_cast<QWidget *>(panelHint_)})
        bar->addWidget(w);
    updateDate();
    dateTimer_.setInterval(60000);
    connect(&dateTimer_, &QTimer::timeout, this, &TfrmBrixowMain::updateDate);
    dateTimer_.start();
}

void TfrmBrixowMain::updateDate()
{
    panelDate_->setText(platform::FormatDateTime(QStringLiteral("yyyy/mm/dd"), QDate::currentDate()));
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
        openUrl(browserUrl(QStringLiteral("URL_PDF_CATALOG"),
                           QStringLiteral("/cp/brixo/Setup_CatalogPDF2011_Ver190219.exe")));
    });
    popHelp_->addAction(QStringLiteral("ブリクソクラブ会員登録FAX申込用紙印刷"), this, [this] {
        const QString form =
            CommDataM ? CommDataM->BrowserIniCtrl->readString(QStringLiteral("PDF"), QStringLiteral("TOUROKU_FAX"),
                                                              QStringLiteral("ブリクソクラブ会員登録用紙.pdf"))
                      : QString();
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
    popHelp_->addAction(QStringLiteral("アップデートチェック"), this, &TfrmBrixowMain::UpdateCheck);
    if (ctx_.Screens->canShow(TBrixoScreen::Setting))
        popHelp_->addAction(QStringLiteral("バージョン情報(&A)"), this, [this] {
            TBrixoDialogArgs args;
            args.Page = 3;
            ctx_.Screens->ShowModal(TBrixoScreen::Setting, this, args);
        });
}

void TfrmBrixowMain::buildToolbar()
{
    const std::pair<const char *, QString> buttons[] = {{"tbtnKensaku", QStringLiteral("検索")},
                                                        {"tbtnDesign", QStringLiteral("設計")},
                                                        {"tbtnKanri", QStringLiteral("管理")},
                                                        {"tbtnOrder", QStringLiteral("見積・発注")},
                                                        {"tbtnMente", QStringLiteral("メンテナンス")}};
    for (const auto &[name, caption] : buttons) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(QLatin1String(name));
        tool->setText(caption);
        tool->setCheckable(true);
        tools_ << tool;
        // A button whose menu would be empty is not offered.
        tool->setEnabled(!toolItems(tool).isEmpty());
        connect(tool, &QToolButton::clicked, this, [this, tool] { toolButtonClick(tool); });
    }
    tbtnSetumei_ = new QToolButton(this);
    tbtnSetumei_->setObjectName(QStringLiteral("tbtnSetumei"));
    tbtnSetumei_->setText(QStringLiteral("説明"));
    connect(tbtnSetumei_, &QToolButton::clicked, this, [this] {
        const QString doc = WorkStatus ? WorkStatus->Ini.DocFolder : QStringLiteral("Doc/");
        openFile(programFile(doc + QStringLiteral("novaricp/BrixoMenu.pdf")));
    });
}

QList<TfrmBrixowMain::ToolItem> TfrmBrixowMain::toolItems(QToolButton *button) const
{
    using S = TBrixoScreen;
    const auto job = [](int item, const QString &caption, S screen, std::function<void(TBrixoWorkWindow *)> run) {
        return ToolItem{item, caption, {S::WorkWindow, screen}, true, std::move(run)};
    };
    const auto fax = [this](int item, int mode) {
        return ToolItem{item,
                        QStringLiteral("短縮コードFAX依頼（%1）").arg(mode + 1),
                        {S::NaviTanMan},
                        false,
                        [this, mode](TBrixoWorkWindow *) {
                            TBrixoDialogArgs args;
                            args.Mode = mode;
                            ctx_.Screens->ShowModal(S::NaviTanMan, const_cast<TfrmBrixowMain *>(this), args);
                        }};
    };
    QList<ToolItem> all;
    const QString name = button->objectName();
    // Items that need a typed code or name, or the top menu screen, come with
    // the toolbar's own pop-ups.
    if (name == QLatin1String("tbtnKensaku")) {
        all << job(1, QStringLiteral("カタログから探す"), S::BrixoGuide, [](TBrixoWorkWindow *w) {
            w->OpenBrixoGuide();
        }) << job(5, QStringLiteral("ブラケットを探す"), S::Pelt, [](TBrixoWorkWindow *w) {
            w->OpenPeltForm(nullptr, QString());
        }) << job(6, QStringLiteral("標準コード変換"), S::STDChg, [](TBrixoWorkWindow *w) { w->OpenSTDChg(); });
    } else if (name == QLatin1String("tbtnDesign")) {
        all << job(2, QStringLiteral("ブラケット設計"), S::Pelt,
                   [](TBrixoWorkWindow *w) { w->OpenPeltForm(nullptr, QString()); })
            << job(3, QStringLiteral("保存部品の再設計"), S::ReDesignKapa1,
                   [](TBrixoWorkWindow *w) { w->OpenReDesignKapa1(nullptr, QString(), QString()); });
    } else if (name == QLatin1String("tbtnKanri")) {
        all << job(1, QStringLiteral("短縮コード・価格"), S::NaviCalcExp,
                   [](TBrixoWorkWindow *w) { w->OpenNaviCalcExp(nullptr, QString(), QString()); })
            << job(2, QStringLiteral("発注履歴"), S::OrderedGet, [](TBrixoWorkWindow *w) { w->OpenOrderedGet(); })
            << fax(31, 0) << fax(32, 1) << fax(33, 2);
    } else if (name == QLatin1String("tbtnOrder")) {
        all << job(1, QStringLiteral("見積・発注"), S::EsteOrder,
                   [](TBrixoWorkWindow *w) { w->OpenEsteOrder(nullptr, QString(), QString()); })
            << job(2, QStringLiteral("特注見積依頼一覧"), S::KikakugaiList,
                   [](TBrixoWorkWindow *w) { w->OpenKikakugaiList(nullptr, QString(), QString(), nullptr); });
    } else if (name == QLatin1String("tbtnMente")) {
        all << job(1, QStringLiteral("インポート・エクスポート"), S::ImpExp,
                   [](TBrixoWorkWindow *w) { w->OpenImpExp(); })
            << ToolItem{2,
                        QStringLiteral("初期設定"),
                        {S::Setting},
                        false,
                        [this](TBrixoWorkWindow *) {
                            ctx_.Screens->ShowModal(S::Setting, const_cast<TfrmBrixowMain *>(this), {});
                        }}
            << job(3, QStringLiteral("登録コードチェック"), S::B1K1Check,
                   [](TBrixoWorkWindow *w) { w->OpenB1K1Check(); });
    }
    QList<ToolItem> shown;
    for (const ToolItem &item : all) {
        bool available = true;
        for (TBrixoScreen needed : item.Needs)
            available = available && ctx_.Screens->canShow(needed);
        if (available)
            shown << item;
    }
    return shown;
}

QMenu *TfrmBrixowMain::ToolMenu(QToolButton *button)
{
    auto *menu = new QMenu(button);
    for (const ToolItem &item : toolItems(button)) {
        QAction *action = menu->addAction(QStringLiteral("%1  %2").arg(item.Item).arg(item.Caption));
        action->setData(item.Item);
        connect(action, &QAction::triggered, this, [this, item] { runToolItem(item); });
    }
    return menu;
}

void TfrmBrixowMain::toolButtonClick(QToolButton *button)
{
    button->setChecked(true);
    QMenu *menu = ToolMenu(button);
    const QPoint below = button->mapToGlobal(QPoint(2, button->height()));
    try {
        menu->exec(below);
    } catch (const std::exception &e) {
        ShowErrorMessage(messageOf(e));
    }
    delete menu;
    button->setChecked(false);
}

void TfrmBrixowMain::runToolItem(const ToolItem &item)
{
    TBrixoWorkWindow *work = nullptr;
    if (item.WorkWindow) {
        work = showWorkWindow();
        if (!work)
            return;
    }
    item.Run(work);
}

TBrixoWorkWindow *TfrmBrixowMain::showWorkWindow()
{
    TBrixoWorkWindow *work = ctx_.Screens->EnsureWorkWindow(this);
    if (work)
        work->ShowWorkWindow();
    return work;
}

void TfrmBrixowMain::BringToFront()
{
    ShowTopWindow();
}

void TfrmBrixowMain::ShowTopWindow()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TfrmBrixowMain::SetGotoSubEnabled(bool enabled)
{
    sbtnGotoSub_->setEnabled(enabled);
    panelGotoSub_->setEnabled(enabled);
    QPalette palette = plGoToDe_->palette();
    palette.setColor(QPalette::Window, enabled ? QColor(Qt::yellow) : this->palette().color(QPalette::Window));
    plGoToDe_->setPalette(palette);
}

void TfrmBrixowMain::sbtnGotoSubClick()
{
    if (TBrixoWorkWindow *work = ctx_.Screens->WorkWindow())
        work->ShowWorkWindow();
}

void TfrmBrixowMain::StartDownloadAndClose()
{
    TimerClose.start();
}

QStringList TfrmBrixowMain::StatusPanels() const
{
    return {panelGotoSub_->text(), panelDate_->text(),   panelCaps_->text(),
            panelNum_->text(),     panelOnline_->text(), panelHint_->text()};
}

// Window place ---------------------------------------------------------------

void TfrmBrixowMain::readPlace()
{
    if (!CommDataM)
        return;
    const platform::IniFile &ini = *CommDataM->IniCtrl;
    const int top = std::max(0, ini.readInteger(kPlace, QStringLiteral("TOP"), 0));
    const int left = std::max(0, ini.readInteger(kPlace, QStringLiteral("Left"), 0));
    const int width = ini.readInteger(kPlace, QStringLiteral("Width"), 940);
    const int height = ini.readInteger(kPlace, QStringLiteral("Height"), 666);
    setGeometry(left, top, width > 0 ? width : 940, height > 0 ? height : 666);
    if (ini.readBool(kPlace, QStringLiteral("MaxMized"), false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmBrixowMain::savePlace()
{
    if (!CommDataM || !CommDataM->IniCtrl)
        return;
    try {
        platform::IniFile &ini = *CommDataM->IniCtrl;
        if (isMaximized()) {
            ini.writeBool(kPlace, QStringLiteral("MaxMized"), true);
            return;
        }
        const QRect place = geometry();
        ini.writeInteger(kPlace, QStringLiteral("TOP"), place.top());
        ini.writeInteger(kPlace, QStringLiteral("Left"), place.left());
        ini.writeInteger(kPlace, QStringLiteral("Width"), place.width());
        ini.writeInteger(kPlace, QStringLiteral("Height"), place.height());
        ini.writeBool(kPlace, QStringLiteral("MaxMized"), false);
    } catch (const std::exception &e) {
        ShowErrorMessage(messageOf(e));
    }
}

// Events ---------------------------------------------------------------------

void TfrmBrixowMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A restored window is shown again: the start-up runs once.
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    FormShow();
}

void TfrmBrixowMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        panelHint_->setFixedWidth(std::max(0, width() - kHintMargin));
}

void TfrmBrixowMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        hotKeyOn_ = true;
}

bool TfrmBrixowMain::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        if (isVisible())
            panelHint_->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmBrixowMain::eventFilter(QObject *watched, QEvent *event)
{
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
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock)
            QTimer::singleShot(0, this, &TfrmBrixowMain::updateDate);
    }
    return QMainWindow::eventFilter(watched, event);
}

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
        QPointer<QWidget> widget = work->WorkWidget();
        work->ShowWorkWindow();
        const bool accepted = widget && widget->close();
        if (!accepted) {
            event->ignore();
            return;
        }
        QPointer<TfrmBrixowMain> self(this);
        WaitWithMessages(50);
        if (!self)
            return;
        // A work window that accepted may be freed a little later; one still
        // shown did not close.
        TBrixoWorkWindow *still = ctx_.Screens->WorkWindow();
        if (still && still->WorkWidget() && still->WorkWidget()->isVisible()) {
            event->ignore();
            return;
        }
    }
    // FormClose
    Timer2.stop();
    event->accept();
    emit closed();
}

// Start-up -------------------------------------------------------------------

bool TfrmBrixowMain::networkStepsAllowed() const
{
    return !(ctx_.Arguments.size() > 1 && ctx_.Arguments[1].toUpper() == kNoConnect);
}

void TfrmBrixowMain::FormShow()
{
    InShow = true;
    try {
        formShowSteps();
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("MAIN SHOW:") + messageOf(e));
    }
    InShow = false;
}

void TfrmBrixowMain::formShowSteps()
{
    if (!CommDataM || !WorkStatus)
        return;
    bool webCheck = true;
    if (!networkStepsAllowed()) {
        const auto answer =
            ask(platform::MessageKind::Confirmation, platform::MessageButtons::YesNo,
                QStringLiteral(
                    "ネット非接続モードで起動されました。\r\n今後もネット非接続モードで起動しますか？\r\n\r\n　は"
                    "い ：次回以降自動的にネット非接続モードで起動します。\r\n　　　　 次回は通常の「ブリクソ」"
                    "のアイコンから起動してください。\r\n　　　　 設定解除は、初期設定メニューからいつでも変更"
                    "可能です。\r\n\r\nいいえ ：都度ネットに接続するか確認します。"));
        if (answer == platform::MessageAnswer::Yes)
            CommDataM->OFFLine = true;
        webCheck = false;
    }
    platform::IniFile &ini = *CommDataM->IniCtrl;
    if (ini.readString(kSetting, QStringLiteral("SKIP"), QStringLiteral("0")) == QLatin1String("1")) {
        ini.writeString(kSetting, QStringLiteral("SKIP"), QStringLiteral("0"));
        webCheck = false;
    }
    if (webCheck && CommDataM->VerCheck && webCheckAndUpdate())
        return; // the updater runs; the window closes

    lbCpSite_->setVisible(!CommDataM->OFFLine);
    QString caption = windowTitle() + QStringLiteral(" V") + versionText(WorkStatus->GetSysVersionNo());
    if (CommDataM->OFFLine)
        caption += QStringLiteral(" (ネット非接続モード）");
    if (CommDataM->DebugMode)
        caption += QStringLiteral(" [DEBUG MODE]");
    // Only a test host of its own tells a test server apart.
    const QString testHost = QLatin1String(buildconfig::kTestSqlHost);
    if (WorkStatus->Ini.ServerHost == testHost && testHost != QLatin1String(buildconfig::kProductionHost))
        caption += QStringLiteral(" (Debug Mode)");
    setWindowTitle(caption);

    try {
        if (!topMenu_ && ctx_.Screens->canShow(TBrixoScreen::TopMenu)) {
            topMenu_ = ctx_.Screens->CreateTopMenu(frmDisplay_);
            if (topMenu_)
                frmDisplay_->layout()->addWidget(topMenu_);
        }
        if (topMenu_)
            topMenu_->raise();
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("MAIN FormDisplay:") + messageOf(e));
    }
    LMDScrollText1_->start();
    Timer2.start();
}

// True when the updater was started (or the step failed): the show handler
// ends and the window closes.
bool TfrmBrixowMain::webCheckAndUpdate()
{
    try {
        if (!CheckOnline() || CheckVersion() != 1 || WorkStatus->Ini.UpdateUrl.isEmpty())
            return false;
        if (ask(platform::MessageKind::Confirmation, platform::MessageButtons::YesNo, kNewerVersion) !=
            platform::MessageAnswer::Yes)
            return false;
        tell(platform::MessageKind::Confirmation,
             QStringLiteral("「ブリクソ」を一端終了します。\r\nダンロードが始まり、完了後にアップデートが開始されます。"
                            "\r\nアップデートが終了したら、「ブリクソ」を再度、起動してください。"));
        if (!startUpdater(QStringLiteral("起動に失敗しました")))
            return false;
        QuiteTimer.start();
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(messageOf(e));
        QuiteTimer.start();
        return true;
    }
}

QStringList TfrmBrixowMain::updaterArguments() const
{
    // Each value one argument: nothing in the address can add another.
    QStringList arguments{WorkStatus->Ini.UpdateUrl, kWindowClass};
    if (CommDataM->UseProxy)
        arguments << CommDataM->ProxyAddress << QString::number(CommDataM->ProxyPort);
    return arguments;
}

bool TfrmBrixowMain::startUpdater(const QString &failureText)
{
    const platform::StartResult result = ctx_.StartProgram(programFile(QStringLiteral("Updraft")), updaterArguments());
    if (!result.started)
        tell(platform::MessageKind::Error, failureText);
    return result.started;
}

bool TfrmBrixowMain::CheckOnline()
{
    if (!isVisible() || !WorkStatus)
        return false;
    const bool online = WorkStatus->CheckInternet();
    panelOnline_->setText(online ? QStringLiteral("ON LINE") : QStringLiteral("OFF LINE"));
    return online;
}

int TfrmBrixowMain::CheckVersion()
{
    try {
        QString host;
        int port = 0;
        if (CommDataM->UseProxy) {
            host = CommDataM->ProxyAddress;
            port = CommDataM->ProxyPort;
        } else {
            GetSystemProxy(host, port);
        }
        QString body;
        QString error;
        HttpGetText(WorkStatus->Ini.VersionUrl, host, port, body, error, true, startupTimeoutMs_);
        if (!error.isEmpty()) {
            tell(platform::MessageKind::Information, error);
            return -1;
        }
        CommDataM->ParseVersionInfo(body);
        const int installed = WorkStatus->GetSysVersionNo() & 0xFFFF;
        const int current = CommDataM->CurrentVersionNo;
        if (installed == 0 || current == 0)
            return -1;
        if (installed < current)
            return 1;
        return installed == current ? 0 : -1;
    } catch (const std::exception &e) {
        tell(platform::MessageKind::Information, messageOf(e));
        return -1;
    }
}

void TfrmBrixowMain::Timer2Timer()
{
    Timer2.stop();
    if (!CommDataM || !WorkStatus)
        return;
    QPointer<TfrmBrixowMain> self(this);
    TNowUserInfo &user = WorkStatus->UserInfo;
    if (user.MemberType == 4)
        user.MemberType = 2;
    const bool network = networkStepsAllowed();

    // One usage row per installed version; "1" once the row went in, so
    // that a failed insert is tried again at the next start.
    platform::Registry &registry = *CommDataM->RegCtrl;
    QString checkDone = QStringLiteral("1");
    if (registry.openKeyReadOnly(QLatin1String(TWorkStatus::kRegistryKey))) {
        if (registry.valueExists(QStringLiteral("CHECK_DONE")))
            checkDone = registry.readString(QStringLiteral("CHECK_DONE"));
        registry.closeKey();
    }
    if (network && checkDone != QLatin1String("1") && ctx_.Sql && user.MemberType <= 2 && WorkStatus->CheckInternet()) {
        try {
            InsertUsageRow();
            if (registry.openKey(QLatin1String(TWorkStatus::kRegistryKey), true)) {
                registry.writeString(QStringLiteral("CHECK_DONE"), QStringLiteral("1"));
                registry.closeKey();
            }
        } catch (const std::exception &e) {
            ShowErrorMessage(messageOf(e));
        }
        if (!self)
            return;
    }

    const platform::IniFile &browser = *CommDataM->BrowserIniCtrl;
    TBrixowIni &urls = WorkStatus->Ini;
    urls.QexWebUrl = browser.readString(kUrls, QStringLiteral("VANTA_URLQEXWEB"), urls.QexWebUrl);
    urls.ZorUrl = browser.readString(kUrls, QStringLiteral("VANTA_URLZOR"), urls.ZorUrl);

    if (network && !CommDataM->OFFLine && ctx_.Sql) {
        try {
            const auto sets = ctx_.Sql->execute({QStringLiteral("SELECT VANTA_START, EC70_START FROM APCONTROL WHERE "
                                                                "ROWNUM = 1")},
                                                {{QStringLiteral("VANTA_START"), QStringLiteral("EC70_START")}});
            EC70Flag = !sets.empty() && sets[0].value(0, QStringLiteral("EC70_START")) == QLatin1String("1");
        } catch (const std::exception &) {
            ShowErrorMessage(QStringLiteral("環境設定の読み込みに失敗しました"));
        }
        if (!self)
            return;
    }

    // A part file named on the command line opens in the redesign screen.
    if (network && ctx_.Arguments.size() > 1 && !ctx_.Arguments[1].isEmpty()) {
        const QFileInfo file(ctx_.Arguments[1].trimmed());
        if (file.isFile() && file.suffix().toLower() == QLatin1String("nvf") &&
            ctx_.Screens->canShow(TBrixoScreen::WorkWindow) && ctx_.Screens->canShow(TBrixoScreen::ReDesignKapa1)) {
            if (TBrixoWorkWindow *work = showWorkWindow()) {
                work->OpenReDesignKapa1(nullptr, QString(), QString());
                work->LocateReDesignFile(file.absoluteFilePath());
            }
        }
    }

    WaitWithMessages(100);
    if (!self)
        return;

    if (user.MemberType == 2 && network)
        sbtnKaiinTourokuClick();
    else if (user.MemberType == 0 || user.MemberType == 1)
        setMemberButton(true);
    if (!self)
        return;

    bool catalogueDone = false;
    if (registry.openKeyReadOnly(QLatin1String(TWorkStatus::kRegistryKey))) {
        catalogueDone = registry.valueExists(QStringLiteral("PDF_Catalog_Ver190219")) &&
                        registry.readBool(QStringLiteral("PDF_Catalog_Ver190219"));
        registry.closeKey();
    }
    const bool notice = CommDataM->IniCtrl->readBool(kSetting, QStringLiteral("PDF_CATALOG_MES_DISP_VER190219"), true);
    if (!catalogueDone && notice && ctx_.Screens->canShow(TBrixoScreen::NewsBord))
        ctx_.Screens->ShowModal(TBrixoScreen::NewsBord, this, {});
}

void TfrmBrixowMain::InsertUsageRow()
{
    const TNowUserInfo &user = WorkStatus->UserInfo;
    const QString statement =
        QStringLiteral(
            "Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES (") +
        SqlInteger(user.CST_NO) + QStringLiteral(", ") + SqlQuoted(user.ZORID) + QStringLiteral(", ") +
        SqlQuoted(user.LoginID) + QStringLiteral(", ") + SqlQuoted(QString::number(user.MemberType)) +
        QStringLiteral(", ") + SqlQuoted(QString::number(WorkStatus->GetSysVersionNo())) + QStringLiteral(", ") +
        SqlQuoted(QString::number(WorkStatus->GetExeVersionNo())) + QStringLiteral(")");
    ctx_.Sql->execute({statement}, {});
}

// Member button and other controls -------------------------------------------

void TfrmBrixowMain::setMemberButton(bool registered)
{
    sbtnKaiinTouroku_->setText(registered ? kRegistered : kUnregistered);
    sbtnKaiinTouroku_->setStyleSheet(registered ? QStringLiteral("color: black;") : QStringLiteral("color: red;"));
}

void TfrmBrixowMain::sbtnKaiinTourokuClick()
{
    KaiinTouroku(QGuiApplication::queryKeyboardModifiers());
}

void TfrmBrixowMain::KaiinTouroku(Qt::KeyboardModifiers modifiers)
{
    if (!WorkStatus)
        return;
    const bool ctrlAlt = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    const quint8 type = WorkStatus->UserInfo.MemberType;
    if (ctrlAlt || (type != 0 && type != 1)) {
        if (!ctx_.Screens->canShow(TBrixoScreen::KaiinTouroku))
            return;
        TBrixoDialogArgs args;
        args.Page = WorkStatus->CheckInternet() ? 0 : 3;
        args.LoginId = WorkStatus->UserInfo.LoginID;
        args.PassWord = WorkStatus->UserInfo.LoginPW;
        if (ctx_.Screens->ShowModal(TBrixoScreen::KaiinTouroku, this, args) == QDialog::Accepted) {
            setMemberButton(true);
        } else if (WorkStatus->UserInfo.MemberType == 2) {
            setMemberButton(false);
            QToolTip::showText(sbtnKaiinTouroku_->mapToGlobal(sbtnKaiinTouroku_->rect().center()),
                               QStringLiteral("「ブリクソ会員登録」はここをクリックしてください"), sbtnKaiinTouroku_);
        }
        return;
    }
    if (ctx_.Screens->canShow(TBrixoScreen::Setting))
        ctx_.Screens->ShowModal(TBrixoScreen::Setting, this, {});
}

void TfrmBrixowMain::ApplicationException(const QString &message)
{
    ShowErrorMessage(message);
    if (InShow && CommDataM && CommDataM->VerCheck) {
        InShow = false;
        CommDataM->IniCtrl->writeString(kSetting, QStringLiteral("SKIP"), QStringLiteral("1"));
        tell(
            platform::MessageKind::Warning,
            QStringLiteral("Web接続チェック処理でエラーが発生しましたので、ブリクソの起動を中断しました。\r\n次回起動時"
                           "は処理をスキップしますので、お手数ですが再度ブリクソ起動を実行してください。"));
        if (TBrixoWorkWindow *work = ctx_.Screens->WorkWindow())
            if (QWidget *widget = work->WorkWidget())
                widget->close();
        ctx_.Terminate();
        return;
    }
    tell(platform::MessageKind::Warning,
         QStringLiteral(
             "アプリケーションレベルの例外エラーが発生しました\r\n安全のため、「ブリクソ」を再起動してください"));
}

void TfrmBrixowMain::UpdateCheck()
{
    const int result = CheckVersion();
    if (result == 1 && !WorkStatus->Ini.UpdateUrl.isEmpty()) {
        if (ask(platform::MessageKind::Confirmation, platform::MessageButtons::YesNo, kNewerVersion) !=
            platform::MessageAnswer::Yes)
            return;
        tell(platform::MessageKind::Confirmation,
             QStringLiteral("「ブリクソ」を終了します。\r\nダンロードが始まり、完了後にアップデートが開始されます。\r\n"
                            "アップデートが終了したら、「ブリクソ」を再度、起動してください。"));
        // The program closes only when the updater runs.
        if (startUpdater(QStringLiteral("Updateの起動に失敗しました")))
            close();
        return;
    }
    if (result == 0)
        tell(platform::MessageKind::Information, QStringLiteral("お使いのバージョンは最新です"));
    else
        tell(platform::MessageKind::Warning, QStringLiteral("バージョンチェックに失敗しました"));
}

void TfrmBrixowMain::lbCpSiteClick()
{
    openUrl(browserUrl(QStringLiteral("URL_PARTS_SITE"), QStringLiteral("/novaricp/index2.html")));
}

void TfrmBrixowMain::inquiryClick()
{
    if (WorkStatus && WorkStatus->CheckInternet()) {
        openUrl(browserUrl(QStringLiteral("URL_CONTACT"), QStringLiteral("/mypage/")));
        return;
    }
    tell(platform::MessageKind::Information,
         QStringLiteral(
             "インターネットに接続できませんでした\r\n次に表示する「コミュニケーションカード」を印刷して受付デス"
             "クへＦＡＸしてください。"));
    openFile(programFile(QStringLiteral("pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf")));
}

void TfrmBrixowMain::runMente(const QString &option)
{
    platform::BusyCursor busy;
    const platform::StartResult result = ctx_.StartProgram(programFile(QStringLiteral("BrixoMente")), {option});
    if (!result.started)
        ShowErrorMessage(result.error);
}

void TfrmBrixowMain::openFile(const QString &path)
{
    const platform::StartResult result = ctx_.OpenDocument(path);
    if (!result.started)
        ShowErrorMessage(result.error.isEmpty() ? path : result.error);
}

void TfrmBrixowMain::openUrl(const QString &url)
{
    openFile(url);
}

QString TfrmBrixowMain::programFile(const QString &relative) const
{
    const QString folder = CommDataM ? CommDataM->options().ProgramFolder : QCoreApplication::applicationDirPath();
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

QString TfrmBrixowMain::browserUrl(const QString &key, const QString &path) const
{
    const QString fallback = QStringLiteral("https://") + QLatin1String(buildconfig::kDefaultHost) + path;
    return CommDataM ? CommDataM->BrowserIniCtrl->readString(kUrls, key, fallback) : fallback;
}
