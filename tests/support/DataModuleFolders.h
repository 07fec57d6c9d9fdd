#pragma once
// Data-module options over a test's own folders: program, per-user and
// documents folders, both registry stores, and an installed copy in the
// machine store (so the status finds its installation). No file types are
// registered and the calendar library always answers 0. Header only: the
// test programs that build a data module link the shared units.
#include "shared/status/CommData.h"
#include "tests/support/TestSupport.h"

#include <QDir>

namespace testsupport {

inline TCommDataOptions dataModuleFolders(const QString &root)
{
    TCommDataOptions options;
    options.ProgramFolder = root + "/program";
    options.UserFolder = root + "/user/BrixoW";
    options.DocumentsFolder = root + "/docs";
    options.UserStoreFolder = root + "/config";
    options.MachineStoreDir = root + "/machine";
    options.RegisterFileTypes = false;
    options.InitCalendar = [](const QString &, int) { return 0; };
    QDir().mkpath(options.ProgramFolder);
    QDir().mkpath(options.UserStoreFolder);
    writeFile(root + "/machine/Registry.ini", "[Software\\NOVARI CORP\\BrixoW]\r\nSYS_Version=sz:1.90\r\n"
                                              "EXE_Version=sz:1.90\r\nInstallPath=sz:/opt/brixo\r\n");
    return options;
}

} // namespace testsupport
