/*
 * Drives the top window's start-up and menu actions through the TTopWindowView interface, so the
 * window only shows and forwards. The constructor fills any missing context member with the
 * program's defaults and wires three single-shot timers. FormShow runs the show steps (offline
 * prompt, skip flag, optional web version check and updater start), then docks the top menu and
 * starts Timer2, whose handler does the deferred work 100 ms later. Timer2Timer guards each step
 * with a QPointer, because a modal form or wait may destroy the controller with its window.
 * Messages and questions go through tell and askYes, titled with the window's caption.
 */
#include "main/core/TopWindowController.h"

#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemoteSql.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/VersionInfo.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommHttp.h"
#include "shared/text/CommSystem.h"
#include "shared/text/CommWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

using platform::MessageKind;

const QString kUrls = QStringLiteral("URLS");
// Compared with the uppercased first argument, so "/no_connect" also selects the offline start.
const QString kNoConnect = QStringLiteral("/NO_CONNECT");
// Passed to the updater as its second argument.
const QString kWindowClass = QLatin1String(kTopWindowClass);
const QString kNewerVersion = QStringLiteral("「ブリクソ」の最新バージョンがあります。\r\nインストールしますか？");
const QString kFailedStart = QStringLiteral("起動に失敗しました");

// The reader tells a missing file in its own words; the other failures are
// named here, each with the file.
QString partFileError(int result, const QString &path, const QString &readerText)
{
    if (!readerText.isEmpty())
        return readerText;
    if (result == brixo::kPartFileMissing)
        return brixo::fileMissingText(path);
    if (result == brixo::kPartFileWrongMagic)
        return QStringLiteral("ブリクソ部品ファイルではありません：") + path;
    // Any result other than missing or wrong magic, with no reader text, gets this generic text.
    return QStringLiteral("部品ファイルを読み込めませんでした：") + path;
}

} // namespace

TTopWindowController::TTopWindowController(TTopWindowContext context, TTopWindowView &view, QObject *parent)
    : QObject(parent), ctx_(std::move(context)), view_(view)
{
    // Each null member is replaced here, so Ui, Clock and the three function objects are used
    // later without checks; Settings and Status may still stay null, which the later checks allow
    // for.
    if (!ctx_.Ui)
        ctx_.Ui = &platform::UserInterface::current();
    if (!ctx_.Clock)
        ctx_.Clock = &TClock::system();
    if (!ctx_.Settings)
        ctx_.Settings = CommDataM;
    if (!ctx_.Status)
        ctx_.Status = WorkStatus;
    if (!ctx_.StartProgram)
        ctx_.StartProgram = [](const QString &program, const QStringList &arguments) {
            return platform::startProgram(program, arguments);
        };
    if (!ctx_.OpenDocument)
        ctx_.OpenDocument = [](const QString &target) { return platform::openDocument(target); };
    if (!ctx_.Terminate)
        ctx_.Terminate = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };

    // Timer2 delays the deferred start-up work, QuiteTimer the close after the updater started,
    // and TimerClose the download hand-over; each fires once per start.
    Timer2.setSingleShot(true);
    Timer2.setInterval(100);
    QuiteTimer.setSingleShot(true);
    QuiteTimer.setInterval(300);
    TimerClose.setSingleShot(true);
    TimerClose.setInterval(100);
    connect(&Timer2, &QTimer::timeout, this, &TTopWindowController::Timer2Timer);
    connect(&QuiteTimer, &QTimer::timeout, this, [this] { view_.CloseWindow(); });
    connect(&TimerClose, &QTimer::timeout, this, [this] {
        if (DownloadPath.isEmpty()) {
            tell(MessageKind::Error, QStringLiteral("ダウンロードパスがセットされていません"));
            return;
        }
        // An installer from a page is started only by the updater, which
        // checks its signature first; a failed start leaves the program open.
        const platform::StartResult result =
            ctx_.StartProgram(ProgramFile(QStringLiteral("Updraft")), updaterArguments(DownloadPath));
        // Cleared before the result is checked, so a later StartDownloadAndClose without a new
        // path reports the missing path.
        DownloadPath.clear();
        if (!result.started) {
            tell(MessageKind::Error, kFailedStart);
            return;
        }
        view_.CloseWindow();
    });

    if (ctx_.Settings) {
        // A timeout of zero or below falls back to 5000 ms; the same value bounds the internet
        // check and the version request.
        startupTimeoutMs_ =
            settings::read(*ctx_.Settings->Ctrliniini, settings::StartupTimeout);
        if (startupTimeoutMs_ <= 0)
            startupTimeoutMs_ = 5000;
        if (ctx_.Status)
            ctx_.Status->SetInternetCheckTimeout(startupTimeoutMs_);
    }
}

