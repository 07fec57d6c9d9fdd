#pragma once
// A designed part and the image of its .nvf file. The record layouts are the
// file format: every field is at a fixed offset, numbers little-endian, texts
// CP932 with a terminator inside the field.
#include "shared/records/RecordFields.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brixo {

// One quantity tier of a price table.
struct TPriceTier {
    LeI32 NUMMIN; // 0 marks an unused tier
    LeI32 NUMMAX;
    LeI32 URI;     // unit price in yen
    LeI32 SITANKA; // second unit price, sent back with the short-code registration
    LeI32 NOUKI;   // shipping day
    Byte TierStatus;
    FixedText<5> SIIRECD;
    FixedText<78> TierMemo;
    Bytes<3> reserved;

    template <class Self, class V> static constexpr void fields(Self &s, V &&v)
    {
        v(s.NUMMIN), v(s.NUMMAX), v(s.URI), v(s.SITANKA), v(s.NOUKI), v(s.TierStatus), v(s.SIIRECD), v(s.TierMemo),
            v(s.reserved);
    }
};

constexpr std::size_t kPriceTierCount = 7;

// The stored bytes of one part (the blob follows them in a file).
struct OrunPartsRecord {
    LeU16 SysVersionNo;
    Byte IDX;
    FixedText<13> ERNO;
    FixedText<17> navicode;
    FixedText<31> NaviTanCode;
    FixedText<256> sinacd;
    FixedText<256> catalogcd;
    FixedText<201> partsname;
    FixedText<5> page;
    FixedText<75> USER_SINACD;
    FixedText<61> USER_SINANM;
    FixedText<31> COMPANY_NAME;
    FixedText<11> DRAFTING;
    FixedText<11> DESIGN;
    FixedText<11> DRAWING_CHECK;
    LeU16 AMOUNT;
    FixedText<5> DRAW_PART_NO;
    Bytes<214> reserved1;
    FixedText<201> MEMO;
    Bytes<201> reserved2;
    TPriceTier PriceTiers[kPriceTierCount];
    FixedText<201> ERRMES;
    FixedText<256> DesignCode;
    FixedText<13> CreatedStamp;
    FixedText<13> UpdatedStamp;
    Byte reserved3;
    Byte Kapa1Flag;
    Byte mode;        // '0' catalogue code, '1' design code
    Byte checkstatus; // '0' unchecked .. '4' special order
    Byte BlobKind;    // '3' PDF drawing, '4' other drawing, 0 no blob
    FixedText<256> STOK_V3;
    LeI32 BlobLength; // 0 or less: no blob
    FixedText<513> inputparts;
    FixedText<513> stackpanel;
    FixedText<2001> position;
    LeU16 weight; // grams
    Byte NBK_FLG;
    TPriceTier NbkPriceTiers[kPriceTierCount];

    template <class Self, class V> static constexpr void fields(Self &s, V &&v)
    {
        v(s.SysVersionNo), v(s.IDX), v(s.ERNO), v(s.navicode), v(s.NaviTanCode), v(s.sinacd), v(s.catalogcd),
            v(s.partsname), v(s.page), v(s.USER_SINACD), v(s.USER_SINANM), v(s.COMPANY_NAME), v(s.DRAFTING),
            v(s.DESIGN), v(s.DRAWING_CHECK), v(s.AMOUNT), v(s.DRAW_PART_NO), v(s.reserved1), v(s.MEMO), v(s.reserved2);
        for (auto &t : s.PriceTiers)
            v(t);
        v(s.ERRMES), v(s.DesignCode), v(s.CreatedStamp), v(s.UpdatedStamp), v(s.reserved3), v(s.Kapa1Flag), v(s.mode),
            v(s.checkstatus), v(s.BlobKind), v(s.STOK_V3), v(s.BlobLength), v(s.inputparts), v(s.stackpanel),
            v(s.position), v(s.weight), v(s.NBK_FLG);
        for (auto &t : s.NbkPriceTiers)
            v(t);
    }
};

struct TOrunParts : OrunPartsRecord {
    std::vector<std::uint8_t> Blob;

    TOrunParts() : OrunPartsRecord{} {}
};

// The stored prefix of a .nvf file image.
struct OrunFileHeader {
    Bytes<4> Magic; // "FNVF"
    LeU16 Version;
    Bytes<92> reserved;
    Byte PartCount;
    FixedText<513> FileNote;
    Byte ExtFlag; // non-zero: ExtBlock present
    Bytes<901> ExtBlock;

    template <class Self, class V> static constexpr void fields(Self &s, V &&v)
    {
        v(s.Magic), v(s.Version), v(s.reserved), v(s.PartCount), v(s.FileNote), v(s.ExtFlag), v(s.ExtBlock);
    }
};

struct TOrunFILE : OrunFileHeader {
    std::vector<TOrunParts> Parts;
    // In a TOrunFILERec entry: the real path of the file the entry was read
    // from. FileNote holds only its CP932 form for the file content, which may
    // be cut or lack characters.
    QString SourcePath;

