/*
 * Thin wrappers over the platform layer for starting programs, locating special folders and
 * reading or writing file associations. They translate platform results into booleans, a fallback
 * string or TBrixoError.
 */
#include "shared/text/CommSystem.h"

#include "platform/FileAssociations.h"
#include "platform/ProgramStarter.h"
#include "shared/text/BrixoError.h"

bool RunProgram(const QString &FileName, const QStringList &Params)
{
    if (FileName.isEmpty())
        return false;
    // Only the started flag of the platform result is returned.
    return platform::startProgram(FileName, Params).started;
}

QString FailedStartText(const QString &target, const platform::StartResult &result)
{
    return platform::failedStartText(target, result);
}

QString GetSpecialFolderPath(platform::SpecialFolder Csidl, const QString &ProgramFolder)
{
    // An empty ProgramFolder is replaced with the platform's program folder before the lookup.
    const QString programFolder = ProgramFolder.isEmpty() ? platform::folders::programFolder() : ProgramFolder;
    const auto path = platform::folders::specialFolderPath(Csidl, programFolder);
    // An empty optional means the folder has no file-system path.
    if (!path)
        throw TBrixoError("仮想フォルダのため取得できません");
    return *path;
}

QString GetAssociatedProgram(const QString &Extension)
{
    const QString command = platform::FileAssociations().associatedCommand(Extension);
    // An empty command becomes the literal "Error", so callers compare against that string rather
    // than testing for empty.
    return command.isEmpty() ? QStringLiteral("Error") : command;
}

bool RegisterFileType(const QString &ProgramPath, const QString &Extension, const QString &ProgId,
                      const QString &Description)
{
    const auto result = platform::FileAssociations().registerType(ProgramPath, Extension, ProgId, Description);
    // Done and NotWritten are answered with a boolean; Incomplete, or any status not listed,
    // leaves the switch and raises the result's error text.
    switch (result.status) {
    case platform::FileAssociations::Result::Done:
        return true;
    case platform::FileAssociations::Result::NotWritten:
        return false;
    case platform::FileAssociations::Result::Incomplete:
        break;
    }
    throw TBrixoError(result.error);
}
