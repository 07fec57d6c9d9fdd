/*
 * Runs the type check screen's logic over a fixed number of rows, each holding a typed code, its
 * lookup result and a one-part file built from the lookup. A check first looks the code up in the
 * kapa1draw table. It then runs the check driver on the catalogue code found and fills the row
 * with name, short form and full code. The row's price, drawing and save actions are turned on
 * only by a check whose driver result is 0. The Working and Closing flags guard the entry points,
 * and QPointer self checks make a method stop touching members once the controller has been
 * destroyed mid-job. Each service comes from the context when it is set, otherwise from the
 * program-wide status.
 */
#include "main/orders/B1K1CheckController.h"

#include "shared/drawing/QexInterface.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/pages/PageAnswers.h"
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemoteSql.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/CommData.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/NewFileNames.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QCoreApplication>
#include <QDir>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

const char *const kB1K1Caption = "B1・K1型式内容確認";

// Holds the current version, a part count of one and exactly one part; rows, saving and pricing
// all rely on Parts.front() existing.
brixo::TOrunFILE emptyCheckFile()
{
    brixo::TOrunFILE file;
    file.Version.set(brixo::kNvfVersion);
    file.PartCount.set(1);
    file.Parts.resize(1);
    return file;
}

} // namespace

TB1K1CheckController::TB1K1CheckController(TB1K1CheckContext context, TB1K1CheckView &view, TB1K1CheckWorkLink &work)
    : ctx_(std::move(context)), seams_(ctx_, QString::fromUtf8(kB1K1Caption)), view_(view), work_(work),
      form_(&view.Form())
{
    // Each tick adds a dot to the row being checked; see TimerTick.
    timer_.setInterval(ctx_.TimerIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TB1K1CheckController::TimerTick);
}

TB1K1CheckController::~TB1K1CheckController() = default;

// ------------------------------------------------------------------ context

QString TB1K1CheckController::pdfFolder() const
{
    return screencontext::PdfFolderOr(ctx_.PdfFolder);
}

brixo::PartFileEnv TB1K1CheckController::partFiles() const
{
    // The context's part-file source wins; otherwise one is derived from the work status and the
    // program folder.
    if (ctx_.PartFiles)
        return ctx_.PartFiles();
    return PartFileEnvOf(seams_.status(), seams_.programFolder());
}

std::unique_ptr<IZorDBMan> TB1K1CheckController::newDBMan() const
{
    if (ctx_.NewDBMan)
        return ctx_.NewDBMan();
    TZorDBManContext context;
    TWorkStatus *s = seams_.status();
    // The SQL link comes from the context, else from the status, else is null; user info is absent
    // without a status.
    context.Sql = ctx_.Sql ? ctx_.Sql : (s ? s->context().Sql : nullptr);
    context.Clock = &seams_.clock();
    context.User = s ? &s->UserInfo : nullptr;
    context.PartFiles = partFiles();
    return NewZorDBMan(context);
}

// --------------------------------------------------------------- lifecycle

void TB1K1CheckController::FormCreate()
{
    // Every row starts empty, code included, and is shown; with no code anywhere, the all-rows
    // button ends up off.
    for (int i = 0; i < b1k1check::kRowCount; ++i)
        ClearRow(i, true);
    showAll();
}

void TB1K1CheckController::FormShow()
{
    form_->Modified = false;
}

void TB1K1CheckController::FormActivate()
{
    work_.SetTabCaption(QString::fromUtf8(kB1K1Caption));
}

void TB1K1CheckController::CloseRequested()
{
    // Closing is never cleared again; running checks test it after each blocking step and stop
    // there.
    Closing = true;
    timer_.stop();
}

void TB1K1CheckController::sbtnCloseClick()
{
    work_.CloseTabLater();
}

// -------------------------------------------------------------------- rows

