// Every statement shape the programs send, run against a fresh stand-in
// database with its seed data: each must run and answer the columns the
// programs read (and, where a program depends on it, the value).
#include "maker/server/MakerDatabase.h"
#include "tests/maker/server/MakerTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using makertest::rangeColumns;

// One checklist entry: statements to run on a fresh database, the fields each answered record set
// must have, and optional checks on the last set's first record.
struct StatementCase {
    // Becomes the test name through the instantiation at the end, so it must be unique and use
    // only identifier characters.
    const char *name;
    std::vector<std::string> setup; // one request run first
    // Only statements that answer rows give a record set; S29 sends four writes and one query and
    // so expects exactly one set.
    std::vector<std::string> request;
    std::vector<std::vector<std::string>> columns; // per record set: fields read
    // Fields of the first record of the last record set: exact value, "*"
    // for any non-empty value, or "re:<pattern>"; "#records" counts them.
    std::vector<std::pair<std::string, std::string>> firstRow = {};
};

// The stored form of "pass1" depends on the database's key: the cases carry
// this mark, which the test replaces.
const std::string kPass1 = "<stored form of pass1>";

// Replaces each occurrence of the mark with db.accountHash("pass1"), searching again from the
// start after every replacement; it is applied to statements and expected values alike, so S2
// passes only if ZOR_ENCRYPT('pass1') answers what accountHash gives.
std::string withStoredForm(std::string text, const maker::MakerDatabase &db)
{
    for (std::size_t at; (at = text.find(kPass1)) != std::string::npos;)
        text.replace(at, kPass1.size(), db.accountHash("pass1"));
    return text;
}
// Reads the user row for login user1 under the column aliases the programs read; S3 sends it as is
// and S5 wraps it as the subquery U.
const std::string kS3 = "Select CUSTOMER_CODE TOKUCD, USER_CODE TANTOUCD, NTV_USER_NAME ID_NAME_KANJ, NTV_DEPT_NAME "
                        "NAME_KANJ, TEL, FAX, USER_CODE CUSTOMERCD, EMAIL from NV_USER_MST@LINK_CHAIN where "
                        "SUBSIDIARY_CODE = 'NJP' AND LOGINID = 'user1'";
// The aliases kS3 gives; S5's list is the same plus TOKUNAME, which comes from its customer
// subquery.
const std::vector<std::string> kS3Columns = {"TOKUCD", "TANTOUCD", "ID_NAME_KANJ", "NAME_KANJ",
                                             "TEL",    "FAX",      "CUSTOMERCD",   "EMAIL"};
// The columns ASSY_AUTH answers; S1 expects status "0" for user1's right password and "1" for a
// wrong one.
const std::vector<std::string> kAuthColumns = {"status", "userCode", "ntvUserName", "ntvDeptName", "ntvCustomerName1",
                                               "TEL",    "FAX",      "EMAIL",       "customerCode"};
// Selects codes whose first three characters are "B1-"; S16 expects none in a fresh database,
// while S17 first inserts B1-SFJ-24000007 so that its update and read find a row.
const std::string kShortCodeCond = "SUBSTR(SINACD, 1, 3) = 'B1-' AND SCATALOG = 'SFJ20-100' AND ERRKBN = '0' AND "
                                   "DELFLG = '0' AND MUKOU = '0'";
// An estimate row with no STATUS given; S11 only counts it, while S13 expects it read back with
// STATUS "2" and its price fields filled.
const std::string kPriceInsert = "INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, CST_CD, KIND, SINACD, SCATALOG, "
                                 "HAKKOUDAY, TOROKUDAY, BAITAI_KBN) VALUES ('BPM24-000001', 0, '10001', '1', "
                                 "'SFJ20-100', 'SFJ20-100', '20240201', '240201120000', 'C')";
// Spelled as the programs read them, in mixed case such as "Uri1", while the first-record checks
// name the same fields in upper case, such as "URI1".
const std::vector<std::string> kPriceColumns = {
    "STATUS",       "ERRMES",   "NUMMIN1",     "NUMMIN7",      "NUMMAX1", "NUMMAX7",  "Uri1",     "Uri7",
    "Sitanka1",     "Sitanka7", "Nouki1",      "Nouki7",       "Siirecd", "NBK_Uri1", "NBK_Uri7", "NBK_Sitanka1",
    "NBK_Sitanka7", "STOK_V3",  "PRICE_BIKOU", "MITUMORI_MES", "NBK_FLG", "IDX",      "ERNO",     "SINANM",
    "SinaCD",       "SCATALOG", "SURYO",       "TANKA",        "NOUKI",   "MC",       "TOKUCD",   "TOKUNAME",
    "CHUBUKA",      "CHUNAME",  "Tel",         "Fax",          "CST_CD"};
