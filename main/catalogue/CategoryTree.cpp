/*
 * Turns the index table's rows into the navigator's category tree and answers lookups on it. The
 * constructor grows the tree in a Building, where nodes are numbered in creation order and a hash
 * finds a node by level, code prefix and name. It then copies the nodes into nodes_ in pre-order
 * and renumbers parents and children, so a node's index is its position in the tree. FindByCode,
 * AncestorAt and Breadcrumb only read nodes_.
 */
#include "main/catalogue/CategoryTree.h"

#include "shared/catalogue/PartsTables.h"

#include <functional>

namespace {

// The length of a node's code that matches at each level.
constexpr int kPrefix[] = {2, 3, 5, 7};

// The href carries only the node's absolute index. The text is HTML-escaped, so a name holding <
// or & cannot break the markup.
QString link(int index, const QString &text)
{
    return QStringLiteral("<A href=\"%1\">%2</A>").arg(index).arg(text.toHtmlEscaped());
}

} // namespace

// The tree while rows are added: nodes in order of creation, looked up by
// level, code prefix and name (the first such node counts, and only one can
// be made).
struct TCategoryTree::Building {
    std::vector<TCategoryNode> nodes;
    QHash<QString, int> byKey;

    static QString key(int level, const QString &code, const QString &name)
    {
        // Rows share a node when their keys agree on the level's prefix: at level 3, keys
        // "1234567" and "12345AB" both give "12345". The \x01 separators keep the level, the
        // prefix and the name from running together.
        return QString::number(level) + u'\x01' + code.left(kPrefix[level - 1]) + u'\x01' + name;
    }
    int find(const QString &code, int level, const QString &name) const
    {
        return byKey.value(key(level, code, name), -1);
    }
};

TCategoryTree::TCategoryTree()
{
    TCategoryNode root;
    root.Text = QString::fromUtf8(kRootText);
    nodes_.push_back(root);
}

TCategoryTree::TCategoryTree(const partstables::TPartsIndexTable &table)
{
    Building b;
    TCategoryNode root;
    root.Text = QString::fromUtf8(kRootText);
    b.nodes.push_back(root);
    for (const partstables::TTableRow &row : table.Index.Rows) {
        if (row.Value.isEmpty())
            continue;
        const QStringList &c = row.Columns;
        const bool hidden = row.Column(6) == QStringLiteral("1");
        for (int level = 1; level <= 4; ++level) {
            const QString name = c.value(level - 1);
            if (name.isEmpty())
                continue;
            int parent = 0;
            if (level > 1) {
                // The parent is the node one level up with the same key prefix and this row's name
                // for that level. When no such node exists (for example, its row was hidden), this
                // level gets no node.
                parent = b.find(row.Key, level - 1, c.value(level - 2));
                if (parent < 0)
                    continue;
            }
            // The first row that reaches a node sets its data; later rows with the same level,
            // prefix and name add nothing.
            if (b.find(row.Key, level, name) >= 0 || hidden)
                continue;
            TCategoryNode node;
            node.Text = name;
            node.Parent = parent;
            TBrixoBunrui &d = node.Data;
            d.Level = qint16(level);
            bool number = false;
            d.Number = qint16(row.Column(4).toShort(&number));
            if (!number)
                d.Number = 0;
            d.Code = level == 1 ? row.Key.left(2) : row.Key;
            for (int i = 0; i < 4; ++i)
                d.Names[i] = c.value(i);
            d.OnlineKey = row.Column(5);
            d.Visible = true;
            d.Extra = row.Column(7);
            b.nodes.push_back(node);
            // A parent is always created before its children, so the walk below reaches every node
            // from the root.
            const int created = int(b.nodes.size()) - 1;
            b.nodes[size_t(parent)].Children.push_back(created);
            b.byKey.insert(Building::key(level, row.Key, name), created);
        }
    }
    // Renumbered in pre-order.
    std::vector<int> order;
    std::function<void(int)> walk = [&](int i) {
        order.push_back(i);
        for (int child : b.nodes[size_t(i)].Children)
            walk(child);
    };
    walk(0);
    std::vector<int> indexOf(b.nodes.size());
    // indexOf maps creation index to pre-order index. If root, A, B and then A's child C are
    // created in that order, the walk gives root, A, C, B, so B moves from 2 to 3.
    for (size_t n = 0; n < order.size(); ++n)
        indexOf[size_t(order[n])] = int(n);
    nodes_.reserve(order.size());
    for (int old : order) {
        TCategoryNode node = b.nodes[size_t(old)];
        if (node.Parent >= 0)
            node.Parent = indexOf[size_t(node.Parent)];
        for (int &child : node.Children)
            child = indexOf[size_t(child)];
        nodes_.push_back(std::move(node));
    }
}

int TCategoryTree::FindByCode(const QString &code) const
{
    // Starts at 1 to skip the root, whose Code is empty.
    for (int i = 1; i < Count(); ++i)
        if (nodes_[size_t(i)].Data.Code == code)
            return i;
    return -1;
}

int TCategoryTree::AncestorAt(int index, int level) const
{
    // Climbs while the node sits deeper than the requested level, so a level at or past the node's
    // own returns the node itself. An invalid index comes back unchanged.
    while (Valid(index) && !Node(index).IsRoot() && Node(index).Data.Level > level)
        index = Node(index).Parent;
    return index;
}

QString TCategoryTree::Breadcrumb(int index) const
{
    QString text = link(0, QString::fromUtf8(kRootText));
    if (!Valid(index) || Node(index).IsRoot())
        return text;
    const TBrixoBunrui &d = Node(index).Data;
    // The link texts come from the node's own Names; the link targets are its ancestors.
    for (int level = 1; level <= d.Level; ++level)
        text += QStringLiteral(" ＞ ") + link(AncestorAt(index, level), d.Names[level - 1]);
    return text;
}
