/*
 * Reads the updater's settings from two INI files in the given folder, each in its own try, so a
 * failure in one keeps what the other gave. An unreadable Control.ini still yields the built-in
 * publisher. The stored proxy password is unprotected only when one is present.
 */
#include "companions/updraft/UpdraftSettings.h"

#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "platform/SecretStore.h"
#include "shared/status/SettingsKeys.h"

TUpdraftSettings ReadUpdraftSettings(const QString &brixowFolder)
{
    TUpdraftSettings s;
    try {
        const platform::IniFile control(brixowFolder + QStringLiteral("/Control.ini"));
        s.CaFile = settings::read(control, settings::CaFile);
        s.CrlFile = settings::read(control, settings::CrlFile);
        s.PublisherSubject =
            settings::read(control, settings::UpdatePublisher, QString::fromUtf8(buildconfig::kUpdatePublisher));
    } catch (const platform::IniFileError &) {
        // The CA and CRL files stay empty in this case.
        s.PublisherSubject = QString::fromUtf8(buildconfig::kUpdatePublisher);
    }
    try {
        const platform::IniFile ini(brixowFolder + QStringLiteral("/BrixoW.ini"));
        s.ProxyUserName = settings::read(ini, settings::ProxyUserName);
        const QString stored = settings::read(ini, settings::ProxyPassWord);
        if (!stored.isEmpty()) {
            platform::SecretStore secrets(brixowFolder);
            s.ProxyPassWord = secrets.unprotect(stored);
        }
    } catch (const platform::IniFileError &) {
    } catch (const platform::SecretError &) {
        // Damaged or another user's: the proxy is asked without it.
    }
    return s;
}
