#pragma once
// The FAX request sheet "見積依頼書" of a special-order estimate: the
// request as text for the reader and as two QR codes for the maker's data
// entry, page 1 of the two pages sent (the drawing is the second). Laid out
// without widgets; painted on the preview, the printer or a PDF file.
#include "shared/pdf/PrintedSheet.h"

#include <QDate>
#include <QString>

class TProfileBlock;

namespace brixo {
struct TBrixoMitumori;
}

class TfrmERRep {
public:
    static constexpr int kQrSide = 250; // pixels of a code's square

    // Both are read when the sheet is laid out; the sheet owns neither.
    TfrmERRep(const TProfileBlock &customer, const brixo::TBrixoMitumori &request, int sysVersionNo,
              QDate today = QDate::currentDate());

    // The sheet, or an empty document with the reason when a code cannot
    // be made.
    brixo::sheet::TSheetDocument Layout(QString *error = nullptr) const;

    // The code boxes on the page (mm), for readers of the printed codes.
    static QRectF QrBox(int which); // 1 or 2

private:
    const TProfileBlock &customer_;
    const brixo::TBrixoMitumori &request_;
    int sysVersionNo_;
    QDate today_;
};
