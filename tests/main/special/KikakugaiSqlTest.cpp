/*
 * Checks that the special-order SQL builders return exactly the expected statement text. Each
 * expected statement is assembled from shared pieces: the list-table head kList, the day condition
 * kDays, the per-case filter fragment and the detail join from searchDetail(). This way a case
 * only states the part it changes. The search cases form a parameterised suite, and each one
 * changes a filter taken from days(). The other tests cover the load statement, the internal print
 * pair and the small update and insert builders, including doubled quotes and the SqlValueError
 * thrown for keys that are not numbers.
 */
#include "main/special/KikakugaiSql.h"

#include "shared/sql/SqlLiteral.h"

#include <gtest/gtest.h>

namespace {

using namespace kikakugai;

// Head of every list-table statement, up to and including its WHERE. The builders append their own
// conditions directly after it, so the trailing space after WHERE is part of the expected text.
const QString kList = QStringLiteral(
    "SELECT * FROM (SELECT UKE_NO, ERKANRI_KEY, QUENO, VER, BRIXO_VER, STATUS, TO_CHAR(IRAI_DAY,'YYYY/MM/DD "
    "HH24:MI') IRAI_DAY, TO_CHAR(ANS_DAY,'YYYY/MM/DD HH24:MI') ANS_DAY, TO_CHAR(REQANS_DAY,'YYYY/MM/DD HH24:MI') "
    "REQANS_DAY, TIMELIMIT, IS_NOUKI, TO_CHAR(NOUKI,'YYYY/MM/DD') NOUKI, CST_CD, MC, TOKUCD, TOKUNM, BUSHO, YAKU, "
    "TANTOUCD, TANTOUNM, LOGINID, TEL, FAX, EMAIL, BAITAI_KBN, SERVICEID, FAXFLG, EMAIL2 FROM BRIXO_ER_LIST WHERE ");

// Builds the per-range column list with ranges outer and names inner. For example {"MIN", "MAX"}
// gives "R1_MIN, R1_MAX, R2_MIN, R2_MAX, ..., R5_MIN, R5_MAX", which is ten columns joined by
// comma and space.
QString ranges(const QStringList &names)
{
    QStringList columns;
    for (int r = 1; r <= 5; ++r)
        for (const QString &n : names)
            columns << QStringLiteral("R%1_").arg(r) + n;
    return columns.join(QStringLiteral(", "));
}

// Closing part of a search statement. It ends the header subquery as H and selects the current
// detail rows (DELFLG '0') as B with seven per-range columns. It then joins the two on UKE_NO and
// orders by request day, newest first. Unlike the load's detail, it has DRAW_ATTRIBUTE and has no
// LIMIT or NVR_MEMO columns.
QString searchDetail()
{
    return QStringLiteral(") H, (SELECT UKE_NO, SEQ, IRAI_MTD, SINACD, CATALOGCODE, SINANM, SIIRECD, ") +
           ranges({"MIN", "MAX", "URI", "SIRE", "NOKI", "SDAY", "MEMO"}) +
           QStringLiteral(", BIKOU, DRAWNM, USER_PDF, DRAW_KIND, MUKOU, DRAW_ATTRIBUTE, DEF_RANGE_CNT FROM "
                          "BRIXO_ER_DETAIL WHERE DELFLG = '0') B WHERE H.UKE_NO = B.UKE_NO ORDER BY H.IRAI_DAY DESC");
}

// The condition every search starts with when From and To are set as in days(). The end day
// carries the 235959 time, so requests made at any time during the last day still fall inside the
// range.
const QString kDays = QStringLiteral("STATUS <> '0' AND DELFLG = '0' AND IRAI_DAY BETWEEN "
                                     "TO_DATE('2026/01/01','YYYY/MM/DD') AND TO_DATE('2026/03/31 "
                                     "235959','YYYY/MM/DD HH24MISS')");

// A filter with only the day range set. Every case starts from it, so kDays is always the first
// condition in the expected text.
TSearchFilter days()
{
    TSearchFilter f;
    f.From = QDate(2026, 1, 1);
    f.To = QDate(2026, 3, 31);
    return f;
}

// Turns a list of checked box indexes into the status-box array. The indexes are positions in the
// array, not status codes. They must be below kStatusBoxCount, because b[] does no bounds check.
std::array<bool, kStatusBoxCount> boxes(std::initializer_list<int> checked)
{
    std::array<bool, kStatusBoxCount> b{};
    for (int i : checked)
        b[std::size_t(i)] = true;
    return b;
}

// One search case: a test name, a change to the base filter, and the exact SQL text expected
// between kDays and searchDetail().
struct SearchCase {
    const char *name;
    std::function<void(TSearchFilter &)> set;
    const char *filters; // after the day range, before the detail part
};

class KikakugaiSearchSql : public ::testing::TestWithParam<SearchCase> {};

// The whole statement is compared as one string, so any change of order, spacing or quoting in
// SearchSql fails this test.
TEST_P(KikakugaiSearchSql, IsTheStatementOfItsFilters)
{
    TSearchFilter f = days();
    GetParam().set(f);
    EXPECT_EQ(SearchSql(f), kList + kDays + QString::fromUtf8(GetParam().filters) + searchDetail());
}

// The cases show the fixed order of conditions: TANTOUCD, LOGINID, TOKUCD, QUENO prefix,
// ERKANRI_KEY prefix, then the STATUS list. Boxes given as 8, 0, 3 come out as '1', '5', 'A',
// which is box order rather than the order given. With no box checked, a default list is used.
INSTANTIATE_TEST_SUITE_P(
    Filters, KikakugaiSearchSql,
    ::testing::Values(
        // No box checked: the default list, in which "3" and "5" are not.
        SearchCase{"default_statuses", [](TSearchFilter &) {}, " AND STATUS IN ('1', '2', '6', '7', '8', '9')"},
        SearchCase{"checked_in_box_order", [](TSearchFilter &f) { f.Statuses = boxes({8, 0, 3}); },
                   " AND STATUS IN ('1', '5', 'A')"},
        SearchCase{"person", [](TSearchFilter &f) { f.TantouCD = QStringLiteral("10001"); },
                   " AND TANTOUCD = '10001' AND STATUS IN ('1', '2', '6', '7', '8', '9')"},
        SearchCase{"every_filter_in_order",
                   [](TSearchFilter &f) {
                       // The fields are set in a different order from the one the SQL lists them
                       // in, so the builder's order is shown to be fixed and not taken from
                       // assignment order.
                       f.KanriKey = QStringLiteral("0910");
                       f.ToiawaseNo = QStringLiteral("0A1B");
                       f.TokuCD = QStringLiteral("C00001");
                       f.LoginID = QStringLiteral("user1");
                       f.TantouCD = QStringLiteral("10001");
                       f.Statuses = boxes({0, 1, 2, 3, 4, 5});
                   },
                   " AND TANTOUCD = '10001' AND LOGINID = 'user1' AND TOKUCD = 'C00001' AND QUENO LIKE '0A1B%' "
                   "AND ERKANRI_KEY LIKE '0910%' AND STATUS IN ('1', '2', '3', '5', '6', '7')"},
        // A quote stays inside its literal.
        SearchCase{"key_with_a_quote", [](TSearchFilter &f) { f.KanriKey = QStringLiteral("09' OR '1'='1"); },
                   " AND ERKANRI_KEY LIKE '09'' OR ''1''=''1%' AND STATUS IN ('1', '2', '6', '7', '8', '9')"}),
    [](const auto &info) { return std::string(info.param.name); });

// The load selects one request by UKE_NO instead of using the search filters, and repeats the key
// inside the detail subquery. Its detail carries a LIMIT per range and NVR_MEMO, and drops
// DRAW_ATTRIBUTE. The field lists checked below must match the columns each statement selects.
TEST(KikakugaiSql, TheLoadReadsOneRequestWithItsCurrentDetail)
{
    EXPECT_EQ(LoadSql(QStringLiteral("2603-0001")),
              kList + QStringLiteral("UKE_NO = '2603-0001') H, (SELECT UKE_NO, SEQ, IRAI_MTD, SINACD, CATALOGCODE, "
                                     "SINANM, SIIRECD, ") +
                  ranges({"MIN", "MAX", "URI", "SIRE", "NOKI", "SDAY", "LIMIT", "MEMO"}) +
                  QStringLiteral(", BIKOU, NVR_MEMO, DRAWNM, USER_PDF, DRAW_KIND, MUKOU, DEF_RANGE_CNT FROM "
                                 "BRIXO_ER_DETAIL WHERE UKE_NO = '2603-0001' AND DELFLG = '0') B WHERE H.UKE_NO = "
                                 "B.UKE_NO ORDER BY H.IRAI_DAY DESC"));
    // The fields read are the columns selected.
    for (const char *field : {"UKE_NO", "CST_CD", "EMAIL2", "R3_LIMIT", "R5_MEMO", "NVR_MEMO", "DEF_RANGE_CNT"})
        EXPECT_TRUE(LoadFields().contains(QString::fromLatin1(field))) << field;
    // SearchFields must contain the search-only columns and must lack R1_LIMIT, which only the
    // load selects.
    for (const char *field : {"SEQ", "DRAW_ATTRIBUTE", "R1_SDAY", "MUKOU"})
        EXPECT_TRUE(SearchFields().contains(QString::fromLatin1(field))) << field;
    EXPECT_FALSE(SearchFields().contains(QStringLiteral("R1_LIMIT")));
}

// The first statement uses the key three times: as the ERBUHIN filter, as a constant ERKANRI_KEY
// column of D, and in the list-table subquery. The quote in the key is doubled in each place. The
// second statement reads DRAW_ATTRIBUTE by request number.
TEST(KikakugaiSql, TheInternalPrintNamesTheKeyThreeTimes)
{
    EXPECT_EQ(InternalPrintSql(QStringLiteral("ER2603'1"), QStringLiteral("2603-0002")),
              (QStringList{
                  QStringLiteral("SELECT E.SINACD, D.CATALOGCODE FROM (SELECT ERKANRI_KEY, CatalogNo, SINACD FROM "
                                 "ERBUHIN WHERE ERKANRI_KEY = 'ER2603''1' AND DELFLG = '0') E, (SELECT UKE_NO, "
                                 "CATALOGCODE, 'ER2603''1' ERKANRI_KEY FROM BRIXO_ER_DETAIL WHERE UKE_NO = (SELECT "
                                 "UKE_NO FROM BRIXO_ER_LIST WHERE ERKANRI_KEY = 'ER2603''1')) D WHERE E.ERKANRI_KEY = "
                                 "D.ERKANRI_KEY"),
                  QStringLiteral("SELECT DRAW_ATTRIBUTE FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2603-0002' AND DELFLG = "
                                 "'0'")}));
}

// Texts are quoted with doubled single quotes, while SEQ and VER go into the SQL unquoted. Those
// two values must therefore be numbers.
TEST(KikakugaiSql, TheSmallBuildersQuoteTextsAndTakeKeysAsNumbers)
{
    EXPECT_EQ(SetStatusSql(QStringLiteral("2603-0001"), QStringLiteral("9")),
              "UPDATE BRIXO_ER_LIST SET STATUS = '9', BATFLG = '0' WHERE UKE_NO = '2603-0001'");
    EXPECT_EQ(SetUserMemoSql(QStringLiteral("17"), QStringLiteral("O'Brien の理由")),
              "UPDATE BRIXO_ER_DETAIL SET USER_MEMO = 'O''Brien の理由' WHERE SEQ = 17");
    EXPECT_EQ(SetDeleteSql(QStringLiteral("2603-0001"), QStringLiteral("1")),
              "UPDATE BRIXO_ER_LIST SET DELFLG = '1', BATFLG = '0' WHERE UKE_NO = '2603-0001'");
    QStringList sql{QStringLiteral("first")};
    // AddRevisionSql appends to the given list and keeps its earlier entries. The day is written
    // as YYYYMMDD text.
    AddRevisionSql(QStringLiteral("2603-0001"), QStringLiteral("user1"), sql, QStringLiteral("依頼取消：高い"),
                   QStringLiteral("2"), QDate(2026, 3, 5));
    EXPECT_EQ(sql, (QStringList{"first", "INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) "
                                         "VALUES ('2603-0001', 'user1', 2, '依頼取消：高い', '20260305')"}));
    EXPECT_EQ(DrawingSql(QStringLiteral("17")), "SELECT DRAW_KIND, DRAWDATA FROM BRIXO_ER_DETAIL WHERE SEQ = 17");
    EXPECT_EQ(DrawingHeaderSql(QStringLiteral("T1-SFA-'1")), "SELECT SEQH FROM BRIXO_DRAWH WHERE SINACD = 'T1-SFA-''1'");

    // A key or version from a row that is no number sends nothing.
    EXPECT_THROW(SetUserMemoSql(QStringLiteral("17 OR 1=1"), QStringLiteral("m")), SqlValueError);
    // An empty key is refused as well, because it is not a number.
    EXPECT_THROW(DrawingSql(QString()), SqlValueError);
    QStringList none;
    EXPECT_THROW(AddRevisionSql(QStringLiteral("n"), QStringLiteral("u"), none, QStringLiteral("r"),
                                QStringLiteral("1; DROP"), QDate(2026, 1, 1)),
                 SqlValueError);
    // The refused call throws before appending anything, so the list passed in stays empty.
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
