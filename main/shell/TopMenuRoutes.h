#pragma once
// Where the top menu screen's links go, as pure functions of the address
// the browser is about to load or the link that asks for a new window.
#include <QString>

enum class TTopRouteKind {
    Load,        // the browser loads it
    Cancel,      // not loaded, nothing else happens
    Node,        // Value: the navigator's node number
    ReturnPage,  // the campaign's return page: the news home follows
    Manual,      // Value: the online manual's address
    Installer,   // Value: the installer to hand over; Copy: the parts site's copy, if any
    Category,    // Value: the category key for the navigator
    CatalogPage, // Value: the catalogue page (four digits)
    Bracket,     // a bracket design tab
    Guide,       // the bracket guide page in the full view
    Outside,     // Value: the address, for the user's browser
};

struct TTopRoute {
    TTopRouteKind Kind = TTopRouteKind::Load;
    QString Value;
    QString Copy;
    bool operator==(const TTopRoute &) const = default;
};

// The maker's sites as "scheme://host[:port]", without a trailing "/".
struct TTopMenuHosts {
    QString Production;
    QString PartsSite;
    QString Manual;
};

inline constexpr const char *kBrixoLinkMarker = "#BRIXO:";

// The product list: "#BRIXO:" followed by exactly three ASCII digits selects
// that node; with anything else after the marker the link is cancelled.
TTopRoute RouteProductList(const QString &address);
// The news page's rules, in order: the campaign's return page, the campaign
// page (the manual), installers below the production host's "/brixow/" or
// the parts site's "/cp/", the parts site's category search and item
// detail, the bracket page; anything else loads. Hosts and paths are
// compared without regard to letter case.
TTopRoute RouteNewsAddress(const QString &address, const TTopMenuHosts &hosts);
// A link of the news page that asks for a new window: the guide page, the
// bracket page, else http and https links in the user's browser.
TTopRoute RouteNewsNewWindow(const QString &address, const TTopMenuHosts &hosts);
