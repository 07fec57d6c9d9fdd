#include "pagelens/BatchPrintForm.h"

#include "shared/widgets/DialogKeys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmPrint::TfrmPrint(std::function<void(const QString &)> printFile, QWidget *parent)
    : QDialog(parent), run_(*this, std::move(printFile), [] { QCoreApplication::processEvents(); })
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("一括印刷"));
    resize(480, 320);
    auto *layout = new QVBoxLayout(this);
    mmStatus = new QPlainTextEdit(this);
    mmStatus->setObjectName(QStringLiteral("mmStatus"));
    mmStatus->setReadOnly(true);
    layout->addWidget(mmStatus);
    BitBtn1 = new QPushButton(run_.buttonCaption(), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { run_.BitBtn1Click(); });
    // Enter must not stop the run: only a click or Space does.
    NoAutoDefaultButtons(*this);
}

void TfrmPrint::AddStatusLine(const QString &text)
{
    mmStatus->appendPlainText(text);
}

void TfrmPrint::setButtonCaption(const QString &text)
{
    BitBtn1->setText(text);
}

void TfrmPrint::closeDialog()
{
    // Called from inside the run at its start, when the dialog may not be
    // shown yet: close once the event loop runs.
    QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
}

void TfrmPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { run_.FormActivate(); });
}

void TfrmPrint::closeEvent(QCloseEvent *event)
{
    // The close box during the run asks it to stop, as the button does.
    if (!run_.finished()) {
        run_.Cancelled = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmPrint::reject()
{
    if (!run_.finished()) {
        run_.Cancelled = true;
        return;
    }
    QDialog::reject();
}
