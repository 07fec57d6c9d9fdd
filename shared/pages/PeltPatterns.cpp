// The bracket page's shape tables: bracket patterns, materials, mount types,
// default values by size, attachments, turns and bend heights.
#include "shared/pages/PeltXML.h"

#include "platform/IniText.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/PageAnswers.h"
#include "shared/pages/PeltTables.h"
#include "shared/text/CommText.h"

#include <optional>

namespace peltpatterns {

// "mount_type" in quotes and the value of DATA for it, for one key or, for
// an empty one, every key of the table; keys without a value give no row.
void keyValueRows(const TEncMemIniFile &table, const QString &key, QStringList &rows)
{
    QStringList keys;
    if (key.isEmpty())
        table.ReadSection(QStringLiteral("DATA"), keys);
    else
        keys << key;
    for (const QString &k : keys)
        if (const QString value = pelttables::dataValue(table, k); !value.isEmpty())
            rows << pelttables::quoted(k) + u',' + value;
}

// A flag of the attachment table: "1" stays, anything else is "0".
QString flag(const QStringList &items, qsizetype i)
{
    // QStringList::value returns an empty string for an index past the end, so a value with fewer
    // items than the shape needs reads those flags as "0".
    return items.value(i) == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace peltpatterns

// functionNo picks the pattern table: 9 and 10 each have their own, and any other number reads the
// third table (RunFunction sends 11 here).
bool TPeltXML::GetSensorPattern(int functionNo, const QString &mountType, const QString &baseType,
                                const QString &mainType, const QString &kakouType, const QString &last)
{
    QString name;
    switch (functionNo) {
    case 9: name = QStringLiteral("TB_SENSOR_NEJI_BKT.ini"); break;
    case 10: name = QStringLiteral("TB_SENSOR_MARU_BKT.ini"); break;
    default: name = QStringLiteral("TB_SENSOR_HAKO_BKT.ini");
    }
    // Cleared before the lookup, so a key that is not in the table answers with no rows rather
    // than with the previous call's rows.
    ResultRows.clear();
    QStringList parts{mountType, baseType, mainType, kakouType};
    // With no last part the key has four parts, so only rows stored under a four-part key can
    // match.
    if (!last.isEmpty())
        parts << last;
    // The parts are joined with the 0x01 separator, for example mount, base, main and machining
    // type as one key; the whole key must match exactly.
    const QString value = pelttables::dataValue(*OpenSharedEncTable(table(name)), pelttables::joinKey(parts));
    if (!value.isEmpty())
        ResultRows << pageanswers::QuotedRow(parts) + u',' + value;
    // The answer is built whether or not a row was found; the status is "0" in both cases.
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

// functionNo picks the table: 12 motor, 13 center cylinder, and any other number (RunFunction
// sends 14) the third.
bool TPeltXML::GetPattern(int functionNo, const QStringList &keyParts)
{
    QString name;
    switch (functionNo) {
    case 12: name = QStringLiteral("TB_MOTER_BKT.ini"); break;
    case 13: name = QStringLiteral("TB_CENTER_CYL_BKT.ini"); break;
    default: name = QStringLiteral("TB_TANMEN_CYL_BKT.ini");
    }
    ResultRows.clear();
    // mount, base, main, machining and accuracy type, face, rib: the face and
    // the rib are "#" in the key when not given.
    QStringList parts;
    // Blanks are trimmed from each part, so padded page values still match the stored keys.
    // RunFunction always passes seven parts.
    for (const QString &part : keyParts)
        parts << TrimBlanks(part).toString();
    for (const int i : {5, 6})
        if (parts.value(i).isEmpty())
            parts[i] = QStringLiteral("#");
    const QString value = pelttables::dataValue(*OpenSharedEncTable(table(name)), pelttables::joinKey(parts));
    if (!value.isEmpty()) {
        // Only the face goes back to empty in the answer row; a rib written as "#" for the key
        // stays "#" in the row.
        if (parts[5] == QStringLiteral("#"))
            parts[5].clear();
        ResultRows << pageanswers::QuotedRow(parts) + u',' + value;
    }
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetMaterial(const QString &partsId, const QString &codeName)
{
    ResultRows.clear();
    // The material master table, part id and code name are handed to ReadMaterialRows, which
    // appends its rows to ResultRows.
    pageanswers::ReadMaterialRows(table(QStringLiteral("TB_NAME_MATERIAL_M.ini")), partsId, codeName, ResultRows);
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetMountType(int functionNo, const QString &mountType)
{
    // Sensor is the default, which covers 31 and any number not listed below.
    pageanswers::TMountTable kind = pageanswers::TMountTable::Sensor;
    switch (functionNo) {
    case 19: kind = pageanswers::TMountTable::Motor; break;
    case 20: kind = pageanswers::TMountTable::CenterCyl; break;
    case 21: kind = pageanswers::TMountTable::TanmenCyl; break;
    }
    // A negative count fails. Zero fails too, except for function 31 (the sensor table), which
    // still answers. A failing call returns false without building an answer.
    const int read = pageanswers::ReadMountTypeRow(baseFolder(), kind, mountType, ResultRows);
    // A sensor row of another length still answers, with no rows.
    if (read < 0 || (read == 0 && functionNo != 31))
        return false;
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetDefaultValues(int functionNo, const QString &size, const QString &mainType)
{
    using platform::initext::parseFloat;
    using platform::initext::parseInteger;
    // 22 reads the threaded table; any other number (RunFunction sends 23) reads the round table.
    const bool neji = functionNo == 22;
    const auto mst = OpenSharedEncTable(
        table(neji ? QStringLiteral("TB_DEFVAL_SENSOR_NEJI.ini") : QStringLiteral("TB_DEFVAL_SENSOR_MARU.ini")));
    // Threaded sizes are whole millimetres, round ones decimals; a text that
    // is no number reads as -1, a bad lower bound as 99999, a bad upper one
    // as -1.
    const auto number = [neji](const QString &text, double otherwise) {
        if (neji) {
            const std::optional<int> v = parseInteger(text);
            return v ? double(*v) : otherwise;
        }
        return parseFloat(text).value_or(otherwise);
    };
    // For example, a threaded size "3.5" does not parse as an integer and becomes -1, while the
    // round table reads it as 3.5.
    const double wanted = number(size, -1);
    ResultRows.clear();
    // CNT is the number of rows, keyed "1" to CNT in DATA. A missing CNT reads as 0, so no rows
    // are scanned and the answer is empty.
    const int rows = mst->ReadInteger(QStringLiteral("DATA"), QStringLiteral("CNT"), 0);
    for (int i = 1; i <= rows; ++i) {
        const QStringList items = pageanswers::SplitCommaText(pelttables::dataValue(*mst, QString::number(i)));
        // A row must have exactly 8 items (threaded) or 10 (round), and its first item must equal
        // the main type exactly.
        if (items.size() != (neji ? 8 : 10) || items[0] != mainType)
            continue;
        // Both bounds are inclusive. For example, size "12" with bounds "10" and "20" passes, and
        // so does size "20". A row with an unreadable lower bound passes only when the wanted size
        // is at least 99999.
        if (number(items[1], 99999) <= wanted && wanted <= number(items[2], -1))
            ResultRows << pageanswers::QuotedRow(items);
    }
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetMotorAttach(const QString &mountType)
{
    ResultRows.clear();
    // An empty mount type lists every key of the attachment table.
    peltpatterns::keyValueRows(*OpenSharedEncTable(table(QStringLiteral("TB_MOTER_ATTACH.ini"))), mountType,
                               ResultRows);
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetCylinderAttach(const QString &mountType, const QString &mainType, const QString &faceType)
{
    using peltpatterns::flag;
    ResultRows.clear();
    // An empty mount type skips the table lookup, so it answers with no rows.
    const QString value =
        mountType.isEmpty()
            ? QString()
            : pelttables::dataValue(*OpenSharedEncTable(table(QStringLiteral("TB_CYLINDER_ATTACH.ini"))), mountType);
    if (!value.isEmpty()) {
        // The stored value has fourteen flags, read in groups by shape below. Each shape yields
        // five output columns, and the columns a shape does not use are "0".
        const QStringList a = pageanswers::SplitCommaText(value);
        const QString zero = QStringLiteral("0");
        QStringList flags;
        // F takes items 0 to 2 and T takes items 3 to 5, with columns 3 and 4 set to zero. L with
        // face F takes items 6 to 9 and L with face R takes items 10 to 13, with column 2 set to
        // zero.
        if (mainType == QStringLiteral("F"))
            flags = {flag(a, 0), flag(a, 1), zero, zero, flag(a, 2)};
        else if (mainType == QStringLiteral("T"))
            flags = {flag(a, 3), flag(a, 4), zero, zero, flag(a, 5)};
        else if (mainType == QStringLiteral("L") && faceType == QStringLiteral("F"))
            flags = {flag(a, 6), zero, flag(a, 7), flag(a, 8), flag(a, 9)};
        else if (mainType == QStringLiteral("L") && faceType == QStringLiteral("R"))
            flags = {flag(a, 10), zero, flag(a, 11), flag(a, 12), flag(a, 13)};
        // Any other shape gets one empty row, which fits no column list.
        ResultRows << flags.join(u',');
    }
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetMountRotate(const QString &mountType)
{
    ResultRows.clear();
    // An empty mount type skips the lookup and gives no row.
    const QString value =
        mountType.isEmpty()
            ? QString()
            : pelttables::dataValue(*OpenSharedEncTable(table(QStringLiteral("TB_Mount_Type_Rotate.ini"))), mountType);
    if (!value.isEmpty()) {
        const QStringList items = pageanswers::SplitCommaText(value);
        // Items the value lacks count as empty.
        ResultRows << pageanswers::QuotedRow({mountType, items.value(0), items.value(1), items.value(2)});
    }
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}

bool TPeltXML::GetTAtHeight(const QString &tVal)
{
    ResultRows.clear();
    // An empty value lists every height row of the table.
    peltpatterns::keyValueRows(*OpenSharedEncTable(table(QStringLiteral("TB_T_AT_Height.ini"))), tVal, ResultRows);
    MakeTableAnswer(QStringLiteral("0"));
    return true;
}
