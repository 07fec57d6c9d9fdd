/*
 * Joins a part's drawing title fields into one text split by the character 1, splits such a text
 * back into the record, and works out a part's weight through TBrixoWtCalc. Pack and unpack use
 * the same nine-field order, so a field added or moved in one must be changed in the other.
 */
#include "shared/records/CommParts.h"

#include "shared/catalogue/BrixoCalcMan.h"

#include <QStringList>

namespace brixo {

namespace {

// A field whose text holds this character splits into extra fields on unpack and shifts every
// later field.
constexpr QChar kSeparator = QChar(1);

} // namespace

QString PackDrawingTitleFields(const OrunPartsRecord &part)
{
    // The order here is the index order UnpackDrawingTitleFields reads; AMOUNT goes as a decimal
    // number.
    const QStringList fields{part.USER_SINANM.text(),
                             part.USER_SINACD.text(),
                             part.COMPANY_NAME.text(),
                             part.DRAFTING.text(),
                             part.DESIGN.text(),
                             part.DRAWING_CHECK.text(),
                             QString::number(part.AMOUNT.get()),
                             part.DRAW_PART_NO.text(),
                             part.MEMO.text()};
    return fields.join(kSeparator);
}

bool UnpackDrawingTitleFields(const QString &text, OrunPartsRecord &part)
{
    QStringList f = text.split(kSeparator);
    // Short texts are padded to nine fields, so an empty text (one empty field) gives empty texts
    // and quantity 0; fields past the ninth are ignored.
    while (f.size() < 9)
        f << QString();
    part.USER_SINANM.setText(f[0]);
    part.USER_SINACD.setText(f[1]);
    part.COMPANY_NAME.setText(f[2]);
    part.DRAFTING.setText(f[3]);
    part.DESIGN.setText(f[4]);
    part.DRAWING_CHECK.setText(f[5]);
    bool ok = false;
    const int amount = f[6].toInt(&ok);
    // "abc" fails toInt and "70000" parses but is refused by trySet; both store 0.
    if (!ok || !part.AMOUNT.trySet(amount))
        part.AMOUNT.set(0);
    part.DRAW_PART_NO.setText(f[7]);
    part.MEMO.setText(f[8]);
    return true;
}

int CalcPartWeight(const QString &catalogCode, QString &errorText, const QString &brixodbDir)
{
    if (catalogCode.isEmpty())
        return 0;
    TBrixoWtCalc calc(brixodbDir);
    const int weight = calc.CalcWeight(catalogCode);
    // errorText is written only on a failed weight and left as the caller had it otherwise, as it
    // is for an empty code.
    if (weight <= 0)
        errorText = calc.ErrorText;
    return weight;
}

} // namespace brixo
