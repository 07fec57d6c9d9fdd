/*
 * Keeps one installed drawing window, which it does not own, and sends a drawing PDF either to
 * that window or down the document path of OpenOrShowDocument.
 */
#include "shared/drawing/DrawingWindow.h"

#include "shared/drawing/DocumentWindow.h"
#include "shared/status/CommData.h"

namespace brixo {

namespace {
IDrawingWindow *installedWindow = nullptr;
}

void SetDrawingWindow(IDrawingWindow *window)
{
    installedWindow = window;
}

IDrawingWindow *DrawingWindow()
{
    return installedWindow;
}

void BlankDrawingWindow()
{
    if (installedWindow)
        installedWindow->Blank();
}

void CloseDrawingWindow()
{
    if (installedWindow)
        installedWindow->Close();
}

bool DrawingWindowOpen()
{
    return installedWindow && installedWindow->IsOpen();
}

platform::StartResult ShowDrawingPdf(const QString &pdfPath, const QString &orderCode, const TDrawingShow &how)
{
    // Without a switch in how and without the data module, the associated program is not chosen,
    // so an installed window is tried first.
    const bool associated =
        how.UseAssociatedProgram ? how.UseAssociatedProgram() : (CommDataM && CommDataM->OpenPDFViewer);
    // A window that cannot show the drawing falls through to the associated program, the same as
    // when the switch chooses it.
    if (installedWindow && !associated && installedWindow->ShowDrawing(pdfPath, orderCode))
        return platform::StartResult{true, QString()};
    // Where the associated program cannot show it, the document window does.
    return OpenOrShowDocument(pdfPath, how.OpenDocument);
}

} // namespace brixo
