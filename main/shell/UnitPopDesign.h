#pragma once
// The toolbar's design pop-up: a code to design (1), the bracket design (2),
// the redesign screen (3) and the bracket guide page (4). Items whose screen
// this program lacks are hidden.
#include "main/shell/PopDesignController.h"
#include "main/shell/UnitPopWinBase.h"

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

class TfrmPopDesign : public TfrmPopWinBase {
    Q_OBJECT
public:
    explicit TfrmPopDesign(QWidget *owner, TPopDesignContext context = {});

    QString ChoiceText() const override;

    void sbtnGoOrunClick();

    QLineEdit *edtInputCode = nullptr;
    QToolButton *sbtnGoOrun = nullptr;
    QMenu *MRUList0 = nullptr;
    QToolButton *tbtnPelt = nullptr;
    QToolButton *tbtnReDesign = nullptr;
    QLabel *LMDSimpleLabel4 = nullptr;

private:
    TPopDesignController controller_;
    QWidget *codeRow_ = nullptr;
};
