// The order history's rules: which conditions a search needs, the filters of
// its statement, the part an order line becomes, the names of the part files
// and the CSV bytes.
#include "main/orders/OrderedGetRules.h"
#include "shared/records/BrixoNVF.h"
#include "shared/text/BrixoError.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace orderedgetrulestest {

using orderedget::TOrderConditions;

// Converts a UTF-8 literal to QString so the Japanese texts in the tables compare equal to what
// the rules return; an empty literal gives an empty QString, which is what the "search runs" cases
// expect.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Expected when every condition is blank; a field holding only spaces counts as blank, as the
// "blanks only" case shows.
const char *const kNeedAny = "条件が何も設定されていません。少なくとも一つの条件指定が必要です。";
// Expected when something is given but the days do not make a usable window; the text carries a CR
// LF between its two lines, so the comparison must include it.
const char *const kNeedRange = "注文日の（？？～？？）又は、出荷日の（？？～？？）\r\nいずれかの指定が必要です。";

// One row of the condition table; the six condition strings are given by position: order from-day,
// order to-day, ship from-day, ship to-day, the code matched against SINACD, and the number
// matched against CHUNO.
struct OgConditionCase {
    const char *name;
    TOrderConditions conditions;
    // An empty C string here becomes an empty QString, meaning CheckConditions must accept the
    // conditions.
    const char *refused; // empty: the search runs
};

class OrderedGetConditions : public ::testing::TestWithParam<OgConditionCase> {};

TEST_P(OrderedGetConditions, TheFirstRuleThatRefusesIsTold)
{
    const OgConditionCase &c = GetParam();
    // CheckConditions returns the text of the first rule that refuses, or an empty QString; the
    // case name is streamed so a failure says which row broke.
    EXPECT_EQ(orderedget::CheckConditions(c.conditions), u8(c.refused)) << c.name;
}

// Traced through the rows: a code alone or a single from-day is refused with kNeedRange. Two
// from-days (order and ship), a full order range, or a full ship range each let the search run.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedGetConditions,
    ::testing::Values(OgConditionCase{"nothing", {}, kNeedAny},
                      OgConditionCase{"blanks only", {" ", "", "", " ", " ", ""}, kNeedAny},
                      OgConditionCase{"an order code alone", {"", "", "", "", "ABC", ""}, kNeedRange},
                      OgConditionCase{"a ship from-day alone", {"", "", "2026/12/01", "", "", ""}, kNeedRange},
                      OgConditionCase{"an order from-day alone", {"2026/12/01", "", "", "", "", ""}, kNeedRange},
                      OgConditionCase{"order and ship from-days", {"2026/12/01", "", "2026/12/01", "", "", ""}, ""},
                      OgConditionCase{"an order range", {"2026/12/01", "2026/12/16", "", "", "", ""}, ""},
                      OgConditionCase{"a ship range", {"", "", "2026/12/01", "2026/12/16", "", ""}, ""}));

struct OgFilterCase {
    const char *name;
    TOrderConditions conditions;
    const char *filter;
};

class OrderedGetFilter : public ::testing::TestWithParam<OgFilterCase> {};

// BuildFilter yields clauses that each begin with " AND ", so the result can be appended directly
// to a WHERE clause; no conditions give an empty string.
TEST_P(OrderedGetFilter, EnterTheStatementAsLiteralsInTheirOrder)
{
    const OgFilterCase &c = GetParam();
    EXPECT_EQ(orderedget::BuildFilter(c.conditions), u8(c.filter)) << c.name;
}