void TTopWindowController::tell(MessageKind kind, const QString &text) const
{
    platform::MessageRequest request;
    request.kind = kind;
    // The window's current caption titles every message.
    request.caption = view_.Caption();
    request.text = text;
    ctx_.Ui->showMessage(request);
}

bool TTopWindowController::askYes(const QString &text) const
{
    platform::MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.buttons = platform::MessageButtons::YesNo;
    request.caption = view_.Caption();
    request.text = text;
    // Any answer other than Yes counts as no.
    return ctx_.Ui->showMessage(request) == platform::MessageAnswer::Yes;
}

bool TTopWindowController::NetworkStepsAllowed() const
{
    // Example: arguments {program, "/no_connect"} give false; a lone program name or any other
    // first argument gives true.
    return !(ctx_.Arguments.size() > 1 && ctx_.Arguments[1].toUpper() == kNoConnect);
}

bool TTopWindowController::IsMember() const
{
    // Without a status, type 2 is assumed, which is not a member; only types 0 and 1 count.
    const quint8 type = ctx_.Status ? ctx_.Status->UserInfo.MemberType : 2;
    return type == 0 || type == 1;
}

// Show handler ---------------------------------------------------------------

void TTopWindowController::FormShow()
{
    // InShow is true only while the show steps run, which ApplicationException checks to decide
    // whether to end the run.
    InShow = true;
    try {
        formShowSteps();
    } catch (const std::exception &e) {
        tell(MessageKind::Error, QStringLiteral("MAIN SHOW:") + ErrorMessageOf(e));
    }
    InShow = false;
}

void TTopWindowController::formShowSteps()
{
    // Without settings or status nothing is shown and Timer2 is not started, so no deferred work
    // follows either.
    if (!ctx_.Settings || !ctx_.Status)
        return;
    TCommDataM &settings = *ctx_.Settings;
    bool webCheck = true;
    // In the offline start the web check is skipped whatever the answer; Yes only sets OFFLine.
    if (!NetworkStepsAllowed()) {
        if (askYes(QStringLiteral(
                "ネット非接続モードで起動されました。\r\n今後もネット非接続モードで起動しますか？\r\n\r\n　は"
                "い ：次回以降自動的にネット非接続モードで起動します。\r\n　　　　 次回は通常の「ブリクソ」"
                "のアイコンから起動してください。\r\n　　　　 設定解除は、初期設定メニューからいつでも変更"
                "可能です。\r\n\r\nいいえ ：都度ネットに接続するか確認します。")))
            settings.OFFLine = true;
        webCheck = false;
    }
    platform::IniFile &ini = *settings.IniCtrl;
    // The Skip flag that ApplicationException writes skips one web check: it is reset to "0" at
    // once, so the next start checks again.
    if (settings::read(ini, settings::Skip) == QLatin1String("1")) {
        settings::write(ini, settings::Skip, QStringLiteral("0"));
        webCheck = false;
    }
    // True means the updater started or the check failed and the window is closing, so the top
    // menu is not shown.
    if (webCheck && settings.VerCheck && webCheckAndUpdate())
        return; // the updater runs; the window closes

    view_.SetSiteLinkVisible(!settings.OFFLine);
    view_.SetCaption(captionWithState());
    view_.ShowTopMenu();
    Timer2.start();
}

