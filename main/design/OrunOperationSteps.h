#pragma once
// The pieces of the parts design screen's operations that need no screen:
// the material list of the price window, the error-report address, the start
// of the add-on machining manager, the DXF request and the weight check text.
#include <QString>
#include <QStringList>
#include <QUrl>

class TBrixoWtCalc;

namespace brixo {
struct OrunPartsRecord;
}

namespace orunops {

// The materials of the order code's navi code (its first '-' item) in the
// plain table's [DATA] keys "navi-material", in key order; the scan ends at
// the first key after the navi code's block. An unreadable table throws
// platform::IniFileError.
QStringList MaterialList(const QString &tablePath, const QString &orderCode);

// The code the report names: the first non-empty of the part's design code,
// catalogue code and order code, then the screen's code.
QString ErrorReportCode(const brixo::OrunPartsRecord &part, const QString &screenCode);

// The add-on machining manager in the program folder, and its four
// arguments: the caller's window or process id, the add-on key, the
// catalogue code, "1" for https else "0".
QString Kapa1ManProgram(const QString &programFolder);
QStringList Kapa1ManArguments(qint64 windowId, const QString &key, const QString &catalogCode, bool https);

// The bridge message that asks for the DXF of an order code, as the page
// would send it: the XML escaped and percent-encoded behind "$FLASH:".
QString DxfRequest(const QString &orderCode);

// What the weight check shows after calc.CalcWeight gave weight: the weight
// (or the calculator's error), then the class, the parsed code and the
// formula before and after substitution.
QString WeightCheckText(const TBrixoWtCalc &calc, int weight);

} // namespace orunops
