/*
 * Drives the order history screen through the TOrderedGetView interface. It logs the user in by
 * account check, turns the form's conditions into a filter and runs the search on the remote
 * session. The result lines are kept in rows_, which the view shows as texts. Export, drawing and
 * part-file generation all work on rows_ by index, using the view's checked rows or, when none are
 * checked, every row. The Working flag stops a search, sort or second step from starting while an
 * export, drawing or import runs. Each step that waits on a dialog or the server checks a QPointer
 * to itself afterwards, because the form may have closed meanwhile.
 */
#include "main/orders/OrderedGetController.h"

#include "main/core/AccountCheck.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/SecretStore.h"
#include "shared/pages/PageAnswers.h"
#include "shared/records/BrixoNVF.h"
#include "shared/records/FileDialogs.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/NewFileNames.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <numeric>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

const char *const kOrderedGetCaption = "注文実績確認・部品データ生成";
const char *const kNoTypeName = "該当データ無し";

} // namespace

TOrderedGetController::TOrderedGetController(TOrderedGetContext context, TOrderedGetView &view,
                                             TOrderedGetWorkLink &work)
    : ctx_(std::move(context)), seams_(ctx_, QString::fromUtf8(kOrderedGetCaption)), view_(view), work_(work),
      form_(&view.Form())
{
}

TOrderedGetController::~TOrderedGetController() = default;

// ------------------------------------------------------------------ context

QString TOrderedGetController::partFolder() const
{
    // A folder named in the context wins. Otherwise the status's configured folder is used, or an
    // empty string when there is no status.
    if (!ctx_.PartFolder.isEmpty())
        return ctx_.PartFolder;
    return seams_.status() ? seams_.status()->Ini.PartFolder : QString();
}

QString TOrderedGetController::exportFolder() const
{
    if (!ctx_.ExportFolder.isEmpty())
        return ctx_.ExportFolder;
    return seams_.status() ? seams_.status()->Ini.ExportFolder : QString();
}

QString TOrderedGetController::adminPassword() const
{
    // When a getter is given it is used alone: neither the settings file nor the secret store is
    // read.
    if (ctx_.AdminPassword)
        return ctx_.AdminPassword();
    // Without the data module, its settings file or its secret store, the password is empty, and
    // edtTokucdMouseDown then never turns the administrator mode on.
    if (!CommDataM || !CommDataM->Ctrliniini || !CommDataM->Secrets)
        return {};
    const QString stored = settings::read(*CommDataM->Ctrliniini, settings::OrderedGetAdminPW);
    if (stored.isEmpty())
        return {};
    try {
        return CommDataM->Secrets->unprotect(stored);
    } catch (const std::exception &) {
        // A value that is not this user's protected form keeps the mode off.
        return {};
    }
}

void TOrderedGetController::WriteLog(const QString &text)
{
    // Every log line starts with the context clock's time in square brackets, so the stamp follows
    // the clock the screen was given.
    view_.AppendLog(QStringLiteral("[%1]%2").arg(
        platform::FormatDateTime(QStringLiteral("yy/mm/dd hh:nn:ss"), seams_.clock().now()), text));
}

// --------------------------------------------------------------- lifecycle

void TOrderedGetController::FormCreate()
{
    view_.SetCustomerEditable(false);
    view_.ShowLog(false);
    view_.SetRowButtonsEnabled(false);
    view_.SetSearchEnabled(true);
}

void TOrderedGetController::FormShow()
{
    // Tag 2 picks the 30-day entry of kDays, so the order-day range opens as the last 30 days up
    // to today.
    N1Click(2); // the last month
}

void TOrderedGetController::FormActivate()
{
    work_.SetTabCaption(QString::fromUtf8(kOrderedGetCaption));
}

void TOrderedGetController::Timer1Timer()
{
    Login();
}

