#pragma once
// The site's top page, the news board, the online search start page, the
// operating manual and the member pages: plain pages whose links are the
// addresses the program's screens catch.
#include "maker/server/NetworkFront.h"

namespace maker::site {

void addCataloguePages(HttpRouter &router);

} // namespace maker::site
