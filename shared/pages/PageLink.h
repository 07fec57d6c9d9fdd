#pragma once
// A link taken from a browser page before the browser followed it, as the
// link-catching page (shared/web/LinkCatchPage.h) reports it to its screen.
#include <QString>

struct TPageLink {
    QString Address;   // absolute, as the page resolved it
    QString Target;    // the link's target attribute
    QString InnerHtml; // the link element's content
    // For an address with "javascript:getDesignUrl": the value of the first
    // ticked of the first ten elements named "naviCode_" + the rest of the
    // lower-cased address without that text and its parentheses.
    QString TickedNaviCode;
    bool NewWindow = false; // the link asks for a window of its own
    // False for a window the page opened without a link (a script): only
    // Address is known.
    bool FromLink = true;
};
