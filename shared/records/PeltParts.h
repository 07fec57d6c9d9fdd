/*
 * Declares the byte layouts of a .bkt file: the current part record, the two older part layouts
 * and the file header. Each is built only from the one-byte field types, so every struct is its
 * own file image with no padding. Each record's static fields() lists its members in file order
 * for storeRecord and loadRecord, and the static_asserts at the end pin every size and offset, so
 * a change to a layout fails to compile. TPeltParts and TPeltFILE add the blob and the part list
 * in memory; those vectors lie outside the field lists.
 */
#pragma once
// A bracket design and the image of its .bkt file, with the two older part
// layouts that older .bkt files hold. The layouts are the file format.
#include "shared/records/RecordFields.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brixo {

// The stored bytes of one bracket design (the blob follows them in a file).
// Field names are the element names of the bracket page's save request.
struct PeltPartsRecord {
    LeU16 reserved0;
    // Each FixedText<N> keeps at most N-1 CP932 bytes and a zero. So cust_cd holds up to 10 bytes,
    // savename 255, catalogcode 512 and usermemo 80.
    FixedText<11> cust_cd;
    FixedText<256> savename;
    FixedText<7> reservedText1; // handed back to the page, never filled
    FixedText<3> reservedText2;
    FixedText<3> kind;
    FixedText<3> processno;
    FixedText<17> mseq;
    FixedText<17> keijo_no;
    FixedText<256> sinacd;
    FixedText<513> catalogcode;
    FixedText<81> usermemo;
    FixedText<6> mount_type;
    // Five bytes, so up to 4 text bytes. The version-100 layout has four here, so every later
    // field of that layout sits one byte earlier, for example main_type at 1179 instead of 1180.
    FixedText<5> base_type;
    Byte main_type;
    Byte kakou_type;
    Byte seido_type;
    Byte face_type;
    FixedText<9> matecd;
    Byte kotei_type;
    Byte direction;
    Byte men_type;
    FixedText<3> cyl_direction;
    FixedText<3> bkt_type;
    FixedText<5> t_val;
    FixedText<21> a_val;
    FixedText<21> b_val;
    FixedText<21> c_val;
    FixedText<13> savedate;
    FixedText<13> UpdatedStamp;
    Byte rod_def_dir;
    // This is the one field the version-110 layout lacks. At 1297 it pushes PeltStatus,
    // reservedText3 and BlobLength one byte further than in that layout, for example PeltStatus to
    // 1298 instead of 1297.
    Byte rib_type;
    Byte PeltStatus;
    FixedText<256> reservedText3; // emptied on every save
    // A signed 32-bit little-endian count at bytes 1555 to 1558. It is a stored field on its own,
    // and nothing in these types ties it to TPeltParts::Blob.size().
    LeI32 BlobLength;

    // The built-in comma operator calls v left to right, which is what puts the fields in file
    // order. The list must follow the member order, and the sizeof and offset asserts below catch
    // a missing or misplaced entry. Self is a template so that the same list serves a const record
    // for storing and a mutable one for loading.
    template <class Self, class V> static constexpr void fields(Self &s, V &&v)
    {
        v(s.reserved0), v(s.cust_cd), v(s.savename), v(s.reservedText1), v(s.reservedText2), v(s.kind), v(s.processno),
            v(s.mseq), v(s.keijo_no), v(s.sinacd), v(s.catalogcode), v(s.usermemo), v(s.mount_type), v(s.base_type),
            v(s.main_type), v(s.kakou_type), v(s.seido_type), v(s.face_type), v(s.matecd), v(s.kotei_type),
            v(s.direction), v(s.men_type), v(s.cyl_direction), v(s.bkt_type), v(s.t_val), v(s.a_val), v(s.b_val),
            v(s.c_val), v(s.savedate), v(s.UpdatedStamp), v(s.rod_def_dir), v(s.rib_type), v(s.PeltStatus),
            v(s.reservedText3), v(s.BlobLength);
    }
};

