#pragma once
// The batch print dialog "一括印刷": the log and the one button.
#include "pagelens/BatchPrint.h"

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
    // Escape and the close box: during the run they ask it to stop.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TBatchPrintRun run_;
};