// Fields read from KAPA1DRAW rows; S17 and S20 write the row with KBN '941' yet expect "942" when
// they read it back.
const std::vector<std::string> kDrawColumns = {
    "NUMMIN1", "NUMMAX5", "URI1",   "SITANKA5", "NOUKI5", "NBK_URI1",     "NBK_SITANKA5", "SIIRECD", "NBK_FLG",
    "SEQ",     "ERRKBN",  "DELFLG", "MUKOU",    "KBN",    "SEND_TO_DRAW", "KOUSINDAY",    "SINACD",  "KOUSINTIME"};

// Builds one KAPA1DRAW row with five price tiers; tier t gives NUMMIN t, NUMMAX t*10, URI 1000,
// SITANKA 600 and NOUKI 3, so tier 5 is "5, 50, 1000, 600, 3, ", which S20 reads back as NUMMIN5
// "5".
std::string kapa1Insert(const std::string &sinacd)
{
    std::string values;
    for (int tier = 1; tier <= 5; ++tier)
        values += std::to_string(tier) + ", " + std::to_string(tier * 10) + ", 1000, 600, 3, ";
    // The last tier's trailing ", " runs straight into the TOUROKUDAY value.
    return "INSERT INTO ASSYUSER.KAPA1DRAW (KBN, GYOUMKBN, TOKUCD, SINACD, SINANM, SCATALOG, SIIRECD, NUMMIN1, "
           "NUMMAX1, URI1, SITANKA1, NOUKI1, NUMMIN2, NUMMAX2, URI2, SITANKA2, NOUKI2, NUMMIN3, NUMMAX3, URI3, "
           "SITANKA3, NOUKI3, NUMMIN4, NUMMAX4, URI4, SITANKA4, NOUKI4, NUMMIN5, NUMMAX5, URI5, SITANKA5, NOUKI5, "
           "TOUROKUDAY, KOUSINDAY, DELFLG, MUKOU, SEND_TO_DRAW, USER_SINACD, USER_SINANM, DRAW_KIND, CST_CD, BRIXOCD, "
           "BAITAI_KBN) VALUES ('941', '8', 'C00001', '" +
           sinacd + "', 'シャフト', 'SFJ20-100', 'S001', " + values +
           "'20240201', '20240201', '0', '0', '1', 'USR-1', '部品', '2', 10001, 'DC-1', '1')";
}

// Builds a registration for CST_CD 10009 in two forms: with allText it is quoted as '10009' and
// BRIXO_ID is set to '', otherwise it is the bare number and BRIXO_ID is left out; S8 inserts both
// and expects CST_CD = 10009 to hold for both rows.
std::string userReg(bool allText)
{
    std::string answers;
    // Answer q is q % 3, so Q1 to Q12 run '1', '2', '0' and repeat, ending with '0' for Q12.
    for (int q = 1; q <= 12; ++q)
        answers += ", '" + std::to_string(q % 3) + "'";
    // The column list and the VALUES must grow together: allText adds BRIXO_ID to the first and
    // the '' before REGVER to the second.
    return std::string("INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, USERNAME, "
                       "TEL, FAX, EMAIL, ANS_KENGEN, ANS_Q1, ANS_Q2, ANS_Q3, ANS_Q4, ANS_Q5, ANS_Q6, ANS_Q7, ANS_Q8, "
                       "ANS_Q9, ANS_Q10, ANS_Q11, ANS_Q12, ANS_TOKUCD, TOUROKUDAY, ") +
           (allText ? "BRIXO_ID, " : "") + "REGVER) VALUES (" + (allText ? "'10009'" : "10009") +
           ", '1', '01', 'C00009', '新規 株式会社', '設計', '新人 一郎', '03', '03', 'n@example.jp', '0'" + answers +
           ", 'C00009', '20240201', " + (allText ? "'', " : "") + "'200')";
}

// Request 2402-0002 with STATUS '0', received 2024/02/01 09:30; S29 expects these dates back
// through TO_CHAR as "2024/02/01 09:30" and, for NOUKI, "2000/01/01".
const std::string kErList =
    "INSERT INTO BRIXO_ER_LIST (UKE_NO, QUENO, BRIXO_VER, STATUS, IRAI_DAY, REQANS_DAY, TIMELIMIT, IS_NOUKI, NOUKI, "
    "CST_CD, TOKUCD, TOKUNM, BUSHO, TANTOUCD, TANTOUNM, LOGINID, TEL, FAX, EMAIL, BAITAI_KBN, EMAIL2) VALUES "
    "('2402-0002', 'ABCDEF01', '200', '0', TO_DATE('20240201 093000','YYYYMMDD HH24MISS'), TO_DATE('20000101 "
    "000000','YYYYMMDD HH24MISS'), '0', '0', TO_DATE('20000101','YYYYMMDD'), '10001', 'C00001', "
    "'株式会社サンプル機械', '設計部', '10001', '山田 太郎', 'user1', '03', '03', 'a@example.jp', '1', '')";

