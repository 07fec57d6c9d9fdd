// The rules of the order grid's lines: the stock class offered, the checks of
// quantity and customer order number, the FAX sheet's record, the documents
// for the server and the grid's key moves.
#include "main/orders/EsteOrderLines.h"
#include "shared/status/ProfileBlock.h"

#include <gtest/gtest.h>

namespace esteorderlinestest {

using esteorder::TEsteOrderLine;
using esteorder::TGridCell;

// The test literals are UTF-8, so fromUtf8 keeps the kana and kanji intact.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// stok is the list of comma-separated items, fallback the class the material table gives, expected
// what StockClassOf must return.
struct StockCase {
    const char *stok;
    const char *fallback;
    const char *expected;
};

class EsteOrderStock : public ::testing::TestWithParam<StockCase> {};

TEST_P(EsteOrderStock, IsReadFromTenItemsOrTakenFromTheMaterialTable)
{
    const StockCase &c = GetParam();
    EXPECT_EQ(esteorder::StockClassOf(u8(c.stok), u8(c.fallback)), u8(c.expected)) << c.stok;
}

// By these cases, items 4 and 6 (counting from 0) give B, items 8 and 9 give A, the mixes shown
// give C, and B wins over C over A. A list that is not exactly ten items, or that matches no
// class, gives empty even when the table offers one; only an empty list takes the table's class.
INSTANTIATE_TEST_SUITE_P(
    Cases, EsteOrderStock,
    ::testing::Values(StockCase{"0,0,0,0,1,0,1,0,0,0", "C", "B"},      // items 4 and 6
                      StockCase{"0,0,0,0,1,1,1,1,1,1", "", "B"},       // B before C before A
                      StockCase{"0,0,0,0,0,1,0,1,1,1", "", "C"},       // C before A
                      StockCase{"0,0,0,0,1,1,0,1,1,1", "", "C"},       // 4 alone is not B
                      StockCase{"0,0,0,0,0,0,0,0,1,1", "", "A"},       // items 8 and 9
                      StockCase{"0,0,0,0,0,0,0,0,1,0", "B", ""},       // none: empty, not the table's
                      StockCase{"0,0,0,0,1,0,1,0,0", "B", ""},         // nine items
                      StockCase{"0,0,0,0,1,0,1,0,0,0,0", "B", ""},     // eleven items
                      StockCase{"", "C", "C"},                         // empty: the material table
                      StockCase{"", "", ""}));

// text is the raw cell text; valid says whether IsValidQuantity accepts it.
struct QuantityCase {
    const char *text;
    bool valid;
};

class EsteOrderQuantity : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(EsteOrderQuantity, IsAWholeNumberFromOneTo99999)
{
    EXPECT_EQ(esteorder::IsValidQuantity(u8(GetParam().text)), GetParam().valid) << GetParam().text;
}

// Leading zeros pass (00001 is valid), but a sign, space, decimal point or full-width digit fails,
// as do 0 and 100000.
INSTANTIATE_TEST_SUITE_P(Cases, EsteOrderQuantity,
                         ::testing::Values(QuantityCase{"", false}, QuantityCase{"0", false},
                                           QuantityCase{"-1", false}, QuantityCase{"1", true},
                                           QuantityCase{"70000", true}, QuantityCase{"99999", true},
                                           QuantityCase{"100000", false}, QuantityCase{" 5", false},
                                           QuantityCase{"1.0", false}, QuantityCase{"+5", false},
                                           QuantityCase{"00001", true}, QuantityCase{"５", false}));

TEST(EsteOrderSingleByte, CountsCp932BytesAndRefusesCharactersWithoutAForm)
{
    // Each pair is the text and whether it counts as single byte; the emoji and é are written as
    // raw UTF-8 bytes.
    const std::pair<const char *, bool> cases[] = {
        {"ABC", true},         {"ｱｲｳ", true}, // half-width katakana are one byte
        {"Ａ", false},         {"A-1/ｶﾞ", true},
        {"注文", false},       {"\xF0\x9F\x98\x80", false}, // no CP932 form at all
        {"\xC3\xA9", false},   // é has no CP932 form either
        {"", true},
    };
    // Single byte means each character has a one-byte CP932 form: half-width katakana pass,
    // full-width letters and kanji take two bytes, and characters with no CP932 form fail. Empty
    // text passes.
    for (const auto &[text, single] : cases)
        EXPECT_EQ(esteorder::IsSingleByteText(u8(text)), single) << text;
}

TEST(EsteOrderRecord, TheFaxRecordHoldsTheCheckedLinesInGridOrder)
{
    std::vector<TEsteOrderLine> lines(4);
    lines[0] = {true, u8("SFJ20-100"), u8("PO-1"), u8("3"), u8("B"), u8("SFJ20-100"), u8("B")};
    lines[1] = {false, u8("SFJ30-100"), u8("PO-2"), u8("4"), u8(" "), u8("SFJ30-100"), u8("")};
    lines[2] = {true, u8("B1-SFJ-24000001"), u8("ｱｲｳ"), u8(""), u8("A"), u8("SFJ20-100"), u8("A")};
    lines[3] = {true, u8("KAPA1-SFJ-1"), u8(""), u8("70000"), u8("C"), u8("SFJ40-100"), u8("C")};
    // Both stamps below are this time written as digits from year down to second with nothing
    // between.
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 20, 30));
    brixo::TOrderFILE order;
    // bad starts at 99 so the -1 checked below can only have come from the call.
    int bad = 99;
    // 300 is carried into each part's SysVersionNo; the file's own Version stays 100.
    ASSERT_TRUE(esteorder::BuildOrderFile(lines, 300, now, order, bad));
    EXPECT_EQ(bad, -1);
    EXPECT_EQ(order.Magic, "FODF");
    EXPECT_EQ(order.Version, 100);
    EXPECT_EQ(order.PartCount, 3);
    ASSERT_EQ(order.Parts.size(), 3u);
    const brixo::TOderParts &first = order.Parts[0];
    EXPECT_EQ(first.SysVersionNo, 300);
    EXPECT_EQ(first.SINACD, "SFJ20-100");
    EXPECT_EQ(first.CHUNO, "PO-1");
    EXPECT_EQ(first.SURYO, 3);
    EXPECT_EQ(first.StokClass, u'B');
    EXPECT_EQ(first.SCATALOG, "SFJ20-100");
    EXPECT_EQ(first.CreatedStamp, "20261216102030");
    EXPECT_EQ(first.UpdatedStamp, "20261216102030");
    // Each new part starts with status 0.
    EXPECT_EQ(first.Status, u'0');
    // The sheet takes the customer from the user, not from the record.
    EXPECT_TRUE(order.TOKUCD.isEmpty());
    EXPECT_EQ(order.CST_CD, 0);

    // Code kind by the code's head; the grid row (header row 0) plus one;
    // "A" is not carried; an empty quantity is 0 on this path.
    const struct {
        QChar kind;
        int idx;
        QChar stock;
        int quantity;
    } expected[] = {{u'1', 2, u'B', 3}, {u'2', 4, QChar(), 0}, {u'3', 5, u'C', 70000}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(order.Parts[i].CodeKind, expected[i].kind) << i;
        EXPECT_EQ(order.Parts[i].IDX, expected[i].idx) << i;
        EXPECT_EQ(order.Parts[i].StokClass, expected[i].stock) << i;
        EXPECT_EQ(order.Parts[i].SURYO, expected[i].quantity) << i;
    }
    // Codes starting with K give kind 3, B1-SFJ-24000001 gives 2, and XB1-SFJ gives 1 because only
    // the code's head counts.
    EXPECT_EQ(esteorder::CodeKindOf(u8("K1-SFJ-1")), u'3');
    EXPECT_EQ(esteorder::CodeKindOf(u8("XB1-SFJ")), u'1');
}