    TOrunFILE() : OrunFileHeader{} {}
    void setSourcePath(const QString &path);
};

// Part files handed to the price, short-code and batch operations.
using TOrunFILERec = std::vector<TOrunFILE>;

static_assert(sizeof(TPriceTier) == 107 && recordBytes<TPriceTier> == 107);
static_assert(offsetof(TPriceTier, NUMMIN) == 0);
static_assert(offsetof(TPriceTier, NUMMAX) == 4);
static_assert(offsetof(TPriceTier, URI) == 8);
static_assert(offsetof(TPriceTier, SITANKA) == 12);
static_assert(offsetof(TPriceTier, NOUKI) == 16);
static_assert(offsetof(TPriceTier, TierStatus) == 20);
static_assert(offsetof(TPriceTier, SIIRECD) == 21);
static_assert(offsetof(TPriceTier, TierMemo) == 26);
static_assert(offsetof(TPriceTier, reserved) == 104);

static_assert(sizeof(OrunPartsRecord) == 6881 && recordBytes<OrunPartsRecord> == 6881);
static_assert(offsetof(OrunPartsRecord, SysVersionNo) == 0);
static_assert(offsetof(OrunPartsRecord, IDX) == 2);
static_assert(offsetof(OrunPartsRecord, ERNO) == 3);
static_assert(offsetof(OrunPartsRecord, navicode) == 16);
static_assert(offsetof(OrunPartsRecord, NaviTanCode) == 33);
static_assert(offsetof(OrunPartsRecord, sinacd) == 64);
static_assert(offsetof(OrunPartsRecord, catalogcd) == 320);
static_assert(offsetof(OrunPartsRecord, partsname) == 576);
static_assert(offsetof(OrunPartsRecord, page) == 777);
static_assert(offsetof(OrunPartsRecord, USER_SINACD) == 782);
static_assert(offsetof(OrunPartsRecord, USER_SINANM) == 857);
static_assert(offsetof(OrunPartsRecord, COMPANY_NAME) == 918);
static_assert(offsetof(OrunPartsRecord, DRAFTING) == 949);
static_assert(offsetof(OrunPartsRecord, DESIGN) == 960);
static_assert(offsetof(OrunPartsRecord, DRAWING_CHECK) == 971);
static_assert(offsetof(OrunPartsRecord, AMOUNT) == 982);
static_assert(offsetof(OrunPartsRecord, DRAW_PART_NO) == 984);
static_assert(offsetof(OrunPartsRecord, reserved1) == 989);
static_assert(offsetof(OrunPartsRecord, MEMO) == 1203);
static_assert(offsetof(OrunPartsRecord, reserved2) == 1404);
static_assert(offsetof(OrunPartsRecord, PriceTiers) == 1605);
static_assert(offsetof(OrunPartsRecord, ERRMES) == 2354);
static_assert(offsetof(OrunPartsRecord, DesignCode) == 2555);
static_assert(offsetof(OrunPartsRecord, CreatedStamp) == 2811);
static_assert(offsetof(OrunPartsRecord, UpdatedStamp) == 2824);
static_assert(offsetof(OrunPartsRecord, reserved3) == 2837);
static_assert(offsetof(OrunPartsRecord, Kapa1Flag) == 2838);
static_assert(offsetof(OrunPartsRecord, mode) == 2839);
static_assert(offsetof(OrunPartsRecord, checkstatus) == 2840);
static_assert(offsetof(OrunPartsRecord, BlobKind) == 2841);
static_assert(offsetof(OrunPartsRecord, STOK_V3) == 2842);
static_assert(offsetof(OrunPartsRecord, BlobLength) == 3098);
static_assert(offsetof(OrunPartsRecord, inputparts) == 3102);
static_assert(offsetof(OrunPartsRecord, stackpanel) == 3615);
static_assert(offsetof(OrunPartsRecord, position) == 4128);
static_assert(offsetof(OrunPartsRecord, weight) == 6129);
static_assert(offsetof(OrunPartsRecord, NBK_FLG) == 6131);
static_assert(offsetof(OrunPartsRecord, NbkPriceTiers) == 6132);

static_assert(sizeof(OrunFileHeader) == 1514 && recordBytes<OrunFileHeader> == 1514);
static_assert(offsetof(OrunFileHeader, Magic) == 0);
static_assert(offsetof(OrunFileHeader, Version) == 4);
static_assert(offsetof(OrunFileHeader, reserved) == 6);
static_assert(offsetof(OrunFileHeader, PartCount) == 98);
static_assert(offsetof(OrunFileHeader, FileNote) == 99);
static_assert(offsetof(OrunFileHeader, ExtFlag) == 612);
static_assert(offsetof(OrunFileHeader, ExtBlock) == 613);

} // namespace brixo
