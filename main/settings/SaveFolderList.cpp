/*
 * Holds the editable list of favourite save folders, each row with a ○/× mark and a numeric order
 * key. Renumber brings the keys back to 0010, 0020, ... after each change. Move gives a row a
 * temporary key that sorts it into its new place. The controller loads the rows from the menu on
 * show and edits them through the list. Apply rebuilds the menu from the ○ rows, saves it, and
 * only then drops the × rows.
 */
#include "main/settings/SaveFolderList.h"

#include "platform/ShellFileOps.h"
#include "shared/text/BrixoError.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

using platform::MessageKind;

// The path a folder is compared by: resolved when it exists.
QString folderIdentity(const QString &path)
{
    // An existing path resolves to its canonical form, following links, so two spellings of one
    // folder compare equal. A missing path has an empty canonical form and falls back to its
    // cleaned absolute path.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool systemMountPoint(const QString &path)
{
    // A path counts as a mount point when it is the root of the storage that holds it: "/mnt/usb"
    // whose root is "/mnt/usb" gives true, "/mnt/usb/x" gives false.
    const QStorageInfo storage(path);
    return storage.isValid() && QDir::cleanPath(storage.rootPath()) == path;
}

} // namespace

QString FavoriteFolderOf(const QAction &item)
{
    // Text data wins. Otherwise the caption between the first '<' and the last '>' is used, so
    // "<a>b>" gives "a>b".
    const QVariant data = item.data();
    if (data.typeId() == QMetaType::QString && !data.toString().isEmpty())
        return data.toString();
    const QString caption = item.text();
    const qsizetype open = caption.indexOf(u'<');
    const qsizetype close = caption.lastIndexOf(u'>');
    if (open < 0 || close <= open)
        return QString();
    return caption.mid(open + 1, close - open - 1);
}

QString FolderOrderKey(int row)
{
    // Row 3 gives "003" + "0" = "0030", and row 12 gives "0120", always a multiple of ten.
    return QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')) + QLatin1Char('0');
}

// The list --------------------------------------------------------------------------

void TSaveFolderList::Load(const QStringList &folders)
{
    rows_.clear();
    for (const QString &folder : folders) {
        TSaveFolderRow row;
        row.Path = folder;
        // Only the first loaded folder is marked, and the keys run 0010, 0020, ...
        row.FirstRow = rows_.isEmpty();
        row.Key = FolderOrderKey(int(rows_.size()) + 1);
        rows_ << row;
    }
}

TFolderAddResult TSaveFolderList::Add(const QString &path, const TSaveFolderRules &rules)
{
    QString folder = QDir::cleanPath(path);
    const QFileInfo info(folder);
    // An empty path or one that is not an existing directory is refused before any other check.
    if (path.isEmpty() || !info.isDir())
        return TFolderAddResult::NotAFolder;
    const QString resolved = folderIdentity(folder);
    // A rule set in the rules replaces the system's mount query.
    const bool mountPoint = rules.IsMountPoint ? rules.IsMountPoint(resolved) : systemMountPoint(resolved);
    if (resolved == QStringLiteral("/") || mountPoint)
        return TFolderAddResult::DriveRoot;
    if (platform::IsSystemFolder(resolved, rules.ProgramFolder))
        return TFolderAddResult::SystemFolder;
    // Existing rows are compared by their resolved identity too, so a link to a listed folder
    // counts as a duplicate.
    for (const TSaveFolderRow &row : std::as_const(rows_))
        if (folderIdentity(row.Path) == resolved)
            return TFolderAddResult::Duplicate;
    TSaveFolderRow row;
    row.Path = folder;
    // The key 9999 sorts the new row last, and Renumber then gives it the next key: with three
    // rows it becomes 0040.
    row.Key = QStringLiteral("9999");
    rows_ << row;
    Renumber();
    return TFolderAddResult::Added;
}