// The part layout of .bkt version 110: no rib_type.
struct TPeltParts_V110 {
    LeU16 reserved0;
    FixedText<11> cust_cd;
    FixedText<256> savename;
    FixedText<7> reservedText1;
    FixedText<3> reservedText2;
    FixedText<3> kind;
    FixedText<3> processno;
    FixedText<17> mseq;
    FixedText<17> keijo_no;
    FixedText<256> sinacd;
    FixedText<513> catalogcode;
    FixedText<81> usermemo;
    FixedText<6> mount_type;
    FixedText<5> base_type;
    Byte main_type;
    Byte kakou_type;
    Byte seido_type;
    Byte face_type;
    FixedText<9> matecd;
    Byte kotei_type;
    Byte direction;
    Byte men_type;
    FixedText<3> cyl_direction;
    FixedText<3> bkt_type;
    FixedText<5> t_val;
    FixedText<21> a_val;
    FixedText<21> b_val;
    FixedText<21> c_val;
    FixedText<13> savedate;
    FixedText<13> UpdatedStamp;
    Byte rod_def_dir;
    Byte PeltStatus;
    FixedText<256> reservedText3;
    LeI32 BlobLength;

    // This is the same list as PeltPartsRecord's without rib_type, which gives 1558 bytes instead
    // of 1559.
    template <class Self, class V> static constexpr void fields(Self &s, V &&v)
    {
        v(s.reserved0), v(s.cust_cd), v(s.savename), v(s.reservedText1), v(s.reservedText2), v(s.kind), v(s.processno),
            v(s.mseq), v(s.keijo_no), v(s.sinacd), v(s.catalogcode), v(s.usermemo), v(s.mount_type), v(s.base_type),
            v(s.main_type), v(s.kakou_type), v(s.seido_type), v(s.face_type), v(s.matecd), v(s.kotei_type),
            v(s.direction), v(s.men_type), v(s.cyl_direction), v(s.bkt_type), v(s.t_val), v(s.a_val), v(s.b_val),
            v(s.c_val), v(s.savedate), v(s.UpdatedStamp), v(s.rod_def_dir), v(s.PeltStatus), v(s.reservedText3),
            v(s.BlobLength);
    }
};

// The part layout of .bkt version 100: as 110 with a 4-byte base_type.
struct TPeltParts_V100 {
    LeU16 reserved0;
    FixedText<11> cust_cd;
    FixedText<256> savename;
    FixedText<7> reservedText1;
    FixedText<3> reservedText2;
    FixedText<3> kind;
    FixedText<3> processno;
    FixedText<17> mseq;
    FixedText<17> keijo_no;
    FixedText<256> sinacd;
    FixedText<513> catalogcode;
    FixedText<81> usermemo;
    FixedText<6> mount_type;
    // Four bytes, so up to 3 text bytes, one byte short of the current layout's base_type.
    FixedText<4> base_type;
    Byte main_type;
    Byte kakou_type;
    Byte seido_type;
    Byte face_type;
    FixedText<9> matecd;
    Byte kotei_type;
    Byte direction;
    Byte men_type;
    FixedText<3> cyl_direction;
    FixedText<3> bkt_type;
    FixedText<5> t_val;
    FixedText<21> a_val;
    FixedText<21> b_val;
    FixedText<21> c_val;
    FixedText<13> savedate;
    FixedText<13> UpdatedStamp;
    Byte rod_def_dir;
    Byte PeltStatus;
    FixedText<256> reservedText3;
    LeI32 BlobLength;

    // Reuses the version-110 list, because both layouts have the same member names in the same
    // order. The visitor is generic, so the narrower base_type is copied at its own size of 4
    // bytes.
    template <class Self, class V> static constexpr void fields(Self &s, V &&v) { TPeltParts_V110::fields(s, v); }
};

