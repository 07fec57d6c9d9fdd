// The rows of the saved-parts lists: caption and colour by status, the 63
// sub-items of a part, the one comparison of sorting and the price text.
#include "main/saved/SavedPartRows.h"

#include "tests/main/saved/SavedPartsFixture.h"
#include "tests/shared/records/PartFileFixtures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace savedrowstest {

using namespace savedparts;
using savedfixture::u8;

// One status character with the caption it should give and its row colour; nullopt means no colour
// is set.
struct StatusCase {
    char status;
    const char *caption;
    std::optional<QColor> color;
};

class SavedRowStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SavedRowStatus, GivesCaptionAndColour)
{
    const StatusCase &c = GetParam();
    brixo::TOrunParts p = savedfixture::part(QStringLiteral("SFA-S45C"), c.status);
    const TSavedPartRow row = MakePartRow(QStringLiteral("/p/a.nvf"), p);
    EXPECT_EQ(row.Caption, u8(c.caption));
    EXPECT_EQ(RowColor(row.Status(), row.Caption), c.color);
}

// '1' and '3' share a caption with no colour, while '5' and '\0' both fall to the gray "？" case.
INSTANTIATE_TEST_SUITE_P(Statuses, SavedRowStatus,
                         ::testing::Values(StatusCase{'0', "未", QColor(Qt::red)}, StatusCase{'1', "内", std::nullopt},
                                           StatusCase{'2', "外", QColor(Qt::yellow)},
                                           StatusCase{'3', "内", std::nullopt},
                                           StatusCase{'4', "外", QColor(Qt::cyan)},
                                           StatusCase{'5', "？", QColor(Qt::gray)},
                                           StatusCase{'\0', "？", QColor(Qt::gray)}));

