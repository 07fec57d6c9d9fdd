/*
 * Drives the wait as a chain of single-shot steps: showing opens the designer, a later step checks
 * that its browser started, then after a first wait the title is polled until it carries the saved
 * marker, stays empty, or the search limit passes. Every step goes through schedule, which stamps
 * it with generation_, so dropSteps on stop or destroy turns pending steps into no-ops. A saved
 * design closes the designer, then is downloaded and written as a part file. Each ending enables
 * the close button, which closeEvent needs.
 */
#include "kapa1man/Kapa1ManController.h"

#include "platform/IniFile.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/SettingsKeys.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommText.h"
#include "shared/text/NewFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace kapa1mancontroller {

// Logged when watching starts and again every kLogEveryTicks polls.
const QString kWaiting = QStringLiteral("カバワン部品保存まで待機中");

// Where the saved design can still be found when the program could not
// take it.
QString customerSiteHint(const QString &site)
{
    return QStringLiteral("「部品保存」したデータはWebサイトに保存されていますので\r\n") + site +
           QStringLiteral(" の「登録部品管理」メニューよりご確認ください。");
}

} // namespace kapa1mancontroller

TKapa1ManController::TKapa1ManController(TKapa1ManContext context, TKapa1ManView &view, QObject *parent)
    : QObject(parent), ctx_(std::move(context)), view_(view)
{
}

std::optional<TKapa1ManArguments> TKapa1ManController::ParseArguments(const QStringList &arguments)
{
    // Arguments past the fourth are ignored; fewer than four reject the whole list.
    if (arguments.size() < 4)
        return std::nullopt;
    TKapa1ManArguments a;
    bool ok = false;
    a.CallerHandle = arguments[0].toLongLong(&ok);
    // The caller handle must pass IsAsciiDigits, convert to a 64-bit integer and be non-zero; the
    // catalogue code at index 2 is taken as it is, even when empty.
    if (!IsAsciiDigits(arguments[0]) || !ok || a.CallerHandle == 0)
        return std::nullopt;
    a.OrderKey = arguments[1];
    if (a.OrderKey.isEmpty())
        return std::nullopt;
    a.CatalogCode = arguments[2];
    // Only the exact strings "1" and "0" pass; "true" or " 1" reject the arguments.
    if (arguments[3] != u"1" && arguments[3] != u"0")
        return std::nullopt;
    a.UseHttps = arguments[3] == u"1";
    return a;
}

QString TKapa1ManController::DesignerAddress(const QString &host, bool https, const QString &orderKey)
{
    // The order key is percent-encoded so characters such as & or = cannot split the query: key
    // "A&B" gives ORDER=A%26B.
    return (https ? QStringLiteral("https://") : QStringLiteral("http://")) + host +
           QStringLiteral("/kapa1/brixo-login.php?PAGEID=%1&ORDER=%2")
               .arg(QStringLiteral("27"), QString::fromLatin1(QUrl::toPercentEncoding(orderKey)));
}

platform::UserInterface &TKapa1ManController::ui() const
{
    // Without an injected interface, messages go to the process-wide current one.
    return ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current();
}

MessageAnswer TKapa1ManController::tell(MessageKind kind, const QString &text, MessageButtons buttons)
{
    platform::MessageRequest request;
    request.kind = kind;
    request.text = text;
    request.buttons = buttons;
    return ui().showMessage(request);
}

void TKapa1ManController::schedule(int milliseconds, std::function<void()> step)
{
    // The generation is captured when the step is asked for; if dropSteps runs before the step
    // fires, the counts differ and the step is skipped.
    const quint64 asked = generation_;
    auto guarded = [this, asked, step = std::move(step)] {
        if (generation_ == asked)
            step();
    };
    // An injected Schedule lets tests run steps without real timers; otherwise QTimer with this as
    // context also skips the step if the controller is deleted first.
    if (ctx_.Schedule)
        ctx_.Schedule(milliseconds, std::move(guarded));
    else
        QTimer::singleShot(milliseconds, this, std::move(guarded));
}

void TKapa1ManController::dropSteps()
{
    ++generation_;
}

void TKapa1ManController::setCloseEnabled(bool enabled)
{
    // This flag is what FormCloseQuery answers, so the window refuses to close until it is set.
    closeEnabled_ = enabled;
    view_.SetCloseEnabled(enabled);
}

