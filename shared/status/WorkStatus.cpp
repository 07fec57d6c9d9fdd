/*
 * Holds the program's working status: versions, the logged-in user's details and profile block,
 * and set-up values. These are loaded at construction from a user store, a machine store and a
 * per-user ini file, and written back to the user store and the ini on destruction. When the user
 * store lacks an install record, or the machine store holds a newer version, the machine's
 * versions and login fields take over and are copied into the user store. The version getters read
 * both stores again only when their files' stat data change. A login looks up the account on the
 * server, fills a copy of the user details and commits it only on success.
 */
#include "shared/status/WorkStatus.h"

#include "BuildConfig.h"
#include "platform/IniFile.h"
#include "platform/Reachability.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "platform/UserInterface.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/AccountStatements.h"
#include "shared/status/ProfileText.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/VersionInfo.h"
#include "shared/text/CommHttp.h"
#include "shared/text/CommMessages.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <utility>

// EC70Flag is passed unchanged to the account lookup in checkLoginUnguarded.
TWorkStatus *WorkStatus = nullptr;
bool EC70Flag = false;

namespace {

using Field = TProfileBlock::Field;

// Shown when reading or writing a store throws.
const QString kRegistryError = QStringLiteral("レジストリの取得更新エラーが発生しました");
// Shown by ReadRegistry when the machine store takes over but lacks a version or an install path.
const QString kNoInstallation = QStringLiteral(
    "インストール情報が見つかりませんでした。\r\n現在と違うユーザで「ブリクソ」をインストールしている場合は、\r\n"
    "先にインストールしたユーザで最新に更新してください。\r\n上記以外の場合は、インストールが不完全の可能性があ"
    "りますので\r\n再インストールをお試しください。");

// The USER texts in file order with their status fields.
struct UserText {
    settings::TextKey key;
    QString TNowUserInfo::*field;
};
// ReadUserIni and WriteUserIni both walk this table, so each entry is loaded and saved under the
// same key and in the same order.
const UserText kUserTexts[] = {
    {settings::UserTokuName, &TNowUserInfo::TokuName}, {settings::UserKoujou, &TNowUserInfo::Koujou},
    {settings::UserBukaName, &TNowUserInfo::BukaName}, {settings::UserTantouName, &TNowUserInfo::TantouName},
    {settings::UserTel, &TNowUserInfo::TEL},           {settings::UserFax, &TNowUserInfo::FAX},
    {settings::UserEMail, &TNowUserInfo::EMail}};

// BrixoW.ini [BrixoSetInfo] with the set-up's fields.
const std::pair<int TBrixoSetInfo::*, settings::IntKey> kSetInfoNumbers[] = {
    {&TBrixoSetInfo::NaviTanKeta, settings::NaviTanKeta},
    {&TBrixoSetInfo::OrunOpenNum, settings::OrunOpenNum},
    {&TBrixoSetInfo::PeltOpenNum, settings::PeltOpenNum}};
// Like the number table, this one is used by both the read and the write loops, so a field added
// here is loaded and saved with no further code.
const std::pair<QString TBrixoSetInfo::*, settings::TextKey> kSetInfoTexts[] = {
    {&TBrixoSetInfo::MakerName, settings::MakerName},
    {&TBrixoSetInfo::Kenzu, settings::Kenzu},
    {&TBrixoSetInfo::Sekkei, settings::Sekkei},
    {&TBrixoSetInfo::Seizu, settings::Seizu}};

QString value(const platform::Registry &store, const settings::TextKey &key)
{
    return store.readString(settings::name(key));
}

// A ZORID holding "@" is an e-mail address typed in by mistake.
void applyZorId(TNowUserInfo &user, const QString &zorId)
{
    user.ZORID = zorId;
    // The profile block's customer code is cleared together with ZORID.
    if (zorId.contains(QLatin1Char('@'))) {
        user.ZORID.clear();
        user.ProfileBlock.setText(Field::CustomerCode, QString());
    }
}

} // namespace

// "EC" gives 0, "ZOR" gives 1 or 0 without a ZORID, "NOHAVE" gives 2, and any other text,
// including empty, gives 4. MemberTypeText writes 4 back as "NOHAVE", so an unknown text becomes 2
// after one save and a re-read.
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

