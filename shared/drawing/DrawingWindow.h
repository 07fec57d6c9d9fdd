#pragma once
// Where a drawing PDF is shown. Every "show this drawing" of the programs goes
// through ShowDrawingPdf: into the program's drawing window when one is
// installed and the user's PDF-viewer switch does not choose the associated
// program, else with the PDF's associated program, and where that is none or
// fails, in a document window (brixo::OpenOrShowDocument).
#include "platform/ProgramStarter.h"

#include <QString>

#include <functional>

class IDrawingWindow {
public:
    virtual ~IDrawingWindow() = default;
    // Shows the drawing under its order code; false when it cannot.
    virtual bool ShowDrawing(const QString &pdfPath, const QString &orderCode) = 0;
    // The open window shows nothing (the design it showed was reset).
    virtual void Blank() = 0;
    // Closes the open window, whoever's drawing it shows.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

namespace brixo {

// The program installs its window once it has one (none: uninstalled);
// tests install fakes.
void SetDrawingWindow(IDrawingWindow *window);
IDrawingWindow *DrawingWindow();

// The installed window's blank, close and whether it is open; nothing
// without one.
void BlankDrawingWindow();
void CloseDrawingWindow();
bool DrawingWindowOpen();

struct TDrawingShow {
    // Opens the PDF with its associated program; unset: the system's.
    std::function<platform::StartResult(const QString &)> OpenDocument;
    // The user's switch for the associated program; unset: the data module's.
    std::function<bool()> UseAssociatedProgram;
};

// started is false, with the error, when no window and no associated
// program could show it; the caller tells the user. A later failure of the
// program still shows the document window.
platform::StartResult ShowDrawingPdf(const QString &pdfPath, const QString &orderCode, const TDrawingShow &how = {});

} // namespace brixo
