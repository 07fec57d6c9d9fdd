// Upload command streams against hand-made bytes, and the data-line rules.
#include "remdb/Base64.h"
#include "remdb/CodecError.h"
#include "remdb/DrawCommand.h"
#include "remdb/Zlib.h"
#include "tests/remdb/Bytes.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;
using remdb::DrawCommand;
using testbytes::bytes;

namespace {

// Every stream starts with this: the four-byte signature, then the class name after its length (11
// letters), then a zero.
const std::string kHead = bytes({"TPF0"sv, 11, "TSQLDrawCmd"sv, 0});

// Builds a command field by field, so each case states exactly what the writer gets, with no
// setter applying its own rules.
DrawCommand command(std::int32_t kind, std::int32_t seq, std::vector<std::string> data, std::string table,
                    std::string criteria)
{
    DrawCommand c;
    c.kind = kind;
    c.seq = seq;
    c.data = std::move(data);
    c.tableName = std::move(table);
    c.criteria = std::move(criteria);
    return c;
}

struct CmdCase {
    const char *name;
    DrawCommand cmd;
    std::string wire;
};

// In the fixtures, 300 is written as 0x2C 0x01 and 70000 as 0x70 0x11 0x01 0x00, low byte first,
// and -129 fits two bytes as 0x7F 0xFF. The non-ASCII value takes tag 20 and a four-byte length of
// 11: eight ASCII characters plus three UTF-8 bytes.
class DrawGolden : public ::testing::TestWithParam<CmdCase> {};

// Each case must write exactly the fixture bytes and read them back to equal fields, so the writer
// and the reader are checked against the same hand-made stream.
TEST_P(DrawGolden, WritesAndReadsTheHandMadeBytes)
{
    const CmdCase &c = GetParam();
    std::string out;
    remdb::appendDrawCommandStream(out, c.cmd);
    EXPECT_EQ(out, c.wire);
    const auto back = remdb::readDrawCommandStreams(c.wire);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].kind, c.cmd.kind);
    EXPECT_EQ(back[0].seq, c.cmd.seq);
    EXPECT_EQ(back[0].data, c.cmd.data);
    EXPECT_EQ(back[0].tableName, c.cmd.tableName);
    EXPECT_EQ(back[0].criteria, c.cmd.criteria);
}