// Detail row SEQ 12 for request 2402-0002, with a \x01 byte inside BIKOU that S29 expects back
// unchanged.
std::string erDetailInsert()
{
    std::string ranges;
    // Ten values, a minimum and a maximum per range, filling the columns rangeColumns names in the
    // same order: range r gives r*10 and r*10+9, so range 2 gets 20 and 29, and S29 reads R2_MAX
    // as "29".
    for (int r = 1; r <= 5; ++r)
        ranges += ", " + std::to_string(r * 10) + ", " + std::to_string(r * 10 + 9);
    return "INSERT INTO BRIXO_ER_DETAIL (UKE_NO, SEQ, CATALOGCODE, SINANM, " + rangeColumns({"MIN", "MAX"}) +
           ", BIKOU, DRAWNM, USER_PDF, DRAW_ATTRIBUTE, DEF_RANGE_CNT) VALUES ('2402-0002', 12, 'SFJ20-100-X9', "
           "'シャフト 特注'" +
           ranges + ", '備考\x01二行目', '/tmp/d.pdf', '0', 'ATTR', 1)";
}

// Joins list rows matching listWhere with their details still marked DELFLG '0', newest request
// first; detailExtra is spliced after the range columns, so it must be empty or begin with ", ".
std::string erSearch(const std::string &listWhere, const std::string &detailExtra)
{
    // IRAI_DAY, ANS_DAY and REQANS_DAY come back as "YYYY/MM/DD HH24:MI" text and NOUKI as a date
    // only, which is why S36 expects ANS_DAY as "2024/01/12 15:30".
    return "SELECT * FROM (SELECT UKE_NO, ERKANRI_KEY, QUENO, VER, BRIXO_VER, STATUS, TO_CHAR(IRAI_DAY,'YYYY/MM/DD "
           "HH24:MI') IRAI_DAY, TO_CHAR(ANS_DAY,'YYYY/MM/DD HH24:MI') ANS_DAY, TO_CHAR(REQANS_DAY,'YYYY/MM/DD "
           "HH24:MI') REQANS_DAY, TIMELIMIT, IS_NOUKI, TO_CHAR(NOUKI,'YYYY/MM/DD') NOUKI, CST_CD, MC, TOKUCD, TOKUNM, "
           "BUSHO, YAKU, TANTOUCD, TANTOUNM, LOGINID, TEL, FAX, EMAIL, BAITAI_KBN, SERVICEID, FAXFLG, EMAIL2 FROM "
           "BRIXO_ER_LIST WHERE " +
           listWhere + ") H, (SELECT UKE_NO, SEQ, IRAI_MTD, SINACD, CATALOGCODE, SINANM, SIIRECD, " +
           rangeColumns({"MIN", "MAX", "URI", "SIRE", "NOKI", "SDAY", "MEMO"}) + detailExtra +
           ", BIKOU, DRAWNM, USER_PDF, DRAW_KIND, MUKOU, DRAW_ATTRIBUTE, DEF_RANGE_CNT FROM BRIXO_ER_DETAIL WHERE "
           "DELFLG = '0') B WHERE H.UKE_NO = B.UKE_NO ORDER BY H.IRAI_DAY DESC";
}

// An order query over the named table, fixed to customer C00001 and KBN '022' or '032'; filters is
// appended after that condition, so it must be empty or begin with " AND". S42 unions a filtered
// CHUMON20 with an unfiltered CHUMON21.
std::string chumon(const std::string &table, const std::string &filters)
{
    return "SELECT KBN, GYOUMKBN, TOKUCD, NVSNO, LTRIM(CHUNO) CHUNO, SINACD, SCATALOG, SURYO, NVSDAY, KAKUTEINOUKI, "
           "UPDFLG, DAYTIME_IDX FROM " +
           table +
           " WHERE KBN IN ('022', '032') AND SUBSTR(SINACD, 1, 1) <> '%' AND DENKU = '110' AND TOKUCD = "
           "'C00001'" +
           filters;
}

// Not every column erSearch selects, only those the programs read; R1_MIN and R5_MEMO come from
// the range columns.
const std::vector<std::string> kErSearchColumns = {
    "UKE_NO",  "ERKANRI_KEY", "QUENO",     "VER",       "BRIXO_VER",   "STATUS",         "IRAI_DAY",
    "ANS_DAY", "REQANS_DAY",  "TIMELIMIT", "IS_NOUKI",  "NOUKI",       "CST_CD",         "TOKUCD",
    "TOKUNM",  "EMAIL2",      "SEQ",       "SINACD",    "CATALOGCODE", "R1_MIN",         "R5_MEMO",
    "BIKOU",   "DRAWNM",      "USER_PDF",  "DRAW_KIND", "MUKOU",       "DRAW_ATTRIBUTE", "DEF_RANGE_CNT"};

