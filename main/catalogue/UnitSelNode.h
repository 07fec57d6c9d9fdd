#pragma once
// "移動先を選択": the favourites' folders as a tree, fully expanded, each
// node remembering the absolute index of the favourite it copies; the choice
// goes to the navigator, which warns or moves and closes the dialog.
#include "main/catalogue/FavoritesTree.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;

class TfrmSelNode : public QDialog {
    Q_OBJECT
public:
    TfrmSelNode(const TFavoritesTree &tree, std::function<bool(int target)> choose, QWidget *parent = nullptr);

    QTreeWidget *tvSelNode = nullptr;
    QPushButton *btnSel = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnFullExpand2 = nullptr;

    void btnSelClick();
    void btnFullExpand2Click();

private:
    const TFavoritesTree &tree_;
    std::function<bool(int)> choose_;
    bool expanded_ = true;
};
