// Packed record fields: texts cut at a character boundary, little-endian
// numbers, field lists that follow the layout, and bytes written by hand.
#include "shared/records/OrunParts.h"
#include "shared/records/PeltParts.h"
#include "tests/shared/records/PartFileFixtures.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

// The field list of a record must visit the fields at increasing, gapless
// offsets: storeRecord and loadRecord rely on it.
template <PackedRecord R> std::vector<std::size_t> listOrderGaps(R &record)
{
    // Collects each offset where the walk finds a mismatch: a field that does not start where the
    // last one ended, or the end of the last field when it is not sizeof(R).
    std::vector<std::size_t> bad;
    const auto *base = reinterpret_cast<const char *>(&record);
    std::size_t expected = 0;
    // A generic lambda cannot call itself by name, so it takes itself as self and passes that down
    // into nested records; only leaf fields move expected.
    auto walk = [&](auto &self, auto &f) -> void {
        using F = std::remove_cvref_t<decltype(f)>;
        if constexpr (PackedRecord<F>) {
            F::fields(f, [&self](auto &g) { self(self, g); });
        } else {
            const auto at = std::size_t(reinterpret_cast<const char *>(&f) - base);
            if (at != expected)
                bad.push_back(at);
            // Example: a 4-byte field at 0 then a 2-byte field at 4 moves expected from 0 to 4 to
            // 6, and a 6-byte record gives an empty result; a skipped or repeated field breaks the
            // chain.
            expected = at + sizeof f.b;
        }
    };
    R::fields(record, [&walk](auto &f) { walk(walk, f); });
    if (expected != sizeof(R))
        bad.push_back(expected);
    return bad;
}

TEST(RecordLayout, FieldListsFollowTheLayout)
{
    // Value-initialized records are enough, because only the field addresses are checked.
    TPriceTier tier{};
    OrunPartsRecord part{};
    OrunFileHeader nvf{};
    PeltPartsRecord pelt{};
    TPeltParts_V110 v110{};
    TPeltParts_V100 v100{};
    PeltFileHeader bkt{};
    EXPECT_TRUE(listOrderGaps(tier).empty());
    EXPECT_TRUE(listOrderGaps(part).empty());
    EXPECT_TRUE(listOrderGaps(nvf).empty());
    EXPECT_TRUE(listOrderGaps(pelt).empty());
    EXPECT_TRUE(listOrderGaps(v110).empty());
    EXPECT_TRUE(listOrderGaps(v100).empty());
    EXPECT_TRUE(listOrderGaps(bkt).empty());
}

TEST(RecordLayout, PriceTierBytesWrittenByHand)
{
    TPriceTier t{};
    t.NUMMIN.set(1);
    t.NUMMAX.set(0x01020304);
    t.URI.set(-2);
    t.SITANKA.set(1000);
    t.NOUKI.set(5);
    t.TierStatus.setCh('0');
    t.SIIRECD.setText(QStringLiteral("6999"));
    t.TierMemo.setText(QStringLiteral("メモ"));

    // 107 zero bytes with the head written over them: 1, 0x01020304 and -2 as little-endian int32
    // (-2 is FE FF FF FF), 1000 as E8 03 00 00, 5, the status byte '0', the code text and its
    // terminator, then the memo's two characters as CP932 double bytes and a terminator.
    QByteArray expected(107, '\0');
    const unsigned char head[] = {0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF,
                                  0xFF, 0xE8, 0x03, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x30, '6',
                                  '9',  '9',  '9',  0x00, 0x83, 0x81, 0x83, 0x82, 0x00};
    std::memcpy(expected.data(), head, sizeof head);
    EXPECT_EQ(fixtures::stored(t).toHex(' '), expected.toHex(' '));

    TPriceTier back{};
    // Loading the hand-built bytes must give back the same numbers and turn the CP932 memo into
    // the same text.
    loadRecord(back, reinterpret_cast<const std::uint8_t *>(expected.constData()));
    EXPECT_EQ(back.NUMMAX.get(), 0x01020304);
    EXPECT_EQ(back.URI.get(), -2);
    EXPECT_EQ(back.TierMemo.text(), QStringLiteral("メモ"));
}

