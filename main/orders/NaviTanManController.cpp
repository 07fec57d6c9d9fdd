/*
 * Controller behind the short-code FAX request list, run in one of three modes picked by SetMode.
 * Mode 0 prints sheets, marks, deletes or resets requests; mode 1 enters a newly issued short
 * code; mode 2 corrects one. FormShow loads the queued rows from the request ini file into
 * requests_, whose keys, states and parts share indices, and builds the display rows rows_ from
 * them. Each action rewrites rows in that file through the navitan helpers, keeps requests_ and
 * rows_ in step, and calls Changed so the view redraws. The ini file, status, user interface,
 * clock and printing each come from the context when set, otherwise from the program's defaults.
 */
#include "main/orders/NaviTanManController.h"

#include "main/orders/NaviTanCodeCheck.h"
#include "main/orders/UnitNaviTanRep.h"
#include "platform/IniFile.h"
#include "shared/drawing/QexJobs.h"
#include "shared/orders/NaviTanQueue.h"
#include "shared/status/CommData.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "shared/text/CommDates.h"
#include "shared/text/NewFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

// 23 checked rows print as sheets of 10, 10 and 3.
constexpr int kRowsPerSheet = 10;

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The part's row as the file holds it, with another status.
QString rowOf(const QString &status, const brixo::TOrunParts &part)
{
    // The stored row text with its status replaced; it is used here with the printed, withdrawn
    // and issued statuses.
    return navitan::RowOfPart(status, part);
}

// A path that lies in folder (after following links), for a file the
// program may delete.
bool isPartFileInside(const QString &path, const QString &folder)
{
    // Besides lying in the folder, the file must end in ".nvf" (any case).
    if (folder.isEmpty() || !path.endsWith(QStringLiteral(".nvf"), Qt::CaseInsensitive))
        return false;
    const QFileInfo file(path);
    // Canonical paths resolve links and "..", and are empty for something that does not exist,
    // which is then refused.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (root.isEmpty() || parent.isEmpty())
        return false;
    // Adding "/" keeps a sibling such as "/parts2" from counting as inside "/parts".
    return parent == root || parent.startsWith(root + u'/');
}

} // namespace

TNaviTanManController::TNaviTanManController(TNaviTanManContext context) : ctx_(std::move(context)) {}

platform::IniFile *TNaviTanManController::ini() const
{
    // The injected file wins. Otherwise the comm data module's file is used, or null when that
    // module is not there, which callers treat as unreadable.
    if (ctx_.NaviTanIni)
        return ctx_.NaviTanIni;
    return CommDataM ? CommDataM->NaviTanIniCtrl.get() : nullptr;
}

platform::UserInterface &TNaviTanManController::ui() const
{
    return screencontext::UiOr(ctx_.Ui);
}

TWorkStatus *TNaviTanManController::status() const
{
    return screencontext::StatusOr(ctx_.Status);
}

