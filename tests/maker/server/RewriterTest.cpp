// The dialect rewriter, the log mask and the Oracle date patterns as tables
// of input and output.
#include "maker/server/DialectRewriter.h"
#include "maker/server/LogMask.h"
#include "maker/server/OracleDate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One SQL text before and after rewriting.
struct Rewrite {
    const char *in;
    const char *out;
};

class RewriterTable : public ::testing::TestWithParam<Rewrite> {};

TEST_P(RewriterTable, RewritesToWhatSqliteRuns)
{
    // The whole rewritten text must match exactly, so spacing and case outside the rewritten parts
    // are kept as given.
    EXPECT_EQ(maker::rewriteOracleSql(GetParam().in), GetParam().out);
}

// The cases cover sequence NEXTVAL becoming nextval(), removal of @LINK_CHAIN and of schema
// prefixes, SYSDATE becoming sysdate(), ROWNUM limits turning into LIMIT, and package prefixes
// being dropped. A ROWNUM < 3 becomes LIMIT 2, and LIMIT goes after ORDER BY.
INSTANTIATE_TEST_SUITE_P(
    Oracle, RewriterTable,
    ::testing::Values(
        Rewrite{"Select BRIXO_CALC_PRICE_SEQ.NEXTVAL SEQ From DUAL",
                "Select nextval('BRIXO_CALC_PRICE_SEQ') SEQ From DUAL"},
        Rewrite{"select x.nextval from dual", "select nextval('x') from dual"},
        Rewrite{"SELECT ID FROM NV_ACCOUNT_MST@LINK_CHAIN WHERE ID = (Select USER_CODE from NV_USER_MST@LINK_CHAIN)",
                "SELECT ID FROM NV_ACCOUNT_MST WHERE ID = (Select USER_CODE from NV_USER_MST)"},
        Rewrite{"INSERT INTO ASSYUSER.KAPA1DRAW (KBN) VALUES ('941')", "INSERT INTO KAPA1DRAW (KBN) VALUES ('941')"},
        Rewrite{"SELECT * FROM QEXWEB.TB_CABINET WHERE REGISTRATIONDATE >= SYSDATE - 12",
                "SELECT * FROM TB_CABINET WHERE REGISTRATIONDATE >= sysdate() - 12"},
        Rewrite{"INSERT INTO T (A) VALUES (sysdate)", "INSERT INTO T (A) VALUES (sysdate())"},
        Rewrite{"SELECT VANTA_START, EC70_START FROM APCONTROL WHERE ROWNUM = 1",
                "SELECT VANTA_START, EC70_START FROM APCONTROL LIMIT 1"},
        Rewrite{"SELECT A FROM T WHERE ROWNUM <= 5 AND B = 1", "SELECT A FROM T WHERE B = 1 LIMIT 5"},
        Rewrite{"SELECT A FROM T WHERE B = 1 AND ROWNUM < 3 ORDER BY A",
                "SELECT A FROM T WHERE B = 1 ORDER BY A LIMIT 2"},
        Rewrite{"SELECT * FROM (SELECT A FROM T WHERE ROWNUM = 1) X", "SELECT * FROM (SELECT A FROM T LIMIT 1) X"},
        // ROWNUM = 2 is never true in Oracle; left for SQLite to refuse.
        Rewrite{"SELECT A FROM T WHERE ROWNUM = 2", "SELECT A FROM T WHERE ROWNUM = 2"},
        Rewrite{"select brixo_calcprice_pkg.brixopcalc('A', 'B', 0, 'INI') Result From dual",
                "select brixopcalc('A', 'B', 0, 'INI') Result From dual"},
        // Nothing inside a literal, a quoted name or a comment changes.
        Rewrite{"SELECT 'SYSDATE ASSYUSER.X @LINK_CHAIN S.NEXTVAL ROWNUM = 1' FROM DUAL",
                "SELECT 'SYSDATE ASSYUSER.X @LINK_CHAIN S.NEXTVAL ROWNUM = 1' FROM DUAL"},
        Rewrite{"SELECT 'it''s SYSDATE' A, \"SYSDATE\" FROM T -- SYSDATE",
                "SELECT 'it''s SYSDATE' A, \"SYSDATE\" FROM T -- SYSDATE"},
        Rewrite{
            "UPDATE BRIXO_ER_LIST SET IRAI_DAY = TO_DATE('20240110 100000','YYYYMMDD HH24MISS') WHERE UKE_NO = 'x'",
            "UPDATE BRIXO_ER_LIST SET IRAI_DAY = TO_DATE('20240110 100000','YYYYMMDD HH24MISS') WHERE UKE_NO = 'x'"},
        // An open literal keeps the statement as it is, for SQLite to refuse.
        Rewrite{"SELECT * FROM (SELECT A FROM T WHERE ROWNUM <= 3) X WHERE B = 'open",
                "SELECT * FROM (SELECT A FROM T WHERE ROWNUM <= 3) X WHERE B = 'open"},
        // A call of ASSY_AUTH with a FROM is no table-valued call.
        Rewrite{"SELECT ASSY_AUTH('a', 'b') X FROM DUAL", "SELECT ASSY_AUTH('a', 'b') X FROM DUAL"}));

