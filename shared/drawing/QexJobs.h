#pragma once
// Drawing jobs of parts: the job record filled from a part, and a drawing or
// DXF of an order code made through the maker's drawing programs and shown
// or saved.
#include "platform/ProgramStarter.h"
#include "shared/drawing/QexInterface.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/records/OrunParts.h"

#include <functional>
#include <memory>

namespace brixo {

// Fills the job from a part, each text cut to its width. sysVersionNo: the
// installed system version number (2000 for "2.00").
void MakeQexPrintData(TQexPrintData &data, const OrunPartsRecord &part, int sysVersionNo,
                      const QString &brixodbDir = QString());

// What a drawing job needs of the program; tests give their own.
struct TDrawingJobContext {
    TQexContext Qex;
    // The driver; none: a TQexInterMan over Qex.
    std::function<std::unique_ptr<IQexDriver>()> MakeDriver;
    // The DXF save dialog's folder and dialogs.
    PartFileEnv Files;
    // Opens the drawing with its associated program when the drawing window
    // does not show it; none: the system's.
    std::function<platform::StartResult(const QString &)> OpenDocument;
};

// Makes the drawing (or the DXF) of the codes; a problem the program reports
// is asked about (warning, Yes/Cancel; a non-empty message replaces the DXF
// question). The drawing is opened, the DXF saved through the save dialog.
// True when it was shown or saved.
bool ShowDrawingOrDxf(const QString &orderCode, const QString &catalogCode, bool asDxf, const QString &message,
                      const TDrawingJobContext &context = {});

} // namespace brixo