void TKapa1ManController::WriteLog(const QString &text)
{
    // An injected clock makes log stamps predictable; otherwise the system clock is read.
    const QDateTime now = (ctx_.Clock ? *ctx_.Clock : TClock::system()).now();
    view_.AppendLog(QStringLiteral("[") + now.toString(QStringLiteral("yy/MM/dd HH:mm:ss")) + QStringLiteral("] ") +
                    text);
}

bool TKapa1ManController::FormCreate()
{
    // Counters and buttons are reset before parsing, so even a rejected argument list leaves close
    // disabled; the window then counts as not created and FormShow never runs.
    PollCount = 0;
    SearchCount = 0;
    DesignerUrl.clear();
    setCloseEnabled(false);
    view_.SetStopEnabled(true);
    const auto args = ParseArguments(ctx_.Arguments);
    if (!args)
        return false;
    args_ = *args;
    // The saved window place is restored only once the arguments are accepted.
    LoadWindowPos();
    return true;
}

void TKapa1ManController::FormShow()
{
    view_.SetTitleFlashing(true);
    // The designer opens StartMs (100 ms by default) after the window is shown.
    schedule(ctx_.Timings.StartMs, [this] { Timer2Timer(); });
}

void TKapa1ManController::FormDestroy()
{
    // Pending steps are dropped before the place is saved, so no poll reaches the view while it
    // closes.
    dropSteps();
    SaveWindowPos();
}

void TKapa1ManController::Timer2Timer()
{
    // When opening failed the window is already closing and no further step is scheduled.
    if (OpenDesignerPage())
        schedule(ctx_.Timings.BrowserStartMs, [this] { browserStarted(); });
}

bool TKapa1ManController::OpenDesignerPage()
{
    if (args_.OrderKey.isEmpty())
        return false;
    // A password goes to the designer: plain http only for a test host.
    const bool https = !(ctx_.DebugMode && !args_.UseHttps);
    DesignerUrl = DesignerAddress(ctx_.DebugMode ? ctx_.DesignerTestHost : ctx_.DesignerHost, https, args_.OrderKey);
    WriteLog(QStringLiteral("URL=") + DesignerUrl);
    // StrictMode gives an invalid QUrl for a malformed address, which TKapa1Designer::Open
    // refuses; a missing designer takes the same error path.
    if (!ctx_.Designer || !ctx_.Designer->Open(QUrl::fromEncoded(DesignerUrl.toLatin1(), QUrl::StrictMode))) {
        tell(MessageKind::Error, QStringLiteral("ブラウザの起動に失敗しました"));
        // Close is enabled before CloseWindow, otherwise closeEvent would ignore the request.
        setCloseEnabled(true);
        view_.CloseWindow();
        return false;
    }
    return true;
}

void TKapa1ManController::browserStarted()
{
    // Read BrowserStartMs after opening: the render process ending before any load counts as a
    // failed start.
    if (ctx_.Designer->StartFailed()) {
        tell(MessageKind::Error, QStringLiteral("ブラウザの起動に失敗しました"));
        setCloseEnabled(true);
        view_.CloseWindow();
        return;
    }
    WriteLog(kapa1mancontroller::kWaiting);
    // Two nested steps, FirstWaitMs then PollMs, come before the first poll: with the defaults the
    // title is first read 11 seconds after this check.
    schedule(ctx_.Timings.FirstWaitMs, [this] { schedule(ctx_.Timings.PollMs, [this] { Timer1Timer(); }); });
}

void TKapa1ManController::giveUp(const QString &text, MessageKind kind)
{
    tell(kind, text);
    WriteLog(text);
    // giveUp schedules nothing, so the chain of steps ends here.
    view_.SetStopEnabled(false);
    setCloseEnabled(true);
}

