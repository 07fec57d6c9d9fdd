#include "WorkStatus.h"

#include "AccountStatements.h"
#include "BuildConfig.h"
#include "CommHttp.h"
#include "CommMessages.h"
#include "IniFile.h"
#include "ProfileText.h"
#include "Reachability.h"
#include "Registry.h"
#include "RemoteSql.h"
#include "SecretStore.h"
#include "UserInterface.h"
#include "VersionInfo.h"

#include <QDate>
#include <QDir>
#include <QStorageInfo>

#include <utility>

TWorkStatus *WorkStatus = nullptr;
bool EC70Flag = false;

namespace {

using Field = TProfileBlock::Field;

const QString kRegistryError = QStringLiteral("レジストリの取得更新エラーが発生しました");
const QString kNoInstallation = QStringLiteral(
    "インストール情報が見つかりませんでした。\r\n現在と違うユーザで「ブリクソ」をインストールしている場合は、\r\n"
    "先にインストールしたユーザで最新に更新してください。\r\n上記以外の場合は、インストールが不完全の可能性があ"
    "りますので\r\n再インストールをお試しください。");
const QString kUser = QStringLiteral("USER");
const QString kSetInfo = QStringLiteral("BrixoSetInfo");
// The maker-name key is spelled as the company's name in the settings file.
const QString kMakerNameKey = QStringLiteral("株式会社ノヴァリ");
const QString kDefaultMakerName = QStringLiteral("株式会社ノヴァリ");

// The USER texts in file order with their status fields.
struct UserText {
    const char *key;
    QString TNowUserInfo::*field;
};
const UserText kUserTexts[] = {{"TokuName", &TNowUserInfo::TokuName}, {"Koujou", &TNowUserInfo::Koujou},
                               {"BukaName", &TNowUserInfo::BukaName}, {"TantouName", &TNowUserInfo::TantouName},
                               {"TEL", &TNowUserInfo::TEL},           {"FAX", &TNowUserInfo::FAX},
                               {"EMail", &TNowUserInfo::EMail}};

// A ZORID holding "@" is an e-mail address typed in by mistake.
void applyZorId(TNowUserInfo &user, const QString &zorId)
{
    user.ZORID = zorId;
    if (zorId.contains(QLatin1Char('@'))) {
        user.ZORID.clear();
        user.ProfileBlock.setText(Field::CustomerCode, QString());
    }
}

} // namespace

quint8 MemberTypeFromText(const QString &text, const QString &zorId)
{
    if (text == QLatin1String("EC"))
        return 0;
    if (text == QLatin1String("ZOR"))
        return zorId.isEmpty() ? 0 : 1;
    if (text == QLatin1String("NOHAVE"))
        return 2;
    return 4;
}

QString MemberTypeText(quint8 type)
{
    switch (type) {
    case 0:
        return QStringLiteral("EC");
    case 1:
        return QStringLiteral("ZOR");
    default:
        return QStringLiteral("NOHAVE");
    }
}

quint8 DriveTypeOfFileSystem(const QString &fileSystemType, bool valid, QString &message)
{
    if (!valid) {
        message = QStringLiteral("未知、不定、又は存在しないドライブです");
        return 3;
    }
    const QString fs = fileSystemType.toLower();
    if (fs.startsWith(QLatin1String("nfs")) || fs == QLatin1String("cifs") || fs == QLatin1String("smb3") ||
        fs == QLatin1String("smbfs") || fs == QLatin1String("fuse.sshfs")) {
        message = QStringLiteral("ネットワークドライブ起動されました");
        return 2;
    }
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf")) {
        message = QStringLiteral("CD起動されました");
        return 1;
    }
    message = QStringLiteral("ハードディスクドライブ起動されました");
    return 0;
}

struct TWorkStatus::StoreValues {
    bool keyFound = false;
    QString adminLevel, sysVersion, exeVersion, installPath;
    QString loginId, loginPwStored, zorId, mc, memberType, cstNo;
};

TWorkStatus::TWorkStatus(TWorkStatusContext context) : ctx_(std::move(context))
{
    Clear();
    ReadRegistry();
    ReadUserIni();
    DriveType = CheckDriveType();
    AnsQ12 = QStringLiteral("1");
}

TWorkStatus::~TWorkStatus()
{
    WriteRegistry();
    WriteUserIni();
}

void TWorkStatus::Clear()
{
    CalcBrowser = nullptr;
    SysVersion.clear();
    ExeVersion.clear();
    DriveMessage.clear();
    IsAdmin = false;
    DriveType = 3;
    UserInfo = TNowUserInfo();
    SetExeDir();
    SetDefaultSetInfo();
}

