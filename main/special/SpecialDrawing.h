#pragma once
// The drawing PDF of a special part, as the request dialog makes it for a
// request and the list for the maker's internal print: the job is filled
// from the part in hand, the long-code note is the caller's (the driver must
// keep it), and the drawing programs make the PDF. A result of 0 means the
// code lies within the catalogue's standard: no special order is needed.
#include "shared/drawing/QexDriver.h"
#include "shared/records/OrunParts.h"

#include <QString>

#include <functional>
#include <memory>

namespace kikakugai {

struct TSpecialDrawingJob {
    QString OrderCode;   // the drawing's order code (its first 128 characters go into the job)
    QString CatalogCode; // the job's catalogue number
    QString Note;        // in place of the long-code note
    int SysVersionNo = 0;
    QString BrixodbDir; // for the weight of a part without one
};

struct TSpecialDrawing {
    int Result = -1;
    QString PdfPath; // empty when the programs named none
    QString Message; // the driver's last message
};

// The drawing driver: custom's when set, else the program's drawing programs
// keeping the job's long-code note.
std::unique_ptr<IQexDriver> NewSpecialDrawingDriver(const std::function<std::unique_ptr<IQexDriver>()> &custom,
                                                    const QString &programFolder, const QString &userFolder = {});

TSpecialDrawing MakeSpecialDrawing(IQexDriver &driver, const brixo::OrunPartsRecord &part,
                                   const TSpecialDrawingJob &job);

// "<code>\r\n規格内ですので見積依頼は不要です": the warning for a result of 0.
QString WithinStandardText(const QString &code);

} // namespace kikakugai