void TKapa1ManController::Timer1Timer()
{
    // PollCount grows on every tick, loaded or not, and only paces the waiting log line.
    ++PollCount;
    try {
        if (ctx_.Designer->Loaded()) {
            const QString title = ctx_.Designer->Title();
            // An empty title is not final at once: it is read again after RecheckMs, and only a
            // second empty reading gives up.
            if (title.isEmpty())
                schedule(ctx_.Timings.RecheckMs, [this] { watchTitle(ctx_.Designer->Title(), true); });
            else
                watchTitle(title, false);
            return;
        }
        // Before the first load the tick retries kMaxSearches (20) times; the 21st unloaded tick
        // gives up, about 20 seconds on with the default PollMs.
        if (++SearchCount <= kMaxSearches) {
            schedule(ctx_.Timings.PollMs, [this] { Timer1Timer(); });
            return;
        }
        giveUp(QStringLiteral("起動したブラウザが見つかりません。処理を中止しました"), MessageKind::Error);
    } catch (const std::exception &e) {
        setCloseEnabled(true);
        tell(MessageKind::Error, ErrorMessageOf(e));
    }
}

void TKapa1ManController::watchTitle(const QString &title, bool rechecked)
{
    if (title.isEmpty() && rechecked) {
        giveUp(QStringLiteral("ブラウザのウインドウが見つかりません。処理を中止しました。\r\n"
                              "追加工カパワンで設計途中の場合、") +
                   kapa1mancontroller::customerSiteHint(ctx_.CustomerSite),
               MessageKind::Error);
        return;
    }
    // A substring match: the marker anywhere in the title counts as saved.
    if (title.contains(QString::fromUtf8(kSavedMarker))) {
        designSaved();
        return;
    }
    // With PollMs 1000 and kLogEveryTicks 15, the waiting line is logged at PollCount 15, 30, 45,
    // about every 15 seconds.
    if (PollCount % kLogEveryTicks == 0)
        WriteLog(kapa1mancontroller::kWaiting);
    schedule(ctx_.Timings.PollMs, [this] { Timer1Timer(); });
}

void TKapa1ManController::CloseBrowserWindow(std::function<void()> then)
{
    // The close is a guarded step after CloseWaitMs, so a stop before it fires cancels both the
    // close and what follows.
    schedule(ctx_.Timings.CloseWaitMs, [this, then = std::move(then)] {
        ctx_.Designer->Close();
        then();
    });
}

void TKapa1ManController::designSaved()
{
    CloseBrowserWindow([this] { download(); });
}

void TKapa1ManController::download()
{
    try {
        tell(MessageKind::Information, QStringLiteral("追加工カパワンの部品保存が完了しました。\r\n"
                                                      "これから保存された部品データをダウンロードします。"));
        WriteLog(QStringLiteral("ダウンロード中です。しばらくお待ち下さい..."));
        QString path;
        bool saved = false;
        {
            // The busy cursor is scoped to the download alone and is gone before any message box
            // that follows.
            platform::BusyCursor busy;
            saved = DownloadDesign(path);
        }
        if (!saved) {
            // The failure's own text was already logged and shown inside DownloadDesign; this adds
            // where the saved design can still be found.
            giveUp(QStringLiteral("追加工カパワンデータの取得に失敗しました。\r\nお手数ですが、追加工カパワンで") +
                       kapa1mancontroller::customerSiteHint(ctx_.CustomerSite),
                   MessageKind::Information);
            return;
        }
        const QString text =
            QStringLiteral("追加工カパワンデータを保存しました:\r\n") + path +
            QStringLiteral("\r\n*** ご注意 ***\r\n「部品設計」画面から追加工カパワンを呼び出している場合\r\n"
                           "追加工カパワンの図面は、「設計変更・追加工カパワン」の画面で確認してください\r\n"
                           "「部品設計」画面では、追加工カパワンの図面は表示できません");
        tell(MessageKind::Information, text);
        WriteLog(text);
        setCloseEnabled(true);
        view_.CloseWindow();
    } catch (const std::exception &e) {
        setCloseEnabled(true);
        tell(MessageKind::Error, ErrorMessageOf(e));
    }
}

