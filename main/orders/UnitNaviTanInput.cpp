/*
 * Collects the eight digits of a short code and joins them to a fixed prefix. A caller sets the
 * prefix before showing the dialog: SetCode for a correction, which also puts in the old digits,
 * or SetOrderCode for a first entry. If no prefix was set, showing the dialog reports the error
 * and closes it. OK runs the code check against the clock's current time, and only a passing check
 * stores FullCode and accepts.
 */
#include "main/orders/UnitNaviTanInput.h"

#include "main/orders/NaviTanCodeCheck.h"
#include "shared/status/ScreenContext.h"
#include "shared/text/Clock.h"
#include "shared/widgets/DialogKeys.h"
#include "shared/text/CommMessages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

TfrmNaviTanInput::TfrmNaviTanInput(QWidget *owner, const TClock *clock) : QDialog(owner), clock_(clock)
{
    setObjectName(QStringLiteral("frmNaviTanInput"));
    setWindowTitle(QStringLiteral("ナビ短コードの入力"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("FAXで回答されたナビ短コードを入力してください"), this));
    auto *codeRow = new QHBoxLayout;
    lbHeader = new QLabel(this);
    lbHeader->setObjectName(QStringLiteral("lbHeader"));
    QFont big = lbHeader->font();
    // The prefix label and the edit share one enlarged bold font, so the prefix and the digits
    // read as a single code.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    lbHeader->setFont(big);
    edtCodeNo = new QLineEdit(this);
    edtCodeNo->setObjectName(QStringLiteral("edtCodeNo"));
    edtCodeNo->setMaxLength(8);
    edtCodeNo->setFont(big);
    // The validator accepts anything from zero to eight digits, so a short entry still reaches
    // btnOKClick. Whether it is accepted is left to the check there.
    edtCodeNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), edtCodeNo));
    codeRow->addWidget(lbHeader);
    codeRow->addWidget(edtCodeNo, 1);
    layout->addLayout(codeRow);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(lbStatus);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmNaviTanInput::btnOKClick);
    // Cancel rejects at once and leaves fullCode_ empty.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    NoAutoDefaultButtons(*this);
}

void TfrmNaviTanInput::setPrefix(const QString &prefix)
{
    // showEvent tests prefix_ and btnOKClick puts it in front of the digits, so it is kept as well
    // as shown.
    prefix_ = prefix;
    lbHeader->setText(prefix);
}

void TfrmNaviTanInput::SetCode(const QString &shortCode)
{
    setPrefix(navitancheck::PrefixOfCode(shortCode));
    edtCodeNo->setText(navitancheck::DigitsOfCode(shortCode));
}

void TfrmNaviTanInput::SetOrderCode(const QString &orderCode)
{
    setPrefix(navitancheck::PrefixOfOrderCode(orderCode));
}

void TfrmNaviTanInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // An empty prefix means neither setter produced one, for example an order code the check could
    // not read.
    if (prefix_.isEmpty()) {
        // Told once the dialog is up, then it closes.
        QTimer::singleShot(0, this, [this] {
            ShowErrorMessage(QStringLiteral("発注型式が不正です"));
            reject();
        });
        return;
    }
    edtCodeNo->setFocus();
}

void TfrmNaviTanInput::btnOKClick()
{
    const QString digits = edtCodeNo->text();
    // The time comes from clock_, or from whatever ClockOr supplies when clock_ is null.
    const QString error = navitancheck::CheckDigits(digits, screencontext::ClockOr(clock_).now());
    if (!error.isEmpty()) {
        // A failed check leaves the dialog open with the error in the status line and focus back
        // in the edit for another try.
        lbStatus->setText(error);
        ShowErrorMessage(error);
        edtCodeNo->setFocus();
        return;
    }
    // For example, prefix P and digits "12345678" give "P12345678".
    fullCode_ = prefix_ + digits;
    accept();
}