struct TPeltParts : PeltPartsRecord {
    // Not visited by storeRecord or loadRecord, because TPeltParts::fields resolves to the base's
    // list. Storing a TPeltParts writes only the 1559 record bytes.
    std::vector<std::uint8_t> Blob;

    // PeltPartsRecord{} zeroes every field byte, so texts start empty and numbers start at zero.
    TPeltParts() : PeltPartsRecord{} {}
};

// The stored prefix of a .bkt file image.
struct PeltFileHeader {
    Bytes<4> Magic; // "FBKT"
    LeU16 Version;
    Bytes<92> reserved;
    // One byte, so the stored count ranges from 0 to 255.
    Byte PartCount;
    FixedText<513> FileNote;

    template <class Self, class V> static constexpr void fields(Self &s, V &&v)
    {
        v(s.Magic), v(s.Version), v(s.reserved), v(s.PartCount), v(s.FileNote);
    }
};

struct TPeltFILE : PeltFileHeader {
    // Like Blob, this sits outside the header's field list, so storing a TPeltFILE writes only the
    // 612 header bytes.
    std::vector<TPeltParts> Parts;

    // The header starts with all bytes zero, including Magic and Version.
    TPeltFILE() : PeltFileHeader{} {}
};

// A part of an older layout in the current one, field by field; rib_type,
// which the old layouts lack, stays zero. The blob is not touched.
PeltPartsRecord convertPeltPart(const TPeltParts_V110 &old);
PeltPartsRecord convertPeltPart(const TPeltParts_V100 &old);

// sizeof equal to recordBytes proves there is no padding and no member missing from fields(). Each
// offset is the previous one plus its size, for example usermemo at 1088 = catalogcode's 575 +
// 513.
static_assert(sizeof(PeltPartsRecord) == 1559 && recordBytes<PeltPartsRecord> == 1559);
static_assert(offsetof(PeltPartsRecord, reserved0) == 0);
static_assert(offsetof(PeltPartsRecord, cust_cd) == 2);
static_assert(offsetof(PeltPartsRecord, savename) == 13);
static_assert(offsetof(PeltPartsRecord, reservedText1) == 269);
static_assert(offsetof(PeltPartsRecord, reservedText2) == 276);
static_assert(offsetof(PeltPartsRecord, kind) == 279);
static_assert(offsetof(PeltPartsRecord, processno) == 282);
static_assert(offsetof(PeltPartsRecord, mseq) == 285);
static_assert(offsetof(PeltPartsRecord, keijo_no) == 302);
static_assert(offsetof(PeltPartsRecord, sinacd) == 319);
static_assert(offsetof(PeltPartsRecord, catalogcode) == 575);
static_assert(offsetof(PeltPartsRecord, usermemo) == 1088);
static_assert(offsetof(PeltPartsRecord, mount_type) == 1169);
static_assert(offsetof(PeltPartsRecord, base_type) == 1175);
static_assert(offsetof(PeltPartsRecord, main_type) == 1180);
static_assert(offsetof(PeltPartsRecord, kakou_type) == 1181);
static_assert(offsetof(PeltPartsRecord, seido_type) == 1182);
static_assert(offsetof(PeltPartsRecord, face_type) == 1183);
static_assert(offsetof(PeltPartsRecord, matecd) == 1184);
static_assert(offsetof(PeltPartsRecord, kotei_type) == 1193);
static_assert(offsetof(PeltPartsRecord, direction) == 1194);
static_assert(offsetof(PeltPartsRecord, men_type) == 1195);
static_assert(offsetof(PeltPartsRecord, cyl_direction) == 1196);
static_assert(offsetof(PeltPartsRecord, bkt_type) == 1199);
static_assert(offsetof(PeltPartsRecord, t_val) == 1202);
static_assert(offsetof(PeltPartsRecord, a_val) == 1207);
static_assert(offsetof(PeltPartsRecord, b_val) == 1228);
static_assert(offsetof(PeltPartsRecord, c_val) == 1249);
static_assert(offsetof(PeltPartsRecord, savedate) == 1270);
static_assert(offsetof(PeltPartsRecord, UpdatedStamp) == 1283);
static_assert(offsetof(PeltPartsRecord, rod_def_dir) == 1296);
static_assert(offsetof(PeltPartsRecord, rib_type) == 1297);
static_assert(offsetof(PeltPartsRecord, PeltStatus) == 1298);
static_assert(offsetof(PeltPartsRecord, reservedText3) == 1299);
static_assert(offsetof(PeltPartsRecord, BlobLength) == 1555);

