// Creation and closing of the saved-parts base screen, its folder listing,
// the select step, the marks and keys, sorting and the column layout.
#include "main/saved/FileMenteController.h"

#include "platform/IniFile.h"
#include "shared/status/SettingsKeys.h"
#include "shared/text/ColumnLayout.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace filemente {

// Unlike QDir::cleanPath, an empty folder always stays empty, so callers can keep testing isEmpty
// for "no folder".
QString cleanFolder(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    return QDir::cleanPath(folder);
}

} // namespace filemente

// Mode is clamped to 1..3 before indexing, so Mode 0 uses the first key set and Mode 5 the third.
const settings::PartsListKeys &TFileMenteController::listKeys() const
{
    return settings::PartsList[std::clamp(Mode, 1, 3) - 1];
}

// The selection model sits on model_ and the model knows it, so a check box's state is the row's
// selection. Check-box clicks route to CheckBoxClicked, and selection changes during resort are
// ignored.
TFileMenteController::TFileMenteController(TFileMenteContext context, TFileMenteView &view, TFileMenteWorkLink &work,
                                           int mode, QObject *parent)
    : QObject(parent), Mode(mode), ctx_(std::move(context)), view_(view), work_(work), form_(&view.Form()),
      selection_(&model_)
{
    model_.SetSelection(&selection_);
    model_.CheckBoxClicked = [this](int row, bool checked) { CheckBoxClicked(row, checked); };
    connect(&selection_, &QItemSelectionModel::selectionChanged, this, [this] {
        // resort replaces all rows and reselects them; without this guard each step would reload a
        // part.
        if (!resorting_)
            SelectionChanged();
    });
    FileImage.Parts.resize(1);
}

TFileMenteController::~TFileMenteController() = default;

// ------------------------------------------------------- creation and close

void TFileMenteController::FormCreate()
{
    // Resets all state, so the list starts empty with paste off.
    Closing = false;
    Shown = false;
    Loading = false;
    ChangingFolder = false;
    ClipMode = 0;
    Clipboard.clear();
    model_.SetRows({});
    view_.SetPartsCount(QStringLiteral("0点"));
    view_.SetPasteEnabled(false);
    // Each command's visibility comes from Offered for this controller.
    for (const TFileMenteCommand command :
         {TFileMenteCommand::FavoriteEditor, TFileMenteCommand::SwitchReDesign, TFileMenteCommand::SwitchNaviCalc,
          TFileMenteCommand::SwitchEsteOrder, TFileMenteCommand::FileCommands})
        view_.SetCommandVisible(command, Offered(command));
    // The list settings are read before an opener hands over its folder, so
    // that the first listing is sorted as the user left it.
    LoadSettings();
    // The browser loads the control page only when CheckInternet succeeds and the controller is
    // still alive.
    if (CheckInternet() && Alive())
        view_.NavigateBrowser(ControlPageUrl());
}

void TFileMenteController::FormShow()
{
    // Only the first show applies the column layout. It also lists PartFolder(), but only when
    // neither SetFolder nor SelectFile has named a folder yet.
    if (!Shown) {
        Shown = true;
        applyColumnLayout();
        if (currentFolder_.isEmpty() && PendingFolder.isEmpty())
            showFolder(PartFolder(), false);
    }
    FormActivate();
}

void TFileMenteController::FormActivate()
{
    work_.SetTabCaption(view_.Caption());
    RebuildFavorites();
}

void TFileMenteController::FormCloseQuery()
{
    // The browser is blanked first. Closing then stops TreeChange, SelectionChanged and
    // FolderRenamed from acting.
    view_.NavigateBrowser(QStringLiteral("about:blank"));
    Closing = true;
}