TEST(SavedRowSubItems, HoldTheFirstPartAsTexts)
{
    brixo::OrunPartsRecord p{};
    // Distinct values in every field make a field placed in the wrong sub-item show up as a
    // mismatch.
    fixtures::fillDistinct(p);
    p.checkstatus.setCh('2');
    p.NBK_FLG.setCh('1');
    // Stamps are read as yymmddhhmmss: "261231235958" becomes "2026/12/31 23:59:58".
    p.CreatedStamp.setText(QStringLiteral("261231235958"));
    p.UpdatedStamp.setText(QStringLiteral("270101000001"));
    // All seven tiers are filled, but only the first five appear among the sub-items.
    for (int i = 0; i < 7; ++i) {
        brixo::TPriceTier &t = p.PriceTiers[i];
        t.NUMMIN.set(10 * i + 1);
        t.NUMMAX.set(10 * i + 9);
        t.URI.set(1000 + i);
        t.NOUKI.set(i + 2);
        t.SITANKA.set(500 + i);
        t.TierStatus.setCh(char('a' + i));
    }
    const QString path = QStringLiteral("/parts/部品.nvf");
    const TSavedPartRow row = MakePartRow(path, p);
    const QStringList &s = row.SubItems;
    ASSERT_EQ(s.size(), kSubItemCount);

    EXPECT_EQ(s[0], p.NaviTanCode.text()); // a short code goes first
    EXPECT_EQ(s[1], QString::number(p.NaviTanCode.text().size()));
    EXPECT_EQ(s[2], p.navicode.text());
    EXPECT_EQ(s[3], p.partsname.text());
    EXPECT_EQ(s[4], p.USER_SINACD.text());
    EXPECT_EQ(s[5], p.USER_SINANM.text());
    // "済" is shown here because the estimate number is filled; cleared, it becomes "未".
    EXPECT_EQ(s[6], u8("済"));
    EXPECT_EQ(s[7], QStringLiteral("2026/12/31 23:59:58"));
    EXPECT_EQ(s[8], QStringLiteral("2027/01/01 00:00:01"));
    EXPECT_EQ(s[9], p.catalogcd.text());
    EXPECT_EQ(s[10], p.MEMO.text());
    for (int i : {11, 12, 13})
        EXPECT_EQ(s[i], QString()) << i;
    // Tier i takes five slots from 14+5i and three from 40+3i, so tier 4 ends at 38 and at 54,
    // with slot 39 holding ERRMES between the two groups.
    for (int i = 0; i < 5; ++i) {
        const brixo::TPriceTier &t = p.PriceTiers[i];
        EXPECT_EQ(s[14 + 5 * i], QString::number(t.NUMMIN.get())) << i;
        EXPECT_EQ(s[15 + 5 * i], QString::number(t.NUMMAX.get())) << i;
        EXPECT_EQ(s[16 + 5 * i], QString::number(t.URI.get())) << i;
        EXPECT_EQ(s[17 + 5 * i], QString::number(t.NOUKI.get())) << i;
        EXPECT_EQ(s[18 + 5 * i], t.TierMemo.text()) << i;
        EXPECT_EQ(s[40 + 3 * i], QString::number(t.SITANKA.get())) << i;
        EXPECT_EQ(s[41 + 3 * i], QString(QChar(u'a' + i))) << i;
        EXPECT_EQ(s[42 + 3 * i], t.SIIRECD.text()) << i;
    }
    EXPECT_EQ(s[39], p.ERRMES.text());
    EXPECT_EQ(s[55], path);
    EXPECT_EQ(s[56], MakePriceText(p));
    // Slot 57 holds the status character '2' set above, and slot 62 the '1' of NBK_FLG.
    EXPECT_EQ(s[57], QStringLiteral("2"));
    EXPECT_EQ(s[58], p.NaviTanCode.text());
    EXPECT_EQ(s[59], p.MEMO.text());
    EXPECT_EQ(s[60], p.catalogcd.text());
    EXPECT_EQ(s[61], p.STOK_V3.text());
    EXPECT_EQ(s[62], QStringLiteral("1"));
    EXPECT_EQ(row.Path(), path);

    // Without a short code the order code is shown; without an estimate
    // number the price is "未".
    p.NaviTanCode.setText(QString());
    p.ERNO.setText(QString());
    const TSavedPartRow plain = MakePartRow(path, p);
    EXPECT_EQ(plain.SubItems[0], p.sinacd.text());
    EXPECT_EQ(plain.SubItems[1], QString::number(p.sinacd.text().size()));
    EXPECT_EQ(plain.SubItems[6], u8("未"));
    EXPECT_EQ(plain.SubItems[58], QString());
}

// A row with kSubItemCount empty sub-items, the code in the first one and the same code as its
// path.
TSavedPartRow rowOf(const char *caption, const char *code)
{
    TSavedPartRow row;
    row.Caption = u8(caption);
    for (int i = 0; i < kSubItemCount; ++i)
        row.SubItems << QString();
    row.SubItems[0] = u8(code);
    row.SubItems[kPath] = u8(code);
    return row;
}

QStringList codesOf(const std::vector<TSavedPartRow> &rows)
{
    QStringList codes;
    for (const TSavedPartRow &r : rows)
        codes << r.SubItems[0];
    return codes;
}

TEST(SavedRowSorting, ComparesTextWithAsciiLettersInEitherCaseEqual)
{
    // Column 1 compares the code held in SubItems[0], with ASCII case folded.
    EXPECT_EQ(CompareRows(rowOf("内", "sfa-1"), rowOf("内", "SFA-1"), 1), 0);
    EXPECT_LT(CompareRows(rowOf("内", "SFA-1"), rowOf("内", "sfb-1"), 1), 0);
    // Digits compare as text, as the list always did.
    EXPECT_LT(CompareRows(rowOf("内", "100"), rowOf("内", "99"), 1), 0);
    // Column 0 compares the captions.
    EXPECT_NE(CompareRows(rowOf("内", "A"), rowOf("外", "A"), 0), 0);
    // Column 0 looks only at captions, so rows that differ only in code compare equal.
    EXPECT_EQ(CompareRows(rowOf("内", "A"), rowOf("内", "B"), 0), 0);
    // Full-width letters are not folded.
    EXPECT_NE(CompareRows(rowOf("内", "Ａ"), rowOf("内", "ａ"), 1), 0);
}

