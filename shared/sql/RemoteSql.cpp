/*
 * Implements the record-set lookups and SqlInteger. The lookups match field names ignoring case
 * and bounds-check row and column; SqlInteger turns " 42 " into 42 and "abc" into 0.
 */
#include "shared/sql/RemoteSql.h"

TRemoteSql::~TRemoteSql() = default;

int TSqlRecordSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TSqlRecordSet::value(int row, const QString &name) const
{
    const int column = fieldIndex(name);
    if (column < 0 || row < 0 || row >= Rows.size() || column >= Rows[row].size())
        return {};
    return Rows[row][column];
}

QString SqlInteger(const QString &value)
{
    bool ok = false;
    const qlonglong n = value.trimmed().toLongLong(&ok);
    return QString::number(ok ? n : 0);
}
