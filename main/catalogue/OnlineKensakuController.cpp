/*
 * Drives the product search page. It picks the start address for online or offline use. For each
 * address the browser is about to load, and for each caught link, it decides whether the view
 * loads it or the navigator acts instead. The Route functions turn the address into a
 * TSearchRoute, and run acts on it through the host. Offline pages are files under the program
 * folder; a missing one shows an error and yields an empty URL, which navigate ignores.
 */
#include "main/catalogue/OnlineKensakuController.h"

#include "main/catalogue/PartsDispCells.h"
#include "platform/IniFile.h"
#include "platform/UserInterface.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/status/CommData.h"
#include "shared/status/MakerHosts.h"
#include "shared/status/SettingsKeys.h"
#include "shared/text/CommWait.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

const QString kProductsFolder = QStringLiteral("Doc/products/");

} // namespace

TOnlineKensakuController::TOnlineKensakuController(TOnlineKensakuContext context, TOnlineKensakuView &view,
                                                   TOnlineKensakuHost &host)
    : ctx_(std::move(context)), view_(view), host_(host)
{
    // Fills hooks the context leaves empty: the platform document opener, and WaitWithMessages.
    if (!ctx_.OpenOutside)
        ctx_.OpenOutside = [](const QString &address) { return platform::openDocument(address); };
    if (!ctx_.Wait)
        ctx_.Wait = [](int ms) { WaitWithMessages(ms); };
}

platform::IniFile *TOnlineKensakuController::browserIni() const
{
    if (ctx_.BrowserIni)
        return ctx_.BrowserIni;
    // Uses the context's settings first, then the global comm data's. Null when neither exists,
    // and callers then use the built-in fallbacks.
    return CommDataM ? CommDataM->BrowserIniCtrl.get() : nullptr;
}

void TOnlineKensakuController::error(const QString &text) const
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    (ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current()).showMessage(request);
}

QUrl TOnlineKensakuController::localPage(const QString &relative) const
{
    QString program = host_.ProgramFolder();
    program.replace(u'\\', u'/');
    QString rel = relative;
    rel.replace(u'\\', u'/');
    // Backslashes are turned to slashes in both parts before joining. cleanPath then folds doubled
    // slashes and dot segments.
    const QString path = QDir::cleanPath(program + u'/' + rel);
    if (!QFileInfo(path).isFile()) {
        error(brixo::fileMissingText(path));
        return QUrl();
    }
    return QUrl::fromLocalFile(path);
}

QUrl TOnlineKensakuController::StartAddress(bool withKey) const
{
    if (online_) {
        // Online, the address comes from the browser settings, or from the production host's page
        // when no settings file is at hand.
        const QString fallback = QStringLiteral("https://") + brixo::MakerHosts().Production +
                                 QStringLiteral("/novaricp/index2.html");
        const platform::IniFile *ini = browserIni();
        return QUrl(ini ? settings::read(*ini, settings::UrlBrixoKensaku, fallback) : fallback);
    }
    if (withKey && !key_.isEmpty()) {
        // A page named by the tables is a plain name in its folder.
        if (!IsSafeFileName(key_))
            return QUrl();
        return localPage(kProductsFolder + QStringLiteral("matrix/") + key_);
    }
    const platform::IniFile *ini = browserIni();
    return localPage(ini ? settings::read(*ini, settings::UrlBrixoKensakuTop)
                         : QString::fromUtf8(settings::UrlBrixoKensakuTop.fallback));
}

void TOnlineKensakuController::navigate(const QUrl &url)
{
    if (!url.isEmpty())
        view_.Navigate(url);
}

void TOnlineKensakuController::SetSearchKey(const QString &key)
{
    key_ = key;
}

void TOnlineKensakuController::SetOnline(bool online)
{
    online_ = online;
    if (online)
        view_.SetStatus(true, QStringLiteral("　オンライン接続中！！"), QStringLiteral("（Web商品検索サイトに接続しています）"));
    else
        view_.SetStatus(false, QStringLiteral("　オフライン"), QStringLiteral("（ローカルデータで検索しています）"));
    view_.SetCaption(QString::fromUtf8(online ? kOnlineCaption : kOfflineCaption));
    view_.SetCaughtAddresses(ProductSearchCaughtAddresses(online));
    // Before the first FormShow, only the status, caption and caught addresses change. After it,
    // the page reloads, using the search key.
    if (shown_)
        navigate(StartAddress(true));
}

void TOnlineKensakuController::FocusBrowser()
{
    view_.FocusBrowser();
}

void TOnlineKensakuController::FormShow()
{
    if (shown_)
        return;
    // The URL is computed before shown_ is set. A busy view gets 500 ms before navigating.
    const QUrl url = StartAddress(false);
    shown_ = true;
    if (view_.Busy())
        ctx_.Wait(500);
    navigate(url);
}

bool TOnlineKensakuController::ShowLocalDocument(const QString &name)
{
    if (!IsSafeFileName(name))
        return false;
    const QUrl url = localPage(kProductsFolder + name);
    if (url.isEmpty())
        return false;
    view_.Navigate(url);
    return true;
}

bool TOnlineKensakuController::BeforeNavigate(const QString &address)
{
    // Returning true lets the browser load the address. Any other route is carried out here and
    // the load is cancelled.
    const TSearchRoute route = RouteSearchAddress(address, online_);
    if (route.Kind == TSearchRouteKind::Load)
        return true;
    run(route);
    return false;
}

void TOnlineKensakuController::LinkCaught(const TPageLink &link)
{
    if (link.NewWindow) {
        run(RouteSearchNewWindow(link));
        return;
    }
    const TSearchRoute route = RouteSearchAddress(link.Address, online_);
    if (route.Kind == TSearchRouteKind::Load)
        view_.Navigate(QUrl(link.Address));
    else
        run(route);
}

void TOnlineKensakuController::run(const TSearchRoute &route)
{
    switch (route.Kind) {
    case TSearchRouteKind::Category:
        if (!route.Value.isEmpty())
            host_.SelectCategoryByCode(route.Value);
        break;
    case TSearchRouteKind::Page: {
        // Takes the current category before the jump and pushes it to history only when the page
        // showed, so Back returns there. On failure the online display is brought back instead.
        const int from = host_.SelectedCategory();
        host_.SetNavigating(true);
        host_.BringToFront(TGuideDisplay::Page);
        const bool shown = host_.ShowCatalogPage(route.Value);
        host_.SetNavigating(false);
        if (shown)
            host_.PushHistory(QString::number(from), 0, QString());
        else
            host_.BringToFront(TGuideDisplay::Online);
        break;
    }
    case TSearchRouteKind::Bracket:
        host_.OpenPeltForm();
        break;
    case TSearchRouteKind::Design:
        if (!route.Value.isEmpty())
            host_.OpenDesign(route.Value);
        break;
    case TSearchRouteKind::Outside: {
        const platform::StartResult result = ctx_.OpenOutside(route.Value);
        // Names the address and adds the opener's message on a new line when there is one.
        if (!result.started)
            error(QStringLiteral("ページを開けませんでした：") + route.Value +
                  (result.error.isEmpty() ? QString() : QStringLiteral("\r\n") + result.error));
        break;
    }
    case TSearchRouteKind::Load:
    case TSearchRouteKind::Drop:
        break;
    }
}

bool TOnlineKensakuController::RightClick()
{
    // Online it returns false. Offline it steps back when history allows and returns true either
    // way.
    if (online_)
        return false;
    if (host_.BackEnabled())
        host_.sbtnBackClick();
    return true;
}
