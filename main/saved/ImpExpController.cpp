/*
 * Runs the import/export tab. The export page lists the .nvf part files of one favourite folder,
 * lets the user check rows and writes the checked in-standard parts to a CSV file. The import page
 * checks a CSV file's header and makes one .nvf file per record in a chosen folder. Every outside
 * service comes from the context, with the program's globals as fallback. TRunMark brackets each
 * export or import, and handlers that test running_ do nothing while one is under way. FormShow
 * must run before the export page's handlers, since it fills folders_ and picks folderIndex_;
 * later shows only relist.
 */
#include "main/saved/ImpExpController.h"

#include "platform/AnsiQt.h"
#include "platform/IniFile.h"
#include "platform/ShellFileOps.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/pages/PageAnswers.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/CommData.h"
#include "shared/status/ErrorReport.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommSystem.h"
#include "shared/text/CsvCodec.h"
#include "shared/text/NewFileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace impexpctl {

// Page and code handed to ReportError by the error-report button.
const QString kReportPage = QStringLiteral("4");
const QString kReportCode = QStringLiteral("IMPORT_EXPORT");

// Only forward slashes are stripped and one character always stays, so "D:/Parts//" gives
// "D:/Parts" while a trailing backslash is kept.
QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// The first line of a file as the user would see it, for the header's refusal.
QString firstLineOf(const QByteArray &cp932)
{
    // With no newline indexOf gives -1 and left returns the whole array, so a one-line file shows
    // in full; a CRLF ending loses its CR before the ANSI decoding.
    QByteArray line = cp932.left(cp932.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    return platform::ansi::toUnicode(line);
}

} // namespace impexpctl

using impexpctl::firstLineOf;
using impexpctl::withoutTrailingSlash;

// An export or import: the form busy, the hourglass, the handlers closed.
class TImpExpController::TRunMark {
public:
    // Remembers the earlier running_ so nested marks restore it; only the outermost mark toggles
    // the view's busy state, while every mark pairs one beginBusy with one endBusy, undone in
    // reverse order by the destructor.
    explicit TRunMark(TImpExpController &c) : c_(c), was_(c.running_)
    {
        c_.running_ = true;
        if (!was_)
            c_.view_.SetBusy(true);
        c_.Ui().beginBusy();
    }
    ~TRunMark()
    {
        c_.Ui().endBusy();
        if (!was_)
            c_.view_.SetBusy(false);
        c_.running_ = was_;
    }
    TRunMark(const TRunMark &) = delete;
    TRunMark &operator=(const TRunMark &) = delete;

private:
    TImpExpController &c_;
    bool was_;
};

TImpExpController::TImpExpController(TImpExpView &view, TImpExpContext context) : view_(view), ctx_(std::move(context))
{
}

// ---------------------------------------------------------------- context

platform::UserInterface &TImpExpController::Ui() const
{
    // Context overrides, when set, stand in for the program-wide interface, clock and status used
    // by every handler.
    return ctx_.Ui ? *ctx_.Ui : platform::UserInterface::current();
}

const TClock &TImpExpController::Clock() const
{
    return ctx_.Clock ? *ctx_.Clock : TClock::system();
}

TWorkStatus *TImpExpController::Status() const
{
    return ctx_.Status ? ctx_.Status : WorkStatus;
}

platform::IniFile *TImpExpController::Ini() const
{
    if (ctx_.Ini)
        return ctx_.Ini;
    // Null when neither the context nor CommDataM supplies settings; FormShow then works from the
    // part folder alone.
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

QString TImpExpController::ProgramFolder() const
{
    // The context's folder wins; the status's program folder is used only when that is empty, and
    // the result is empty with neither.
    QString folder = ctx_.ProgramFolder;
    if (folder.isEmpty() && Status())
        folder = Status()->ExeDir;
    return withoutTrailingSlash(folder);
}

QString TImpExpController::PartFolder() const
{
    return Status() ? withoutTrailingSlash(Status()->Ini.PartFolder) : QString();
}

brixo::PartFileEnv TImpExpController::PartFiles() const
{
    brixo::PartFileEnv env = PartFileEnvOf(Status(), ProgramFolder());
    // Part-file errors surface as error boxes under this tab's caption.
    env.showError = [this](const QString &text) { tell(MessageKind::Error, text); };
    return env;
}

QString TImpExpController::chooseFolder(const QString &title, const QString &start) const
{
    // Without a dialog service the empty result reads to callers as a cancelled choice.
    if (!ctx_.Dialogs)
        return QString();
    brixo::FileDialogOptions options;
    options.title = title;
    options.startDir = start;
    return withoutTrailingSlash(ctx_.Dialogs->chooseFolder(options));
}

MessageAnswer TImpExpController::tell(MessageKind kind, const QString &text, MessageButtons buttons) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.caption = QString::fromUtf8(kCaption);
    request.text = text;
    request.buttons = buttons;
    // Returns the answer so confirming callers can compare it with Yes; every box carries
    // kCaption.
    return Ui().showMessage(request);
}

