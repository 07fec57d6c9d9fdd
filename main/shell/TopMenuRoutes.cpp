/*
 * Turns an address from the top menu's two browsers into a TTopRoute, by matching it against the
 * maker's hosts joined with fixed paths and by reading its query by hand. RouteProductList looks
 * only for the link marker. RouteNewsAddress tries its rules in a fixed order, and the first match
 * wins. RouteNewsNewWindow sends any http or https link it does not recognise to the user's
 * browser. Nothing is kept between calls, so each result depends only on the arguments.
 */
#include "main/shell/TopMenuRoutes.h"

#include <QMap>
#include <QUrl>

namespace {

const QString kReturnPage = QStringLiteral("/campaign/cd/20091216/return.html");
const QString kCampaignPage = QStringLiteral("/campaign/20091014/index.html");
const QString kManualPage = QStringLiteral("/brixo_operatingmanual/pageview/pageview.html?page_num=");
const QString kOldInstaller = QStringLiteral("/BRIXOW/Brixo_Upd1xx_243.exe");
const QString kInstallerCopy = QStringLiteral("/cp/brixo/Brixo_Upd1xx_243.exe");
const QString kCategorySearch = QStringLiteral("/novaricp/categorysearchview.html?");
const QString kItemDetail = QStringLiteral("/novaricp/itemdetail.html?");
const QString kPeltPage = QStringLiteral("/kapa1/bkt/pelt-select-item.php");
const QString kGuidePage = QStringLiteral("/campaign/cd/20091216/yguide/yguide.html");

// True only when the length lies in minSize..maxSize and every character is '0' to '9'; comparing
// code points keeps full-width and other Unicode digits out.
bool asciiDigits(QStringView text, int minSize, int maxSize)
{
    if (text.size() < minSize || text.size() > maxSize)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool startsWith(const QString &address, const QString &prefix)
{
    return address.startsWith(prefix, Qt::CaseInsensitive);
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The query after the first "?" as name=value lines; a later name wins.
QMap<QString, QString> queryValues(const QString &address)
{
    QMap<QString, QString> values;
    // Only the first "?" splits, so a later "?" stays inside a value.
    const qsizetype at = address.indexOf(u'?');
    if (at < 0)
        return values;
    for (const QString &pair : address.mid(at + 1).split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        // eq > 0 skips pairs without "=" and pairs with an empty name such as "=x"; only the value
        // is percent-decoded, never the name.
        if (eq > 0)
            values.insert(pair.left(eq), QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8()));
    }
    return values;
}

TTopRoute categoryRoute(const QString &address)
{
    const QMap<QString, QString> q = queryValues(address);
    // All four names must be present even when matrixPageId alone supplies the key; if any one is
    // missing, the link is cancelled.
    for (const char *name : {"idxnameid", "mbnnameid", "itemcatenameid", "sbnnameid"})
        if (!q.contains(QLatin1String(name)))
            return {TTopRouteKind::Cancel, {}, {}};
    // Example: idxnameid=A, mbnnameid=B, itemcatenameid=C, sbnnameid=D gives "ABC-D"; adding
    // matrixPageId=M gives "M.html" instead.
    QString key;
    if (q.contains(QStringLiteral("matrixPageId")))
        key = q.value(QStringLiteral("matrixPageId")) + QStringLiteral(".html");
    else
        key = q.value(QStringLiteral("idxnameid")) + q.value(QStringLiteral("mbnnameid")) +
              q.value(QStringLiteral("itemcatenameid")) + u'-' + q.value(QStringLiteral("sbnnameid"));
    return {TTopRouteKind::Category, key, {}};
}

TTopRoute itemRoute(const QString &address)
{
    const QString code = queryValues(address).value(QStringLiteral("naviCode"));
    // Example: naviCode=7 gives "0007"; "12345", "7a" or a missing naviCode cancels the link.
    if (!asciiDigits(code, 1, 4))
        return {TTopRouteKind::Cancel, {}, {}};
    return {TTopRouteKind::CatalogPage, code.rightJustified(4, u'0'), {}};
}

} // namespace

TTopRoute RouteProductList(const QString &address)
{
    const QString marker = QLatin1String(kBrixoLinkMarker);
    // The marker may appear anywhere and in any letter case, so "#brixo:" also matches; without it
    // the route stays Load.
    const qsizetype at = address.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const QStringView number = QStringView(address).mid(at + marker.size());
    // Example: "#BRIXO:012" gives Node "12", because toInt drops the leading zero; "#BRIXO:12" and
    // "#BRIXO:0123" cancel.
    if (!asciiDigits(number, 3, 3))
        return {TTopRouteKind::Cancel, {}, {}};
    return {TTopRouteKind::Node, QString::number(number.toInt()), {}};
}

TTopRoute RouteNewsAddress(const QString &address, const TTopMenuHosts &hosts)
{
    const QString lower = address.toLower();
    // The lowered address is searched, so the return page matches on any host and in any case.
    if (lower.contains(kReturnPage))
        return {TTopRouteKind::ReturnPage, {}, {}};
    // A whole-address match, so any query or fragment on the campaign page lets it load instead.
    if (same(address, hosts.PartsSite + kCampaignPage))
        return {TTopRouteKind::Manual, hosts.Manual + kManualPage, {}};
    // The ".exe" may be anywhere after the prefix, including in a query.
    if ((startsWith(address, hosts.Production + QStringLiteral("/brixow/")) ||
         startsWith(address, hosts.PartsSite + QStringLiteral("/cp/"))) &&
        lower.contains(QStringLiteral(".exe"))) {
        // Only this one production installer is redirected; its parts-site copy becomes both the
        // value and the copy.
        if (same(address, hosts.Production + kOldInstaller)) {
            const QString copy = hosts.PartsSite + kInstallerCopy;
            return {TTopRouteKind::Installer, copy, copy};
        }
        return {TTopRouteKind::Installer, address, {}};
    }
    if (startsWith(address, hosts.PartsSite + kCategorySearch))
        return categoryRoute(address);
    if (startsWith(address, hosts.PartsSite + kItemDetail))
        return itemRoute(address);
    // An exact match here, whereas a new-window link only has to contain this address.
    if (same(address, hosts.Production + kPeltPage))
        return {TTopRouteKind::Bracket, {}, {}};
    return {};
}

TTopRoute RouteNewsNewWindow(const QString &address, const TTopMenuHosts &hosts)
{
    if (same(address, hosts.PartsSite + kGuidePage))
        return {TTopRouteKind::Guide, {}, {}};
    if (address.toLower().contains((hosts.Production + kPeltPage).toLower()))
        return {TTopRouteKind::Bracket, {}, {}};
    // Relative links (no scheme), file, mailto and every other scheme are cancelled.
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return {TTopRouteKind::Outside, address, {}};
    return {TTopRouteKind::Cancel, {}, {}};
}
