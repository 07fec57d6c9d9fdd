/*
 * Holds the top menu's rules apart from its widgets. It chooses what the two browsers load and
 * passes every navigation request through RouteProductList, RouteNewsAddress or RouteNewsNewWindow
 * before acting on the result. It also opens work-window screens, price tables and estimates, and
 * runs the full-view toggle with its blinking tool bar. The constructor fills an empty Ui,
 * Settings or Status from the process-wide objects, but Screens is used unchecked and must be
 * supplied. The form is reached only through TTopMenuView, and a Load route is the one case in
 * which a browser goes on with its own navigation.
 */
#include "main/shell/TopMenuController.h"

#include "main/shell/PopMruList.h"
#include "platform/IniFile.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/pages/PageAnswers.h"
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/status/MakerHosts.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommSystem.h"
#include "shared/text/CommText.h"


#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

using platform::MessageKind;

const QString kInstallerQuestion = QStringLiteral(
    "アップデートファイルをダウンロードします。\r\nインストールを行う場合、「ブリクソ」を事前に終了しておく必要があ"
    "ります。\r\nここで「ブリクソ」を終了しますか？");

QString originOf(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo |
                        QUrl::StripTrailingSlash);
}

// A catalogue table's file name: no folder of its own.
bool plainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

} // namespace

TTopMenuController::TTopMenuController(TTopMenuContext context, TTopMenuView &view, QObject *parent)
    : QObject(parent), ctx_(std::move(context)), view_(view)
{
    if (!ctx_.Ui)
        ctx_.Ui = &platform::UserInterface::current();
    if (!ctx_.Settings)
        ctx_.Settings = CommDataM;
    if (!ctx_.Status)
        ctx_.Status = WorkStatus;
    // The blink ticks once a second; NaviTimer fires once, 300 ms after it is started.
    BlinkTimer.setInterval(1000);
    NaviTimer.setInterval(300);
    NaviTimer.setSingleShot(true);
    connect(&BlinkTimer, &QTimer::timeout, this, [this] {
        // Tick n sets style n % 2, so odd ticks highlight and even ticks restore. At tick 2 *
        // kTopBlinks the timer stops and the style returns to normal.
        ++blinks_;
        if (blinks_ >= 2 * kTopBlinks) {
            BlinkTimer.stop();
            view_.SetButtonPanelStyle(0);
            return;
        }
        view_.SetButtonPanelStyle(blinks_ % 2);
    });
    // After the campaign's return page: the full view of the news home.
    connect(&NaviTimer, &QTimer::timeout, this, [this] {
        if (!fullView_)
            setFullView(true);
        HomeClick();
    });
}

bool TTopMenuController::offline() const
{
    // Offline only when settings exist and their flag is set.
    return ctx_.Settings && ctx_.Settings->OFFLine;
}

QString TTopMenuController::programFile(const QString &relative) const
{
    // The program folder comes from the options, else the application's directory. Example:
    // "Doc\\price\\a.pdf" becomes "<folder>/Doc/price/a.pdf". An empty relative path gives the
    // folder itself without a trailing slash.
    QString folder = ctx_.Settings ? ctx_.Settings->options().ProgramFolder : QString();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    QString path = relative;
    path.replace(u'\\', u'/');
    return QDir::cleanPath(folder + u'/' + path);
}

QString TTopMenuController::browserValue(const char *key, const QString &fallback) const
{
    // Reads the [URLS] key of the browser settings; the fallback is returned when there are no
    // settings or no browser file.
    if (!ctx_.Settings || !ctx_.Settings->BrowserIniCtrl)
        return fallback;
    return ctx_.Settings->BrowserIniCtrl->readString(QStringLiteral("URLS"), QLatin1String(key), fallback);
}

TTopMenuHosts TTopMenuController::Hosts() const
{
    TTopMenuHosts hosts;
    // The production host gets an https scheme; the parts site and manual are reduced to origins,
    // presumably for comparison by the router.
    hosts.Production = QStringLiteral("https://") + brixo::MakerHosts().Production;
    hosts.PartsSite = originOf(browserValue(settings::UrlPartsSite.name,
                                            settings::makerUrl(QLatin1String(settings::kUrlPartsSitePath))));
    hosts.Manual =
        originOf(browserValue(settings::UrlManual.name, settings::makerUrl(QLatin1String(settings::kUrlManualPath))));
    return hosts;
}

