/*
 * Builds the drawing driver and runs one drawing job through it. The job's codes and note are laid
 * over the print data made from the part and handed to the driver. The driver's result, PDF name
 * and message come back together.
 */
#include "main/special/SpecialDrawing.h"

#include "shared/drawing/QexInterface.h"
#include "shared/drawing/QexJobs.h"

namespace kikakugai {

std::unique_ptr<IQexDriver> NewSpecialDrawingDriver(const std::function<std::unique_ptr<IQexDriver>()> &custom,
                                                    const QString &programFolder, const QString &userFolder)
{
    // A set factory replaces the drawing programs entirely, and the folders are then unused.
    if (custom)
        return custom();
    TQexContext qex;
    qex.ProgramFolder = programFolder;
    qex.UserFolder = userFolder;
    auto man = std::make_unique<TQexInterMan>(qex);
    // Keeps the caller's note in place of the long-code note the drawing programs would write.
    man->SetKeepLongCode(true);
    return man;
}

TSpecialDrawing MakeSpecialDrawing(IQexDriver &driver, const brixo::OrunPartsRecord &part,
                                   const TSpecialDrawingJob &job)
{
    TQexPrintData data;
    brixo::MakeQexPrintData(data, part, job.SysVersionNo, job.BrixodbDir);
    data.KETAOVER = job.Note; // cut to its width when the job is written
    data.SINACD = job.OrderCode.left(128);
    data.CATALOGNO = job.CatalogCode;
    driver.PrintData() = data;
    TSpecialDrawing made;
    made.Result = driver.RunPrint(job.OrderCode, job.CatalogCode, false);
    // Read before GetPdfName, since the driver's last message after that call can say something
    // else.
    const QString printMessage = driver.LastMessage();
    made.PdfPath = driver.GetPdfName();
    // A drawing program that failed names no file: its own answer says why,
    // not the missing list of outputs.
    made.Message = made.Result != 0 && made.PdfPath.isEmpty() && !printMessage.isEmpty() ? printMessage
                                                                                         : driver.LastMessage();
    return made;
}

QString WithinStandardText(const QString &code)
{
    return code + QStringLiteral("\r\n規格内ですので見積依頼は不要です");
}

} // namespace kikakugai