void TFileMenteController::FormClose()
{
    FileImage.Parts.clear();
    // A failure to save settings is shown but does not stop the close.
    try {
        SaveListSettings();
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void TFileMenteController::sbtnCloseClick()
{
    work_.CloseTabLater();
}

// ------------------------------------------------------------------ folders

bool TFileMenteController::showFolder(const QString &folder, bool tellMissing)
{
    const QString clean = filemente::cleanFolder(folder);
    if (clean.isEmpty())
        return false;
    if (tellMissing && !QFileInfo(clean).isDir()) {
        Tell(platform::MessageKind::Error, clean + QStringLiteral("\r\nフォルダーが見つかりませんでした"));
        return false;
    }
    // While the tree selection is being set from here, TreeChange ignores the tree's notification,
    // so the folder is listed once, by ListFolder below.
    selectingTree_ = true;
    view_.SelectTreeFolder(clean);
    selectingTree_ = false;
    ListFolder(clean);
    return true;
}

void TFileMenteController::SetFolder(const QString &folder)
{
    // Recorded even when empty; FormShow then falls back to PartFolder().
    PendingFolder = folder;
    if (!folder.isEmpty())
        showFolder(folder, false);
}

void TFileMenteController::SelectFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Only an existing file is selected.
    if (fileName.isEmpty() || !info.isFile())
        return;
    const QString folder = filemente::cleanFolder(info.absolutePath());
    PendingFile = info.absoluteFilePath();
    PendingFolder = folder;
    // In another folder, ListFolder keeps PendingFile as its row; in the listed folder, SelectRow
    // lists again and picks the row itself.
    if (folder != currentFolder_)
        showFolder(folder, false);
    else
        SelectRow(PendingFile);
}

void TFileMenteController::SelectRow(const QString &fileName)
{
    // fileName may be PendingFile itself.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Cleared only after path is copied, and before ListFolder, so the listing does not also use
    // it.
    PendingFile.clear();
    ListFolder(currentFolder_);
    if (RowCount() == 0)
        return;
    // With duplicate paths the last match is taken; a path not found falls back to row 0.
    const int found = rowOfPath(path, true);
    const int row = found >= 0 ? found : 0;
    selectOnly(row);
    view_.ScrollToRow(row);
}

void TFileMenteController::ListFolder(const QString &folder)
{
    // ReadPartRows errors open a message box, during which the controller may be destroyed.
    const QPointer<TFileMenteController> self(this);
    // ChangingFolder keeps SelectionChanged quiet until the single call at the end.
    ChangingFolder = true;
    currentFolder_ = filemente::cleanFolder(folder);
    view_.SetFilePath(currentFolder_);

    // 1. The row to select again: the selected one, or the file asked for.
    QString keep = SelectedRow() >= 0 ? Row(SelectedRow()).Path() : QString();
    // A requested file takes precedence over the row that was selected.
    if (!PendingFile.isEmpty()) {
        keep = PendingFile;
        PendingFile.clear();
    }
    // 2.
    selection_.clear();
    // The list and count are emptied before reading, so a read that throws leaves no stale rows.
    model_.SetRows({});
    view_.SetPartsCount(QStringLiteral("0点"));
    // 3. Files that do not read are left out; the rows are sorted once.
    savedparts::TPartListing listing;
    try {
        listing = savedparts::ReadPartRows(PartFiles(), currentFolder_);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    if (!self)
        return;
    // The saved column and direction, set by settings and ColumnClick, become the current sort.
    SortColumn = FClickColumn;
    SortAscending = FSortjun;
    savedparts::SortRows(listing.Rows, SortColumn, SortAscending);
    markHeaders();
    model_.SetRows(std::move(listing.Rows));
    // 4. Every file found counts.
    view_.SetPartsCount(QStringLiteral("%1点").arg(listing.Found));
    // 5.
    shownPath_.clear();
    // The kept path's first match is selected, or row 0 when that file is gone.
    if (RowCount() > 0) {
        const int found = rowOfPath(keep, false);
        const int row = found >= 0 ? found : 0;
        selectOnly(row);
        view_.ScrollToRow(row);
    }
    // shownPath_ was cleared, so this call loads the selected part even when its path matches the
    // previous one.
    ChangingFolder = false;
    SelectionChanged();
}

void TFileMenteController::TreeChange(const QString &folder)
{
    // The tree's change is ignored while showFolder sets it, while closing or listing, or while a
    // renamed folder waits.
    if (selectingTree_ || Closing || ChangingFolder || !renamedFolder_.isEmpty())
        return;
    ListFolder(folder);
}

void TFileMenteController::sbtnUpdateClick()
{
    // Lists again without touching the tree; tlbRefleshClick also reselects the tree.
    ListFolder(currentFolder_);
    view_.FocusList();
}

void TFileMenteController::tlbRefleshClick()
{
    if (!currentFolder_.isEmpty())
        showFolder(currentFolder_, false);
}

void TFileMenteController::tlbOneUpClick()
{
    if (currentFolder_.isEmpty())
        return;
    QDir dir(currentFolder_);
    // cdUp fails at the root, and then nothing changes.
    if (dir.cdUp())
        showFolder(dir.path(), false);
}

void TFileMenteController::OpenFolderClick()
{
    if (!QFileInfo(currentFolder_).isDir()) {
        Tell(platform::MessageKind::Error, currentFolder_ + QStringLiteral("\r\nフォルダーが見つかりませんでした"));
        return;
    }
    OpenDocument(currentFolder_);
}

// -------------------------------------------------------------------- rows

int TFileMenteController::CurrentRow() const
{
    const QModelIndex current = selection_.currentIndex();
    // The current index can exist without a selection and vice versa; CheckBoxClicked may clear
    // it, which gives -1.
    return current.isValid() ? current.row() : -1;
}

// The first selected row in row order, not the current one: with rows 2 and 5 marked and 5
// current, the result is 2.
int TFileMenteController::SelectedRow() const
{
    for (int row = 0; row < RowCount(); ++row)
        if (selection_.isRowSelected(row))
            return row;
    return -1;
}

std::vector<int> TFileMenteController::MarkedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row)
        if (selection_.isRowSelected(row))
            rows.push_back(row);
    return rows;
}