void TOrderedGetController::Login()
{
    // No login is asked in administrator mode, when a customer code is already shown, or when the
    // context has no account check. So the timer and later searches ask again only until a code is
    // shown.
    if (editable_ || !view_.CustomerCode().isEmpty() || !ctx_.AccountCheck)
        return;
    // The account check is modal, and the QPointer tells whether the controller was destroyed
    // while it was open; after that nothing of this may be touched.
    const QPointer<TOrderedGetController> self(this);
    TAccountCheckRequest request;
    request.Title = QStringLiteral("お手数ですが、都度ログインが必要です。");
    TAccountCheckResult result;
    {
        const TBrixoBusyScope busy(*form_);
        result = ctx_.AccountCheck->CheckAccount(request);
    }
    // A cancelled login ends quietly with the panel left empty; only a refused login is reported.
    if (!self || result.Cancelled)
        return;
    if (!result.Checked) {
        seams_.tell(MessageKind::Error,
                    QStringLiteral("認証に失敗しました。\r\n注文実績確認は、「ＺＯＲ利用登録メンバー」のみご"
                                   "利用可能です。\r\nログインID又はパスワードをお確かめください"));
        return;
    }
    using F = TProfileBlock::Field;
    const TProfileBlock &b = result.UserBlock;
    // The four panel texts come from the profile block. The search later reads the customer code
    // back through CustomerCode().
    view_.ShowCustomer({b.text(F::CustomerCode), b.text(F::Company), b.text(F::OrderDept), b.text(F::OrderPerson)});
}

void TOrderedGetController::edtTokucdMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const auto gesture = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Only the three named modifier bits are compared, so a left press opens the prompt whenever
    // Shift, Ctrl and Alt are all held, even if other keys such as Meta are held too.
    if (button != Qt::LeftButton || (modifiers & gesture) != gesture)
        return;
    const QString expected = adminPassword();
    const QPointer<TOrderedGetController> self(this);
    std::optional<QString> typed;
    {
        const TBrixoBusyScope busy(*form_);
        typed = view_.AskPassword(QStringLiteral("管理者専用"), QStringLiteral("パスワードを入力"));
    }
    // Without a configured password the mode stays off, whatever is typed.
    if (!self || !typed || expected.isEmpty() || *typed != expected)
        return;
    // Each correct entry toggles the mode. Turning it on makes the code editable and shows the
    // log; turning it off makes the code read-only and hides the log.
    editable_ = !editable_;
    view_.SetCustomerEditable(editable_);
    view_.ShowLog(editable_);
    // Turning the mode on empties the panel, so the administrator can type any customer. Turning
    // it off keeps the typed code but clears the company, department and person texts.
    view_.ShowCustomer({editable_ ? QString() : view_.CustomerCode(), {}, {}, {}});
}

void TOrderedGetController::sbtnCloseClick()
{
    work_.CloseTabLater();
}

void TOrderedGetController::ssbtnLogCloseClick()
{
    view_.ShowLog(false);
}

// ------------------------------------------------------------------ search

void TOrderedGetController::N1Click(int tag)
{
    // Day spans by menu index: 0 means today only, then one week, 30, 90, 180 and 365 days. For
    // example, tag 13 is a ship-day tag (13 ≥ 10) with index 3, so ShukkaFrom becomes today minus
    // 90 days and ShukkaTo becomes today. The other conditions stay as the view had them.
    static const int kDays[] = {0, 7, 30, 90, 180, 365};
    const bool ship = tag >= 10;
    const int index = ship ? tag - 10 : tag;
    // An unknown tag, such as 6 or 16, changes nothing.
    if (index < 0 || index >= int(std::size(kDays)))
        return;
    const QDate today = seams_.clock().now().date();
    const QString from = platform::FormatDateTime(QStringLiteral("yyyy/mm/dd"), today.addDays(-kDays[index]));
    const QString to = platform::FormatDateTime(QStringLiteral("yyyy/mm/dd"), today);
    orderedget::TOrderConditions c = view_.Conditions();
    (ship ? c.ShukkaFrom : c.NvsdayFrom) = from;
    (ship ? c.ShukkaTo : c.NvsdayTo) = to;
    view_.SetConditions(c);
}