void TWorkStatus::SetExeDir()
{
    ExeDir = QDir::cleanPath(ctx_.ProgramFolder) + QLatin1Char('/');
}

void TWorkStatus::SetDefaultSetInfo()
{
    SetInfo = TBrixoSetInfo();
    SetInfo.MakerName = kDefaultMakerName;
    if (ctx_.Switches) {
        ctx_.Switches->VerCheck = true;
        ctx_.Switches->OnlineCheck = true;
    }
}

TWorkStatus::StoreValues TWorkStatus::readStore(platform::Registry &store, bool withPassword)
{
    StoreValues v;
    v.keyFound = store.openKeyReadOnly(QLatin1String(kRegistryKey));
    if (!v.keyFound)
        return v;
    v.adminLevel = store.readString(QStringLiteral("Admin_Level"));
    v.sysVersion = store.readString(QStringLiteral("SYS_Version"));
    v.exeVersion = store.readString(QStringLiteral("EXE_Version"));
    v.installPath = store.readString(QStringLiteral("InstallPath"));
    v.loginId = store.readString(QStringLiteral("LoginID"));
    if (withPassword)
        v.loginPwStored = store.readString(QStringLiteral("LoginPW"));
    v.zorId = store.readString(QStringLiteral("ZORID"));
    v.mc = store.readString(QStringLiteral("MC"));
    v.memberType = store.readString(QStringLiteral("MemberType"));
    v.cstNo = store.readString(QStringLiteral("CST_NO"));
    store.closeKey();
    return v;
}

QString TWorkStatus::decodePassword(const QString &stored)
{
    if (stored.isEmpty() || !ctx_.Secrets)
        return {};
    try {
        return ctx_.Secrets->unprotect(stored);
    } catch (const platform::SecretError &) {
        // Protected for another user or damaged: the user types it again.
        return {};
    }
}

void TWorkStatus::takeUser(const StoreValues &v)
{
    UserInfo.LoginID = v.loginId;
    UserInfo.LoginPW = decodePassword(v.loginPwStored);
    applyZorId(UserInfo, v.zorId);
    UserInfo.MC = v.mc;
    UserInfo.MemberType = MemberTypeFromText(v.memberType, UserInfo.ZORID);
    UserInfo.CST_NO = v.cstNo;
    UserInfo.ProfileBlock.setText(Field::CustomerNo, UserInfo.CST_NO);
    UserInfo.ProfileBlock.setText(Field::LoginId, UserInfo.LoginID);
    UserInfo.ProfileBlock.setText(Field::UserCode, UserInfo.ZORID);
}

bool TWorkStatus::machineTakesOver(const StoreValues &user, const StoreValues &machine) const
{
    if (user.sysVersion.isEmpty() || user.installPath.isEmpty())
        return true;
    return !machine.sysVersion.isEmpty() &&
           VersionTextToNumber(machine.sysVersion) > VersionTextToNumber(user.sysVersion);
}

void TWorkStatus::ReadRegistry()
{
    if (!ctx_.UserStore || !ctx_.MachineStore)
        return;
    try {
        platform::Registry &user = *ctx_.UserStore;
        platform::Registry &machine = *ctx_.MachineStore;
        StoreValues u = readStore(user, true);
        const StoreValues m = readStore(machine, false);
        // Only the root-owned machine store can make an administrator.
        IsAdmin = !m.adminLevel.isEmpty() && m.adminLevel == QLatin1String(buildconfig::kAdminLevel);
        SysVersion = u.sysVersion;
        ExeVersion = u.exeVersion;
        takeUser(u);
        if (!machineTakesOver(u, m))
            return;

        SysVersion = m.sysVersion;
        ExeVersion = m.exeVersion;
        if (m.sysVersion.isEmpty() || m.installPath.isEmpty())
            ShowErrorMessage(kNoInstallation);
        if (!user.openKey(QLatin1String(kRegistryKey), true))
            throw platform::RegistryError("the user key cannot be created");
        user.writeString(QStringLiteral("SYS_Version"), m.sysVersion);
        user.writeString(QStringLiteral("EXE_Version"), m.exeVersion);
        user.writeString(QStringLiteral("InstallPath"), m.installPath);
        // The machine store carries no password, and a login it does not
        // hold leaves the user's own as it was.
        const std::pair<const char *, QString> logins[] = {{"CST_NO", m.cstNo},
                                                           {"LoginID", m.loginId},
                                                           {"MC", m.mc},
                                                           {"MemberType", m.memberType},
                                                           {"ZORID", m.zorId}};
        for (const auto &[name, value] : logins)
            if (!value.isEmpty())
                user.writeString(QLatin1String(name), value);
        // A newly installed version sends its usage row once (the top window's
        // start-up work sends it while this is not "1").
        if (!m.sysVersion.isEmpty())
            user.writeString(QStringLiteral("CHECK_DONE"), QStringLiteral("0"));
        user.closeKey();
        u = readStore(user, true);
        takeUser(u);
    } catch (const std::exception &) {
        ShowErrorMessage(kRegistryError);
    }
}

