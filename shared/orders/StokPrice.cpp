/*
 * Builds the stock-price block of the price screen from ten comma-separated integers.
 * stokPriceView parses them and picks class A, B or C by which single day field is set. It then
 * fills the quantity list through stokQuantityItems, which prices quantities of 3 or more with
 * stokUnitPrice. An empty input parses as all zeros and shows the no-stock text.
 */
#include "shared/orders/StokPrice.h"

#include "shared/text/BrixoError.h"

#include <array>
#include <cstdint>

namespace brixo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Throws TBrixoError carrying the message the screen shows. An empty or non-decimal item is
// refused.
int toInt(const QString &item)
{
    bool ok = false;
    const int v = item.toInt(&ok, 10);
    if (!ok)
        throw TBrixoError(QStringLiteral("'%1' は有効な整数値ではありません").arg(item).toStdString());
    return v;
}

// Head of rest before the first comma; rest keeps what follows it.
QString takeItem(QString &rest)
{
    const qsizetype comma = rest.indexOf(u',');
    QString head = comma < 0 ? rest : rest.left(comma);
    rest = comma < 0 ? QString() : rest.mid(comma + 1);
    return head;
}

} // namespace

// For example, price 1000 and quantity 4 give 1000 * 27 / 40 = 675, the same as 1000 x 0.9 x 3 /
// 4. The 64-bit product keeps price * 27 from overflowing.
int stokUnitPrice(int price, int quantity)
{
    // In integers: exact where floating point might round an exact multiple
    // below the integer.
    return int(std::int64_t(price) * 27 / (std::int64_t(quantity) * 10));
}

QStringList stokQuantityItems(int price, int count)
{
    QStringList items;
    items << QString::asprintf("%3d本 → %4d円", 1, price) << QString::asprintf("%3d本 → %4d円", 2, price);
    for (int q = 3; q <= count; ++q)
        items << QString::asprintf("%3d本 → %4d円", q, stokUnitPrice(price, q));
    return items;
}

StokPriceView stokPriceView(const QString &data)
{
    std::array<int, 10> v{};
    if (!data.isEmpty()) {
        QString rest = data;
        for (int i = 0; i < 8; ++i)
            v[i] = toInt(takeItem(rest));
        // Items 9 and 10 use the unchecked toInt, so a malformed or missing one reads as 0 instead
        // of throwing.
        v[8] = takeItem(rest).toInt();
        v[9] = takeItem(rest).toInt();
    }
    const int v2 = v[1], v3 = v[2], v4 = v[3], v5 = v[4], v6 = v[5], v7 = v[6], v8 = v[7], v9 = v[8], v10 = v[9];

    // When the fourth item is 99, the note names the second item; otherwise it names the third
    // plus one. For example, a third item of 5 gives 6.
    const QString note = QStringLiteral("　%1本以上は出荷日価格共にお見積").arg(v4 == 99 ? v2 : v3 + 1);
    StokPriceView view;
    view.text = QStringLiteral("■ストーク");
    if (v9 == 0 && v5 == 0 && v6 == 0) {
        view.text += kCrLf + QStringLiteral("　ストーク無し") + kCrLf + note;
        view.items << QStringLiteral("ストーク無し");
        view.selected = 0;
        return view;
    }
    // When the second and third items are equal, the list stops one below them: both 10 list
    // quantities 1 to 9.
    const int max = v3 == v2 ? v3 - 1 : v3;
    QChar cls;
    int day = 0, price = 0;
    if (v9 > 0 && v5 == 0 && v6 == 0)
        cls = u'A', day = v9, price = v10;
    else if (v5 > 0 && v9 == 0 && v6 == 0)
        cls = u'B', day = v5, price = v7;
    else if (v6 > 0 && v9 == 0 && v5 == 0)
        cls = u'C', day = v6, price = v8;
    else
        return view; // more than one class: the heading alone, an empty list
    view.text += kCrLf + QStringLiteral("　%1ストーク（実働 %2日目出荷）").arg(cls).arg(day) + kCrLf +
                 QStringLiteral("　ストーク定価：%1円/1本").arg(price) +
                 QStringLiteral("（同一サイズ3本以上のストーク単価 = ストーク定価ｘ0.9ｘ3÷本数）") + kCrLf + note;
    view.items = stokQuantityItems(price, max);
    // Index 2 is the quantity-3 line, the first at the reduced price, when the list reaches 3.
    view.selected = 2;
    return view;
}

} // namespace brixo
