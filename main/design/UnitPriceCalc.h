#pragma once
// The price window of the parts design screen's maintenance tools, a modal
// tool window: the answers of the server's price function for a code (or
// for each material of its type), with stop, print and copy.
#include "main/design/PriceCalcController.h"

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPrinter;
class QPushButton;
namespace platform {
class IniFile;
}

class TfrmPriceCalc : public QDialog, public TPriceCalcView {
    Q_OBJECT
public:
    // ini: where the window keeps its place (none: the data module's BrixoW.ini).
    explicit TfrmPriceCalc(QWidget *owner, TPriceCalcContext context = {}, platform::IniFile *ini = nullptr);
    ~TfrmPriceCalc() override;

    TPriceCalcController &Controller() { return *ctrl_; }

    // TPriceCalcView
    void SetCaption(const QString &caption) override;
    void SetResultText(const QString &text) override;
    void AppendResultText(const QString &text) override;
    void SetRunning(bool running) override;
    void ScrollResultToEnd() override;

    // The result's print lines on the printer; false when nothing printed.
    bool PrintResult(QPrinter &printer);

    QPlainTextEdit *memResult = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void btnPrintClick();
    platform::IniFile *ini() const;

    platform::IniFile *ini_;
    bool started_ = false;
    std::unique_ptr<TPriceCalcController> ctrl_;
};

// Lines of text printed page by page in the font; the pages printed.
int PrintTextLines(QPrinter &printer, const QStringList &lines, const QFont &font);
