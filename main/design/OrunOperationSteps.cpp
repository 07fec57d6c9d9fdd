/*
 * Screen-free helpers for the design operations: each turns plain values into a material list, a
 * report code, a program path and its arguments, a bridge request or a display text, so
 * TOrunOperations can use them without touching widgets.
 */
#include "main/design/OrunOperationSteps.h"

#include "platform/IniFile.h"
#include "shared/catalogue/BrixoCalcMan.h"
#include "shared/pages/FlashMessages.h"
#include "shared/records/OrunParts.h"

#include <QDir>
#include <QUrlQuery>

namespace orunops {

QStringList MaterialList(const QString &tablePath, const QString &orderCode)
{
    // The navi code is the text before the first '-', so "NAVI-SUS-10" gives "NAVI" with the
    // prefix "NAVI-". An empty order code, or one starting with '-', gives no materials.
    const QString navi = orderCode.section(u'-', 0, 0);
    if (navi.isEmpty())
        return {};
    const platform::IniFile table(tablePath);
    const QString prefix = navi + u'-';
    QStringList materials;
    // A navi code's keys are expected to sit together. Once its block has started, the first
    // non-matching key ends the scan, so a matching key further down is not collected.
    bool inBlock = false;
    for (const QString &key : table.readSection(QStringLiteral("DATA"))) {
        if (key.startsWith(prefix, Qt::CaseInsensitive)) {
            materials << key.mid(prefix.size());
            inBlock = true;
        } else if (inBlock) {
            break;
        }
    }
    return materials;
}

QString ErrorReportCode(const brixo::OrunPartsRecord &part, const QString &screenCode)
{
    for (const QString &code : {part.DesignCode.text(), part.catalogcd.text(), part.sinacd.text()})
        if (!code.isEmpty())
            return code;
    return screenCode;
}

QString Kapa1ManProgram(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Kapa1Man"));
}

QStringList Kapa1ManArguments(qint64 windowId, const QString &key, const QString &catalogCode, bool https)
{
    return {QString::number(windowId), key, catalogCode, https ? QStringLiteral("1") : QStringLiteral("0")};
}

QString DxfRequest(const QString &orderCode)
{
    const QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<request>") +
                        flash::XmlElement(QStringLiteral("fname"), QStringLiteral("ORUN_MakeDrawing")) +
                        flash::XmlElement(QStringLiteral("sinacd"), orderCode) + QStringLiteral("</request>");
    // QUrl::toPercentEncoding encodes the XML as UTF-8, and the result is appended after the
    // bridge marker.
    return QLatin1String(flash::kMarker) + QString::fromLatin1(QUrl::toPercentEncoding(xml));
}

QString WeightCheckText(const TBrixoWtCalc &calc, int weight)
{
    // A weight of 0 counts as a failure, and the calculator's error text is shown in its place.
    const QString head = weight != 0 ? QStringLiteral("重量＝") + QString::number(weight) + QStringLiteral(" グラム")
                                     : QStringLiteral("エラー：") + calc.ErrorText;
    return head + QStringLiteral("\r\n区分=") + calc.CodeRec.FormulaId + QStringLiteral("\r\nフル型式=") +
           calc.CodeRec.Code + QStringLiteral("\r\n計算式元=") + calc.Formula + QStringLiteral("\r\n計算式実=") +
           calc.ResolvedFormula;
}

} // namespace orunops
