// The special-estimate list's work on one row: the stored drawing or the
// maker's internal print, cancellation, the answered part as a part file,
// the redesign, the drawing replacement and the error report.
#include "main/design/OrunOperationSteps.h"
#include "main/special/KikakugaiListController.h"
#include "main/special/SpecialDrawing.h"
#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "shared/drawing/DrawingWindow.h"
#include "shared/drawing/QexInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/records/CommParts.h"
#include "shared/sql/RemoteSql.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/ErrorReport.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommSystem.h"
#include "shared/text/NewFileNames.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using kikakugai::TListRow;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace kikakugaiactions {

// A text of a field: the first "-"-separated item after the first.
QString secondItem(const QString &code)
{
    // "AB-12-X" gives "12"; a code with no dash gives an empty text.
    return code.section(u'-', 1, 1);
}

// Kind "4" for a TIFF drawing, "2" for any other (a PDF).
QString drawKindOf(const QString &file)
{
    // The suffix is lowered first, so "TIF" and "Tiff" give "4"; a file with no suffix gives "2".
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == u"tif" || suffix == u"tiff" ? QStringLiteral("4") : QStringLiteral("2");
}

QString stamp(const QDateTime &now)
{
    // Used for the temporary drawing names and for the part file's created and updated stamps.
    return platform::FormatDateTime(QStringLiteral("yymmddhhnnss"), now);
}

} // namespace kikakugaiactions

// The pdfs folder under the user folder is made on each call so the following write has somewhere
// to go; kind "2" gets .pdf and any other kind .tif.
QString TKikakugaiListController::drawingFile(const QString &drawKind) const
{
    const QString folder = userFolder() + QStringLiteral("/pdfs");
    QDir().mkpath(folder);
    const QString name = QStringLiteral("TMP_") + kikakugaiactions::stamp(clock().now()) +
                         (drawKind == u"2" ? QStringLiteral(".pdf") : QStringLiteral(".tif"));
    return brixo::FreeFilePath(folder, name);
}

// ------------------------------------------------------------------ drawing

void TKikakugaiListController::sbtnPreviewClick()
{
    // Working blocks a second click while a drawing is being fetched or printed.
    if (Working)
        return;
    // The controller can be destroyed while a message box or a started program waits, so every
    // later step checks self before touching members.
    QPointer<TKikakugaiListController> self(this);
    Working = true;
    view_.SetButtonEnabled(TKikakugaiButton::Preview, false);
    if (const TListRow *selected = SelectedRow()) {
        // A copy of the row is kept so that a new search during the work cannot change what is
        // shown.
        const TListRow row = *selected;
        const TBrixoBusyScope busy(*form_);
        // An administrator with the management mode on gets the internal print for a row in status
        // "2"; otherwise the stored drawing opens only when the row has a detail key, and nothing
        // happens without one.
        if (IsAdmin() && !view_.KanriModeOff() && row.STATUS == u"2")
            internalPrint(row);
        else if (!row.SEQ.isEmpty())
            showStoredDrawing(row);
    }
    // When the controller is gone the buttons are left as they are, since they no longer exist.
    if (!self)
        return;
    Working = false;
    applyButtons();
}

