/*
 * Turns values into SQL literal text: strings quoted with their quotes doubled, integers checked
 * as digits or formatted as decimal.
 */
#include "shared/sql/SqlLiteral.h"

QString SqlQuoted(const QString &text)
{
    if (text.contains(QChar(0)) || text.contains(QChar(8)))
        throw SqlValueError(QStringLiteral("SQLに使用できない制御文字が含まれています。"));
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (const QChar c : text) {
        out += c;
        // Each quote is doubled, so O'Neil becomes 'O''Neil'.
        if (c == u'\'')
            out += c;
    }
    out += u'\'';
    return out;
}

QString SqlNumber(const QString &digits)
{
    const qsizetype start = digits.startsWith(u'-') ? 1 : 0;
    // False for "" and for a lone "-", so both throw; "007" passes unchanged.
    bool ok = digits.size() > start;
    for (qsizetype i = start; ok && i < digits.size(); ++i)
        ok = digits[i] >= u'0' && digits[i] <= u'9';
    if (!ok)
        throw SqlValueError(QStringLiteral("数値ではありません：%1").arg(digits));
    return digits;
}

QString SqlNumber(qint64 value)
{
    return QString::number(value);
}
