#pragma once
// The toolbar's estimate and order pop-up: the estimate and order list (1)
// and the special-estimate list (2); the price tables by guide page and by
// supplement code it opens itself, then closes without a choice.
#include "main/shell/PopOrderController.h"
#include "main/shell/UnitPopWinBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

class TfrmPopOrder : public TfrmPopWinBase {
    Q_OBJECT
public:
    explicit TfrmPopOrder(QWidget *owner, TPopOrderContext context = {});

    void sbtnGoKakakuPageClick();
    // A row of the supplement list taken (also the one already shown).
    void cmbTuikaPriceActivated(int row);

    QToolButton *tbtnOrderMan = nullptr;
    QToolButton *tbtnMitumoriIrai = nullptr;
    QLineEdit *edtKakakuPage = nullptr;
    QToolButton *sbtnGoKakakuPage = nullptr;
    QMenu *MRUList = nullptr;
    QComboBox *cmbTuikaPrice = nullptr;
    QLabel *lbTokuchuGuide = nullptr;

protected:
    void LabelClicked(QLabel *label) override;

private:
    TPopOrderController controller_;
};
