#pragma once
// The two texts the FAX request sheet carries as QR codes for the maker's
// data entry: CP932 bytes, the values joined by CR LF. A CR LF inside a value
// becomes byte 1, so that every value stays on its own line.
#include <QByteArray>
#include <QString>

class TProfileBlock;

namespace brixo {

struct TBrixoMitumori;

constexpr qsizetype kQrNotesBytes = 500; // BIKOU on the request's code

// One value: CP932, CR LF turned into byte 1, cut at a character boundary
// when maxBytes is not negative.
QByteArray QrValue(const QString &text, qsizetype maxBytes = -1);

// The customer: LOGINID, TOKUCD, TOKUNM, TEL, FAX, BUSHO, TANTOUNM, the
// delivery department and person, EMAIL, CST_CD, TANTOUCD, then the maker's
// memo NVR_MEMO.
QByteArray RequestQrText1(const TProfileBlock &customer, const TBrixoMitumori &request);

// The request: kind, the reserved number, "100" (this text's layout),
// IRAI_DAY "yyyy/mm/dd hh:nn:ss", QUENO, SIIRECD, CATALOGCODE, SINANM, the
// ten range bounds, BIKOU (at most 500 bytes) and DEF_RANGE_CNT.
QByteArray RequestQrText2(const TBrixoMitumori &request);

} // namespace brixo
