#pragma once
// The per-user folder's first-run set-up and its stale temporary files.
#include <QDateTime>
#include <QString>
#include <QStringList>

// The working subfolders of the per-user folder.
inline const QStringList kUserWorkFolders{QStringLiteral("tmp"), QStringLiteral("Update"), QStringLiteral("pdfs"),
                                          QStringLiteral("Print_Data")};

struct TMigrationSources {
    // The older per-user copy (empty on this platform: there is none).
    QString OlderUserCopy;
    QString ProgramFolder;
};

// Creates the per-user folder and its working subfolders; false with the
// reason when one cannot be made.
bool CreateUserFolders(const QString &userFolder, QString &error);

// Copies BrixoW.ini, NaviTan_Data.ini, Pagelens.ini and BRIXOW_Tree.dat that
// the per-user folder lacks from the older copy or the program folder (the
// older copy when it was written later, to the second; else the program
// folder's), and Control.ini from the program folder only. Never overwrites;
// a failed copy is skipped.
void CopyOlderUserFiles(const QString &userFolder, const TMigrationSources &sources);

// Deletes the files "*.<extension>" directly in the folder whose modification
// time lies hours or more before now. Nothing for an empty folder name or
// extension, or a missing folder; a file that cannot be deleted is skipped.
// The number of files deleted.
int DeleteOldFiles(const QString &folder, const QString &extension, int hours,
                   const QDateTime &now = QDateTime::currentDateTime());

// The fixed cleaning at start: pdf and tif in "Update" and "pdfs", pdf, tmp
// and dxf in "tmp" of the per-user folder, 24 hours.
void CleanupWorkFolders(const QString &userFolder, const QDateTime &now = QDateTime::currentDateTime());
