#pragma once
// The print options dialog: the size mode, the hidden width and height, and
// which pages to print.
#include "pagelens/PrintLayout.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class TPrintOptionForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintOptionForm(QWidget *parent = nullptr);

    // The checked mode (1 when none is), the two sizes, the page choice.
    TPrintOptions options() const;
    int PageChoice() const;
    int GivenPage() const;

    QRadioButton *FullPageRB, *OriginalSizeRB, *StetchToPageRB, *SpecificWidthRB, *SpecificHeightRB,
        *SpecificWidthAndHeightRB;
    QSpinBox *WidthFld, *HeightFld;
    QButtonGroup *rgpSetPage;
    QLineEdit *edPage;

private:
    void updateFields();
    QButtonGroup *modes_;
};
