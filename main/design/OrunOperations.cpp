/*
 * Carries out the design screen's button operations for a TOrunController: price calculation and
 * the price sheet, drawing print, DXF export, starting the add-on machining manager, the special
 * estimate and order screens, reading a saved part, and maintenance tools. Most operations first
 * ask the page for the part through partsInfo with their own type id, then branch on its check
 * status. Every step after a wait, dialog or server call checks alive(), because the screen can be
 * destroyed meanwhile; tell() then answers as though closed. Results pass between operations
 * through the controller's CurrentPart, SavedPart, PricedCodes and PendingFilePath.
 */
#include "main/design/OrunOperations.h"

#include "main/design/OrunOperationSteps.h"
#include "main/design/OrunPrices.h"

#include "platform/IniFile.h"
#include "shared/catalogue/BrixoCalcMan.h"
#include "shared/drawing/DrawingWindow.h"
#include "shared/drawing/QexJobs.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/records/BrixoDXF.h"
#include "shared/records/BrixoNVF.h"
#include "shared/records/CommParts.h"
#include "shared/status/CommData.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

const QString kPartsInfoFailed = QStringLiteral("設計情報の取得に失敗しました");
const QString kCodeInputFailed = QStringLiteral("入力に失敗しました:ORUN_CodeInput");

char checkStatus(const brixo::TOrunParts &part)
{
    return part.checkstatus.ch();
}

// The text of a part file that could not be read.
QString readFailure(const brixo::TBrixoNVF &nvf, const QString &path)
{
    // The saver's own error text is used when it has one; otherwise a generic message with the
    // path is shown.
    return nvf.ErrorText.isEmpty() ? QStringLiteral("部品ファイル情報の取得に失敗しました\r\n") + path : nvf.ErrorText;
}

} // namespace

// Keeps a pointer to the screen and a reference to the view, so the view must outlive this object.
TOrunOperations::TOrunOperations(TOrunController &screen, TOrunOperationsView &view, TOrunOperationsContext context)
    : screen_(&screen), view_(view), ctx_(std::move(context))
{
}

// Helpers ---------------------------------------------------------------------

MessageAnswer TOrunOperations::tell(MessageKind kind, const QString &text, MessageButtons buttons) const
{
    // A screen that went during a wait asks nothing more.
    if (!alive())
        return platform::closeAnswer(buttons);
    return screen().Tell(kind, text, buttons);
}

void TOrunOperations::showError(const std::exception &e) const
{
    tell(MessageKind::Error, ErrorMessageOf(e));
}

QString TOrunOperations::brixodbDir() const
{
    return QDir(screen().ProgramFolder()).filePath(QStringLiteral("brixodb"));
}

// A new handler is made for each request and then dropped. The handler writes the page's answer
// into part, only a zero return counts as an answer, and the response text is discarded.
bool TOrunOperations::partsInfo(brixo::TOrunParts &part, const QString &typeId) const
{
    QString response;
    return screen().NewHandler()->RequestPartsInfo(part, typeId, response) == 0;
}

// Says whether a button's target exists. Kapa1 needs an executable Kapa1Man in the program folder,
// and Log also needs debug mode. Buttons not listed are always offered.
bool TOrunOperations::Offered(TOrunButton button) const
{
    switch (button) {
    case TOrunButton::Kikakugai:
        return view_.CanOpenKikakugaiList();
    case TOrunButton::OpenOrder:
        return view_.CanOpenEsteOrder();
    case TOrunButton::Kapa1:
        return QFileInfo(orunops::Kapa1ManProgram(screen().ProgramFolder())).isExecutable();
    case TOrunButton::Settei:
        return view_.HasSettingsForm();
    case TOrunButton::DebugPrice:
        return view_.HasPriceWindow();
    case TOrunButton::Log:
        return view_.HasLogViewer() && screen().DebugMode();
    default:
        return true;
    }
}

// Price -----------------------------------------------------------------------