void TKikakugaiListController::internalPrint(const TListRow &row)
{
    QPointer<TKikakugaiListController> self(this);
    try {
        std::vector<TSqlRecordSet> sets;
        {
            const platform::BusyCursor hourglass;
            // The first record set gives the order code and catalog code; the second, when
            // present, holds the drawing attribute packed by the request dialog.
            sets = sql().execute(kikakugai::InternalPrintSql(row.ERKANRI_KEY, row.UKE_NO),
                                 {kikakugai::InternalPrintFields(0), kikakugai::InternalPrintFields(1)});
        }
        if (!self)
            return;
        if (sets.empty() || sets[0].Rows.isEmpty()) {
            tell(MessageKind::Error, QStringLiteral("管理者モードでの印刷で発注型式の取得が出来ませんでした"));
            return;
        }
        // The part is cleared first so title fields of an earlier print cannot carry into this one
        // when the second set is missing.
        PartInHand = brixo::TOrunParts();
        if (sets.size() > 1)
            brixo::UnpackDrawingTitleFields(sets[1].value(0, QStringLiteral("DRAW_ATTRIBUTE")), PartInHand);
        const QString orderCode = sets[0].value(0, QStringLiteral("SINACD"));
        kikakugai::TSpecialDrawingJob job;
        job.OrderCode = orderCode;
        job.CatalogCode = sets[0].value(0, QStringLiteral("CATALOGCODE"));
        job.Note = orderCode + QStringLiteral("　　　　　　見積管理キー：") + row.ERKANRI_KEY;
        // Without a work status the version number goes in as 0.
        job.SysVersionNo = status() ? status()->GetSysVersionNo() : 0;
        job.BrixodbDir = QDir(programFolder()).filePath(QStringLiteral("brixodb"));
        kikakugai::TSpecialDrawing made;
        {
            const platform::BusyCursor hourglass;
            // The driver is made for this print only and released at the end of the block, still
            // under the hourglass.
            const std::unique_ptr<IQexDriver> driver =
                kikakugai::NewSpecialDrawingDriver(ctx_.NewDrawingDriver, programFolder());
            made = kikakugai::MakeSpecialDrawing(*driver, PartInHand, job);
        }
        if (!self)
            return;
        if (made.PdfPath.isEmpty() || !QFileInfo(made.PdfPath).isFile()) {
            // The drawing code's own message is preferred; without one the user sees the generic
            // missing-file text for the path.
            tell(MessageKind::Error, made.Message.isEmpty() ? brixo::fileMissingText(made.PdfPath) : made.Message);
        } else {
            brixo::TDrawingShow how;
            how.OpenDocument = ctx_.OpenDocument;
            how.UseAssociatedProgram = ctx_.UseAssociatedPdfProgram;
            const platform::StartResult shown = brixo::ShowDrawingPdf(made.PdfPath, orderCode, how);
            if (!self)
                return;
            if (!shown.started)
                tell(MessageKind::Error,
                     QStringLiteral("起動に失敗しました：") + made.PdfPath +
                         (shown.error.isEmpty() ? QString() : QStringLiteral("\r\n") + shown.error));
        }
        // A Result of 0 adds the within-standard warning whether or not the PDF opened.
        if (made.Result == 0)
            tell(MessageKind::Warning, kikakugai::WithinStandardText(orderCode));
    } catch (const std::exception &e) {
        if (self)
            showError(e);
    }
}

void TKikakugaiListController::showStoredDrawing(const TListRow &row)
{
    QPointer<TKikakugaiListController> self(this);
    try {
        const QString file = drawingFile(row.DRAW_KIND);
        // A Failed fetch has already shown its error, so it just returns here; NoData gets its own
        // message below.
        const TDrawingFetch fetched = fetchDrawing(row.SEQ, file);
        if (!self || fetched == TDrawingFetch::Failed)
            return;
        if (fetched == TDrawingFetch::NoData) {
            tell(MessageKind::Error, QStringLiteral("特注の商品コード：") + row.CATALOGCODE +
                                         QStringLiteral("の図面データがダウンロードできません"));
            return;
        }
        // Kind "2" is a PDF and opens through the PDF display settings; any other kind goes to
        // Pagelens.
        if (row.DRAW_KIND == u"2") {
            brixo::TDrawingShow how;
            how.OpenDocument = ctx_.OpenDocument;
            how.UseAssociatedProgram = ctx_.UseAssociatedPdfProgram;
            const platform::StartResult shown = brixo::ShowDrawingPdf(file, row.SINACD, how);
            if (self && !shown.started)
                tell(MessageKind::Error, FailedStartText(file, shown));
            return;
        }
        const QString program = QDir(programFolder()).filePath(QStringLiteral("Pagelens"));
        const QStringList arguments{file, QStringLiteral("/YOKO")};
        const platform::StartResult started =
            ctx_.StartProgram ? ctx_.StartProgram(program, arguments) : platform::startProgram(program, arguments);
        if (self && !started.started)
            tell(MessageKind::Error, QStringLiteral("Pagelensの起動に失敗しました"));
    } catch (const std::exception &e) {
        if (self)
            showError(e);
    }
}

