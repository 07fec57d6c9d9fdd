#pragma once
// Validators the job screens' edit fields share.
#include <QValidator>

// A one-line text: line breaks typed or pasted are dropped.
class TOneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// A count: digits only, at most maxDigits of them and at most max (empty is
// allowed); anything else cannot be typed.
class TCountValidator : public QValidator {
public:
    TCountValidator(int maxDigits, int max, QObject *parent = nullptr)
        : QValidator(parent), maxDigits_(maxDigits), max_(max)
    {
    }
    State validate(QString &input, int &pos) const override;

private:
    int maxDigits_;
    int max_;
};

class QLineEdit;
// An upper-case field: letters typed show as capitals (a letter whose capital
// is longer, such as "ß", stays as typed so that the cursor keeps its place).
void MakeUpperCaseField(QLineEdit *edit);
