#pragma once
// One special-order estimate request with the maker's answer, as the
// special-estimate list owns it and its request dialog, answer page and
// sheets read and edit it. Memory only: texts keep the byte capacity of the
// server's columns (CP932, cut at a character boundary on every assignment),
// numbers their width. The inquiry number and the management key are kept
// whole: later updates find their row by them.
#include "platform/AnsiQt.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

struct TSqlRecordSet;
class TProfileBlock;

namespace brixo {

// A text of at most Bytes CP932 bytes; a longer text is cut when assigned.
template <qsizetype Bytes> class TCappedText {
public:
    static constexpr qsizetype capacity = Bytes;

    TCappedText() = default;
    TCappedText(const QString &text) { *this = text; } // NOLINT: assigning a text is the point

    TCappedText &operator=(const QString &text)
    {
        text_ = platform::ansi::cutToAnsiWidth(text, Bytes);
        return *this;
    }
    const QString &text() const { return text_; }
    operator const QString &() const { return text_; } // NOLINT
    bool isEmpty() const { return text_.isEmpty(); }
    void clear() { text_.clear(); }

    bool operator==(const TCappedText &) const = default;
    bool operator==(const QString &other) const { return text_ == other; }
    bool operator==(const char16_t *other) const { return text_ == QStringView(other); }

private:
    QString text_;
};

// One quantity range of a request (server columns R1_ ... R5_).
struct TMitumoriRange {
    qint32 MIN = 0; // smallest quantity
    qint32 MAX = 0; // largest quantity; 0: the range is not given
    qint32 URI = 0; // unit price in yen
    qint32 SIRE = 0; // second price, stored and never shown
    quint16 NOKI = 0; // working days to shipment
    TCappedText<8> SDAY;  // fixed ship day "YYYYMMDD"
    TCappedText<8> LIMIT;
    TCappedText<80> MEMO; // the range's note

    bool operator==(const TMitumoriRange &) const = default;
};

constexpr int kMitumoriRanges = 5;

// The value of a date-time nobody set: the first day of the Windows date
// count, 1899/12/30 00:00:00, as an unsent request prints it.
QDateTime ClearedMitumoriTime();

struct TBrixoMitumori {
    TCappedText<1> Kind; // "1" once the dialog has stored input into it
    quint16 VER = 0;      // revision number of the request
    quint16 Reserved = 0; // carried on the request sheet's QR code, never filled
    quint16 Version = 0;  // system version number of the program that stored the input
    TCappedText<1> MUKOU; // "0": the part can be made
    QString UKE_NO;       // inquiry number "YYMM-" and the sequence, whole
    QString ERKANRI_KEY;  // the maker's management key, whole
    TCappedText<8> QUENO; // reference number, eight hexadecimal digits
    TCappedText<1> STATUS;
    TCappedText<4> SIIRECD; // supplier code
    TCappedText<74> SINACD; // order code of the registered special part
    TCappedText<255> CATALOGCODE;
    TCappedText<80> SINANM;
    TCappedText<80> PartName;  // entered when the answered part is saved
    TCappedText<74> OrderCode; // copied when the answered part is saved
    TCappedText<16> SEQ;       // key of the current detail row, as text
    TCappedText<1> FAXFLG;     // "0" sent online, "1" by FAX
    QDateTime IRAI_DAY = ClearedMitumoriTime();
    QDateTime ANS_DAY = ClearedMitumoriTime();
    bool TIMELIMIT = false;
    QDateTime REQANS_DAY = ClearedMitumoriTime();
    bool IS_NOUKI = false;
    QDateTime NOUKI = ClearedMitumoriTime();
    TCappedText<1> BAITAI_KBN;
    TCappedText<1> SERVICEID;
    qint32 DEF_RANGE_CNT = 0; // least number of ranges the request must give
    std::array<TMitumoriRange, kMitumoriRanges> Ranges{};
    TCappedText<255> NVR_MEMO; // the maker's answer memo; line breaks as byte 1
    TCappedText<1102> BIKOU;   // the customer's notes; line breaks as byte 1
    TCappedText<1> DRAW_KIND;  // "2" PDF, "4" TIFF, "3" a new request's
    TCappedText<255> DRAWNM;   // the drawing PDF made for the request
    bool USER_PDF = false;
    QString Spare; // nothing fills or reads it

    void Clear() { *this = TBrixoMitumori(); }
    bool operator==(const TBrixoMitumori &) const = default;
};

// Fills request from one record of the list's load statement (cleared first):
// first characters of STATUS, MUKOU, BAITAI_KBN, SERVICEID, FAXFLG and
// DRAW_KIND; Booleans true for "1"; numbers 0 unless the text is one, the
// range count 1; date-times from their "YYYY/MM/DD HH24:MI" texts (the
// cleared value for anything else).
void LoadMitumoriRecord(const TSqlRecordSet &set, int row, TBrixoMitumori &request);

// Fills the customer's order-header block from the same record (cleared
// first): CST_CD, MC, TOKUCD, TOKUNM, BUSHO, TANTOUCD, TANTOUNM, LOGINID, TEL,
// FAX, EMAIL and EMAIL2.
void LoadMitumoriCustomer(const TSqlRecordSet &set, int row, TProfileBlock &customer);

} // namespace brixo