void TOrunOperations::btnCalcPriceClick()
{
    TOrunController &s = screen();
    // The server log is cleared so that it shows only this run.
    s.View().ServerLog().clear();
    s.EnableResultButtons(false);
    const auto busy = s.BeginBusy();
    try {
        s.WriteWebLog(QStringLiteral("btnCalcPriceClick:オンラインチェック開始"));
        // Offline, the control page is not loaded but the run goes on; KakakuSho then reports the
        // missing connection.
        if (s.CheckInternet()) {
            s.WriteWebLog(QStringLiteral("btnCalcPriceClick:Navigate:ＵＲＬコール"));
            s.View().NavigateCalcBrowser(s.ControlPageUrl());
            if (!s.Wait(ctx_.ControlPageWaitMs))
                return;
        }
        s.WriteWebLog(QStringLiteral("btnCalcPriceClick:オンラインチェック終了"));
        s.WriteWebLog(QStringLiteral("btnCalcPriceClick:ORUN_GetPartsInfo:開始"));
        // The type "0" request updates CurrentPart in place, so the status tested below is the
        // page's.
        const bool answered = partsInfo(s.CurrentPart, QStringLiteral("0"));
        if (!alive())
            return;
        if (!answered) {
            s.WriteWebLog(QStringLiteral("btnCalcPriceClick:") + kPartsInfoFailed);
            tell(MessageKind::Error, kPartsInfoFailed);
        } else if (checkStatus(s.CurrentPart) == '0') {
            tell(MessageKind::Warning, QStringLiteral("先に「チェック実行」ボタンをクリックしてください"));
        } else if (checkStatus(s.CurrentPart) == '2') {
            tell(MessageKind::Warning,
                 QStringLiteral("設計中の商品は、現在「規格外」となっていますので価格計算はできません。"));
        } else {
            s.WriteWebLog(QStringLiteral("btnCalcPriceClick:ORUN_GetPartsInfo:終了"));
            const QString shortCode = s.CurrentPart.NaviTanCode.text();
            // The price is asked for under the short code when the part has one, otherwise under
            // its order code.
            KakakuSho(shortCode.isEmpty() ? s.CurrentPart.sinacd.text() : shortCode);
            if (alive())
                s.WriteWebLog(QStringLiteral("btnCalcPriceClick:KakakuSho:終了"));
        }
    } catch (const std::exception &e) {
        showError(e);
    }
    if (alive())
        s.EnableResultButtons(true);
}

// Returns 1 when the price was calculated and the sheet shown, 0 otherwise. Whatever the outcome,
// while online and with the screen alive, the calculation browser is sent back to the control page
// afterwards.
int TOrunOperations::KakakuSho(const QString &code)
{
    TOrunController &s = screen();
    int result = 0;
    s.WriteWebLog(QStringLiteral("KakakuSho:オンラインチェック"));
    const bool online = s.CheckInternet();
    if (online) {
        // A login the server's pages ask for runs on the calculation browser.
        if (TWorkStatus *status = s.Status())
            status->CalcBrowser = s.View().CalcBrowserObject();
        s.WriteWebLog(QStringLiteral("KakakuSho:CalcAndDispKakaku Start"));
        QString msg;
        // A failure with a message is shown as a warning. An empty message, as with an empty code,
        // shows nothing here.
        if (CalcAndDispKakaku(code, msg) == 0) {
            s.WriteWebLog(QStringLiteral("KakakuSho:CalcAndDispKakaku End"));
            result = 1;
        } else if (!msg.isEmpty() && alive()) {
            tell(MessageKind::Warning, msg);
        }
    } else {
        tell(MessageKind::Error, QStringLiteral("インターネットに接続できませんでした。\r\nこの機能をご利用になるには、"
                                                "インターネットに接続する必要があります。"));
        s.WriteWebLog(QStringLiteral("KakakuSho: not Online End"));
    }
    if (!alive())
        return result;
    s.WriteWebLog(QStringLiteral("KakakuSho:オンラインチェック"));
    if (online) {
        s.WriteWebLog(QStringLiteral("KakakuSho:Navigate:ＵＲＬコール"));
        s.View().NavigateCalcBrowser(s.ControlPageUrl());
    }
    s.WriteWebLog(QStringLiteral("KakakuSho:処理終了！！"));
    return result;
}

