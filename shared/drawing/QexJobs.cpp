/*
 * Builds drawing jobs for parts and runs them. MakeQexPrintData copies a part's fields into the
 * job record, each cut to its job width. ShowDrawingOrDxf fills a minimal job and runs it through
 * an IQexDriver, either from the context's factory or a TQexInterMan. When the run reports a
 * problem it asks whether to go on, and then opens the PDF or saves the DXF named in the result
 * files.
 */
#include "shared/drawing/QexJobs.h"

#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "platform/UserInterface.h"
#include "shared/drawing/DrawingWindow.h"
#include "shared/records/BrixoDXF.h"
#include "shared/records/CommParts.h"
#include "shared/text/CommMessages.h"

namespace brixo {

namespace {

// Cuts by code-page bytes at a character boundary, not by character count.
QString cut(const QString &text, qsizetype width)
{
    return platform::ansi::cutToAnsiWidth(text, width);
}

} // namespace

void MakeQexPrintData(TQexPrintData &data, const OrunPartsRecord &part, int sysVersionNo, const QString &brixodbDir)
{
    const QString shortCode = part.NaviTanCode.text();
    // A part with a short code is drawn under it, and KETAOVER is left as the record held it.
    if (!shortCode.isEmpty()) {
        data.SINACD = cut(shortCode, 128);
    } else {
        const QString orderCode = part.sinacd.text();
        data.SINACD = cut(orderCode, 128);
        // A code of up to 74 characters is copied, and a longer one gets the note, the same limit
        // RunPrint uses.
        data.KETAOVER = orderCode.size() <= 74 ? orderCode : TQexInterMan::LongCodeNote();
        // KETAOVER is sent only for a part whose check status is '1'.
        if (part.checkstatus.ch() != '1')
            data.KETAOVER.clear();
        data.KETAOVER = cut(data.KETAOVER, 80);
    }
    data.SINANAME = cut(part.partsname.text(), 160);
    data.USER_SINANM = cut(part.USER_SINANM.text(), 80);
    data.USER_SINACD = cut(part.USER_SINACD.text(), 74);
    data.TOKUNAME = cut(part.COMPANY_NAME.text(), 30);
    data.DRAFT = cut(part.DRAFTING.text(), 10);
    data.DESIGN = cut(part.DESIGN.text(), 10);
    data.CHECK = cut(part.DRAWING_CHECK.text(), 10);
    data.SURYO = cut(QString::number(part.AMOUNT.get()), 5);
    data.BUBAN = cut(part.DRAW_PART_NO.text(), 4);
    data.COMMENT = cut(part.MEMO.text(), 200);
    // The version number is divided by 1000, so 2000 becomes "2.00".
    data.VER = cut(platform::FormatFloat(QStringLiteral("0.00#"), sysVersionNo / 1000.0), 15);
    data.CATALOGNO = cut(part.catalogcd.text(), 255);
    int grams = part.weight.get();
    // A stored weight of 0 is computed from the catalogue code, and a negative result becomes 0.
    if (grams == 0) {
        QString error;
        grams = qMax(CalcPartWeight(data.CATALOGNO, error, brixodbDir), 0);
    }
    data.WEIGHT = cut(QString::number(grams), 5);
}

bool ShowDrawingOrDxf(const QString &orderCode, const QString &catalogCode, bool asDxf, const QString &message,
                      const TDrawingJobContext &context)
{
    const platform::BusyCursor busy;
    std::unique_ptr<IQexDriver> driver =
        context.MakeDriver ? context.MakeDriver() : std::make_unique<TQexInterMan>(context.Qex);
    // A fresh record holds only the code, catalogue code and weight; the run fills the rest, and
    // RunPrint sets SINACD and KETAOVER again.
    TQexPrintData data;
    data.SINACD = orderCode.left(128);
    data.CATALOGNO = catalogCode;
    QString error;
    data.WEIGHT = QString::number(qMax(CalcPartWeight(catalogCode, error, context.Qex.BrixodbDir), 0)).left(5);
    driver->PrintData() = data;

    // The format flag is false, so the job asks for format "1".
    const int result = asDxf ? driver->RunDxf(orderCode, catalogCode, false)
                             : driver->RunPrint(orderCode, catalogCode, false);
    // A nonzero result is not final: on Yes the result files are read anyway.
    if (result != 0) {
        QString text = QStringLiteral("パラメーターの値に問題があります。\r\n内容：") + driver->LastMessage() +
                       QStringLiteral("\r\n\r\n");
        if (asDxf)
            text += QStringLiteral("強制的にDXFを作成しますか？\r\n（DXFが生成されない場合があります）");
        else
            text += QStringLiteral("強制的に図面を作成しますか？\r\n（図面が表示されない場合があります）");
        // For a DXF, a given message replaces the whole text, driver message included.
        if (asDxf && !message.isEmpty())
            text = message;
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Warning;
        request.text = text;
        request.buttons = platform::MessageButtons::YesCancel;
        if (platform::UserInterface::current().showMessage(request) != platform::MessageAnswer::Yes)
            return false;
    }

    if (asDxf) {
        const QString dxf = driver->GetDxfName();
        if (dxf.isEmpty()) {
            ShowErrorMessage(driver->LastMessage());
            return false;
        }
        TBrixoDXF saver(context.Files);
        // The DXF is saved under the order code (cut to 128) plus ".dxf"; a failure without error
        // text is not shown.
        if (saver.SaveAs(dxf, orderCode.left(128) + QStringLiteral(".dxf")))
            return true;
        if (!saver.ErrorText.isEmpty())
            ShowErrorMessage(saver.ErrorText);
        return false;
    }
    const QString pdf = driver->GetPdfName();
    if (pdf.isEmpty()) {
        ShowErrorMessage(driver->LastMessage());
        return false;
    }
    const platform::StartResult opened = ShowDrawingPdf(pdf, orderCode, {context.OpenDocument, {}});
    if (!opened.started)
        ShowErrorMessage(opened.error);
    return opened.started;
}

} // namespace brixo
