// The guard rails of the stand-in's database: one transaction per request,
// the authorizer, the wire form of values, the time limit, uploads and the
// administration command.
#include "maker/server/AdminCommand.h"
#include "maker/server/MakerDatabase.h"
#include "maker/server/OracleDate.h"
#include "remdb/Base64.h"
#include "tests/maker/server/MakerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

namespace {

using makertest::run;
using makertest::runFailing;
using makertest::value;

// A write the programs make, run before a statement that must fail.
const char *const kUsageRow = "Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) "
                              "VALUES (9, '9', 'user9', '1', '200', '200')";

// Fixture over a fresh seeded in-memory database. count() reads with queryTrusted, which can read
// tables such as sqlite_master that client statements are refused.
class MakerDb : public ::testing::Test {
protected:
    std::string count(const std::string &table) { return db.queryTrusted("SELECT count(*) FROM " + table).at(0).at(0); }

    maker::MakerDatabase db{":memory:"};
};

// A request of three statements fails at the third. The message names that statement's position
// and the bad column. The first insert and the sequence step taken by the second statement are
// both undone.
TEST_F(MakerDb, AFailingStatementRollsBackTheWholeRequest)
{
    const std::string before = count("BRIXO_USER_UPDATE");
    const std::string seqBefore = db.queryTrusted("SELECT value FROM sequences WHERE name = 'BRIXO_ORDER_SEQ'")[0][0];
    const std::string msg = runFailing(
        db,
        {"Insert into BRIXO_USER_UPDATE (CST_CD, TANTOUID, LOGINID, MEMBERTYPE, SYSVER, EXEVER) VALUES (1, 'a', "
         "'b', '1', '2', '3')",
         "Select BRIXO_ORDER_SEQ.NEXTVAL SEQ From DUAL", "INSERT INTO BRIXO_USER_UPDATE (NO_SUCH_COLUMN) VALUES (1)"});
    EXPECT_NE(msg.find("statement 3"), std::string::npos) << msg;
    EXPECT_NE(msg.find("NO_SUCH_COLUMN"), std::string::npos) << msg;
    EXPECT_EQ(count("BRIXO_USER_UPDATE"), before);
    EXPECT_EQ(db.queryTrusted("SELECT value FROM sequences WHERE name = 'BRIXO_ORDER_SEQ'")[0][0], seqBefore);
    // The connection is usable again at once.
    EXPECT_EQ(run(db, {"SELECT 1 X FROM DUAL"}).size(), 1u);
}

// One refused client statement and a fragment that its error message must contain.
struct Refusal {
    const char *name;
    const char *sql;
    const char *message;
};

class Refusals : public MakerDb, public ::testing::WithParamInterface<Refusal> {};

// Each refused statement runs after kUsageRow in the same request, so an empty BRIXO_USER_UPDATE
// shows that the whole request was rolled back. The other counts and the password check show that
// no other table was touched.
TEST_P(Refusals, AreRefusedWithAClearTextAndChangeNothing)
{
    // sqlite_master has one row per schema object, so any CREATE or DROP that got through would
    // change this count.
    const std::string tables = count("sqlite_master");
    const std::string msg = runFailing(db, {kUsageRow, GetParam().sql});
    EXPECT_NE(msg.find(GetParam().message), std::string::npos) << msg;
    EXPECT_EQ(count("BRIXO_USER_UPDATE"), "0");
    EXPECT_EQ(count("APCONTROL"), "1");
    EXPECT_EQ(count("sqlite_master"), tables);
    EXPECT_EQ(count("NV_USER_MST"), "4");
    EXPECT_EQ(count("BRIXO_ER_LIST"), "10");
    EXPECT_EQ(db.queryTrusted("SELECT PASSWORD FROM NV_ACCOUNT_MST WHERE ID = '10001'").at(0).at(0),
              db.accountHash("pass1"));
}

// The refusals cover statement kinds the authorizer blocks, internal tables, several statements in
// one, unknown sequences, bad dates and writes to tables clients may not change. They also cover
// every shown way of returning the password column: *, a named column, a view and a subquery. The
// @LINK_CHAIN suffix on a table name is accepted and then refused like the plain name.
INSTANTIATE_TEST_SUITE_P(
    Authorizer, Refusals,
    ::testing::Values(
        Refusal{"attach", "ATTACH DATABASE '/tmp/other.db' AS other", "ATTACH and DETACH are not allowed"},
        Refusal{"pragma", "PRAGMA case_sensitive_like = OFF", "PRAGMA is not allowed"},
        Refusal{"pragma_function", "SELECT * FROM pragma_table_info('DUAL')", "not allowed"},
        Refusal{"drop", "DROP TABLE APCONTROL", "changes to the schema are not allowed"},
        Refusal{"create", "CREATE TABLE X (A)", "changes to the schema are not allowed"},
        Refusal{"create_temp", "CREATE TEMP TABLE X (A)", "changes to the schema are not allowed"},
        Refusal{"alter", "ALTER TABLE APCONTROL ADD COLUMN X", "changes to the schema are not allowed"},
        Refusal{"schema_table", "SELECT * FROM sqlite_master", "sqlite_master is not open to clients"},
        Refusal{"sequences_table", "UPDATE sequences SET value = 0", "sequences is not open to clients"},
        Refusal{"unknown_table", "SELECT * FROM NO_SUCH_TABLE", "no such table: NO_SUCH_TABLE"},
        Refusal{"commit", "COMMIT", "transaction control is not allowed"},
        Refusal{"two_statements", "SELECT 1 FROM DUAL; DROP TABLE APCONTROL", "more than one statement"},
        Refusal{"unknown_sequence", "Select NO_SUCH_SEQ.NEXTVAL SEQ From DUAL", "sequence NO_SUCH_SEQ does not exist"},
        Refusal{"bad_to_date", "SELECT TO_DATE('2024-13-01', 'YYYY-MM-DD') D FROM DUAL", "TO_DATE: '2024-13-01'"},
        // Only the writes the programs make are open to clients.
        Refusal{"account_insert", "INSERT INTO NV_ACCOUNT_MST@LINK_CHAIN VALUES ('NJP', '10001', 'x')",
                "clients may not insert into the table NV_ACCOUNT_MST"},
        Refusal{"account_update", "UPDATE NV_ACCOUNT_MST SET PASSWORD = 'x' WHERE ID = '10001'",
                "clients may not update the table NV_ACCOUNT_MST"},
        Refusal{"account_delete", "DELETE FROM NV_ACCOUNT_MST", "clients may not delete from the table NV_ACCOUNT_MST"},
        Refusal{"user_insert", "INSERT INTO NV_USER_MST (SUBSIDIARY_CODE, LOGINID) VALUES ('NJP', 'intruder')",
                "clients may not insert into the table NV_USER_MST"},
        Refusal{"control_update", "UPDATE APCONTROL SET EC70_START = '0'",
                "clients may not update the table APCONTROL"},
        Refusal{"open_table_delete", "DELETE FROM BRIXO_ER_LIST",
                "clients may not delete from the table BRIXO_ER_LIST"},
        // The account table's password is compared in conditions only
        // (the programs' account checks, in StatementChecklist), never
        // handed out, however a statement names it.
        Refusal{"password_star", "SELECT * FROM NV_ACCOUNT_MST@LINK_CHAIN",
                "the password column of NV_ACCOUNT_MST is not handed out"},
        Refusal{"password_named", "SELECT ID, PASSWORD P FROM NV_ACCOUNT_MST WHERE ID = '10001'",
                "the password column of NV_ACCOUNT_MST is not handed out"},
        Refusal{"password_through_view", "SELECT LOGINID, PASSWORD FROM ASSY_AUTH_V",
                "the password column of NV_ACCOUNT_MST is not handed out"},
        Refusal{"password_through_subquery",
                "SELECT X.* FROM (SELECT U.LOGINID, A.* FROM NV_USER_MST U, NV_ACCOUNT_MST A WHERE A.ID = "
                "U.USER_CODE) X",
                "the password column of NV_ACCOUNT_MST is not handed out"},
        // One value cannot hold the database for long.
        Refusal{"huge_value", "SELECT randomblob(1000000000) B FROM DUAL",
                "a value is larger than the limit of 67108864 bytes"}),
    [](const auto &info) { return std::string(info.param.name); });

// Values go back as text. Whole reals lose their .0, NULL becomes empty, a large real uses
// exponent form, blobs are Base64, and dates come out as YYYY/MM/DD HH24:MI:SS.
TEST_F(MakerDb, ValuesTakeTheirWireForm)
{
    run(db, {"UPDATE BRIXO_ER_DETAIL SET DRAWDATA = X'00FF10', R1_URI = 100.0, R1_SIRE = NULL WHERE SEQ = 1"});
    const auto sets = run(db, {"SELECT R1_URI, R1_SIRE, 2.5 HALF, 100.0 WHOLE, 1e20 BIG, DRAWDATA, ANS_DAY, "
                               "BRIXO_ER_DETAIL.UKE_NO FROM BRIXO_ER_DETAIL, BRIXO_ER_LIST WHERE SEQ = 1"});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(value(sets[0], "R1_URI"), "100");
    EXPECT_EQ(value(sets[0], "R1_SIRE"), "");
    EXPECT_EQ(value(sets[0], "HALF"), "2.5");
    EXPECT_EQ(value(sets[0], "WHOLE"), "100");
    EXPECT_EQ(value(sets[0], "BIG"), "1e+20");
    EXPECT_EQ(value(sets[0], "DRAWDATA"), remdb::base64Encode(std::string("\0\xFF\x10", 3)));
    EXPECT_EQ(value(sets[0], "ANS_DAY"), "2024/01/12 15:30:00");
}

TEST_F(MakerDb, SysdateMinusTwelveKeepsTheLastTwelveDays)
{
    const double now = maker::julianNow();
    for (const auto &[id, age] : {std::pair{"IN", 11.99}, std::pair{"OUT", 12.01}})
        db.execTrusted("INSERT INTO TB_CABINET (PARTSID, REGISTRATIONDATE, CST_CD) VALUES (?1, ?2, 7)",
                       {id, std::to_string(now - age)});
    const auto sets = run(db, {"SELECT PARTSID FROM QEXWEB.TB_CABINET WHERE CST_CD = '7' AND REGISTRATIONDATE >= "
                               "SYSDATE - 12"});
    ASSERT_EQ(sets.size(), 1u);
    // One result row makes sets[0] two entries long, and the row read here is at index 1.
    ASSERT_EQ(sets[0].size(), 2u);
    EXPECT_EQ(sets[0][1][0], "IN");
}

// A request that only reads does not wait for a writer (the administration
// command, say) that holds the database, and sees what was committed.
TEST(MakerDbFile, AReadingRequestIsAnsweredWhileAnotherWriterHoldsTheDatabase)
{
    // A file is needed because an in-memory database cannot be opened by a second connection.
    const std::string file = testsupport::freshFolder("reader").toStdString() + "/maker.sqlite3";
    maker::MakerDatabase db(file);
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    const std::string write = std::string("BEGIN IMMEDIATE; ") + kUsageRow + ";";
    // BEGIN IMMEDIATE takes the write lock and leaves the insert uncommitted while the reads run.
    ASSERT_EQ(sqlite3_exec(writer, write.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<maker::RecordSet> sets;
    // The reads must neither block nor see the uncommitted row, so N is 0.
    EXPECT_NO_THROW(sets = db.runStatements({"SELECT count(*) N FROM BRIXO_USER_UPDATE", "SELECT 1 X FROM DUAL"}));
    // The second connection is rolled back and closed before the ASSERT, so a failing check does
    // not leave the lock held.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(value(sets[0], "N"), "0");
    EXPECT_EQ(value(sets[1], "X"), "1");
}

// The recursive query never ends, so only the 50 ms limit stops it. The usage row before it must
// be undone as well.
TEST_F(MakerDb, ARequestOverTheTimeLimitFailsAndIsRolledBack)
{
    db.setTimeLimit(std::chrono::milliseconds(50));
    const std::string msg = runFailing(
        db, {kUsageRow, "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N) SELECT count(*) FROM N"});
    EXPECT_NE(msg.find("took longer than"), std::string::npos) << msg;
    EXPECT_EQ(count("BRIXO_USER_UPDATE"), "0");
}

struct SizeCase {
    const char *name;
    const char *sql;
    const char *message; // empty: runs
};

class ValueSizes : public MakerDb, public ::testing::WithParamInterface<SizeCase> {};

// setValueLimit(1000) caps one value at 1000 bytes. A case with an empty message must run and
// return one set. A refused case must roll back the usage row and leave the connection usable.
TEST_P(ValueSizes, StayWithinTheLimit)
{
    db.setValueLimit(1000);
    if (std::string(GetParam().message).empty()) {
        EXPECT_EQ(run(db, {GetParam().sql}).size(), 1u);
        return;
    }
    const std::string msg = runFailing(db, {kUsageRow, GetParam().sql});
    EXPECT_NE(msg.find(GetParam().message), std::string::npos) << msg;
    EXPECT_EQ(count("BRIXO_USER_UPDATE"), "0");
    EXPECT_EQ(run(db, {"SELECT 1 X FROM DUAL"}).size(), 1u);
}

// Exactly 1000 bytes passes and 1001 fails. The hex of 600 bytes is 1200 characters of text, and a
// zeroblob counts at its full length. The answer case returns nine values of 900 bytes, each
// within the limit, but 8100 bytes in total is over the reported answer limit of 4000.
INSTANTIATE_TEST_SUITE_P(
    Limit, ValueSizes,
    ::testing::Values(SizeCase{"blob_at_the_limit", "SELECT length(randomblob(1000)) N FROM DUAL", ""},
                      SizeCase{"blob", "SELECT randomblob(1001) B FROM DUAL",
                               "a value is larger than the limit of 1000 bytes"},
                      SizeCase{"zero_blob", "SELECT zeroblob(5000) B FROM DUAL", "a value is larger than the limit"},
                      SizeCase{"text", "SELECT hex(randomblob(600)) T FROM DUAL", "a value is larger than the limit"},
                      SizeCase{"stored", "UPDATE BRIXO_ER_DETAIL SET DRAWDATA = randomblob(2000) WHERE SEQ = 1",
                               "a value is larger than the limit"},
                      // Many values each within the limit: the answer is bounded too.
                      SizeCase{"answer",
                               "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 9) "
                               "SELECT randomblob(900) B FROM N",
                               "the answer is larger than the limit of 4000 bytes"}),
    [](const auto &info) { return std::string(info.param.name); });

// Builds a kind-2 upload for one table row chosen by criteria. In the cases, a data line is a 0
// followed by NAME=value, or a 1 followed by a name and Base64 data.
remdb::DrawCommand upload(const std::string &table, const std::string &criteria, std::vector<std::string> data)
{
    remdb::DrawCommand c;
    c.kind = 2;
    c.tableName = table;
    c.criteria = criteria;
    c.data = std::move(data);
    return c;
}

// addValue and addFile add such lines. After the Base64 wire form is decoded, the stored blob must
// equal the bytes given, including the zero byte. The criteria may have spaces around NAME =
// number.
TEST_F(MakerDb, UploadStoresTheBytesAsSentAndTheValues)
{
    remdb::DrawCommand c = upload("BRIXO_ER_DETAIL", " SEQ = 1 ", {});
    c.addValue("DRAW_KIND", "4");
    c.addFile("DRAWDATA", std::string("II*\0tiff", 8), false);
    db.runUploads({c});
    const auto sets = run(db, {"SELECT DRAW_KIND, DRAWDATA FROM BRIXO_ER_DETAIL WHERE SEQ = 1"});
    EXPECT_EQ(value(sets.at(0), "DRAW_KIND"), "4");
    EXPECT_EQ(remdb::base64Decode(value(sets.at(0), "DRAWDATA")), std::string("II*\0tiff", 8));
}

struct BadUpload {
    const char *name;
    remdb::DrawCommand cmd;
    const char *message;
};

class BadUploads : public MakerDb, public ::testing::WithParamInterface<BadUpload> {};

// The good upload comes first in the same call. Its DRAW_KIND 9 must not remain, so a failing
// upload undoes every upload in the call.
TEST_P(BadUploads, FailWithoutChangingTheDatabase)
{
    const remdb::DrawCommand good = upload("BRIXO_ER_DETAIL", "SEQ = 1", {"0DRAW_KIND=9"});
    try {
        db.runUploads({good, GetParam().cmd});
        FAIL() << "no error";
    } catch (const maker::RequestError &e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(db.queryTrusted("SELECT DRAW_KIND FROM BRIXO_ER_DETAIL WHERE SEQ = 1")[0][0], "2");
}

// An otherwise valid upload whose kind is changed, used to show that kinds 1 and 5 are refused.
remdb::DrawCommand ofKind(int kind)
{
    remdb::DrawCommand c = upload("BRIXO_ER_DETAIL", "SEQ = 1", {"0DRAW_KIND=2"});
    c.kind = kind;
    return c;
}

// The criteria must be a single NAME = number, and the table must be a plain name. A data line
// must start with 0 or 1 followed by a column name and '='. Base64 data must decode, the column
// and the row must exist, and the account table cannot be written this way.
INSTANTIATE_TEST_SUITE_P(
    Checks, BadUploads,
    ::testing::Values(
        BadUpload{"criteria_sql", upload("BRIXO_ER_DETAIL", "SEQ = 1 OR 1 = 1", {"0DRAW_KIND=3"}), "NAME = number"},
        BadUpload{"criteria_text", upload("BRIXO_ER_DETAIL", "UKE_NO = 'x'", {"0DRAW_KIND=3"}), "NAME = number"},
        BadUpload{"table_name", upload("BRIXO_ER_DETAIL; DROP TABLE DUAL", "SEQ = 1", {"0A=1"}), "not a plain name"},
        BadUpload{"column_name", upload("BRIXO_ER_DETAIL", "SEQ = 1", {"0DRAW_KIND\" = 1, \"SEQ=3"}), "NAME=value"},
        BadUpload{"line_kind", upload("BRIXO_ER_DETAIL", "SEQ = 1", {"2DRAW_KIND=3"}), "NAME=value"},
        BadUpload{"base64", upload("BRIXO_ER_DETAIL", "SEQ = 1", {"1DRAWDATA=QU*D"}), "is damaged"},
        BadUpload{"unknown_column", upload("BRIXO_ER_DETAIL", "SEQ = 1", {"0NO_SUCH=1"}), "no such column"},
        BadUpload{"schema_table", upload("sqlite_master", "rowid = 1", {"0sql=x"}), "sqlite_master"},
        BadUpload{"account_table", upload("NV_ACCOUNT_MST", "rowid = 1", {"0PASSWORD=x"}),
                  "clients may not update the table NV_ACCOUNT_MST"},
        BadUpload{"no_row", upload("BRIXO_ER_DETAIL", "SEQ = 999", {"0DRAW_KIND=3"}), "no row of BRIXO_ER_DETAIL"},
        BadUpload{"no_data", upload("BRIXO_ER_DETAIL", "SEQ = 1", {}), "carries no data"},
        BadUpload{"kind_1", ofKind(1), "kind 1 is not supported"},
        BadUpload{"kind_5", ofKind(5), "kind 5 is not supported"}),
    [](const auto &info) { return std::string(info.param.name); });

// Rows inserted into BRIXO_CALC_PRICE_TBL get priced. A row with STATUS 0 comes back as 2 with
// prices, and a row already at 2 keeps its URI1. A row inserted without STATUS is priced too, and
// its TANKA takes the tier chosen by SURYO.
TEST_F(MakerDb, MakerSidePricesOnlyWaitingRows)
{
    run(db,
        {"INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, SCATALOG, STATUS) VALUES ('E', 0, 'SFJ20-100', '0')",
         "INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, SCATALOG, STATUS, URI1) VALUES ('E', 1, 'SFJ20-100', '2', 7)",
         "INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, SCATALOG, SURYO) VALUES ('E', 2, 'SFJ20-100', 30)"});
    const auto rows = db.queryTrusted("SELECT STATUS, URI1, URI5, TANKA FROM BRIXO_CALC_PRICE_TBL ORDER BY IDX");
    EXPECT_EQ(rows[0][0], "2");
    EXPECT_EQ(rows[1][1], "7");        // already computed: left alone
    EXPECT_EQ(rows[2][3], rows[2][2]); // 30 pieces fall in tier 5
    // Both rows use the same catalog, so their tier-1 prices are equal.
    EXPECT_EQ(rows[0][1], db.queryTrusted("SELECT URI1 FROM BRIXO_CALC_PRICE_TBL WHERE IDX = 2")[0][0]);
}

// Fixture that runs the administration command with the given standard input and clears both
// buffers first, so out and err hold only the last call's text.
class Admin : public MakerDb {
protected:
    int admin(std::vector<std::string> args, const std::string &input = "")
    {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return maker::runAdminCommand(db, args, in, out, err);
    }
    std::ostringstream out, err;
};

// add-user reads the password from the input line. A duplicate login returns 1, and so does empty
// input, which reports that there is no password.
TEST_F(Admin, AddedUserLogsIn)
{
    EXPECT_EQ(admin({"add-customer", "C00077", "株式会社新規"}), 0) << err.str();
    EXPECT_EQ(admin({"add-user", "newbie", "C00077", "10077", "新人 花子", "営業"}, "s3cret\n"), 0) << err.str();
    const auto sets = run(db, {"SELECT ASSY_AUTH('newbie', 's3cret')"});
    EXPECT_EQ(value(sets.at(0), "status"), "0");
    EXPECT_EQ(value(sets.at(0), "ntvCustomerName1"), "株式会社新規");
    EXPECT_EQ(admin({"add-user", "newbie", "C00077", "10078", "二重"}, "x\n"), 1);
    EXPECT_EQ(admin({"add-user", "other", "C00077", "10079", "無"}, ""), 1);
    EXPECT_NE(err.str().find("no password"), std::string::npos);
}

// Resets every request to status 1 with no key and no answer day, so the seeded request can go
// through statuses 2 and 4 again.
TEST_F(Admin, MovesARequestAndWritesItsAnswer)
{
    run(db, {"UPDATE BRIXO_ER_LIST SET STATUS = '1', ERKANRI_KEY = NULL, ANS_DAY = NULL"});
    EXPECT_EQ(admin({"status", "2401-0001", "2"}), 0) << err.str();
    EXPECT_EQ(admin({"answer", "2401-0001", "R1_URI=5100", "NVR_MEMO=回答です", "SINACD=T1-SFJ-240002"}), 0)
        << err.str();
    EXPECT_EQ(admin({"status", "2401-0001", "4"}), 0) << err.str();
    const auto row = db.queryTrusted("SELECT L.STATUS, L.ERKANRI_KEY, L.ANS_DAY IS NOT NULL, D.R1_URI, D.NVR_MEMO FROM "
                                     "BRIXO_ER_LIST L JOIN BRIXO_ER_DETAIL D USING (UKE_NO)")[0];
    EXPECT_EQ(row, (std::vector<std::string>{"4", "ER24010001", "1", "5100", "回答です"}));
    EXPECT_EQ(admin({"list"}), 0);
    EXPECT_NE(out.str().find("2401-0001  4 回答済"), std::string::npos) << out.str();

    // status refuses 8 and refuses an unknown request. answer refuses anything that is not
    // NAME=VALUE of an answer column. An unknown sub-command returns 2.
    EXPECT_EQ(admin({"status", "2401-0001", "8"}), 1); // the customer's status, not the maker's
    EXPECT_EQ(admin({"status", "9999-0000", "4"}), 1);
    EXPECT_EQ(admin({"answer", "2401-0001", "DELFLG=1"}), 1);
    EXPECT_EQ(admin({"answer", "2401-0001", "R1_URI = 1; DROP TABLE DUAL"}), 1);
    EXPECT_EQ(admin({"frobnicate"}), 2);
}

} // namespace
