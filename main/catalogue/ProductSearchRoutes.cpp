/*
 * Routes the product search page's links: RouteSearchAddress judges an address the browser is
 * about to load, RouteSearchNewWindow a link that asks for a new window, and both hand back a kind
 * with an optional value. BrixoLinkCategory and DesignLinkCode pull that value out of the link
 * text and are used by the two routers. ProductSearchCaughtAddresses names the markers that
 * RouteSearchAddress routes away from the browser offline. None of them keeps state.
 */
#include "main/catalogue/ProductSearchRoutes.h"

#include <QUrl>

namespace {

const QString kBrixoMarker = QStringLiteral("#BRIXO:");
const QString kItemMarker = QStringLiteral(".html?itemId=");
const QString kPeltPage = QStringLiteral("/kapa1/bkt/pelt-select-item.php");

QString percentDecoded(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

QString BrixoLinkCategory(const QString &address)
{
    const qsizetype at = address.indexOf(kBrixoMarker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // Only the first four pairs count and extra ones are ignored. For example,
    // "#BRIXO:a=AB&b=1&c=2&d=3" gives the values AB, 1, 2 and 3, and so "AB12-3".
    const QStringList pairs = address.mid(at + kBrixoMarker.size()).split(u'&');
    if (pairs.size() < 4)
        return QString();
    QStringList values;
    for (int i = 0; i < 4; ++i) {
        // The split is at the first "=", so a value may hold more "=" signs.
        const qsizetype eq = pairs[i].indexOf(u'=');
        if (eq < 0)
            return QString();
        values << percentDecoded(pairs[i].mid(eq + 1));
    }
    return values[0] + values[1] + values[2] + u'-' + values[3];
}

QString DesignLinkCode(const TPageLink &link)
{
    const QString order = QStringLiteral("ORDER=");
    // Unlike the markers, "ORDER=" is matched in its letter case. For example,
    // "x?ORDER=AB%2D1&y=2" is cut at "&" and decoded to "AB-1".
    const qsizetype at = link.Address.indexOf(order);
    if (at >= 0) {
        QString code = link.Address.mid(at + order.size());
        for (qsizetype i = 0; i < code.size(); ++i)
            if (code[i] == u'&' || code[i] == u'#') {
                code.truncate(i);
                break;
            }
        return percentDecoded(code);
    }
    if (link.Address.contains(QStringLiteral("javascript:getdesignurl"), Qt::CaseInsensitive))
        return link.TickedNaviCode;
    return QString();
}

TSearchRoute RouteSearchAddress(const QString &address, bool online)
{
    // Online, every address takes the default route, Load.
    if (online)
        return {};
    if (address.contains(kBrixoMarker, Qt::CaseInsensitive))
        return {TSearchRouteKind::Category, BrixoLinkCategory(address)};
    const qsizetype item = address.indexOf(kItemMarker, 0, Qt::CaseInsensitive);
    // mid gives fewer than eight characters when the address ends sooner, and nothing checks what
    // they are.
    if (item >= 0)
        return {TSearchRouteKind::Page, address.mid(item + kItemMarker.size(), 8)};
    if (address.contains(kPeltPage, Qt::CaseInsensitive))
        return {TSearchRouteKind::Bracket, QString()};
    return {};
}

TSearchRoute RouteSearchNewWindow(const TPageLink &link)
{
    // The bracket image is tested first, so a link with both the image and "設計開始" opens the
    // bracket design.
    if (link.InnerHtml.contains(QStringLiteral("img/btn_braket.gif"), Qt::CaseInsensitive))
        return {TSearchRouteKind::Bracket, QString()};
    if (link.InnerHtml.contains(QStringLiteral("設計開始")))
        return {TSearchRouteKind::Design, DesignLinkCode(link)};
    // A relative or javascript address has an empty or other scheme and is dropped.
    const QString scheme = QUrl(link.Address).scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("file"))
        return {TSearchRouteKind::Outside, link.Address};
    return {TSearchRouteKind::Drop, QString()};
}

QStringList ProductSearchCaughtAddresses(bool online)
{
    if (online)
        return {};
    return {kBrixoMarker};
}