bool TKapa1ManController::DownloadDesign(QString &SavedPath)
{
    SavedPath.clear();
    try {
        brixo::TOrunFILE file;
        // One part slot is made ready here; Parts.front() below reads the order code from it.
        file.Parts.resize(1);
        QString msg;
        // A fresh manager for each download; no factory or a null result is reported as no server
        // connection through the catch below.
        const std::unique_ptr<IZorDBMan> manager = ctx_.NewDBMan ? ctx_.NewDBMan() : nullptr;
        if (!manager)
            throw TBrixoError(QStringLiteral("サーバーに接続されていません"));
        // Any result other than 1 is a failure whose text the manager put in msg; nothing is
        // written.
        if (manager->GetKapa1Parts(args_.OrderKey, args_.CatalogCode, msg, file) != 1) {
            WriteLog(msg);
            tell(MessageKind::Error, msg);
            return false;
        }
        WriteLog(QStringLiteral("追加工カパワンデータを取得しました"));

        const QString folder = QDir::cleanPath(ctx_.PartFolder);
        // A missing part folder is created with its parents; failing that throws to the catch.
        if (!QFileInfo(folder).isDir()) {
            if (!QDir().mkpath(folder))
                throw TBrixoError(QStringLiteral("保存先のフォルダを作成できません：") + folder);
            WriteLog(QStringLiteral("デフォルトの保存先が無いので作成しました：") + folder);
        }
        // The order code comes from the server: it names the file only as
        // data, and an existing part file is never overwritten.
        const QString name = brixo::FileNameFromData(file.Parts.front().sinacd.text()) + QStringLiteral(".nvf");
        const QDateTime now = (ctx_.Clock ? *ctx_.Clock : TClock::system()).now();
        const QString stamped = now.toString(QStringLiteral("yyMMddHHmmss_")) + name;
        const QString path = brixo::FreeFilePath(folder, name, stamped);
        // A rename is detected only by comparing the chosen file name with the plain one.
        if (QFileInfo(path).fileName() != name)
            WriteLog(QStringLiteral("同名ありファイル名変更：") + path);
        brixo::TBrixoNVF nvf(ctx_.PartFiles);
        nvf.WriteFile(path, file);
        SavedPath = path;
        return true;
    } catch (const std::exception &e) {
        // Every exception, the two thrown above included, is logged, shown and returned as false
        // with SavedPath left empty.
        const QString text = ErrorMessageOf(e);
        WriteLog(text);
        tell(MessageKind::Error, text);
        return false;
    }
}

void TKapa1ManController::btnStopClick()
{
    // Steps are dropped first, so a pending poll cannot see the saved title and start a download
    // after the user stopped.
    dropSteps();
    view_.SetTitleFlashing(false);
    setCloseEnabled(true);
    view_.SetStopEnabled(false);
    const auto finish = [this] {
        tell(MessageKind::Warning, QStringLiteral("待機を中止しました。設計中の部品のダウンロードは、\r\n"
                                                  "Webサイト側のエクスポート機能を使ってください"));
        view_.CloseWindow();
    };
    // The confirmation is asked only when the designer is known, loaded once and still titled;
    // otherwise the warning shows at once and the designer is left as it is.
    const bool known = ctx_.Designer && ctx_.Designer->Loaded() && !ctx_.Designer->Title().isEmpty();
    // Yes closes the designer after CloseWaitMs, then warns and closes this window; No leaves the
    // designer open and goes straight to the warning.
    if (known && tell(MessageKind::Confirmation, QStringLiteral("追加工カパワンの画面を閉じます。よろしいですか？"),
                      MessageButtons::YesNo) == MessageAnswer::Yes)
        CloseBrowserWindow(finish);
    else
        finish();
}

void TKapa1ManController::btnCloseClick()
{
    view_.CloseWindow();
}

void TKapa1ManController::LoadWindowPos()
{
    if (!ctx_.Ini)
        return;
    const platform::IniFile &ini = *ctx_.Ini;
    view_.SetPlace(QRect(settings::read(ini, settings::Kapa1ManLeft), settings::read(ini, settings::Kapa1ManTop),
                         settings::read(ini, settings::Kapa1ManWidth), settings::read(ini, settings::Kapa1ManHeight)));
}

void TKapa1ManController::SaveWindowPos()
{
    // A maximized window's place is not written, so the last normal place stays in the file.
    if (!ctx_.Ini || view_.IsMaximized())
        return;
    const QRect place = view_.Place();
    try {
        settings::write(*ctx_.Ini, settings::Kapa1ManTop, place.top());
        settings::write(*ctx_.Ini, settings::Kapa1ManLeft, place.left());
        settings::write(*ctx_.Ini, settings::Kapa1ManWidth, place.width());
        settings::write(*ctx_.Ini, settings::Kapa1ManHeight, place.height());
    } catch (const std::exception &e) {
        // The program is ending: the place is lost, nothing else.
        tell(MessageKind::Error, ErrorMessageOf(e));
    }
}
