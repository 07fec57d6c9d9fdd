#pragma once
// The viewer's clipboard and printer as the controller reaches them.
#include "pagelens/PagelensController.h"

#include <memory>

class QPrinter;

class TQtClipboard : public TClipboardPort {
public:
    bool hasImage() const override;
    QImage image() const override;
    void setImage(const QImage &image) override;
};

// Each picture one job on the printer the window keeps, titled "Pagelens".
// A 1-bit picture goes to the printer as it is, without a 32-bit copy. A
// failed job says why, and the next one starts on a fresh printer with the
// same settings: Qt keeps a printer whose job failed active for good, so
// that neither a print nor 印刷設定 could change it again.
class TQtPrintPort : public TPrintPort {
public:
    TQtPrintPort();
    ~TQtPrintPort() override;
    // What 印刷設定 sets up and the next job prints on; a failed job puts
    // another in its place.
    QPrinter &printer() { return *printer_; }
    void printPicture(const QImage &picture, const TPrintOptions &options) override;

private:
    [[noreturn]] void fail(const QString &what);

    std::unique_ptr<QPrinter> printer_;
};

// Why a job on the printer could not start or end, in the user's words: a
// missing printer with the hint that 印刷設定 chooses one (or a PDF file), a
// missing output folder, a file or printer that takes nothing.
QString PrintFailureReason(const QPrinter &printer);