void TSaveFolderList::Toggle(int row)
{
    if (row >= 0 && row < rows_.size())
        rows_[row].Registered = !rows_[row].Registered;
}

int TSaveFolderList::Move(int row, TFolderMove move)
{
    const int last = int(rows_.size()) - 1;
    if (row < 0 || row > last)
        return row;
    // The first row cannot go up, nor the last down.
    if (((move == TFolderMove::Top || move == TFolderMove::Up) && row == 0) ||
        ((move == TFolderMove::Bottom || move == TFolderMove::Down) && row == last))
        return row;
    // The moves rely on keys being ten apart, which Load and Renumber keep after every change.
    QString &key = rows_[row].Key;
    switch (move) {
    case TFolderMove::Top:
        key = QStringLiteral("0000");
        break;
    case TFolderMove::Bottom:
        key = QStringLiteral("9999");
        break;
    // Down places the row just after its lower neighbour: row 1 with next key 0030 gets 0035,
    // which falls between 0030 and 0040.
    case TFolderMove::Down:
        key = row + 1 == last ? QStringLiteral("9999")
                              : QStringLiteral("%1").arg(rows_[row + 1].Key.toInt() + 5, 4, 10, QLatin1Char('0'));
        break;
    case TFolderMove::Up:
        // Up places the row just before its upper neighbour: row 2 with previous key 0020 gets
        // 0015, which falls between 0010 and 0020.
        key = QStringLiteral("%1").arg(rows_[row - 1].Key.toInt() - 5, 4, 10, QLatin1Char('0'));
        break;
    }
    // Sorted by key, the moved row followed to its new place.
    QList<int> order;
    for (int i = 0; i <= last; ++i)
        order << i;
    // The indices are sorted instead of the rows, so the moved row's new index can be read off.
    // The stable sort keeps ties in their old order.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return rows_[a].Key.toInt() < rows_[b].Key.toInt(); });
    QList<TSaveFolderRow> sorted;
    int movedAt = row;
    for (int i = 0; i <= last; ++i) {
        if (order[i] == row)
            movedAt = i;
        sorted << rows_[order[i]];
    }
    rows_ = sorted;
    Renumber();
    return movedAt;
}

void TSaveFolderList::Renumber()
{
    // Keys are compared as numbers; sorting first puts rows with temporary keys like 0000 or 9999
    // in place before they are renumbered.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const TSaveFolderRow &a, const TSaveFolderRow &b) { return a.Key.toInt() < b.Key.toInt(); });
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i].Key = FolderOrderKey(i + 1);
}

void TSaveFolderList::DropRemoved()
{
    rows_.removeIf([](const TSaveFolderRow &row) { return !row.Registered; });
    Renumber();
}

int TSaveFolderList::RegisteredCount() const
{
    return int(std::count_if(rows_.begin(), rows_.end(), [](const TSaveFolderRow &r) { return r.Registered; }));
}

QStringList TSaveFolderList::RegisteredFolders() const
{
    QStringList folders;
    for (const TSaveFolderRow &row : rows_)
        if (row.Registered)
            folders << row.Path;
    return folders;
}

// The controller --------------------------------------------------------------------

TSetSaveFolderController::TSetSaveFolderController(IFavoriteMenu &menu, TSetSaveFolderView &view,
                                                   TSaveFolderRules rules, platform::UserInterface *ui)
    : menu_(menu), view_(view), rules_(std::move(rules)), prompts_(kCaption, ui)
{
}

void TSetSaveFolderController::show(int selected)
{
    const QList<TSaveFolderRow> &rows = list_.Rows();
    // A selection past the end is clamped to the last row, which is -1 when the list is empty.
    if (selected >= rows.size())
        selected = int(rows.size()) - 1;
    view_.ShowRows(rows, selected);
    view_.SetCount(QStringLiteral("%1件").arg(rows.size()));
    view_.SetListButtonsEnabled(!rows.isEmpty());
    SelectionChanged();
}