void TImpExpController::logImport(const QString &text)
{
    // Both logs stamp each entry with the clock's time, with kMaxLogLines handed on as the limit.
    WriteStampedLog(view_.ImportLog(), Clock().now(), kMaxLogLines, text);
}

void TImpExpController::logExport(const QString &text)
{
    WriteStampedLog(view_.ExportLog(), Clock().now(), kMaxLogLines, text);
}

bool TImpExpController::makeFolder(const QString &folder)
{
    // mkpath makes missing parents too and succeeds for a folder that already exists; only a real
    // failure is reported.
    if (QDir().mkpath(folder))
        return true;
    tell(MessageKind::Error, QStringLiteral("フォルダーを作成できませんでした：") + folder);
    return false;
}

// ---------------------------------------------------------------- show

void TImpExpController::FormShow()
{
    // The first show loads the favourites from the same settings section the saved-parts screens
    // use, dropping blanks and trailing slashes, and falls back to the part folder, so folders_ is
    // never empty below and folders_[current] is valid.
    if (!shown_) {
        shown_ = true;
        folders_.clear();
        int current = 0;
        if (platform::IniFile *ini = Ini()) {
            const QString section = QString::fromUtf8(settings::kPartsManSection);
            const int count = settings::read(*ini, settings::PartsManCnt);
            for (int i = 1; i <= count; ++i) {
                const QString folder = ini->readString(section, QString::number(i), QString()).trimmed();
                if (!folder.isEmpty())
                    folders_ << withoutTrailingSlash(folder);
            }
            current = settings::read(*ini, settings::PartsManDef);
        }
        if (folders_.isEmpty())
            folders_ << PartFolder();
        // A stored default index beyond the list, as when three entries are counted but one is
        // blank and the default is 2, falls back to the first folder.
        if (current < 0 || current >= folders_.size())
            current = 0;
        folderIndex_ = current;
        view_.SetFolderItems(folders_, current);
        ListExportFolder(folders_[current]);
        view_.SetExportFolder(Status() ? withoutTrailingSlash(Status()->Ini.ExportFolder) : QString());
        // The suggested name carries a twelve-digit yyMMddHHmmss stamp from the clock, so
        // suggestions differ from one second to the next.
        view_.SetExportFileName(QStringLiteral("EXPORT_BRIXO_PARTS_") +
                                Clock().now().toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".csv"));
    } else {
        // Another tab may have saved, moved or deleted parts meanwhile.
        relist();
    }
    FormActivate();
}

void TImpExpController::FormActivate()
{
    view_.SetTabCaption(QString::fromUtf8(kCaption));
}

void TImpExpController::sbtnCloseClick()
{
    view_.CloseTabLater();
}

void TImpExpController::sbtnErrOrunClick()
{
    brixo::TErrorReportContext report;
    report.CheckInternet = [this] {
        if (ctx_.CheckInternet)
            return ctx_.CheckInternet();
        TWorkStatus *status = Status();
        return status && status->CheckInternet();
    };
    report.Inform = [this](const QString &text) { tell(MessageKind::Information, text); };
    report.Open = [this](const QString &target) {
        const platform::StartResult result =
            ctx_.OpenDocument ? ctx_.OpenDocument(target) : platform::openDocument(target);
        if (result.started)
            return;
        tell(MessageKind::Error, FailedStartText(target, result));
    };
    report.ProgramFolder = ProgramFolder();
    brixo::ReportError(report, impexpctl::kReportPage, impexpctl::kReportCode);
}

