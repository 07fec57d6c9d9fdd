/*
 * Keeps the favourites as id-keyed nodes in a map, plus an ordered list of top nodes, and converts
 * them to and from the file's depth-tagged lines. Each node lists its children's ids in display
 * order. Ordered walks them in pre-order, and an absolute index is a position in that walk,
 * rebuilt on every call. A move is a copy followed by a remove, so the moved subtree gets fresh
 * ids. Reset and Load never rewind the id counter.
 */
#include "main/catalogue/FavoritesTree.h"

#include "platform/AnsiCodec.h"

#include <QSet>

#include <functional>

TFavoritesTree::TFavoritesTree()
{
    Reset();
}

void TFavoritesTree::Reset()
{
    nodes_.clear();
    top_.clear();
    AddChild(-1, QString::fromUtf8(kRootText), TFavoriteKind::Root);
    nodes_[Top()].Expanded = true;
}

void TFavoritesTree::Load(const std::vector<favorites::TFavoriteLine> &lines)
{
    nodes_.clear();
    top_.clear();
    std::vector<int> path; // the last node of each depth
    bool first = true;
    for (const favorites::TFavoriteLine &line : lines) {
        QString text = line.Text;
        // The first line is always the root, whatever its text.
        TFavoriteKind kind = TFavoriteKind::Root;
        if (!first) {
            const qsizetype colon = text.indexOf(u':');
            const qsizetype dash = text.indexOf(QStringLiteral(" － "));
            // The dash takes three characters, so "K1:old － note" becomes "K1: note".
            if (colon >= 0 && dash >= 0)
                text = text.left(colon + 1) + u' ' + text.mid(dash + 3);
            kind = text.contains(u':') ? TFavoriteKind::Leaf : TFavoriteKind::Folder;
        }
        first = false;
        // A line goes at most one level deeper than the line before it: depths 0, 1, 3 give the
        // third line depth 2, as a child of the second. A later depth-0 line becomes another top
        // node.
        const int depth = std::min<int>(line.Depth, int(path.size()));
        path.resize(size_t(depth));
        const int id = AddChild(path.empty() ? -1 : path.back(), text, kind);
        nodes_[id].Expanded = depth == 1 && kind == TFavoriteKind::Folder;
        path.push_back(id);
    }
    if (top_.empty())
        Reset();
    else
        nodes_[Top()].Expanded = true;
}

// Gives top nodes depth 0 and each child one more, in tree order. Texts are written as stored, so
// a text that Load shortened stays shortened.
std::vector<favorites::TFavoriteLine> TFavoritesTree::Lines() const
{
    std::vector<favorites::TFavoriteLine> lines;
    std::function<void(int, int)> walk = [&](int id, int depth) {
        const TFavoriteNode &n = nodes_.at(id);
        lines.push_back({depth, n.Text});
        for (int child : n.Children)
            walk(child, depth + 1);
    };
    for (int id : top_)
        walk(id, 0);
    return lines;
}

