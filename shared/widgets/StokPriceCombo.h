#pragma once
// The quantity box of the stock price, filled from a part's STOK_V3 field.
#include "shared/orders/StokPrice.h"

class QComboBox;

namespace brixo {

// Fills the box with stokQuantityItems and selects the third row; nothing
// without a box.
void FillStokQuantityCombo(QComboBox *box, int price, int count);

// Text receives the description and box, when given, the quantity list; an
// error goes to showError and empties text (and the box).
void GetStokPriceText(const QString &data, QComboBox *box, QString &text, const ErrorSink &showError);

} // namespace brixo
