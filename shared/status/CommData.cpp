/*
 * Sets up the program's shared environment and keeps it until shutdown. The constructor, in order,
 * makes sure the user folder exists, migrates older files on first start, opens the user INI
 * files, creates the registry and secret stores, builds TWorkStatus over them, publishes
 * CommDataM, reads Browser.ini and all settings, may register file types, and opens the remote SQL
 * session and the calendar. WriteSettings stores the switches back. The destructor closes the
 * session, writes the settings, then destroys TWorkStatus while the stores it points to still
 * exist.
 */
#include "shared/status/CommData.h"

#include "BuildConfig.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"
#include "platform/NCalendar.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "platform/UserInterface.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/UserFiles.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommHttp.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Set once construction has built TWorkStatus; cleared again on a failed construction or on
// destruction.
TCommDataM *CommDataM = nullptr;

namespace {

const QString kControlPagePath = QStringLiteral("/BRIXOW/BirxoControl.htm");
const QString kDataFolder = QStringLiteral("ブリクソデータ/");

// Folders are written with "\" in the settings of older installations.
QString normalised(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

TBrixoError startError(const QString &text)
{
    return TBrixoError(text);
}

} // namespace

TCommDataM::TCommDataM(TCommDataOptions options) : options_(std::move(options))
{
    DebugMode = false;
    EC70Flag = false;
    // Dates and times use the program's fixed formats (platform/Formats.h);
    // nothing follows the locale.

    QString error;
    // The INI files below live in this folder, so it must exist first.
    if (!QDir().mkpath(options_.UserFolder))
        throw startError(QStringLiteral("フォルダを作成できません：") + options_.UserFolder);
    // Each call opens its own IniFile on a file in the user folder, in WriteThrough mode.
    const auto userFileIni = [this](const char *name) {
        return std::make_unique<platform::IniFile>(userFile(QLatin1String(name)),
                                                   platform::IniFile::Mode::WriteThrough);
    };
    try {
        // First run: the per-user folders and the files of an older
        // installation, before anything reads them.
        if (!settings::read(*userFileIni("BrixoW.ini"), settings::MoveDone)) {
            // First start: creates the folders and copies older files, then sets MoveDone so later
            // starts take the other branch.
            MigrateUserFiles();
            settings::write(*userFileIni("BrixoW.ini"), settings::MoveDone, true);
        } else if (!CreateUserFolders(options_.UserFolder, error)) {
            throw startError(error);
        }
        IniCtrl = userFileIni("BrixoW.ini");
        Ctrliniini = userFileIni("Control.ini");
        NaviTanIniCtrl = userFileIni("NaviTan_Data.ini");
        K1ManIni = userFileIni("Kapa1Man.ini");
    } catch (const platform::IniFileError &e) {
        // IniFile failures are rethrown as TBrixoError with the same text.
        throw startError(QString::fromUtf8(e.what()));
    }

    QString proxyHost;
    int proxyPort = 0;
    // Only whether a system proxy exists is kept; ReadSettings uses it to switch the online check
    // off once.
    SystemProxyFound = GetSystemProxy(proxyHost, proxyPort);

    // An empty folder option gives the platform's default store, otherwise a store kept in that
    // folder; RegCtrl and MRUListReg are separate objects built the same way.
    RegCtrl = options_.UserStoreFolder.isEmpty() ? std::make_unique<platform::Registry>()
                                                 : std::make_unique<platform::Registry>(options_.UserStoreFolder);
    RegLocal = options_.MachineStoreDir.isEmpty()
                   ? std::make_unique<platform::Registry>(platform::Registry::Root::LocalMachine)
                   : std::make_unique<platform::Registry>(options_.MachineStoreDir);
    MRUListReg = options_.UserStoreFolder.isEmpty() ? std::make_unique<platform::Registry>()
                                                    : std::make_unique<platform::Registry>(options_.UserStoreFolder);
    Secrets = std::make_unique<platform::SecretStore>(options_.UserFolder);

    // TWorkStatus gets raw pointers to objects this instance owns, so it must not outlive them;
    // the destructor resets status_ first for that reason.
    TWorkStatusContext context;
    context.UserStore = RegCtrl.get();
    context.MachineStore = RegLocal.get();
    context.UserIni = IniCtrl.get();
    context.Secrets = Secrets.get();
    context.Switches = this;
    context.Sql = options_.Sql;
    context.ProgramFolder = options_.ProgramFolder;
    context.LoginDialog = options_.LoginDialog;
    status_ = std::make_unique<TWorkStatus>(std::move(context));
    WorkStatus = status_.get();
    CommDataM = this;

    try {
        // Read from the program folder; if opening fails, an empty IniFile is used instead.
        BrowserIniCtrl = std::make_unique<platform::IniFile>(options_.ProgramFolder + QStringLiteral("/Browser.ini"));
    } catch (const platform::IniFileError &) {
        // An unreadable Browser.ini gives the built-in addresses.
        BrowserIniCtrl = std::make_unique<platform::IniFile>();
    }
    try {
        // On failure both published pointers are cleared before rethrowing, so nothing points at
        // an object whose construction failed; the members already built, status_ included, are
        // then destroyed.
        ReadSettings();
    } catch (const std::exception &e) {
        WorkStatus = nullptr;
        CommDataM = nullptr;
        throw startError(QString::fromUtf8(e.what()));
    }

    if (options_.RegisterFileTypes) {
        try {
            const QString program = options_.ProgramFolder + QStringLiteral("/BrixoW");
            // A type is registered only when the lookup for its extension answers "Error".
            if (GetAssociatedProgram(QStringLiteral(".nvf")) == QLatin1String("Error"))
                RegisterFileType(program, QStringLiteral("nvf"), QStringLiteral("BrixoNVF"),
                                 QStringLiteral("ﾌﾞﾘｸｿ部品ﾌｧｲﾙ"));
            if (GetAssociatedProgram(QStringLiteral(".bkt")) == QLatin1String("Error"))
                RegisterFileType(program, QStringLiteral("bkt"), QStringLiteral("BrixoBKT"),
                                 QStringLiteral("ﾌﾞﾗｹｯﾄソルテアﾁｮｲｽ"));
        } catch (const std::exception &) {
            // Without the types the part files simply do not open the program.
        }
    }

    try {
        // A failed open is shown with the prefix "DM:" but does not stop construction;
        // sessionOpen_ is set only once open returns.
        OpenRemoteSession();
    } catch (const std::exception &e) {
        ShowErrorMessage(QStringLiteral("DM:") + QString::fromUtf8(e.what()));
    }
}

TCommDataM::~TCommDataM()
{
    // Closes only a session this instance opened; a close failure is ignored, so the settings
    // below are still written.
    if (sessionOpen_ && options_.Sql) {
        try {
            options_.Sql->close();
        } catch (const std::exception &) {
        }
    }
    // Written while IniCtrl, Secrets and status_ all still exist.
    WriteSettings();
    status_.reset(); // writes the registry values and BrixoW.ini [USER]
    WorkStatus = nullptr;
    // Cleared only while it still points here, so another instance published later keeps its
    // pointer.
    if (CommDataM == this)
        CommDataM = nullptr;
}

QString TCommDataM::userFile(const QString &name) const
{
    return options_.UserFolder + QLatin1Char('/') + name;
}

void TCommDataM::MigrateUserFiles()
{
    QString error;
    if (!CreateUserFolders(options_.UserFolder, error))
        throw startError(error);
    CopyOlderUserFiles(options_.UserFolder, {options_.OlderUserCopy, options_.ProgramFolder});
}

// The :: calls the free function of the same name instead of recursing into this member.
void TCommDataM::CleanupWorkFolders()
{
    ::CleanupWorkFolders(options_.UserFolder);
}

void TCommDataM::ReadSettings()
{
    TWorkStatus &status = *status_;
    platform::IniFile &ini = *IniCtrl;
    platform::IniFile &control = *Ctrliniini;
    // Hosts come from Browser.ini, so BrowserIniCtrl must be open before this runs.
    status.Ini.Hosts = brixo::ReadMakerHosts(*BrowserIniCtrl);
    const QString production = status.Ini.Hosts.Production;
    const QString testSql = status.Ini.Hosts.TestSql;

    // 1. Hosts.
    DebugMode = settings::read(control, settings::DebugMode);
    UseSSL = settings::read(control, settings::UseSsl);
    // In debug mode the configured ServerIp is ignored and the test host is used over https;
    // otherwise ServerIp defaults to the production host.
    if (DebugMode) {
        status.Ini.ServerHost = testSql;
        status.Ini.ControlPageUrl = QStringLiteral("https://") + testSql + kControlPagePath;
    } else {
        status.Ini.ServerHost = settings::read(control, settings::ServerIp, production);
        status.Ini.ControlPageUrl = QStringLiteral("http://") + production + kControlPagePath;
    }
    const QString site = QStringLiteral("http://") + QLatin1String(buildconfig::kDefaultHost);
    InternetCheckUrl1 = settings::read(control, settings::InternetCheckUrl1, site + QLatin1Char('/'));
    InternetCheckUrl2 = settings::read(control, settings::InternetCheckUrl2, site + kControlPagePath);
    const QString caFile = settings::read(control, settings::CaFile);
    // The CA file is handed to the platform before any session is opened.
    platform::setDefaultCaFile(caFile.toStdString());

    // 2. One-time resets.
    if (!settings::read(control, settings::ReadListViewColInfo)) {
        for (const auto &key : {settings::PartsListColumns1, settings::PartsListColumns2, settings::PartsListColumns3})
            settings::write(ini, key, QString());
        settings::write(control, settings::ReadListViewColInfo, true);
    }
    if (!settings::read(control, settings::ReadErListViewColInfo)) {
        settings::write(ini, settings::SpecialListColumns, QString());
        settings::write(control, settings::ReadErListViewColInfo, true);
    }
    // KensakuSetUp works the other way: when set, it turns local search on and clears itself.
    if (settings::read(control, settings::KensakuSetUp)) {
        settings::write(control, settings::KensakuSetUp, false);
        settings::write(ini, settings::LocalSearch, true);
    }

    // 3. Switches and proxy. A proxy counts only with an address and a port.
    VerCheck = settings::read(ini, settings::VerCheck);
    OFFLine = settings::read(ini, settings::OffLine);
    ProxyAddress = settings::read(ini, settings::ProxyAddress);
    ProxyPort = settings::read(ini, settings::ProxyPort);
    ProxyUserName = settings::read(ini, settings::ProxyUserName);
    // Cleared first, so an absent or unreadable stored password leaves it empty.
    ProxyPassWord.clear();
    const QString storedPw = settings::read(ini, settings::ProxyPassWord);
    if (!storedPw.isEmpty()) {
        try {
            ProxyPassWord = Secrets->unprotect(storedPw);
        } catch (const platform::SecretError &) {
            // Damaged or another user's: the user enters it again.
        }
    }
    OpenPDFViewer = settings::read(ini, settings::OpenPdfViewer);
    // Example: UseProxy on with address "  " and port 8080 gives false, as does any port of 0.
    UseProxy = settings::read(ini, settings::UseProxy) && !ProxyAddress.trimmed().isEmpty() && ProxyPort > 0;
    // OnlineDefaultSet makes this happen once; afterwards the stored OnlineCheck is read as it
    // stands.
    if ((SystemProxyFound || UseProxy) && !settings::read(ini, settings::OnlineDefaultSet)) {
        // Behind a proxy the check may hang: switched off once, the user may
        // switch it on again.
        OnlineCheck = false;
        settings::write(ini, settings::OnlineDefaultSet, true);
        settings::write(ini, settings::OnlineCheck, false);
    } else {
        OnlineCheck = settings::read(ini, settings::OnlineCheck);
    }

    // 4. Folders.
    readUserFolders();

    // 5. Local search needs a version above 1.50 and the local search data.
    const QString searchData = status.ExeDir + status.Ini.DocFolder + QStringLiteral("novaricp/brixoset");
    // Needs DocFolder from the folder step above; the path is plain concatenation, so ExeDir and
    // DocFolder must end in "/". A version of 150 fails, 151 passes.
    status.Ini.LocalSearch =
        status.GetSysVersionNo() > 150 && QFileInfo(searchData).isDir() && settings::read(ini, settings::LocalSearch);

    // 6. The work window's hint flag.
    WorkTopGamen = settings::read(ini, settings::WorkTopGamen);

    // 7 and 8. Addresses.
    readAddresses();
}

void TCommDataM::readUserFolders()
{
    TBrixowIni &f = status_->Ini;
    platform::IniFile &ini = *IniCtrl;
    const auto folder = [&](const settings::TextKey &key) { return normalised(settings::read(ini, key)); };
    f.DocFolder = folder(settings::DocPath);
    // cleanPath drops a trailing "/", so with "/home/u/Documents/" an empty NvfPath gives
    // "/home/u/Documents/ブリクソデータ/部品/".
    f.MyDocuments = QDir::cleanPath(options_.DocumentsFolder);
    const QString base = f.MyDocuments + QLatin1Char('/') + kDataFolder;
    const auto orDefault = [&](const QString &value, const QString &sub) {
        return value.isEmpty() ? base + sub : value;
    };
    f.PartFolder = orDefault(folder(settings::NvfPath), QStringLiteral("部品/"));
    f.BracketFolder = orDefault(folder(settings::BktPath), QStringLiteral("ブラケット設計/"));
    f.OrderFolder = orDefault(folder(settings::OdrPath), QStringLiteral("見積・発注/"));
    // The DXF folder has no key of its own: it follows the order folder's key.
    f.DxfFolder = orDefault(folder(settings::OdrPath), QStringLiteral("DXF/"));
    f.CheckFolder = orDefault(folder(settings::RakPath), QStringLiteral("ソルテアチェック/"));
    f.ExportFolder = orDefault(folder(settings::ExpPath), QStringLiteral("エクスポート/"));
}

void TCommDataM::readAddresses()
{
    TBrixowIni &f = status_->Ini;
    // Debug mode builds fixed test addresses: https for the page itself, plain http for the OK_URL
    // target it returns to.
    if (DebugMode) {
        const QString t = QStringLiteral("https://") + f.Hosts.TestSql;
        const QString w = QStringLiteral("https://") + f.Hosts.TestWeb;
        const QString plainT = QStringLiteral("http://") + f.Hosts.TestSql;
        const QString plainW = QStringLiteral("http://") + f.Hosts.TestWeb;
        f.VersionUrl = t + QStringLiteral("/BRIXOW/BRIXOWVerInfoV3.dat");
        f.QexWebUrl = w + QStringLiteral("/zor/user/user_login01.jsp?OK_URL=") + plainT + kControlPagePath;
        f.ZorUrl =
            w + QStringLiteral("/zor/user/user_login01.jsp?OK_URL=") + plainW + QStringLiteral("/zor/user/zorlogin.do");
        f.QexTopUrl = t + QStringLiteral("/kapa1/HP.htm");
        f.ZorTopUrl = w + QStringLiteral("/zor/user/zorlogin.do");
        f.ReloginUrl = w + QStringLiteral("/zor/user/user_login02.jsp");
        f.QexAdminUrl = t + QStringLiteral("/kapa1/kapa1-mente/index.php");
        f.ZorAdminUrl = w + QStringLiteral("/zorkanri/kanri/novari_login01.jsp?OK_URL=") + plainT +
                        QStringLiteral("/Kanri/Asp/Resonate.asp");
        f.ZorReloginUrl = w + QStringLiteral("/zorkanri/kanri/novari_login02.jsp");
    } else {
        const platform::IniFile &b = *BrowserIniCtrl;
        // Only VersionUrl gets an explicit default here; the other eight addresses are read
        // through the table below.
        f.VersionUrl = settings::read(b, settings::UrlVerInfoDat,
                                      QStringLiteral("https://") + f.Hosts.Production +
                                          QStringLiteral("/BRIXOW/BRIXOWVerInfoV3.dat"));
        // Each entry pairs a TBrixowIni member with its key, so adding an address means adding one
        // pair.
        const std::pair<QString TBrixowIni::*, settings::TextKey> urls[] = {
            {&TBrixowIni::QexWebUrl, settings::UrlQexWeb},     {&TBrixowIni::ZorUrl, settings::UrlZor},
            {&TBrixowIni::QexTopUrl, settings::UrlQexWebTop},  {&TBrixowIni::ZorTopUrl, settings::UrlZorTop},
            {&TBrixowIni::ReloginUrl, settings::UrlRelogin},   {&TBrixowIni::QexAdminUrl, settings::UrlQexAdmin},
            {&TBrixowIni::ZorAdminUrl, settings::UrlZorAdmin}, {&TBrixowIni::ZorReloginUrl, settings::UrlZorRelogin}};
        for (const auto &[field, key] : urls)
            f.*field = settings::read(b, key);
    }
    f.SignUpUrl = settings::read(*BrowserIniCtrl, settings::UrlZorSignUp);
    f.SingleLoginUrl = settings::read(*BrowserIniCtrl, settings::UrlZorSingleLogin);
    const QString home = normalised(settings::read(*BrowserIniCtrl, settings::NaviHomePath));
    // NaviHomePath is taken relative to the program folder and turned into a file URL; HomeUrl
    // takes it only when nothing has set HomeUrl yet.
    f.NaviHomeUrl = QUrl::fromLocalFile(QDir::cleanPath(options_.ProgramFolder) + QLatin1Char('/') + home).toString();
    if (f.HomeUrl.isEmpty())
        f.HomeUrl = f.NaviHomeUrl;
}

void TCommDataM::WriteSettings()
{
    // Returns quietly when the INI file or TWorkStatus is missing.
    if (!IniCtrl || !status_)
        return;
    // Failures are shown, not thrown, since the destructor calls this.
    try {
        platform::IniFile &ini = *IniCtrl;
        settings::write(ini, settings::VerCheck, VerCheck);
        settings::write(ini, settings::OnlineCheck, OnlineCheck);
        settings::write(ini, settings::OffLine, OFFLine);
        settings::write(ini, settings::UseProxy, UseProxy);
        settings::write(ini, settings::ProxyAddress, ProxyAddress);
        settings::write(ini, settings::ProxyPort, ProxyPort);
        settings::write(ini, settings::ProxyUserName, ProxyUserName);
        // The password is stored protected by Secrets; an empty one is stored as empty text.
        settings::write(ini, settings::ProxyPassWord,
                        ProxyPassWord.isEmpty() ? QString() : Secrets->protect(ProxyPassWord));
        settings::write(ini, settings::OpenPdfViewer, OpenPDFViewer);
        settings::write(ini, settings::WorkTopGamen, WorkTopGamen);
        settings::write(ini, settings::LocalSearch, status_->Ini.LocalSearch);
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
    }
}

void TCommDataM::ParseVersionInfo(const QString &Text)
{
    TWorkStatus &status = *status_;
    const TVersionFileInfo info = ParseVersionFile(Text, status.GetSysVersionNo());
    // The update address and both version numbers are taken even from invalid version text; the
    // message, NewLogin and UseHttps only when Valid.
    status.Ini.UpdateUrl = info.UpdateUrl;
    CurrentVersionNo = info.CurrentVersionNo;
    SecondVersionNo = info.SecondVersionNo;
    if (!info.Valid)
        return;
    status.Ini.VersionMessage = info.VersionMessage;
    status.Ini.NewLogin = info.NewLogin;
    status.Ini.UseHttps = info.UseHttps;
}

void TCommDataM::OpenRemoteSession()
{
    // Without an SQL client only the calendar is set up.
    if (options_.Sql) {
        TRemoteSessionSettings s;
        s.Host = status_->Ini.ServerHost;
        s.UseSSL = UseSSL;
        s.ServiceId = QStringLiteral("assy");
        s.ShowProgress = false;
        s.UseProxy = UseProxy;
        if (UseProxy) {
            s.ProxyAddress = ProxyAddress;
            s.ProxyPort = ProxyPort;
            s.ProxyUserName = ProxyUserName;
            s.ProxyPassWord = ProxyPassWord;
            // A manual proxy in use also sets SystemProxyFound.
            SystemProxyFound = true;
        }
        // The CA file and the timeouts are read from Control.ini at each open.
        s.CAFile = settings::read(*Ctrliniini, settings::CaFile);
        s.ConnectTimeoutMs = settings::read(*Ctrliniini, settings::ConnectTimeout);
        s.TimeoutMs = settings::read(*Ctrliniini, settings::Timeout);
        options_.Sql->open(s);
        sessionOpen_ = true;
    }
    const QString calendar = options_.ProgramFolder + QStringLiteral("/NCALENDAR.INI");
    // An InitCalendar option replaces the library call; a non-zero result is shown but does not
    // throw.
    const int result = options_.InitCalendar ? options_.InitCalendar(calendar, 8)
                                             : InitNCalendar(calendar.toLocal8Bit().constData(), 8);
    if (result != 0)
        ShowErrorMessage(QStringLiteral("NCalendar.dllの初期化に失敗しました。"));
}

void TCommDataM::AskPdfViewer()
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Information;
    request.buttons = platform::MessageButtons::YesNo;
    request.text = QStringLiteral(
        "PDF図面表示を内蔵ビュワーと、PDFに関連付けされたビュワーで切替ることが出来ます。\r\n内蔵ビュワーで図面が表"
        "示されない場合は、PDFに関連付けされたビュワーに切替てください\r\nこの設定は、「メンテンス＞プロフィール設"
        "定・初期設定＞その他設定」からも設定できます。\r\n　はい＝PDFに関連付けされたビュワーに切替\r\nいいえ＝内蔵"
        "ビュワーに切替");
    // Yes selects the associated viewer, any other answer the built-in one; the choice is stored
    // only when WriteSettings runs.
    OpenPDFViewer = platform::UserInterface::current().showMessage(request) == platform::MessageAnswer::Yes;
}
