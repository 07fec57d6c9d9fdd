#pragma once
// A run-time status over a test's own stores and BrixoW.ini, with an
// installed copy in the machine store. Header only, like DataModuleFolders.h.
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "shared/status/CommSwitches.h"
#include "shared/status/WorkStatus.h"
#include "tests/support/DataModuleFolders.h"

#include <memory>

namespace testsupport {

class StatusFolder {
public:
    explicit StatusFolder(const QString &root)
        : installed(install(root)), userStore(root + "/user"), machine(root + "/machine"),
          ini(root + "/BrixoW.ini", platform::IniFile::Mode::WriteThrough), secrets(root + "/secret")
    {
        TWorkStatusContext c;
        c.UserStore = &userStore;
        c.MachineStore = &machine;
        c.UserIni = &ini;
        c.Secrets = &secrets;
        c.Switches = &switches;
        c.ProgramFolder = root + "/program";
        status = std::make_unique<TWorkStatus>(std::move(c));
    }

    // The installed copy the status must find.
    static bool install(const QString &root)
    {
        testsupport::dataModuleFolders(root);
        return true;
    }

    bool installed;
    TCommSwitches switches;
    platform::Registry userStore, machine;
    platform::IniFile ini;
    platform::SecretStore secrets;
    std::unique_ptr<TWorkStatus> status;
};

} // namespace testsupport
