#pragma once
// The one run-time status of the main program (and of Kapa1Man): program
// folder and installed versions, the drive it runs from, the administrator
// flag, server host, folders and addresses, the logged-in user and the
// per-user set-up. It reads and writes the registry values and BrixoW.ini
// [USER] and [BrixoSetInfo], checks whether the internet can be reached,
// checks an account against the maker's server and inserts the member
// registration row.
#include "shared/status/CommSwitches.h"
#include "shared/status/DriveType.h"
#include "shared/status/MakerHosts.h"
#include "shared/status/NowUserInfo.h"
#include "shared/status/SettingsKeys.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;
class TRemoteSql;

namespace platform {
class IniFile;
class Registry;
class SecretStore;
} // namespace platform

namespace brixo {
struct PartFileEnv;
} // namespace brixo

struct TBrixowIni {
    brixo::TMakerHosts Hosts;
    QString ServerHost;
    QString VersionMessage;
    bool LocalSearch = false;
    bool NewLogin = false;
    bool UseHttps = false;
    QString PartFolder;
    QString BracketFolder;
    QString OrderFolder;
    QString DxfFolder;
    QString CheckFolder;
    QString ExportFolder;
    QString DocFolder; // relative to ExeDir
    QString MyDocuments;
    QString ControlPageUrl;
    QString UpdateUrl;
    QString VersionUrl;
    QString QexWebUrl;
    QString ZorUrl;
    QString QexAdminUrl;
    QString ZorAdminUrl;
    QString ReloginUrl;
    QString ZorReloginUrl;
    QString QexTopUrl;
    QString ZorTopUrl;
    QString HomeUrl;
    QString NaviHomeUrl;
    // The online ordering site's sign-up and single-login pages, opened in
    // the user's browser from the login form.
    QString SignUpUrl;
    QString SingleLoginUrl;
};

struct TBrixoSetInfo {
    int NaviTanKeta = 74;
    QString MakerName;
    QString Kenzu;
    QString Sekkei;
    QString Seizu;
    int OrunOpenNum = 3;
    int PeltOpenNum = 3;
};

// What the status works with; the data module hands its own, tests their
// temporary ones. Nothing here is owned by the status.
struct TWorkStatusContext {
    platform::Registry *UserStore = nullptr;    // the user's registry
    platform::Registry *MachineStore = nullptr; // the installer's, read only
    platform::IniFile *UserIni = nullptr;       // BrixoW.ini
    platform::SecretStore *Secrets = nullptr;
    TCommSwitches *Switches = nullptr;
    TRemoteSql *Sql = nullptr;
    QString ProgramFolder; // no trailing delimiter
    // The online ordering login form: 1 logged in, -1 cancelled, anything
    // else failed. Unset: the form cannot be shown (cancelled).
    std::function<int(const QString &title)> LoginDialog;
    int InternetCheckTimeoutMs = 5000;
    // The mount the program folder lies on; unset: this process's own.
    std::function<std::optional<TMountFacts>(const QString &folder)> MountFacts;
};

class TWorkStatus {
public:
    // The registry key of the values, below both roots.
    static constexpr const char *kRegistryKey = settings::kRegistryKey;
    // The drawings' company name when the user names none.
    static constexpr const char *kDefaultMakerName = "株式会社ノヴァリ";

    // Clear, ReadRegistry, ReadUserIni, CheckDriveType, AnsQ12 "1".
    explicit TWorkStatus(TWorkStatusContext context);
    // WriteRegistry, then WriteUserIni.
    ~TWorkStatus();
    TWorkStatus(const TWorkStatus &) = delete;
    TWorkStatus &operator=(const TWorkStatus &) = delete;

    QString SysVersion;
    QString ExeVersion;
    QString ExeDir; // with a trailing delimiter
    quint8 DriveType = 3;
    QString DriveMessage;
    QPointer<QObject> CalcBrowser; // not owned; the active screen's browser
    QString AnsQ12;
    bool IsAdmin = false;
    TBrixowIni Ini;
    TNowUserInfo UserInfo;
    TBrixoSetInfo SetInfo;

    void Clear();
    void SetExeDir();
    void SetDefaultSetInfo();
    void ReadRegistry();
    void WriteRegistry();
    void ReadUserIni();
    // The profile texts into the order-header block, as ReadUserIni puts
    // them there (company, ordering department and person, TEL, FAX, e-mail).
    void ProfileIntoBlock();
    void WriteUserIni();
    quint8 CheckDriveType();
    bool CheckInternet();
    // Time-out of each reachability request of CheckInternet.
    void SetInternetCheckTimeout(int Milliseconds) { ctx_.InternetCheckTimeoutMs = Milliseconds; }
    bool CheckLogin(const QString &LoginID, const QString &Password);
    bool AutoLogin();
    bool Login(const QString &Title);
    bool InsertUserRegistration();
    // The installed versions as numbers (see VersionTextToNumber), after
    // reading the two versions again when a store has changed since.
    int GetSysVersionNo();
    int GetExeVersionNo();

    const TWorkStatusContext &context() const { return ctx_; }

private:
    struct StoreValues;
    StoreValues readStore(platform::Registry &store, bool decodePassword);
    void takeUser(const StoreValues &values);
    bool machineTakesOver(const StoreValues &user, const StoreValues &machine) const;
    void rereadVersions();
    QString decodePassword(const QString &stored);
    bool checkLoginUnguarded(const QString &loginId, const QString &password);

    TWorkStatusContext ctx_;
    // The two stores' files as they were when the versions were last read.
    struct StoreStamp;
    std::vector<StoreStamp> versionStamps_;
};

// Member types and their registry texts.
quint8 MemberTypeFromText(const QString &text, const QString &zorId);
QString MemberTypeText(quint8 type);

// What the part-file classes take from a status: its part, DXF and bracket
// folders and the system version number (none: empty folders and 0); the
// dialogs and the error reporter are the caller's.
brixo::PartFileEnv PartFileEnvOf(TWorkStatus *status, const QString &programFolder);

extern TWorkStatus *WorkStatus;
