// The maker's desk of the stand-in: the administration command's special-
// order sub-commands over the seeded requests.
#include "maker/server/AdminCommand.h"
#include "maker/server/MakerDatabase.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Fixture over a fresh in-memory database that already holds the seeded requests. Every test
// starts from that same seed.
class AdminDesk : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out, err;
    };

    // Runs the administration command with an empty input stream and returns its exit code,
    // standard output and error text. In these tests the code is 0 on success and 1 when a
    // sub-command is refused.
    Result admin(const std::vector<std::string> &args)
    {
        std::istringstream in;
        std::ostringstream out, err;
        const int code = maker::runAdminCommand(db, args, in, out, err);
        return {code, out.str(), err.str()};
    }

    // one() returns the first column of the first row, and at() throws if the query returns no
    // row. rows() counts the result rows.
    std::string one(const std::string &sql) { return db.queryTrusted(sql).at(0).at(0); }
    std::size_t rows(const std::string &sql) { return db.queryTrusted(sql).size(); }

    maker::MakerDatabase db{":memory:"};
};

// Sorting and concatenating the statuses of user1's requests from the last month gives each status
// present once. The drawing checks read the first bytes of the stored data for drawing kinds 2 and
// 4.
TEST_F(AdminDesk, TheSeedHoldsUser1sRequestsInEveryStatusAndOneOfUser2)
{
    EXPECT_EQ(one("SELECT group_concat(STATUS, '') FROM (SELECT STATUS FROM BRIXO_ER_LIST WHERE LOGINID = 'user1' "
                  "AND IRAI_DAY > julianday('now', 'localtime', '-1 month') ORDER BY STATUS)"),
              "1235678A");
    EXPECT_EQ(one("SELECT count(*) FROM BRIXO_ER_LIST WHERE LOGINID = 'user2'"), "1");
    // Every current detail has its drawing; the keys come after the sequences.
    EXPECT_EQ(one("SELECT count(*) FROM BRIXO_ER_DETAIL WHERE UKE_NO LIKE '2601-%' AND DELFLG = '0' AND "
                  "length(DRAWDATA) > 0"),
              "9");
    EXPECT_EQ(
        one("SELECT hex(substr(DRAWDATA, 1, 5)) FROM BRIXO_ER_DETAIL WHERE DRAW_KIND = '2' AND UKE_NO = '2601-0002'"),
        "255044462D"); // "%PDF-"
    EXPECT_EQ(one("SELECT hex(substr(DRAWDATA, 1, 4)) FROM BRIXO_ER_DETAIL WHERE DRAW_KIND = '4'"), "49492A00");
    // BRIXO_ER_LIST_SEQ stands at 10. BRIXO_ER_DETAIL_SEQ must be greater than max(SEQ) minus 1,
    // which means it is at least the highest seeded SEQ.
    EXPECT_EQ(one("SELECT value FROM sequences WHERE name = 'BRIXO_ER_LIST_SEQ'"), "10");
    EXPECT_EQ(one("SELECT value > (SELECT max(SEQ) FROM BRIXO_ER_DETAIL) - 1 FROM sequences WHERE name = "
                  "'BRIXO_ER_DETAIL_SEQ'"),
              "1");
    // The request seeded before is kept.
    EXPECT_EQ(one("SELECT STATUS FROM BRIXO_ER_LIST WHERE UKE_NO = '2401-0001'"), "4");
}

// An answer case: the arguments that follow the request number, and the error text expected, or an
// empty text when the write must succeed.
struct AnswerCase {
    const char *name;
    std::vector<std::string> columns;
    const char *refusal; // empty: written
};

class AdminAnswer : public AdminDesk, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AdminAnswer, WritesOnlyWhatTheRecordHolds)
{
    const AnswerCase &c = GetParam();
    // Takes a snapshot of three answer columns as quoted SQL literals, so NULL and empty text look
    // different. A refusal must leave this snapshot exactly the same.
    const std::string before = one("SELECT quote(R1_URI) || quote(R1_MEMO) || quote(NVR_MEMO) FROM BRIXO_ER_DETAIL "
                                   "WHERE UKE_NO = '2601-0002' AND DELFLG = '0'");
    std::vector<std::string> args{"answer", "2601-0002"};
    args.insert(args.end(), c.columns.begin(), c.columns.end());
    const Result r = admin(args);
    // Success only checks the exit code. Refusals also check the message and that nothing was
    // written.
    if (std::string(c.refusal).empty()) {
        EXPECT_EQ(r.code, 0) << r.err;
    } else {
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
        EXPECT_EQ(one("SELECT quote(R1_URI) || quote(R1_MEMO) || quote(NVR_MEMO) FROM BRIXO_ER_DETAIL WHERE UKE_NO = "
                      "'2601-0002' AND DELFLG = '0'"),
                  before);
    }
}