TEST(EsteOrderRecord, AFullWidthOrderNumberOrNoCheckedLineGivesNoRecord)
{
    std::vector<TEsteOrderLine> lines(3);
    lines[0] = {true, u8("SFJ20-100"), u8("PO-1"), u8("3"), {}, {}, {}};
    lines[1] = {false, u8("SFJ30-100"), u8("注文"), u8("3"), {}, {}, {}}; // not checked: not looked at
    lines[2] = {true, u8("SFJ40-100"), u8("ＰＯ"), u8("3"), {}, {}, {}};
    brixo::TOrderFILE order;
    int bad = -1;
    EXPECT_FALSE(esteorder::BuildOrderFile(lines, 300, QDateTime::currentDateTime(), order, bad));
    EXPECT_EQ(bad, 2);
    EXPECT_TRUE(order.Parts.empty());

    // With nothing checked the call still fails, but bad is -1 since no line is to blame.
    lines[2].Checked = lines[0].Checked = false;
    EXPECT_FALSE(esteorder::BuildOrderFile(lines, 300, QDateTime::currentDateTime(), order, bad));
    EXPECT_EQ(bad, -1);
}

TEST(EsteOrderRecord, AFaxRecordOfMoreThan255LinesKeepsThemAll)
{
    // Three hundred checked lines, more than 255, all reach Parts.
    std::vector<TEsteOrderLine> lines(300, TEsteOrderLine{true, u8("SFJ20-100"), {}, u8("1"), {}, {}, {}});
    brixo::TOrderFILE order;
    int bad = -1;
    ASSERT_TRUE(esteorder::BuildOrderFile(lines, 300, QDateTime::currentDateTime(), order, bad));
    EXPECT_EQ(order.Parts.size(), 300u);
}