// Returns 0 when the sheet was built and shown. Returns -1 for an empty code, a server failure, a
// sheet that failed or a closed screen.
int TOrunOperations::CalcAndDispKakaku(const QString &code, QString &msg)
{
    TOrunController &s = screen();
    if (code.isEmpty())
        return -1;
    brixo::TOrunFILERec files(1);
    brixo::TOrunFILE &file = files.front();
    file.PartCount.set(1);
    // The request carries a copy of CurrentPart whose order code is replaced by code, which may be
    // the short code, plus a fresh twelve-digit creation stamp.
    file.Parts = {s.CurrentPart};
    brixo::TOrunParts &asked = file.Parts.front();
    asked.sinacd.setText(code);
    asked.CreatedStamp.setText(s.Clock().now().toString(QStringLiteral("yyMMddHHmmss")));

    const std::unique_ptr<IZorDBMan> manager = s.NewDBMan();
    manager->BindBrowser(s.View().CalcBrowser());
    // The manager writes to the server log only in debug mode.
    manager->SetLogMemo(s.DebugMode() ? &s.View().ServerLog() : nullptr);
    if (manager->CalcPriceAtWeb(1, files, msg) != 0 || !alive())
        return -1;

    // The part in hand keeps its codes: the server priced it under the short
    // code, which must not become its order code.
    const brixo::TOrunParts &priced = files.front().Parts.front();
    orunprices::TakePrices(priced, s.CurrentPart);
    s.PricedCodes = orunprices::CodesOf(s.CurrentPart);

    brixo::TMakePdfContext pdf;
    pdf.PdfFolder = screencontext::PdfFolderOr(ctx_.PdfFolder);
    pdf.ProgramFolder = s.ProgramFolder();
    pdf.SysVersionNo = s.Status() ? s.Status()->GetSysVersionNo() : 0;
    pdf.Clock = &s.Clock();
    pdf.OpenDocument = s.Context().OpenDocument;
    // The sheet is built from the server's priced copy, so it shows the code the part was priced
    // under, while CurrentPart keeps its own codes.
    brixo::TKakakuPDF sheet(priced, pdf);
    sheet.PriceRemark = manager->PriceRemark();
    sheet.EstimateMessage = manager->EstimateMessage();
    // A sheet that did not show has been told.
    const bool shown = sheet.Build();
    return shown && alive() ? 0 : -1;
}

// Drawing and DXF -------------------------------------------------------------

