#pragma once
// Stock-price text and quantity list of a part's STOK_V3 field, as the short
// code and price screen shows them.
#include <QString>
#include <QStringList>

#include <functional>

namespace brixo {

using ErrorSink = std::function<void(const QString &)>;

struct StokPriceView {
    QString text;
    QStringList items; // the quantity list; empty when the box is only cleared
    int selected = -1;
};

// The description and quantity list of ten comma-separated integers. A
// malformed item throws std::runtime_error with the message to show.
StokPriceView stokPriceView(const QString &data);

// The unit price of a quantity of 3 or more: list price x 0.9 x 3 / quantity,
// truncated toward zero.
int stokUnitPrice(int price, int quantity);

// "%3d本 → %4d円" for quantities 1 and 2 at the list price, then for 3 to count
// at the list price x 0.9 x 3 / quantity, truncated.
QStringList stokQuantityItems(int price, int count);

} // namespace brixo