void TSetSaveFolderController::FormShow()
{
    // The rows are reloaded from the menu, so edits that were not applied are dropped.
    list_.Load(menu_.Folders());
    show(-1);
    // The first folder is the default one: the tree shows it when it exists.
    if (!list_.Rows().isEmpty() && QFileInfo(list_.Rows().first().Path).isDir())
        view_.SelectTreeFolder(list_.Rows().first().Path);
}

void TSetSaveFolderController::AddClick()
{
    QString path = view_.TreeFolder();
    // Trailing slashes are removed but "/" is kept, so the root reaches the DriveRoot check.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    switch (list_.Add(path, rules_)) {
    case TFolderAddResult::Added:
        show(int(list_.Rows().size()) - 1);
        return;
    case TFolderAddResult::NotAFolder:
        prompts_.tell(MessageKind::Error, QStringLiteral("有効なパスではありません"));
        return;
    case TFolderAddResult::DriveRoot:
        prompts_.tell(MessageKind::Warning, QStringLiteral("ルートドライブは登録できません"));
        return;
    case TFolderAddResult::SystemFolder:
        prompts_.tell(MessageKind::Warning, QStringLiteral("Windowsﾌｫﾙﾀﾞｰ以下は登録できません"));
        return;
    case TFolderAddResult::Duplicate:
        prompts_.tell(MessageKind::Warning, QStringLiteral("既に登録済です"));
        return;
    }
}

void TSetSaveFolderController::btnDeleteClick()
{
    const int row = view_.SelectedRow();
    if (row < 0)
        return;
    // Deleting only flips the mark, and the row stays until apply.
    list_.Toggle(row);
    show(row);
}

void TSetSaveFolderController::SelectionChanged()
{
    const int row = view_.SelectedRow();
    const bool removed = row >= 0 && row < list_.Rows().size() && !list_.Rows()[row].Registered;
    view_.SetDeleteCaption(removed ? QStringLiteral("登録復活") : QStringLiteral("登録削除"));
}

void TSetSaveFolderController::sbtnTopClick(TFolderMove move)
{
    const int row = view_.SelectedRow();
    if (row < 0)
        return;
    // The buttons are disabled during the move, and show enables them again when rows remain.
    view_.SetListButtonsEnabled(false);
    show(list_.Move(row, move));
}

bool TSetSaveFolderController::btnAplyClick()
{
    const int count = list_.RegisteredCount();
    // An apply with no ○ rows is refused, since it would leave the menu with no folders.
    if (count == 0) {
        prompts_.tell(MessageKind::Error, QStringLiteral("登録するフォルダーがありません"));
        return false;
    }
    if (prompts_.show(MessageKind::Confirmation,
                      QString::number(count) + QStringLiteral("個の保存先フォルダーを登録します\r\nよろしいですか？"),
                      platform::MessageButtons::YesCancel) == platform::MessageAnswer::Cancel)
        return false;
    bool applied = false;
    {
        TSettingsBusy busy(prompts_);
        view_.SetFormEnabled(false);
        try {
            // The menu is rebuilt from scratch with the ○ folders in list order, each captioned
            // "<folder>", then saved.
            menu_.RemoveFolders();
            for (const QString &folder : list_.RegisteredFolders())
                menu_.AddFolder(QStringLiteral("<") + folder + QStringLiteral(">"));
            menu_.SaveSettings();
            // The × rows are dropped only after the save succeeds, so after a failure they stay in
            // the list.
            list_.DropRemoved();
            applied = true;
        } catch (const std::exception &e) {
            prompts_.tell(MessageKind::Error, ErrorMessageOf(e));
        }
        view_.SetFormEnabled(true);
    }
    show(view_.SelectedRow());
    if (applied)
        prompts_.tell(MessageKind::Information, QStringLiteral("適用しました"));
    return applied;
}

void TSetSaveFolderController::btnAplyCloseClick()
{
    if (btnAplyClick())
        view_.CloseForm();
}