// ---------------------------------------------------------------- export page

QList<impexp::TImpExpRow> TImpExpController::readRows(const QString &folder) const
{
    // Lists only files whose suffix is nvf in any case, in name order, reusing one reader; files
    // it cannot load are skipped silently, and an exception ends the listing with the rows read so
    // far after an error box.
    QList<impexp::TImpExpRow> rows;
    try {
        brixo::TBrixoNVF nvf(PartFiles());
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            if (file.suffix().toLower() != u"nvf")
                continue;
            if (nvf.LoadFromFile(file.filePath()))
                rows << impexp::MakeRow(file.filePath(), nvf.fileData().Parts.front());
        }
    } catch (const std::exception &e) {
        tell(MessageKind::Error, ErrorMessageOf(e));
    }
    return rows;
}

void TImpExpController::ListExportFolder(const QString &folder)
{
    // A fresh listing clears the export log and starts with no row checked.
    view_.ExportLog().clear();
    rows_ = readRows(folder);
    view_.ShowRows(rows_);
    view_.SetPartsCount(int(rows_.size()));
}

void TImpExpController::relist()
{
    // Does nothing during a run or without a valid folder index. Checks carry over by path, so a
    // renamed file comes back unchecked and a new file starts unchecked.
    if (running_ || folderIndex_ < 0 || folderIndex_ >= folders_.size())
        return;
    QSet<QString> checked;
    for (const impexp::TImpExpRow &row : std::as_const(rows_))
        if (row.Checked)
            checked.insert(row.Path);
    rows_ = readRows(folders_[folderIndex_]);
    for (impexp::TImpExpRow &row : rows_)
        row.Checked = checked.contains(row.Path);
    view_.ShowRows(rows_);
    view_.SetPartsCount(int(rows_.size()));
}

void TImpExpController::selectFolder(const QString &folder)
{
    int index = int(folders_.indexOf(folder));
    // A folder not yet listed is appended to folders_ only, not to the stored favourites, and
    // becomes the selection.
    if (index < 0) {
        folders_ << folder;
        index = int(folders_.size()) - 1;
    }
    folderIndex_ = index;
    view_.SetFolderItems(folders_, index);
    ListExportFolder(folder);
}

void TImpExpController::cmbSavePathCloseUp(int index)
{
    if (running_ || index < 0 || index >= folders_.size())
        return;
    folderIndex_ = index;
    const QString &folder = folders_[index];
    // A folder that has vanished keeps its place in the list but shows an empty page after the
    // warning.
    if (QFileInfo(folder).isDir()) {
        ListExportFolder(folder);
        return;
    }
    tell(MessageKind::Warning, QStringLiteral("フォルダーが見つかりませんでした\r\n") + folder);
    rows_.clear();
    view_.ShowRows(rows_);
    view_.SetPartsCount(0);
}

void TImpExpController::sbtnSelFolderClick()
{
    if (running_)
        return;
    // The chooser starts in the selected folder, or in the part folder when no index is valid.
    const QString start = folderIndex_ >= 0 && folderIndex_ < folders_.size() ? folders_[folderIndex_] : PartFolder();
    const QString chosen = chooseFolder(QStringLiteral("フォルダーを選択"), start);
    if (!chosen.isEmpty())
        selectFolder(chosen);
}

void TImpExpController::edtSaveDirButtonClick()
{
    const QString chosen = chooseFolder(QStringLiteral("フォルダーを選択"), view_.ExportFolder());
    if (!chosen.isEmpty())
        view_.SetExportFolder(chosen);
}

void TImpExpController::setChecked(int row, bool checked)
{
    // Updates both the model and the view; RowChecked is the view-to-model path and ignores rows
    // out of range.
    rows_[row].Checked = checked;
    view_.SetRowChecked(row, checked);
}

void TImpExpController::RowChecked(int row, bool checked)
{
    if (row >= 0 && row < rows_.size())
        rows_[row].Checked = checked;
}

void TImpExpController::sbtnSelAllClick()
{
    if (rows_.isEmpty())
        return;
    // Every row takes the opposite of the first row's state, so a checked first row clears all and
    // an unchecked one checks all.
    const bool checked = !rows_.front().Checked;
    for (int i = 0; i < rows_.size(); ++i)
        setChecked(i, checked);
}