// A code becomes a prefix LIKE, and a leading "*" makes it a contains match. Quotes are doubled,
// while "_" and "%" pass through unescaped with "%" appended. The CHUNO clause comes before the
// SINACD clause. A Tuesday from-day 2026/12/15 opens at the day before, 20:35:01
// ("20261214203501"). A to-day 2026/12/16 closes at that day's 20:35:00, so adjacent windows share
// no second. Ship days are padded to yyyyMMdd ("2026/1/5" becomes "20260105"), and that clause
// ends with a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedGetFilter,
    ::testing::Values(
        OgFilterCase{"none", {}, ""},
        OgFilterCase{"code prefix", {"", "", "", "", "ABC", ""}, " AND SINACD LIKE 'ABC%'"},
        OgFilterCase{"code contains", {"", "", "", "", "*123", ""}, " AND SINACD LIKE '%123%'"},
        OgFilterCase{"wildcards and quotes",
                     {"", "", "", "", "A_%", "O'K"},
                     " AND LTRIM(CHUNO) LIKE 'O''K%' AND SINACD LIKE 'A_%%'"},
        // 2026/12/14 is a Monday: the window opens on Saturday evening.
        OgFilterCase{"Monday from-day", {"2026/12/14", "", "", "", "", ""}, " AND DAYTIME_IDX >='20261212203501'"},
        OgFilterCase{"Tuesday from-day", {"2026/12/15", "", "", "", "", ""}, " AND DAYTIME_IDX >='20261214203501'"},
        OgFilterCase{"to-day", {"", "2026/12/16", "", "", "", ""}, " AND DAYTIME_IDX <='20261216203500'"},
        OgFilterCase{"ship days",
                     {"", "", "2026/1/5", "2026/01/31", "", ""},
                     " AND KAKUTEINOUKI >= '20260105' AND KAKUTEINOUKI <= '20260131' "}));

// A to-day that does not parse as a date is refused with a TBrixoError rather than being quoted
// into the statement; the message names the edit's label so the user knows which field to correct.
TEST(OrderedGetFilterErrors, ADayThatIsNoDateIsRefusedNamingItsEdit)
{
    try {
        // The from-day is valid, so the error can only come from the to-day field.
        orderedget::BuildFilter({"2026/12/01", "1' OR '1'='1", "", "", "", ""});
        FAIL() << "accepted";
    } catch (const TBrixoError &e) {
        EXPECT_TRUE(e.message().contains(u8("注文日（終了）"))) << e.message().toStdString();
    }
}

// SearchSql quotes the customer code by doubling its quote, then appends the given filter after it
// in both halves of a UNION ALL over CHUMON20 and CHUMON21. The union is wrapped in an outer
// SELECT that sorts newest first.
TEST(OrderedGetStatement, JoinsBothTablesForTheQuotedCustomerNewestFirst)
{
    const QString sql = orderedget::SearchSql("C'1", " AND X");
    // Exactly two occurrences: one per table, each with the quoted code followed directly by the
    // filter.
    EXPECT_EQ(sql.count("TOKUCD = 'C''1' AND X"), 2);
    EXPECT_TRUE(sql.startsWith("SELECT * FROM (SELECT KBN"));
    EXPECT_TRUE(sql.contains("FROM CHUMON20 WHERE") && sql.contains(" UNION ALL ") &&
                sql.contains("FROM CHUMON21 WHERE"));
    EXPECT_TRUE(sql.endsWith(") ORDER BY NVSDAY DESC, NVSNO DESC"));
}

// Input SINACD and SURYO text, then the expected NaviTanCode, sinacd and navicode texts, the
// Kapa1Flag, and the AMOUNT parsed from SURYO.
struct OgPartCase {
    const char *sinacd;
    const char *suryo;
    const char *naviTanCode, *sinacdField, *navicode;
    int kapa1;
    int amount;
};

class OrderedGetPart : public ::testing::TestWithParam<OgPartCase> {};

// Every case uses the same catalog and time so that only the code decides the fields. 2026-12-16
// 09:08:07 must become "261216090807" (yyMMddhhmmss) in both stamps, and the 2000 passed in ends
// up as SysVersionNo.
TEST_P(OrderedGetPart, TakesItsFieldsByTheKindOfCode)
{
    const OgPartCase &c = GetParam();
    orderedget::TOrderRow row;
    row.SINACD = c.sinacd;
    row.SCATALOG = "SFA-S45C-D20-L150";
    row.SURYO = c.suryo;
    brixo::TOrunParts part;
    // A leftover memo is planted so the test proves FillPart clears fields the order line does not
    // supply.
    part.MEMO.setText("stale");
    orderedget::FillPart(part, row, u8("名前"), QDateTime(QDate(2026, 12, 16), QTime(9, 8, 7)), 2000);
    EXPECT_EQ(part.NaviTanCode.text(), c.naviTanCode);
    EXPECT_EQ(part.sinacd.text(), c.sinacdField);
    EXPECT_EQ(part.navicode.text(), c.navicode);
    EXPECT_EQ(part.catalogcd.text(), "SFA-S45C-D20-L150");
    EXPECT_EQ(part.Kapa1Flag.get(), c.kapa1);
    EXPECT_EQ(part.AMOUNT.get(), c.amount);
    EXPECT_EQ(part.partsname.text(), u8("名前"));
    EXPECT_EQ(part.checkstatus.get(), '1');
    EXPECT_EQ(part.CreatedStamp.text(), "261216090807");
    EXPECT_EQ(part.UpdatedStamp.text(), "261216090807");
    EXPECT_EQ(part.SysVersionNo.get(), 2000);
    EXPECT_TRUE(part.MEMO.empty());
}