void TWorkStatus::WriteRegistry()
{
    if (!ctx_.UserStore)
        return;
    try {
        platform::Registry &user = *ctx_.UserStore;
        if (!user.openKey(QLatin1String(kRegistryKey), true))
            throw platform::RegistryError("the user key cannot be created");
        user.writeString(QStringLiteral("LoginID"), UserInfo.LoginID);
        QString storedPw;
        if (!UserInfo.LoginPW.isEmpty() && ctx_.Secrets)
            storedPw = ctx_.Secrets->protect(UserInfo.LoginPW);
        user.writeString(QStringLiteral("LoginPW"), storedPw);
        user.writeString(QStringLiteral("ZORID"), UserInfo.ZORID);
        user.writeString(QStringLiteral("MC"), UserInfo.MC);
        user.writeString(QStringLiteral("MemberType"), MemberTypeText(UserInfo.MemberType));
        user.writeString(QStringLiteral("CST_NO"), UserInfo.CST_NO);
        user.closeKey();
    } catch (const std::exception &) {
        ShowErrorMessage(kRegistryError);
    }
}

void TWorkStatus::ReadUserIni()
{
    if (!ctx_.UserIni)
        return;
    const platform::IniFile &ini = *ctx_.UserIni;
    for (const UserText &t : kUserTexts)
        UserInfo.*t.field = LoadScrambledText(ini.readString(kUser, QLatin1String(t.key), QString()));
    TProfileBlock &b = UserInfo.ProfileBlock;
    b.setText(Field::CustomerCode, ini.readString(kUser, QStringLiteral("TOKUCD"), QString()));
    b.setText(Field::Company, UserInfo.TokuName);
    b.setText(Field::OrderDept, UserInfo.BukaName);
    b.setText(Field::OrderPerson, UserInfo.TantouName);
    b.setText(Field::Tel, UserInfo.TEL);
    b.setText(Field::Fax, UserInfo.FAX);
    b.setText(Field::EMail, UserInfo.EMail);

    SetInfo.NaviTanKeta = ini.readInteger(kSetInfo, QStringLiteral("NaviTanKeta"), 74);
    SetInfo.MakerName = ini.readString(kSetInfo, kMakerNameKey, QString());
    SetInfo.Kenzu = ini.readString(kSetInfo, QStringLiteral("Kenzu"), QString());
    SetInfo.Sekkei = ini.readString(kSetInfo, QStringLiteral("Sekkei"), QString());
    SetInfo.Seizu = ini.readString(kSetInfo, QStringLiteral("Seizu"), QString());
    SetInfo.OrunOpenNum = ini.readInteger(kSetInfo, QStringLiteral("OrunOpenNum"), 3);
    SetInfo.PeltOpenNum = ini.readInteger(kSetInfo, QStringLiteral("PeltOpenNum"), 3);
}

void TWorkStatus::WriteUserIni()
{
    if (!ctx_.UserIni)
        return;
    try {
        platform::IniFile &ini = *ctx_.UserIni;
        ini.writeString(kUser, QStringLiteral("TOKUCD"), UserInfo.ProfileBlock.text(Field::CustomerCode));
        for (const UserText &t : kUserTexts)
            ini.writeString(kUser, QLatin1String(t.key), StoreScrambledText(UserInfo.*t.field));
        ini.writeInteger(kSetInfo, QStringLiteral("NaviTanKeta"), SetInfo.NaviTanKeta);
        ini.writeString(kSetInfo, kMakerNameKey, SetInfo.MakerName);
        ini.writeString(kSetInfo, QStringLiteral("Kenzu"), SetInfo.Kenzu);
        ini.writeString(kSetInfo, QStringLiteral("Sekkei"), SetInfo.Sekkei);
        ini.writeString(kSetInfo, QStringLiteral("Seizu"), SetInfo.Seizu);
        ini.writeInteger(kSetInfo, QStringLiteral("OrunOpenNum"), SetInfo.OrunOpenNum);
        ini.writeInteger(kSetInfo, QStringLiteral("PeltOpenNum"), SetInfo.PeltOpenNum);
        if (ini.mode() == platform::IniFile::Mode::InMemory)
            ini.updateFile();
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
    }
}

