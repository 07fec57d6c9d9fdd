/*
 * Builds the controller's context from the data module and work status: designer hosts and
 * customer site from the browser settings with the status's hosts as defaults, the part folder,
 * the part-file environment, and a factory that makes an order database manager on the given SQL
 * session.
 */
#include "kapa1man/Kapa1ManSettings.h"

#include "platform/IniFile.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"

TKapa1ManContext Kapa1ManContextOf(TCommDataM &data, TWorkStatus &status, TRemoteSql &sql,
                                   const QStringList &arguments, IKapa1Designer &designer)
{
    TKapa1ManContext c;
    c.Arguments = arguments;
    c.Designer = &designer;
    c.Ini = data.K1ManIni.get();
    c.DebugMode = data.DebugMode;
    // The browser settings object is dereferenced unchecked, so the data module must have it
    // loaded.
    const platform::IniFile &browser = *data.BrowserIniCtrl;
    c.DesignerHost = settings::read(browser, settings::Kapa1Host, status.Ini.Hosts.Production);
    c.DesignerTestHost = settings::read(browser, settings::Kapa1TestHost, status.Ini.Hosts.TestWeb);
    // The default customer site is built from DesignerHost, which has to be read first.
    c.CustomerSite = settings::read(browser, settings::UrlCustomerSite,
                                    QStringLiteral("https://") + c.DesignerHost + QStringLiteral("/"));
    c.PartFolder = status.Ini.PartFolder;
    c.PartFiles.programDir = data.options().ProgramFolder;
    c.PartFiles.partDir = status.Ini.PartFolder;
    c.PartFiles.sysVersionNo = std::uint16_t(status.GetSysVersionNo());
    // The factory captures a copy of the part-file environment but pointers to sql and the user
    // info, so both must outlive every NewDBMan call.
    const brixo::PartFileEnv files = c.PartFiles;
    const TNowUserInfo *user = &status.UserInfo;
    c.NewDBMan = [&sql, user, files] {
        TZorDBManContext z;
        z.Sql = &sql;
        z.User = user;
        z.PartFiles = files;
        return NewZorDBMan(z);
    };
    return c;
}