QUrl TTopMenuController::PartsListUrl() const
{
    return QUrl::fromLocalFile(
        programFile(browserValue(settings::UrlBrixoPartsList.name, QLatin1String(settings::UrlBrixoPartsList.fallback))));
}

QUrl TTopMenuController::NewsUrl() const
{
    // Offline, a local page under the program folder is used. Online, the configured news address
    // or the production default is used; a key set to empty gives an empty URL, which FormShow
    // does not load.
    if (offline())
        return QUrl::fromLocalFile(
            programFile(browserValue(settings::UrlBrixoLocal.name, QLatin1String(settings::UrlBrixoLocal.fallback))));
    const QString news = browserValue(settings::UrlBrixoNews.name, QStringLiteral("https://") +
                                                                        brixo::MakerHosts().Production +
                                                                        QLatin1String(settings::kUrlBrixoNewsPath));
    return news.isEmpty() ? QUrl() : QUrl(news);
}

void TTopMenuController::FormShow()
{
    // Any std::exception is shown as a message rather than leaving the show event.
    try {
        // The pages load only on the first showing. Administrator visibility is set again on every
        // showing.
        if (!shown_) {
            shown_ = true;
            view_.LoadPartsList(PartsListUrl());
            if (const QUrl news = NewsUrl(); !news.isEmpty())
                view_.LoadNews(news);
        }
        view_.SetAdminVisible(ctx_.Status && ctx_.Status->IsAdmin);
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("TOP MENU FormShow:") + ErrorMessageOf(e));
    }
}

bool TTopMenuController::sbtnErDispClick(const QString &number)
{
    // An empty number returns false with no message.
    if (number.isEmpty())
        return false;
    try {
        // One clock serves both the estimate lookup and the PDF.
        const TClock &clock = ctx_.Clock ? *ctx_.Clock : TClock::system();
        std::unique_ptr<IZorDBMan> manager;
        // The context's factory is used when given; otherwise the manager is built from the run's
        // SQL connection and user, either of which may be null without a status.
        if (ctx_.NewDBMan) {
            manager = ctx_.NewDBMan();
        } else {
            TZorDBManContext context;
            context.Sql = ctx_.Status ? ctx_.Status->context().Sql : nullptr;
            context.Clock = &clock;
            context.User = ctx_.Status ? &ctx_.Status->UserInfo : nullptr;
            manager = NewZorDBMan(context);
        }
        // The manager is bound to the news browser host, which the view creates on first request.
        manager->BindBrowser(view_.NewsBrowserHost());
        manager->SetLogMemo(nullptr);
        brixo::TOrderFILERec orders;
        QString msg;
        // When the estimate cannot be loaded, the manager's message is shown as a warning and
        // nothing is built.
        if (!manager->LoadEstimate(number, orders, msg)) {
            platform::MessageRequest request;
            request.kind = MessageKind::Warning;
            request.text = msg;
            ctx_.Ui->showMessage(request);
            return false;
        }
        brixo::TMakePdfContext pdf;
        pdf.PdfFolder = screencontext::PdfFolderOr(ctx_.PdfFolder);
        // An empty relative path gives the program folder itself.
        pdf.ProgramFolder = programFile(QString());
        pdf.SysVersionNo = ctx_.Status ? ctx_.Status->GetSysVersionNo() : 0;
        pdf.Clock = &clock;
        pdf.OpenDocument = ctx_.OpenDocument;
        brixo::TMitumoriPDF estimate(orders, pdf);
        estimate.EstimateMessage = manager->EstimateMessage();
        return estimate.Build();
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
        return false;
    }
}

void TTopMenuController::HomeClick()
{
    if (offline()) {
        view_.LoadNews(NewsUrl());
        return;
    }
    // Here the key has no default.
    const QString news = browserValue(settings::UrlBrixoNews.name, QString());
    // An empty value does nothing here, whereas NewsUrl would fall back to the production address.
    if (!news.isEmpty())
        view_.LoadNews(QUrl(news));
}