TEST(RecordLayout, PartNumbersAtTheirOffsets)
{
    OrunPartsRecord p{};
    // Values with distinct bytes show both offset and byte order: 0x1234 is stored 34 12 at 0,
    // 0xBEEF as EF BE at 982, and 65535 as FF FF at 6129, so weight takes two bytes there.
    p.SysVersionNo.set(0x1234);
    p.AMOUNT.set(0xBEEF);
    p.BlobLength.set(-1);
    p.weight.set(65535);
    // A byte inside the reserved field of tier 6 must land at 6880.
    p.NbkPriceTiers[6].reserved.b[2] = 0x5A;
    const QByteArray b = fixtures::stored(p);
    EXPECT_EQ(b.mid(0, 2), QByteArray("\x34\x12", 2));
    EXPECT_EQ(b.mid(982, 2), QByteArray("\xEF\xBE", 2));
    EXPECT_EQ(b.mid(3098, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(b.mid(6129, 2), QByteArray("\xFF\xFF", 2));
    EXPECT_EQ(b.at(6880), 0x5A);
}

struct TextCase {
    const char *name;
    std::string utf8;
    std::string stored; // CP932 bytes up to the terminator
};

class FixedTextCut : public ::testing::TestWithParam<TextCase> {};

TEST_P(FixedTextCut, CutsToCapacityAtACharacterBoundary)
{
    // Capacity 5 leaves four bytes of text and one for the terminator; a double-byte character
    // that would cross the fourth byte is dropped whole, so A部品 keeps A and 部 as three bytes, and
    // five half-width kana keep four one-byte characters.
    FixedText<5> t{};
    t.setUtf8(GetParam().utf8);
    EXPECT_EQ(std::string(t.bytes()), GetParam().stored);
    EXPECT_LE(t.bytes().size(), 4u);
    EXPECT_EQ(t.b[t.bytes().size()], 0); // the terminator stays inside the field
}

INSTANTIATE_TEST_SUITE_P(Texts, FixedTextCut,
                         ::testing::Values(TextCase{"Shorter", "AB", "AB"}, TextCase{"ExactCapacity", "ABCD", "ABCD"},
                                           TextCase{"Longer", "ABCDEF", "ABCD"},
                                           TextCase{"DoubleByteFits", "部品", "\x95\x94\x95\x69"},
                                           TextCase{"DoubleByteAcrossTheEnd", "A部品", "A\x95\x94"},
                                           TextCase{"HalfWidthKana", "ｶﾊﾟﾜﾝ", "\xB6\xCA\xDF\xDC"},
                                           TextCase{"Empty", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FixedText, KeepsBytesBehindTheTerminatorAndReadsAFieldWithoutOne)
{
    FixedText<6> t{};
    // setBytes writes only the new text and its terminator, so after X the field holds X, 0, the
    // old C, D, E and the last zero, while text() stops at the first zero.
    t.setBytes("ABCDE");
    t.setBytes("X");
    EXPECT_EQ(std::string(t.b, 6), std::string("X\0CDE\0", 6));
    EXPECT_EQ(t.text(), QStringLiteral("X"));

    // A full field from another writer: read up to the field's end, no further.
    struct {
        FixedText<4> t;
        char after[4];
    } s{};
    // The four bytes fill the field with no terminator and the neighbour holds !!!!, so a read
    // past the field's end would show in bytes().
    std::memcpy(s.t.b, "WXYZ", 4);
    std::memcpy(s.after, "!!!!", 4);
    EXPECT_EQ(s.t.bytes(), "WXYZ");
}

TEST(LeU16, RefusesQuantitiesThatDoNotFit)
{
    LeU16 v{};
    // trySet refuses values outside 0..65535 and leaves the stored value as it was, here 65535.
    EXPECT_TRUE(v.trySet(65535));
    EXPECT_EQ(v.get(), 65535);
    EXPECT_FALSE(v.trySet(65536));
    EXPECT_FALSE(v.trySet(-1));
    EXPECT_EQ(v.get(), 65535);
}

// Every field of an old layout gets distinct bytes; after conversion each must
// show up in the field of the same name.
template <class Old> void expectConverted(const Old &old, const PeltPartsRecord &n)
{
    // Text fields compare by their bytes up to the terminator, so a field taken from the wrong
    // offset of the old record shows as other letters.
    auto same = [](const auto &a, const auto &b) { return std::string(a.bytes()) == std::string(b.bytes()); };
    EXPECT_EQ(n.reserved0.get(), old.reserved0.get());
    EXPECT_TRUE(same(n.cust_cd, old.cust_cd));
    EXPECT_TRUE(same(n.savename, old.savename));
    EXPECT_TRUE(same(n.reservedText1, old.reservedText1));
    EXPECT_TRUE(same(n.reservedText2, old.reservedText2));
    EXPECT_TRUE(same(n.kind, old.kind));
    EXPECT_TRUE(same(n.processno, old.processno));
    EXPECT_TRUE(same(n.mseq, old.mseq));
    EXPECT_TRUE(same(n.keijo_no, old.keijo_no));
    EXPECT_TRUE(same(n.sinacd, old.sinacd));
    EXPECT_TRUE(same(n.catalogcode, old.catalogcode));
    EXPECT_TRUE(same(n.usermemo, old.usermemo));
    EXPECT_TRUE(same(n.mount_type, old.mount_type));
    EXPECT_TRUE(same(n.base_type, old.base_type));
    EXPECT_EQ(n.main_type.get(), old.main_type.get());
    EXPECT_EQ(n.kakou_type.get(), old.kakou_type.get());
    EXPECT_EQ(n.seido_type.get(), old.seido_type.get());
    EXPECT_EQ(n.face_type.get(), old.face_type.get());
    EXPECT_TRUE(same(n.matecd, old.matecd));
    EXPECT_EQ(n.kotei_type.get(), old.kotei_type.get());
    EXPECT_EQ(n.direction.get(), old.direction.get());
    EXPECT_EQ(n.men_type.get(), old.men_type.get());
    EXPECT_TRUE(same(n.cyl_direction, old.cyl_direction));
    EXPECT_TRUE(same(n.bkt_type, old.bkt_type));
    EXPECT_TRUE(same(n.t_val, old.t_val));
    EXPECT_TRUE(same(n.a_val, old.a_val));
    EXPECT_TRUE(same(n.b_val, old.b_val));
    EXPECT_TRUE(same(n.c_val, old.c_val));
    EXPECT_TRUE(same(n.savedate, old.savedate));
    EXPECT_TRUE(same(n.UpdatedStamp, old.UpdatedStamp));
    EXPECT_EQ(n.rod_def_dir.get(), old.rod_def_dir.get());
    EXPECT_EQ(n.PeltStatus.get(), old.PeltStatus.get());
    EXPECT_TRUE(same(n.reservedText3, old.reservedText3));
    EXPECT_EQ(n.BlobLength.get(), old.BlobLength.get());
    // rib_type must come out zero.
    EXPECT_EQ(n.rib_type.get(), 0);
}

TEST(PeltConversion, OldLayoutsKeepEveryFieldByName)
{
    TPeltParts_V110 v110{};
    // Different seeds give the two layouts different byte patterns.
    fixtures::fillDistinct(v110, 3);
    expectConverted(v110, convertPeltPart(v110));

    TPeltParts_V100 v100{};
    fixtures::fillDistinct(v100, 5);
    expectConverted(v100, convertPeltPart(v100));
    // fillDistinct zeroes the last byte of each text, so the old 4-byte base_type holds three
    // characters, and the converted field must keep exactly those three.
    EXPECT_EQ(convertPeltPart(v100).base_type.bytes().size(), 3u);
}

TEST(PeltConversion, FullOldBaseTypeFitsTheWiderField)
{
    // Four bytes without a terminator in the old 4-byte field: the new field
    // holds four characters.
    TPeltParts_V100 v100{};
    std::memcpy(v100.base_type.b, "BT12", 4);
    // main_type, set on its own, must come through the conversion unchanged.
    v100.main_type.setCh('M');
    const PeltPartsRecord n = convertPeltPart(v100);
    EXPECT_EQ(n.base_type.bytes(), "BT12");
    EXPECT_EQ(n.main_type.ch(), 'M');
}

} // namespace
