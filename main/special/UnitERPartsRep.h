#pragma once
// The estimate sheet "お見積書" of an answered special part: the customer,
// the registered order code, the unit price and shipping of each quantity
// range, the maker's memo and the validity. Laid out without widgets;
// painted on the preview, the printer or a PDF file.
#include "shared/pdf/PrintedSheet.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class TProfileBlock;

namespace brixo {
struct TBrixoMitumori;
struct TMitumoriRange;
} // namespace brixo

// How many of the five rows are filled: row 1 always, row n only after row
// n - 1 and when range n's maximum is not 0.
int EstimateRowsShown(const brixo::TBrixoMitumori &request);
// A range's quantity: empty when its maximum is 0, the minimum alone when
// both are equal, else "min ～ max", with thousands separators.
QString EstimateQuantityText(const brixo::TMitumoriRange &range);
// "実働" + the working days + "日目出荷".
QString EstimateShippingText(quint16 workingDays);
// The sheet's fixed picture: a special bracket drawn as a sketch.
QImage EstimateSheetPicture();

class TfrmERParts_Rep {
public:
    // All three are read when the sheet is laid out; the sheet owns none.
    TfrmERParts_Rep(const TProfileBlock &customer, const brixo::TBrixoMitumori &request, const QString &validity,
                    int sysVersionNo, QDateTime now = QDateTime::currentDateTime());

    brixo::sheet::TSheetDocument Layout() const;

private:
    const TProfileBlock &customer_;
    const brixo::TBrixoMitumori &request_;
    const QString &validity_;
    int sysVersionNo_;
    QDateTime now_;
};