// Unlike the FAX record, the server gets one document per checked line, each with a single part
// and the user's details.
TEST(EsteOrderServerDocuments, OneDocumentPerCheckedLineForTheUser)
{
    TNowUserInfo user;
    user.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, u8("C00001"));
    user.TokuName = u8("株式会社サンプル機械");
    user.TEL = u8("03-1234-5678");
    user.FAX = u8("03-1234-5679");
    user.BukaName = u8("設計部");
    user.TantouName = u8("山田 太郎");
    user.MC = u8("01");
    user.CST_NO = u8("10001");
    std::vector<TEsteOrderLine> lines(3);
    // 99999, the top of the quantity range, is accepted.
    lines[0] = {true, u8("SFJ20-100"), u8("PO-1"), u8("99999"), u8("C"), u8("SFJ20-100"), u8("C")};
    lines[1] = {false, u8("SFJ30-100"), u8(""), u8(""), {}, {}, {}};
    lines[2] = {true, u8("PSFG8-50"), u8(""), u8("1"), u8("A"), u8("PSFG8"), u8("A")};
    brixo::TOrderFILERec orders;
    // Success is an empty optional.
    EXPECT_FALSE(esteorder::BuildServerOrders(lines, user, orders).has_value());
    ASSERT_EQ(orders.size(), 2u);
    const brixo::TOrderFILE &first = orders[0];
    EXPECT_EQ(first.TOKUCD, "C00001");
    EXPECT_EQ(first.TOKUNAME, u8("株式会社サンプル機械"));
    EXPECT_EQ(first.Tel, "03-1234-5678");
    EXPECT_EQ(first.Fax, "03-1234-5679");
    EXPECT_EQ(first.CHUBUKA, u8("設計部"));
    EXPECT_EQ(first.CHUNAME, u8("山田 太郎"));
    EXPECT_EQ(first.MC, "01");
    EXPECT_EQ(first.CST_CD, 10001);
    ASSERT_EQ(first.Parts.size(), 1u);
    EXPECT_EQ(first.Parts[0].SURYO, 99999);
    EXPECT_EQ(first.Parts[0].StokClass, u'C');
    EXPECT_EQ(first.Parts[0].CHUNO, "PO-1");
    EXPECT_EQ(orders[1].Parts[0].SINACD, "PSFG8-50");
    // Stock A is not carried here either: the part's class stays null.
    EXPECT_TRUE(orders[1].Parts[0].StokClass.isNull());

    // A customer number that is not a whole number becomes 0 instead of failing the call.
    user.CST_NO = u8("C-1");
    ASSERT_FALSE(esteorder::BuildServerOrders(lines, user, orders).has_value());
    EXPECT_EQ(orders[0].CST_CD, 0);
}