QString TNaviTanManController::partFolder() const
{
    const TWorkStatus *s = status();
    if (!s)
        return QString();
    QString folder = s->Ini.PartFolder;
    // Trailing slashes are trimmed but "/" itself is kept: "/data/parts//" becomes "/data/parts".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void TNaviTanManController::tell(MessageKind kind, const QString &text) const
{
    platform::MessageRequest request;
    request.kind = kind;
    request.text = text;
    ui().showMessage(request);
}

bool TNaviTanManController::confirm(const QString &text, bool yesNo) const
{
    platform::MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = text;
    request.buttons = yesNo ? MessageButtons::YesNo : MessageButtons::YesCancel;
    // Only Yes counts; No, Cancel or closing the box is a refusal.
    return ui().showMessage(request) == MessageAnswer::Yes;
}

void TNaviTanManController::changed()
{
    // Changed is optional; when it is unset, no view is listening.
    if (Changed)
        Changed();
}

void TNaviTanManController::SetMode(int mode)
{
    // An out-of-range mode falls back to 0, which keeps Caption's index into its three suffixes in
    // range.
    mode_ = mode >= 0 && mode <= 2 ? mode : 0;
}

QString TNaviTanManController::Caption() const
{
    static const char *const suffixes[] = {" (FAX依頼出力)", " (各部品へ更新入力)", " (更新入力済みコードの訂正)"};
    return QStringLiteral("ナビ短コードFAX依頼") + QString::fromUtf8(suffixes[mode_]);
}

void TNaviTanManController::FormShow()
{
    // Both are reset before loading, so a failed or empty load shows an empty list.
    requests_ = {};
    rows_.clear();
    LoadRequests(requests_, navitan::ModeMask(mode_));
    fillRows();
    changed();
}

bool TNaviTanManController::LoadRequests(brixo::TNaviTanFax &requests, int statusMask)
{
    platform::IniFile *file = ini();
    if (!file) {
        tell(MessageKind::Error, QStringLiteral("ナビ短コードFAX依頼データを読み込めません"));
        return false;
    }
    try {
        const navitan::TLoadedRows loaded = navitan::LoadRows(*file, statusMask);
        // With no matching rows, only the unprocessed count is refreshed; requests is left
        // untouched and false is returned.
        if (loaded.Count == 0) {
            unprocessed_ = navitan::CountRows(*file).Unprocessed;
            return false;
        }
        if (const TWorkStatus *s = status())
            requests.UserInfo = s->UserInfo;
        // Keys, States and Parts are appended together so that index i refers to the same request
        // in each; fillRows and every action rely on this.
        for (const navitan::TQueuedRow &row : loaded.Rows) {
            requests.Keys << row.Key;
            requests.States << row.Fields[0];
            requests.Parts.push_back(navitan::PartOfRow(row.Fields));
        }
        RecountRequests();
        return true;
    } catch (const std::exception &e) {
        tell(MessageKind::Error, errorText(e));
        return false;
    }
}

void TNaviTanManController::RecountRequests()
{
    platform::IniFile *file = ini();
    if (!file)
        return;
    try {
        unprocessed_ = navitan::RecountRequests(*file).Unprocessed;
    } catch (const std::exception &e) {
        // The counters stay as they were; the list still shows the rows.
        unprocessed_ = navitan::CountRows(*file).Unprocessed;
        tell(MessageKind::Error, errorText(e));
    }
    // Called even after a failed recount, so the view shows whatever count is held.
    changed();
}

void TNaviTanManController::fillRows()
{
    rows_.clear();
    for (std::size_t i = 0; i < requests_.Parts.size(); ++i) {
        const brixo::TOrunParts &part = requests_.Parts[i];
        const QString state = requests_.States[int(i)];
        const QString code = part.NaviTanCode.text();
        TNaviTanListRow row;
        // The cells are sized to CellCount first, so the indexed assignments below stay in range.
        row.Cells = QStringList(TNaviTanListRow::CellCount, QString());
        row.Cells[TNaviTanListRow::Status] = navitan::StatusName(state);
        row.Cells[TNaviTanListRow::OrderCode] = part.sinacd.text();
        row.Cells[TNaviTanListRow::Length] = QString::number(part.sinacd.text().size());
        row.Cells[TNaviTanListRow::Drawing] = QStringLiteral("表示");
        row.Cells[TNaviTanListRow::Created] = FormatStampSeconds(part.CreatedStamp.text());
        row.Cells[TNaviTanListRow::Updated] = FormatStampSeconds(part.UpdatedStamp.text());
        row.Cells[TNaviTanListRow::DrawingNo] = part.USER_SINACD.text();
        row.Cells[TNaviTanListRow::PartName] = part.USER_SINANM.text();
        // The entry column depends on the mode: mode 1 gets an input link, mode 2 the current code
        // with an edit link, and mode 0 a hint text with no link.
        switch (mode_) {
        case 1:
            row.Cells[TNaviTanListRow::Entry] = QStringLiteral("ここに入力");
            row.EntryLink = kInputLink;
            break;
        case 2:
            row.Cells[TNaviTanListRow::Entry] = code;
            row.EntryLink = kEditLink;
            break;
        default:
            row.Cells[TNaviTanListRow::Entry] =
                QStringLiteral("TOPメニューの「各部品へ更新入力」から起動し、ここへ入力します");
            break;
        }
        row.Cells[TNaviTanListRow::Key] = requests_.Keys[int(i)];
        row.Cells[TNaviTanListRow::ShortCode] = code;
        row.Cells[TNaviTanListRow::StatusText] = state;
        // Only rows in mode 0 with the new status start checked.
        row.Checked = mode_ == 0 && state == navitan::kStatusNew;
        rows_.push_back(std::move(row));
    }
}

void TNaviTanManController::SetChecked(int row, bool checked)
{
    // Out-of-range rows, and any row while Checkable() is false, are ignored.
    if (row >= 0 && row < int(rows_.size()) && Checkable())
        rows_[std::size_t(row)].Checked = checked;
}

std::vector<int> TNaviTanManController::checkedRows() const
{
    std::vector<int> rows;
    // No rows are returned here, so confirmChecked then warns that nothing is selected.
    if (!Checkable())
        return rows;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Checked)
            rows.push_back(int(i));
    return rows;
}

