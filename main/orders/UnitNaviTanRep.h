#pragma once
// The short-code request sheet "ナビ短コード発行依頼書": A4 portrait, ten
// request lines a page, each with the answer field the maker fills in after
// its printed "B1-" + type + "-", the requester's block and the FAX
// procedure. Laid out without widgets; printed or written as a PDF.
#include "shared/pdf/PrintedSheet.h"
#include "shared/records/OrderRecords.h"

#include <QString>

class TfrmNaviTanRep {
public:
    static constexpr int kLinesPerPage = 10;

    explicit TfrmNaviTanRep(brixo::TNaviTanFax requests);

    // Every page of the rows.
    brixo::sheet::TSheetDocument Layout() const;
    // To the default printer; false with the reason when it cannot print.
    bool Print(QString &error) const;

private:
    brixo::TNaviTanFax requests_;
};
