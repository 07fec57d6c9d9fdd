// The navigator's favourites: the file, the folder commands, opening a leaf,
// moving by dragging and by the move dialog.
#include "main/catalogue/BrixoGuideController.h"

#include "platform/UserInterface.h"
#include "shared/text/BrixoError.h"

using platform::MessageKind;

void TBrixoGuideController::LoadFavorites()
{
    const QString path = favoritesPath();
    // With no path, an empty successful load is used instead of reading a file. A load error is
    // shown, and whatever lines came back are still loaded.
    const favorites::TFavoritesLoad load = path.isEmpty() ? favorites::TFavoritesLoad{true, {}, {}}
                                                          : favorites::LoadFavoritesFile(path);
    if (!load.Error.isEmpty())
        tell(int(MessageKind::Error), load.Error);
    favorites_.Load(load.Lines);
    // Each load resets the selection to the top, collapses the expand state and resets the expand
    // caption.
    favorite_ = favorites_.Top();
    favoritesExpanded_ = false;
    view_.SetExpandCaption(true, expandCaption(false));
    showFavorites();
}

void TBrixoGuideController::SaveFavorites()
{
    const QString path = favoritesPath();
    // With no path, nothing is written. This method catches nothing; its callers catch
    // std::exception.
    if (!path.isEmpty())
        favorites::SaveFavoritesFile(path, favorites_.Lines());
}

void TBrixoGuideController::showFavorites()
{
    // A selection that no longer exists, such as one removed, falls back to the top node before
    // the view is refreshed.
    if (!favorites_.Node(favorite_))
        favorite_ = favorites_.Top();
    view_.ShowFavorites(favorites_, favorite_);
    updateFavoriteActions();
}

void TBrixoGuideController::updateFavoriteActions()
{
    const TFavoriteNode *n = favorites_.Node(favorite_);
    const bool leaf = n && n->Kind == TFavoriteKind::Leaf;
    const bool folder = n && n->Kind == TFavoriteKind::Folder;
    const bool top = !n || n->Id == favorites_.Top();
    // New folder is enabled for any non-leaf, rename for folders only, and delete and move for
    // anything but the top. With no node selected, all four are off.
    view_.SetFavoriteActions(n && !leaf, folder, !top, !top);
}

void TBrixoGuideController::tvFavoriteSelect(int id)
{
    if (!favorites_.Node(id))
        return;
    favorite_ = id;
    updateFavoriteActions();
}

void TBrixoGuideController::tvFavoriteExpanded(int id, bool expanded)
{
    if (TFavoriteNode *n = favorites_.Node(id))
        n->Expanded = expanded;
}

bool TBrixoGuideController::tvFavoriteEditing(int id) const
{
    const TFavoriteNode *n = favorites_.Node(id);
    // Nodes whose text contains ':' cannot be edited in place.
    return n && !n->Text.contains(u':');
}

void TBrixoGuideController::tvFavoriteEdited(int id, const QString &text)
{
    TFavoriteNode *n = favorites_.Node(id);
    if (!n || n->Text.contains(u':'))
        return;
    bool colon = false;
    // CleanFolderName reports whether a colon was present, and the user is warned. An empty
    // cleaned name keeps the old text, and the tree is redrawn either way.
    const QString name = CleanFolderName(text, &colon);
    if (colon)
        tell(int(MessageKind::Warning),
             QStringLiteral("フォルダー名に':'コロン記号を使用することはできません。\r\n"
                            "':'コロン記号はナビコードのツリー部分の識別記号として使用されています。"));
    if (!name.isEmpty())
        n->Text = name;
    showFavorites();
}

void TBrixoGuideController::tvFavoriteClick()
{
    const TFavoriteNode *n = favorites_.Node(favorite_);
    if (!n || n->Kind != TFavoriteKind::Leaf)
        return;
    const QString text = n->Text;
    // The favourites stay disabled during the lookup. Any std::exception becomes an error naming
    // the leaf's text, and the view is enabled again either way.
    view_.SetFavoritesEnabled(false);
    try {
        pages_->ShowPageOrCode(QString(), TFavoritesTree::LeafCode(text));
    } catch (const std::exception &) {
        tell(int(MessageKind::Error), QStringLiteral("エラー：") + text);
    }
    view_.SetFavoritesEnabled(true);
}