TEST(SavedRowSorting, SortsEitherWayAndKeepsTheOrderOfEqualRows)
{
    std::vector<TSavedPartRow> rows{rowOf("内", "b"), rowOf("外", "A"), rowOf("内", "c"), rowOf("未", "a")};
    // Ascending, "A" and "a" are equal and keep their input order, with "A" before "a".
    SortRows(rows, 1, true);
    EXPECT_EQ(codesOf(rows), (QStringList{"A", "a", "b", "c"}));
    // Descending, the equal pair still keeps its order.
    SortRows(rows, 1, false);
    EXPECT_EQ(codesOf(rows), (QStringList{"c", "b", "A", "a"}));
    // By caption: the two "内" rows keep their order.
    SortRows(rows, 0, true);
    const QStringList inner = codesOf(rows).filter(QRegularExpression(QStringLiteral("^[bc]$")));
    EXPECT_EQ(inner, (QStringList{"c", "b"}));
}

TEST(SavedRowSorting, MarksOnlyTheSortedCaption)
{
    // The second argument says whether this column is the sorted one and the third gives the
    // direction; any old mark is removed first.
    EXPECT_EQ(SortMarkedCaption(u8("桁数"), true, true), u8("▲桁数"));
    EXPECT_EQ(SortMarkedCaption(u8("▲桁数"), true, false), u8("▼桁数"));
    EXPECT_EQ(SortMarkedCaption(u8("▼桁数"), false, true), u8("桁数"));
}

// Fills the first tiers in order from {min, max, unit price, days} and leaves the rest zero.
brixo::OrunPartsRecord tiered(std::initializer_list<std::array<int, 4>> tiers)
{
    brixo::OrunPartsRecord p{};
    int i = 0;
    for (const auto &t : tiers) {
        p.PriceTiers[i].NUMMIN.set(t[0]);
        p.PriceTiers[i].NUMMAX.set(t[1]);
        p.PriceTiers[i].URI.set(t[2]);
        p.PriceTiers[i].NOUKI.set(t[3]);
        ++i;
    }
    return p;
}

TEST(SavedPriceText, ListsTheFirstFiveTiersInUse)
{
    const QString head = u8("■単価及び実働出荷日：表示金額は消費税含まず\r\n");
    // With no tier in use the text is empty, without even the heading.
    EXPECT_EQ(MakePriceText(tiered({})), QString());
    // Counts are padded to five characters, the price to seven ("1,234" gets two spaces,
    // "1,000,000" none) and the days to two.
    EXPECT_EQ(MakePriceText(tiered({{1, 9, 1234, 3}})), head + u8("[    1～    9個]  単価  1,234 　(実働 3日目出荷)"));
    EXPECT_EQ(MakePriceText(tiered({{1, 9, 1234, 3}, {10, 99, 1000000, 12}})),
              head + u8("[    1～    9個]  単価  1,234 　(実働 3日目出荷)\r\n") +
                  u8("[   10～   99個]  単価1,000,000 　(実働12日目出荷)"));
    // A tier that is not used is left out; the sixth is never listed.
    const QString text = MakePriceText(
        tiered({{1, 1, 10, 1}, {0, 0, 0, 0}, {3, 3, 30, 3}, {4, 4, 40, 4}, {5, 5, 50, 5}, {6, 6, 60, 6}}));
    EXPECT_EQ(text.count(u'['), 4);
    // "    6" would be the sixth tier's minimum padded to five characters.
    EXPECT_FALSE(text.contains(QStringLiteral("    6")));
    // One break ends the heading and three join the four lines, making four in all.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 4);
    // Five tiers, five lines.
    EXPECT_EQ(MakePriceText(tiered({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}}))
                  .count(u'['),
              5);
}

} // namespace savedrowstest
