/*
 * Decides how the drawing window shows, prints and clears an address. ShowDrawing records LastUrl
 * and sends ".pdf" addresses to the PDF view and any other address to the page view. Printing and
 * the stay-on-top switch reuse LastUrl, so they act on the last shown drawing. Waits go through
 * the context's hook, else WaitWithMessages.
 */
#include "main/design/DispDrawController.h"

#include "shared/status/CommData.h"
#include "shared/status/ScreenContext.h"
#include "shared/text/CommWait.h"

TDispDrawController::TDispDrawController(TDispDrawContext context, TDispDrawView &view)
    : ctx_(std::move(context)), view_(view)
{
}

bool TDispDrawController::IsPdfAddress(const QString &url)
{
    // "A.PDF" is a PDF; "a.pdf?x=1" is not, since only the last four characters count.
    return url.right(4).toLower() == QLatin1String(".pdf");
}

void TDispDrawController::SetSinacd(const QString &code)
{
    Sinacd = code;
    view_.SetCodeLabel(code);
}

void TDispDrawController::wait(int ms) const
{
    if (ctx_.Wait)
        ctx_.Wait(ms);
    else
        WaitWithMessages(ms);
}

void TDispDrawController::ShowDrawing(const QString &url)
{
    // Returning before LastUrl is set keeps the previous address.
    if (view_.Loading())
        return;
    LastUrl = url;
    if (!IsPdfAddress(url)) {
        view_.ShowPage(url);
        return;
    }
    // LastUrl keeps the PDF even when it fails to load.
    if (view_.ShowPdf(url))
        return;
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.text = QStringLiteral("図面を表示できませんでした。\r\n") + url;
    screencontext::UiOr(ctx_.Ui).showMessage(request);
}

void TDispDrawController::Blank()
{
    LastUrl.clear();
    SetSinacd(QString());
    view_.ShowNothing();
}

void TDispDrawController::btnPrintClick()
{
    // The print dialog must not open behind a window on top of all others.
    if (view_.StayOnTop()) {
        view_.SetStayOnTop(false);
        // Dropping the top flag and waiting a second happens before the dialog opens.
        wait(1000);
    }
    if (IsPdfAddress(LastUrl))
        view_.PrintPdf();
    else
        view_.PrintPreviewPage();
}

void TDispDrawController::cbxStayTopClick(bool checked)
{
    view_.SetStayOnTop(checked);
    wait(500);
    // The last address is shown again after the switch; skipped while the page view is loading.
    ShowDrawing(LastUrl);
}

void TDispDrawController::lbChageDispClick()
{
    // The context's hook comes first; without it and without a data module nothing happens.
    if (ctx_.AskPdfViewer)
        ctx_.AskPdfViewer();
    else if (CommDataM)
        CommDataM->AskPdfViewer();
}
