#pragma once
// The batch print of "/P": every file of an INI batch file ([TIFFILES] CNT,
// F1 .. Fn) printed with the default options, each step logged. The dialog
// (TfrmPrint) shows the log and the one button.
#include <QString>

#include <functional>

class TBatchPrintView {
public:
    virtual ~TBatchPrintView() = default;
    virtual void AddStatusLine(const QString &text) = 0;
    virtual void setButtonCaption(const QString &text) = 0;
    virtual void closeDialog() = 0;
};

class TBatchPrintRun {
public:
    // printFile opens one file, shows it full page and prints it; it
    // throws on failure. pump handles pending events (the cancel button).
    TBatchPrintRun(TBatchPrintView &view, std::function<void(const QString &)> printFile,
                   std::function<void()> pump);

    QString BatchPath;
    bool Cancelled = false;

    // Runs the batch once, at the dialog's first showing.
    void FormActivate();
    // "キャンセル" asks the run to stop before its next entry; "閉じる"
    // closes the dialog.
    void BitBtn1Click();
    bool finished() const { return finished_; }
    QString buttonCaption() const { return caption_; }

private:
    void finish();

    TBatchPrintView &view_;
    std::function<void(const QString &)> printFile_;
    std::function<void()> pump_;
    QString caption_;
    bool started_ = false;
    bool finished_ = false;
};
