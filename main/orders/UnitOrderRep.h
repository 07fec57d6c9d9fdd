#pragma once
// The FAX order sheet "【 発　注　書 】": A4 portrait, ten lines a page, the
// user's customer boxes when asked, the boxes the user fills in by hand
// (ship-to, purchasing, ship dates) left empty. The sheet is laid out
// without widgets and painted on the preview, the printer or a PDF file.
#include "shared/pdf/PrintedSheet.h"
#include "shared/records/OrderRecords.h"

#include <QString>

class QWidget;

struct TOrderRepSettings {
    int SysVersionNo = 0;
    QString Addressee; // empty: the build's (the maker's name + " 行")
    QString OrderFax;  // empty: the build's
};

class TfrmOrderRep {
public:
    static constexpr int kLinesPerPage = 10;

    explicit TfrmOrderRep(TOrderRepSettings settings = {});

    brixo::TOrderPrintInfo PrintInfo;
    bool PrintCustomer = true;
    int LineIndex = 0; // the next line to print
    int PageCount = 1;

    // The sheet with every page; LineIndex and PageCount as they end.
    brixo::sheet::TSheetDocument Layout();
    // The type size of an order code by its length.
    static double CodePoints(const QString &code);

    // The preview window (the user may print from it).
    void Preview(QWidget *parent);
    // To the default printer; false with the reason when it cannot print.
    bool Print(QString &error);

private:
    void beforePrint(brixo::sheet::TSheetPage &fixed);
    void fillBand(brixo::sheet::TSheetPage &page, std::size_t first);

    TOrderRepSettings settings_;
};
