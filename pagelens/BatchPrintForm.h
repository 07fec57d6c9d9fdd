#pragma once
// The batch print dialog "一括印刷": the log and the one button.
#include "BatchPrint.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmPrint : public QDialog, public TBatchPrintView {
    Q_OBJECT
public:
    TfrmPrint(std::function<void(const QString &)> printFile, QWidget *parent = nullptr);

    TBatchPrintRun &run() { return run_; }
    QPlainTextEdit *mmStatus;
    QPushButton *BitBtn1;

    void AddStatusLine(const QString &text) override;
    void setButtonCaption(const QString &text) override;
    void closeDialog() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    TBatchPrintRun run_;
};
