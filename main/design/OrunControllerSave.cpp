// The save of the part in hand: the part taken from the page, its short code
// fetched from the server or queued for a FAX request, the part file written.
#include "main/design/OrunController.h"

#include "main/design/OrunPrices.h"
#include "shared/orders/NaviTanQueue.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

const QString kPartInfoFailed = QStringLiteral("設計情報の取得に失敗しました");
const QString kShortCodeFailed = QStringLiteral(
    "ノヴァリ発注桁数上限の７４桁、または\r\nプロフィールで設定された自動短縮桁数を超えました。\r\n\r\n"
    "ナビ短コード（短縮型式）の発行のためサーバーに接続しましたが、\r\n"
    "接続またはログインに失敗したか、キャンセル操作が行われました。\r\n"
    "接続環境をお確かめの上、再度保存操作をお願いいたします。\r\n\r\n"
    "＊ファイルの保存先の指定や発注などの操作は、\r\n　ナビ短コードの発行後に行う事が出来るようになります。");
const QString kShortCodeQueued = QStringLiteral(
    "ノヴァリ発注桁数上限の７４桁、または\r\nプロフィールで設定された自動短縮桁数を超えましたが、\r\n"
    "Ｗｅｂ非接続のためナビ短コード（短縮型式）の発行が出来ませんでしたので\r\n"
    "この部品はシステム内に仮保存されました。\r\n\r\n"
    "メインメニューの「ナビ短コードＦＡＸ依頼」より依頼用紙を出力し\r\n"
    "ＦＡＸにてノヴァリ受付デスクへご依頼ください。\r\n\r\n"
    "＊ファイルの保存先の指定や発注などの操作は、\r\n　ナビ短コードの発行後に行う事が出来るようになります。");
} // namespace

// A short code is needed when the order code is longer than the 74-character ordering limit or
// longer than the profile's automatic shortening length. For example, an 80-character code always
// needs one, and a 40-character code needs one when naviTanKeta is 30.
bool TOrunController::NeedsShortCode(const QString &orderCode, int naviTanKeta)
{
    return orderCode.size() > 74 || orderCode.size() > naviTanKeta;
}

// True when both the order code and the catalogue code equal those of SavedPart, the part last
// saved or read. The save and the order screen use this to tell whether the codes changed since
// then.
bool TOrunController::HasSavedCodes() const
{
    return CurrentPart.sinacd.text() == SavedPart.sinacd.text() &&
           CurrentPart.catalogcd.text() == SavedPart.catalogcd.text();
}

QString TOrunController::ProposedFileName(const QString &code, const QString &suffix)
{
    // A "/" would make the name a path below the chosen folder.
    QString name = code;
    // U+FF0F is the full-width solidus, so "AB/12" becomes "AB／12" and stays a single file name.
    name.replace(u'/', QChar(0xFF0F));
    return name + suffix;
}

// Runs saveSteps with the result buttons disabled and the busy state held. An exception is shown
// only while the screen still exists. The QPointer and Alive checks matter because saveSteps
// waits, shows dialogs and calls the server, and the screen can be destroyed during any of these;
// after that nothing may touch it.
void TOrunController::btnSaveNewClick()
{
    QPointer<TOrunController> self(this);
    FSaveClick = true;
    EnableResultButtons(false);
    {
        // The busy guard ends with this block, before the buttons are re-enabled.
        const std::shared_ptr<void> busy = BeginBusy();
        try {
            saveSteps();
        } catch (const std::exception &e) {
            if (self && Alive())
                Tell(MessageKind::Error, ErrorMessageOf(e));
        }
    }
    if (!self || !Alive())
        return;
    EnableResultButtons(true);
    // The timer is stopped and the panel colours reset after every attempt that leaves the screen
    // alive, whether or not the part was saved.
    timer1_.stop();
    ResetPanelColors();
}