platform::IniFile *TNaviTanManController::confirmChecked(const QString &question, bool yesNo, std::vector<int> &rows)
{
    // The question comes before the selection is looked at, so a user who answers Yes with nothing
    // checked then gets the warning.
    if (!confirm(question, yesNo))
        return nullptr;
    rows = checkedRows();
    if (rows.empty()) {
        tell(MessageKind::Warning, QStringLiteral("対象となる部品が選択されていません"));
        return nullptr;
    }
    // This can still be null when there is no ini file; callers then stop without a message.
    return ini();
}

void TNaviTanManController::setRowStatus(int row, const QString &state)
{
    // Keeps requests_.States and both status cells of the row matching; row must be in range.
    requests_.States[row] = state;
    rows_[std::size_t(row)].Cells[TNaviTanListRow::Status] = navitan::StatusName(state);
    rows_[std::size_t(row)].Cells[TNaviTanListRow::StatusText] = state;
}

void TNaviTanManController::sbtnSelAllClick()
{
    if (rows_.empty() || !Checkable())
        return;
    // The toggle follows the first row: if it is unchecked, all rows become checked, otherwise all
    // become unchecked.
    const bool check = !rows_.front().Checked;
    for (TNaviTanListRow &row : rows_)
        row.Checked = check;
    changed();
}

void TNaviTanManController::sbtnPrintClick()
{
    if (mode_ != 0)
        return;
    std::vector<int> checked;
    platform::IniFile *file =
        confirmChecked(QStringLiteral("選択チェックした部品のFAX依頼書を印刷します\r\nよろしいですか？"), false, checked);
    if (!file)
        return;
    // An injected PrintSheet replaces the report form.
    const auto print = [this](const brixo::TNaviTanFax &sheet, QString &error) {
        if (ctx_.PrintSheet)
            return ctx_.PrintSheet(sheet, error);
        TfrmNaviTanRep report(sheet);
        return report.Print(error);
    };
    // Only the rows of sheets the printer took become "printed".
    std::vector<int> printed;
    QString failure;
    {
        const platform::BusyCursor hourglass;
        // Stops at the first sheet that fails; sheets printed before it stay printed and still get
        // their status.
        for (std::size_t first = 0; first < checked.size() && failure.isEmpty(); first += kRowsPerSheet) {
            brixo::TNaviTanFax sheet;
            sheet.UserInfo = requests_.UserInfo;
            const std::size_t end = std::min(checked.size(), first + kRowsPerSheet);
            for (std::size_t i = first; i < end; ++i) {
                sheet.Keys << requests_.Keys[checked[i]];
                sheet.States << requests_.States[checked[i]];
                sheet.Parts.push_back(requests_.Parts[std::size_t(checked[i])]);
            }
            QString error;
            if (print(sheet, error))
                printed.insert(printed.end(), checked.begin() + long(first), checked.begin() + long(end));
            else
                failure = error.isEmpty() ? QStringLiteral("プリンターがありません") : error;
        }
    }
    // All printed rows are rewritten in one call. If it throws, the in-memory statuses stay
    // unchanged, so the list still matches the file.
    if (!printed.empty()) {
        std::vector<std::pair<QString, QString>> changes;
        for (int row : printed)
            changes.emplace_back(requests_.Keys[row], rowOf(navitan::kStatusPrinted, requests_.Parts[std::size_t(row)]));
        try {
            unprocessed_ = navitan::RewriteRows(*file, changes).Unprocessed;
            for (int row : printed)
                setRowStatus(row, navitan::kStatusPrinted);
        } catch (const std::exception &e) {
            tell(MessageKind::Error, errorText(e));
        }
    }
    if (!failure.isEmpty())
        tell(MessageKind::Error, QStringLiteral("FAX依頼書を印刷できませんでした\r\n") + failure);
    changed();
}

void TNaviTanManController::sbtnSumiClick()
{
    if (mode_ != 0)
        return;
    std::vector<int> checked;
    platform::IniFile *file =
        confirmChecked(QStringLiteral("選択チェックした部品を「印刷済」に状況変更します。\r\nよろしいですか？"), true, checked);
    if (!file)
        return;
    const platform::BusyCursor hourglass;
    std::vector<std::pair<QString, QString>> changes;
    std::vector<int> changedRows;
    for (int row : checked) {
        const QString key = requests_.Keys[row];
        // The row text is read from the file rather than rebuilt from the in-memory part, so only
        // its status changes. Rows that RowWithStatus cannot rewrite are skipped and keep their
        // status.
        const std::optional<QString> text =
            navitan::RowWithStatus(file->readString(QStringLiteral("DATA"), key, QString()), navitan::kStatusPrinted);
        if (!text)
            continue;
        changes.emplace_back(key, *text);
        changedRows.push_back(row);
    }
    try {
        unprocessed_ = navitan::RewriteRows(*file, changes).Unprocessed;
        for (int row : changedRows)
            setRowStatus(row, navitan::kStatusPrinted);
    } catch (const std::exception &e) {
        tell(MessageKind::Error, errorText(e));
    }
    changed();
}