void TOrunOperations::btnPrintClick()
{
    TOrunController &s = screen();
    // The form stays disabled for the whole print and is re-enabled at the end only if the screen
    // still exists.
    s.View().SetFormEnabled(false);
    const auto busy = s.BeginBusy();
    s.EnableResultButtons(false);
    try {
        brixo::TOrunParts job = s.CurrentPart;
        // A page that does not answer leaves the part as it stands.
        const bool answered = partsInfo(job, QStringLiteral("2"));
        if (!alive())
            return;
        // The page's answer becomes the part in hand, its check status with
        // it; its codes stay the part's own, so that a saved part needs no
        // second save for what only the drawing job changes.
        if (answered) {
            brixo::TOrunParts taken = job;
            taken.sinacd = s.CurrentPart.sinacd;
            taken.catalogcd = s.CurrentPart.catalogcd;
            taken.NaviTanCode = s.CurrentPart.NaviTanCode;
            s.CurrentPart = taken;
        }
        // The title fields are stored into CurrentPart whether or not the page answered.
        s.StoreTitleFields(s.CurrentPart);
        // Only a status from an answered request can block the print; without an answer, the part
        // prints as it stood.
        if (answered && checkStatus(job) == '0') {
            tell(MessageKind::Warning, QStringLiteral("現在「未チェック」状態となっています。先に[チェック実行]ボタン"
                                                      "をクリックしてください。"));
        } else {
            // The drawing carries the short code of the saved part while its
            // order code is unchanged; these changes are the job's only.
            const brixo::TOrunParts &saved = s.SavedPart;
            if (!saved.NaviTanCode.text().isEmpty()) {
                if (job.sinacd.text() != saved.sinacd.text()) {
                    s.View().SetShortCode(QString());
                    job.NaviTanCode.setText(QString());
                    // The order code changed since the save, so the saved short code no longer
                    // fits. The drawing shows the order code as its catalogue code instead.
                    job.catalogcd = job.sinacd;
                } else {
                    job.NaviTanCode = saved.NaviTanCode;
                    job.catalogcd = saved.sinacd;
                }
            }
            // An order code over 74 characters is always printed as its own catalogue code,
            // overriding the saved part's.
            if (job.sinacd.text().size() > 74)
                job.catalogcd = job.sinacd;
            s.StoreTitleFields(job);

            TQexPrintData data;
            brixo::MakeQexPrintData(data, job, s.Status() ? s.Status()->GetSysVersionNo() : 0, brixodbDir());
            std::unique_ptr<IQexDriver> own;
            // A driver from the screen context is used when one is given. Otherwise one is made
            // for this print and freed when the block ends.
            IQexDriver *driver = s.Context().Qex;
            if (!driver) {
                TQexContext qex;
                qex.ProgramFolder = s.ProgramFolder();
                qex.BrixodbDir = brixodbDir();
                own = std::make_unique<TQexInterMan>(qex);
                driver = own.get();
            }
            driver->PrintData() = data;
            // A nonzero result asks whether to force the drawing. A drawing opens only when the
            // driver names a PDF; otherwise its last message is shown as an error.
            const int result = driver->RunPrint(data.SINACD, data.CATALOGNO, false);
            if (!alive())
                return;
            bool go = true;
            if (result != 0)
                go = tell(MessageKind::Warning,
                          QStringLiteral("パラメーターの値に問題があります。\r\n内容：") + driver->LastMessage() +
                              QStringLiteral("\r\n\r\n強制的に図面を作成しますか？\r\n"
                                             "（図面が表示されない場合があります）"),
                          MessageButtons::YesCancel) == MessageAnswer::Yes;
            if (go && alive()) {
                const QString pdf = driver->GetPdfName();
                if (pdf.isEmpty())
                    tell(MessageKind::Error, driver->LastMessage());
                else
                    s.OpenDrawing(pdf, data.SINACD);
            }
        }
    } catch (const std::exception &e) {
        showError(e);
    }
    if (!alive())
        return;
    s.View().SetFormEnabled(true);
    s.EnableResultButtons(true);
}

void TOrunOperations::btnDXFClick()
{
    TOrunController &s = screen();
    // The drawing made for the view would stand beside a DXF of another state.
    brixo::CloseDrawingWindow();
    s.EnableResultButtons(false);
    const auto busy = s.BeginBusy();
    try {
        // Unlike the print, the type "3" request writes into CurrentPart directly.
        const bool answered = partsInfo(s.CurrentPart, QStringLiteral("3"));
        if (!alive())
            return;
        if (!answered) {
            tell(MessageKind::Error, kPartsInfoFailed);
        } else if (checkStatus(s.CurrentPart) == '0') {
            tell(MessageKind::Warning, QStringLiteral("DXF出力の前に、「チェック実行」ボタンをクリックしてください"));
        } else if (checkStatus(s.CurrentPart) != '2' ||
                   tell(MessageKind::Warning,
                        QStringLiteral("設計中の商品は、現在「規格外」となっています。\r\n"
                                       "形状によってはDXFが作成できない場合があります。DXF出力しますか？"),
                        MessageButtons::YesCancel) == MessageAnswer::Yes) {
            // Reached for any status other than '0' and '2', or for '2' once the user confirms.
            makeDxf();
        }
    } catch (const std::exception &e) {
        showError(e);
    }
    if (alive())
        s.EnableResultButtons(true);
}

