// The drawing title fields of a part packed into one text and back.
#include "shared/records/CommParts.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

// Fills the nine title fields in packing order, mixing double-byte and ASCII text with a numeric
// AMOUNT.
OrunPartsRecord titled()
{
    OrunPartsRecord p{};
    p.USER_SINANM.setText(QStringLiteral("ブラケット"));
    p.USER_SINACD.setText("DWG-001");
    p.COMPANY_NAME.setText(QStringLiteral("ノヴァリ工業"));
    p.DRAFTING.setText(QStringLiteral("佐藤"));
    p.DESIGN.setText(QStringLiteral("鈴木"));
    p.DRAWING_CHECK.setText(QStringLiteral("高橋"));
    p.AMOUNT.set(12);
    p.DRAW_PART_NO.setText("A1");
    p.MEMO.setText(QStringLiteral("面取りC0.5"));
    return p;
}

// Fields are joined by the control character U+0001 with no trailing separator, and AMOUNT is
// written as decimal text. Repacking the unpacked record gives the same text, and sinacd, which is
// outside the title, keeps its value.
TEST(DrawingTitle, PacksInOrderAndUnpacksBack)
{
    const OrunPartsRecord p = titled();
    const QString packed = PackDrawingTitleFields(p);
    const QChar s(1);
    EXPECT_EQ(packed, QStringLiteral("ブラケット") + s + "DWG-001" + s + QStringLiteral("ノヴァリ工業") + s +
                          QStringLiteral("佐藤") + s + QStringLiteral("鈴木") + s + QStringLiteral("高橋") + s + "12" +
                          s + "A1" + s + QStringLiteral("面取りC0.5"));

    OrunPartsRecord back{};
    back.sinacd.setText("UNTOUCHED");
    EXPECT_TRUE(UnpackDrawingTitleFields(packed, back));
    EXPECT_EQ(PackDrawingTitleFields(back), packed);
    EXPECT_EQ(back.sinacd.bytes(), "UNTOUCHED");
}

// Each text is cut to its field's size: 60 for the user part name, 74 for the code, 4 for the part
// number and 200 for the memo. An empty slot between two separators leaves its field empty.
TEST(DrawingTitle, UnpackCutsEachTextToItsField)
{
    const QChar s(1);
    const QString text = QString(80, u'D') + s + QString(80, u'N') + s + s + QStringLiteral("製図担当者名前") + s + s +
                         s + "7" + s + "PART5" + s + QString(250, u'M');
    OrunPartsRecord p{};
    ASSERT_TRUE(UnpackDrawingTitleFields(text, p));
    EXPECT_EQ(p.USER_SINANM.text(), QString(80, u'D').left(60));
    EXPECT_EQ(p.USER_SINACD.text(), QString(74, u'N'));
    EXPECT_EQ(p.DRAFTING.text(), QStringLiteral("製図担当者")); // five double-byte characters fill 10 bytes
    EXPECT_EQ(p.DRAW_PART_NO.text(), "PART");
    EXPECT_EQ(p.MEMO.text(), QString(200, u'M'));
    EXPECT_EQ(p.AMOUNT.get(), 7);
}

class DrawingTitleQuantity : public ::testing::TestWithParam<std::pair<const char *, int>> {};

// Six separators skip the fields before AMOUNT. The prefilled 99 shows that a bad text writes 0
// rather than keeping the old value; accepted texts run from 0 to 65535.
TEST_P(DrawingTitleQuantity, IsANumberThatFitsOrZero)
{
    const QChar s(1);
    OrunPartsRecord p{};
    p.AMOUNT.set(99);
    UnpackDrawingTitleFields(QString(6, s) + GetParam().first + s + s, p);
    EXPECT_EQ(p.AMOUNT.get(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Texts, DrawingTitleQuantity,
                         ::testing::Values(std::pair{"12", 12}, std::pair{"65535", 65535}, std::pair{"65536", 0},
                                           std::pair{"-1", 0}, std::pair{"abc", 0}, std::pair{"", 0}));

} // namespace
