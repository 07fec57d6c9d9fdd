#pragma once
// "ナビ短コードの入力": the eight digits of a short code after its fixed
// prefix; OK accepts them only as the code check allows at the clock's time.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TClock;

class TfrmNaviTanInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNaviTanInput(QWidget *owner = nullptr, const TClock *clock = nullptr);

    // Before a correction: the code's prefix, its digits in the edit.
    void SetCode(const QString &shortCode);
    // Before a first entry: "B1-" + the order code's type + "-".
    void SetOrderCode(const QString &orderCode);
    QString Prefix() const { return prefix_; }
    // After OK: the prefix and the digits.
    QString FullCode() const { return fullCode_; }

    QLabel *lbHeader = nullptr;
    QLineEdit *edtCodeNo = nullptr;
    QLabel *lbStatus = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setPrefix(const QString &prefix);

    const TClock *clock_;
    QString prefix_;
    QString fullCode_;
};