void TB1K1CheckController::ClearRow(int index, bool withCode)
{
    // Resets the row to a fresh one with an empty check file. With withCode false, the typed code
    // and its check flag survive, so a recheck keeps what the user typed.
    TB1K1Row &row = rows_[std::size_t(index)];
    const QString code = row.Code;
    const bool check = row.CheckEnabled;
    row = TB1K1Row();
    row.File = emptyCheckFile();
    if (!withCode) {
        row.Code = code;
        row.CheckEnabled = check;
    }
}

void TB1K1CheckController::show(int index)
{
    view_.ShowRow(index, rows_[std::size_t(index)]);
}

void TB1K1CheckController::showAll()
{
    for (int i = 0; i < b1k1check::kRowCount; ++i)
        show(i);
    bool any = false;
    for (const TB1K1Row &row : rows_)
        any = any || row.CheckEnabled;
    // The all-rows button is on when any row can be checked.
    view_.SetIkkatuEnabled(any);
}

void TB1K1CheckController::updateCheckButtons()
{
    // Check buttons follow only whether a code is present; ActionsEnabled is left as it is.
    for (TB1K1Row &row : rows_)
        row.CheckEnabled = !row.Code.isEmpty();
    showAll();
}

void TB1K1CheckController::CodeChanged(int index, const QString &text)
{
    // Out-of-range indexes are ignored. The code is kept upper-cased, so typing b1-10 stores
    // B1-10.
    if (index < 0 || index >= b1k1check::kRowCount)
        return;
    TB1K1Row &row = rows_[std::size_t(index)];
    row.Code = text.toUpper();
    row.CheckEnabled = !row.Code.isEmpty();
    // A changed code must be looked up again.
    row.ActionsEnabled = false;
    form_->Modified = true;
    showAll();
}

void TB1K1CheckController::btnClearClick(bool byUser)
{
    for (int i = 0; i < b1k1check::kRowCount; ++i)
        ClearRow(i, true);
    showAll();
    if (byUser)
        view_.FocusCode(0);
    // A cleared form counts as unmodified.
    form_->Modified = false;
}

void TB1K1CheckController::sbtnPasteClick()
{
    // Codes go one per row from the top; when there are more codes than kRowCount, the rest are
    // dropped.
    const QStringList codes = b1k1check::PasteCodes(view_.ClipboardText());
    if (codes.isEmpty()) {
        seams_.tell(MessageKind::Warning, QStringLiteral("貼り付けるデーががありません"));
        return;
    }
    bool typed = false;
    for (const TB1K1Row &row : rows_)
        typed = typed || !row.Code.isEmpty();
    // The user is asked only when some row already holds a code, and any answer but Yes leaves the
    // rows untouched.
    if (typed && seams_.tell(MessageKind::Warning, QStringLiteral("入力済みの型式はクリアされます。よろしいですか？"),
                             MessageButtons::YesCancel) != MessageAnswer::Yes)
        return;
    for (int i = 0; i < b1k1check::kRowCount; ++i) {
        ClearRow(i, true);
        if (i < codes.size()) {
            rows_[std::size_t(i)].Code = codes[i];
            rows_[std::size_t(i)].CheckEnabled = true;
        }
    }
    form_->Modified = true;
    showAll();
}

// ------------------------------------------------------------------- check

void TB1K1CheckController::TimerTick()
{
    // A CheckingRow of -1 means no check is running; ticks then do nothing, as they do while
    // closing.
    if (CheckingRow < 0 || Closing)
        return;
    TB1K1Row &row = rows_[std::size_t(CheckingRow)];
    row.Result += QStringLiteral("。");
    row.Tone = TB1K1Tone::Busy;
    show(CheckingRow);
}

