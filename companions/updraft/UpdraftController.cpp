/*
 * Drives the updater as a sequence of form events. FormCreate turns the arguments into the public
 * fields and the connection, and FormShow adds the system proxy. FormActivate then runs once
 * through waiting for the main program, preparing a private folder, downloading, verifying the
 * signature and starting the installer. Messages go through ask and tell, outside checks through
 * the context's callbacks, and all display through the view. The window sets closing_ and
 * StopRequested, and they are read inside the nested event loops of waiting and downloading.
 */
#include "companions/updraft/UpdraftController.h"

#include "shared/text/BrixoError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

const QString kArgsFailed = QStringLiteral("ダウロードに失敗しました!");
const QString kNotFound = QStringLiteral("指定したページまたはファイルが見つかりませんでした");
const QString kStillRunning = QStringLiteral("更新するアプリケーションが起動中です。終了してください。");
const QString kReallyStop = QStringLiteral("更新は中止されます。よろしいですか？");
const QString kStartFailed = QStringLiteral("Updateの起動に失敗しました");
const QString kSignatureFailed = QStringLiteral("インストーラーの署名を確認できませんでした。");
const QString kFinished = QStringLiteral("ダウンロード終了");

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kRunnableFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The class becomes a folder name: nothing that could leave the folder.
bool isClassName(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

bool parsePort(const QString &text, int &port)
{
    bool ok = false;
    // For example, " 8080 " gives 8080, while "0", "65536" or "80x" return false and leave port
    // untouched.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value <= 0 || value > 65535)
        return false;
    port = value;
    return true;
}

} // namespace

TUpdraftController::TUpdraftController(TUpdraftContext context, TUpdraftView &view)
    : ctx_(std::move(context)), view_(view)
{
}

MessageAnswer TUpdraftController::ask(MessageKind kind, const QString &text, MessageButtons buttons)
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = QStringLiteral("Updraft");
    request.text = text;
    request.buttons = buttons;
    platform::UserInterface &ui = ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current();
    return ui.showMessage(request);
}

void TUpdraftController::tell(MessageKind kind, const QString &text)
{
    ask(kind, text, MessageButtons::Ok);
}

void TUpdraftController::wait(int milliseconds)
{
    // Without a Wait callback there is no pause, so WaitForAppClosed polls without delay.
    if (ctx_.Wait)
        ctx_.Wait(milliseconds);
}

void TUpdraftController::FormCreate()
{
    DownloadUrl.clear();
    WaitClass.clear();
    TargetFile.clear();
    ArgsValid = StopRequested = ProxyGiven = UseTls = TransferDone = false;
    ContentLength = 0;
    view_.SetUrlText(QString());
    connection_ = {};
    // The CA file and proxy credentials come from the main program's settings. Host and port come
    // only from the arguments or, later, from the system.
    connection_.CaFile = ctx_.Settings.CaFile;
    connection_.ProxyUserName = ctx_.Settings.ProxyUserName;
    connection_.ProxyPassWord = ctx_.Settings.ProxyPassWord;

    const QStringList &args = ctx_.Arguments;
    if (args.isEmpty())
        return;
    DownloadUrl = args[0].trimmed();
    view_.SetUrlText(DownloadUrl);
    UseTls = DownloadUrl.startsWith(u"https:", Qt::CaseInsensitive);
    // Any other count than two or four: the address alone.
    if (args.size() == 2 || args.size() == 4) {
        // With a bad class name ArgsValid stays false, so FormActivate only warns and closes,
        // although DownloadUrl is already shown.
        if (!isClassName(args[1]))
            return;
        WaitClass = args[1];
    }
    if (args.size() == 4) {
        if (!parsePort(args[3], connection_.ProxyPort))
            return;
        connection_.ProxyHost = args[2].trimmed();
        ProxyGiven = true;
    }
    ArgsValid = true;
}

