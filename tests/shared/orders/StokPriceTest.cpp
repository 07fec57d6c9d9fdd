// Stock-price text and quantity list of a part's STOK_V3 field.
#include "shared/widgets/StokPriceCombo.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cmath>

using namespace brixo;

namespace {

const QString kRule = QStringLiteral("（同一サイズ3本以上のストーク単価 = ストーク定価ｘ0.9ｘ3÷本数）");

struct StokCase {
    const char *name;
    const char *data;
    QString text;
    QStringList items;
    int selected;
};

class StokPrice : public ::testing::TestWithParam<StokCase> {};

TEST_P(StokPrice, DescribesTheStock)
{
    const StokCase c = GetParam();
    const StokPriceView v = stokPriceView(QString::fromUtf8(c.data));
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.items, c.items);
    EXPECT_EQ(v.selected, c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Data, StokPrice,
    ::testing::Values(
        StokCase{"ClassA",
                 "0,5,4,1,0,0,0,0,2,1200",
                 QStringLiteral("■ストーク\r\n　Aストーク（実働 2日目出荷）\r\n　ストーク定価：1200円/1本") + kRule +
                     QStringLiteral("\r\n　5本以上は出荷日価格共にお見積"),
                 {"  1本 → 1200円", "  2本 → 1200円", "  3本 → 1080円", "  4本 →  810円"},
                 2},
        // V4 = 99 names V2 in the note; V9 and V10 may be left out.
        StokCase{"ClassBWithV4Is99",
                 "0,7,3,99,6,0,500,0",
                 QStringLiteral("■ストーク\r\n　Bストーク（実働 6日目出荷）\r\n　ストーク定価：500円/1本") + kRule +
                     QStringLiteral("\r\n　7本以上は出荷日価格共にお見積"),
                 {"  1本 →  500円", "  2本 →  500円", "  3本 →  450円"},
                 2},
        // V3 equal to V2 lists one quantity less.
        StokCase{"ClassCMaxBelowV2",
                 "9,4,4,0,0,3,0,1000,0,0",
                 QStringLiteral("■ストーク\r\n　Cストーク（実働 3日目出荷）\r\n　ストーク定価：1000円/1本") + kRule +
                     QStringLiteral("\r\n　5本以上は出荷日価格共にお見積"),
                 {"  1本 → 1000円", "  2本 → 1000円", "  3本 →  900円"},
                 2},
        StokCase{"NoStock",
                 "0,5,4,1,0,0,0,0,0,0",
                 QStringLiteral("■ストーク\r\n　ストーク無し\r\n　5本以上は出荷日価格共にお見積"),
                 {QStringLiteral("ストーク無し")},
                 0},
        StokCase{"EmptyIsAllZero",
                 "",
                 QStringLiteral("■ストーク\r\n　ストーク無し\r\n　1本以上は出荷日価格共にお見積"),
                 {QStringLiteral("ストーク無し")},
                 0},
        StokCase{"TwoClasses", "0,5,4,1,3,2,900,800,0,0", QStringLiteral("■ストーク"), {}, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StokPriceErrors, MalformedItemsAreReportedAndEmptyTheText)
{
    for (const char *data : {"0,5,x,1,0,0,0,0", "0,5", "0,5,4,1,0,0,0,"}) {
        QString text = "old";
        QString shown;
        GetStokPriceText(QString::fromUtf8(data), nullptr, text, [&shown](const QString &m) { shown = m; });
        EXPECT_TRUE(text.isEmpty()) << data;
        EXPECT_FALSE(shown.isEmpty()) << data;
    }
    QString text;
    QString shown;
    GetStokPriceText("0,5,4,1,0,0,0,0,abc,xyz", nullptr, text, [&shown](const QString &m) { shown = m; });
    EXPECT_TRUE(shown.isEmpty()); // V9 and V10 default to 0
    EXPECT_TRUE(text.contains(QStringLiteral("ストーク無し")));
}

TEST(StokPriceBox, FillsTheBoxAndClearsAStaleList)
{
    QComboBox box;
    QString text;
    GetStokPriceText("0,5,4,1,0,0,0,0,2,1200", &box, text, {});
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(3), QStringLiteral("  4本 →  810円"));
    EXPECT_EQ(box.currentIndex(), 2);

    // The previous part's quantities must not stay when this one has none.
    GetStokPriceText("0,5,4,1,3,2,900,800,0,0", &box, text, {});
    EXPECT_EQ(text, QStringLiteral("■ストーク"));
    EXPECT_EQ(box.count(), 0);

    FillStokQuantityCombo(&box, 100, 2);
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentIndex(), -1); // no third row to select
    FillStokQuantityCombo(nullptr, 100, 5);
}

// The list price x 0.9 x 3 / quantity is defined in floating point; the
// integer form must give the same yen over the prices and quantities in use.
TEST(StokPriceBox, QuantityPricesMatchTheFloatingDefinition)
{
    int mismatches = 0;
    for (int price = 0; price <= 20000; ++price)
        for (int q = 3; q <= 100; ++q) {
            if (stokUnitPrice(price, q) != int(std::trunc(price * 0.9 * 3 / q)))
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