TEST(EsteOrderServerDocuments, TheFirstFailingLineStopsThem)
{
    using E = esteorder::TOrderLineError;
    const struct {
        const char *chuNo;
        const char *quantity;
        E::Kind kind;
    } cases[] = {{"ＰＯ", "1", E::NotSingleByte}, {"PO", "0", E::BadQuantity}, {"PO", "100000", E::BadQuantity},
                 {"PO", "", E::BadQuantity}, {"ＰＯ", "", E::NotSingleByte}};
    for (const auto &c : cases) {
        std::vector<TEsteOrderLine> lines(3, TEsteOrderLine{true, u8("SFJ20-100"), {}, u8("1"), {}, {}, {}});
        lines[0].Checked = false;
        lines[0].Quantity.clear(); // not checked: not looked at
        lines[2].ChuNo = u8(c.chuNo);
        lines[2].Quantity = u8(c.quantity);
        brixo::TOrderFILERec orders;
        // On error the optional holds the kind and the line index, and orders stays empty.
        const auto error = esteorder::BuildServerOrders(lines, TNowUserInfo(), orders);
        ASSERT_TRUE(error.has_value()) << c.chuNo << c.quantity;
        EXPECT_EQ(error->What, c.kind);
        EXPECT_EQ(error->Line, 2);
        EXPECT_TRUE(orders.empty());
    }
}

struct GridKeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    TGridCell from;
    // to is empty when the key gives no move.
    std::optional<TGridCell> to;
};

class EsteOrderGridKeys : public ::testing::TestWithParam<GridKeyCase> {};

TEST_P(EsteOrderGridKeys, MoveAndWrapAround)
{
    const GridKeyCase &c = GetParam();
    // The grid has three rows; with zero rows every key gives no move.
    EXPECT_EQ(esteorder::GridKeyMove(c.key, c.modifiers, c.from, 3), c.to) << c.name;
    EXPECT_EQ(esteorder::GridKeyMove(c.key, c.modifiers, c.from, 0), std::nullopt) << c.name;
}

// Enter and keypad Enter move down in the same column and Shift+Enter up, wrapping at the ends.
// Tab from column 5 goes to column 3 of the next row, and Backtab or Shift+Tab from column 1 goes
// to column 4 of the row before, also wrapping. Other columns and other keys give no move.
INSTANTIATE_TEST_SUITE_P(
    Cases, EsteOrderGridKeys,
    ::testing::Values(GridKeyCase{"enter", Qt::Key_Return, Qt::NoModifier, {0, 4}, TGridCell{1, 4}},
                      GridKeyCase{"enter last", Qt::Key_Enter, Qt::KeypadModifier, {2, 3}, TGridCell{0, 3}},
                      GridKeyCase{"shift enter", Qt::Key_Return, Qt::ShiftModifier, {1, 5}, TGridCell{0, 5}},
                      GridKeyCase{"shift enter first", Qt::Key_Return, Qt::ShiftModifier, {0, 5}, TGridCell{2, 5}},
                      GridKeyCase{"tab stock", Qt::Key_Tab, Qt::NoModifier, {0, 5}, TGridCell{1, 3}},
                      GridKeyCase{"tab stock last", Qt::Key_Tab, Qt::NoModifier, {2, 5}, TGridCell{0, 3}},
                      GridKeyCase{"tab elsewhere", Qt::Key_Tab, Qt::NoModifier, {0, 3}, std::nullopt},
                      GridKeyCase{"backtab check", Qt::Key_Backtab, Qt::ShiftModifier, {1, 1}, TGridCell{0, 4}},
                      GridKeyCase{"backtab first", Qt::Key_Backtab, Qt::ShiftModifier, {0, 1}, TGridCell{2, 4}},
                      GridKeyCase{"shift tab first", Qt::Key_Tab, Qt::ShiftModifier, {0, 1}, TGridCell{2, 4}},
                      GridKeyCase{"backtab elsewhere", Qt::Key_Backtab, Qt::ShiftModifier, {1, 3}, std::nullopt},
                      GridKeyCase{"other key", Qt::Key_Down, Qt::NoModifier, {1, 3}, std::nullopt}),
    [](const ::testing::TestParamInfo<GridKeyCase> &info) {
        // Test parameter names may hold only letters, digits and underscores, so "enter last"
        // becomes enter_last.
        std::string name = info.param.name;
        for (char &ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

} // namespace esteorderlinestest