void TOrderedGetController::sbtnKensakuClick()
{
    if (Working)
        return;
    // The checks run in this order: conditions, filter text, internet, then login. Each failure is
    // reported and stops the search before the list is touched.
    const orderedget::TOrderConditions c = view_.Conditions();
    if (const QString refused = orderedget::CheckConditions(c); !refused.isEmpty()) {
        seams_.tell(MessageKind::Error, refused);
        return;
    }
    QString filter;
    // BuildFilter throws on a date that does not parse, and its message names the edit.
    try {
        filter = orderedget::BuildFilter(c);
    } catch (const std::exception &e) {
        seams_.tell(MessageKind::Error, ErrorMessageOf(e));
        return;
    }
    if (!seams_.checkInternet()) {
        seams_.tell(MessageKind::Error, QStringLiteral("インターネットに接続できませんでした。"));
        return;
    }
    const QPointer<TOrderedGetController> self(this);
    // Outside administrator mode, a missing customer means a login first. A cancelled or refused
    // login ends the search with no further message.
    if (!editable_ && view_.CustomerCode().isEmpty()) {
        Login();
        if (!self || view_.CustomerCode().isEmpty())
            return;
    }
    // In administrator mode the typed code is used trimmed; a blank code ends the search without a
    // message.
    const QString customer = view_.CustomerCode().trimmed();
    if (customer.isEmpty())
        return;

    // The old result is cleared before the query, so an execute that throws leaves the list empty
    // and shows a count of 0 after its message.
    rows_.clear();
    view_.SetRows({});
    view_.ClearLog();
    view_.SetSearchEnabled(false);
    view_.SetRowButtonsEnabled(false);
    view_.SetResultText(QStringLiteral("検索中..."));
    try {
        std::vector<TSqlRecordSet> sets;
        {
            const TBrixoBusyScope busy(*form_);
            const platform::BusyCursor hourglass;
            // A single statement is sent with its expected field list, and only the first record
            // set is read.
            sets = seams_.sql().execute({orderedget::SearchSql(customer, filter)}, {orderedget::SearchFields()});
        }
        if (!self)
            return;
        if (!sets.empty()) {
            const TSqlRecordSet &set = sets.front();
            rows_.reserve(std::size_t(set.Rows.size()));
            for (int i = 0; i < set.Rows.size(); ++i) {
                // Values are read by field name. The braces fill TOrderRow in its member order, so
                // this field order has to follow that declaration.
                auto v = [&](const char *name) { return set.value(i, QString::fromLatin1(name)); };
                rows_.push_back({v("KBN"), v("GYOUMKBN"), v("TOKUCD"), v("NVSNO"), v("CHUNO"), v("SINACD"),
                                 v("SCATALOG"), v("SURYO"), v("NVSDAY"), v("KAKUTEINOUKI"), v("UPDFLG"),
                                 v("DAYTIME_IDX")});
            }
        }
    } catch (const std::exception &e) {
        if (!self)
            return;
        seams_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    // A new result arrives in the server's order, newest order day first, so no column counts as
    // sorted; the next column click sorts ascending.
    SortColumn = -1;
    showRows();
    // SelectRows checks the first line and makes it current.
    if (!rows_.empty())
        view_.SelectRows({0});
    view_.SetSearchEnabled(true);
    view_.SetRowButtonsEnabled(!rows_.empty());
    view_.SetResultText(QStringLiteral("%1件が一致しました").arg(rows_.size()));
    view_.FocusList();
}

void TOrderedGetController::showRows()
{
    QList<QStringList> texts;
    texts.reserve(qsizetype(rows_.size()));
    for (const orderedget::TOrderRow &row : rows_)
        texts << orderedget::RowTexts(row);
    view_.SetRows(texts);
}

void TOrderedGetController::ListColumnClick(int column)
{
    if (Working || column < 0 || column >= orderedget::ColumnCaptions().size())
        return;
    // Clicking the same column again flips the direction, while a new column starts ascending. For
    // example, clicking column 3 (the SINACD text) twice sorts it ascending, then descending.
    SortAscending = SortColumn == column ? !SortAscending : true;
    SortColumn = column;
    // The checked rows and the current row go with their lines, not their
    // places: lines may repeat, so each is followed by its old position.
    const std::vector<int> checked = view_.SelectedRows();
    const int current = view_.CurrentRow();
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // The keys are the shown texts, compared without case, so quantities compare as text: "10"
    // comes before "9".
    std::vector<QString> keys;
    keys.reserve(rows_.size());
    for (const orderedget::TOrderRow &row : rows_)
        keys.push_back(orderedget::RowTexts(row)[SortColumn]);
    // A stable sort keeps lines with equal keys in their previous order, so the column sorted
    // before acts as the tie-break.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = QString::compare(keys[std::size_t(a)], keys[std::size_t(b)], Qt::CaseInsensitive);
        return SortAscending ? c < 0 : c > 0;
    });
    std::vector<orderedget::TOrderRow> sorted;
    sorted.reserve(rows_.size());
    // placeOf maps each old index to its new one. For example, order {2,0,1} gives placeOf
    // {1,2,0}.
    std::vector<int> placeOf(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(rows_[std::size_t(order[i])]);
        placeOf[std::size_t(order[i])] = int(i);
    }
    rows_ = std::move(sorted);
    showRows();
    // moved returns -1 for any index outside the old list, such as the -1 of no current row.
    const auto moved = [&](int row) { return row >= 0 && row < int(placeOf.size()) ? placeOf[std::size_t(row)] : -1; };
    std::vector<int> keep;
    for (int row : checked)
        if (moved(row) >= 0)
            keep.push_back(moved(row));
    // The kept rows are sorted because SelectRows makes its first row current. The old current row
    // is then restored separately.
    std::sort(keep.begin(), keep.end());
    view_.SelectRows(keep);
    if (moved(current) >= 0)
        view_.SetCurrentRow(moved(current));
}