void TBrixoGuideController::sbtnNewFolderClick()
{
    TFavoriteNode *parent = favorites_.Node(favorite_);
    // A new folder goes under the selected folder or the top; a selected leaf does nothing. The
    // parent is expanded, and the new folder is selected and opened for editing.
    if (!parent || parent->Kind == TFavoriteKind::Leaf)
        return;
    parent->Expanded = true;
    favorite_ = favorites_.AddChild(parent->Id, favorites_.NewFolderName(parent->Id), TFavoriteKind::Folder);
    showFavorites();
    view_.EditFavorite(favorite_);
}

void TBrixoGuideController::sbtnRenameClick()
{
    const TFavoriteNode *n = favorites_.Node(favorite_);
    if (n && n->Kind == TFavoriteKind::Folder)
        view_.EditFavorite(favorite_);
}

void TBrixoGuideController::sbtnDeleteClick()
{
    const TFavoriteNode *n = favorites_.Node(favorite_);
    if (!n || n->Id == favorites_.Top())
        return;
    // A leaf is removed without asking; a folder asks first, because its contents go with it.
    if (n->Kind != TFavoriteKind::Leaf &&
        !ask(int(MessageKind::Confirmation),
             QStringLiteral("選択中のフォルダーとその中身を全て削除します。よろしいですか？"), false))
        return;
    // The parent id is taken before Remove, and the selection moves to it.
    const int parent = n->Parent;
    favorites_.Remove(n->Id);
    favorite_ = parent;
    showFavorites();
}

void TBrixoGuideController::sbtnAllDeleteClick()
{
    // The question defaults to No. After the reset, the file is written at once instead of at
    // close.
    if (!ask(int(MessageKind::Warning), QStringLiteral("登録されている全てのデータが削除されます。よろしいですか？"),
             true))
        return;
    favorites_.Reset();
    favorite_ = favorites_.Top();
    showFavorites();
    try {
        SaveFavorites();
    } catch (const std::exception &e) {
        tell(int(MessageKind::Error), ErrorMessageOf(e));
    }
}

bool TBrixoGuideController::CanDropFavorite(int target) const
{
    return favorites_.CanDrop(favorite_, target);
}

void TBrixoGuideController::DropFavorite(int target)
{
    if (!CanDropFavorite(target))
        return;
    platform::BusyCursor busy;
    // Move returns the node's new id, or a negative value, in which case the selection stays
    // unchanged.
    const int moved = favorites_.Move(favorite_, target);
    if (moved >= 0)
        favorite_ = moved;
    showFavorites();
}

void TBrixoGuideController::sbtnMoveClick()
{
    const int moving = favorite_;
    if (!favorites_.Node(moving) || moving == favorites_.Top())
        return;
    // The callback uses the id captured at the click. An invalid target warns and returns false,
    // which keeps the dialog open.
    view_.RunSelNode(favorites_, [this, moving](int target) {
        const QString error = favorites_.MoveTargetError(moving, target);
        if (!error.isEmpty()) {
            tell(int(MessageKind::Warning), error);
            return false;
        }
        platform::BusyCursor busy;
        const int moved = favorites_.Move(moving, target);
        if (moved >= 0)
            favorite_ = moved;
        showFavorites();
        return true;
    });
}

void TBrixoGuideController::sbtnExpand2Click()
{
    favoritesExpanded_ = !favoritesExpanded_;
    favorites_.SetAllExpanded(favoritesExpanded_);
    view_.SetExpandCaption(true, expandCaption(favoritesExpanded_));
    showFavorites();
}

void TBrixoGuideController::AddFavorite(const QString &code, const QString &leafText)
{
    // A code already present selects the existing leaf and warns instead of adding it twice.
    const int existing = favorites_.FindLeaf(code);
    if (existing >= 0) {
        favorite_ = existing;
        showFavorites();
        tell(int(MessageKind::Warning), code + QStringLiteral("は登録済みです"));
        return;
    }
    const TFavoriteNode *n = favorites_.Node(favorite_);
    // The new leaf goes under the selected folder, under a selected leaf's parent, or under the
    // top when nothing is selected.
    int parent = n ? n->Id : favorites_.Top();
    if (n && n->Kind == TFavoriteKind::Leaf)
        parent = n->Parent;
    if (TFavoriteNode *p = favorites_.Node(parent))
        p->Expanded = true;
    favorite_ = favorites_.AddChild(parent, CleanLeafText(leafText), TFavoriteKind::Leaf);
    showFavorites();
}