// R1_SDAY with an empty value is accepted, and so is an eight-digit day. A seven-digit day is
// refused. R1_MAX=99999999999 is refused as not a whole number, even though it is all digits.
// Width limits are in bytes and differ by column: 80, 4, 74 and 255.
INSTANTIATE_TEST_SUITE_P(
    Columns, AdminAnswer,
    ::testing::Values(
        AnswerCase{"prices", {"R1_URI=4800", "R1_NOKI=7", "R2_MIN=10", "SIIRECD=S001", "R1_SDAY="}, ""},
        AnswerCase{"ship_day", {"R1_SDAY=20260410"}, ""},
        AnswerCase{"negative", {"R1_URI=-1"}, "R1_URI must be a whole number of 0 or more"},
        AnswerCase{"not_a_number", {"R1_URI=12a"}, "R1_URI must be a whole number"},
        AnswerCase{"too_large", {"R1_MAX=99999999999"}, "R1_MAX must be a whole number"},
        AnswerCase{"ship_day_short", {"R1_SDAY=2026041"}, "R1_SDAY must be empty or a day YYYYMMDD"},
        AnswerCase{"memo_width", {"R1_MEMO=" + std::string(81, 'x')}, "R1_MEMO is longer than 80 bytes"},
        // 41 double-byte characters are 82 bytes.
        AnswerCase{"memo_wide",
                   {"R1_MEMO=" +
                    [] {
                        // Repeats one wide character 41 times. The limit is measured in bytes, so
                        // this is over 80 although it is only 41 characters.
                        std::string s;
                        for (int i = 0; i < 41; ++i)
                            s += "特";
                        return s;
                    }()},
                   "R1_MEMO is longer than 80 bytes"},
        AnswerCase{"supplier_width", {"SIIRECD=S0011"}, "SIIRECD is longer than 4 bytes"},
        AnswerCase{"order_code_width", {"SINACD=T1-" + std::string(72, 'X')}, "SINACD is longer than 74 bytes"},
        AnswerCase{"answer_memo_width", {"NVR_MEMO=" + std::string(256, 'x')}, "NVR_MEMO is longer than 255 bytes"},
        // One bad column writes none of the others.
        AnswerCase{"all_or_nothing", {"R1_URI=100", "R1_SDAY=x"}, "R1_SDAY"},
        AnswerCase{"unknown_column", {"DELFLG=1"}, "is not NAME=VALUE of an answer column"}),
    [](const auto &info) { return std::string(info.param.name); });

// CR LF and a lone LF each become the single byte 0x01 in NVR_MEMO, so the three lines are joined
// by two of these separators.
TEST_F(AdminDesk, LineBreaksOfAnAnswerAreStoredAsByteOne)
{
    ASSERT_EQ(admin({"answer", "2601-0002", "NVR_MEMO=一行目\r\n二行目\n三行目"}).code, 0);
    EXPECT_EQ(one("SELECT NVR_MEMO FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2601-0002' AND DELFLG = '0'"),
              "一行目\x01二行目\x01三行目");
}

// Statuses 4, 5 and 6 are refused while the range-1 price is missing, and the request stays at
// status 1. An unknown request and status 9 are refused as well.
TEST_F(AdminDesk, AnswersWithoutAPriceCannotBeRegistered)
{
    for (const char *status : {"4", "5", "6"}) {
        const Result r = admin({"status", "2601-0002", status});
        EXPECT_EQ(r.code, 1) << status;
        EXPECT_NE(r.err.find("range-1 price"), std::string::npos) << r.err;
    }
    EXPECT_EQ(one("SELECT STATUS FROM BRIXO_ER_LIST WHERE UKE_NO = '2601-0002'"), "1");
    EXPECT_EQ(admin({"status", "2601-9999", "2"}).code, 1);
    EXPECT_EQ(admin({"status", "2601-0002", "9"}).code, 1);
}

// Status 2 gives the request a management key built from its number, so 2601-0002 becomes
// ER26010002, and adds one ERBUHIN row. Running it a second time must not add another row.
TEST_F(AdminDesk, EstimationAddsTheMakersEstimatePartOnce)
{
    ASSERT_EQ(admin({"status", "2601-0002", "2"}).code, 0);
    EXPECT_EQ(one("SELECT ERKANRI_KEY FROM BRIXO_ER_LIST WHERE UKE_NO = '2601-0002'"), "ER26010002");
    EXPECT_EQ(one("SELECT CatalogNo || ' ' || SINACD FROM ERBUHIN WHERE ERKANRI_KEY = 'ER26010002'"),
              "SFA-S45C-D20-L1500 T1-SFA-26010002");
    ASSERT_EQ(admin({"status", "2601-0002", "2"}).code, 0);
    EXPECT_EQ(rows("SELECT 1 FROM ERBUHIN WHERE ERKANRI_KEY = 'ER26010002'"), 1u);
}