void TOrunController::saveSteps()
{
    QPointer<TOrunController> self(this);
    const auto gone = [&] { return !self || !Alive(); };
    const std::unique_ptr<TOrunXML> handler = NewHandler();
    QString response;

    brixo::TOrunParts p = CurrentPart;
    std::optional<char> addOnStatus;
    // The type "1" request is made only for a part allowed add-on machining. Its check status is
    // remembered and later overrides the status from the type "4" request.
    if (IsKapa1Allowed(p.sinacd.text()) && handler->RequestPartsInfo(p, QStringLiteral("1"), response) == 0)
        addOnStatus = p.checkstatus.ch();
    if (gone())
        return;
    // p is copied again from CurrentPart, so the type "4" request starts from the part in hand and
    // not from what the first request wrote into p.
    p = CurrentPart;
    const int got = handler->RequestPartsInfo(p, QStringLiteral("4"), response);
    if (gone())
        return;
    if (got != 0) {
        Tell(MessageKind::Error, kPartInfoFailed);
        return;
    }
    p.Kapa1Flag.set(IsKapa1Allowed(p.sinacd.text()) ? 1 : 0);
    if (addOnStatus)
        p.checkstatus.setCh(*addOnStatus);

    // Going by the messages, status '0' means the check has not been run and '2' means the design
    // is out of standard. The first stops the save; the second asks for confirmation.
    if (p.checkstatus.ch() == '0') {
        Tell(MessageKind::Warning, QStringLiteral("保存する前に、[チェック実行]ボタンをクリックしてください"));
        return;
    }
    if (p.checkstatus.ch() == '2') {
        const MessageAnswer answer =
            Tell(MessageKind::Warning,
                 QStringLiteral("設計中の商品は、現在「規格外」となっています。このまま保存しますか？"),
                 MessageButtons::YesCancel);
        if (gone() || answer != MessageAnswer::Yes)
            return;
    }

    // The title fields, system version and file version are stamped before the copy becomes
    // CurrentPart.
    StoreTitleFields(p);
    p.SysVersionNo.set(std::uint16_t(Status() ? Status()->GetSysVersionNo() : 0));
    FileImage.Version.set(kFileVersion);
    // Prices got before the code changed are another part's: saved, they
    // would count as this part's price and no batch would price it again.
    orunprices::KeepOwnPrices(p, PricedCodes);

    // hadShortCode is read before any new code is issued. Four cases follow. With a short code
    // that is still needed, it is reissued only if the codes changed since the last save. With a
    // short code no longer needed, it is cleared if the codes changed. Without a short code but
    // needing one, one is issued online or the request is queued offline. In the remaining case
    // the file is written as it is.
    const bool needs = NeedsShortCode(p.sinacd.text(), naviTanKeta());
    const bool hadShortCode = !p.NaviTanCode.empty();
    // CurrentPart and PricedCodes are updated before the short-code branches, so any early return
    // still leaves the checked part in hand.
    CurrentPart = p;
    PricedCodes = orunprices::CodesOf(p);
    if (hadShortCode && needs) {
        if (!HasSavedCodes()) {
            Tell(MessageKind::Information, QStringLiteral("ナビ短コード発行済みの部品ですが、違う商品コードに変更されました。"
                                                          "\r\n新しいナビ短コードを発行します"));
            if (gone())
                return;
            view_.SetShortCode(QString());
            const QString code = IssueShortCode();
            if (gone())
                return;
            // If the reissue fails, the part loses its short code and drops back to status '0', so
            // it must be checked again before the next save.
            if (code.isEmpty()) {
                CurrentPart.NaviTanCode.setText(QString());
                CurrentPart.checkstatus.setCh('0');
                view_.SetShortCodeVisible(false);
                Tell(MessageKind::Warning, kShortCodeFailed);
                return;
            }
            CurrentPart.NaviTanCode.setText(code);
            ShowShortCode(code);
        }
    } else if (hadShortCode) {
        if (!HasSavedCodes()) {
            CurrentPart.NaviTanCode.setText(QString());
            ShowShortCode(QString());
        }
    } else if (needs) {
        // Offline, the request is queued and the method returns without writing the file.
        if (!CheckInternet()) {
            if (gone())
                return;
            view_.SetShortCodeVisible(false);
            // The user hears that the part was kept only when its row is in
            // the queue.
            if (QueueOfflineShortCodeRequest(CurrentPart) == 1 && !gone())
                Tell(MessageKind::Warning, kShortCodeQueued);
            return;
        }
        const QString code = IssueShortCode();
        if (gone())
            return;
        if (code.isEmpty()) {
            Tell(MessageKind::Warning, kShortCodeFailed);
            return;
        }
        CurrentPart.NaviTanCode.setText(code);
        ShowShortCode(code);
    }

    // The file image always holds exactly this one part.
    FileImage.PartCount.set(1);
    FileImage.Parts.assign(1, CurrentPart);
    brixo::TBrixoNVF nvf(PartFiles());
    nvf.SetFileData(FileImage);
    const QString shortCode = CurrentPart.NaviTanCode.text();
    // The proposed name is the short code when there is one, otherwise the order code, each with
    // ".nvf".
    const QString name =
        ProposedFileName(shortCode.isEmpty() ? CurrentPart.sinacd.text() : shortCode, QStringLiteral(".nvf"));
    QString savedPath;
    const bool saved = nvf.SaveWithDialog(name, savedPath, true);
    if (gone())
        return;
    // An error is shown only when the saver gives text. Either way, a failed save marks the part
    // as not loaded.
    if (!saved) {
        PartLoaded = false;
        if (!nvf.ErrorText.isEmpty())
            Tell(MessageKind::Error, nvf.ErrorText);
        return;
    }
    // Only a successful save clears the form's modified flag and records SavedPart, which later
    // HasSavedCodes checks compare against.
    view_.SetFilePath(savedPath);
    view_.ShowHint(TOrunHintTarget::FilePath, QStringLiteral("部品をこの場所に保存しました"));
    form_->Modified = false;
    PartLoaded = true;
    SavedPart = CurrentPart;
}

