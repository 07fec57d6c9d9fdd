#pragma once
// The drawing check window "確認用設計図面" without its widgets: which view
// shows an address, what printing does with it, the stay-on-top switch and
// the display-method question.
#include "platform/UserInterface.h"

#include <QString>

#include <functional>

// What the controller tells its window.
class TDispDrawView {
public:
    virtual ~TDispDrawView() = default;
    virtual void SetCodeLabel(const QString &code) = 0;
    // The page view is still loading an address.
    virtual bool Loading() const = 0;
    // A PDF file in the PDF view; false when it does not load.
    virtual bool ShowPdf(const QString &path) = 0;
    // Any other address in the page view.
    virtual void ShowPage(const QString &url) = 0;
    // Nothing shown.
    virtual void ShowNothing() = 0;
    virtual bool StayOnTop() const = 0;
    virtual void SetStayOnTop(bool onTop) = 0;
    // The shown PDF page by page through the print dialog.
    virtual void PrintPdf() = 0;
    // The shown page, landscape, through the print preview.
    virtual void PrintPreviewPage() = 0;
};

struct TDispDrawContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
    // The choice between the associated program and this window; unset:
    // the data module's question.
    std::function<void()> AskPdfViewer;
    // Waits ms with the event loop running; unset: WaitWithMessages.
    std::function<void(int ms)> Wait;
};

class TDispDrawController {
public:
    TDispDrawController(TDispDrawContext context, TDispDrawView &view);

    QString Sinacd;
    QString LastUrl;

    // Whether an address shows in the PDF view: its last four characters
    // are ".pdf", in any case.
    static bool IsPdfAddress(const QString &url);

    void SetSinacd(const QString &code);
    // Ignored while the page view is loading; a PDF that does not load is
    // told.
    void ShowDrawing(const QString &url);
    // The window shows nothing and forgets its drawing.
    void Blank();
    void btnPrintClick();
    void cbxStayTopClick(bool checked);
    void lbChageDispClick();

private:
    void wait(int ms) const;

    TDispDrawContext ctx_;
    TDispDrawView &view_;
};
