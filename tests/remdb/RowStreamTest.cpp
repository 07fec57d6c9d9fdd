// Row streams checked against bytes written out by hand from the wire format,
// so that a fault shared by writer and reader cannot hide.
#include "remdb/CodecError.h"
#include "remdb/RowStream.h"
#include "remdb/Zlib.h"
#include "tests/remdb/Bytes.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;
using remdb::Row;
using testbytes::bytes;

namespace {

const std::string kRowHead = bytes({"TPF0"sv, 7, "TSQLRow"sv, 0});
const std::string kValueList = bytes({17, "ValueList.Strings"sv});

struct RowCase {
    const char *name;
    Row row;
    std::string wire;
};

class RowGolden : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowGolden, WritesAndReadsTheHandMadeBytes)
{
    const RowCase &c = GetParam();
    std::string out;
    remdb::appendRowStream(out, c.row);
    EXPECT_EQ(out, c.wire);
    const std::vector<Row> back = remdb::readRowStreams(c.wire);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], c.row);
}

const std::string kLong(256, 'x');

// Byte fixtures read best as written.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tags, RowGolden,
    ::testing::Values(
        RowCase{"no_values", {}, kRowHead + bytes({0, 0})},
        RowCase{"short_ascii_and_empty",
                {"ABC", ""},
                kRowHead + kValueList + bytes({1, 6, 3, "ABC"sv, 6, 0, 0, 0, 0})},
        RowCase{"exactly_255_ascii_is_short",
                {std::string(255, 'a')},
                kRowHead + kValueList + bytes({1, 6, 255}) + std::string(255, 'a') + bytes({0, 0, 0})},
        RowCase{"long_ascii", {kLong}, kRowHead + kValueList + bytes({1, 12, 0, 1, 0, 0}) + kLong + bytes({0, 0, 0})},
        RowCase{"non_ascii_as_utf8",
                {"部品"},
                kRowHead + kValueList + bytes({1, 20, 6, 0, 0, 0, "\xE9\x83\xA8\xE5\x93\x81"sv, 0, 0, 0})}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(RowStreamRead, AcceptsShiftJisAndUtf16Items)
{
    // "部" as CP932 under the short tag, and as one UTF-16LE unit under 0x12;
    // "～" (0x8160) is the CP932 wave dash, not Shift_JIS's.
    const std::string wire =
        kRowHead + kValueList + bytes({1, 6, 4, 0x95, 0x94, 0x81, 0x60, 18, 1, 0, 0, 0, 0xE8, 0x90, 0, 0, 0});
    const std::vector<Row> rows = remdb::readRowStreams(wire);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Row{"部～", "部"}));
}

TEST(RowStreamRead, ReadsConsecutiveRowsOfAHandCompressedBlock)
{
    // zlib stream of two rows: the field names ID, NAME and the record 7, 部品.
    const unsigned char block[] = {0x78, 0xda, 0x0b, 0x09, 0x70, 0x33, 0x60, 0x0f, 0x09, 0x0e, 0xf4, 0x09, 0xca, 0x2f,
                                   0x67, 0x10, 0x0c, 0x4b, 0xcc, 0x29, 0x4d, 0xf5, 0xc9, 0x2c, 0x2e, 0xd1, 0x0b, 0x2e,
                                   0x29, 0xca, 0xcc, 0x4b, 0x2f, 0x66, 0x64, 0x63, 0xf2, 0x74, 0x61, 0x63, 0xf1, 0x73,
                                   0xf4, 0x75, 0x65, 0x60, 0x60, 0x08, 0x21, 0xa4, 0x98, 0xd1, 0x5c, 0x84, 0x0d, 0xa8,
                                   0xee, 0x65, 0xf3, 0x8a, 0xa7, 0x93, 0x1b, 0x81, 0x0c, 0x00, 0xf8, 0x43, 0x1a, 0xe6};
    const std::vector<Row> rows =
        remdb::decodeRecordSetBlock(std::string_view(reinterpret_cast<const char *>(block), sizeof block));
    EXPECT_EQ(rows, (std::vector<Row>{{"ID", "NAME"}, {"7", "部品"}}));
    // And what we write inflates to the same row streams.
    EXPECT_EQ(remdb::zlibInflate(remdb::encodeRecordSetBlock(rows)),
              remdb::zlibInflate(std::string_view(reinterpret_cast<const char *>(block), sizeof block)));
}

struct BadCase {
    const char *name;
    std::string wire;
    const char *message; // part of the error text
};

class RowStreamBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(RowStreamBad, FailsWithATextNamingTheProblem)
{
    const BadCase &c = GetParam();
    try {
        remdb::readRowStreams(c.wire);
        FAIL() << "no error";
    } catch (const remdb::CodecError &e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// Byte fixtures read best as written.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Damage, RowStreamBad,
    ::testing::Values(
        BadCase{"signature", bytes({"TPF1"sv, 7, "TSQLRow"sv, 0, 0, 0}), "TPF0"},
        BadCase{"unknown_property", kRowHead + bytes({4, "Name"sv, 6, 0, 0, 0}), "no property \"Name\""},
        BadCase{"truncated_list", kRowHead + kValueList + bytes({1, 6, 3, "AB"sv}), "past the end"},
        BadCase{"long_length_past_end", kRowHead + kValueList + bytes({1, 12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
                "past the end"},
        BadCase{"utf16_length_past_end", kRowHead + kValueList + bytes({1, 18, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}),
                "past the end"},
        BadCase{"integer_in_a_string_list", kRowHead + kValueList + bytes({1, 2, 5, 0, 0, 0}), "text expected"},
        BadCase{"bad_utf8", kRowHead + kValueList + bytes({1, 20, 2, 0, 0, 0, 0xC3, 0x28, 0, 0, 0}), "not UTF-8"},
        BadCase{"bad_shift_jis", kRowHead + kValueList + bytes({1, 6, 1, 0x81, 0, 0, 0}), "not Shift-JIS"},
        BadCase{"child_component", kRowHead + bytes({0, 1}), "child components"},
        BadCase{"missing_end", kRowHead + kValueList + bytes({1, 0}), "end of data"}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