QString TTopWindowController::captionWithState()
{
    // The first call keeps the title without marks, so later rebuilds do not stack version and
    // mode marks.
    if (baseCaption_.isEmpty())
        baseCaption_ = view_.Caption();
    QString caption = baseCaption_ + QStringLiteral(" V") + VersionNumberText(ctx_.Status->GetSysVersionNo());
    if (ctx_.Settings->OFFLine)
        caption += QStringLiteral(" (ネット非接続モード）");
    if (ctx_.Settings->DebugMode)
        caption += QStringLiteral(" [DEBUG MODE]");
    // Only a test host of its own tells a test server apart.
    const QString testHost = ctx_.Status->Ini.Hosts.TestSql;
    // Example: when the test host equals the production host, no mark is added even if the server
    // host matches.
    if (ctx_.Status->Ini.ServerHost == testHost && testHost != ctx_.Status->Ini.Hosts.Production)
        caption += QStringLiteral(" (Debug Mode)");
    return caption;
}

// True when the updater was started (or the step failed): the show handler
// ends and the window closes.
bool TTopWindowController::webCheckAndUpdate()
{
    try {
        // Offline, not newer (0 or -1), or no update address: no offer, and the show continues.
        if (!CheckOnline() || CheckVersion() != 1 || ctx_.Status->Ini.UpdateUrl.isEmpty())
            return false;
        if (!askYes(kNewerVersion))
            return false;
        tell(MessageKind::Confirmation,
             QStringLiteral("「ブリクソ」を一端終了します。\r\nダンロードが始まり、完了後にアップデートが開始されます。"
                            "\r\nアップデートが終了したら、「ブリクソ」を再度、起動してください。"));
        // startUpdater has already told the failure; the show continues with the window open.
        if (!startUpdater(kFailedStart))
            return false;
        QuiteTimer.start();
        return true;
    } catch (const std::exception &e) {
        tell(MessageKind::Error, ErrorMessageOf(e));
        // After an exception the window also closes, 300 ms later through QuiteTimer.
        QuiteTimer.start();
        return true;
    }
}

QStringList TTopWindowController::updaterArguments(const QString &url) const
{
    // Each value one argument: nothing in the address can add another.
    QStringList arguments{url.isEmpty() ? ctx_.Status->Ini.UpdateUrl : url, kWindowClass};
    if (ctx_.Settings && ctx_.Settings->UseProxy)
        arguments << ctx_.Settings->ProxyAddress << QString::number(ctx_.Settings->ProxyPort);
    return arguments;
}

bool TTopWindowController::startUpdater(const QString &failureText)
{
    const platform::StartResult result = ctx_.StartProgram(ProgramFile(QStringLiteral("Updraft")), updaterArguments());
    if (!result.started)
        tell(MessageKind::Error, failureText);
    return result.started;
}

bool TTopWindowController::CheckOnline()
{
    // A hidden window or a missing status reports offline without checking and leaves the online
    // text as it was.
    if (!view_.IsShown() || !ctx_.Status)
        return false;
    const bool online = ctx_.Status->CheckInternet();
    view_.SetOnlineText(online ? QStringLiteral("ON LINE") : QStringLiteral("OFF LINE"));
    return online;
}

int TTopWindowController::CheckVersion()
{
    try {
        TCommDataM &settings = *ctx_.Settings;
        QString host;
        int port = 0;
        if (settings.UseProxy) {
            host = settings.ProxyAddress;
            port = settings.ProxyPort;
        } else {
            // Without a configured proxy, the system proxy fills host and port.
            GetSystemProxy(host, port);
        }
        QString body;
        QString error;
        HttpGetText(ctx_.Status->Ini.VersionUrl, host, port, body, error, true, startupTimeoutMs_);
        if (!error.isEmpty()) {
            tell(MessageKind::Information, error);
            return -1;
        }
        settings.ParseVersionInfo(body);
        // Only the low 16 bits of the system version are compared; example: installed 0x0102
        // against current 0x0103 gives 1, equal numbers give 0, and an installed number above
        // current, or either one zero, gives -1.
        const int installed = ctx_.Status->GetSysVersionNo() & 0xFFFF;
        const int current = settings.CurrentVersionNo;
        if (installed == 0 || current == 0)
            return -1;
        if (installed < current)
            return 1;
        return installed == current ? 0 : -1;
    } catch (const std::exception &e) {
        tell(MessageKind::Information, ErrorMessageOf(e));
        return -1;
    }
}