// Returns the new short code, or an empty string on any failure: offline, Wait(200) reporting
// false, a failed login, or a nonzero server result. On success CurrentPart is replaced by the
// part the server sent back.
QString TOrunController::IssueShortCode()
{
    QPointer<TOrunController> self(this);
    const auto gone = [&] { return !self || !Alive(); };
    QString shortCode;
    const bool online = CheckInternet();
    if (gone())
        return shortCode;
    if (!online) {
        Tell(MessageKind::Error, QStringLiteral("「ナビ短コード発行」でインターネットに接続できませんでした。"));
        return shortCode;
    }
    view_.NavigateCalcBrowser(ControlPageUrl());
    if (!Wait(200))
        return shortCode;
    const bool loggedIn = Login();
    if (gone() || !loggedIn)
        return shortCode;

    // A request of one file holding one part is built from CurrentPart. Its creation stamp has
    // twelve digits, two each for year, month, day, hour, minute and second.
    brixo::TOrunFILERec files(1);
    files.front().PartCount.set(1);
    files.front().Parts.assign(1, CurrentPart);
    files.front().Parts.front().CreatedStamp.setText(Clock().now().toString(QStringLiteral("yyMMddHHmmss")));

    view_.SetFormEnabled(false);
    std::unique_ptr<IZorDBMan> manager;
    QString msg;
    int result = -1;
    {
        const platform::BusyCursor cursor;
        manager = NewDBMan();
        // ShortCodeManager points at the running manager while the server call runs and is reset
        // to null afterwards.
        ShortCodeManager = manager.get();
        manager->BindBrowser(view_.CalcBrowser());
        manager->SetLogMemo(&view_.ServerLog());
        manager->WriteLog(QStringLiteral("スタート：-----------------------------"));
        // An exception from the server call becomes the message shown, and result stays -1.
        try {
            result = manager->NaviTanAtWeb(files, msg);
        } catch (const std::exception &e) {
            msg = ErrorMessageOf(e);
        }
    }
    // If the screen went away, this returns at once without touching the view or any member.
    if (gone())
        return QString();
    if (result != 0) {
        Tell(MessageKind::Warning, msg);
    } else {
        shortCode = files.front().Parts.front().NaviTanCode.text();
        CurrentPart = files.front().Parts.front();
    }
    if (gone())
        return QString();
    manager->WriteLog(QStringLiteral("エンド：-----------------------------"));
    ShortCodeManager = nullptr;
    manager.reset();
    view_.SetFormEnabled(true);
    return shortCode;
}

// Returns 1 only when the request was queued in the short-code ini. A missing ini or any other
// outcome is reported as an error and returns 0.
int TOrunController::QueueOfflineShortCodeRequest(const brixo::TOrunParts &part)
{
    const platform::BusyCursor cursor;
    platform::IniFile *ini = NaviTanIni();
    if (!ini) {
        Tell(MessageKind::Error, QStringLiteral("シーケンスデータSEQが不正です"));
        return 0;
    }
    const navitan::TShortCodeQueueOutcome outcome = navitan::QueueShortCodeRequest(*ini, part);
    if (outcome.Result == navitan::TShortCodeQueueResult::Queued)
        return 1;
    Tell(MessageKind::Error, outcome.Message);
    return 0;
}
