/*
 * Converts the older part-record layouts TPeltParts_V110 and TPeltParts_V100 into the current
 * PeltPartsRecord field by field. Texts go across as their stored bytes through copyText, between
 * fields that may differ in width; single bytes and numbers are assigned directly.
 */
#include "shared/records/PeltParts.h"

namespace brixo {

namespace {

// Bytes are moved as they are stored, with no conversion through QString.
template <std::size_t To, std::size_t From> void copyText(FixedText<To> &to, const FixedText<From> &from)
{
    to.setBytes(from.bytes());
}

// One template serves both old layouts, which share these member names.
template <class Old> PeltPartsRecord convertOld(const Old &o)
{
    // Value-initialized, so every field the old layouts lack stays zero.
    PeltPartsRecord n{};
    n.reserved0 = o.reserved0;
    copyText(n.cust_cd, o.cust_cd);
    copyText(n.savename, o.savename);
    copyText(n.reservedText1, o.reservedText1);
    copyText(n.reservedText2, o.reservedText2);
    copyText(n.kind, o.kind);
    copyText(n.processno, o.processno);
    copyText(n.mseq, o.mseq);
    copyText(n.keijo_no, o.keijo_no);
    copyText(n.sinacd, o.sinacd);
    copyText(n.catalogcode, o.catalogcode);
    copyText(n.usermemo, o.usermemo);
    copyText(n.mount_type, o.mount_type);
    copyText(n.base_type, o.base_type);
    n.main_type = o.main_type;
    n.kakou_type = o.kakou_type;
    n.seido_type = o.seido_type;
    n.face_type = o.face_type;
    copyText(n.matecd, o.matecd);
    n.kotei_type = o.kotei_type;
    n.direction = o.direction;
    n.men_type = o.men_type;
    copyText(n.cyl_direction, o.cyl_direction);
    copyText(n.bkt_type, o.bkt_type);
    copyText(n.t_val, o.t_val);
    copyText(n.a_val, o.a_val);
    copyText(n.b_val, o.b_val);
    copyText(n.c_val, o.c_val);
    copyText(n.savedate, o.savedate);
    copyText(n.UpdatedStamp, o.UpdatedStamp);
    n.rod_def_dir = o.rod_def_dir;
    n.PeltStatus = o.PeltStatus;
    copyText(n.reservedText3, o.reservedText3);
    // The old blob length is kept, so the blob that follows the record is still read with its own
    // size.
    n.BlobLength = o.BlobLength;
    return n;
}

} // namespace

PeltPartsRecord convertPeltPart(const TPeltParts_V110 &old)
{
    return convertOld(old);
}

PeltPartsRecord convertPeltPart(const TPeltParts_V100 &old)
{
    return convertOld(old);
}

} // namespace brixo
