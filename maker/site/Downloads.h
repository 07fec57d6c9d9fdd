#pragma once
// The downloads (catalogue-PDF set-up, installers) served from the folder
// "downloads" of the data folder, each with a detached CMS signature (DER)
// of the test publisher at its address + ".p7s". Missing files get a small
// test payload on first start; the update address the stand-in installer.
#include "maker/server/NetworkFront.h"
#include "maker/site/SiteContext.h"

#include <string>

namespace maker::site {

// Detached CMS signature (DER) of data by the certificate and key (PEM files);
// throws std::runtime_error on failure.
std::string signDetached(const std::string &data, const std::string &certFile, const std::string &keyFile);

void addDownloads(HttpRouter &router, SiteContext &site);

} // namespace maker::site
