#pragma once
// The maker's hosts: production, and the test hosts of the SQL server and of
// the web-order site that debug mode uses. The build fixes their defaults;
// Browser.ini [URLS] may name others, as it names the pages on them.
#include <QString>

namespace platform {
class IniFile;
}

namespace brixo {

struct TMakerHosts {
    QString Production;
    QString TestSql;
    QString TestWeb;
};

// The build's hosts.
TMakerHosts BuildMakerHosts();
// The hosts Browser.ini names, each defaulting to the build's.
TMakerHosts ReadMakerHosts(const platform::IniFile &browserIni);
// The running program's: those its data module read, else the build's.
TMakerHosts MakerHosts();

} // namespace brixo