// Identifies a store file's state by device, inode, size and nanosecond modification time, so
// replacing the file by rename changes the stamp even when its size and time match. A failed stat
// leaves size -1 and zeros, so two stamps of a missing file compare equal.
struct TWorkStatus::StoreStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};

    static StoreStamp of(const platform::Registry &store)
    {
        StoreStamp s;
        struct stat st {};
        if (::stat(QFile::encodeName(store.fileName()).constData(), &st) == 0) {
            s.device = st.st_dev;
            s.inode = st.st_ino;
            s.size = st.st_size;
            s.modified = st.st_mtim;
        }
        return s;
    }
    bool operator==(const StoreStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

// When keyFound is false, every text stays empty.
struct TWorkStatus::StoreValues {
    bool keyFound = false;
    QString adminLevel, sysVersion, exeVersion, installPath;
    QString loginId, loginPwStored, zorId, mc, memberType, cstNo;
};

// Clear must run first because it sets ExeDir, which CheckDriveType reads. ReadUserIni runs after
// ReadRegistry, so the ini's customer code replaces one that applyZorId cleared.
TWorkStatus::TWorkStatus(TWorkStatusContext context) : ctx_(std::move(context))
{
    Clear();
    ReadRegistry();
    ReadUserIni();
    DriveType = CheckDriveType();
    AnsQ12 = QStringLiteral("1");
}

// Both writers catch their own exceptions and show a message, so nothing escapes the destructor
// from them.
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
    // DriveType keeps 3 only until the constructor calls CheckDriveType.
    DriveType = 3;
    UserInfo = TNowUserInfo();
    SetExeDir();
    SetDefaultSetInfo();
}

void TWorkStatus::SetExeDir()
{
    // cleanPath drops any trailing slash, so ExeDir ends in exactly one slash. An empty program
    // folder gives "/".
    ExeDir = QDir::cleanPath(ctx_.ProgramFolder) + QLatin1Char('/');
}

void TWorkStatus::SetDefaultSetInfo()
{
    SetInfo = TBrixoSetInfo();
    SetInfo.MakerName = QString::fromUtf8(kDefaultMakerName);
    // Switches may be null. When present, the version and online checks are both switched on by
    // default.
    if (ctx_.Switches) {
        ctx_.Switches->VerCheck = true;
        ctx_.Switches->OnlineCheck = true;
    }
}

// The key is opened read-only and closed after reading. A missing key leaves every value empty.
// withPassword false skips the stored password, as the machine store and the version rereads need.
TWorkStatus::StoreValues TWorkStatus::readStore(platform::Registry &store, bool withPassword)
{
    StoreValues v;
    v.keyFound = store.openKeyReadOnly(QLatin1String(kRegistryKey));
    if (!v.keyFound)
        return v;
    v.adminLevel = value(store, settings::RegAdminLevel);
    v.sysVersion = value(store, settings::RegSysVersion);
    v.exeVersion = value(store, settings::RegExeVersion);
    v.installPath = value(store, settings::RegInstallPath);
    v.loginId = value(store, settings::RegLoginId);
    if (withPassword)
        v.loginPwStored = value(store, settings::RegLoginPw);
    v.zorId = value(store, settings::RegZorId);
    v.mc = value(store, settings::RegMc);
    v.memberType = value(store, settings::RegMemberType);
    v.cstNo = value(store, settings::RegCstNo);
    store.closeKey();
    return v;
}

QString TWorkStatus::decodePassword(const QString &stored)
{
    // An empty result means no remembered password, so AutoLogin's check then fails. Only
    // SecretError is caught here; other exceptions reach the caller.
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
    // The member type is derived from the ZORID after applyZorId, so "ZOR" stored with an
    // e-mail-like ZORID becomes 0.
    UserInfo.MemberType = MemberTypeFromText(v.memberType, UserInfo.ZORID);
    UserInfo.CST_NO = v.cstNo;
    UserInfo.ProfileBlock.setText(Field::CustomerNo, UserInfo.CST_NO);
    UserInfo.ProfileBlock.setText(Field::LoginId, UserInfo.LoginID);
    UserInfo.ProfileBlock.setText(Field::UserCode, UserInfo.ZORID);
}

bool TWorkStatus::machineTakesOver(const StoreValues &user, const StoreValues &machine) const
{
    // A user store without a version or an install path always yields to the machine store, even
    // when the machine's values are empty. Otherwise only a strictly higher machine version takes
    // over: user "1.90" (1900) against machine "1.905" (1905) takes over, while equal versions do
    // not.
    if (user.sysVersion.isEmpty() || user.installPath.isEmpty())
        return true;
    return !machine.sysVersion.isEmpty() &&
           VersionTextToNumber(machine.sysVersion) > VersionTextToNumber(user.sysVersion);
}