void TB1K1CheckController::btnCheckClick(int index)
{
    if (Working || Closing || index < 0 || index >= b1k1check::kRowCount || !rows_[std::size_t(index)].CheckEnabled)
        return;
    // If the controller is destroyed during the check, self reads null and the method returns
    // without touching members.
    const QPointer<TB1K1CheckController> self(this);
    Working = true;
    // The row keeps its code but loses old results, and every check button goes off so no second
    // check can start meanwhile.
    ClearRow(index, false);
    for (TB1K1Row &row : rows_)
        row.CheckEnabled = false;
    showAll();
    // The normalized code is what gets checked; an empty one skips the check but still reaches the
    // restore steps below.
    const QString code = b1k1check::NormalizeCode(rows_[std::size_t(index)].Code);
    try {
        const TBrixoBusyScope busy(*form_);
        if (!code.isEmpty())
            checkRow(index, code);
    } catch (const std::exception &e) {
        if (self)
            seams_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    if (!self)
        return;
    // Whatever the outcome, the timer stops, no row counts as checking, check buttons come back
    // for rows with codes, and Working is released.
    timer_.stop();
    CheckingRow = -1;
    updateCheckButtons();
    view_.FocusCode(0);
    Working = false;
}

void TB1K1CheckController::checkRow(int index, const QString &code)
{
    TB1K1Row &row = rows_[std::size_t(index)];
    // Codes that IsCheckableCode rejects are marked as errors without any lookup.
    if (!b1k1check::IsCheckableCode(code)) {
        row.Result = QStringLiteral("【エラー】「B1-～」又は「K1-～」で始まる型式を指定してください。");
        row.Tone = TB1K1Tone::Error;
        show(index);
        return;
    }
    const QPointer<TB1K1CheckController> self(this);
    CheckingRow = index;
    row.Result = QStringLiteral("検索中！！");
    row.Tone = TB1K1Tone::Busy;
    show(index);
    // From here the timer adds dots to the row's busy text while the lookup and the check run.
    timer_.start();

    b1k1check::TShortCodeRow found;
    const bool known = lookupCode(index, code, found);
    // After each blocking step, a destroyed or closing controller returns at once, leaving the row
    // as the last show left it.
    if (!self || Closing)
        return;
    if (!known) {
        timer_.stop();
        row.Result = QStringLiteral("【エラー】型式は見つかりませんでした");
        row.Tone = TB1K1Tone::Error;
        show(index);
        return;
    }

    int result = 0;
    QString message;
    {
        const platform::BusyCursor hourglass;
        std::unique_ptr<IQexDriver> driver;
        if (ctx_.NewCheckDriver) {
            driver = ctx_.NewCheckDriver();
        } else {
            TQexContext qex;
            qex.ProgramFolder = seams_.programFolder();
            driver = std::make_unique<TQexInterMan>(qex);
        }
        // The check runs on the catalogue code found, not on the typed code. A non-zero result
        // shows the driver's last message as an error and keeps the actions off.
        result = driver->RunCheck(found.SCATALOG);
        message = driver->LastMessage();
    }
    if (!self || Closing)
        return;
    timer_.stop();
    if (result != 0) {
        row.Result = message;
        row.Tone = TB1K1Tone::Error;
        row.ActionsEnabled = false;
    } else {
        row.Result = QStringLiteral("検索完了！！");
        row.Tone = TB1K1Tone::Done;
        row.ActionsEnabled = true;
    }
    // Name, short form and full code are filled in whether the check passed or failed.
    const pageanswers::TTypeInfo info = pageanswers::GetTypeInfo(seams_.programFolder(), found.SCATALOG);
    row.Name = b1k1check::NameText(info.Name, info.Page);
    row.ShortForm = b1k1check::ShortFormText(code, found.SCATALOG);
    row.FullCode = found.SCATALOG;
    show(index);
}

bool TB1K1CheckController::lookupCode(int index, const QString &code, b1k1check::TShortCodeRow &found)
{
    // Only codes that start with one of the four prefixes are looked up, and anything else is not
    // found. The query is the same for every prefix and runs once. Rows come newest first by
    // Kousintime, and only the first row is used.
    for (const char *prefix : {"QEX-", "KAPA1-", "B1-", "K1-"})
        if (code.startsWith(QLatin1String(prefix))) {
            const QString statement =
                QStringLiteral("Select * from kapa1draw where KBN = '942' and ERRKBN = '0' and delflg = '0' and "
                               "mukou = '0' and sinacd = ") +
                SqlQuoted(code) + QStringLiteral(" Order by Kousintime Desc");
            std::vector<TSqlRecordSet> sets;
            {
                const platform::BusyCursor hourglass;
                sets = seams_.sql().execute(
                    {statement}, {{QStringLiteral("SINACD"), QStringLiteral("scatalog"), QStringLiteral("SINANM")}});
            }
            // No record set, no rows, or an empty catalogue code all count as not found.
            if (sets.empty() || sets.front().Rows.isEmpty())
                return false;
            found.SINACD = sets.front().value(0, QStringLiteral("SINACD"));
            found.SCATALOG = sets.front().value(0, QStringLiteral("scatalog"));
            found.SINANM = sets.front().value(0, QStringLiteral("SINANM"));
            if (found.SCATALOG.isEmpty())
                return false;
            // The row's file part is filled from the record, the clock, the brixodb folder under
            // the program folder and the system version number, which is 0 without a status.
            b1k1check::FillPart(rows_[std::size_t(index)].File.Parts.front(), code, found, seams_.clock().now(),
                                QDir(seams_.programFolder()).filePath(QStringLiteral("brixodb")),
                                std::uint16_t(seams_.status() ? seams_.status()->GetSysVersionNo() : 0));
            return true;
        }
    return false;
}

void TB1K1CheckController::sbtnIkkatuClick()
{
    const QPointer<TB1K1CheckController> self(this);
    // Checks each row in turn; btnCheckClick itself skips rows whose check button is off.
    // processEvents between rows lets the screen repaint and close requests arrive, and the loop
    // stops once the controller is gone or closing.
    for (int i = 0; i < b1k1check::kRowCount; ++i) {
        btnCheckClick(i);
        QCoreApplication::processEvents();
        if (!self || Closing)
            return;
        // Working is cleared before the next row, since btnCheckClick refuses to start while it is
        // set.
        Working = false;
    }
}

// ----------------------------------------------------------------- actions

void TB1K1CheckController::runRowAction(int index, const std::function<void(TB1K1Row &)> &action)
{
    // Shared guard for the row jobs. A job is refused while another runs or while the screen
    // closes. The row's action flag is restored to its earlier value afterwards, and a thrown
    // exception becomes an error message.
    if (Working || Closing || index < 0 || index >= b1k1check::kRowCount)
        return;
    const QPointer<TB1K1CheckController> self(this);
    TB1K1Row &row = rows_[std::size_t(index)];
    Working = true;
    // The row's buttons stay off while the job runs.
    const bool actions = row.ActionsEnabled;
    row.ActionsEnabled = false;
    show(index);
    try {
        const TBrixoBusyScope busy(*form_);
        action(row);
    } catch (const std::exception &e) {
        if (self)
            seams_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    if (!self)
        return;
    rows_[std::size_t(index)].ActionsEnabled = actions;
    show(index);
    Working = false;
}

// Prices the row's full code on the web through a new DB manager bound to the view's browser, then
// builds the price sheet from the answered part. No internet or no full code ends the job; a
// non-zero answer shows the manager's message instead of a sheet.
void TB1K1CheckController::btnKakakuClick(int index)
{
    const QPointer<TB1K1CheckController> self(this);
    runRowAction(index, [this, self](TB1K1Row &row) {
        const platform::BusyCursor hourglass;
        if (!seams_.checkInternet()) {
            seams_.tell(MessageKind::Error,
                        QStringLiteral("インターネットに接続できませんでした。\r\nこの機能をご利用になるには、"
                                       "インターネットに接続する必要があります。"));
            return;
        }
        if (row.FullCode.isEmpty())
            return;
        // The price call works on its own one-part file holding only the normalized code and the
        // full code, not on the row's file.
        brixo::TOrunFILERec files(1, emptyCheckFile());
        brixo::TOrunParts &asked = files.front().Parts.front();
        asked.sinacd.setText(b1k1check::NormalizeCode(row.Code));
        asked.catalogcd.setText(row.FullCode);
        const std::unique_ptr<IZorDBMan> manager = newDBMan();
        manager->BindBrowser(view_.Browser());
        manager->SetLogMemo(nullptr);
        QString msg;
        const bool priced = manager->CalcPriceAtWeb(1, files, msg) == 0;
        if (!self)
            return;
        if (!priced) {
            seams_.tell(MessageKind::Warning, msg);
            return;
        }
        brixo::TMakePdfContext pdf;
        pdf.PdfFolder = pdfFolder();
        pdf.ProgramFolder = seams_.programFolder();
        pdf.SysVersionNo = seams_.status() ? seams_.status()->GetSysVersionNo() : 0;
        pdf.Clock = &seams_.clock();
        pdf.OpenDocument = ctx_.OpenDocument;
        brixo::TKakakuPDF sheet(files.front().Parts.front(), pdf);
        sheet.PriceRemark = manager->PriceRemark();
        sheet.EstimateMessage = manager->EstimateMessage();
        // A sheet that did not show has been told.
        sheet.Build();
    });
}

void TB1K1CheckController::btnZumenClick(int index, bool asDxf)
{
    // Shows the row's drawing, or its DXF when asDxf is set. The drawing jobs come from the
    // context when set, else from the program folder, the part files and the context's document
    // opener.
    runRowAction(index, [this, asDxf](TB1K1Row &row) {
        brixo::TDrawingJobContext jobs;
        if (ctx_.DrawingJobs) {
            jobs = ctx_.DrawingJobs();
        } else {
            jobs.Qex.ProgramFolder = seams_.programFolder();
            jobs.Files = partFiles();
            jobs.OpenDocument = ctx_.OpenDocument;
        }
        brixo::ShowDrawingOrDxf(b1k1check::NormalizeCode(row.Code), row.FullCode, asDxf, QString(), jobs);
    });
}

void TB1K1CheckController::btnSaveClick(int index)
{
    // Saving needs a row whose actions are on and no other running job.
    if (Working || index < 0 || index >= b1k1check::kRowCount || !rows_[std::size_t(index)].ActionsEnabled)
        return;
    const QPointer<TB1K1CheckController> self(this);
    Working = true;
    try {
        const TBrixoBusyScope busy(*form_);
        brixo::TOrunFILE file = emptyCheckFile();
        file.Parts.front() = rows_[std::size_t(index)].File.Parts.front();
        const brixo::TOrunParts &part = file.Parts.front();
        // The name starts from the part's NaviTanCode, or its sinacd when that is empty, plus
        // .nvf: a sinacd of B1-10 with no NaviTanCode gives B1-10.nvf before FileNameFromData
        // shapes it.
        const QString base = part.NaviTanCode.empty() ? part.sinacd.text() : part.NaviTanCode.text();
        brixo::TBrixoNVF nvf(partFiles());
        nvf.SetFileData(file);
        QString saved;
        const platform::BusyCursor hourglass;
        // An error is shown only when saving failed and left error text; a failure without text
        // shows nothing.
        if (!nvf.SaveWithDialog(brixo::FileNameFromData(base + QStringLiteral(".nvf")), saved, true) && self &&
            !nvf.ErrorText.isEmpty())
            seams_.tell(MessageKind::Error, nvf.ErrorText);
    } catch (const std::exception &e) {
        if (self)
            seams_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    if (self)
        Working = false;
}

void TB1K1CheckController::lbChageDispClick()
{
    // The context's viewer question wins; otherwise the shared CommDataM asks, when it exists.
    if (ctx_.AskPdfViewer)
        ctx_.AskPdfViewer();
    else if (CommDataM)
        CommDataM->AskPdfViewer();
}

void TB1K1CheckController::sbtnErrOrunClick()
{
    seams_.reportError(QStringLiteral("4"), QStringLiteral("B1K1CHECK"));
}
