/*
 * Lets the user pick a destination node in a favorites tree. It copies every non-leaf node of a
 * TFavoritesTree into a tree widget and hands the chosen node to a callback, which decides whether
 * the dialog closes. Each item stores its node's absolute index, and pressing Select maps that
 * index back to a node id through the tree.
 */
#include "main/catalogue/UnitSelNode.h"

#include "shared/widgets/DialogKeys.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

TfrmSelNode::TfrmSelNode(const TFavoritesTree &tree, std::function<bool(int target)> choose, QWidget *parent)
    : QDialog(parent), tree_(tree), choose_(std::move(choose))
{
    setObjectName(QStringLiteral("frmSelNode"));
    setWindowTitle(QStringLiteral("移動先を選択"));
    resize(320, 400);
    auto *layout = new QVBoxLayout(this);
    tvSelNode = new QTreeWidget(this);
    tvSelNode->setObjectName(QStringLiteral("tvSelNode"));
    tvSelNode->setHeaderHidden(true);
    layout->addWidget(tvSelNode, 1);
    auto *buttons = new QHBoxLayout;
    btnFullExpand2 = new QPushButton(QStringLiteral("ツリーを畳む"), this);
    btnFullExpand2->setObjectName(QStringLiteral("btnFullExpand2"));
    btnSel = new QPushButton(QStringLiteral("選択"), this);
    btnSel->setObjectName(QStringLiteral("btnSel"));
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnFullExpand2);
    buttons->addStretch();
    buttons->addWidget(btnSel);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The copy without leaves.
    std::function<void(int, QTreeWidgetItem *)> copy = [&](int id, QTreeWidgetItem *parentItem) {
        const TFavoriteNode *n = tree_.Node(id);
        if (!n || n->Kind == TFavoriteKind::Leaf)
            return;
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tvSelNode);
        item->setText(0, n->Text);
        item->setIcon(0, style()->standardIcon(n->Kind == TFavoriteKind::Root ? QStyle::SP_DirHomeIcon
                                                                              : QStyle::SP_DirIcon));
        // The absolute index is stored rather than the id, and AtIndex turns it back into an id on
        // selection.
        item->setData(0, Qt::UserRole, tree_.AbsoluteIndex(id));
        for (int child : n->Children)
            copy(child, item);
    };
    for (int id : tree_.TopNodes())
        copy(id, nullptr);
    tvSelNode->expandAll();

    connect(btnSel, &QPushButton::clicked, this, &TfrmSelNode::btnSelClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFullExpand2, &QPushButton::clicked, this, &TfrmSelNode::btnFullExpand2Click);
    NoAutoDefaultButtons(*this);
}

void TfrmSelNode::btnSelClick()
{
    const QTreeWidgetItem *item = tvSelNode->currentItem();
    // With nothing selected, the callback receives -1; the dialog closes only when the callback
    // returns true, and otherwise it stays open.
    const int target = item ? tree_.AtIndex(item->data(0, Qt::UserRole).toInt()) : -1;
    if (choose_(target))
        accept();
}

void TfrmSelNode::btnFullExpand2Click()
{
    expanded_ = !expanded_;
    if (expanded_) {
        tvSelNode->expandAll();
    } else {
        tvSelNode->collapseAll();
        // Collapsing keeps the first top-level item open, so its direct children stay visible.
        if (QTreeWidgetItem *top = tvSelNode->topLevelItem(0))
            top->setExpanded(true);
    }
    // The label names the next action: collapse while the tree is expanded, expand while it is
    // collapsed.
    btnFullExpand2->setText(expanded_ ? QStringLiteral("ツリーを畳む") : QStringLiteral("ツリーを展開"));
    tvSelNode->scrollToTop();
}