void TNaviTanManController::sbtnDeleteClick()
{
    if (mode_ != 0)
        return;
    // Unlike print and mark, there is no warning for an empty selection; nothing checked leads to
    // a "0" count message.
    if (!confirm(QStringLiteral("選択チェックした部品を削除します。「ナビ短コード」が発行されたものは削除できません。\r\n"
                                "よろしいですか？"),
                 false))
        return;
    platform::IniFile *file = ini();
    if (!file)
        return;
    QStringList kept;
    std::vector<std::pair<QString, QString>> changes;
    for (int row : checkedRows()) {
        const QString code = rows_[std::size_t(row)].Cells[TNaviTanListRow::ShortCode];
        // Rows that already have a short code are kept, and their codes are listed to the user.
        if (!code.isEmpty()) {
            kept << code;
            continue;
        }
        // A deletion writes the withdrawn status rather than removing the key.
        changes.emplace_back(requests_.Keys[row], rowOf(navitan::kStatusWithdrawn, requests_.Parts[std::size_t(row)]));
    }
    try {
        navitan::RewriteRows(*file, changes);
    } catch (const std::exception &e) {
        tell(MessageKind::Error, errorText(e));
        // On failure no message about the count is shown and the list is not reloaded.
        return;
    }
    if (!kept.isEmpty())
        tell(MessageKind::Warning, QStringLiteral("削除できなかった部品\r\n") + kept.join(QStringLiteral("\r\n")) +
                                       QStringLiteral("\r\n上記の部品は削除できませんでした"));
    // Counts only the rows written as withdrawn.
    tell(MessageKind::Information, QString::number(changes.size()) + QStringLiteral("件の部品を削除しました"));
    // Reloading from the file rebuilds requests_ and rows_ and refreshes the unprocessed count.
    FormShow();
}

bool TNaviTanManController::sbtnResetClick()
{
    // False only outside mode 0; every other path returns true, whether or not a reset took place.
    if (mode_ != 0)
        return false;
    platform::MessageRequest request;
    request.kind = MessageKind::Warning;
    request.text = QStringLiteral("全てのナビ短発行FX依頼データは削除されます。\r\n復元はできません。よろしいですか？");
    request.buttons = MessageButtons::YesNo;
    // No is the default, so pressing Enter does not wipe the data.
    request.defaultAnswer = MessageAnswer::No;
    if (ui().showMessage(request) != MessageAnswer::Yes)
        return true;
    platform::IniFile *file = ini();
    if (!file)
        return true;
    try {
        navitan::ResetRequests(*file);
    } catch (const std::exception &e) {
        tell(MessageKind::Error, errorText(e));
        return true;
    }
    // After a reset the list and the count are cleared in memory, without reloading.
    unprocessed_ = 0;
    requests_ = {};
    rows_.clear();
    changed();
    tell(MessageKind::Information, QStringLiteral("リセットしました"));
    return true;
}

void TNaviTanManController::PartsListViewURLClick(int row, const QString &address)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    // The address is matched by substring and "PDF" is tested first, so an address containing both
    // "PDF" and "INPUT" opens the drawing.
    if (address.contains(QStringLiteral("PDF"))) {
        // The order code is capped at 128 characters.
        const QString orderCode = requests_.Parts[std::size_t(row)].sinacd.text().left(128);
        if (ctx_.ShowDrawing) {
            ctx_.ShowDrawing(orderCode);
        } else {
            brixo::TDrawingJobContext drawing;
            drawing.Qex.ProgramFolder = screencontext::ProgramFolderOr(ctx_.ProgramFolder, status());
            brixo::ShowDrawingOrDxf(orderCode, QString(), false, QString(), drawing);
        }
    } else if (address.contains(QStringLiteral("INPUT"))) {
        enterCode(row, false);
    } else if (address.contains(QStringLiteral("EDIT"))) {
        enterCode(row, true);
    }
}

