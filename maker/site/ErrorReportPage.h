#pragma once
// The error-report page: a form for the screen's page group and code; what
// is sent is stored in SITE_ERROR_REPORT.
#include "maker/server/NetworkFront.h"
#include "maker/site/SiteContext.h"

namespace maker::site {

void addErrorReportPage(HttpRouter &router, SiteContext &site);

} // namespace maker::site