// Drives the handler as though the page had sent a DXF request. The title block is filled first,
// then the handler runs the parsed request in DXF mode. The file it produces is offered for saving
// under the order code with ".dxf".
void TOrunOperations::makeDxf()
{
    TOrunController &s = screen();
    const auto handler = s.NewHandler();
    s.FillDrawingTitle(handler->PrintData);
    const QString code = s.CurrentPart.sinacd.text();
    // The request goes to the handler as the page would send it, the code
    // escaped and encoded; the page itself takes no part.
    TFlashData request(s.ProgramFolder());
    request.Parse(orunops::DxfRequest(code));
    handler->DxfMode = true;
    handler->SetFlashData(&request);
    const bool done = handler->Execute();
    handler->Data = nullptr;
    if (!alive())
        return;
    // An error text is shown only when Execute failed with one. A failure without text falls
    // through to the missing-file check.
    if (!done && !handler->ErrorText.isEmpty()) {
        tell(MessageKind::Error, handler->ErrorText);
        return;
    }
    if (handler->DxfFile.isEmpty()) {
        // No file came back: the driver's message says why.
        tell(MessageKind::Error, handler->Qex ? handler->Qex->LastMessage() : QStringLiteral("DXF名がありません"));
        return;
    }
    brixo::TBrixoDXF saver(s.PartFiles());
    // A saver error is shown only when saving failed and the saver gave a text.
    if (!saver.SaveAs(handler->DxfFile, TOrunController::ProposedFileName(code, QStringLiteral(".dxf"))) &&
        !saver.ErrorText.isEmpty())
        tell(MessageKind::Error, saver.ErrorText);
}

// Add-on machining ------------------------------------------------------------

void TOrunOperations::btnKapa1Click()
{
    TOrunController &s = screen();
    // Only the add-on button is disabled during this operation; it is re-enabled at the end if the
    // screen still exists.
    s.View().SetButtonEnabled(TOrunButton::Kapa1, false);
    const auto busy = s.BeginBusy();
    try {
        brixo::TOrunParts part = s.CurrentPart;
        const bool answered = partsInfo(part, QStringLiteral("1"));
        if (!alive())
            return;
        if (!answered) {
            tell(MessageKind::Error, kPartsInfoFailed);
        } else if (checkStatus(part) == '0') {
            tell(MessageKind::Warning, QStringLiteral("未チェックのため、[チェック実行]ボタンをクリックしてください"));
        } else if (checkStatus(part) == '2') {
            tell(MessageKind::Warning, QStringLiteral("設計中の商品は、現在「規格外」となっています。\r\n"
                                                      "「規格外」の場合、追加工カパワンはできません。"));
        } else if (checkStatus(part) == '3') {
            tell(MessageKind::Warning,
                 QStringLiteral("ご指定の寸法ではカパワンをご利用いただけません。\r\nお問い合わせください。"));
        } else if (!s.CheckInternet() || !alive()) {
            tell(MessageKind::Error, QStringLiteral("インターネットに接続できませんでした。"));
        } else {
            // As in the save, the title fields and file version are stamped and the checked copy
            // becomes CurrentPart before the member checks.
            s.StoreTitleFields(part);
            s.FileImage.Version.set(TOrunController::kFileVersion);
            s.CurrentPart = part;
            s.View().NavigateCalcBrowser(s.ControlPageUrl());
            const TNowUserInfo *user = s.Status() ? &s.Status()->UserInfo : nullptr;
            // Member type 2, or no status at all, cannot use the add-on. An empty customer number
            // offers to open the member registration instead.
            if (!user || user->MemberType == 2) {
                tell(MessageKind::Error, QStringLiteral("追加工カパワンは、「ＥＣサービスメンバー」又は、"
                                                        "「ＺＯＲ利用登録メンバー」のみご利用可能です。"));
            } else if (user->CST_NO.isEmpty()) {
                if (tell(MessageKind::Error,
                         QStringLiteral("お客様の登録情報が不完全です。再度、「ブリクソ会員登録」を行ってください。\r\n"
                                        "登録画面を起動します。よろしいですか？"),
                         MessageButtons::OkCancel) == MessageAnswer::Ok)
                    view_.OpenMemberRegistration();
            } else if (s.Login() && alive()) {
                const QString program = orunops::Kapa1ManProgram(s.ProgramFolder());
                // The context's window id is passed when set, otherwise this process id. The order
                // code goes as both the key and the catalogue code, with the https flag from the
                // status ini. Status() is non-null here because user came from it.
                const QStringList arguments =
                    orunops::Kapa1ManArguments(ctx_.WindowId ? ctx_.WindowId : QCoreApplication::applicationPid(),
                                               s.CurrentPart.sinacd.text(), s.CurrentPart.sinacd.text(),
                                               s.Status()->Ini.UseHttps);
                // A start function in the context replaces platform::startProgram when one is set.
                const platform::StartResult started = ctx_.StartProgram ? ctx_.StartProgram(program, arguments)
                                                                        : platform::startProgram(program, arguments);
                if (!started.started)
                    tell(MessageKind::Error, QStringLiteral("カパワン起動に失敗しました"));
            }
        }
    } catch (const std::exception &e) {
        showError(e);
    }
    if (alive())
        s.View().SetButtonEnabled(TOrunButton::Kapa1, true);
}

