#pragma once
// The navigator's category tree built from the index table: one node per
// category, kept in pre-order so that a node's position is its absolute
// index (the root "取扱商品一覧" is 0). Breadcrumb links, the back history
// and the favourites' move dialog all speak of nodes by that index.
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace partstables {
struct TPartsIndexTable;
}

// What a category node knows (the root has none).
struct TBrixoBunrui {
    qint16 Level = 0;  // 1 to 4
    qint16 Number = 0; // column 4, 0 when no number
    QString Code;      // level 1: the key's first two characters; else the key
    QString Names[4];  // the names of levels 1 to 4
    QString OnlineKey; // column 5
    bool Visible = true;
    QString Extra; // column 7
};

struct TCategoryNode {
    QString Text;
    int Parent = -1;        // absolute index; -1 for the root
    std::vector<int> Children; // absolute indexes in tree order
    TBrixoBunrui Data;      // empty for the root
    bool IsRoot() const { return Parent < 0; }
};

class TCategoryTree {
public:
    static constexpr const char *kRootText = "取扱商品一覧";

    // The root only.
    TCategoryTree();
    // Built from the index rows in file order: per row and level at most one
    // new node, under the parent found by the level above; a row whose hide
    // column is "1" adds nothing.
    explicit TCategoryTree(const partstables::TPartsIndexTable &table);

    const std::vector<TCategoryNode> &Nodes() const { return nodes_; }
    int Count() const { return int(nodes_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const TCategoryNode &Node(int index) const { return nodes_[size_t(index)]; }

    // The first node (from index 1 on) whose category code equals the code;
    // -1 when none.
    int FindByCode(const QString &code) const;
    // The node's ancestor at a level (the node itself at its own level).
    int AncestorAt(int index, int level) const;
    // The breadcrumb: the root link, then " ＞ " and a link to the ancestor
    // at each level up to the node's.
    QString Breadcrumb(int index) const;

private:
    struct Building;
    std::vector<TCategoryNode> nodes_;
};