bool TKikakugaiListController::DownloadDrawing(const QString &detailKey, const QString &file)
{
    // NoData and Failed both give false; only a written file gives true.
    return fetchDrawing(detailKey, file) == TDrawingFetch::Written;
}

TKikakugaiListController::TDrawingFetch TKikakugaiListController::fetchDrawing(const QString &detailKey,
                                                                               const QString &file)
{
    QPointer<TKikakugaiListController> self(this);
    try {
        std::optional<QByteArray> bytes;
        {
            const TBrixoBusyScope busy(*form_);
            const platform::BusyCursor hourglass;
            // The read runs under the busy scope and hourglass; both end before the file is
            // written.
            bytes = sql().readBinary(kikakugai::DrawingSql(detailKey), QStringLiteral("DRAWDATA"));
        }
        // A null or empty blob writes nothing, so no empty drawing file is left behind.
        if (!bytes || bytes->isEmpty())
            return TDrawingFetch::NoData;
        brixo::writeFileSafely(file, *bytes);
        return TDrawingFetch::Written;
    } catch (const std::exception &e) {
        if (self)
            showError(e);
        return TDrawingFetch::Failed;
    }
}

// ------------------------------------------------------------- cancellation

void TKikakugaiListController::btnCancelClick()
{
    // Non-administrators get no message; the click is just ignored.
    if (!IsAdmin())
        return;
    QPointer<TKikakugaiListController> self(this);
    if (!SelectedRow()) {
        tell(MessageKind::Error, QStringLiteral("取消対象となる見積依頼が選択されていません"));
        return;
    }
    const std::optional<QString> answer = view_.InputBox(
        QStringLiteral("見積依頼取消のコメント入力"),
        QStringLiteral("取消の理由、コメントを簡単にご記入ください\r\n(半角100文字以内）"), kikakugai::kUserMemoBytes);
    if (!self)
        return;
    // Cancelling the box and entering only blanks are treated alike: a warning and nothing sent.
    if (!answer || answer->trimmed().isEmpty()) {
        tell(MessageKind::Warning, QStringLiteral("見積依頼取消のコメントは必ず入力してください"));
        return;
    }
    // The comment is cut again to kUserMemoBytes in ANSI width, so multi-byte text that fits the
    // box in characters still fits the memo column in bytes.
    const QString comment = platform::ansi::cutToAnsiWidth(*answer, kikakugai::kUserMemoBytes);
    // The index is kept so the row can be found again after the server work.
    const int index = selected_;
    try {
        TListRow row = rows_[std::size_t(index)];
        // Status "9", the memo on the detail row and the revision lines go to the server in one
        // execute.
        QStringList statements{SetStatusSql(row.UKE_NO, QStringLiteral("9")), SetUserMemoSql(row.SEQ, comment)};
        AddRevisionSql(row.UKE_NO, UserBlockValue.text(TProfileBlock::Field::LoginId), statements,
                       QStringLiteral("依頼取消：") + comment, row.VersionNumber());
        {
            const TBrixoBusyScope busy(*form_);
            const platform::BusyCursor hourglass;
            sql().execute(statements, {});
        }
        if (!self)
            return;
        // The status name keeps its text until the next search.
        row.STATUS = QStringLiteral("9");
        // The list may have been reloaded during the execute; the row is replaced only when the
        // same number still sits at that index.
        if (index < int(rows_.size()) && rows_[std::size_t(index)].UKE_NO == row.UKE_NO) {
            rows_[std::size_t(index)] = row;
            view_.SetRow(index, row);
        }
        AddLog(QStringLiteral("お問合せ番号：") + row.QUENO + QStringLiteral(" を取消処理しました"));
    } catch (const std::exception &e) {
        if (self)
            showError(e);
    }
    // Selecting the row again refreshes the details and buttons for its new status.
    if (self)
        lvERListSelectItem(selected_);
}