void TUpdraftController::FormShow()
{
    QString host;
    int port = 0;
    // A proxy from the arguments wins; otherwise the system's is used, when the callback reports
    // one.
    if (!ProxyGiven && ctx_.SystemProxy && ctx_.SystemProxy(host, port)) {
        connection_.ProxyHost = host;
        connection_.ProxyPort = port;
    }
}

void TUpdraftController::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    if (!ArgsValid) {
        tell(MessageKind::Warning, kArgsFailed);
        view_.CloseWindow();
        return;
    }
    if (!WaitClass.isEmpty()) {
        // Each pass first waits PollIntervalMs. It ends once the window is gone, the form is
        // closing, or the user confirmed stopping. Answering OK to the warning, or declining the
        // stop, polls again.
        while (!WaitForAppClosed(WaitClass)) {
        }
    }
    if (!StopRequested && prepareFolder()) {
        // A transfer failure sets keepOpen_ through failTransfer, so the window stays. A missing
        // installer, a stop after the HEAD, or a failed signature or start closes it after its
        // message.
        if (DownloadFile() && TransferDone) {
            if (VerifyInstaller())
                startInstaller();
        } else if (keepOpen_) {
            return; // a failed transfer stays on screen until the user closes
        }
    }
    view_.CloseWindow();
}

bool TUpdraftController::WaitForAppClosed(const QString &windowClass)
{
    wait(ctx_.PollIntervalMs);
    if (closing_ || !ctx_.WindowClassExists || !ctx_.WindowClassExists(windowClass))
        return true;
    if (ask(MessageKind::Warning, kStillRunning, MessageButtons::OkCancel) == MessageAnswer::Ok)
        return false;
    if (ask(MessageKind::Confirmation, kReallyStop, MessageButtons::YesNo) == MessageAnswer::Yes) {
        StopRequested = true;
        return true;
    }
    return false;
}

bool TUpdraftController::prepareFolder()
{
    // Each class gets its own subfolder, for example DownloadRoot/Main. isClassName has already
    // limited the name to a single plain path segment.
    const QString folder = WaitClass.isEmpty() ? ctx_.DownloadRoot : ctx_.DownloadRoot + QLatin1Char('/') + WaitClass;
    // Private, so that nobody else can swap the file between its check and
    // its start.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(ctx_.DownloadRoot, kPrivateFolder) ||
        !QFile::setPermissions(folder, kPrivateFolder)) {
        tell(MessageKind::Error, QStringLiteral("フォルダを作成できません：") + folder);
        return false;
    }
    TargetFile = folder + QLatin1Char('/') + QLatin1String(kTargetName);
    // An old file must go, since DownloadFile opens with NewOnly and would fail on it.
    if (QFileInfo::exists(TargetFile) && !QFile::remove(TargetFile)) {
        tell(MessageKind::Error, QStringLiteral("古いファイルを削除できません：") + TargetFile);
        return false;
    }
    return true;
}

void TUpdraftController::showProgress(qint64 received)
{
    // Without an announced length the maximum follows the file as it grows.
    view_.SetProgressMax(ContentLength > 0 ? ContentLength : received);
    view_.SetProgress(received);
    // The count is right-aligned in ten characters, so 12345 shows as five spaces and then 12345,
    // and the text keeps its width as it grows.
    view_.SetStatusText(QStringLiteral("ダウンロード中：%1 バイト").arg(QString::number(received), 10));
}

void TUpdraftController::failTransfer(const QString &text)
{
    view_.AppendLog(text);
    tell(MessageKind::Error, text);
    view_.SetCloseVisible(true);
    keepOpen_ = true;
}