// Registration (status 6) follows an estimate and a price. It derives the order code from the
// estimate part and writes one drawing header whose CHANGEDATA equals the detail's drawing. It
// also prints the new status with its label.
TEST_F(AdminDesk, RegistrationWritesTheOrderCodeAndTheDrawingHeader)
{
    ASSERT_EQ(admin({"status", "2601-0002", "2"}).code, 0);
    ASSERT_EQ(admin({"answer", "2601-0002", "MUKOU=0", "R1_URI=5000", "R1_NOKI=7", "SIIRECD=S001"}).code, 0);
    const Result r = admin({"status", "2601-0002", "6"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "2601-0002 -> 6 登録済\n");
    EXPECT_EQ(one("SELECT SINACD FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2601-0002' AND DELFLG = '0'"), "T1-SFA-26010002");
    EXPECT_EQ(one("SELECT DRAW_KIND || ' ' || (CHANGEDATA = (SELECT DRAWDATA FROM BRIXO_ER_DETAIL WHERE UKE_NO = "
                  "'2601-0002' AND DELFLG = '0')) FROM BRIXO_DRAWH WHERE SINACD = 'T1-SFA-26010002'"),
              "2 1");
    EXPECT_NE(one("SELECT to_char(ANS_DAY, 'YYYY') FROM BRIXO_ER_LIST WHERE UKE_NO = '2601-0002'"), "2000");
    // Again: no second header.
    ASSERT_EQ(admin({"status", "2601-0002", "6"}).code, 0);
    EXPECT_EQ(rows("SELECT 1 FROM BRIXO_DRAWH WHERE SINACD = 'T1-SFA-26010002'"), 1u);

    // An order code given by the answer is kept; without an estimate part
    // the rule names it.
    ASSERT_EQ(admin({"answer", "2601-0010", "R1_URI=100", "SINACD=T1-OWN-1"}).code, 0);
    ASSERT_EQ(admin({"status", "2601-0010", "6"}).code, 0);
    EXPECT_EQ(one("SELECT SINACD FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2601-0010' AND DELFLG = '0'"), "T1-OWN-1");
    // Request 2601-0003 never went through status 2, yet registration still derives
    // T1-SFB-26010003 for it. Request 2601-0010 keeps the SINACD given in its answer.
    ASSERT_EQ(admin({"answer", "2601-0003", "R1_URI=100"}).code, 0);
    ASSERT_EQ(admin({"status", "2601-0003", "6"}).code, 0);
    EXPECT_EQ(one("SELECT SINACD FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2601-0003' AND DELFLG = '0'"), "T1-SFB-26010003");
}

// Status 7 also sets MUKOU to 1 on the current detail.
TEST_F(AdminDesk, CannotBeMadeTurnsAnAnswerThatCouldIntoOneThatCannot)
{
    ASSERT_EQ(admin({"status", "2601-0002", "7"}).code, 0);
    EXPECT_EQ(one("SELECT MUKOU FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2601-0002' AND DELFLG = '0'"), "1");
    EXPECT_EQ(one("SELECT STATUS FROM BRIXO_ER_LIST WHERE UKE_NO = '2601-0002'"), "7");
}

// show writes fixed-format lines for the request, its detail and each range, and writes history
// entries prefixed with "> ". An unknown request returns 1.
TEST_F(AdminDesk, ShowPrintsTheRequestItsDetailAndHistory)
{
    const Result r = admin({"show", "2601-0006"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("2601-0006  6 登録済  key ER26010006"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("order code T1-SFC-26010006  supplier S001  MUKOU 0  drawing kind 2"), std::string::npos);
    EXPECT_NE(r.out.find("R1 1-4  price 9600  days 8"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("R2 5-19  price 8700  days 8  ship 20260331"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("> 新規見積依頼"), std::string::npos) << r.out;
    EXPECT_EQ(admin({"show", "2601-9999"}).code, 1);
    // A request whose conditions changed shows only its current detail.
    const Result changed = admin({"show", "2601-0004"});
    // Only the current detail's number appears, here 5.
    EXPECT_NE(changed.out.find("detail 5 "), std::string::npos) << changed.out;
    EXPECT_NE(changed.out.find("> 見積条件変更"), std::string::npos);
}

} // namespace
