#pragma once
// The options that start BrixoW (TBrixoProgram) on an installed copy of a
// test's own (testsupport::makeInstalledCopy). Header only: the test programs
// that start BrixoW link it.
#include "main/core/BrixoProgram.h"
#include "platform/Folders.h"

namespace testsupport {

inline TBrixoProgramOptions installedProgramOptions(const QString &folder, const QString &programFolder)
{
    TBrixoProgramOptions options;
    options.Data.ProgramFolder = programFolder;
    options.Data.UserFolder = platform::folders::perUserFolder(platform::Product::BrixoW);
    options.Data.DocumentsFolder = folder + QStringLiteral("/documents");
    options.Data.MachineStoreDir = folder + QStringLiteral("/machine");
    // The desktop's file types stay as they are.
    options.Data.RegisterFileTypes = false;
    options.Arguments = {programFolder + QStringLiteral("/BrixoW")};
    return options;
}

} // namespace testsupport
