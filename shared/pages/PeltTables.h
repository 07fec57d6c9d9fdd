#pragma once
// What the bracket page's handler units share about its tables: the key
// separator, the DATA section and the quoted row items.
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/PageAnswers.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace pelttables {

// Joins the parts of the master, detail and pattern keys.
inline constexpr QChar kKeySep{0x01};

inline QString joinKey(const QStringList &parts)
{
    return parts.join(kKeySep);
}

// The value of a DATA key; empty when the key is missing.
inline QString dataValue(const TEncMemIniFile &table, const QString &key)
{
    return table.ReadString(QStringLiteral("DATA"), key, QString());
}

// One item in double quotes, as a row begins.
inline QString quoted(const QString &item)
{
    return pageanswers::QuotedRow({item});
}

} // namespace pelttables