TEST(Rewriter, AssyAuthBecomesOneRowQueryOnTheAccountView)
{
    // A bare ASSY_AUTH call with no FROM becomes a one-row query. It left-joins the login and the
    // encrypted password onto ASSY_AUTH_V, and its status is '1' when no account matches and '0'
    // when one does.
    const std::string sql = maker::rewriteOracleSql("SELECT ASSY_AUTH('user1', 'p''w')");
    EXPECT_EQ(sql.rfind("SELECT CASE WHEN V.userCode IS NULL THEN '1' ELSE '0' END status", 0), 0u) << sql;
    // The password literal keeps its doubled quote when moved into zor_encrypt.
    EXPECT_NE(sql.find("(SELECT 'user1' AS LOGIN, zor_encrypt( 'p''w') AS PW) P LEFT JOIN ASSY_AUTH_V V"),
              std::string::npos)
        << sql;
}

// One SQL text and the text expected in the log.
struct Mask {
    const char *in;
    const char *out;
};

class LogMaskTable : public ::testing::TestWithParam<Mask> {};

TEST_P(LogMaskTable, HidesPasswords)
{
    EXPECT_EQ(maker::maskSecrets(GetParam().in), GetParam().out);
}

// Secrets are masked in ASSY_AUTH and ZOR_ENCRYPT arguments, also when nested in another call, and
// in a PASSWORD = literal. Other literals stay as they are, and a PASSWORD inside a literal is not
// treated as a column.
INSTANTIATE_TEST_SUITE_P(
    Secrets, LogMaskTable,
    ::testing::Values(Mask{"SELECT ASSY_AUTH('user1', 'secret')", "SELECT ASSY_AUTH('***', '***')"},
                      Mask{"SELECT ZOR_ENCRYPT('se''cret') PW From Dual", "SELECT ZOR_ENCRYPT('***') PW From Dual"},
                      Mask{"SELECT ID FROM NV_ACCOUNT_MST WHERE ID = '1' AND PASSWORD = 'abc' AND X = 'y'",
                           "SELECT ID FROM NV_ACCOUNT_MST WHERE ID = '1' AND PASSWORD = '***' AND X = 'y'"},
                      Mask{"select zor_encrypt(upper('pw')) || 'x' from dual",
                           "select zor_encrypt(upper('***')) || 'x' from dual"},
                      Mask{"SELECT 'PASSWORD = ''x''' FROM DUAL", "SELECT 'PASSWORD = ''x''' FROM DUAL"}));

// A date in one pattern and the same moment in the fixed wire form.
struct DateCase {
    const char *text;
    const char *pattern;
    const char *wire; // the same moment as "YYYY/MM/DD HH24:MI:SS"
};

class OracleDateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(OracleDateTable, ParsesAndFormatsBack)
{
    const DateCase &c = GetParam();
    // The parsed value is only passed back to the formatters, never checked as a number.
    const double jd = maker::parseOracleDate(c.text, c.pattern);
    EXPECT_EQ(maker::wireDateText(jd), c.wire);
    // Formatting with the same pattern must give back the exact input text, so parsing and
    // formatting must agree.
    EXPECT_EQ(maker::formatOracleDate(jd, c.pattern), c.text);
}

INSTANTIATE_TEST_SUITE_P(Patterns, OracleDateTable,
                         ::testing::Values(DateCase{"20240110 093005", "YYYYMMDD HH24MISS", "2024/01/10 09:30:05"},
                                           DateCase{"20000101", "YYYYMMDD", "2000/01/01 00:00:00"},
                                           DateCase{"2024/02/29", "YYYY/MM/DD", "2024/02/29 00:00:00"},
                                           DateCase{"2024/12/31 235959", "YYYY/MM/DD HH24MISS", "2024/12/31 23:59:59"},
                                           DateCase{"1999-12-31T23:00", "YYYY-MM-DD\"T\"HH24:MI",
                                                    "1999/12/31 23:00:00"}));

// YY keeps two digits of the year, and HH without 24 gives a 12-hour clock, so 14:07 becomes
// 02:07. Lowercase elements are read like uppercase.
TEST(OracleDate, FormatsTheShortPatternsThePartsRead)
{
    const double jd = maker::parseOracleDate("20240105 140709", "YYYYMMDD HH24MISS");
    EXPECT_EQ(maker::formatOracleDate(jd, "YYMMDDHH24MISS"), "240105140709");
    EXPECT_EQ(maker::formatOracleDate(jd, "YY/MM/DD HH24:MI"), "24/01/05 14:07");
    EXPECT_EQ(maker::formatOracleDate(jd, "yyyy/mm/dd hh:mi"), "2024/01/05 02:07");
}

TEST(OracleDate, RefusesTextThatDoesNotMatchAndUnknownElements)
{
    // In order: one digit short, month 13, 30 February in a leap year, a letter, and one digit too
    // many.
    for (const char *bad : {"2024011", "20241301", "20240230", "2024010a", "202401011"})
        EXPECT_THROW(maker::parseOracleDate(bad, "YYYYMMDD"), std::invalid_argument) << bad;
    EXPECT_THROW(maker::parseOracleDate("20240101 250000", "YYYYMMDD HH24MISS"), std::invalid_argument);
    // MON is not an element the formatter knows, so the pattern is refused whatever the value.
    EXPECT_THROW(maker::formatOracleDate(2460000.5, "YYYY/MON/DD"), std::invalid_argument);
}

} // namespace
