#pragma once
// The catalogue notice shown at start until the user asks not to see it
// again: the catalogue-PDF set-up's address and its download. What the
// controls do is its controller's (TNewsBordController).
#include "main/settings/NewsBordController.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmNewsBord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewsBord(QWidget *owner = nullptr, TNewsBordContext context = {});

    TNewsBordController &Controller() { return ctrl_; }

    QLabel *lbUrl = nullptr;
    QPushButton *btnDownload = nullptr;
    QCheckBox *cbxNoMore = nullptr;
    QPushButton *btnClose = nullptr;

public slots:
    // The close box and Escape close as "閉じる(&C)" does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TNewsBordController ctrl_;
};