void TTopMenuController::setFullView(bool full)
{
    // Each change restarts the blink count at zero on the normal style; entering full view starts
    // the blinking and leaving it stops the timer.
    fullView_ = full;
    view_.SetFullView(full);
    blinks_ = 0;
    view_.SetButtonPanelStyle(0);
    if (full)
        BlinkTimer.start();
    else
        BlinkTimer.stop();
}

void TTopMenuController::btnZengamenClick()
{
    setFullView(!fullView_);
}

void TTopMenuController::ShowNewsPage(const QUrl &url)
{
    // Showing a page enters full view if needed but never leaves it.
    if (!fullView_)
        setFullView(true);
    view_.LoadNews(url);
}

bool TTopMenuController::GoKakakuPage(const QString &text)
{
    const QString code = TrimBlanks(text).toString();
    if (code.isEmpty())
        return false;
    // The price file is field 15, the sixteenth comma-separated field, of the code's NAVICODE
    // entry. A missing table, fewer than 16 fields or a name with a path in it all end in the
    // warning below.
    const QString table = programFile(QStringLiteral("brixodb/PARTS_NAVICODE_TBL.ini"));
    QString name;
    if (QFileInfo::exists(table)) {
        const platform::IniFile navi(table);
        const QStringList fields =
            pageanswers::SplitCommaText(navi.readString(QStringLiteral("NAVICODE"), code, QString()));
        if (fields.size() > 15 && plainFileName(fields[15]))
            name = fields[15];
    }
    if (name.isEmpty()) {
        platform::MessageRequest warning;
        warning.kind = MessageKind::Warning;
        warning.text = QStringLiteral("ナビコード「") + code + QStringLiteral("」の価格表は見つかりませんでした");
        ctx_.Ui->showMessage(warning);
        return false;
    }
    // The document folder is joined directly with "price/", as with the default "Doc/";
    // programFile then turns backslashes into slashes.
    const QString doc = ctx_.Status ? ctx_.Status->Ini.DocFolder : QStringLiteral("Doc/");
    open(programFile(doc + QStringLiteral("price/") + name));
    // The code is recorded even if open reports a failed start, since open returns nothing.
    PopMruList(ctx_.MruStore, kTopMenuMruSection).Add(code);
    return true;
}

QStringList TTopMenuController::RecentCodes() const
{
    return PopMruList(ctx_.MruStore, kTopMenuMruSection).Items();
}

bool TTopMenuController::HasB1K1Check() const
{
    // Each shortcut needs both the work window and its own screen to be allowed.
    return ctx_.Screens->canShow(TBrixoScreen::WorkWindow) && ctx_.Screens->canShow(TBrixoScreen::B1K1Check);
}

bool TTopMenuController::HasConvStd() const
{
    return ctx_.Screens->canShow(TBrixoScreen::WorkWindow) && ctx_.Screens->canShow(TBrixoScreen::STDChg);
}

bool TTopMenuController::HasPelt() const
{
    return ctx_.Screens->canShow(TBrixoScreen::WorkWindow) && ctx_.Screens->canShow(TBrixoScreen::Pelt);
}

TBrixoWorkWindow *TTopMenuController::openWork(TBrixoScreen screen)
{
    // Returns null when either screen is not allowed, when there is no top window, or when
    // EnsureWorkWindow gives none. Otherwise the window is shown and the screen opened with a
    // default request.
    if (!ctx_.Screens->canShow(TBrixoScreen::WorkWindow) || !ctx_.Screens->canShow(screen) || !ctx_.Top)
        return nullptr;
    TBrixoWorkWindow *work = ctx_.Screens->EnsureWorkWindow(ctx_.Top);
    if (!work)
        return nullptr;
    work->ShowWorkWindow();
    work->Open(screen, TBrixoOpenRequest());
    return work;
}

TBrixoNavigator *TTopMenuController::navigator()
{
    // The navigator is reached through the guide screen; when that cannot be opened callers get
    // null and do nothing.
    TBrixoWorkWindow *work = openWork(TBrixoScreen::BrixoGuide);
    return work ? work->Navigator() : nullptr;
}

void TTopMenuController::OpenB1K1Check()
{
    openWork(TBrixoScreen::B1K1Check);
}

