#pragma once
// The viewer's clipboard and printer as the controller reaches them.
#include "pagelens/PagelensController.h"

class QPrinter;

class TQtClipboard : public TClipboardPort {
public:
    bool hasImage() const override;
    QImage image() const override;
    void setImage(const QImage &image) override;
};

// Each picture one job on the printer the window keeps, titled "Pagelens".
// A 1-bit picture goes to the printer as it is, without a 32-bit copy.
class TQtPrintPort : public TPrintPort {
public:
    explicit TQtPrintPort(QPrinter &printer) : printer_(printer) {}
    void printPicture(const QImage &picture, const TPrintOptions &options) override;

private:
    QPrinter &printer_;
};
