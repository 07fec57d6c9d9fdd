#pragma once
// The order history's rules without widgets or server: which conditions a
// search needs, the statement over both order tables, the list's texts, the
// CSV file, and the part a found order line becomes.
#include "shared/records/OrunParts.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orderedget {

// The six condition edits as typed.
struct TOrderConditions {
    QString NvsdayFrom, NvsdayTo; // order days
    QString ShukkaFrom, ShukkaTo; // ship days
    QString Sinacd;               // order code
    QString ChuNo;                // customer order number
    bool operator==(const TOrderConditions &) const = default;
};

// The message of the first condition rule that refuses the search; empty
// when it may run.
QString CheckConditions(const TOrderConditions &c);

// The filters of the statement, each preceded by " AND "; empty for none.
// A day edit that is no date is refused (TBrixoError naming the edit).
QString BuildFilter(const TOrderConditions &c);

// The statement over this year's and last year's orders of the customer.
QString SearchSql(const QString &customerCode, const QString &filter);
// The fields the statement's rows are read with.
QStringList SearchFields();

// One found order line.
struct TOrderRow {
    QString KBN, GYOUMKBN, TOKUCD, NVSNO, CHUNO, SINACD, SCATALOG, SURYO, NVSDAY, KAKUTEINOUKI, UPDFLG, DAYTIME_IDX;
    bool operator==(const TOrderRow &) const = default;
};

// The eight column texts of a row: state, kind, customer order number, order
// code, internal code, quantity, order day, ship day.
QStringList RowTexts(const TOrderRow &row);
// The captions of those columns, the CSV's header.
QStringList ColumnCaptions();

// The CSV file of the rows' texts: the header and one line per row; no
// bytes at all without rows.
QByteArray CsvBytes(const QList<QStringList> &rows);

// The part an order line becomes. typeName: the name of its internal code's
// type; now: the stamps; sysVersionNo: the program's version.
void FillPart(brixo::TOrunParts &part, const TOrderRow &row, const QString &typeName, const QDateTime &now,
              std::uint16_t sysVersionNo);

// The free path for the line's part file in folder: "IMPORT_" + code + ".nvf",
// then the stamped name, then a counter.
QString PartFilePath(const QString &folder, const QString &orderCode, const QDateTime &now);

// The from-bound of an order day: the evening before (Saturday for a Monday).
QDate OrderWindowStart(const QDate &from);

} // namespace orderedget
