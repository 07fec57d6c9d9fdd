/*
 * Checks that SqlService::query runs the maker side's pricing of waiting rows only after a request
 * in which some statement changed a row. Each case gets its own in-memory database and puts a row
 * with STATUS '0' in place directly. It then sends its statements as one wire body and reads that
 * row's STATUS: "2" when pricing ran, still "0" when it did not.
 */
#include "maker/server/MakerDatabase.h"
#include "maker/server/RequestLog.h"
#include "maker/server/SqlService.h"

#include <gtest/gtest.h>

namespace {

// An empty list gives just "ASSY"; each statement follows a \x08 byte, so {"A", "B"} gives
// "ASSY\x08A\x08B".
std::string body(const std::vector<std::string> &statements)
{
    std::string out = "ASSY";
    for (const std::string &s : statements)
        out += '\x08' + s;
    return out;
}

// Returns the first header with exactly that name, or an empty string, which then fails the "OK"
// comparison.
std::string header(const maker::WireAnswer &a, const std::string &name)
{
    for (const auto &[n, v] : a.headers) {
        if (n == name)
            return v;
    }
    return {};
}

// The maker's side prices waiting rows after a request that wrote, and is
// not run after one that only read.
struct MakerSideCase {
    const char *name;
    std::vector<std::string> statements;
    const char *statusAfter;
};

class MakerSideAfterRequest : public ::testing::TestWithParam<MakerSideCase> {};

TEST_P(MakerSideAfterRequest, RunsOnlyWhenTheRequestWrote)
{
    maker::MakerDatabase db{":memory:"};
    maker::RequestLog log{""};
    maker::SqlService service{db, log, 1u << 20};
    // Waiting from before the request, written outside the service.
    db.execTrusted("INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, SCATALOG, STATUS) VALUES ('W', 0, 'SFJ20-100', '0')");
    const maker::WireAnswer a = service.query(body(GetParam().statements), "test");
    ASSERT_EQ(header(a, "SQLV2_RESULT"), "OK") << a.body;
    EXPECT_EQ(db.queryTrusted("SELECT STATUS FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = 'W'")[0][0],
              GetParam().statusAfter);
}

// Each case's name becomes its test name, so names must be unique and made of identifier
// characters.
INSTANTIATE_TEST_SUITE_P(
    Requests, MakerSideAfterRequest,
    ::testing::Values(
        MakerSideCase{"select_only", {"SELECT COUNT(*) N FROM BRIXO_CALC_PRICE_TBL"}, "0"},
        MakerSideCase{"two_selects", {"SELECT 1 A FROM DUAL", "SELECT ERNO FROM BRIXO_CALC_PRICE_TBL"}, "0"},
        MakerSideCase{"insert", {"INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, SCATALOG) VALUES ('E', 0, 'SFJ20-100')"},
                      "2"},
        MakerSideCase{"select_then_update",
                      {"SELECT ERNO FROM BRIXO_CALC_PRICE_TBL", "UPDATE BRIXO_CALC_PRICE_TBL SET SURYO = 2"},
                      "2"},
        // A statement that changes no row wrote nothing.
        MakerSideCase{"update_of_no_row", {"UPDATE BRIXO_CALC_PRICE_TBL SET SURYO = 2 WHERE ERNO = 'none'"}, "0"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