bool TUpdraftController::DownloadFile()
{
    TransferDone = false;
    view_.SetProgress(0);
    const auto keepResponsive = [this](qint64) {
        view_.ProcessEvents();
        return !closing_;
    };
    const THeadResult head = HeadInstaller(DownloadUrl, connection_, keepResponsive);
    for (const QString &line : head.Log)
        view_.AppendLog(line);
    if (!head.Found) {
        view_.AppendLog(head.Error);
        if (!closing_)
            tell(MessageKind::Warning, kNotFound + QStringLiteral("\r\n") + DownloadUrl);
        return false;
    }
    ContentLength = head.ContentLength;
    view_.SetProgressMax(ContentLength);
    // Stopping writes no file.
    if (StopRequested)
        return false;

    // NewOnly with owner-only permissions makes a fresh file and never reuses one that appeared
    // after prepareFolder.
    QFile file(TargetFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) {
        failTransfer(QStringLiteral("ファイルを作成できません：") + TargetFile + QStringLiteral("\r\n") +
                     file.errorString());
        return false;
    }
    platform::BusyCursor busy;
    // Stopping is not offered during the GET; closing the window is the way out.
    view_.SetStopVisible(false);
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    const TFileResult result = GetInstaller(DownloadUrl, ContentLength, file, connection_, [&](qint64 received) {
        // Events are processed on every callback, but the labels and bar are redrawn at most every
        // ProgressIntervalMs, 100 ms by default.
        if (sinceUpdate.elapsed() >= ctx_.ProgressIntervalMs) {
            showProgress(received);
            sinceUpdate.restart();
        }
        view_.ProcessEvents();
        return !closing_;
    });
    file.close();
    if (!result.StatusLine.isEmpty())
        view_.AppendLog(result.StatusLine);
    if (!result.Ok) {
        // A rejected or incomplete file is removed at once, so no partial installer remains to be
        // started.
        QFile::remove(TargetFile);
        if (!closing_)
            failTransfer(result.Error);
        return false;
    }
    showProgress(result.Received);
    TransferDone = true;
    view_.SetStatusText(kFinished);
    view_.AppendLog(kFinished);
    wait(100);
    return true;
}

bool TUpdraftController::VerifyInstaller()
{
    const TSignatureResult signature = GetSignature(DownloadUrl + QStringLiteral(".p7s"), connection_);
    const platform::SignatureCheck check =
        signature.Ok ? platform::verifyCodeSignature(TargetFile, signature.Signature,
                                                     {ctx_.Settings.CaFile, ctx_.Settings.PublisherSubject,
                                                      ctx_.Settings.CrlFile})
                     : platform::SignatureCheck{false, signature.Error};
    // Any failure, whether in fetching or in checking, removes the downloaded file.
    if (!check.valid) {
        QFile::remove(TargetFile);
        view_.AppendLog(check.reason);
        tell(MessageKind::Error, kSignatureFailed + QStringLiteral("\r\n") + check.reason);
        return false;
    }
    return true;
}

bool TUpdraftController::startInstaller()
{
    // The owner-execute bit is added only now, after the signature has been checked.
    const bool runnable = QFile::setPermissions(TargetFile, kRunnableFile);
    const platform::StartResult result =
        runnable && ctx_.StartProgram ? ctx_.StartProgram(TargetFile) : platform::StartResult{};
    if (!result.started) {
        view_.AppendLog(result.error);
        tell(MessageKind::Error, kStartFailed);
    }
    return result.started;
}

void TUpdraftController::btnStopClick()
{
    StopRequested = true;
}

void TUpdraftController::btnStartClick()
{
    view_.AppendLog(QStringLiteral("Start-----"));
    try {
        if (TargetFile.isEmpty() && !prepareFolder())
            return;
        DownloadFile();
    } catch (const std::exception &e) {
        const QString text = ErrorMessageOf(e);
        tell(MessageKind::Error, text);
        view_.AppendLog(text);
        view_.SetCloseVisible(true);
    }
}

void TUpdraftController::FormClose()
{
    // Also sets StopRequested, so a pending wait or a download not yet begun stops as well.
    closing_ = true;
    StopRequested = true;
}