void TTopMenuController::OpenConvStd()
{
    openWork(TBrixoScreen::STDChg);
}

void TTopMenuController::OpenPelt()
{
    openWork(TBrixoScreen::Pelt);
}

void TTopMenuController::OpenNode(int node)
{
    if (TBrixoNavigator *nav = navigator())
        nav->SelectNode(node);
}

void TTopMenuController::open(const QString &target)
{
    // The context's opener is used when given, else the platform's. Only a failed start is
    // reported, as an error built by FailedStartText.
    const platform::StartResult result = ctx_.OpenDocument ? ctx_.OpenDocument(target) : platform::openDocument(target);
    if (result.started)
        return;
    platform::MessageRequest request;
    request.kind = MessageKind::Error;
    request.text = FailedStartText(target, result);
    ctx_.Ui->showMessage(request);
}

bool TTopMenuController::PartsListNavigation(const QUrl &url)
{
    // A Load route lets the browser continue, and a Node route opens that node. Every route
    // cancels the browser's navigation except Load, and only Node routes act here.
    const TTopRoute route = RouteProductList(url.toString());
    if (route.Kind == TTopRouteKind::Load)
        return true;
    if (route.Kind == TTopRouteKind::Node)
        OpenNode(route.Value.toInt());
    return false;
}

void TTopMenuController::runRoute(const TTopRoute &route)
{
    switch (route.Kind) {
    // Load and Cancel need nothing more; the caller has already allowed or refused the browser's
    // own navigation.
    case TTopRouteKind::Load:
    case TTopRouteKind::Cancel:
        break;
    case TTopRouteKind::Node:
        OpenNode(route.Value.toInt());
        break;
    case TTopRouteKind::ReturnPage:
        // The return page restarts the single-shot timer, which enters full view and loads the
        // news home 300 ms later.
        NaviTimer.start();
        break;
    case TTopRouteKind::Manual:
    case TTopRouteKind::Outside:
        open(route.Value);
        break;
    case TTopRouteKind::Installer:
        // Without a download callback the installer route does nothing.
        if (ctx_.StartDownloadAndClose)
            ctx_.StartDownloadAndClose(route.Value);
        break;
    case TTopRouteKind::Category:
        if (TBrixoNavigator *nav = navigator())
            nav->SelectCategoryByCode(route.Value);
        break;
    case TTopRouteKind::CatalogPage:
        if (TBrixoNavigator *nav = navigator())
            nav->ShowCatalogPage(route.Value);
        break;
    case TTopRouteKind::Bracket:
        OpenPelt();
        break;
    case TTopRouteKind::Guide: {
        // The local guide page is shown in the news panel in full view.
        const QString doc = ctx_.Status ? ctx_.Status->Ini.DocFolder : QStringLiteral("Doc/");
        ShowNewsPage(QUrl::fromLocalFile(programFile(doc + QStringLiteral("yguide/yguide.html"))));
        break;
    }
    }
}

bool TTopMenuController::NewsNavigation(const QUrl &url)
{
    try {
        const TTopRoute route = RouteNewsAddress(url.toString(), Hosts());
        if (route.Kind == TTopRouteKind::Load)
            return true;
        // The installer route asks first. After No, a copy address is opened externally and the
        // navigation cancelled; without one, the browser loads the address itself. After Yes,
        // runRoute hands the address to the download callback.
        if (route.Kind == TTopRouteKind::Installer) {
            platform::MessageRequest ask;
            ask.kind = MessageKind::Confirmation;
            ask.text = kInstallerQuestion;
            ask.buttons = platform::MessageButtons::YesNo;
            if (ctx_.Ui->showMessage(ask) != platform::MessageAnswer::Yes) {
                if (route.Copy.isEmpty())
                    return true;
                open(route.Copy);
                return false;
            }
        }
        runRoute(route);
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
    // Every route other than Load, and every caught exception, cancels the browser's own
    // navigation.
    return false;
}

void TTopMenuController::NewsNewWindow(const QUrl &url)
{
    try {
        // A new-window request is always routed and never opens a browser window of its own.
        runRoute(RouteNewsNewWindow(url.toString(), Hosts()));
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
    }
}