quint8 TWorkStatus::CheckDriveType()
{
    const QStorageInfo storage(ExeDir);
    return DriveTypeOfFileSystem(QString::fromUtf8(storage.fileSystemType()), storage.isValid(), DriveMessage);
}

void TWorkStatus::rereadVersions()
{
    if (!ctx_.UserStore || !ctx_.MachineStore)
        return;
    try {
        const StoreValues u = readStore(*ctx_.UserStore, false);
        const StoreValues m = readStore(*ctx_.MachineStore, false);
        SysVersion = u.sysVersion;
        ExeVersion = u.exeVersion;
        if (machineTakesOver(u, m)) {
            SysVersion = m.sysVersion;
            ExeVersion = m.exeVersion;
        }
    } catch (const std::exception &) {
        // Keep the versions read before.
    }
}

int TWorkStatus::GetSysVersionNo()
{
    rereadVersions();
    return VersionTextToNumber(SysVersion);
}

int TWorkStatus::GetExeVersionNo()
{
    rereadVersions();
    return VersionTextToNumber(ExeVersion);
}

bool TWorkStatus::CheckInternet()
{
    const TCommSwitches *sw = ctx_.Switches;
    if (!sw)
        return false;
    if (sw->OFFLine)
        return false;
    if (!sw->OnlineCheck)
        return true;
    platform::ReachabilityOptions options;
    options.timeoutMs = ctx_.InternetCheckTimeoutMs;
    try {
        if (sw->UseProxy) {
            options.proxyHost = sw->ProxyAddress.toStdString();
            options.proxyPort = sw->ProxyPort;
        } else {
            QString host;
            int port = 0;
            if (GetSystemProxy(host, port)) {
                options.proxyHost = host.toStdString();
                options.proxyPort = port;
            }
        }
    } catch (const std::exception &) {
        ShowErrorMessage(QStringLiteral("Proxy Connect Test Error"));
        options.proxyHost.clear();
        options.proxyPort = 0;
    }
    try {
        for (const QString &page : {sw->InternetCheckUrl1, sw->InternetCheckUrl2})
            if (!page.isEmpty() && platform::isReachable(page.toStdString(), options))
                return true;
        return false;
    } catch (const std::exception &) {
        ShowErrorMessage(QStringLiteral("Internet Connect Error"));
        return false;
    }
}

