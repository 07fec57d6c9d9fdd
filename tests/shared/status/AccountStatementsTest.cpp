/*
 * Checks the SQL text the account statements build and how account lookups use a scripted remote
 * session. Each text value goes in as a literal with its single quotes doubled, so a quote in the
 * input never ends the literal; the registration insert sends the customer number as a bare
 * integer, while the wizard's member row quotes it like every other value. LookupAccount runs
 * against FakeRemoteSql, whose queued answers play the server: on the ec70 path one authentication
 * request answers everything, otherwise a password request comes first and a user and an account
 * statement follow together. Refusing answers on either path must give no record.
 */
#include "shared/sql/RemoteSql.h"
#include "shared/status/AccountStatements.h"
#include "tests/shared/sql/FakeRemoteSql.h"
#include "tests/support/RecordSets.h"

#include <gtest/gtest.h>

namespace {

TEST(AccountStatements, TextsAreQuotedLiterals)
{
    // Each quote is doubled: a'b becomes 'a''b', and the OR '1'='1' text stays inside one literal.
    EXPECT_EQ(account::AssyAuth("a'b", "p'w"), "SELECT ASSY_AUTH('a''b', 'p''w')");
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
    // CST_CD goes out unquoted as 10001, the member type as '1', the date as yyyyMMdd '20240309'
    // and the version 1900 as '1.90'.
    EXPECT_EQ(account::UserRegistration(row),
              "INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, USERNAME, TEL, "
              "FAX, EMAIL, ANS_KENGEN, ANS_Q1, ANS_Q2, ANS_Q3, ANS_Q4, ANS_Q5, ANS_Q6, ANS_Q7, ANS_Q8, ANS_Q9, "
              "ANS_Q10, ANS_Q11, ANS_Q12, ANS_TOKUCD, TOUROKUDAY, REGVER) VALUES (10001, '1', '01', '123456', "
              "'O''Brien 工業', '設計部', '山田', '03', '04', 'a@b', '0', '0', '0', '0', '0', '0', '0', '0', '0', "
              "'0', '0', '0', '1', '000000', '20240309', '1.90')");

    // A customer number that is no number goes in as 0, never as text.
    for (const char *bad : {"1; DROP TABLE X", "", "12a", "'1'"}) {
        // Any text that is not a whole number, the empty one included, gives 0 in place of the
        // customer number.
        row.CustomerNo = bad;
        EXPECT_TRUE(account::UserRegistration(row).contains("VALUES (0, '1',")) << bad;
    }
    // 1905 is written '1.905', while 1900 gave '1.90': the version appears in thousandths, keeping
    // two decimals when the last digit is zero.
    row.VersionNo = 1905;
    EXPECT_TRUE(account::UserRegistration(row).endsWith("'1.905')"));
}

// The wizard's row: every value a text literal in the column order, the
// answers where their questions stand, BRIXO_ID empty.
TEST(AccountStatements, TheWizardsRowQuotesEveryValue)
{
    account::MemberRow row;
    row.CustomerNo = "10001";
    row.MemberType = 0;
    row.MC = "01";
    row.CustomerCode = "";
    row.TokuName = "O'Brien 工業";
    row.BukaName = "設計部";
    row.TantouName = "山田";
    row.Tel = "03";
    row.Fax = "04";
    row.EMail = "a@b";
    row.Q1 = 3;
    row.Q2 = 2;
    row.Q6 = 1;
    row.Q7 = 4;
    row.Q12 = false;
    row.TypedCustomerCode = "654321";
    row.Day = QDate(2026, 3, 4);
    row.VersionNo = 1900;
    // Q1 3, Q2 2, Q6 1 and Q7 4 land in ANS_Q1, ANS_Q2, ANS_Q6 and ANS_Q7; unanswered questions,
    // ANS_KENGEN and a false Q12 are '0'.
    EXPECT_EQ(account::MemberRegistration(row),
              "INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, USERNAME, TEL, "
              "FAX, EMAIL, ANS_KENGEN, ANS_Q1, ANS_Q2, ANS_Q3, ANS_Q4, ANS_Q5, ANS_Q6, ANS_Q7, ANS_Q8, ANS_Q9, "
              "ANS_Q10, ANS_Q11, ANS_Q12, ANS_TOKUCD, TOUROKUDAY, BRIXO_ID, REGVER) VALUES ('10001', '0', '01', '', "
              "'O''Brien 工業', '設計部', '山田', '03', '04', 'a@b', '0', '3', '2', '0', '0', '0', '1', '4', '0', "
              "'0', '0', '0', '0', '654321', '20260304', '', '1.90')");
    // A customer number is a text like the rest: nothing in it leaves the literal.
    row.CustomerNo = "1'); DROP TABLE X; --";
    // A true Q12 is written '1', the last answer before the typed customer code.
    row.Q12 = true;
    row.VersionNo = 1905;
    const QString sql = account::MemberRegistration(row);
    EXPECT_TRUE(sql.contains("VALUES ('1''); DROP TABLE X; --', '0',")) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith("'1', '654321', '20260304', '', '1.905')")) << sql.toStdString();
}

TEST(SqlRecordSet, FieldsMatchWithoutRegardToCase)
{
    // A lookup matches the field name in any case; a missing field or a row past the end gives an
    // empty text.
    TSqlRecordSet set{{"userCode", "EMAIL"}, {{"10001", "a@b"}}};
    EXPECT_EQ(set.value(0, "USERCODE"), "10001");
    EXPECT_EQ(set.value(0, "email"), "a@b");
    EXPECT_EQ(set.value(0, "missing"), "");
    EXPECT_EQ(set.value(1, "EMAIL"), "");
}

} // namespace