const TFavoriteNode *TFavoritesTree::Node(int id) const
{
    const auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

TFavoriteNode *TFavoritesTree::Node(int id)
{
    const auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

std::vector<int> TFavoritesTree::Ordered() const
{
    std::vector<int> order;
    std::function<void(int)> walk = [&](int id) {
        order.push_back(id);
        for (int child : nodes_.at(id).Children)
            walk(child);
    };
    for (int id : top_)
        walk(id);
    return order;
}

int TFavoritesTree::AbsoluteIndex(int id) const
{
    // Both index lookups rebuild the whole order, one tree walk per call.
    const std::vector<int> order = Ordered();
    const auto it = std::find(order.begin(), order.end(), id);
    return it == order.end() ? -1 : int(it - order.begin());
}

int TFavoritesTree::AtIndex(int index) const
{
    const std::vector<int> order = Ordered();
    return index >= 0 && index < int(order.size()) ? order[size_t(index)] : -1;
}

bool TFavoritesTree::IsInSubtree(int id, int ancestor) const
{
    // A node counts as inside its own subtree. The climb ends past a top node because Node(-1) is
    // null.
    for (const TFavoriteNode *n = Node(id); n; n = Node(n->Parent))
        if (n->Id == ancestor)
            return true;
    return false;
}

int TFavoritesTree::AddChild(int parent, const QString &text, TFavoriteKind kind)
{
    TFavoriteNode node;
    node.Id = nextId_++;
    node.Text = text;
    node.Kind = kind;
    // An unknown parent, -1 included, makes the node a top node.
    node.Parent = Node(parent) ? parent : -1;
    nodes_[node.Id] = node;
    if (node.Parent < 0)
        top_.push_back(node.Id);
    else
        nodes_[node.Parent].Children.push_back(node.Id);
    return node.Id;
}

void TFavoritesTree::Remove(int id)
{
    TFavoriteNode *n = Node(id);
    if (!n)
        return;
    // Iterates a copy because each child's Remove erases that child from this Children list. n
    // stays valid, since erasing other map entries leaves it in place.
    for (int child : std::vector<int>(n->Children))
        Remove(child);
    std::vector<int> &siblings = n->Parent < 0 ? top_ : nodes_[n->Parent].Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    nodes_.erase(id);
}

void TFavoritesTree::SetAllExpanded(bool expanded)
{
    for (auto &[id, node] : nodes_)
        node.Expanded = expanded;
    if (TFavoriteNode *top = Node(Top()))
        top->Expanded = true;
}

QString TFavoritesTree::LeafCode(const QString &text)
{
    return text.left(text.indexOf(u':'));
}

int TFavoritesTree::FindLeaf(const QString &code) const
{
    for (int id : Ordered()) {
        const TFavoriteNode &n = nodes_.at(id);
        if (n.Kind == TFavoriteKind::Leaf && LeafCode(n.Text) == code)
            return id;
    }
    return -1;
}

QString TFavoritesTree::NewFolderName(int parent) const
{
    const QString base = QString::fromUtf8(kNewFolder);
    QSet<QString> taken;
    // Only folder texts are taken, so a leaf with the same text does not block a name.
    if (const TFavoriteNode *p = Node(parent))
        for (int child : p->Children)
            if (nodes_.at(child).Kind != TFavoriteKind::Leaf)
                taken.insert(nodes_.at(child).Text);
    QString name = base;
    // A pass moves to the next suffix only while the current name is taken. With "New Folder" and
    // "New Folder1" taken, passes 0 and 1 give "New Folder2", which then stays.
    for (int pass = 0; pass < 1000; ++pass)
        if (taken.contains(name))
            name = base + QString::number(pass + 1);
    return name;
}

bool TFavoritesTree::CanDrop(int moving, int target) const
{
    const TFavoriteNode *m = Node(moving);
    if (!m || !Node(target) || target == moving || moving == Top())
        return false;
    return target != m->Parent && !IsInSubtree(target, moving);
}

QString TFavoritesTree::MoveTargetError(int moving, int target) const
{
    const TFavoriteNode *m = Node(moving);
    if (!m || !Node(target))
        return QStringLiteral("移動先を選択してください");
    if (target == moving || target == m->Parent)
        return QStringLiteral("移動先が同じです。他を選択してください");
    if (IsInSubtree(target, moving))
        return QStringLiteral("下位へは移動できません。他を選択してください");
    return QString();
}

int TFavoritesTree::copyInto(int source, int parent)
{
    // Works from a snapshot of the source. A copied Root becomes a Folder, so a copy is never a
    // Root.
    const TFavoriteNode n = nodes_.at(source);
    const int copy = AddChild(parent, n.Text, n.Kind == TFavoriteKind::Root ? TFavoriteKind::Folder : n.Kind);
    nodes_[copy].Expanded = n.Expanded;
    for (int child : n.Children)
        copyInto(child, copy);
    return copy;
}

int TFavoritesTree::Move(int moving, int target)
{
    const TFavoriteNode *t = Node(target);
    if (!Node(moving) || !t)
        return -1;
    // A leaf holds no children, so dropping on one goes to its parent. A top-level leaf gives -1,
    // and the copy becomes a top node.
    if (t->Kind == TFavoriteKind::Leaf)
        target = t->Parent;
    if (target == moving || IsInSubtree(target, moving))
        return -1;
    // The copy is made before the source is removed. Callers must switch to the returned id,
    // because every id in the moved subtree changes.
    const int copy = copyInto(moving, target);
    Remove(moving);
    return copy;
}

QString CleanFolderName(const QString &typed, bool *hadColon)
{
    if (hadColon)
        *hadColon = typed.contains(u':');
    QString name;
    // Works per code point, so a character outside the BMP is tested whole rather than as two
    // halves.
    for (char32_t c : typed.toUcs4()) {
        if (c == U':' || c == U'\t' || c == U'\r' || c == U'\n')
            continue;
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        // Each character is tested alone, as UTF-8, against the platform's ANSI encoder and
        // dropped when it cannot be encoded.
        if (!platform::ansi::canEncode(std::string_view(utf8.constData(), size_t(utf8.size()))))
            continue;
        name += QString::fromUcs4(&c, 1);
    }
    // Trimming comes last, so blanks left at the edges by dropped characters go as well.
    return name.trimmed();
}

QString CleanLeafText(const QString &text)
{
    QString clean = text;
    // Replaces in place, so the text keeps its length.
    for (QChar &c : clean)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return clean;
}