bool TWorkStatus::checkLoginUnguarded(const QString &loginId, const QString &password)
{
    if (!ctx_.Sql)
        throw RemoteSqlError("no connection to the server is set up");
    TRemoteSql &sql = *ctx_.Sql;
    TNowUserInfo user = UserInfo;
    TProfileBlock &b = user.ProfileBlock;
    if (EC70Flag) {
        const auto sets = sql.execute(
            {account::AssyAuth(loginId, password)},
            {{"status", "userCode", "ntvUserName", "ntvDeptName", "TEL", "FAX", "usercode", "EMAIL", "customerCode"}});
        if (sets.empty() || sets[0].Rows.size() != 1 || sets[0].value(0, QStringLiteral("status")) != "0")
            return false;
        const TSqlRecordSet &r = sets[0];
        user.ZORID = r.value(0, QStringLiteral("userCode"));
        user.TantouName = r.value(0, QStringLiteral("ntvUserName"));
        user.BukaName = r.value(0, QStringLiteral("ntvDeptName"));
        user.TEL = r.value(0, QStringLiteral("TEL"));
        user.FAX = r.value(0, QStringLiteral("FAX"));
        user.CST_NO = r.value(0, QStringLiteral("usercode"));
        user.EMail = r.value(0, QStringLiteral("EMAIL"));
        b.setText(Field::CustomerCode, r.value(0, QStringLiteral("customerCode")));
    } else {
        const auto encrypted = sql.execute({account::ZorEncrypt(password)}, {{"PW"}});
        if (encrypted.empty() || encrypted[0].Rows.isEmpty())
            return false;
        const QString stored = encrypted[0].value(0, QStringLiteral("PW"));
        const auto sets = sql.execute(
            {account::UserMaster(loginId), account::Account(loginId, stored)},
            {{"TOKUCD", "TANTOUCD", "ID_NAME_KANJ", "NAME_KANJ", "TEL", "FAX", "CUSTOMERCD", "EMAIL"}, {"ID"}});
        if (sets.size() < 2 || sets[1].Rows.size() != 1 || sets[0].Rows.isEmpty())
            return false;
        const TSqlRecordSet &r = sets[0];
        user.ZORID = r.value(0, QStringLiteral("TANTOUCD"));
        user.TantouName = r.value(0, QStringLiteral("ID_NAME_KANJ"));
        user.BukaName = r.value(0, QStringLiteral("NAME_KANJ"));
        user.TEL = r.value(0, QStringLiteral("TEL"));
        user.FAX = r.value(0, QStringLiteral("FAX"));
        user.CST_NO = r.value(0, QStringLiteral("CUSTOMERCD"));
        user.EMail = r.value(0, QStringLiteral("EMAIL"));
        b.setText(Field::CustomerCode, r.value(0, QStringLiteral("TOKUCD")));
    }
    user.LoginID = loginId;
    user.LoginPW = password;

    const auto customer = sql.execute({account::CustomerMaster(b.text(Field::CustomerCode))},
                                      {{"EIGYOCD", "TOKUNAME", "CHUBUKA", "CHUNAME", "NOUBUKA", "NOUNAME"}});
    if (!customer.empty() && customer[0].Rows.size() == 1) {
        const TSqlRecordSet &c = customer[0];
        user.MemberType = 1;
        user.TokuName = c.value(0, QStringLiteral("TOKUNAME"));
        user.MC = c.value(0, QStringLiteral("EIGYOCD"));
        b.setText(Field::CustomerNo, user.CST_NO);
        b.setText(Field::UserCode, user.ZORID);
        b.setText(Field::EMail, user.EMail);
        b.setText(Field::Tel, user.TEL);
        b.setText(Field::Fax, user.FAX);
        b.setText(Field::LoginId, loginId);
        b.setText(Field::Company, user.TokuName);
        b.setText(Field::OrderDept, c.value(0, QStringLiteral("CHUBUKA")));
        b.setText(Field::OrderPerson, c.value(0, QStringLiteral("CHUNAME")));
        b.setText(Field::DeliveryDept, c.value(0, QStringLiteral("NOUBUKA")));
        b.setText(Field::DeliveryPerson, c.value(0, QStringLiteral("NOUNAME")));
    } else {
        user.MemberType = 0;
        user.TokuName.clear();
        user.MC.clear();
        for (Field f :
             {Field::Company, Field::OrderDept, Field::OrderPerson, Field::DeliveryDept, Field::DeliveryPerson})
            b.setText(f, QString());
    }
    UserInfo = user;
    WriteRegistry();
    WriteUserIni();
    return true;
}

bool TWorkStatus::CheckLogin(const QString &LoginID, const QString &Password)
{
    if (LoginID.trimmed().isEmpty() || Password.trimmed().isEmpty())
        return false;
    platform::BusyCursor busy;
    try {
        return checkLoginUnguarded(LoginID, Password);
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TWorkStatus::AutoLogin()
{
    platform::BusyCursor busy;
    try {
        if ((UserInfo.LoginID.isEmpty() || UserInfo.LoginPW.isEmpty()) && ctx_.UserStore) {
            const StoreValues u = readStore(*ctx_.UserStore, true);
            UserInfo.LoginID = u.loginId;
            UserInfo.LoginPW = decodePassword(u.loginPwStored);
        }
        return CheckLogin(UserInfo.LoginID.trimmed(), UserInfo.LoginPW);
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TWorkStatus::Login(const QString &Title)
{
    if (AutoLogin())
        return true;
    const int result = ctx_.LoginDialog ? ctx_.LoginDialog(Title) : -1;
    if (result == 1)
        return true;
    if (result != -1)
        ShowErrorMessage(QStringLiteral("ログインに失敗しました"));
    return false;
}

bool TWorkStatus::InsertUserRegistration()
{
    platform::BusyCursor busy;
    try {
        if (!ctx_.Sql)
            throw RemoteSqlError("no connection to the server is set up");
        account::Registration row;
        row.CustomerNo = UserInfo.CST_NO;
        row.MemberType = UserInfo.MemberType;
        row.MC = UserInfo.MC;
        row.ZorId = UserInfo.ZORID;
        row.TokuName = UserInfo.TokuName;
        row.BukaName = UserInfo.BukaName;
        row.TantouName = UserInfo.TantouName;
        row.Tel = UserInfo.TEL;
        row.Fax = UserInfo.FAX;
        row.EMail = UserInfo.EMail;
        row.AnsQ12 = AnsQ12;
        row.Day = QDate::currentDate();
        row.VersionNo = GetSysVersionNo();
        ctx_.Sql->execute({account::UserRegistration(row)}, {});
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
        return false;
    }
}