// B1- and QEX- codes both go to NaviTanCode, with the catalog as sinacd and navicode SFA; since
// "QEX-123" holds no SFA, that navicode matches the catalog's first segment. K1- and KAPA1- codes
// set Kapa1Flag and keep the code as sinacd. A plain catalog code sets neither. A quantity of "x"
// or an empty one gives an AMOUNT of 0.
INSTANTIATE_TEST_SUITE_P(Cases, OrderedGetPart,
                         ::testing::Values(OgPartCase{"B1-SFA-26000001", "4", "B1-SFA-26000001", "SFA-S45C-D20-L150",
                                                      "SFA", 0, 4},
                                           OgPartCase{"QEX-123", "2", "QEX-123", "SFA-S45C-D20-L150", "SFA", 0, 2},
                                           OgPartCase{"K1-SFA-000001", "1", "", "K1-SFA-000001", "", 1, 1},
                                           OgPartCase{"KAPA1-77", "x", "", "KAPA1-77", "", 1, 0},
                                           OgPartCase{"SFA-S45C-D20-L150", "", "", "SFA-S45C-D20-L150", "", 0, 0}));

// PartFilePath replaces "/" in the code with a full-width slash and looks for a free name in the
// folder. It first tries IMPORT_<code>.nvf, then adds the yyMMddhhmmss stamp, then a counter on
// the stamped name.
TEST(OrderedGetFileNames, ThreeLinesOfOneCodeGiveThreeFilesAndNoneIsOverwritten)
{
    const QString folder = testsupport::freshFolder("ordered-names");
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 11, 12));
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        // Each call sees the files already created by earlier passes, which is what moves it to
        // the next name form.
        const QString path = orderedget::PartFilePath(folder, "B1-A/B", now);
        QFile file(path);
        // NewOnly fails if the file already exists, so a repeated path would fail this assertion
        // rather than silently overwrite.
        ASSERT_TRUE(file.open(QIODevice::NewOnly)) << path.toStdString();
        paths << QFileInfo(path).fileName();
    }
    EXPECT_EQ(paths, (QStringList{u8("IMPORT_B1-A／B.nvf"), u8("IMPORT_261216101112_B1-A／B.nvf"),
                                  u8("IMPORT_261216101112_B1-A／B (2).nvf")})); // the counter on the stamped name
}

// CsvBytes of no rows is empty, without even a header. With rows, every field is quoted with inner
// quotes doubled ("P\"1" is written as "P\"\"1"), text is encoded in CP932, and each line ends in
// CR LF.
TEST(OrderedGetCsv, IsCp932WithCrLfAndDoubledQuotesAndHeaderOnlyWithRows)
{
    EXPECT_TRUE(orderedget::CsvBytes({}).isEmpty());
    const QByteArray bytes = orderedget::CsvBytes({{"受注", "規格品", "P\"1", "SFA", "SFA", "3", "2026/12/01", ""}});
    const QByteArray expected = QByteArray("\"\x8f\xf3\x8b\xb5\",\"\x8e\xed\x95\xca\","); // "状況","種別",
    EXPECT_TRUE(bytes.startsWith(expected)) << bytes.left(20).toHex().toStdString();
    // Splitting on LF alone leaves the CR at each line's end, which the next check relies on.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 3); // header, row, the empty rest after the last CR LF
    EXPECT_TRUE(lines[0].endsWith('\r') && lines[1].endsWith('\r'));
    // The row's eight fields in their given order, the first two CP932-encoded and the empty last
    // field written as a pair of quotes.
    EXPECT_EQ(lines[1], QByteArray("\"\x8e\xf3\x92\x8d\",\"\x8b\x4b\x8a\x69\x95\x69\",\"P\"\"1\",\"SFA\",\"SFA\",\"3\","
                                   "\"2026/12/01\",\"\"\r"));
}

} // namespace orderedgetrulestest
