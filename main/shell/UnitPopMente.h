#pragma once
// The toolbar's maintenance pop-up: import and export (1), the settings (2)
// and the check of saved codes (3).
#include "main/shell/UnitPopWinBase.h"

class QToolButton;

class TfrmPopMente : public TfrmPopWinBase {
    Q_OBJECT
public:
    explicit TfrmPopMente(QWidget *owner);

    QToolButton *tbtnInpExp = nullptr;
    QToolButton *tbtnSetting = nullptr;
    QToolButton *sbtnB1K1Check = nullptr;
};