void TOrderedGetController::sbtnSelAllClick()
{
    if (rows_.empty())
        return;
    const std::vector<int> selected = view_.SelectedRows();
    // The first row decides the toggle. If it is checked, every check is cleared; otherwise every
    // row is checked. So a partly checked list with row 0 checked ends up empty.
    const bool firstChecked = std::find(selected.begin(), selected.end(), 0) != selected.end();
    std::vector<int> all;
    if (!firstChecked) {
        all.resize(rows_.size());
        std::iota(all.begin(), all.end(), 0);
    }
    view_.SelectRows(all);
    view_.FocusList();
}

std::vector<int> TOrderedGetController::selectedOrAll()
{
    std::vector<int> rows = view_.SelectedRows();
    // The fallback is also applied in the view, so the user sees every line checked for the step
    // that uses them.
    if (rows.empty() && !rows_.empty()) {
        rows.resize(rows_.size());
        std::iota(rows.begin(), rows.end(), 0);
        view_.SelectRows(rows);
    }
    return rows;
}

// --------------------------------------------------------------- the rows

void TOrderedGetController::sbtnExportClick()
{
    if (Working || rows_.empty())
        return;
    const QPointer<TOrderedGetController> self(this);
    // Working is set before the confirmation, so clicks during the dialogs are ignored. The
    // WorkingOff guard clears it on every return, as long as the controller still exists.
    Working = true;
    const TBrixoBusyScope busy(*form_);
    struct WorkingOff {
        QPointer<TOrderedGetController> self;
        ~WorkingOff()
        {
            if (self)
                self->Working = false;
        }
    } off{self};

    const std::vector<int> rows = selectedOrAll();
    // Declining, a destroyed controller or a missing Dialogs service each end the export; with no
    // Dialogs every save counts as cancelled.
    if (seams_.tell(MessageKind::Confirmation, QStringLiteral("チェックした検索結果をＣＳＶデータ出力します。"),
                    MessageButtons::YesCancel) != MessageAnswer::Yes ||
        !self || !ctx_.Dialogs)
        return;
    brixo::FileDialogOptions options;
    options.filter = QStringLiteral("(カンマ区切)CSVファイル|*.CSV|すべてのファイル|*.*");
    options.startDir = exportFolder();
    options.defaultSuffix = QStringLiteral("CSV");
    options.proposedName = QStringLiteral("発注実績リスト.CSV");
    const QString path = ctx_.Dialogs->saveFile(options);
    if (!self || path.isEmpty())
        return;
    // The form is marked modified as soon as a path is chosen, before the write, so it stays
    // marked even when writing fails.
    form_->Modified = true;
    QList<QStringList> texts;
    // The rows are the ones fixed before the question, turned into their shown texts. CsvBytes
    // adds the caption line first.
    for (int row : rows)
        texts << orderedget::RowTexts(rows_[std::size_t(row)]);
    try {
        const platform::BusyCursor hourglass;
        const QByteArray bytes = orderedget::CsvBytes(texts);
        // A new file replaces the old one only once it is whole.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw TBrixoError(QStringLiteral("ファイルに書き込めませんでした：") + path);
    } catch (const std::exception &e) {
        seams_.tell(MessageKind::Error, ErrorMessageOf(e));
        return;
    }
    seams_.tell(MessageKind::Information, QString::number(texts.size()) + QStringLiteral("件を出力しました。"));
}