// Deferred start-up work -----------------------------------------------------

void TTopWindowController::Timer2Timer()
{
    Timer2.stop();
    if (!ctx_.Settings || !ctx_.Status)
        return;
    // A modal form or a wait below may close the window, and this with it.
    QPointer<TTopWindowController> self(this);
    TNowUserInfo &user = ctx_.Status->UserInfo;
    // Member type 4 is turned into 2 before any later step reads it.
    if (user.MemberType == 4)
        user.MemberType = 2;
    const bool network = NetworkStepsAllowed();

    // Each step may show a modal message, so self is checked after each one before members are
    // touched again.
    usageRow();
    if (!self)
        return;
    readOrderingAddresses();
    // The control table is read only online and with a session; readControlTable also rereads the
    // ordering addresses after its query.
    if (network && !ctx_.Settings->OFFLine && ctx_.Sql) {
        readControlTable();
        if (!self)
            return;
    }
    openPartFileArgument();
    if (!self)
        return;

    WaitWithMessages(100);
    if (!self)
        return;

    // Type 2 with network steps allowed gets the prompt; types 0 and 1 only get the registered
    // button; other types get neither.
    if (user.MemberType == 2 && network)
        view_.PromptMember();
    else if (IsMember())
        view_.SetMemberButton(true);
    if (!self)
        return;

    if (catalogueNoticeDue())
        view_.ShowCatalogueNotice();
}

void TTopWindowController::FormClose()
{
    // Only Timer2 is stopped; a running QuiteTimer or TimerClose still fires.
    Timer2.stop();
}

// One usage row per installed version; "1" once the row went in, so that a
// failed insert is tried again at the next start.
void TTopWindowController::usageRow()
{
    platform::Registry &registry = *ctx_.Settings->RegCtrl;
    const QString key = QLatin1String(TWorkStatus::kRegistryKey);
    // A missing key or value leaves checkDone at "1", so no insert is made; only a stored value
    // other than "1" allows one.
    QString checkDone = QStringLiteral("1");
    if (registry.openKeyReadOnly(key)) {
        if (registry.valueExists(settings::name(settings::RegCheckDone)))
            checkDone = registry.readString(settings::name(settings::RegCheckDone));
        registry.closeKey();
    }
    // Also skipped in the offline start, without a session, for member types above 2, or when the
    // internet check fails.
    if (!NetworkStepsAllowed() || checkDone == QLatin1String("1") || !ctx_.Sql ||
        ctx_.Status->UserInfo.MemberType > 2 || !ctx_.Status->CheckInternet())
        return;
    try {
        InsertUsageRow();
        // The flag is written only after the insert returned; a throwing insert leaves it unset
        // for the next start.
        if (registry.openKey(key, true)) {
            registry.writeString(settings::name(settings::RegCheckDone), QStringLiteral("1"));
            registry.closeKey();
        }
    } catch (const std::exception &e) {
        tell(MessageKind::Error, ErrorMessageOf(e));
    }
}

void TTopWindowController::InsertUsageRow()
{
    const TNowUserInfo &user = ctx_.Status->UserInfo;
    // Numbers pass through SqlInteger and text through SqlQuoted; the member type and both version
    // numbers are sent as quoted strings.
    const QString statement =
        QStringLiteral(
            "Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES (") +
        SqlInteger(user.CST_NO) + QStringLiteral(", ") + SqlQuoted(user.ZORID) + QStringLiteral(", ") +
        SqlQuoted(user.LoginID) + QStringLiteral(", ") + SqlQuoted(QString::number(user.MemberType)) +
        QStringLiteral(", ") + SqlQuoted(QString::number(ctx_.Status->GetSysVersionNo())) + QStringLiteral(", ") +
        SqlQuoted(QString::number(ctx_.Status->GetExeVersionNo())) + QStringLiteral(")");
    // No field lists, so no result set is read back.
    ctx_.Sql->execute({statement}, {});
}