// Every case gets a database of its own, so expected sequence values such as 1, 10, 11 and 12 are
// each sequence's first NEXTVAL there, rows such as request 2401-0001 and login user1 come from
// the seed data, and no case sees another's writes. Statement text keeps the programs' own shapes,
// such as DUAL, @LINK_CHAIN, TO_DATE and SYSDATE, and S14 reads through a lower-case table name.
const StatementCase kCases[] = {
    // Accounts.
    {"S1_assy_auth",
     {},
     {"SELECT ASSY_AUTH('user1', 'pass1')"},
     {kAuthColumns},
     {{"status", "0"},
      {"userCode", "10001"},
      {"ntvCustomerName1", "株式会社サンプル機械"},
      {"customerCode", "C00001"}}},
    {"S1_assy_auth_bad_password", {}, {"SELECT ASSY_AUTH('user1', 'wrong')"}, {kAuthColumns}, {{"status", "1"}}},
    {"S2_zor_encrypt", {}, {"SELECT ZOR_ENCRYPT('pass1') PW From Dual"}, {{"PW"}}, {{"PW", kPass1}}},
    {"S3_S4_user_and_account",
     {},
     {kS3, "SELECT ID FROM NV_ACCOUNT_MST@LINK_CHAIN WHERE ID = (Select USER_CODE from NV_USER_MST@LINK_CHAIN where "
           "SUBSIDIARY_CODE = 'NJP' AND LOGINID = 'user1') AND PASSWORD = '" +
               kPass1 + "'"},
     {kS3Columns, {"ID"}},
     {{"ID", "10001"}}},
    {"S5_S6_login_with_customer",
     {},
     {"Select U.*, C.NTV_CUSTOMER_NAME1 TOKUNAME  FROM (" + kS3 +
          ") U, (Select CUSTOMER_CODE, NTV_CUSTOMER_NAME1 From EC_CUSTOMER_MST@LINK_CHAIN where SUBSIDIARY_CODE = "
          "'NJP') C WHERE U.TOKUCD = C.CUSTOMER_CODE",
      "SELECT ID FROM NV_ACCOUNT_MST@LINK_CHAIN WHERE SUBSIDIARY_CODE = 'NJP' AND ID = (Select USER_CODE from "
      "NV_USER_MST@LINK_CHAIN where SUBSIDIARY_CODE = 'NJP' AND LOGINID = 'user1') AND PASSWORD = '" +
          kPass1 + "'"},
     {{"TOKUCD", "TANTOUCD", "ID_NAME_KANJ", "NAME_KANJ", "TEL", "FAX", "CUSTOMERCD", "EMAIL", "TOKUNAME"}, {"ID"}},
     {{"ID", "10001"}}},
    {"S7_customer",
     {},
     {"Select MC_PLANT_CODE EIGYOCD, NTV_CUSTOMER_NAME1 TOKUNAME, NTV_ORDER_DEPARTMENT CHUBUKA, NTV_ORDER_PERSON "
      "CHUNAME, NTV_DELIVELY_DEPARTMENT NOUBUKA, NTV_DELIVELY_PERSON NOUNAME from EC_CUSTOMER_MST@LINK_CHAIN where "
      "SUBSIDIARY_CODE = 'NJP' AND CUSTOMER_CODE = 'C00001'"},
     {{"EIGYOCD", "TOKUNAME", "CHUBUKA", "CHUNAME", "NOUBUKA", "NOUNAME"}},
     {{"EIGYOCD", "01"}, {"NOUNAME", "鈴木 一郎"}}},
    {"S8_registration_both_forms",
     {userReg(false), userReg(true)},
     {"SELECT count(*) N, sum(CST_CD = 10009) SAME FROM BRIXO_USERREG_TBL"},
     {{"N", "SAME"}},
     {{"N", "2"}, {"SAME", "2"}}},
    // Start-up.
    {"S9_control_row",
     {},
     {"SELECT VANTA_START, EC70_START FROM APCONTROL WHERE ROWNUM = 1"},
     {{"VANTA_START", "EC70_START"}},
     {{"EC70_START", "1"}}},
    {"S10_usage_row",
     {"Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES (10001, '10001', "
      "'user1', '1', '200', '200')"},
     {"SELECT CST_CD, LOGINID, KOUSINTIME FROM BRIXO_USER_UPDATE"},
     {{"CST_CD", "LOGINID"}},
     {{"CST_CD", "10001"}, {"KOUSINTIME", "re:\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"}}},
    // Prices and short codes.
    {"S11_estimate_exists",
     {kPriceInsert},
     {"Select count(*) cnt from BRIXO_CALC_PRICE_TBL Where ERNO = 'BPM24-000001'"},
     {{"cnt"}},
     {{"cnt", "1"}}},
    {"S12_price_sequence", {}, {"Select BRIXO_CALC_PRICE_SEQ.NEXTVAL SEQ From DUAL"}, {{"SEQ"}}, {{"SEQ", "1"}}},
    {"S13_S15_priced_by_the_server",
     {kPriceInsert},
     {"Select * from BRIXO_CALC_PRICE_TBL Where ERNO = 'BPM24-000001' order by IDX"},
     {kPriceColumns},
     {{"STATUS", "2"},
      {"NUMMIN1", "1"},
      {"NUMMAX7", "9999"},
      {"URI1", "re:[1-9]\\d{3}"},
      {"NOUKI7", "re:\\d+"},
      {"SIIRECD", "re:S\\d{3}"},
      {"NBK_FLG", "0"},
      {"STOK_V3", "1,10,10,0,2,0,350,0,0,0"}}},
    {"S14_S15_update_and_lower_case_read",
     {kPriceInsert,
      "UPDATE BRIXO_CALC_PRICE_TBL SET KIND = '2', SINACD = 'B1-SFJ-24000001', SCATALOG = 'ERR-NOPRICE', HAKKOUDAY = "
      "'20240202', STATUS = '0', DELFLG = '0', TOROKUDAY = '240202090000', BAITAI_KBN = 'C' Where ERNO = "
      "'BPM24-000001' AND IDX = 0"},
     {"Select * from brixo_calc_price_tbl Where erno = 'BPM24-000001' order by idx"},
     {kPriceColumns},
     {{"STATUS", "1"}, {"ERRMES", "re:.*ERR-NOPRICE.*"}, {"KIND", "2"}}},
    {"S16_short_code_count",
     {},
     {"Select Count(*) CNT From KAPA1DRAW Where " + kShortCodeCond},
     {{"CNT"}},
     {{"CNT", "0"}}},
    {"S17_S18_reissue_and_read",
     {kapa1Insert("B1-SFJ-24000007"), "Update KAPA1DRAW SET  KOUSINDAY = '20240203', KBN = '941', SEND_TO_DRAW = '1'  "
                                      "where  " +
                                          kShortCodeCond},
     {"Select *  From KAPA1DRAW Where " + kShortCodeCond + " order by SEQ DESC"},
     {kDrawColumns},
     {{"KBN", "942"}, {"KOUSINDAY", "20240203"}, {"ERRKBN", "0"}}},
    {"S19_draw_sequence", {}, {"Select BRIXO_DRAW_SEQ.NEXTVAL SEQ From DUAL"}, {{"SEQ"}}, {{"SEQ", "10"}}},
    {"S20_S21_new_short_code",
     {kapa1Insert("B1-SFJ-24000002")},
     {"Select * from ASSYUSER.KAPA1DRAW Where  TOKUCD = 'C00001' AND SINACD = 'B1-SFJ-24000002' AND DELFLG = '0' AND "
      "MUKOU = '0' ORDER BY SEQ DESC"},
     {kDrawColumns},
     {{"KBN", "942"}, {"NUMMIN5", "5"}, {"NBK_FLG", "0"}, {"CST_CD", "10001"}}},
    // Estimates, orders, add-on designs.
    {"S22_estimate_rows",
     {"INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, CST_CD, MC, TOKUCD, TOKUNAME, CHUBUKA, CHUNAME, TEL, FAX, CHUNO, "
      "KIND, SINACD, SCATALOG, SURYO, HAKKOUDAY, TOROKUDAY, BAITAI_KBN, STOK_CD) VALUES ('BPM24-000003', 0, '10001', "
      "'01', 'C00001', '株式会社サンプル機械', '設計部', '山田 太郎', '03', '03', 'PO-1', '1', 'SFJ20-100', "
      "'SFJ20-100', 12, '20240201', '240201100000', 'C', 'A')"},
     {"Select * from BRIXO_CALC_PRICE_TBL Where ERNO = 'BPM24-000003' order by IDX"},
     {kPriceColumns},
     {{"STATUS", "2"}, {"TANKA", "re:[1-9]\\d+"}, {"SURYO", "12"}, {"SINANM", "部品 SFJ20"}}},
    {"S23_order_sequence", {}, {"Select BRIXO_ORDER_SEQ.NEXTVAL SEQ From DUAL"}, {{"SEQ"}}, {{"SEQ", "1"}}},
    {"S24_order_rows",
     {"INSERT INTO BRIXO_ORDER_TBL (SEQ, IDX, CST_CD, MC, TOKUCD, TOKUNAME, CHUBUKA, CHUNAME, TEL, FAX, CHUNO, SINACD, "
      "SURYO, TOUROKUDAY, KOUSINTIME, STOK_CD) VALUES (1, 0, '10001', '01', 'C00001', 'サンプル', '設計部', '山田', "
      "'03', '03', 'PO-1', 'SFJ20-100', 5, '20240201', SYSDATE, 'A')"},
     {"SELECT SEQ, KOUSINTIME FROM BRIXO_ORDER_TBL WHERE SEQ = 1"},
     {{"SEQ", "KOUSINTIME"}},
     {{"KOUSINTIME", "re:\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"}}},
    {"S25_add_on_designs",
     {},
     {"SELECT H.PARTSID, TO_CHAR(H.REGISTRATIONDATE, 'YYMMDDHH24MISS') REGISTRATIONDATE, H.SINACD, H.CATALOGCODE, "
      "D.SINANM, D.SCATALOG, A.MEMO, A.USER_SINACD, A.USER_SINANM, A.DRAWING_CHECK, A.DESIGN, A.DRAFTING, "
      "A.COMPANY_NAME, A.DRAW_PART_NO, A.AMOUNT FROM (SELECT * FROM QEXWEB.TB_CABINET WHERE CST_CD = '10001' AND "
      "SUBSTR(SINACD, 1, 3) = 'K1-' AND REGISTRATIONDATE >= SYSDATE - 12) H, (SELECT SINACD, SINANM, SCATALOG FROM "
      "KAPA1DRAW WHERE BAITAI_KBN = '1' AND CST_CD = '10001' AND INSTR(SCATALOG, 'SFJ20-100') = 1) D, (SELECT * FROM "
      "QEXWEB.TB_CABINET_DRAWATTRIBUTE) A  WHERE H.SESSIONID = A.SESSIONID AND H.SINACD = D.SINACD ORDER BY "
      "REGISTRATIONDATE DESC"},
     {{"PARTSID", "REGISTRATIONDATE", "SINACD", "CATALOGCODE", "SINANM", "SCATALOG", "MEMO", "USER_SINACD",
       "USER_SINANM", "DRAWING_CHECK", "DESIGN", "DRAFTING", "COMPANY_NAME", "DRAW_PART_NO", "AMOUNT"}},
     {{"PARTSID", "P0001"}, {"REGISTRATIONDATE", "re:\\d{12}"}, {"AMOUNT", "5"}}},
    // Price window.
    {"S26_price_function_ini",
     {},
     {"select brixo_calcprice_pkg.brixopcalc('SFJ20-100', 'SFJ20-100', 0, 'INI') Result From dual"},
     {{"Result"}},
     {{"Result", "re:R1_URI=\\d+\\r\\nR1_NOUKI=\\d+"}}},
    {"S26_price_function_txt",
     {},
     {"select brixo_calcprice_pkg.brixopcalc('SFJ20-100', 'SFJ20-100', 0, 'TXT') Result From dual"},
     {{"Result"}},
     {{"Result", "re:[\\s\\S]*作成日時[\\s\\S]*"}}},
    // Special orders.
    {"S27_list_sequence", {}, {"Select BRIXO_ER_LIST_SEQ.NEXTVAL SEQ from DUAL"}, {{"SEQ"}}, {{"SEQ", "11"}}},
    {"S28_detail_sequence", {}, {"Select BRIXO_ER_DETAIL_SEQ.NEXTVAL SEQ from DUAL"}, {{"SEQ"}}, {{"SEQ", "12"}}},
    {"S29_to_S33_new_request",
     {kErList},
     {"UPDATE BRIXO_ER_DETAIL SET DELFLG = '1' WHERE UKE_NO = '2402-0002' AND DELFLG = '0'", erDetailInsert(),
      "INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES ('2402-0002', 'user1', 0, "
      "'新規見積依頼', '20240201')",
      "UPDATE BRIXO_ER_LIST SET STATUS = '1' WHERE UKE_NO = '2402-0002'",
      erSearch("UKE_NO = '2402-0002'", ", " + rangeColumns({"LIMIT"}) + ", NVR_MEMO")},
     {kErSearchColumns},
     {{"STATUS", "1"},
      {"IRAI_DAY", "2024/02/01 09:30"},
      {"NOUKI", "2000/01/01"},
      {"R2_MAX", "29"},
      {"BIKOU", "備考\x01二行目"}}},
    {"S34_change_of_conditions",
     {},
     {"UPDATE BRIXO_ER_DETAIL SET " +
          [] {
              // Builds "R1_MIN = 1, R1_MAX = 2, R2_MIN = 2, R2_MAX = 4, ... R5_MAX = 10, "; the
              // trailing ", " runs straight into the BIKOU assignment.
              std::string set;
              for (int r = 1; r <= 5; ++r)
                  set += "R" + std::to_string(r) + "_MIN = " + std::to_string(r) + ", R" + std::to_string(r) +
                         "_MAX = " + std::to_string(r * 2) + ", ";
              return set;
          }() +
          "BIKOU = '変更' WHERE SEQ = 1 AND DELFLG = '0'",
      "UPDATE BRIXO_ER_LIST SET IRAI_DAY = TO_DATE('20240205 101010','YYYYMMDD HH24MISS'), BRIXO_VER = '201', VER = "
      "1, STATUS = '3', BATFLG = '0', ANS_DAY = TO_DATE('20000101 000000','YYYYMMDD HH24MISS'), REQANS_DAY = "
      "TO_DATE('20240210 000000','YYYYMMDD HH24MISS'), TIMELIMIT = '1', IS_NOUKI = '0', NOUKI = "
      "TO_DATE('20000101','YYYYMMDD'), EMAIL2 = '' WHERE UKE_NO = '2401-0001'",
      "SELECT STATUS, VER, TO_CHAR(ANS_DAY,'YYYY/MM/DD HH24:MI') ANS_DAY FROM BRIXO_ER_LIST WHERE UKE_NO = "
      "'2401-0001'"},
     {{"STATUS", "VER", "ANS_DAY"}},
     {{"STATUS", "3"}, {"VER", "1"}, {"ANS_DAY", "2000/01/01 00:00"}}},
    {"S35_revision_history",
     {},
     {"SELECT TO_CHAR(KOUSINTIME,'YY/MM/DD HH24:MI'), LOGINID, VER, REVISION FROM BRIXO_ER_REV WHERE UKE_NO = "
      "'2401-0001' ORDER BY SEQ DESC"},
     {{"LOGINID", "VER", "REVISION"}},
     {{"TO_CHAR(KOUSINTIME,'YY/MM/DD HH24:MI')", "24/01/10 10:00"}, {"REVISION", "見積依頼"}}},
    {"S36_list_search",
     {},
     {erSearch("STATUS <> '0' AND DELFLG = '0' AND IRAI_DAY BETWEEN TO_DATE('2024/01/01','YYYY/MM/DD') AND "
               "TO_DATE('2024/01/31 235959','YYYY/MM/DD HH24MISS') AND TANTOUCD = '10001' AND LOGINID = 'user1' AND "
               "TOKUCD = 'C00001' AND QUENO LIKE '0A1B%' AND ERKANRI_KEY LIKE 'ER24%' AND STATUS IN ('1', '2', '4', "
               "'6', '7', '8', '9')",
               "")},
     {kErSearchColumns},
     {{"UKE_NO", "2401-0001"}, {"ANS_DAY", "2024/01/12 15:30"}, {"R1_URI", "4800"}}},
    {"S36_case_sensitive_like",
     {},
     {erSearch("STATUS <> '0' AND QUENO LIKE '0a1b%'", "")},
     {kErSearchColumns},
     {{"#records", "0"}}},
    {"S37_load_one",
     {},
     {erSearch("UKE_NO = '2401-0001'", ", " + rangeColumns({"LIMIT"}) + ", NVR_MEMO")},
     {kErSearchColumns},
     {{"NVR_MEMO", "製作可能です"}, {"R1_LIMIT", ""}}},
    {"S38_single_updates",
     {},
     {"UPDATE BRIXO_ER_LIST SET STATUS = '8', BATFLG = '0' WHERE UKE_NO = '2401-0001'",
      "UPDATE BRIXO_ER_LIST SET DELFLG = '1', BATFLG = '0' WHERE UKE_NO = '2401-0001'",
      "UPDATE BRIXO_ER_LIST SET STATUS = 'A' WHERE UKE_NO = '2401-0001'",
      "UPDATE BRIXO_ER_DETAIL SET USER_MEMO = 'メモ' WHERE SEQ = 1",
      "UPDATE BRIXO_ER_DETAIL SET USER_MEMO = 'メモ2' WHERE UKE_NO = '2401-0001' AND DELFLG = '0'",
      "SELECT L.STATUS, L.DELFLG, D.USER_MEMO FROM BRIXO_ER_LIST L, BRIXO_ER_DETAIL D WHERE L.UKE_NO = D.UKE_NO"},
     {{"STATUS", "DELFLG", "USER_MEMO"}},
     {{"STATUS", "A"}, {"DELFLG", "1"}, {"USER_MEMO", "メモ2"}}},
    {"S39_admin_print",
     {},
     {"SELECT E.SINACD, D.CATALOGCODE FROM (SELECT ERKANRI_KEY, CatalogNo, SINACD FROM ERBUHIN WHERE ERKANRI_KEY = "
      "'ER24010001' AND DELFLG = '0') E, (SELECT UKE_NO, CATALOGCODE, 'ER24010001' ERKANRI_KEY FROM BRIXO_ER_DETAIL "
      "WHERE UKE_NO = (SELECT UKE_NO FROM BRIXO_ER_LIST WHERE ERKANRI_KEY = 'ER24010001')) D WHERE E.ERKANRI_KEY = "
      "D.ERKANRI_KEY",
      "SELECT DRAW_ATTRIBUTE FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2401-0001' AND DELFLG = '0'"},
     {{"SINACD", "CATALOGCODE"}, {"DRAW_ATTRIBUTE"}}},
    {"S40_request_drawing",
     {},
     {"SELECT DRAW_KIND, DRAWDATA FROM BRIXO_ER_DETAIL WHERE SEQ = 1"},
     {{"DRAW_KIND", "DRAWDATA"}},
     {{"DRAW_KIND", "2"}, {"DRAWDATA", ""}}},
    {"S41_drawing_header",
     {},
     {"SELECT SEQH FROM BRIXO_DRAWH WHERE SINACD = 'T1-SFJ-240001'"},
     {{"SEQH"}},
     {{"SEQH", "1"}}},
    // Order history and saved-code check.
    {"S42_order_history",
     {},
     {"SELECT * FROM (" +
      chumon("CHUMON20",
             " AND LTRIM(CHUNO) LIKE 'PO%' AND SINACD LIKE '%' AND DAYTIME_IDX >='20240101000000' AND "
             "DAYTIME_IDX <='20241231235959' AND KAKUTEINOUKI >= '20240101' AND KAKUTEINOUKI <= '20241231' ") +
      " UNION ALL " + chumon("CHUMON21", "") + ") ORDER BY NVSDAY DESC, NVSNO DESC"},
     {{"KBN", "GYOUMKBN", "TOKUCD", "NVSNO", "CHUNO", "SINACD", "SCATALOG", "SURYO", "NVSDAY", "KAKUTEINOUKI", "UPDFLG",
       "DAYTIME_IDX"}},
     {{"NVSNO", "N2400102"}, {"CHUNO", "PO-1002"}}},
    {"S43_saved_code_check",
     {},
     {"Select * from kapa1draw where KBN = '942' and ERRKBN = '0' and delflg = '0' and mukou = '0' and sinacd = "
      "'K1-SFJ-000001' Order by Kousintime Desc"},
     {kDrawColumns},
     {{"SINACD", "K1-SFJ-000001"}}},
};