void TWorkStatus::ReadRegistry()
{
    if (!ctx_.UserStore || !ctx_.MachineStore)
        return;
    versionStamps_.clear();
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
        // The message does not stop the copy that follows: the machine's values, empty or not, are
        // written over the user's version and path.
        if (m.sysVersion.isEmpty() || m.installPath.isEmpty())
            ShowErrorMessage(kNoInstallation);
        if (!user.openKey(QLatin1String(kRegistryKey), true))
            throw platform::RegistryError("the user key cannot be created");
        user.writeString(settings::name(settings::RegSysVersion), m.sysVersion);
        user.writeString(settings::name(settings::RegExeVersion), m.exeVersion);
        user.writeString(settings::name(settings::RegInstallPath), m.installPath);
        // The machine store carries no password, and a login it does not
        // hold leaves the user's own as it was.
        const std::pair<settings::TextKey, QString> logins[] = {{settings::RegCstNo, m.cstNo},
                                                                {settings::RegLoginId, m.loginId},
                                                                {settings::RegMc, m.mc},
                                                                {settings::RegMemberType, m.memberType},
                                                                {settings::RegZorId, m.zorId}};
        for (const auto &[key, text] : logins)
            if (!text.isEmpty())
                user.writeString(settings::name(key), text);
        // A newly installed version sends its usage row once (the top window's
        // start-up work sends it while this is not "1").
        if (!m.sysVersion.isEmpty())
            user.writeString(settings::name(settings::RegCheckDone), QStringLiteral("0"));
        // The user store is read again, with the password, so UserInfo reflects the merged values.
        // The password still comes only from the user's own store.
        user.closeKey();
        u = readStore(user, true);
        takeUser(u);
    } catch (const std::exception &) {
        // Any std::exception, including the RegistryError thrown above, ends up here. Fields set
        // before the throw keep their new values.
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
        user.writeString(settings::name(settings::RegLoginId), UserInfo.LoginID);
        QString storedPw;
        // Without a secret store, or with an empty password, an empty text is written, which
        // clears any password stored before. Versions are not written here; only ReadRegistry's
        // takeover writes them.
        if (!UserInfo.LoginPW.isEmpty() && ctx_.Secrets)
            storedPw = ctx_.Secrets->protect(UserInfo.LoginPW);
        user.writeString(settings::name(settings::RegLoginPw), storedPw);
        user.writeString(settings::name(settings::RegZorId), UserInfo.ZORID);
        user.writeString(settings::name(settings::RegMc), UserInfo.MC);
        user.writeString(settings::name(settings::RegMemberType), MemberTypeText(UserInfo.MemberType));
        user.writeString(settings::name(settings::RegCstNo), UserInfo.CST_NO);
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
    // Each text passes through LoadScrambledText, matching StoreScrambledText in WriteUserIni. The
    // customer code below is read without it.
    for (const UserText &t : kUserTexts)
        UserInfo.*t.field = LoadScrambledText(settings::read(ini, t.key));
    UserInfo.ProfileBlock.setText(Field::CustomerCode, settings::read(ini, settings::UserTokuCd));
    // Copies the texts just read into the profile block. The delivery fields are not set here.
    ProfileIntoBlock();

    for (const auto &[field, key] : kSetInfoNumbers)
        SetInfo.*field = settings::read(ini, key);
    for (const auto &[field, key] : kSetInfoTexts)
        SetInfo.*field = settings::read(ini, key);
}

void TWorkStatus::ProfileIntoBlock()
{
    TProfileBlock &b = UserInfo.ProfileBlock;
    b.setText(Field::Company, UserInfo.TokuName);
    b.setText(Field::OrderDept, UserInfo.BukaName);
    b.setText(Field::OrderPerson, UserInfo.TantouName);
    b.setText(Field::Tel, UserInfo.TEL);
    b.setText(Field::Fax, UserInfo.FAX);
    b.setText(Field::EMail, UserInfo.EMail);
}

void TWorkStatus::WriteUserIni()
{
    if (!ctx_.UserIni)
        return;
    try {
        platform::IniFile &ini = *ctx_.UserIni;
        settings::write(ini, settings::UserTokuCd, UserInfo.ProfileBlock.text(Field::CustomerCode));
        for (const UserText &t : kUserTexts)
            settings::write(ini, t.key, StoreScrambledText(UserInfo.*t.field));
        for (const auto &[field, key] : kSetInfoNumbers)
            settings::write(ini, key, SetInfo.*field);
        for (const auto &[field, key] : kSetInfoTexts)
            settings::write(ini, key, SetInfo.*field);
        // An ini held in memory has its contents written to its file here through updateFile.
        if (ini.mode() == platform::IniFile::Mode::InMemory)
            ini.updateFile();
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
    }
}

quint8 TWorkStatus::CheckDriveType()
{
    // A MountFacts function given in the context replaces ReadMountFacts. DriveTypeOf also fills
    // DriveMessage.
    const auto mount = ctx_.MountFacts ? ctx_.MountFacts(ExeDir) : ReadMountFacts(ExeDir);
    return DriveTypeOf(mount, DriveMessage);
}

