#pragma once
// What the import and export screen makes of a saved part and back: a row of
// its export list, the 13 fields of the exchange file, and the new part that
// the 13 fields of an imported line give.
#include "shared/records/OrunParts.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace impexp {

inline constexpr int kFieldCount = 13;

// The header line's names, in the fields' order.
const QStringList &HeaderNames();

// One row of the export list: a part file and its first part.
struct TImpExpRow {
    QString Path;
    brixo::TOrunParts Part;
    bool Checked = false;
    QString Caption; // the order code
    // Length of the order code, the short code or "未発行", the hidden
    // column's empty text, the created and updated stamps, the customer's
    // drawing number and part name.
    QStringList Cells;
    // The status label, the comment and the file name on two lines.
    QString Detail;
    // Only parts within the standard (status "1", the label "○規格内＞") are
    // exported; they show in blue. A "○" in the comment or the file name
    // makes no part standard.
    bool Standard() const { return Part.checkstatus.ch() == '1'; }
};

// The label of a status ("○規格内＞" ...); empty for one without a label.
QString StatusLabel(char checkstatus);
TImpExpRow MakeRow(const QString &path, const brixo::TOrunParts &part);

// The 13 fields written for a part.
QStringList ExportFields(const brixo::TOrunParts &part);

// "2026/01/02 03:04:05" (or any text of that shape) as the stamp
// "260102030405": the text without "/", blanks and ":", characters 3 to 14.
QString StampFromField(const QString &text);
// A whole number from 0 to 65535; anything else is no quantity and gives 1.
std::uint16_t QuantityFromField(const QString &text);
// Whether add-on machining is offered for an imported part: its order code
// begins "K1-" or "KAPA1-", or the table "QEX_TYPE_CHECK.ini" of brixodbDir
// marks the type of its catalogue code with "1" in [KAPA1].
bool IsKapa1Part(const QString &orderCode, const QString &catalogCode, const QString &brixodbDir);

// The part that one imported line makes, within the standard: a short code
// in field 1 ("B1-") takes the catalogue code of field 2 as its order code.
// programFolder holds "brixodb", from which the type name and the add-on
// rule come.
brixo::TOrunParts PartFromFields(const QStringList &fields, std::uint16_t sysVersionNo, const QString &programFolder);

} // namespace impexp
