// The part files of the saved-parts screens, the drawing, DXF and stored
// drawing of the part in hand, its price text and material names, the error
// report, and what the screens reach through the context.
#include "main/saved/FileMenteController.h"

#include "platform/Folders.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "shared/drawing/DrawingWindow.h"
#include "shared/drawing/QexInterface.h"
#include "shared/drawing/QexJobs.h"
#include "shared/records/BrixoDXF.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/CommData.h"
#include "shared/status/ErrorReport.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommSystem.h"
#include "shared/text/NewFileNames.h"
#include "shared/widgets/BusyMark.h"

#include <QDir>
#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace filementeparts {

// These texts are what ShowPartDrawingOrDxf shows. kUnchecked stops a part with check status '0'
// before anything runs. The kAsk texts are Yes/Cancel questions asked for status '2' or '4' before
// the drawing program starts.
const QString kUnchecked = QStringLiteral("この部品は、現在「未チェック」状態となっています。再設計してください。");
const QString kAskDxf = QStringLiteral("この部品は、現在「規格外」となっています。\r\n"
                                       "形状によってはDXFが作成できない場合があります。DXF出力しますか？");
const QString kAskSpecialDxf = QStringLiteral(
    "この部品は、「特注部品」となっています。\r\n形状によってはDXFが作成できない場合があります。DXF出力しますか？"
    "\r\n\r\n注）特注部品は、見積回答時に注記した製作条件はデータに反映されていません");
const QString kAskDrawing = QStringLiteral("この部品は、現在「規格外」となっています。\r\n"
                                           "形状によっては図面が作成できない場合があります。図面表示しますか？");

// This builds the question asked after the driver returned nonzero. It puts the driver's last
// message between a fixed lead and a tail that dxf picks, one for the DXF and one for the drawing.
QString forceQuestion(bool dxf, const QString &message)
{
    return QStringLiteral("パラメーターの値に問題があります。\r\n内容：") + message + QStringLiteral("\r\n\r\n") +
           (dxf ? QStringLiteral("強制的にDXFを作成しますか？\r\n（DXFが生成されない場合があります）")
                : QStringLiteral("強制的に図面を作成しますか？\r\n（図面が表示されない場合があります）"));
}

} // namespace filementeparts

// -------------------------------------------------------------- part files