// ------------------------------------------------------------ answered part

bool TKikakugaiListController::SaveAnsweredPart(bool withMessage)
{
    QPointer<TKikakugaiListController> self(this);
    const TListRow row = SelectedRow() ? *SelectedRow() : TListRow();
    // The part name is asked before the status check, so the user is asked even for a row that
    // cannot be saved.
    const QString enteredName = view_.AskPartName(row.SINACD);
    if (!self)
        return false;
    Working = true;
    disableRowButtons();
    bool saved = false;
    try {
        const TBrixoBusyScope busy(*form_);
        const platform::BusyCursor hourglass;
        // Only statuses "6", "5" and "A" allow a save, and only while a row is still selected.
        const bool allowed = SelectedRow() && (row.STATUS == u"6" || row.STATUS == u"5" || row.STATUS == u"A");
        const QString code = row.SINACD.trimmed();
        if (!allowed) {
            tell(MessageKind::Error, QStringLiteral("現在、部品を保存できる状態にありません。ERR=") + row.STATUS);
        } else if (code.isEmpty()) {
            // An empty order code is only logged; no message box appears.
            AddLog(QStringLiteral("エラー：発注型式が空です。"));
        } else {
            AddLog(QStringLiteral("発注型式：") + code + QStringLiteral(" の処理を開始しました。"));
            const std::vector<TSqlRecordSet> sets =
                sql().execute({kikakugai::LoadSql(row.UKE_NO)}, {kikakugai::LoadFields()});
            if (!self)
                return false;
            if (sets.empty() || sets[0].Rows.isEmpty()) {
                AddLog(QStringLiteral("発注型式：") + code + QStringLiteral("のデータが見つかりませんでした"));
            } else {
                // The customer and the request are both read from the first row of the loaded set.
                brixo::LoadMitumoriCustomer(sets[0], 0, RowCustomer);
                brixo::LoadMitumoriRecord(sets[0], 0, Request);
                Request.PartName = enteredName;
                Request.OrderCode = row.SINACD;
                // The file suffix follows the request's drawing kind, and the part's blob kind is
                // later taken from that suffix.
                const QString file = drawingFile(Request.DRAW_KIND);
                // No part file without its drawing.
                if (!DownloadDrawing(Request.SEQ, file)) {
                    if (self)
                        AddLog(QStringLiteral("発注型式：") + code +
                               QStringLiteral("の図面データがダウンロードできません"));
                } else {
                    AddLog(QStringLiteral("発注型式：") + code + QStringLiteral(" のデータを取得しました。"));
                    QFile drawing(file);
                    // The whole drawing is read into memory and embedded in the part file.
                    if (!drawing.open(QIODevice::ReadOnly))
                        throw TBrixoError(brixo::fileMissingText(file));
                    const QByteArray blob = drawing.readAll();

                    const brixo::PartFileEnv env = partFiles();
                    brixo::TOrunFILE image;
                    image.PartCount.set(1);
                    // The part file always holds exactly one part at index 1.
                    image.Parts.assign(1, brixo::TOrunParts());
                    brixo::TOrunParts &p = image.Parts[0];
                    p.SysVersionNo.set(env.sysVersionNo);
                    p.IDX.set(1);
                    p.ERNO.setText(Request.ERKANRI_KEY);
                    p.navicode.setText(kikakugaiactions::secondItem(Request.SINACD));
                    p.sinacd.setText(Request.SINACD);
                    p.catalogcd.setText(Request.CATALOGCODE);
                    p.partsname.setText(Request.SINANM);
                    p.USER_SINANM.setText(Request.PartName);
                    p.USER_SINACD.setText(Request.OrderCode);
                    // Each request range becomes a price tier with its sales and purchase prices,
                    // delivery, memo and the request's supplier, all in tier status '0'.
                    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
                        const brixo::TMitumoriRange &range = Request.Ranges[std::size_t(i)];
                        brixo::TPriceTier &tier = p.PriceTiers[i];
                        tier.NUMMIN.set(range.MIN);
                        tier.NUMMAX.set(range.MAX);
                        tier.URI.set(range.URI);
                        tier.SITANKA.set(range.SIRE);
                        tier.NOUKI.set(range.NOKI);
                        tier.TierStatus.setCh('0');
                        tier.SIIRECD.setText(Request.SIIRECD);
                        tier.TierMemo.setText(range.MEMO);
                    }
                    p.Kapa1Flag.set(0);
                    p.mode.setCh('0');
                    p.checkstatus.setCh('4');
                    // The test ignores case: a .pdf temp file gives '3', a .tif gives '4'.
                    p.BlobKind.setCh(file.toUpper().contains(u".PDF") ? '3' : '4');
                    // One stamp serves as both created and updated time.
                    const QString now = kikakugaiactions::stamp(clock().now());
                    p.CreatedStamp.setText(now);
                    p.UpdatedStamp.setText(now);
                    p.Blob.assign(blob.begin(), blob.end());
                    p.BlobLength.set(std::int32_t(blob.size()));

                    brixo::TBrixoNVF nvf(env);
                    nvf.SetFileData(image);
                    // The proposed name comes from the order code with .nvf, made usable as a file
                    // name, inside the part folder.
                    const QString proposed = brixo::FreeFilePath(
                        env.partDir, brixo::FileNameFromData(Request.SINACD + QStringLiteral(".nvf")));
                    QString savedPath;
                    // The user may cancel the dialog; a false result without ErrorText shows
                    // nothing.
                    saved = nvf.SaveWithDialog(proposed, savedPath, true);
                    if (!self)
                        return false;
                    if (saved) {
                        AddLog(QStringLiteral("発注型式：") + code + QStringLiteral(" を部品保存しました"));
                        if (withMessage)
                            tell(MessageKind::Information, code + QStringLiteral(" を部品を保存しました"));
                    } else if (!nvf.ErrorText.isEmpty()) {
                        tell(MessageKind::Error, nvf.ErrorText);
                    }
                }
            }
        }
    } catch (const std::exception &e) {
        if (self)
            showError(e);
    }
    // When the controller is gone the result is still returned, but Working and the buttons are
    // not touched.
    if (!self)
        return saved;
    Working = false;
    applyButtons();
    return saved;
}