// Each StatementCase from kCases is one parameter.
class StatementChecklist : public ::testing::TestWithParam<StatementCase> {};

// Runs the setup, then the request with the mark replaced, checks each record set for its fields,
// and then compares the first record of the last set.
TEST_P(StatementChecklist, RunsAndAnswersTheFieldsRead)
{
    const StatementCase &c = GetParam();
    // In memory, so each case starts from the seed data alone.
    maker::MakerDatabase db(":memory:");
    // The setup request's record sets are discarded; only the checked request's sets are compared.
    if (!c.setup.empty())
        makertest::run(db, c.setup);
    std::vector<std::string> request;
    // The replacement needs the database, since the stored form depends on its key.
    for (const std::string &statement : c.request)
        request.push_back(withStoredForm(statement, db));
    const std::vector<maker::RecordSet> sets = makertest::run(db, request);
    // A count mismatch stops the case before the loop below could index c.columns past its end.
    ASSERT_EQ(sets.size(), c.columns.size());
    for (std::size_t s = 0; s < sets.size(); ++s) {
        // fieldIndex answers a negative value for a missing field; fields not listed may still be
        // present.
        for (const std::string &field : c.columns[s])
            EXPECT_GE(makertest::fieldIndex(sets[s], field), 0) << "record set " << s << " lacks " << field;
    }
    // A case with no first-record checks, such as S39, passes on the column checks alone.
    if (c.firstRow.empty())
        return;
    // "#records" counts only when it is the first entry. The first element of a record set is
    // taken as its header, so the record count is size() - 1; S36_case_sensitive_like expects "0",
    // a set holding only its header.
    if (c.firstRow[0].first == "#records") {
        EXPECT_EQ(std::to_string(sets.back().size() - 1), c.firstRow[0].second);
        return;
    }
    // At least two elements are needed: the header and one record.
    ASSERT_GE(sets.back().size(), 2u) << "no record";
    for (const auto &[field, pattern] : c.firstRow) {
        // Expected values also get the mark replaced, which is how S2 compares PW with the stored
        // form.
        const std::string expected = withStoredForm(pattern, db);
        const std::string got = makertest::value(sets.back(), field);
        // rfind at position 0 tests only for the "re:" prefix; std::regex_match must cover the
        // whole value, so "re:[1-9]\d{3}" accepts exactly four digits with no leading 0.
        if (expected == "*")
            EXPECT_FALSE(got.empty()) << field;
        else if (expected.rfind("re:", 0) == 0)
            EXPECT_TRUE(std::regex_match(got, std::regex(expected.substr(3)))) << field << " = " << got;
        else
            EXPECT_EQ(got, expected) << field;
    }
}

// Names the generated tests after each case's name field.
INSTANTIATE_TEST_SUITE_P(Parts, StatementChecklist, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
