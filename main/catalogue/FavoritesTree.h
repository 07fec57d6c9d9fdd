#pragma once
// The navigator's favourites without widgets: a tree whose node texts are the
// whole content. The first top node is the root "お気に入り"; a text with a
// colon is a leaf (a navi code, a colon and its description), any other a
// folder. Nodes keep an id for the view; the absolute index (pre-order over
// the top nodes, the first top node 0) is how the move dialog names them.
#include "shared/catalogue/FavoritesFile.h"

#include <QString>

#include <map>
#include <vector>

enum class TFavoriteKind { Root, Folder, Leaf };

struct TFavoriteNode {
    int Id = 0;
    QString Text;
    TFavoriteKind Kind = TFavoriteKind::Folder;
    int Parent = -1; // id; -1 for a top node
    std::vector<int> Children;
    bool Expanded = false;
};

class TFavoritesTree {
public:
    static constexpr const char *kRootText = "お気に入り";
    static constexpr const char *kNewFolder = "New Folder";

    // The single root.
    TFavoritesTree();

    // Nodes from the file's lines: a text holding " － " and a colon loses
    // what stands between its first colon and the dash; folders of depth 1
    // and the top node are expanded. No lines: the single root.
    void Load(const std::vector<favorites::TFavoriteLine> &lines);
    std::vector<favorites::TFavoriteLine> Lines() const;
    void Reset();

    const std::vector<int> &TopNodes() const { return top_; }
    int Top() const { return top_.empty() ? -1 : top_.front(); }
    const TFavoriteNode *Node(int id) const;
    TFavoriteNode *Node(int id);
    int Count() const { return int(nodes_.size()); }

    int AbsoluteIndex(int id) const;
    int AtIndex(int index) const; // -1 when none
    // Nodes in tree order.
    std::vector<int> Ordered() const;
    bool IsInSubtree(int id, int ancestor) const;

    int AddChild(int parent, const QString &text, TFavoriteKind kind);
    void Remove(int id);
    void SetAllExpanded(bool expanded);

    // The navi code of a leaf text: the text before its first colon.
    static QString LeafCode(const QString &text);
    // The first leaf (tree order) whose code is the code; -1 when none.
    int FindLeaf(const QString &code) const;

    // The first free name among "New Folder", "New Folder1" ... "New Folder999"
    // over the parent's child folders ("New Folder1000" past them).
    QString NewFolderName(int parent) const;

    // The drag rule: another node, not the moved node's parent nor inside its
    // subtree, and the moved node is not the top node.
    bool CanDrop(int moving, int target) const;
    // The move dialog's check: empty when the target is fine, else the
    // warning it shows.
    QString MoveTargetError(int moving, int target) const;
    // Copies the node (a folder with its content) as the last child of the
    // target (a leaf target: its parent) and removes the source; the copy's id.
    int Move(int moving, int target);

private:
    int copyInto(int source, int parent);

    std::map<int, TFavoriteNode> nodes_;
    std::vector<int> top_;
    int nextId_ = 1;
};

// A folder name as stored: without colons, tabs, line breaks, outer blanks
// and characters that CP932 lacks. HadColon tells whether the colon warning
// is due. Empty: keep the old name.
QString CleanFolderName(const QString &typed, bool *hadColon = nullptr);
// A leaf text as stored: tabs and line breaks become blanks.
QString CleanLeafText(const QString &text);