void TWorkStatus::rereadVersions()
{
    if (!ctx_.UserStore || !ctx_.MachineStore)
        return;
    // Callers ask often (captions, settings, usage rows); the stores are read
    // again only when one of their files has changed, by an installer or by
    // the program's own writes.
    std::vector<StoreStamp> stamps{StoreStamp::of(*ctx_.UserStore), StoreStamp::of(*ctx_.MachineStore)};
    if (stamps == versionStamps_)
        return;
    // The new stamps are stored before reading. A failed read clears them in the catch below, so
    // the next call reads again.
    versionStamps_ = std::move(stamps);
    try {
        const StoreValues u = readStore(*ctx_.UserStore, false);
        const StoreValues m = readStore(*ctx_.MachineStore, false);
        SysVersion = u.sysVersion;
        ExeVersion = u.exeVersion;
        // Uses the same takeover rule as ReadRegistry, but writes nothing to the user store.
        if (machineTakesOver(u, m)) {
            SysVersion = m.sysVersion;
            ExeVersion = m.exeVersion;
        }
    } catch (const std::exception &) {
        // Keep the versions read before, and try again next time.
        versionStamps_.clear();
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
    // Offline mode counts as not connected. With the online check switched off, the program counts
    // as connected without testing.
    if (sw->OFFLine)
        return false;
    if (!sw->OnlineCheck)
        return true;
    platform::ReachabilityOptions options;
    options.timeoutMs = ctx_.InternetCheckTimeoutMs;
    try {
        // A configured proxy takes priority; otherwise the system proxy is used if one is found.
        // If looking up the proxy throws, the test goes ahead without one.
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
        // The two pages are tried in order, and the first one reachable ends the test. With both
        // empty the result is false.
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
    // The work is done on a copy, so a missing account or a throw leaves UserInfo unchanged. The
    // copy is committed only after both queries succeed.
    TNowUserInfo user = UserInfo;
    TProfileBlock &b = user.ProfileBlock;
    const auto account = account::LookupAccount(sql, account::AccountLookup::Login, EC70Flag, loginId, password);
    if (!account)
        return false;
    user.ZORID = account->UserCode;
    user.TantouName = account->UserName;
    user.BukaName = account->DeptName;
    user.TEL = account->Tel;
    user.FAX = account->Fax;
    user.CST_NO = account->CustomerNo;
    user.EMail = account->EMail;
    b.setText(Field::CustomerCode, account->CustomerCode);
    user.LoginID = loginId;
    user.LoginPW = password;

    const auto customer = sql.execute({account::CustomerMaster(b.text(Field::CustomerCode))},
                                      {{"EIGYOCD", "TOKUNAME", "CHUBUKA", "CHUNAME", "NOUBUKA", "NOUNAME"}});
    // Exactly one customer row makes the user a member (type 1) and fills the company, order and
    // delivery fields. Zero or several rows make a non-member (type 0) with those fields cleared.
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
    // The new details are saved at once rather than only on destruction.
    WriteRegistry();
    WriteUserIni();
    return true;
}

bool TWorkStatus::CheckLogin(const QString &LoginID, const QString &Password)
{
    // An ID or password made only of spaces is rejected without calling the server. The values
    // that pass are used untrimmed.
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
        // The stored login is read only when either part is missing. A missing key yields empty
        // values, and CheckLogin then returns false.
        if ((UserInfo.LoginID.isEmpty() || UserInfo.LoginPW.isEmpty()) && ctx_.UserStore) {
            const StoreValues u = readStore(*ctx_.UserStore, true);
            UserInfo.LoginID = u.loginId;
            UserInfo.LoginPW = decodePassword(u.loginPwStored);
        }
        // Only the ID is trimmed; the password is passed as it is.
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
    // With no dialog the result is -1, handled like a silent cancel. 1 means success, and any
    // other value shows the failure message.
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
        // GetSysVersionNo may read both stores again before the number is taken.
        row.VersionNo = GetSysVersionNo();
        ctx_.Sql->execute({account::UserRegistration(row)}, {});
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

brixo::PartFileEnv PartFileEnvOf(TWorkStatus *status, const QString &programFolder)
{
    brixo::PartFileEnv env;
    env.programDir = programFolder;
    if (status) {
        env.partDir = status->Ini.PartFolder;
        env.dxfDir = status->Ini.DxfFolder;
        env.bracketDir = status->Ini.BracketFolder;
        // A version number such as 1905 fits in std::uint16_t. With a null status, only programDir
        // is filled.
        env.sysVersionNo = std::uint16_t(status->GetSysVersionNo());
    }
    return env;
}
