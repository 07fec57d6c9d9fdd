#pragma once
// Common routines that reach the system: starting programs, special folders
// and the file associations of the part files.
#include "platform/Folders.h"
#include "platform/ProgramStarter.h"

#include <QString>
#include <QStringList>

// Starts the program with the arguments as they are (no shell, no raised
// rights). False for an empty FileName or a start that failed.
bool RunProgram(const QString &FileName, const QStringList &Params = QStringList());

// What the user is told when a file, address or program did not start:
// "起動に失敗しました：" + target, and the reason on a line of its own.
QString FailedStartText(const QString &target, const platform::StartResult &result);

// Path of a special folder. A folder without a path raises
// "仮想フォルダのため取得できません" (std::runtime_error). ProgramFiles is the
// parent of ProgramFolder, by default the folder of this executable.
QString GetSpecialFolderPath(platform::SpecialFolder Csidl, const QString &ProgramFolder = QString());

// The command of the program that opens files of the extension (".nvf" or
// "nvf"), cut after its quoted program path; "Error" when there is none.
QString GetAssociatedProgram(const QString &Extension);

// Associates the extension with the program in the user's own desktop
// settings. False when the type could not be written; a later step that
// fails raises std::runtime_error with the reason.
bool RegisterFileType(const QString &ProgramPath, const QString &Extension, const QString &ProgId,
                      const QString &Description);
