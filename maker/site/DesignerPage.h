#pragma once
// The add-on machining designer (PAGEID=27): the customer picks the faces to
// machine and saves; saving writes the design rows the add-on machining
// manager reads back, and the page title then holds "直接KAPA1".
#include "maker/site/SiteContext.h"

#include <httplib.h>

namespace maker::site {

constexpr const char *kDesignerTitle = "ブリクソ - 自由加工　面選択";

void serveDesignerPage(SiteContext &site, const httplib::Request &req, httplib::Response &res);

} // namespace maker::site
