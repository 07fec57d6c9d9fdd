#include "platform/AnsiCodec.h"

#include <gtest/gtest.h>

using namespace platform::ansi;

namespace {

struct CodePair {
    const char *utf8;
    const char *cp932;
};

// Characters whose codes differ between CP932 and strict Shift_JIS, or that
// have two codes in CP932 (Windows takes the NEC row 13 / IBM ones as shown).
class Cp932Mapping : public ::testing::TestWithParam<CodePair> {};

TEST_P(Cp932Mapping, EncodesAsWindowsAndDecodesBack)
{
    const auto &p = GetParam();
    EXPECT_EQ(encodeStrict(p.utf8), std::string(p.cp932));
    EXPECT_EQ(decodeStrict(p.cp932), std::string(p.utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Windows31J, Cp932Mapping,
    ::testing::Values(CodePair{"A\\~", "A\\~"},                  // ASCII stays ASCII
                      CodePair{"～", "\x81\x60"},                // U+FF5E, not U+301C
                      CodePair{"－", "\x81\x7C"},                // U+FF0D
                      CodePair{"ⅰ", "\xFA\x40"},                 // IBM extension, not NEC-selected
                      CodePair{"纊", "\xFA\x5C"},                // IBM kanji, trail byte 0x5C
                      CodePair{"￢", "\x81\xCA"},
                      CodePair{"①", "\x87\x40"},                 // NEC row 13
                      CodePair{"ｱｲｳﾞ", "\xB1\xB2\xB3\xDE"},      // half-width katakana
                      CodePair{"表示", "\x95\x5C\x8E\xA6"},       // trail byte 0x5C inside a kanji
                      CodePair{"ファイルが見つかりません：",
                               "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8"
                               "\x82\xDC\x82\xB9\x82\xF1\x81\x46"}));

TEST(AnsiCodec, SecondCodesOfDuplicatesEncodeToTheWindowsChoice)
{
    // U+301C (wave dash) and U+00A5 (yen) have no own code; Windows folds them.
    EXPECT_EQ(encode("〜"), "\x81\x60");
    EXPECT_EQ(encode("¥"), "\\");
    // NEC-selected IBM duplicates decode to the same character as the IBM code.
    EXPECT_EQ(decode("\xED\x40"), "纊");
    EXPECT_EQ(encode(decode("\xED\x40")), "\xFA\x5C");
}

TEST(AnsiCodec, UnmappableCharacters)
{
    const std::string emoji = "a\xF0\x9F\x98\x80"
                              "b"; // U+1F600
    EXPECT_EQ(encode(emoji), "a?b");
    EXPECT_THROW(encodeStrict(emoji), CodecError);
    EXPECT_FALSE(canEncode(emoji));
    EXPECT_TRUE(canEncode("部品"));
    EXPECT_EQ(encode("é"), "?");
    EXPECT_THROW(encodeStrict("\xC3"), CodecError); // cut UTF-8
    EXPECT_EQ(encode("x\xC3"), "x?");
}

TEST(AnsiCodec, DamagedShiftJisDecodes)
{
    // A lead byte at the end, a lead byte before an invalid trail: each gives
    // one replacement character and the following ASCII byte survives.
    EXPECT_EQ(decode("\x82"), "\xEF\xBF\xBD");
    EXPECT_EQ(decode("\x82\x0A" "A"), "\xEF\xBF\xBD\nA");
    EXPECT_EQ(decode("\x80"), decode("\x80")); // no crash on unassigned bytes
    EXPECT_THROW(decodeStrict("\x82"), CodecError);
    EXPECT_THROW(decodeStrict("\x85\x40"), CodecError); // unassigned row
    EXPECT_EQ(decode(std::string("a\0b", 3)), std::string("a\0b", 3));
}

struct CutCase {
    const char *utf8;
    std::size_t maxBytes;
    const char *expected;
};

class CutAtBoundary : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtBoundary, NeverSplitsADoubleByteCharacter)
{
    const auto &c = GetParam();
    EXPECT_EQ(cutUtf8(c.utf8, c.maxBytes), std::string(c.expected));
    const std::string bytes = encodeCut(c.utf8, c.maxBytes);
    EXPECT_LE(bytes.size(), c.maxBytes);
    EXPECT_EQ(decodeStrict(bytes), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(FixedFields, CutAtBoundary,
                         ::testing::Values(CutCase{"部品A", 0, ""}, CutCase{"部品A", 1, ""},
                                           CutCase{"部品A", 3, "部"}, CutCase{"部品A", 4, "部品"},
                                           CutCase{"部品A", 5, "部品A"}, CutCase{"部品A", 50, "部品A"},
                                           CutCase{"Aｱ部", 2, "Aｱ"}, CutCase{"Aｱ部", 3, "Aｱ"}));

TEST(AnsiCodec, ByteLengthCountsCp932Bytes)
{
    EXPECT_EQ(byteLength("A部ｱ"), 4u);
    EXPECT_EQ(byteLength(""), 0u);
    EXPECT_EQ(fitLength("\x95\x94\x95\x69", 3), 2u);
    EXPECT_EQ(fitLength("\x95", 5), 1u); // a lone lead byte at the end counts as one
}

TEST(AnsiCodec, EveryAssignedCodeRoundTrips)
{
    // Decoding then encoding the whole table gives back the code, except the
    // NEC-selected IBM duplicates (rows 0xED, 0xEE) and the NEC row-13
    // duplicates of IBM characters, which Windows writes with another code.
    int roundTrips = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(lead))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char code[2] = {char(lead), char(trail)};
            std::string text;
            try {
                text = decodeStrict(std::string_view(code, 2));
            } catch (const CodecError &) {
                continue; // unassigned
            }
            const std::string back = encodeStrict(text);
            ASSERT_EQ(decodeStrict(back), text);
            if (back == std::string_view(code, 2))
                ++roundTrips;
        }
    }
    EXPECT_GT(roundTrips, 7000);
}

} // namespace
