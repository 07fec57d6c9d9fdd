#pragma once
// Texts and value rules the order database manager's units share.
#include "shared/text/BrixoError.h"

#include <QString>

#include <cstddef>

namespace zorrules {

inline const QString &cancelledText()
{
    static const QString text = QStringLiteral("ユーザにより処理がキャンセルされました");
    return text;
}

inline QString batchText(std::size_t count)
{
    return QStringLiteral("一度に処理出来る部品数は100件までです。(件数＝%1）").arg(count);
}

// A server value as an integer; anything else fails the operation.
inline qint32 toInteger(const QString &text)
{
    bool ok = false;
    const qint32 v = text.trimmed().toInt(&ok);
    if (!ok)
        throw TBrixoError(QStringLiteral("'%1' は有効な整数ではありません").arg(text));
    return v;
}

// A server value as an integer, 0 when it is none.
inline qint32 toIntegerOrZero(const QString &text)
{
    bool ok = false;
    const qint32 v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace zorrules
