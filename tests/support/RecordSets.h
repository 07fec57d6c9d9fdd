#pragma once

#include "shared/sql/RemoteSql.h"

// A scripted answer of the server: field names and rows of texts.
inline TSqlRecordSet RecordSet(QStringList fields, QList<QStringList> rows)
{
    return TSqlRecordSet{std::move(fields), std::move(rows)};
}
