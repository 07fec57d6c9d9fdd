/*
 * Gives the maker's three hosts from one of three sources: the build's constants, Browser.ini with
 * the build's as defaults, or whatever the run-time status already read.
 */
#include "shared/status/MakerHosts.h"

#include "BuildConfig.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"

namespace brixo {

TMakerHosts BuildMakerHosts()
{
    return {QLatin1String(buildconfig::kProductionHost), QLatin1String(buildconfig::kTestSqlHost),
            QLatin1String(buildconfig::kTestWebHost)};
}

TMakerHosts ReadMakerHosts(const platform::IniFile &browserIni)
{
    const TMakerHosts build = BuildMakerHosts();
    const auto host = [&](const settings::TextKey &key, const QString &fallback) {
        // The keys have no defaults of their own, so a missing key gives the build's host. A blank
        // value is trimmed to empty and also gives the build's host.
        const QString value = settings::read(browserIni, key, fallback).trimmed();
        return value.isEmpty() ? fallback : value;
    };
    return {host(settings::ProductionHost, build.Production), host(settings::TestSqlHost, build.TestSql),
            host(settings::TestWebHost, build.TestWeb)};
}

TMakerHosts MakerHosts()
{
    // The status's hosts are used only once its production host is set. Without a status, or
    // before it has read them, the build's hosts are used.
    if (WorkStatus && !WorkStatus->Ini.Hosts.Production.isEmpty())
        return WorkStatus->Ini.Hosts;
    return BuildMakerHosts();
}

} // namespace brixo