void TTopWindowController::readOrderingAddresses()
{
    const platform::IniFile &browser = *ctx_.Settings->BrowserIniCtrl;
    TBrixowIni &urls = ctx_.Status->Ini;
    // The current address is the default when Browser.ini has no entry.
    urls.QexWebUrl = settings::read(browser, settings::VantaUrlQexWeb, urls.QexWebUrl);
    urls.ZorUrl = settings::read(browser, settings::VantaUrlZor, urls.ZorUrl);
}

void TTopWindowController::readControlTable()
{
    try {
        const auto sets =
            ctx_.Sql->execute({QStringLiteral("SELECT VANTA_START, EC70_START FROM APCONTROL WHERE ROWNUM = 1")},
                              {{QStringLiteral("VANTA_START"), QStringLiteral("EC70_START")}});
        // True only when a set came back and its EC70_START value in row 0 is "1"; a failed query
        // leaves EC70Flag as it was.
        EC70Flag = !sets.empty() && sets[0].value(0, QStringLiteral("EC70_START")) == QLatin1String("1");
    } catch (const std::exception &) {
        // A failed read is told; the addresses are still reread below.
        tell(MessageKind::Error, QStringLiteral("環境設定の読み込みに失敗しました"));
    }
    readOrderingAddresses();
}

// A part file named on the command line opens in the redesign screen; one
// that cannot be read is told with its name.
void TTopWindowController::openPartFileArgument()
{
    // The offline switch as first argument is never taken as a file; example: "a.NVF " is trimmed
    // and its suffix compared in lower case.
    if (!NetworkStepsAllowed() || ctx_.Arguments.size() < 2 || ctx_.Arguments[1].isEmpty())
        return;
    const QString path = ctx_.Arguments[1].trimmed();
    const QFileInfo file(path);
    if (file.suffix().toLower() != QLatin1String("nvf"))
        return;
    brixo::PartFileEnv env;
    env.programDir = ctx_.Status->ExeDir;
    env.sysVersionNo = std::uint16_t(ctx_.Status->GetSysVersionNo());
    brixo::TBrixoNVF reader(env);
    brixo::TOrunFILE image;
    // The file is read here only to check it; the window then opens it again by its absolute path.
    const int result = reader.ReadFile(path, image);
    if (result != brixo::kPartFileRead) {
        tell(MessageKind::Error, partFileError(result, path, reader.ErrorText));
        return;
    }
    view_.OpenPartFile(file.absoluteFilePath());
}

bool TTopWindowController::catalogueNoticeDue() const
{
    platform::Registry &registry = *ctx_.Settings->RegCtrl;
    bool done = false;
    if (registry.openKeyReadOnly(QLatin1String(TWorkStatus::kRegistryKey))) {
        const QString shown = settings::name(settings::RegPdfCatalogNotice);
        // Counts as done only when the value exists and reads true.
        done = registry.valueExists(shown) && registry.readBool(shown);
        registry.closeKey();
    }
    // Due when the notice is not marked shown and the ini setting enables it.
    return !done && settings::read(*ctx_.Settings->IniCtrl, settings::PdfCatalogNotice);
}

// Help menu, exception hook, download ----------------------------------------

void TTopWindowController::UpdateCheck()
{
    const int result = CheckVersion();
    // A newer version without an update address falls through to the failure warning, as -1 does.
    if (result == 1 && !ctx_.Status->Ini.UpdateUrl.isEmpty()) {
        if (!askYes(kNewerVersion))
            return;
        tell(MessageKind::Confirmation,
             QStringLiteral("「ブリクソ」を終了します。\r\nダンロードが始まり、完了後にアップデートが開始されます。\r\n"
                            "アップデートが終了したら、「ブリクソ」を再度、起動してください。"));
        // The program closes only when the updater runs.
        if (startUpdater(QStringLiteral("Updateの起動に失敗しました")))
            view_.CloseWindow();
        return;
    }
    if (result == 0)
        tell(MessageKind::Information, QStringLiteral("お使いのバージョンは最新です"));
    else
        tell(MessageKind::Warning, QStringLiteral("バージョンチェックに失敗しました"));
}