void TNaviTanManController::enterCode(int row, bool correction)
{
    brixo::TOrunParts part = requests_.Parts[std::size_t(row)];
    const QString oldCode = part.NaviTanCode.text();
    TNaviTanAsk ask;
    ask.Correction = correction;
    ask.ShortCode = oldCode;
    ask.OrderCode = part.sinacd.text();
    // A correction keeps the prefix of the existing code; a new entry builds it from the order
    // code, for example "SFA-20" gives "B1-SFA-".
    ask.Prefix = correction ? navitancheck::PrefixOfCode(oldCode) : navitancheck::PrefixOfOrderCode(ask.OrderCode);
    if (ask.Prefix.isEmpty()) {
        tell(MessageKind::Error, QStringLiteral("発注型式が不正です"));
        return;
    }
    const QString fullCode = ctx_.AskCode ? ctx_.AskCode(ask) : QString();
    // An empty answer, or a correction identical to the old code, writes nothing.
    if (fullCode.isEmpty() || (correction && fullCode == oldCode))
        return;
    platform::IniFile *file = ini();
    const QString folder = partFolder();
    if (!file || folder.isEmpty()) {
        tell(MessageKind::Error, QStringLiteral("ファイルの作成に失敗しました"));
        return;
    }

    const QDateTime now = screencontext::ClockOr(ctx_.Clock).now();
    // A twelve-digit stamp from the two-digit year to the seconds, used both in the file name's
    // alternative and in UpdatedStamp.
    const QString stamp = now.toString(QStringLiteral("yyMMddHHmmss"));
    QString path;
    try {
        const QString name = brixo::FileNameFromData(fullCode + QStringLiteral(".nvf"));
        path = brixo::FreeFilePath(folder, name, stamp + u'_' + name);
    } catch (const std::exception &e) {
        tell(MessageKind::Error, QStringLiteral("ファイルの作成に失敗しました\r\n") + errorText(e));
        return;
    }
    // Only the local copy of the part changes here; requests_ is updated after both the file and
    // the record succeed.
    part.NaviTanCode.setText(fullCode);
    part.UpdatedStamp.setText(stamp);
    const QStringList fields = navitan::PartFields(part);
    brixo::PartFileEnv env = PartFileEnvOf(status(), screencontext::ProgramFolderOr(ctx_.ProgramFolder, status()));
    // The part file is written first and the request recorded afterwards, so a failed record can
    // remove the new file again.
    if (!navitan::MakePartFileFromRow(fields, path, env)) {
        tell(MessageKind::Error, QStringLiteral("ファイルの作成に失敗しました"));
        return;
    }
    try {
        unprocessed_ =
            navitan::RecordIssuedCode(*file, requests_.Keys[row], rowOf(navitan::kStatusIssued, part), fullCode, path)
                .Unprocessed;
    } catch (const std::exception &e) {
        // The request stays as it was: so does the part folder.
        QFile::remove(path);
        tell(MessageKind::Error, QStringLiteral("ファイルの作成に失敗しました\r\n") + errorText(e));
        return;
    }
    // The in-memory state is updated only after the file and the record both succeeded.
    requests_.Parts[std::size_t(row)] = part;
    TNaviTanListRow &line = rows_[std::size_t(row)];
    line.Cells[TNaviTanListRow::Entry] = fullCode;
    line.Cells[TNaviTanListRow::ShortCode] = fullCode;
    line.Cells[TNaviTanListRow::Updated] = FormatStampSeconds(stamp);
    // An entered code is entered once; a correction may be corrected again.
    if (!correction)
        line.EntryLink.clear();
    setRowStatus(row, navitan::kStatusIssued);
    changed();
    tell(MessageKind::Information, path + QStringLiteral("\r\n上記の場所にファイルを保存しました"));
    // The old file is removed only after the new one is saved and recorded, so a failure earlier
    // leaves the old file in place.
    if (correction)
        removeOldFile(oldCode);
}

void TNaviTanManController::removeOldFile(const QString &oldCode)
{
    platform::IniFile *file = ini();
    // IssuedPath gives the path recorded for the old code; with no ini file or no recorded path,
    // nothing is done.
    const QString old = file ? navitan::IssuedPath(*file, oldCode) : QString();
    if (old.isEmpty())
        return;
    // The path comes from a file the user can edit: only a part file of the
    // part folder is deleted.
    if (isPartFileInside(old, partFolder()))
        QFile::remove(old);
    else if (!QFileInfo::exists(old))
        return;
    // Reached after a removal attempt, or when an existing file lies outside the part folder; in
    // both cases a file still present is reported for manual deletion.
    if (QFileInfo::exists(old))
        tell(MessageKind::Warning, old + QStringLiteral("\r\n上記の旧ファイルを削除できませんでした。\r\n"
                                                         "ご発注を防ぐため、手動にて削除してください"));
}