bool TFileMenteController::LoadPartFile(brixo::TOrunFILE &image, const QString &path)
{
    // Loading guards against a nested load. A call made while another load runs returns false at
    // once and leaves image untouched.
    if (Loading)
        return false;
    Loading = true;
    bool loaded = false;
    try {
        // A file that does not read leaves the image as it was, so that a
        // later save cannot write an empty part over the file shown.
        brixo::TOrunFILE read;
        if (savedparts::ReadPartImage(PartFiles(), path, read)) {
            image = std::move(read);
            loaded = true;
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
    // This line is reached after the catch too, so a thrown read never leaves Loading at true. If
    // Loading stayed true, every later load would return false.
    Loading = false;
    return loaded;
}

bool TFileMenteController::SavePartFile(brixo::TOrunFILE &image, const QString &path)
{
    // Only a path whose suffix is nvf, in any case, is written. Any other path returns false with
    // no write and no message.
    if (QFileInfo(path).suffix().compare(QLatin1String("nvf"), Qt::CaseInsensitive) != 0)
        return false;
    try {
        brixo::TBrixoNVF nvf(PartFiles());
        // Success means WriteFile returned brixo::kPartFileRead. Any other result gives false and
        // is not told here.
        return nvf.WriteFile(path, image) == brixo::kPartFileRead;
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
}

QString TFileMenteController::PartPath() const
{
    // shownPath_ counts only while FileImage.SourcePath names the same file. After a failed read
    // FileImage keeps the older file, the two differ, and the result is empty.
    return !shownPath_.isEmpty() && shownPath_ == FileImage.SourcePath ? shownPath_ : QString();
}

bool TFileMenteController::ReadPartFresh(const QString &path, brixo::TOrunFILE &image)
{
    QString why;
    if (ReadPartNow(path, image, why))
        return true;
    // An empty path returns false with why left empty, so nothing is told for it.
    if (!why.isEmpty())
        Tell(MessageKind::Error, why);
    return false;
}

bool TFileMenteController::ReadPartNow(const QString &path, brixo::TOrunFILE &image, QString &why) const
{
    why.clear();
    if (path.isEmpty())
        return false;
    // A missing path, or one that is not a regular file, is reported by its native-separator name
    // without calling the reader.
    if (!QFileInfo(path).isFile()) {
        why = brixo::fileMissingText(QDir::toNativeSeparators(path));
        return false;
    }
    try {
        // Read as a selected row is read, so that a command writes back the
        // part the row showed.
        QString error;
        if (savedparts::ReadPartImage(PartFiles(), path, image, &error))
            return true;
        // The reader's own error text comes first. The generic text naming the path is used only
        // when the reader gave none.
        why = !error.isEmpty() ? error
                               : QStringLiteral("部品ファイルを読み込めませんでした：") + QDir::toNativeSeparators(path);
    } catch (const std::exception &e) {
        // Exceptions become why, so this const read never shows a message itself. ReadPartFresh
        // decides whether to tell it.
        why = ErrorMessageOf(e);
    }
    return false;
}

void TFileMenteController::UpdatePartRow(const QString &path, int index, const brixo::TOrunFILE &image)
{
    // A file with no parts leaves the row as it was. Otherwise the row is rebuilt from the first
    // part only, the same part CurrentPart uses.
    if (image.Parts.empty())
        return;
    model_.SetRow(index, savedparts::MakePartRow(path, image.Parts.front()));
}

const brixo::TOrunParts &TFileMenteController::CurrentPart() const
{
    // When FileImage has no parts, a function-local static empty part is returned. Callers always
    // get a valid reference and read empty fields instead of indexing an empty vector.
    static const brixo::TOrunParts none;
    return FileImage.Parts.empty() ? none : FileImage.Parts.front();
}

QString TFileMenteController::MakePriceText(const brixo::TOrunFILE &image)
{
    // A file with no parts gives empty price text; otherwise the text comes from its first part
    // alone.
    return image.Parts.empty() ? QString() : savedparts::MakePriceText(image.Parts.front());
}

brixo::TMaterialNames TFileMenteController::ReadMaterialNames(const QString &catalogCode) const
{
    return brixo::ReadMaterialNames(BrixodbDir(), catalogCode);
}

// ---------------------------------------------------------------- drawings

void TFileMenteController::FillDrawingJob(TQexPrintData &data) const
{
    // The data is reset first so that no field of an earlier job carries into this one.
    // MakeQexPrintData then fills it from the part, its system version and the brixodb folder.
    data = TQexPrintData();
    const brixo::TOrunParts &part = CurrentPart();
    brixo::MakeQexPrintData(data, part, part.SysVersionNo.get(), BrixodbDir());
    // A part with a NaviTanCode keeps SINACD and KETAOVER as MakeQexPrintData set them. Only parts
    // without one go through the status rule below.
    if (!part.NaviTanCode.empty())
        return;
    // Only a standard part or a special part answered by the maker draws
    // under its order code; the others draw from their catalogue code.
    const char status = part.checkstatus.ch();
    if (status == '1' || status == '4') {
        const QString orderCode = part.sinacd.text();
        // KETAOVER takes the order code when it has at most 74 characters, else the long-code
        // note, and either is then cut to an ANSI width of 80. For example, a 75-character code
        // gives the note, not a shortened code.
        data.KETAOVER = platform::ansi::cutToAnsiWidth(
            orderCode.size() <= 74 ? orderCode : TQexInterMan::LongCodeNote(), 80);
    } else {
        // With SINACD cleared, ShowPartDrawingOrDxf names the output and the shown drawing under
        // CATALOGNO.
        data.SINACD.clear();
        data.KETAOVER.clear();
    }
}

void TFileMenteController::ShowPartDrawingOrDxf(TDrawingOutput output)
{
    const bool dxf = output == TDrawingOutput::Dxf;
    const brixo::TOrunParts &part = CurrentPart();
    const char status = part.checkstatus.ch();
    if (status == '0') {
        Tell(MessageKind::Warning, filementeparts::kUnchecked);
        return;
    }
    // A DXF for an order code that starts with "T1-" gets the special-part question instead of the
    // plain one. A drawing always gets kAskDrawing.
    if (status == '2' || status == '4') {
        const QString question = !dxf ? filementeparts::kAskDrawing
                                 : part.sinacd.text().startsWith(QLatin1String("T1-")) ? filementeparts::kAskSpecialDxf
                                                                                       : filementeparts::kAskDxf;
        // Alive is checked after the answer because the screen may have closed while the box was
        // up. A closed screen does nothing more.
        if (Tell(MessageKind::Warning, question, MessageButtons::YesCancel) != MessageAnswer::Yes || !Alive())
            return;
    }
    // The form stays disabled while the drawing program runs. Each later exit that still has a
    // live screen enables it again, including after an exception.
    view_.SetFormEnabled(false);
    try {
        // The busy mark lives only inside the try block, so it ends before the form is enabled
        // again.
        const TBrixoBusyMark busy(*form_, Ui());
        TQexPrintData data;
        FillDrawingJob(data);
        const std::unique_ptr<IQexDriver> driver = NewQex();
        driver->PrintData() = data;
        const int result = dxf ? driver->RunDxf(data.SINACD, data.CATALOGNO, false)
                               : driver->RunPrint(data.SINACD, data.CATALOGNO, false);
        if (!Alive())
            return;
        // After a nonzero result the user chooses whether to go on and collect whatever output was
        // made. A status '4' part was already asked before the run, so it goes on without a second
        // question. Cancel, or a closed screen, stops here.
        if (result != 0 && status != '4' &&
            (Tell(MessageKind::Warning, filementeparts::forceQuestion(dxf, driver->LastMessage()),
                  MessageButtons::YesCancel) != MessageAnswer::Yes ||
             !Alive())) {
            if (Alive())
                view_.SetFormEnabled(true);
            return;
        }
        // The code the drawing was made for: the order code, or the
        // catalogue code a part without one is drawn from.
        const QString code = data.SINACD.isEmpty() ? data.CATALOGNO : data.SINACD;
        if (dxf) {
            const QString made = driver->GetDxfName();
            if (made.isEmpty()) {
                Tell(MessageKind::Error, driver->LastMessage());
            } else {
                brixo::TBrixoDXF saver(PartFiles());
                // The DXF name is the file name made from at most 128 characters of the code plus
                // .dxf, and the whole name is cut to 132 characters.
                const QString name = (brixo::FileNameFromData(code.left(128)) + QStringLiteral(".dxf")).left(132);
                // A failed save is told only when the saver left an ErrorText.
                if (!saver.SaveAs(made, name) && !saver.ErrorText.isEmpty())
                    Tell(MessageKind::Error, saver.ErrorText);
            }
        } else {
            const QString pdf = driver->GetPdfName();
            if (pdf.isEmpty()) {
                Tell(MessageKind::Error, driver->LastMessage());
            } else {
                brixo::TDrawingShow how;
                how.OpenDocument = ctx_.OpenDocument;
                how.UseAssociatedProgram = ctx_.UseAssociatedPdfProgram;
                // ShowDrawingPdf gets the context's open and associated-program callbacks as they
                // stand. A failed start is told only while the screen lives.
                const platform::StartResult shown = brixo::ShowDrawingPdf(pdf, code, how);
                if (!shown.started && Alive())
                    Tell(MessageKind::Error, FailedStartText(pdf, shown));
            }
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
    if (Alive())
        view_.SetFormEnabled(true);
}

void TFileMenteController::ShowStoredDrawing()
{
    const brixo::TOrunParts &part = CurrentPart();
    // Any false result, such as an empty blob or a kind '3' blob that is not a PDF, gets this one
    // warning while the screen lives.
    if (!StartPagelens(part.Blob, part.BlobLength.get(), part.BlobKind.ch()) && Alive())
        Tell(MessageKind::Warning, QStringLiteral("図面の表示に失敗しました。"));
}

bool TFileMenteController::StartPagelens(const std::vector<std::uint8_t> &data, qint32 length, char blobKind)
{
    try {
        // Never more than the blob holds.
        const qsizetype size = qsizetype(std::min<qint64>(std::max<qint64>(length, 0), qint64(data.size())));
        if (size == 0)
            return false;
        const QByteArray bytes(reinterpret_cast<const char *>(data.data()), size);
        // Kind '3' is handled as a PDF. Every other kind is written as a .tif and shown in
        // Pagelens.
        const bool pdf = blobKind == '3';
        // The PDF goes to another program: it must be one.
        if (pdf && !bytes.startsWith("%PDF-"))
            return false;
        const QString folder = UserFolder() + QStringLiteral("/Update");
        QDir().mkpath(folder);
        // The name is TMP_ plus the Clock() time as yymmddhhnnss, so a context clock fixes it.
        // FreeFilePath then forms the path in the user's Update folder.
        const QString name = QStringLiteral("TMP_") + platform::FormatDateTime(QStringLiteral("yymmddhhnnss"), Clock().now()) +
                             (pdf ? QStringLiteral(".pdf") : QStringLiteral(".tif"));
        const QString path = brixo::FreeFilePath(folder, name);
        brixo::writeFileSafely(path, bytes);
        if (pdf) {
            brixo::TDrawingShow how;
            how.OpenDocument = ctx_.OpenDocument;
            how.UseAssociatedProgram = ctx_.UseAssociatedPdfProgram;
            return brixo::ShowDrawingPdf(path, CurrentPart().sinacd.text(), how).started;
        }
        // Pagelens is taken from the program folder and gets the file and /YOKO as separate
        // arguments. The context's StartProgram is used when it is set.
        const QString program = QDir(ProgramFolder()).filePath(QStringLiteral("Pagelens"));
        const QStringList arguments{path, QStringLiteral("/YOKO")};
        const platform::StartResult started =
            ctx_.StartProgram ? ctx_.StartProgram(program, arguments) : platform::startProgram(program, arguments);
        if (!started.started) {
            Tell(MessageKind::Error, QStringLiteral("Pagelensの起動に失敗しました"));
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
}

void TFileMenteController::lbChageDispClick()
{
    // The context's AskPdfViewer comes first, then the data module's. With neither, the click does
    // nothing.
    if (ctx_.AskPdfViewer)
        ctx_.AskPdfViewer();
    else if (CommDataM)
        CommDataM->AskPdfViewer();
}

// ------------------------------------------------------------ error report

QString TFileMenteController::ReportPageName(int page)
{
    // This maps ReportPage to the page name sent with the report. Any value other than 2 or 3,
    // including the default 1, gives REDESIGN.
    switch (page) {
    case 2:
        return QStringLiteral("NAVITAN_CALC");
    case 3:
        return QStringLiteral("ORDER");
    default:
        return QStringLiteral("REDESIGN");
    }
}

void TFileMenteController::sbtnErrOrunClick()
{
    try {
        // The report does its network check, messages and opening through this controller, so a
        // context set in a test replaces all three.
        brixo::TErrorReportContext report;
        report.CheckInternet = [this] { return CheckInternet(); };
        report.Inform = [this](const QString &text) { Tell(MessageKind::Information, text); };
        report.Open = [this](const QString &target) { OpenDocument(target); };
        report.ProgramFolder = ProgramFolder();
        brixo::ReportError(report, QStringLiteral("4"), ReportPageName(ReportPage));
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

// ------------------------------------------------------------------ context

platform::UserInterface &TFileMenteController::Ui() const
{
    return screencontext::UiOr(ctx_.Ui);
}

const TClock &TFileMenteController::Clock() const
{
    return screencontext::ClockOr(ctx_.Clock);
}

TWorkStatus *TFileMenteController::Status() const
{
    return screencontext::StatusOr(ctx_.Status);
}

platform::IniFile *TFileMenteController::Ini() const
{
    return screencontext::BrixoWIniOr(ctx_.Ini);
}

QString TFileMenteController::ProgramFolder() const
{
    // Status() is passed so that an empty context ProgramFolder is taken from the status in use,
    // either the context's or the run-time one.
    return screencontext::ProgramFolderOr(ctx_.ProgramFolder, Status());
}

QString TFileMenteController::BrixodbDir() const
{
    // brixodb under the program folder is where material names are read from and what drawing jobs
    // are given.
    return QDir(ProgramFolder()).filePath(QStringLiteral("brixodb"));
}

QString TFileMenteController::UserFolder() const
{
    // The folder is chosen in order: the context's folder, then the data module's option, then the
    // platform's per-user folder when there is no data module.
    if (!ctx_.UserFolder.isEmpty())
        return ctx_.UserFolder;
    if (CommDataM)
        return CommDataM->options().UserFolder;
    return platform::folders::perUserFolder(platform::Product::BrixoW);
}

brixo::PartFileEnv TFileMenteController::PartFiles() const
{
    // A set PartFiles replaces the whole environment, including Dialogs and the error callback.
    // Otherwise the status's environment gets the context's dialogs, and its errors are shown
    // through Tell.
    if (ctx_.PartFiles)
        return ctx_.PartFiles();
    brixo::PartFileEnv env = PartFileEnvOf(Status(), ProgramFolder());
    env.dialogs = ctx_.Dialogs;
    env.showError = [this](const QString &text) { Tell(MessageKind::Error, text); };
    return env;
}

bool TFileMenteController::CheckInternet()
{
    return screencontext::CheckInternetOr(ctx_.CheckInternet, Status());
}

bool TFileMenteController::Login()
{
    // A context Login takes precedence. Without one and without a status there is no login.
    // Otherwise the status is pointed at this screen's browser object first, so the login runs
    // there.
    if (ctx_.Login)
        return ctx_.Login();
    TWorkStatus *status = Status();
    if (!status)
        return false;
    status->CalcBrowser = view_.BrowserObject();
    return status->Login(QString());
}

QString TFileMenteController::ControlPageUrl() const
{
    const TWorkStatus *status = Status();
    return status ? status->Ini.ControlPageUrl : QString();
}

MessageAnswer TFileMenteController::Tell(MessageKind kind, const QString &text, MessageButtons buttons,
                                         std::optional<MessageAnswer> focused) const
{
    // A screen that went during a wait asks nothing more.
    if (!Alive())
        return platform::closeAnswer(buttons);
    platform::MessageRequest request;
    request.kind = kind;
    // Every box takes the form's caption as it is at the moment of telling.
    request.caption = view_.Caption();
    request.text = text;
    request.buttons = buttons;
    request.defaultAnswer = focused;
    return Ui().showMessage(request);
}

void TFileMenteController::ShowError(const std::exception &e) const
{
    Tell(MessageKind::Error, ErrorMessageOf(e));
}

bool TFileMenteController::OpenDocument(const QString &fileOrUrl) const
{
    const platform::StartResult result =
        ctx_.OpenDocument ? ctx_.OpenDocument(fileOrUrl) : platform::openDocument(fileOrUrl);
    if (result.started)
        return true;
    Tell(MessageKind::Error, FailedStartText(fileOrUrl, result));
    return false;
}

bool TFileMenteController::Alive() const
{
    // form_ is a QPointer, so it turns null once the form is destroyed. The methods here check it
    // after a message, the busy wait or an outside program before they touch the view again.
    return !form_.isNull();
}

std::unique_ptr<IQexDriver> TFileMenteController::NewQex() const
{
    if (ctx_.NewQex)
        return ctx_.NewQex();
    // Without a context factory, each call makes a new TQexInterMan bound to the current program,
    // user and brixodb folders.
    TQexContext qex;
    qex.ProgramFolder = ProgramFolder();
    qex.UserFolder = UserFolder();
    qex.BrixodbDir = BrixodbDir();
    return std::make_unique<TQexInterMan>(qex);
}