void TImpExpController::sbtnExpClick()
{
    if (running_)
        return;
    try {
        // Only parts within the standard leave the program.
        QStringList refused;
        bool anyChecked = false;
        int count = 0;
        // Checked rows outside the standard are unchecked and named; anyChecked still records
        // them, so when every checked row is refused count stays 0 and the export is refused
        // instead of checking all standard rows.
        for (int i = 0; i < rows_.size(); ++i) {
            if (!rows_[i].Checked)
                continue;
            anyChecked = true;
            if (rows_[i].Standard()) {
                ++count;
            } else {
                setChecked(i, false);
                refused << rows_[i].Caption;
            }
        }
        if (!refused.isEmpty()) {
            const QString text = QStringLiteral("規格外の部品\r\n") + refused.join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\n上記の部品は、「規格内」では無いのでチェックを除外しました");
            logExport(text);
            tell(MessageKind::Warning, text);
        }
        // Only when nothing was checked at all does every standard row get checked and exported.
        if (!anyChecked) {
            for (int i = 0; i < rows_.size(); ++i)
                if (rows_[i].Standard()) {
                    setChecked(i, true);
                    ++count;
                }
        }
        view_.SetSelCount(count);
        const auto refuse = [this](const QString &text) {
            logExport(text);
            tell(MessageKind::Error, text);
        };
        if (count == 0)
            return refuse(QStringLiteral("エクスポートできるファイルが選択されていません"));

        const QString folder = view_.ExportFolder().trimmed();
        if (folder.isEmpty())
            return refuse(QStringLiteral("エクスポートファイルの保存先を選択したください"));
        // A missing target folder can be made after a Yes; Cancel ends the export without a
        // message.
        if (!QFileInfo(folder).isDir()) {
            if (tell(MessageKind::Error,
                     QStringLiteral("エクスポートファイルの保存先が存在しません。保存先を作成しますか？\r\n") + folder,
                     MessageButtons::YesCancel) != MessageAnswer::Yes)
                return;
            if (!makeFolder(folder))
                return;
            logExport(QStringLiteral("保存先を作成しました。\r\n") + folder);
        }

        // fileName drops any folder typed into the name, so "sub/out" becomes "out" and then
        // "out.csv"; the test is contains, so "a.csv.bak" keeps its name.
        QString name = QFileInfo(view_.ExportFileName().trimmed()).fileName();
        if (name.isEmpty())
            return refuse(QStringLiteral("エクスポートファイル名を入力してください"));
        if (!name.toLower().contains(QLatin1String(".csv")))
            name += QStringLiteral(".csv");
        view_.SetExportFileName(name);
        const QString path = QDir(folder).filePath(name);
        // An existing file is replaced only after a Yes.
        if (QFileInfo::exists(path) &&
            tell(MessageKind::Confirmation, QStringLiteral("同名のファイルがあります。上書きして良いですか？"),
                 MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        view_.SetModified();
        WriteExportCsv(path);
    } catch (const std::exception &e) {
        tell(MessageKind::Error, ErrorMessageOf(e));
    }
}

bool TImpExpController::WriteExportCsv(const QString &fileName)
{
    // Each checked file is read again; files gone, unreadable or no longer in the standard are
    // left out and logged only after the write succeeds, and on an exception only the error is
    // logged. With every file left out, the CSV holds the header alone and the count reported is
    // 0.
    TRunMark mark(*this);
    QStringList lines;
    QStringList leftOut;
    try {
        QByteArray bytes = brixo::csv::WriteRow(impexp::HeaderNames(), 1);
        int n = 0;
        // Each file as it is now: another tab may have changed, moved or
        // deleted it since it was listed.
        brixo::TBrixoNVF nvf(PartFiles());
        for (const impexp::TImpExpRow &row : std::as_const(rows_)) {
            if (!row.Checked)
                continue;
            if (!QFileInfo(row.Path).isFile()) {
                leftOut << brixo::fileMissingText(row.Path);
                continue;
            }
            if (!nvf.LoadFromFile(row.Path)) {
                leftOut << QStringLiteral("部品ファイルを読み込めませんでした：") + row.Path;
                continue;
            }
            const impexp::TImpExpRow now = impexp::MakeRow(row.Path, nvf.fileData().Parts.front());
            if (!now.Standard()) {
                leftOut << QStringLiteral("「規格内」では無いので出力しませんでした：") + row.Path;
                continue;
            }
            const QStringList fields = impexp::ExportFields(now.Part);
            bytes += brixo::csv::WriteRow(fields, ++n);
            // lines gathers the quoted text of each written record for the per-line log entries
            // after the write.
            lines << pageanswers::QuotedRow(fields);
        }
        // Beside the target first: a failed write leaves an older file whole.
        brixo::writeFileSafely(fileName, bytes);
    } catch (const std::exception &e) {
        logExport(ErrorMessageOf(e));
        tell(MessageKind::Error, ErrorMessageOf(e));
        return false;
    }
    for (const QString &text : std::as_const(leftOut))
        logExport(text);
    for (int i = 0; i < lines.size(); ++i)
        logExport(QString::number(i + 1) + QStringLiteral("行目を出力完了：") + lines[i]);
    const QString done = QString::number(lines.size()) + QStringLiteral("件を出力しました。");
    logExport(done);
    tell(MessageKind::Information, done);
    return true;
}

// ---------------------------------------------------------------- import page

void TImpExpController::openImpButtonClick()
{
    if (running_ || !ctx_.Dialogs)
        return;
    brixo::FileDialogOptions options;
    options.title = QStringLiteral("インポートするファイルを選択");
    options.filter = QStringLiteral("CSVファイル(*.csv)|*.csv");
    // The start folder falls back from the context's documents folder to the status's MyDocuments
    // and then to the system documents location.
    options.startDir = ctx_.DocumentsFolder;
    if (options.startDir.isEmpty() && Status())
        options.startDir = Status()->Ini.MyDocuments;
    if (options.startDir.isEmpty())
        options.startDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = ctx_.Dialogs->openFile(options);
    // Cancelling keeps the earlier file.
    if (chosen.isEmpty())
        return;
    importFile_ = chosen;
    view_.SetImportFile(chosen);
}

void TImpExpController::sbtnSelIDirClick()
{
    if (running_)
        return;
    // The chooser starts in the part folder; a cancelled choice keeps the earlier folder.
    const QString chosen = chooseFolder(QStringLiteral("保存先のフォルダーを選択してください"), PartFolder());
    if (chosen.isEmpty())
        return;
    importFolder_ = chosen;
    view_.SetImportFolder(chosen);
}

void TImpExpController::sbtnImpClick()
{
    if (running_)
        return;
    if (importFile_.isEmpty()) {
        tell(MessageKind::Warning, QStringLiteral("対象ファイルを選択してください"));
        return;
    }
    if (importFolder_.isEmpty()) {
        tell(MessageKind::Warning, QStringLiteral("保存先のフォルダーを選択してください"));
        return;
    }
    view_.SetModified();
    // relist runs only after ImportCsv has returned, when its TRunMark has restored running_;
    // called during the run, relist would return at once.
    ImportCsv(importFile_, importFolder_);
    // Files made in the folder the export page shows join its list.
    if (folderIndex_ >= 0 && folderIndex_ < folders_.size() &&
        platform::IsSameFolder(importFolder_, folders_[folderIndex_]))
        relist();
}

bool TImpExpController::ImportCsv(const QString &fileName, const QString &folder)
{
    // Files made by earlier records stay when a later record fails, since each check returns at
    // the first fault.
    TRunMark mark(*this);
    const auto refuse = [this](const QString &text) {
        logImport(text);
        tell(MessageKind::Error, text);
        return false;
    };
    if (!QFileInfo(fileName).isFile())
        return refuse(brixo::fileMissingText(fileName));
    if (!QFileInfo(folder).isDir()) {
        if (tell(MessageKind::Error,
                 QStringLiteral("保存先のフォルダーが見つかりません：") + folder +
                     QStringLiteral("\r\nフォルダーを作成しますか？"),
                 MessageButtons::YesCancel) != MessageAnswer::Yes)
            return false;
        if (!makeFolder(folder))
            return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("ファイルを読めませんでした：") + fileName + QStringLiteral("\r\n") +
                      file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();

    brixo::csv::TCsvReader reader(bytes);
    QStringList fields;
    // The header must read without error and match HeaderNames field for field, in order;
    // otherwise the first line is shown as the user would see it.
    if (!reader.ReadRow(fields) || !reader.RowError().isEmpty() || fields != impexp::HeaderNames())
        return refuse(QStringLiteral("ヘッダー情報が不正です：") + firstLineOf(bytes));

    view_.SetImportCount(0);
    int n = 0;
    int made = 0;
    // Each record is logged before its checks, so the log's last entry names the record that
    // stopped the import.
    while (reader.ReadRow(fields)) {
        const QString number = QString::number(++n);
        logImport(number + QStringLiteral("行目を取り込み中"));
        // Named by the record's number, as the log counts, not the file's line.
        if (!reader.RowFault().isEmpty())
            return refuse(number + QStringLiteral("行目：") + reader.RowFault());
        // A wrong field count stops the whole import, reporting the count found.
        if (fields.size() != impexp::kFieldCount)
            return refuse(number + QStringLiteral("行目のデータ数が不正＝") + QString::number(fields.size()));
        if (!ImportRow(fields, folder)) {
            logImport(number + QStringLiteral("行目のデータファイル作成でエラー") + pageanswers::QuotedRow(fields));
            tell(MessageKind::Error, number + QStringLiteral("行目のファイル作成でエラー"));
            return false;
        }
        view_.SetImportCount(++made);
        // Events are processed after each record so the count and log redraw; running_ keeps the
        // handlers that test it from starting another run meanwhile.
        if (ctx_.ProcessMessages)
            ctx_.ProcessMessages();
        else
            QCoreApplication::processEvents();
    }
    const QString done = QStringLiteral("インポート完了");
    logImport(done);
    tell(MessageKind::Information, done);
    return true;
}

bool TImpExpController::importFailed(const QString &line, const QString &folder)
{
    // Logs the CSV text and target folder and returns false, so ImportRow can return its result
    // directly.
    logImport(QStringLiteral("ファイル作成失敗：CSV=") + line + QStringLiteral(" DIR=") + folder);
    return false;
}

bool TImpExpController::ImportRow(const QStringList &fields, const QString &folder)
{
    const QString line = pageanswers::QuotedRow(fields);
    // A record needs exactly kFieldCount fields and a non-empty second field.
    if (fields.size() != impexp::kFieldCount || fields[1].isEmpty())
        return importFailed(line, folder);
    try {
        const brixo::PartFileEnv env = PartFiles();
        brixo::TOrunFILE image;
        image.PartCount.set(1);
        // The image holds one part built from the fields, with the status's system version and the
        // program folder.
        image.Parts = {impexp::PartFromFields(fields, env.sysVersionNo, ProgramFolder())};
        const QDateTime now = Clock().now();
        image.FileNote.setText(now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
                               QStringLiteral(" インポートより生成"));

        // The plain name has no local catch; the stamped one below falls back to an empty string
        // when FileNameFromData throws TBrixoError.
        const QString name = brixo::FileNameFromData(QStringLiteral("IMPORT_") + fields[0] + QStringLiteral(".nvf"));
        // The time-stamped name comes before a counter; a code too long for
        // it goes straight to the counter.
        QString stamped;
        try {
            stamped =
                brixo::FileNameFromData(QStringLiteral("IMPORT_") + now.toString(QStringLiteral("yyMMddHHmmss_")) +
                                        fields[0] + QStringLiteral(".nvf"));
        } catch (const TBrixoError &) {
        }
        const QString path = brixo::FreeFilePath(folder, name, stamped);
        // A path other than the plain name in the folder means a free name was picked instead, and
        // the rename is logged.
        if (path != QDir(folder).filePath(name))
            logImport(QStringLiteral("同名ありファイル名変更：") + path);
        brixo::TBrixoNVF nvf(env);
        // Any result other than kPartFileRead counts as a failed record.
        if (nvf.WriteFile(path, image) != brixo::kPartFileRead)
            return importFailed(line, folder);
        logImport(QStringLiteral("ファイル作成完了：") + path);
        return true;
    } catch (const std::exception &e) {
        logImport(ErrorMessageOf(e));
        return importFailed(line, folder);
    }
}
