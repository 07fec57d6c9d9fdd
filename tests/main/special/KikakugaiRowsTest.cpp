/*
 * Tests the helpers that turn a record of the special-estimate list into the row the list shows.
 * They cover the half-day text for answer days, the quantity-range text, notes, version, the
 * colour and buttons for each status, the list's columns and the sorting. Most checks are
 * table-driven suites in which each case pairs an input with the exact text or value expected, and
 * the helpers are called directly with no list or server.
 */
#include "main/special/KikakugaiRows.h"

#include "shared/sql/RemoteSql.h"

#include <gtest/gtest.h>

namespace {

using namespace kikakugai;

// One case: the raw UTF-8 text and the text the list is expected to show, both turned into QString
// in the test.
struct TextCase {
    const char *in;
    const char *shown;
};

class KikakugaiAnsDay : public ::testing::TestWithParam<TextCase> {};

TEST_P(KikakugaiAnsDay, ShowsTheHalfOfTheDay)
{
    EXPECT_EQ(AnsDayText(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().shown));
}

// 00:00 shows as AM and 12:00 as PM after the date, other times stay as given, and both the
// 2000/01/01 00:00 value and an empty text show as empty.
INSTANTIATE_TEST_SUITE_P(Days, KikakugaiAnsDay,
                         ::testing::Values(TextCase{"2000/01/01 00:00", ""},
                                           TextCase{"2015/04/01 00:00", "2015/04/01 AM"},
                                           TextCase{"2015/04/01 12:00", "2015/04/01 PM"},
                                           TextCase{"2015/04/01 10:00", "2015/04/01 10:00"},
                                           TextCase{"2015/04/01 15:30", "2015/04/01 15:30"}, TextCase{"", ""}));

// Index i of each list is range i+1; the texts come as the server's column values.
struct RangeCase {
    QStringList minimums;
    QStringList maximums;
    const char *shown;
};

class KikakugaiRangeText : public ::testing::TestWithParam<RangeCase> {};

TEST_P(KikakugaiRangeText, ListsTheRangesUpToTheFirstNotGiven)
{
    EXPECT_EQ(RangeText(GetParam().minimums, GetParam().maximums), QString::fromUtf8(GetParam().shown));
}

// In the first case, range 1 has minimum and maximum 1 and shows a single "1", ranges 2 and 3 show
// "min～max", and range 4 with minimum 0 stops the text.
INSTANTIATE_TEST_SUITE_P(
    Ranges, KikakugaiRangeText,
    ::testing::Values(RangeCase{{"1", "2", "10", "0", "0"}, {"1", "9", "49", "0", "0"}, "1, 2～9, 10～49"},
                      // A range 2 with minimum 0 ends the text, whatever follows.
                      RangeCase{{"1", "0", "10", "50", "0"}, {"9", "0", "49", "99", "0"}, "1～9"},
                      RangeCase{{"1", "10", "20", "30", "40"}, {"9", "19", "29", "39", "99999"},
                                "1～9, 10～19, 20～29, 30～39, 40～99999"},
                      // Columns the server left NULL come as empty texts.
                      RangeCase{{"5", "", "", "", ""}, {"5", "", "", "", ""}, "5"}));

TEST(KikakugaiRows, NotesAndVersionShowAsTheListShowsThem)
{
    // Each \x01 becomes a space, including a trailing one, and version "0" shows as empty while
    // other versions stay as given.
    EXPECT_EQ(BikouText(QStringLiteral("一行目\x01二行目\x01")), QStringLiteral("一行目 二行目 "));
    EXPECT_EQ(VerText(QStringLiteral("0")), QString());
    EXPECT_EQ(VerText(QStringLiteral("2")), QStringLiteral("2"));
}

// An empty color means the status gives the row no colour of its own.
struct StatusCase {
    const char *status;
    std::optional<QColor> color;
    TRowButtons buttons;
};

// Preview is set for every status case; the arguments give the other five flags, in the order the
// table below passes them.
TRowButtons allow(bool erChg, bool cancel, bool erAns, bool save, bool sasikae)
{
    TRowButtons b;
    b.Preview = true;
    b.ERChg = erChg;
    b.Cancel = cancel;
    b.ERAns = erAns;
    b.Save = save;
    b.Sasikae = sasikae;
    return b;
}

class KikakugaiStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(KikakugaiStatus, ColoursTheRowAndAllowsItsButtons)
{
    const StatusCase &c = GetParam();
    EXPECT_EQ(RowColor(QString::fromLatin1(c.status)), c.color);
    EXPECT_EQ(ButtonsFor(QString::fromLatin1(c.status)), c.buttons);
}

// Named because statuses 4 to 6 share one colour and statuses 7 and 9 share another.
const QColor kAnswered(173, 255, 47);
const QColor kGrey(128, 128, 128);

// Statuses 1 to 3 allow only the change and the cancel, 4 to 6 add the answer and the drawing
// replacement, and only 6 and A allow Save; the generator names the cases S1 to SA.
INSTANTIATE_TEST_SUITE_P(
    Statuses, KikakugaiStatus,
    ::testing::Values(StatusCase{"1", std::nullopt, allow(true, true, false, false, false)},
                      StatusCase{"2", std::nullopt, allow(true, true, false, false, false)},
                      StatusCase{"3", std::nullopt, allow(true, true, false, false, false)},
                      StatusCase{"4", kAnswered, allow(true, false, true, false, true)},
                      StatusCase{"5", kAnswered, allow(true, false, true, false, true)},
                      StatusCase{"6", kAnswered, allow(true, false, true, true, true)},
                      // Cannot be made: the answer, never the confirmation.
                      StatusCase{"7", kGrey, allow(false, false, true, false, false)},
                      StatusCase{"8", QColor(255, 255, 0), allow(true, false, true, false, false)},
                      StatusCase{"9", kGrey, allow(true, false, false, false, false)},
                      StatusCase{"A", QColor(0, 255, 255), allow(true, false, false, true, true)}),
    [](const auto &info) { return std::string("S") + info.param.status; });

TEST(KikakugaiRows, ARecordBecomesTheRowWithItsShownTextsAndKeptValues)
{
    TSqlRecordSet set;
    // UKE_NO appears twice, so the test shows which column the row reads; R3_MAX is left out
    // because R3_MIN is 0.
    set.Fields = QStringList{"UKE_NO", "UKE_NO", "STATUS", "CATALOGCODE", "ANS_DAY", "R1_MIN", "R1_MAX", "R2_MIN",
                             "R2_MAX", "R3_MIN", "BIKOU", "VER", "SEQ", "DRAW_ATTRIBUTE", "TANTOUNM"};
    set.Rows << QStringList{"2603-0001", "other", "5", "SFA-S45C-D20-L900", "2026/03/02 12:00", "1", "9", "10",
                            "10", "0", "穴\x01追加", "0", "17", "a\x01b", "山田 太郎"};
    // The third argument changes only the status name that status 5 shows, as the check after
    // these shows.
    const TListRow user = RowFromRecord(set, 0, false);
    EXPECT_EQ(user.UKE_NO, "2603-0001"); // the first of the two columns
    EXPECT_EQ(user.STATUS, "5");
    EXPECT_EQ(user.StatusName, "回答済");
    EXPECT_EQ(user.AnsDay, "2026/03/02 PM");
    // Range 1 gives 1～9, range 2 gives a single 10 because its minimum equals its maximum, and
    // range 3's minimum 0 ends the text.
    EXPECT_EQ(user.Ranges, "1～9, 10");
    EXPECT_EQ(user.Bikou, "穴 追加");
    // VER is emptied for display, but VersionNumber still returns the stored 0.
    EXPECT_EQ(user.VER, "");
    EXPECT_EQ(user.VersionNumber(), "0");
    EXPECT_EQ(user.SEQ, "17");
    // DRAW_ATTRIBUTE keeps its \x01 as stored, unlike the notes, which are converted.
    EXPECT_EQ(user.DRAW_ATTRIBUTE, "a\x01b");
    EXPECT_EQ(RowFromRecord(set, 0, true).StatusName, "登録中");

    // The columns of the list: the box, then the fourteen visible texts.
    ASSERT_EQ(int(Columns().size()), kColumnCount);
    // Column 0 is the check box and has no text, column 1 is the status name, column 2 is the
    // catalog code, and column 14 is the last visible text.
    EXPECT_EQ(user.ColumnText(0), "");
    EXPECT_EQ(user.ColumnText(1), "回答済");
    EXPECT_EQ(user.ColumnText(2), "SFA-S45C-D20-L900");
    EXPECT_EQ(user.ColumnText(14), "山田 太郎");
    EXPECT_STREQ(Columns()[14].Caption, "ご担当者名");
    EXPECT_EQ(Columns()[0].Width, 25);
}

TEST(KikakugaiRows, SortingIgnoresLetterCaseAndKeepsEqualRowsInOrder)
{
    // UKE_NO is set to each row's starting index, so the order can be read back as indices.
    std::vector<TListRow> rows(4);
    const char *codes[] = {"sfb-2", "SFA-1", "sfa-1", "PLA-3"};
    for (int i = 0; i < 4; ++i) {
        rows[std::size_t(i)].CATALOGCODE = QString::fromLatin1(codes[i]);
        rows[std::size_t(i)].UKE_NO = QString::number(i);
    }
    // Ascending on the catalog code column gives PLA-3, SFA-1, sfa-1, sfb-2; the middle two
    // compare equal when case is ignored, so they keep their earlier order 1 then 2.
    SortRows(rows, 2, true);
    QStringList order;
    for (const TListRow &r : rows)
        order << r.UKE_NO;
    EXPECT_EQ(order, (QStringList{"3", "1", "2", "0"}));
    // Descending gives sfb-2 first and PLA-3 last, and the equal pair still reads 1 then 2, so
    // equal rows keep their order in both directions.
    SortRows(rows, 2, false);
    order.clear();
    for (const TListRow &r : rows)
        order << r.UKE_NO;
    EXPECT_EQ(order, (QStringList{"0", "1", "2", "3"}));
    // The box column has no texts: the order stays.
    SortRows(rows, 0, true);
    EXPECT_EQ(rows[0].UKE_NO, "0");
}

} // namespace