// Special estimate and the estimate and order screen --------------------------

void TOrunOperations::btnKikakugaiClick()
{
    if (!Offered(TOrunButton::Kikakugai))
        return;
    TOrunController &s = screen();
    const auto busy = s.BeginBusy();
    try {
        brixo::TOrunParts part = s.CurrentPart;
        const bool answered = partsInfo(part, QStringLiteral("5"));
        if (!alive())
            return;
        if (!answered) {
            tell(MessageKind::Error, kPartsInfoFailed);
        } else if (s.CurrentPart.sinacd.text() != part.sinacd.text()) {
            tell(MessageKind::Warning,
                 QStringLiteral("直前に設計型式が変更されましたので、再度「チェック実行」してください"));
        } else {
            // The request goes out without the customer's drawing title.
            brixo::UnpackDrawingTitleFields(QString(), part);
            s.Work().OpenKikakugaiList(part.sinacd.text(), part.partsname.text(), part);
            // Opening the list clears the form's modified flag.
            if (alive())
                s.View().Form().Modified = false;
        }
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TOrunOperations::btnOpenOrderClick()
{
    if (!Offered(TOrunButton::OpenOrder))
        return;
    TOrunController &s = screen();
    const auto busy = s.BeginBusy();
    try {
        brixo::TOrunParts part = s.CurrentPart;
        const bool answered = partsInfo(part, QStringLiteral("4"));
        if (!alive())
            return;
        // An unchecked part is marked as not loaded, so ordering needs a fresh check and a save.
        if (answered && checkStatus(part) == '0') {
            s.PartLoaded = false;
            tell(MessageKind::Warning,
                 QStringLiteral("未チェック状態です。先に[チェック実行]ボタンをクリックしてください。"));
            return;
        }
        // Codes changed since the last save also require a save before the order screen can open
        // with the saved file path.
        if (!s.HasSavedCodes())
            s.PartLoaded = false;
        if (s.PartLoaded)
            s.Work().OpenEsteOrder(QString(), s.View().FilePath());
        else
            tell(MessageKind::Warning, QStringLiteral("先に部品保存を行ってください"));
    } catch (const std::exception &e) {
        showError(e);
    }
}

// Reading a saved part --------------------------------------------------------

void TOrunOperations::ReadRecentFile(const QString &path)
{
    // The path is passed through PendingFilePath, which sbtnReadPartsClick reads once and clears.
    screen().PendingFilePath = path;
    sbtnReadPartsClick();
}

void TOrunOperations::sbtnReadPartsClick()
{
    TOrunController &s = screen();
    try {
        if (tell(MessageKind::Confirmation, QStringLiteral("設計途中のデータは破棄されます。部品を読込みますか？"),
                 MessageButtons::YesNo) != MessageAnswer::Yes) {
            // A recent file not read now is not read by the next click either.
            if (alive())
                s.PendingFilePath.clear();
            return;
        }
        brixo::TBrixoNVF nvf(s.PartFiles());
        // With no pending path, the user picks a file, and it is added to the recent list. A
        // pending recent path is loaded directly and not added again.
        if (s.PendingFilePath.isEmpty()) {
            const bool read = nvf.OpenWithDialog();
            if (!alive())
                return;
            if (!read) {
                // A file was chosen but did not read (cancelling chooses none).
                if (!nvf.FileName.isEmpty())
                    tell(MessageKind::Error, readFailure(nvf, nvf.FileName));
                return;
            }
            s.AddRecentFile(nvf.FileName);
            s.View().SetFilePath(nvf.FileName);
        } else {
            const QString path = s.PendingFilePath;
            s.PendingFilePath.clear();
            // A missing or damaged file reaches the page in no form.
            if (!nvf.LoadFromFile(path)) {
                tell(MessageKind::Error, readFailure(nvf, path));
                return;
            }
            s.View().SetFilePath(path);
        }

        brixo::TOrunFILE image;
        nvf.GetFileData(image);
        // Only the file's first part is kept, and the image is cut down to that one part.
        const brixo::TOrunParts part = image.Parts.front();
        image.Parts.resize(1);
        image.PartCount.set(1);
        s.FileImage = image;
        // The stored company is shown as it is, even when empty; no default is filled in.
        s.ShowTitleFields(part, false);

        const auto handler = s.NewHandler();
        s.FSaveClick = true;
        if (!s.Wait(50))
            return;
        // Code takes the part's design code. Only when that is empty is the catalogue code passed
        // as the order code to re-enter.
        s.Code = part.DesignCode.text();
        const QString sinacd = s.Code.isEmpty() ? part.catalogcd.text() : QString();
        // The mode is passed as one character when it is set, otherwise as an empty string.
        const QString mode = part.mode.get() ? QString(QChar::fromLatin1(part.mode.ch())) : QString();
        QString response, message;
        // The texts reach the page as script string literals only.
        const int answer = handler->RequestCodeInput(sinacd, s.Code, response, message, part.inputparts.text(),
                                                     part.stackpanel.text(), part.position.text(), mode);
        if (!alive())
            return;
        // If the page rejects the code, the part stays unloaded and the file path set above is
        // cleared.
        if (answer != 0) {
            s.PartLoaded = false;
            s.View().SetFilePath(QString());
            tell(MessageKind::Error, kCodeInputFailed);
            return;
        }
        // A part without a short code takes down the panel of the one before.
        s.ShowShortCode(part.NaviTanCode.text());
        // Only after the page accepts the code do CurrentPart, SavedPart and PricedCodes take the
        // file's part, so HasSavedCodes holds right after reading.
        s.PartLoaded = true;
        s.CurrentPart = part;
        s.SavedPart = part;
        s.PricedCodes = orunprices::CodesOf(part);
    } catch (const std::exception &e) {
        if (alive())
            s.PendingFilePath.clear();
        showError(e);
    }
}

// Error report, settings, display switch --------------------------------------

void TOrunOperations::sbtnErrOrunClick()
{
    TOrunController &s = screen();
    // The report names the first non-empty code of the part, or else the screen's Code.
    s.ReportError(QStringLiteral("3"), orunops::ErrorReportCode(s.CurrentPart, s.Code));
}

void TOrunOperations::sbtnSetteiClick()
{
    if (!view_.HasSettingsForm())
        return;
    // The top window is closed when the settings form returns true.
    if (view_.ShowSettingsForm(1))
        view_.CloseTopWindow();
}

void TOrunOperations::lbChageDispClick()
{
    // A hook in the context replaces the common data's viewer question when set; with neither,
    // nothing happens.
    if (ctx_.AskPdfViewer)
        ctx_.AskPdfViewer();
    else if (CommDataM)
        CommDataM->AskPdfViewer();
}

void TOrunOperations::Label5DblClick()
{
    // A double click on this label enables the special estimate button.
    screen().View().SetButtonEnabled(TOrunButton::Kikakugai, true);
}

// Maintenance tools -----------------------------------------------------------

bool TOrunOperations::IsMaintenanceCustomer() const
{
    return ::IsMaintenanceCustomer(screen().Status(), ctx_.ControlIni);
}

void TOrunOperations::plInputMouseDown(bool leftButton, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    // Left button with Shift, Alt and Ctrl toggles the maintenance tools, but only for a
    // maintenance customer. Only these three modifiers are masked, so other held modifiers do not
    // prevent it.
    if (!leftButton || (modifiers & chord) != chord || !IsMaintenanceCustomer())
        return;
    TOrunController &s = screen();
    s.DebugShown = !s.DebugShown;
    const bool shown = s.DebugShown;
    view_.ShowMaintenanceTabs(shown);
    // Hiding the tools clears the session log.
    if (!shown)
        s.Session().Log().Clear();
    TOrunView &v = s.View();
    v.SetButtonVisible(TOrunButton::DebugInput, shown);
    v.SetButtonVisible(TOrunButton::WeightCalc, shown);
    v.SetButtonVisible(TOrunButton::DebugPrice, shown && Offered(TOrunButton::DebugPrice));
    // The special estimate button stays visible with the tools hidden whenever it is offered;
    // showing the tools also enables it.
    v.SetButtonVisible(TOrunButton::Kikakugai, shown || Offered(TOrunButton::Kikakugai));
    if (shown)
        v.SetButtonEnabled(TOrunButton::Kikakugai, true);
}

bool TOrunOperations::PageControlChanging() const
{
    return screen().DebugShown;
}

void TOrunOperations::btnDebugInputClick()
{
    TOrunController &s = screen();
    try {
        if (tell(MessageKind::Confirmation, QStringLiteral("設計途中のデータは破棄されます。よろしいですか？"),
                 MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        const std::optional<QString> code =
            view_.InputBox(QStringLiteral("デバッグ入力"), QStringLiteral("PELT- 又は NAVI- で始まるコードを入力"));
        if (!code || code->isEmpty() || !alive())
            return;
        // The entered code resets the screen's state before the page is asked to enter it with
        // mode "1": the timer stops, colours reset, the file path clears, CurrentPart empties and
        // PricedCodes resets.
        s.Code = *code;
        s.Timer1().stop();
        s.ResetPanelColors();
        s.EnableResultButtons(false);
        s.View().SetFilePath(QString());
        s.CurrentPart = brixo::TOrunParts();
        s.PricedCodes.reset();
        s.FSaveClick = true;
        const auto handler = s.NewHandler();
        if (!s.Wait(50))
            return;
        QString response, message;
        if (handler->RequestCodeInput(QString(), *code, response, message, QString(), QString(), QString(),
                                      QStringLiteral("1")) != 0 &&
            alive())
            tell(MessageKind::Error, kCodeInputFailed);
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TOrunOperations::sbtnWeightCalcClick()
{
    try {
        const std::optional<QString> code =
            view_.InputBox(QStringLiteral("重量計算"), QStringLiteral("フル型式を入力"));
        if (!code || code->isEmpty() || !alive())
            return;
        TBrixoWtCalc calc(brixodbDir());
        // The code is upper-cased before the calculation. The text is shown even when the weight
        // is 0, carrying the calculator's error.
        const int grams = calc.CalcWeight(code->toUpper());
        tell(MessageKind::Information, orunops::WeightCheckText(calc, grams));
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TOrunOperations::popCalcPrice(PriceCalcItem item)
{
    TOrunController &s = screen();
    const QString code = s.CurrentPart.sinacd.text();
    // Nothing happens without an order code or a price window.
    if (code.isEmpty() || !view_.HasPriceWindow())
        return;
    try {
        TPriceWindowRequest request;
        request.Code = code;
        request.InternalCode = code;
        // CodeAlone sends no materials. The other items read them from TB_NAME_MATERIAL_M.ini,
        // where a read error is shown as an error, and PerMaterial also sets the per-material
        // mode.
        if (item != PriceCalcItem::CodeAlone)
            request.Materials =
                orunops::MaterialList(QDir(brixodbDir()).filePath(QStringLiteral("TB_NAME_MATERIAL_M.ini")), code);
        request.PerMaterialMode = item == PriceCalcItem::PerMaterial;
        view_.ShowPriceWindow(request);
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TOrunOperations::sbtnLogClick()
{
    if (view_.HasLogViewer())
        view_.ShowLogViewer();
}

void TOrunOperations::btnClearMemoClick()
{
    screen().Session().Log().Clear();
}