// The offsets match the current layout up to rod_def_dir at 1296. From PeltStatus on they are one
// lower, ending at 1554 + 4 = 1558.
static_assert(sizeof(TPeltParts_V110) == 1558 && recordBytes<TPeltParts_V110> == 1558);
static_assert(offsetof(TPeltParts_V110, UpdatedStamp) == 1283);
static_assert(offsetof(TPeltParts_V110, rod_def_dir) == 1296);
static_assert(offsetof(TPeltParts_V110, PeltStatus) == 1297);
static_assert(offsetof(TPeltParts_V110, reservedText3) == 1298);
static_assert(offsetof(TPeltParts_V110, BlobLength) == 1554);

// The offsets match up to base_type at 1175. From main_type they are one lower than the current
// layout, and from PeltStatus two lower (1296 against 1298), giving 1557 bytes.
static_assert(sizeof(TPeltParts_V100) == 1557 && recordBytes<TPeltParts_V100> == 1557);
static_assert(offsetof(TPeltParts_V100, mount_type) == 1169);
static_assert(offsetof(TPeltParts_V100, base_type) == 1175);
static_assert(offsetof(TPeltParts_V100, main_type) == 1179);
static_assert(offsetof(TPeltParts_V100, kakou_type) == 1180);
static_assert(offsetof(TPeltParts_V100, seido_type) == 1181);
static_assert(offsetof(TPeltParts_V100, face_type) == 1182);
static_assert(offsetof(TPeltParts_V100, matecd) == 1183);
static_assert(offsetof(TPeltParts_V100, kotei_type) == 1192);
static_assert(offsetof(TPeltParts_V100, direction) == 1193);
static_assert(offsetof(TPeltParts_V100, men_type) == 1194);
static_assert(offsetof(TPeltParts_V100, cyl_direction) == 1195);
static_assert(offsetof(TPeltParts_V100, bkt_type) == 1198);
static_assert(offsetof(TPeltParts_V100, t_val) == 1201);
static_assert(offsetof(TPeltParts_V100, a_val) == 1206);
static_assert(offsetof(TPeltParts_V100, b_val) == 1227);
static_assert(offsetof(TPeltParts_V100, c_val) == 1248);
static_assert(offsetof(TPeltParts_V100, savedate) == 1269);
static_assert(offsetof(TPeltParts_V100, UpdatedStamp) == 1282);
static_assert(offsetof(TPeltParts_V100, rod_def_dir) == 1295);
static_assert(offsetof(TPeltParts_V100, PeltStatus) == 1296);
static_assert(offsetof(TPeltParts_V100, reservedText3) == 1297);
static_assert(offsetof(TPeltParts_V100, BlobLength) == 1553);

// The sizes are 4 + 2 + 92 + 1 + 513 = 612. FileNote starts at 99 and holds up to 512 text bytes.
static_assert(sizeof(PeltFileHeader) == 612 && recordBytes<PeltFileHeader> == 612);
static_assert(offsetof(PeltFileHeader, Version) == 4);
static_assert(offsetof(PeltFileHeader, PartCount) == 98);
static_assert(offsetof(PeltFileHeader, FileNote) == 99);

} // namespace brixo