void TOrderedGetController::sbtnPewviewClick()
{
    if (Working)
        return;
    // Only the current row is drawn; checked rows play no part here.
    const int row = view_.CurrentRow();
    if (row < 0 || row >= int(rows_.size())) {
        seams_.tell(MessageKind::Warning, QStringLiteral("部品を選択してください。"));
        return;
    }
    const QPointer<TOrderedGetController> self(this);
    Working = true;
    // A copy is taken, so any change to rows_ during the drawing call cannot touch the codes in
    // use.
    const orderedget::TOrderRow line = rows_[std::size_t(row)];
    try {
        const TBrixoBusyScope busy(*form_);
        brixo::TDrawingJobContext jobs = ctx_.DrawingJobs ? ctx_.DrawingJobs() : brixo::TDrawingJobContext();
        brixo::ShowDrawingOrDxf(line.SINACD, line.SCATALOG, false, QString(), jobs);
    } catch (const std::exception &e) {
        if (self)
            seams_.tell(MessageKind::Error, ErrorMessageOf(e));
    }
    // A thrown error is caught above, so Working is cleared on failure too, unless the controller
    // is gone.
    if (self)
        Working = false;
}

void TOrderedGetController::sbtnImportClick()
{
    if (Working || rows_.empty())
        return;
    const QPointer<TOrderedGetController> self(this);
    // The folder and rows are fixed before the question, so the message names the folder the files
    // will actually go to.
    const QString folder = partFolder();
    const std::vector<int> rows = selectedOrAll();
    if (seams_.tell(
            MessageKind::Confirmation,
            QStringLiteral("チェックした検索結果を元にブリクソ部品データを生成して保存します。\r\n部品保存先：") +
                folder,
            MessageButtons::YesCancel) != MessageAnswer::Yes ||
        !self)
        return;
    // Unlike the export, Working is set only after the user agrees.
    Working = true;
    int written = 0;
    bool failed = false;
    {
        const TBrixoBusyScope busy(*form_);
        const platform::BusyCursor hourglass;
        brixo::PartFileEnv env;
        env.programDir = seams_.programFolder();
        env.partDir = folder;
        // One writer and one file record serve every line. The file always holds a single part,
        // which FillPart refills for each line.
        brixo::TBrixoNVF nvf(env);
        brixo::TOrunFILE file;
        file.Version.set(brixo::kNvfVersion);
        file.PartCount.set(1);
        file.Parts.resize(1);
        // The status's version number is used, or 0 without a status, and it is cut to 16 bits.
        const std::uint16_t version = std::uint16_t(seams_.status() ? seams_.status()->GetSysVersionNo() : 0);
        for (int index : rows) {
            const orderedget::TOrderRow &row = rows_[std::size_t(index)];
            // The time is read for each line, so each part's stamps and its stamped file name
            // carry the moment that line was written.
            const QDateTime now = seams_.clock().now();
            QString name = pageanswers::GetTypeInfo(seams_.programFolder(), row.SCATALOG).Name;
            if (name.isEmpty())
                name = QString::fromUtf8(kNoTypeName);
            orderedget::FillPart(file.Parts.front(), row, name, now, version);
            QString path;
            try {
                // The chosen path is compared with the plain IMPORT_ name to decide whether the
                // log should note a rename.
                path = orderedget::PartFilePath(folder, row.SINACD, now);
                const QString first = QDir(folder).filePath(
                    brixo::FileNameFromData(QStringLiteral("IMPORT_") + row.SINACD + QStringLiteral(".nvf")));
                if (path != first)
                    WriteLog(QStringLiteral("同名ありファイル名変更：") + path);
                nvf.WriteFile(path, file);
                ++written;
            } catch (const std::exception &e) {
                // A failing line is logged with its path, or with its code when no path was found,
                // and the loop goes on. written counts only the files saved.
                failed = true;
                view_.ShowLog(true);
                WriteLog(QStringLiteral("インポートエラー：") + (path.isEmpty() ? row.SINACD : path) +
                         QStringLiteral("　") + ErrorMessageOf(e));
            }
            // Events run between lines so the window keeps responding. The form may close here,
            // and then the loop stops without the summary.
            QCoreApplication::processEvents();
            if (!self)
                return;
        }
    }
    Working = false;
    seams_.tell(MessageKind::Information,
                QString::number(written) + QStringLiteral("件の部品データを保存しました。\r\n部品保存先：") + folder);
    // The warning follows the summary only when some line failed; by then the log has already been
    // shown.
    if (self && failed)
        seams_.tell(MessageKind::Warning,
                    QStringLiteral("部品データの保存でエラーが発生しています。詳細は、処理結果ログをご覧ください。"));
}

void TOrderedGetController::sbtnErrOrunClick()
{
    // The page group and code are passed unchanged to the error report through the seams.
    seams_.reportError(QStringLiteral("4"), QStringLiteral("ORDERD_GET"));
}