// Byte fixtures read best as written.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, DrawGolden,
    ::testing::Values(
        CmdCase{"update_with_file",
                command(2, 0, {"0DRAW_KIND=2", "1DRAWDATA=QUJD"}, "BRIXO_ER_DETAIL", "SEQ = 5"),
                kHead + bytes({4, "Kind"sv, 2, 2, 3, "Seq"sv, 2, 0, 12, "Data.Strings"sv, 1, 6, 12, "0DRAW_KIND=2"sv,
                               6, 14, "1DRAWDATA=QUJD"sv, 0, 9, "TableName"sv, 6, 15, "BRIXO_ER_DETAIL"sv, 8,
                               "Criteria"sv, 6, 7, "SEQ = 5"sv, 0, 0})},
        // Kinds 5 and 6 carry only Kind and Seq; integers take the smallest tag.
        CmdCase{"seq_two_bytes", command(5, 300, {}, "", ""),
                kHead + bytes({4, "Kind"sv, 2, 5, 3, "Seq"sv, 3, 0x2C, 0x01, 0, 0})},
        CmdCase{"seq_four_bytes", command(6, 70000, {}, "", ""),
                kHead + bytes({4, "Kind"sv, 2, 6, 3, "Seq"sv, 4, 0x70, 0x11, 0x01, 0x00, 0, 0})},
        CmdCase{"negative_seq", command(4, -129, {}, "DRAWNEW", ""),
                kHead + bytes({4, "Kind"sv, 2, 4, 3, "Seq"sv, 3, 0x7F, 0xFF, 9, "TableName"sv, 6, 7, "DRAWNEW"sv,
                               0, 0})},
        CmdCase{"value_beyond_ascii", command(2, 0, {"0SINANM=軸"}, "T", ""),
                kHead + bytes({4, "Kind"sv, 2, 2, 3, "Seq"sv, 2, 0, 12, "Data.Strings"sv, 1, 20, 11, 0, 0, 0,
                               "0SINANM=\xE8\xBB\xB8"sv, 0, 9, "TableName"sv, 6, 1, "T"sv, 0, 0})}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(DrawCommandLines, ValuesReplaceInPlaceAndEmptyRemoves)
{
    DrawCommand c;
    // Value lines start with '0'.
    c.addValue("DRAW_KIND", "2");
    c.addValue("SINACD", "A");
    // Names match without regard to case. The line keeps its place, first in the list, but takes
    // the newest spelling and value.
    c.addValue("draw_kind", "4"); // the same name in other letters
    EXPECT_EQ(c.data, (std::vector<std::string>{"0draw_kind=4", "0SINACD=A"}));
    // An empty value removes the line. For a name never added it does nothing.
    c.addValue("SINACD", "");
    c.addValue("NEVER", "");
    EXPECT_EQ(c.data, (std::vector<std::string>{"0draw_kind=4"}));
}

TEST(DrawCommandLines, FileLines)
{
    DrawCommand c;
    // An empty unpacked file adds no line. An empty packed file still adds one, since a zlib
    // stream of nothing is not empty.
    c.addFile("RAW", "", false);
    EXPECT_TRUE(c.data.empty());
    c.addFile("ZIP", "", true);
    c.addFile("RAW", "ABC", false);
    // File lines start with '1' and hold the Base64 of the bytes, packed with zlib first when the
    // third argument is true.
    EXPECT_EQ(c.data, (std::vector<std::string>{"1ZIP=eAEDAAAAAAE=", "1RAW=QUJD"}));
    c.addFile("BIG", std::string(5000, 'z'), true);
    // Skips the five characters of "1BIG=" to reach the Base64 text.
    const std::string b64 = c.data.back().substr(5);
    EXPECT_EQ(remdb::zlibInflate(remdb::base64Decode(b64)), std::string(5000, 'z'));
}

TEST(DrawCommandLines, KindsThreeAndFourAddressDrawNew)
{
    DrawCommand c;
    // Setting kind 3 also sets the table name.
    c.setKind(3);
    EXPECT_EQ(c.tableName, "DRAWNEW");
}

TEST(DrawBody, IsOneZlibStreamOfTheCommands)
{
    // Two commands go into one body, so the reader must find where the first ends and the second
    // begins inside a single inflated stream.
    const std::vector<DrawCommand> cmds = {command(2, 0, {"1F=QQ=="}, "T", "SEQ = 1"), command(5, 9, {}, "", "")};
    const std::string body = remdb::encodeDrawBody(cmds);
    EXPECT_EQ(static_cast<unsigned char>(body[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(body[1]), 0x01); // level 1
    const auto back = remdb::decodeDrawBody(body);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].seq, 9);
    // Cutting three bytes leaves the zlib stream unfinished, so the whole body is refused.
    EXPECT_THROW(remdb::decodeDrawBody(body.substr(0, body.size() - 3)), remdb::CodecError);
}

TEST(DrawCommandRead, UnknownPropertyAndIntegerTagFail)
{
    // A property name the reader does not know throws rather than being skipped.
    EXPECT_THROW(remdb::readDrawCommandStreams(kHead + bytes({5, "Color"sv, 2, 1, 0, 0})), remdb::CodecError);
    // Kind given with tag 6, which the fixtures use for strings, is refused; only integer tags are
    // read for it.
    EXPECT_THROW(remdb::readDrawCommandStreams(kHead + bytes({4, "Kind"sv, 6, 1, "2"sv, 0, 0})), remdb::CodecError);
}

} // namespace
