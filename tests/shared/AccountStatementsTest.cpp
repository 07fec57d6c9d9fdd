/*
 * Checks how the account statements are built as SQL text: every text argument becomes one
 * single-quoted literal with each quote inside doubled, the registration insert writes the
 * customer number bare and as a whole number, and TSqlRecordSet finds fields by name without
 * regard to case. Each test compares the built text with the expected statement or a part of it.
 */
#include "AccountStatements.h"
#include "RemoteSql.h"

#include <gtest/gtest.h>

namespace {

TEST(AccountStatements, TextsAreQuotedLiterals)
{
    // A quote in either argument is doubled, so "a'b" goes out as 'a''b' and the literal ends only
    // where the statement ends it.
    EXPECT_EQ(account::AssyAuth("a'b", "p'w"), "SELECT ASSY_AUTH('a''b', 'p''w')");
    // Every quote in the text is doubled, so the whole input stays inside the one literal.
    EXPECT_EQ(account::ZorEncrypt("x' OR '1'='1"), "SELECT ZOR_ENCRYPT('x'' OR ''1''=''1') PW From Dual");
    EXPECT_EQ(account::UserMaster("u'1"),
              "Select CUSTOMER_CODE TOKUCD, USER_CODE TANTOUCD, NTV_USER_NAME ID_NAME_KANJ, NTV_DEPT_NAME NAME_KANJ, "
              "TEL, FAX, USER_CODE CUSTOMERCD, EMAIL from NV_USER_MST@LINK_CHAIN where SUBSIDIARY_CODE = 'NJP' AND "
              "LOGINID = 'u''1'");
    EXPECT_EQ(account::Account("u1", "S'P"),
              "SELECT ID FROM NV_ACCOUNT_MST@LINK_CHAIN WHERE ID = (Select USER_CODE from NV_USER_MST@LINK_CHAIN "
              "where SUBSIDIARY_CODE = 'NJP' AND LOGINID = 'u1') AND PASSWORD = 'S''P'");
    EXPECT_EQ(account::CustomerMaster("C0'1"),
              "Select MC_PLANT_CODE EIGYOCD, NTV_CUSTOMER_NAME1 TOKUNAME, NTV_ORDER_DEPARTMENT CHUBUKA, "
              "NTV_ORDER_PERSON CHUNAME, NTV_DELIVELY_DEPARTMENT NOUBUKA, NTV_DELIVELY_PERSON NOUNAME from "
              "EC_CUSTOMER_MST@LINK_CHAIN where SUBSIDIARY_CODE = 'NJP' AND CUSTOMER_CODE = 'C0''1'");
}

TEST(AccountStatements, RegistrationSendsTheCustomerNumberAsAnInteger)
{
    account::Registration row;
    row.CustomerNo = "10001";
    row.MemberType = 1;
    row.MC = "01";
    row.ZorId = "1234567";
    row.TokuName = "O'Brien 工業";
    row.BukaName = "設計部";
    row.TantouName = "山田";
    row.Tel = "03";
    row.Fax = "04";
    row.EMail = "a@b";
    row.AnsQ12 = "1";
    row.Day = QDate(2024, 3, 9);
    row.VersionNo = 1900;
    // The expected row shows MemberType 1 as '1', the ZorId 1234567 as its first six characters
    // '123456', every answer but ANS_Q12 as '0', the date as yyyymmdd and VersionNo 1900 as
    // '1.90'.
    EXPECT_EQ(account::UserRegistration(row),
              "INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, USERNAME, TEL, "
              "FAX, EMAIL, ANS_KENGEN, ANS_Q1, ANS_Q2, ANS_Q3, ANS_Q4, ANS_Q5, ANS_Q6, ANS_Q7, ANS_Q8, ANS_Q9, "
              "ANS_Q10, ANS_Q11, ANS_Q12, ANS_TOKUCD, TOUROKUDAY, REGVER) VALUES (10001, '1', '01', '123456', "
              "'O''Brien 工業', '設計部', '山田', '03', '04', 'a@b', '0', '0', '0', '0', '0', '0', '0', '0', '0', "
              "'0', '0', '0', '1', '000000', '20240309', '1.90')");

    // A customer number that is no number goes in as 0, never as text.
    for (const char *bad : {"1; DROP TABLE X", "", "12a", "'1'"}) {
        row.CustomerNo = bad;
        // Each text that does not parse as a whole number, the empty one included, yields the bare
        // 0 before the quoted member type.
        EXPECT_TRUE(account::UserRegistration(row).contains("VALUES (0, '1',")) << bad;
    }
    // 1905 keeps its third decimal, '1.905', where 1900 gave '1.90'.
    row.VersionNo = 1905;
    EXPECT_TRUE(account::UserRegistration(row).endsWith("'1.905')"));
}

TEST(SqlRecordSet, FieldsMatchWithoutRegardToCase)
{
    // The first list names the fields, the second holds the rows: here one row.
    TSqlRecordSet set{{"userCode", "EMAIL"}, {{"10001", "a@b"}}};
    EXPECT_EQ(set.value(0, "USERCODE"), "10001");
    EXPECT_EQ(set.value(0, "email"), "a@b");
    // A field not named, or a row past the last one, gives an empty text rather than failing.
    EXPECT_EQ(set.value(0, "missing"), "");
    EXPECT_EQ(set.value(1, "EMAIL"), "");
}

} // namespace
