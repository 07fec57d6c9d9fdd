/*
 * Builds the two CR LF joined byte texts for the request's QR codes. RequestQrText1 comes from the
 * customer's profile fields plus the maker's memo, and RequestQrText2 from the request itself.
 * Every value passes through QrValue.
 */
#include "main/special/KikakugaiQrText.h"

#include "platform/AnsiQt.h"
#include "shared/orders/BrixoMitumori.h"
#include "shared/status/ProfileBlock.h"

#include <QByteArrayList>

namespace brixo {

QByteArray QrValue(const QString &text, qsizetype maxBytes)
{
    QString value = text;
    // The line break is replaced before the cut, so the byte limit counts it as one byte, not two.
    value.replace(QStringLiteral("\r\n"), QString(QChar(1)));
    if (maxBytes >= 0)
        value = platform::ansi::cutToAnsiWidth(value, maxBytes);
    return platform::ansi::fromUnicode(value);
}

QByteArray RequestQrText1(const TProfileBlock &customer, const TBrixoMitumori &request)
{
    using F = TProfileBlock::Field;
    QByteArrayList lines;
    // Twelve customer fields, then the memo, give thirteen lines, with no CR LF after the last.
    for (const F field : {F::LoginId, F::CustomerCode, F::Company, F::Tel, F::Fax, F::OrderDept, F::OrderPerson,
                          F::DeliveryDept, F::DeliveryPerson, F::EMail, F::CustomerNo, F::UserCode})
        lines << QrValue(customer.text(field));
    lines << QrValue(request.NVR_MEMO);
    return lines.join("\r\n");
}

QByteArray RequestQrText2(const TBrixoMitumori &request)
{
    // A request never sent carries the cleared date-time.
    const QDateTime asked = request.IRAI_DAY.isValid() ? request.IRAI_DAY : ClearedMitumoriTime();
    QByteArrayList lines;
    lines << QrValue(request.Kind) << QByteArray::number(request.Reserved) << QByteArrayLiteral("100")
          << asked.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toLatin1() << QrValue(request.QUENO)
          << QrValue(request.SIIRECD) << QrValue(request.CATALOGCODE) << QrValue(request.SINANM);
    // Two lines per range, minimum then maximum, for every entry in Ranges.
    for (const TMitumoriRange &range : request.Ranges)
        lines << QByteArray::number(range.MIN) << QByteArray::number(range.MAX);
    // Only BIKOU is cut to a byte limit; every other value goes in whole.
    lines << QrValue(request.BIKOU, kQrNotesBytes) << QByteArray::number(request.DEF_RANGE_CNT);
    return lines.join("\r\n");
}

} // namespace brixo