namespace {

// The authentication record starts with status and ends with userCode; the user record ends with
// CUSTOMERCD and TANTOUCD.
const QStringList kAuthFields{"status", "customerCode", "ntvCustomerName1", "ntvUserName", "ntvDeptName", "TEL",
                              "FAX",    "EMAIL",        "userCode"};
const QStringList kUserFields{"TOKUCD", "TOKUNAME", "ID_NAME_KANJ", "NAME_KANJ", "TEL",
                              "FAX",    "EMAIL",    "CUSTOMERCD",   "TANTOUCD"};
// Values shared by both answers, in the order of the fields after status, so U9 lands in userCode.
const QStringList kValues{"C01", "会社", "担当", "部署", "03-1", "03-2", "a@b.jp", "U9"};

struct Lookup {
    const char *name;
    account::AccountLookup kind;
    bool ec70;
};

class AccountLookups : public ::testing::TestWithParam<Lookup> {};

TEST_P(AccountLookups, SendTheirStatementsAndReadTheRecord)
{
    const Lookup &c = GetParam();
    FakeRemoteSql sql;
    if (c.ec70) {
        // A status of 0 followed by the values makes one accepted authentication row.
        sql.answers.push_back({RecordSet(kAuthFields, {QStringList{"0"} + kValues})});
    } else {
        // The first answer is the stored password, whose quote must come back doubled in the
        // account statement; the second holds the user record and the account ID, one record set
        // per statement.
        sql.answers.push_back({RecordSet({"PW"}, {{"S'P"}})});
        sql.answers.push_back(
            {RecordSet(kUserFields, {QStringList{"C01", "会社", "担当", "部署", "03-1", "03-2", "a@b.jp", "N7", "U9"}}),
             RecordSet({"ID"}, {{"U9"}})});
    }
    const auto r = account::LookupAccount(sql, c.kind, c.ec70, "u'1", "pw");
    ASSERT_TRUE(r);
    const bool profile = c.kind == account::AccountLookup::Profile;
    EXPECT_EQ(r->CustomerCode, "C01");
    EXPECT_EQ(r->CompanyName, profile ? "会社" : ""); // the login takes the company from the customer record
    EXPECT_EQ(r->UserName, "担当");
    EXPECT_EQ(r->DeptName, "部署");
    EXPECT_EQ(r->Tel, "03-1");
    EXPECT_EQ(r->Fax, "03-2");
    EXPECT_EQ(r->EMail, "a@b.jp");
    // On the ec70 path the customer number comes from userCode; otherwise it comes from
    // CUSTOMERCD, which holds N7 here.
    EXPECT_EQ(r->CustomerNo, c.ec70 ? "U9" : "N7");
    EXPECT_EQ(r->UserCode, "U9");
    // Only the profile lookup asks for the company name field in the first record set of its last
    // request.
    EXPECT_EQ(sql.asked.back()[0].contains(c.ec70 ? "ntvCustomerName1" : "TOKUNAME"), profile);

    if (c.ec70) {
        EXPECT_EQ(sql.requests, (std::vector<QStringList>{{account::AssyAuth("u'1", "pw")}}));
    } else if (profile) {
        // requests.back() is the second request, and its password literal is the one from the
        // first answer.
        EXPECT_EQ(sql.requests.back(),
                  (QStringList{account::UserWithCustomer("u'1"), account::SubsidiaryAccount("u'1", "S'P")}));
    } else {
        EXPECT_EQ(sql.requests.back(), (QStringList{account::UserMaster("u'1"), account::Account("u'1", "S'P")}));
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, AccountLookups,
                         ::testing::Values(Lookup{"Login", account::AccountLookup::Login, false},
                                           Lookup{"LoginEc70", account::AccountLookup::Login, true},
                                           Lookup{"Profile", account::AccountLookup::Profile, false},
                                           Lookup{"ProfileEc70", account::AccountLookup::Profile, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct Refusal {
    const char *name;
    bool ec70;
    std::deque<std::vector<TSqlRecordSet>> answers;
};

class AccountRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(AccountRefusals, GiveNoRecord)
{
    // Each refusal runs for both lookups, each with a fresh session holding its own copy of the
    // answers.
    for (auto kind : {account::AccountLookup::Login, account::AccountLookup::Profile}) {
        FakeRemoteSql sql;
        sql.answers = GetParam().answers;
        EXPECT_FALSE(account::LookupAccount(sql, kind, GetParam().ec70, "u1", "pw"));
    }
}

// A stored password and a complete user row, reused by the refusals that fail at the account step.
const TSqlRecordSet kPw = RecordSet({"PW"}, {{"S"}});
const TSqlRecordSet kUser = RecordSet(kUserFields, {kValues + QStringList{"U9"}});

// The ec70 refusals have a status other than 0, two rows or no row; the others fail on a missing
// password, no account, two accounts or an account without a user row.
INSTANTIATE_TEST_SUITE_P(
    Answers, AccountRefusals,
    ::testing::Values(
        Refusal{"StatusNotZero", true, {{RecordSet(kAuthFields, {QStringList{"1"} + kValues})}}},
        Refusal{"TwoAuthRows", true, {{RecordSet(kAuthFields, {QStringList{"0"} + kValues, QStringList{"0"} + kValues})}}},
        Refusal{"NoAuthRow", true, {{RecordSet(kAuthFields, {})}}}, Refusal{"NoStoredPassword", false, {{RecordSet({"PW"}, {})}}},
        Refusal{"NoAccount", false, {{kPw}, {kUser, RecordSet({"ID"}, {})}}},
        Refusal{"TwoAccounts", false, {{kPw}, {kUser, RecordSet({"ID"}, {{"U9"}, {"U9"}})}}},
        Refusal{"AccountWithoutUser", false, {{kPw}, {RecordSet(kUserFields, {}), RecordSet({"ID"}, {{"U9"}})}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
