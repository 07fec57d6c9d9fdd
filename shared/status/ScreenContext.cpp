/*
 * Each function returns what the screen's context gave it, or else the program's own: the current
 * user interface, the system clock, or the global status, data module and session. Only SqlOr
 * throws when it finds nothing; the others can return null, empty or false.
 */
#include "shared/status/ScreenContext.h"

#include "platform/Folders.h"
#include "platform/UserInterface.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"

namespace screencontext {

platform::UserInterface &UiOr(platform::UserInterface *ui)
{
    return ui ? *ui : platform::UserInterface::current();
}

const TClock &ClockOr(const TClock *clock)
{
    return clock ? *clock : TClock::system();
}

TWorkStatus *StatusOr(TWorkStatus *status)
{
    // The global status may itself be null.
    return status ? status : WorkStatus;
}

platform::IniFile *BrixoWIniOr(platform::IniFile *ini)
{
    if (ini)
        return ini;
    // Without a data module there is no BrixoW.ini, and null is returned.
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

QString ProgramFolderOr(const QString &given, const TWorkStatus *status)
{
    QString folder = given;
    if (folder.isEmpty() && status)
        folder = status->ExeDir;
    // Trailing slashes and backslashes are removed, but a one-character folder is kept.
    // "C:\Prog\\" becomes "C:\Prog", while "/" stays "/".
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

bool CheckInternetOr(const std::function<bool()> &check, TWorkStatus *status)
{
    // A check the context gives takes precedence over the status's check.
    if (check)
        return check();
    return status && status->CheckInternet();
}

QString PdfFolderOr(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    // "/pdfs" is added to the data module's per-user folder, or to the program's own per-user
    // folder when no data module exists.
    return (CommDataM ? CommDataM->options().UserFolder : platform::folders::perUserFolder(platform::Product::BrixoW)) +
           QStringLiteral("/pdfs");
}

TRemoteSql &SqlOr(TRemoteSql *sql, TWorkStatus *status)
{
    TRemoteSql *session = sql;
    if (!session && status)
        session = status->context().Sql;
    if (!session)
        throw RemoteSqlError("no connection to the server is set up");
    return *session;
}

} // namespace screencontext
