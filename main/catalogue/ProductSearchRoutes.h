#pragma once
// Where the product search page's links go, as pure functions of what the
// page reports: an address the browser is about to load, and a link that
// asks for a new window.
#include "shared/pages/PageLink.h"

#include <QString>
#include <QStringList>

enum class TSearchRouteKind {
    Load,     // the browser loads it
    Category, // Value: the category code; empty when the link names none
    Page,     // Value: the catalogue page
    Bracket,  // the bracket design screen
    Design,   // Value: the code for a parts design tab; empty: nothing
    Outside,  // Value: the address, for the user's browser
    Drop,     // nothing happens
};

struct TSearchRoute {
    TSearchRouteKind Kind = TSearchRouteKind::Load;
    QString Value;
    bool operator==(const TSearchRoute &) const = default;
};

// Offline, an address holding "#BRIXO:" selects a category, ".html?itemId="
// shows the eight characters after it as a page, and
// "/kapa1/bkt/pelt-select-item.php" opens the bracket design (markers in
// any letter case). Everything else, and everything online, loads.
TSearchRoute RouteSearchAddress(const QString &address, bool online);
// A new window, in either mode: a link around "img/btn_braket.gif" opens the
// bracket design, one whose text holds "設計開始" a parts design tab on its
// code (after "ORDER=", else the ticked input's); any other http, https or
// file address goes to the user's browser, the rest nowhere.
TSearchRoute RouteSearchNewWindow(const TPageLink &link);

// The category code of the pairs after "#BRIXO:": the values of the first
// three joined, "-" and the fourth value (names ignored, values
// percent-decoded); empty with fewer than four pairs or a pair without "=".
QString BrixoLinkCategory(const QString &address);
// The code a "設計開始" link opens: the text after "ORDER=" up to "&" or "#",
// percent-decoded; else, for "javascript:getDesignUrl", the ticked input's value.
QString DesignLinkCode(const TPageLink &link);

// The same-window links the page takes from the browser (they may lie in
// the same document, which the browser does not ask about): offline the
// "#BRIXO:" links, online none.
QStringList ProductSearchCaughtAddresses(bool online);
