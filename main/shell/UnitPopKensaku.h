#pragma once
// The toolbar's search pop-up: the category tree (1), the code (2) and name
// (4) searches, the bracket design (5), the standard-code conversion (6) and
// the bracket guide page (7). Items whose screen this program lacks are
// hidden.
#include "main/shell/PopKensakuController.h"
#include "main/shell/UnitPopWinBase.h"

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

class TfrmPopKensaku : public TfrmPopWinBase {
    Q_OBJECT
public:
    explicit TfrmPopKensaku(QWidget *owner, TPopKensakuContext context = {});

    QString ChoiceText() const override { return controller_.ChoiceText; }

    void sbtnFindNaviClick();
    void sbtnFindNameClick();

    QToolButton *tsbnPartsList = nullptr;
    QLineEdit *edtNaviCode = nullptr;
    QToolButton *sbtnFindNavi = nullptr;
    QMenu *MRUListNavi = nullptr;
    QLineEdit *edtPartsName = nullptr;
    QToolButton *sbtnFindName = nullptr;
    QMenu *MRUListName = nullptr;
    QToolButton *tbtnPelt = nullptr;
    QToolButton *tbtnRuijiKensaku = nullptr;
    QLabel *lbPelt = nullptr;

private:
    TPopKensakuController controller_;
};