// ----------------------------------------------------------------- redesign

void TKikakugaiListController::btnReDesignClick()
{
    // Non-administrators get no message; the click is just ignored.
    if (!IsAdmin())
        return;
    QPointer<TKikakugaiListController> self(this);
    const MessageAnswer answer =
        tell(MessageKind::Confirmation, QStringLiteral("設計画面に戻り、依頼のし直しとなります。よろしいですか？"),
             MessageButtons::YesCancel);
    // The confirmation comes before the selection check, so a missing selection is reported only
    // after Yes.
    if (!self || answer != MessageAnswer::Yes)
        return;
    const TListRow *row = SelectedRow();
    if (!row) {
        tell(MessageKind::Warning, QStringLiteral("対象の見積が選択されていません"));
        return;
    }
    // Only the catalog code of the selected row is passed to the design form.
    work_.OpenOrunForm(row->CATALOGCODE);
}

// ------------------------------------------------------ drawing replacement

void TKikakugaiListController::btnSasikaeClick()
{
    // Non-administrators and a click without a selection are ignored silently.
    if (!IsAdmin() || !SelectedRow())
        return;
    QPointer<TKikakugaiListController> self(this);
    const TListRow row = *SelectedRow();
    try {
        const brixo::PartFileEnv env = partFiles();
        brixo::FileDialogOptions options;
        options.filter = QStringLiteral("TIFFファイル|*.tif|PDFファイル|*.pdf");
        // Without a dialog service the file stays empty and the replacement ends quietly.
        const QString file = env.dialogs ? env.dialogs->openFile(options) : QString();
        if (!self || file.isEmpty())
            return;
        if (!QFileInfo(file).isFile()) {
            tell(MessageKind::Error, brixo::fileMissingText(file));
            return;
        }
        // The kind is taken from the chosen file's suffix and sent with the drawing as DRAW_KIND.
        const QString kind = kikakugaiactions::drawKindOf(file);
        const MessageAnswer answer = tell(MessageKind::Confirmation,
                                          QStringLiteral("発注型式：") + row.SINACD +
                                              QStringLiteral("\r\n上記の登録図面を差し替えします。よろしいですか？"),
                                          MessageButtons::YesCancel);
        if (!self || answer != MessageAnswer::Yes)
            return;

        const TBrixoBusyScope busy(*form_);
        const platform::BusyCursor hourglass;
        // The drawing header is asked first: nothing is written unless it
        // has exactly one row.
        const std::vector<TSqlRecordSet> heads =
            sql().execute({kikakugai::DrawingHeaderSql(row.SINACD)}, {{QStringLiteral("SEQH")}});
        if (!self)
            return;
        if (heads.empty() || heads[0].Rows.size() != 1) {
            tell(MessageKind::Error,
                 QStringLiteral("BRIXO_DRAWH.SIANCD = ") + row.SINACD + QStringLiteral(" 該当データがありません"));
            return;
        }
        // The header key and the detail key both go in as numbers through SqlNumber.
        const QString seqh = SqlNumber(heads[0].value(0, QStringLiteral("SEQH")));
        const QString seq = SqlNumber(row.SEQ);
        QStringList revision;
        TWorkStatus *s = status();
        // The revision statements are built into an empty list and sent alone, between the two
        // uploads.
        AddRevisionSql(row.UKE_NO, s ? s->UserInfo.LoginID : QString(), revision,
                       QStringLiteral("図面差し替え実行：") + (s ? s->UserInfo.TantouName : QString()),
                       row.VersionNumber());

        // The detail upload runs first, then the revision, then the header upload; an error in a
        // later step leaves the earlier ones on the server.
        TRemoteUpload detail;
        detail.Table = QStringLiteral("BRIXO_ER_DETAIL");
        detail.Criteria = QStringLiteral("SEQ = ") + seq;
        detail.Names = {QStringLiteral("DRAW_KIND")};
        detail.Values = {kind};
        detail.DataField = QStringLiteral("DRAWDATA");
        detail.FileName = file;
        sql().upload(detail);
        sql().execute(revision, {});
        // The copy keeps the file, DRAW_KIND name and value; only the table, criteria, data field
        // and compression change, and this upload is compressed.
        TRemoteUpload header = detail;
        header.Compressed = true;
        header.Table = QStringLiteral("BRIXO_DRAWH");
        header.Criteria = QStringLiteral("SEQH = ") + seqh;
        header.DataField = QStringLiteral("CHANGEDATA");
        sql().upload(header);
        if (self)
            tell(MessageKind::Information, QStringLiteral("図面差し替えを完了しました"));
    } catch (const std::exception &e) {
        if (self)
            showError(e);
    }
}

// ------------------------------------------------------------- error report

void TKikakugaiListController::sbtnErrOrunClick()
{
    try {
        brixo::TErrorReportContext report;
        // Each callback captures this, so the report must not outlive the controller.
        report.CheckInternet = [this] { return checkInternet(); };
        report.Inform = [this](const QString &text) { tell(MessageKind::Information, text); };
        report.Open = [this](const QString &target) {
            const platform::StartResult started =
                ctx_.OpenDocument ? ctx_.OpenDocument(target) : platform::openDocument(target);
            if (!started.started)
                tell(MessageKind::Error, FailedStartText(target, started));
        };
        report.ProgramFolder = programFolder();
        // The report uses kind "3" and a code built from PartInHand, which holds whatever
        // internalPrint last set.
        brixo::ReportError(report, QStringLiteral("3"), orunops::ErrorReportCode(PartInHand, QString()));
    } catch (const std::exception &e) {
        showError(e);
    }
}
