/*
 * Text helpers for the short codes: splitting a code into its prefix and digits, building the
 * prefix from an order code, and checking typed digits against the current year. They keep no
 * state.
 */
#include "main/orders/NaviTanCodeCheck.h"

#include <QStringList>

namespace navitancheck {

QString PrefixOfCode(const QString &shortCode)
{
    if (shortCode.isEmpty())
        return QString();
    // "B1-SFA-08123456" splits into three items and gives "B1-SFA-"; a code without "-", such as
    // "XYZ", gives "XYZ-".
    const QStringList items = shortCode.split(u'-');
    QString prefix = items[0] + u'-';
    if (items.size() > 1)
        prefix += items[1] + u'-';
    return prefix;
}

QString DigitsOfCode(const QString &shortCode)
{
    const QString prefix = PrefixOfCode(shortCode);
    // For "XYZ" the prefix "XYZ-" does not begin the code, so the result is empty.
    return shortCode.startsWith(prefix) ? shortCode.mid(prefix.size()) : QString();
}

QString PrefixOfOrderCode(const QString &orderCode)
{
    if (orderCode.isEmpty())
        return QString();
    // "SFA-20" gives "B1-SFA-"; an order code without "-" is taken whole.
    return QStringLiteral("B1-") + orderCode.section(u'-', 0, 0) + u'-';
}

QString CheckDigits(const QString &digits, const QDateTime &now)
{
    bool allDigits = digits.size() == 8;
    for (QChar c : digits)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    if (!allDigits)
        return QStringLiteral("桁数は8桁となります。西暦2桁＋数字6桁");
    const QString year = digits.left(2);
    // Comparing as text works because both sides have two digits. If "latest" is "25", then
    // "25..." is accepted, while "26..." and "07..." are refused.
    const QString latest = now.date().addDays(365).toString(QStringLiteral("yy"));
    if (year < QStringLiteral("08") || year > latest)
        return QStringLiteral("先頭2桁は西暦2桁となります");
    return QString();
}

} // namespace navitancheck