void TTopWindowController::ApplicationException(const QString &message)
{
    tell(MessageKind::Error, message);
    // Only an exception during the show steps with the version check on ends the run; Skip makes
    // the next start omit the web check.
    if (InShow && ctx_.Settings && ctx_.Settings->VerCheck) {
        InShow = false;
        settings::write(*ctx_.Settings->IniCtrl, settings::Skip, QStringLiteral("1"));
        tell(
            MessageKind::Warning,
            QStringLiteral("Web接続チェック処理でエラーが発生しましたので、ブリクソの起動を中断しました。\r\n次回起動時"
                           "は処理をスキップしますので、お手数ですが再度ブリクソ起動を実行してください。"));
        view_.CloseWorkWindow();
        ctx_.Terminate();
        return;
    }
    tell(MessageKind::Warning,
         QStringLiteral(
             "アプリケーションレベルの例外エラーが発生しました\r\n安全のため、「ブリクソ」を再起動してください"));
}

void TTopWindowController::StartDownloadAndClose()
{
    // The hand-over waits 100 ms; a second call before then restarts the timer.
    TimerClose.start();
}

void TTopWindowController::RebuildCaption()
{
    // Without settings or status the caption stays as it is.
    if (ctx_.Settings && ctx_.Status)
        view_.SetCaption(captionWithState());
}

// Outside programs -----------------------------------------------------------

void TTopWindowController::OpenDocument(const QString &fileOrUrl)
{
    tellFailedStart(fileOrUrl, ctx_.OpenDocument(fileOrUrl));
}

void TTopWindowController::RunProgram(const QString &name, const QStringList &arguments)
{
    const QString program = ProgramFile(name);
    tellFailedStart(program, ctx_.StartProgram(program, arguments));
}

void TTopWindowController::tellFailedStart(const QString &target, const platform::StartResult &result) const
{
    if (result.started)
        return;
    // Only failures are told, in FailedStartText's wording for the target.
    tell(MessageKind::Error, FailedStartText(target, result));
}

// Offline the inquiry goes by FAX on the communication card.
void TTopWindowController::InquiryClick()
{
    // Without a status, the FAX route is taken.
    if (ctx_.Status && ctx_.Status->CheckInternet()) {
        OpenDocument(BrowserUrl(QStringLiteral("URL_CONTACT"), QStringLiteral("/mypage/")));
        return;
    }
    tell(MessageKind::Information,
         QStringLiteral("インターネットに接続できませんでした\r\n次に表示する「コミュニケーションカード」を印刷して受付"
                        "デスクへＦＡＸしてください。"));
    OpenDocument(ProgramFile(QStringLiteral("pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf")));
}

QString TTopWindowController::ProgramFile(const QString &relative) const
{
    const QString folder =
        ctx_.Settings ? ctx_.Settings->options().ProgramFolder : QCoreApplication::applicationDirPath();
    QString path = relative;
    // Example: folder C:/Brixo with "pdf\x.pdf" gives C:/Brixo/pdf/x.pdf; cleanPath also removes
    // doubled separators and dot segments.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(folder + QLatin1Char('/') + path);
}

QString TTopWindowController::BrowserUrl(const QString &key, const QString &path) const
{
    const QString fallback = settings::makerUrl(path);
    // The maker's address for path is the default both when Browser.ini lacks the key and when
    // there are no settings.
    return ctx_.Settings ? ctx_.Settings->BrowserIniCtrl->readString(kUrls, key, fallback) : fallback;
}

QString TTopWindowController::DocFile(const QString &relative) const
{
    // Example: DocFolder "Doc/" with "yguide/yguide.html" gives the program folder's
    // Doc/yguide/yguide.html.
    const QString doc = ctx_.Status ? ctx_.Status->Ini.DocFolder : QStringLiteral("Doc/");
    return ProgramFile(doc + relative);
}

QString TTopWindowController::GuidePage() const
{
    return DocFile(QStringLiteral("yguide/yguide.html"));
}

QString TTopWindowController::DateText() const
{
    // The date comes from the context's clock, so a fake clock fixes it in tests.
    return platform::FormatDateTime(QStringLiteral("yyyy/mm/dd"), ctx_.Clock->now().date());
}