QStringList TFileMenteController::MarkedPaths() const
{
    QStringList paths;
    for (const int row : MarkedRows())
        paths << Row(row).Path();
    return paths;
}

bool TFileMenteController::IsMarked(int row) const
{
    return selection_.isRowSelected(row);
}

// last picks the last of duplicate paths, otherwise the first; an empty path is never found.
int TFileMenteController::rowOfPath(const QString &path, bool last) const
{
    if (path.isEmpty())
        return -1;
    int found = -1;
    for (int row = 0; row < RowCount(); ++row) {
        if (Row(row).Path() == path) {
            found = row;
            if (!last)
                break;
        }
    }
    return found;
}

void TFileMenteController::selectOnly(int row)
{
    // Leaves this row alone marked and makes it current.
    selection_.setCurrentIndex(model_.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFileMenteController::SelectionChanged()
{
    if (ChangingFolder || Closing)
        return;
    const int row = SelectedRow();
    if (row < 0) {
        shownPath_.clear();
        NoRowSelected();
        return;
    }
    const QString path = Row(row).Path();
    // A part loads only when the first selected row's path changes, so adding marks below it does
    // not reload.
    if (path == shownPath_)
        return;
    shownPath_ = path;
    const QPointer<TFileMenteController> self(this);
    const bool loaded = LoadPartFile(FileImage, path);
    // LoadPartFile can show UI, during which the controller can go away.
    if (!self || !Alive())
        return;
    // Only a part that loaded refreshes its row's cells.
    if (loaded)
        UpdatePartRow(path, row, FileImage);
    RowSelected(row, loaded);
}

void TFileMenteController::RunSelectHandler()
{
    shownPath_.clear();
    SelectionChanged();
}

// Both hooks are empty in the base controller.
void TFileMenteController::RowSelected(int, bool) {}

void TFileMenteController::NoRowSelected() {}

void TFileMenteController::CheckBoxClicked(int row, bool checked)
{
    // Rows out of range are ignored.
    if (row < 0 || row >= RowCount())
        return;
    const QModelIndex index = model_.index(row, 0);
    if (checked) {
        // Checking adds the row and keeps the other marks.
        selection_.select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return;
    }
    // Clearing the current row's box also leaves the list without a
    // current row.
    const bool current = row == CurrentRow();
    selection_.select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (current)
        selection_.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TFileMenteController::sbtnSelAllClick()
{
    if (RowCount() == 0)
        return;
    // Works as a toggle keyed on row 0: with rows 0..9 and only row 3 marked, all are marked; with
    // row 0 marked, all are cleared.
    if (selection_.isRowSelected(0)) {
        selection_.clearSelection();
        return;
    }
    selection_.select(QItemSelection(model_.index(0, 0), model_.index(RowCount() - 1, savedparts::kColumnCount - 1)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool TFileMenteController::ListKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    // Escape is always consumed. The other keys act only with Ctrl, and true tells the view to
    // stop handling the key.
    if (key == Qt::Key_Escape) {
        EscapePressed();
        return true;
    }
    if ((modifiers & Qt::ControlModifier) == 0)
        return false;
    switch (key) {
    case Qt::Key_A:
        // Unlike the button, Ctrl+A always marks all rows and never clears them.
        if (RowCount() > 0)
            selection_.select(
                QItemSelection(model_.index(0, 0), model_.index(RowCount() - 1, savedparts::kColumnCount - 1)),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return true;
    case Qt::Key_Q:
        selection_.clearSelection();
        return true;
    case Qt::Key_C:
        sbtnCopyClick();
        return true;
    case Qt::Key_X:
        sbtnCutClick();
        return true;
    case Qt::Key_V:
        sbtnPasteClick();
        return true;
    default:
        return false;
    }
}

void TFileMenteController::EscapePressed()
{
    // Only the file clipboard is forgotten; the folder clipboard stays.
    Clipboard.clear();
    ClipMode = 0;
    view_.SetPasteEnabled(false);
}

// ---------------------------------------------------------- sorting, columns

void TFileMenteController::markHeaders()
{
    for (int c = 0; c < savedparts::kColumnCount; ++c)
        model_.SetCaption(c, savedparts::SortMarkedCaption(model_.Caption(c), c == SortColumn, SortAscending));
}

void TFileMenteController::resort()
{
    // The same rows stay selected and current; the part in hand stays.
    const QStringList marked = MarkedPaths();
    const int currentRow = CurrentRow();
    const QString current = currentRow >= 0 ? Row(currentRow).Path() : QString();
    std::vector<savedparts::TSavedPartRow> rows = model_.Rows();
    savedparts::SortRows(rows, SortColumn, SortAscending);
    // While resorting_ is set, the selection signals do not run SelectionChanged, so the part in
    // hand is not reloaded.
    resorting_ = true;
    model_.SetRows(std::move(rows));
    QItemSelection selected;
    for (int row = 0; row < RowCount(); ++row)
        if (marked.contains(Row(row).Path()))
            selected.select(model_.index(row, 0), model_.index(row, savedparts::kColumnCount - 1));
    selection_.select(selected, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (const int row = rowOfPath(current, false); row >= 0)
        selection_.setCurrentIndex(model_.index(row, 0), QItemSelectionModel::NoUpdate);
    resorting_ = false;
    markHeaders();
}

void TFileMenteController::ColumnClick(int column)
{
    if (column < 0 || column >= savedparts::kColumnCount)
        return;
    SortColumn = column;
    // The direction flips on every click, even when changing columns: ascending on column 1, then
    // a click on column 3, sorts column 3 descending.
    SortAscending = !SortAscending;
    resort();
    // Stored for the next listing and for SaveListSettings.
    FClickColumn = SortColumn;
    FSortjun = SortAscending;
}

void TFileMenteController::applyColumnLayout()
{
    const int count = savedparts::kColumnCount;
    // Starts as zeros in case no layout is saved.
    ColumnOrder.assign(std::size_t(count), 0);
    const QString text = settings::read(settingsIni(), listKeys().Columns);
    if (!text.isEmpty()) {
        const std::vector<brixo::TColumnEntry> entries = brixo::ReadColumnLayout(text, count);
        for (int i = 0; i < count; ++i)
            ColumnOrder[std::size_t(i)] = entries[std::size_t(i)].Index;
        view_.SetColumnLayout(brixo::ColumnOrderOf(entries, count),
                              brixo::ColumnWidthsOf(entries, view_.ColumnWidths()));
    }
    // The final order always comes from the view, whether or not a layout was read.
    ColumnOrder = view_.ColumnOrder();
}

void TFileMenteController::ColumnsMoved()
{
    ColumnOrder = view_.ColumnOrder();
}

void TFileMenteController::SaveListSettings()
{
    platform::IniFile &ini = settingsIni();
    const settings::PartsListKeys &keys = listKeys();
    // Columns are written only after the first show has applied the saved layout, so an unshown
    // screen does not overwrite it.
    if (Shown)
        settings::write(ini, keys.Columns, brixo::ColumnLayoutText(view_.ColumnOrder(), view_.ColumnWidths()));
    settings::write(ini, keys.TreeWidth, view_.TreeWidth());
    settings::write(ini, keys.DispGuide, view_.GuideVisible());
    settings::write(ini, keys.ClickColumn, FClickColumn);
    settings::write(ini, keys.SortAscending, FSortjun);
}
