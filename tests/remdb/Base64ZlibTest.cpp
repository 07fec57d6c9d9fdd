/*
 * Checks the Base64 and zlib codecs against fixed cases. A parameter table runs each pair of bytes
 * and text through the encoder and both decoders. Separate tests feed bad input and expect
 * CodecError. The Base64 tests set the lenient decoder, which reads characters outside the
 * alphabet as '/', against the strict one, which refuses them. The zlib tests cover a hand-made
 * stream, damage, truncation, trailing bytes, an output size limit and header bytes the inflater
 * cannot read.
 */
#include "remdb/Base64.h"
#include "remdb/CodecError.h"
#include "remdb/Zlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// One row of the table: raw bytes and their Base64 text. Each row is checked in both directions
// and by both decoders.
struct B64Case {
    std::string bytes;
    std::string text;
};

class Base64Table : public ::testing::TestWithParam<B64Case> {};

TEST_P(Base64Table, EncodesAndDecodes)
{
    EXPECT_EQ(remdb::base64Encode(GetParam().bytes), GetParam().text);
    EXPECT_EQ(remdb::base64Decode(GetParam().text), GetParam().bytes);
    EXPECT_EQ(remdb::base64DecodeStrict(GetParam().text), GetParam().bytes);
}

// The empty case checks that empty input gives empty output both ways. The last case holds a zero
// byte, so it is built with an explicit length of 3 rather than from a C string.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Table,
                         ::testing::Values(B64Case{"", ""}, B64Case{"\xFF", "/w=="}, B64Case{"f", "Zg=="},
                                           B64Case{"fo", "Zm8="}, B64Case{"foo", "Zm9v"}, B64Case{"foobar", "Zm9vYmFy"},
                                           B64Case{std::string("\0\xFB\xFF", 3), "APv/"}));

// Five characters is not a multiple of four, so decoding throws. The message text is expected word
// for word here and again by the record-set tests.
TEST(Base64Decode, LengthNotAMultipleOfFourFails)
{
    try {
        remdb::base64Decode("Zm9vY");
        FAIL();
    } catch (const remdb::CodecError &e) {
        EXPECT_STREQ(e.what(), "Base64: Incorrect string format");
    }
}

TEST(Base64Decode, ClientDecoderReadsOutsideCharactersAsSlashStrictOneRefuses)
{
    EXPECT_EQ(remdb::base64Decode("AP*/"), remdb::base64Decode("AP//"));
    EXPECT_THROW(remdb::base64DecodeStrict("AP*/"), remdb::CodecError);
    // An '=' inside the text, rather than at its end, is also refused by the strict decoder.
    EXPECT_THROW(remdb::base64DecodeStrict("A=v/"), remdb::CodecError);
}

TEST(Zlib, InflatesAHandMadeStream)
{
    const std::string stream("\x78\x9c\xcb\x48\xcd\xc9\xc9\x07\x00\x06\x2c\x02\x15", 13);
    EXPECT_EQ(remdb::zlibInflate(stream), "hello");
}

TEST(Zlib, RefusesDamagedTruncatedTrailingAndOversizedData)
{
    // 100000 identical bytes inflate to exactly 100000, and the second argument of zlibInflate
    // caps the output: a cap of 99999 throws and a cap of 100000 succeeds.
    const std::string good = remdb::zlibCompress(std::string(100000, 'a'));
    EXPECT_THROW(remdb::zlibInflate(""), remdb::CodecError);
    EXPECT_THROW(remdb::zlibInflate(good.substr(0, good.size() / 2)), remdb::CodecError);
    // One byte after the end of the stream is refused rather than ignored.
    EXPECT_THROW(remdb::zlibInflate(good + "x"), remdb::CodecError);
    std::string damaged = good;
    damaged[good.size() - 2] ^= 0x55; // checksum
    EXPECT_THROW(remdb::zlibInflate(damaged), remdb::CodecError);
    EXPECT_THROW(remdb::zlibInflate(good, 99999), remdb::CodecError);
    EXPECT_EQ(remdb::zlibInflate(good, 100000).size(), 100000u);
}

TEST(Zlib, RefusesHeadersItCannotRead)
{
    const std::string good = remdb::zlibCompress("hello");
    for (const char *header : {"\x79\x9c", "\x88\x1c", "\x78\x9d", "\x78\xbb"}) { // method, window, check, dictionary
        std::string bad = good;
        bad.replace(0, 2, header, 2);
        EXPECT_THROW(remdb::zlibInflate(bad), remdb::CodecError) << int(static_cast<unsigned char>(header[1]));
    }
    // One byte cannot hold the two-byte header. Dropping the last byte cuts into the trailing
    // checksum.
    EXPECT_THROW(remdb::zlibInflate(good.substr(0, 1)), remdb::CodecError);
    EXPECT_THROW(remdb::zlibInflate(good.substr(0, good.size() - 1)), remdb::CodecError);
}


} // namespace
