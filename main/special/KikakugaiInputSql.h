#pragma once
// The statements the request dialog sends: the new request's list row,
// detail row and drawing upload, the change of conditions, the revision
// history, and the answer page's discard and part save. Texts enter as
// quoted literals, numbers as numbers, date-times through TO_DATE.
#include "shared/orders/BrixoMitumori.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/ProfileBlock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kikakugai {

QString ListSeqSql();
QString DetailSeqSql();

// The inquiry number of a new request: "YYMM-" and the sequence with at
// least four digits.
QString InquiryNumber(const QDate &today, const QString &seq);

// The new request's list row, in status "0" until its last step.
QString NewListSql(const QString &number, const brixo::TBrixoMitumori &request, const TProfileBlock &customer,
                   const QDateTime &requestTime);
// The detail row: the number's earlier detail rows retired, the new one
// inserted. drawingName is the drawing's file name (no folder).
QStringList NewDetailSql(const QString &number, const QString &detailKey, const brixo::TBrixoMitumori &request,
                         const QString &drawingName, const QString &drawAttribute);
// The drawing PDF into the detail row, as the file stands.
TRemoteUpload DrawingUpload(const QString &detailKey, const QString &pdfPath);
// The last step of a new request: the list row listed.
QString ListedSql(const QString &number);

// A change of conditions: the detail row's ranges and notes, the list row
// (a new version, status "3", no answer day).
QStringList ChangeConditionsSql(const QString &number, const brixo::TBrixoMitumori &request,
                                const TProfileBlock &customer, const QDateTime &requestTime, int programVersion);

// The revision history, newest first; its time column is KOUSINTIME.
QString RevisionHistorySql(const QString &number);
const QStringList &RevisionHistoryFields();
// One line of the history text.
QString RevisionLine(const QString &time, const QString &version, const QString &loginId, const QString &revision);

// The discard's reason on the number's current detail row.
QString DiscardMemoSql(const QString &number, const QString &reason);
// The answered part saved: status "A", BATFLG kept.
QString SavedStatusSql(const QString &number);

} // namespace kikakugai
