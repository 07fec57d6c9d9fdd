#pragma once
// What a screen's controller takes from its context, with the program's own
// where the context names none: the user-interface seam, the clock, the
// run-time status, the server session, BrixoW.ini, the program folder,
// and the internet check.
#include "shared/records/BrixoRWFile.h"

#include <QString>

#include <functional>

class TClock;
class TRemoteSql;
class TWorkStatus;
namespace platform {
class IniFile;
class UserInterface;
} // namespace platform

namespace screencontext {

platform::UserInterface &UiOr(platform::UserInterface *ui);
const TClock &ClockOr(const TClock *clock);
TWorkStatus *StatusOr(TWorkStatus *status);
// BrixoW.ini of the data module when ini is none (none without a data module).
platform::IniFile *BrixoWIniOr(platform::IniFile *ini);
// The folder, else the status's program folder; without a trailing delimiter.
QString ProgramFolderOr(const QString &folder, const TWorkStatus *status);
// The check, else the status's; false without either.
bool CheckInternetOr(const std::function<bool()> &check, TWorkStatus *status);
// The folder, else the per-user folder's "pdfs" (the data module's, or the
// program's own without one).
QString PdfFolderOr(const QString &folder);
// The session, else the status's; throws RemoteSqlError without either.
TRemoteSql &SqlOr(TRemoteSql *sql, TWorkStatus *status);

} // namespace screencontext
