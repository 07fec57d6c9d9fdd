/*
 * Builds the SQL text and upload descriptions that the request dialog and the special-estimate
 * list hand to the remote session; nothing here runs a statement. Values are written straight into
 * the statement text: texts through SqlQuoted, numbers through SqlNumber or SqlInteger, flags as
 * quoted "1" or "0", and times through TO_DATE with a mask that matches the Qt format used to
 * print them. A new request needs its calls in order: the two sequence queries, the list insert,
 * the detail statements, the drawing upload and last the listing update. A change of conditions
 * gives two updates, one on the detail row found by the request's SEQ and one on the list row
 * found by the number.
 */
#include "main/special/KikakugaiInputSql.h"

#include "shared/sql/SqlLiteral.h"

namespace kikakugai {

namespace inputsql {

QString flag(bool on)
{
    // Flags are stored as quoted characters, so the column compares as text: true gives '1', false
    // gives '0'.
    return on ? QStringLiteral("'1'") : QStringLiteral("'0'");
}

QString dateTime(const QDateTime &at)
{
    // The Qt pattern yyyyMMdd HHmmss and the Oracle mask YYYYMMDD HH24MISS agree field by field,
    // both on a 24-hour clock; 9:05:07 in the afternoon prints as 210507.
    return QStringLiteral("TO_DATE(") + SqlQuoted(at.toString(QStringLiteral("yyyyMMdd HHmmss"))) +
           QStringLiteral(",'YYYYMMDD HH24MISS')");
}

QString date(const QDateTime &at)
{
    // The time of day is dropped; the database value falls at midnight of that date.
    return QStringLiteral("TO_DATE(") + SqlQuoted(at.toString(QStringLiteral("yyyyMMdd"))) +
           QStringLiteral(",'YYYYMMDD')");
}

QString text(const TProfileBlock &block, TProfileBlock::Field field)
{
    return SqlQuoted(block.text(field));
}

} // namespace inputsql

QString ListSeqSql()
{
    return QStringLiteral("Select BRIXO_ER_LIST_SEQ.NEXTVAL SEQ from DUAL");
}

QString DetailSeqSql()
{
    return QStringLiteral("Select BRIXO_ER_DETAIL_SEQ.NEXTVAL SEQ from DUAL");
}

QString InquiryNumber(const QDate &today, const QString &seq)
{
    bool ok = false;
    // Surrounding blanks are allowed; an empty, non-numeric or negative sequence throws, so no
    // number is ever made without one.
    const qlonglong n = seq.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw RemoteSqlError("the server gave no sequence number: " + seq.toStdString());
    // The sequence is padded to four digits and never cut: 37 gives "yyMM-0037", 12345 gives
    // "yyMM-12345".
    return today.toString(QStringLiteral("yyMM-")) + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString NewListSql(const QString &number, const brixo::TBrixoMitumori &r, const TProfileBlock &c,
                   const QDateTime &requestTime)
{
    using F = TProfileBlock::Field;
    using inputsql::text;
    // The 21 values follow the 21 columns below in the same order; adding a column means adding
    // its value at the same place. The customer number goes in unquoted through SqlInteger.
    const QStringList values = {SqlQuoted(number),
                                SqlQuoted(r.QUENO),
                                SqlNumber(qint64(r.Version)),
                                QStringLiteral("'0'"),
                                inputsql::dateTime(requestTime),
                                inputsql::dateTime(r.REQANS_DAY),
                                inputsql::flag(r.TIMELIMIT),
                                inputsql::flag(r.IS_NOUKI),
                                inputsql::date(r.NOUKI),
                                SqlInteger(c.text(F::CustomerNo)),
                                text(c, F::CustomerCode),
                                text(c, F::Company),
                                text(c, F::OrderDept),
                                text(c, F::UserCode),
                                text(c, F::OrderPerson),
                                text(c, F::LoginId),
                                text(c, F::Tel),
                                text(c, F::Fax),
                                text(c, F::EMail),
                                QStringLiteral("'1'"),
                                text(c, F::EMail2)};
    return QStringLiteral("INSERT INTO BRIXO_ER_LIST (UKE_NO, QUENO, BRIXO_VER, STATUS, IRAI_DAY, REQANS_DAY, "
                          "TIMELIMIT, IS_NOUKI, NOUKI, CST_CD, TOKUCD, TOKUNM, BUSHO, TANTOUCD, TANTOUNM, LOGINID, "
                          "TEL, FAX, EMAIL, BAITAI_KBN, EMAIL2) VALUES (") +
           values.join(QStringLiteral(", ")) + u')';
}

QStringList NewDetailSql(const QString &number, const QString &detailKey, const brixo::TBrixoMitumori &r,
                         const QString &drawingName, const QString &drawAttribute)
{
    QStringList columns = {QStringLiteral("UKE_NO"), QStringLiteral("SEQ"), QStringLiteral("CATALOGCODE"),
                           QStringLiteral("SINANM")};
    // Columns and values grow in step; each range adds R<n>_MIN and R<n>_MAX, so with three ranges
    // the columns run R1_MIN, R1_MAX up to R3_MAX.
    QStringList values = {SqlQuoted(number), SqlNumber(detailKey), SqlQuoted(r.CATALOGCODE), SqlQuoted(r.SINANM)};
    for (int i = 0; i < brixo::kMitumoriRanges; ++i) {
        columns << QStringLiteral("R%1_MIN").arg(i + 1) << QStringLiteral("R%1_MAX").arg(i + 1);
        values << SqlNumber(qint64(r.Ranges[std::size_t(i)].MIN)) << SqlNumber(qint64(r.Ranges[std::size_t(i)].MAX));
    }
    columns << QStringLiteral("BIKOU") << QStringLiteral("DRAWNM") << QStringLiteral("USER_PDF")
            << QStringLiteral("DRAW_ATTRIBUTE") << QStringLiteral("DEF_RANGE_CNT");
    values << SqlQuoted(r.BIKOU) << SqlQuoted(drawingName) << inputsql::flag(r.USER_PDF) << SqlQuoted(drawAttribute)
           << SqlNumber(qint64(r.DEF_RANGE_CNT));
    const QString quoted = SqlQuoted(number);
    // The retire update is listed before the insert, so it only touches rows that were live
    // before, never the row being inserted.
    return {QStringLiteral("UPDATE BRIXO_ER_DETAIL SET DELFLG = '1' WHERE UKE_NO = ") + quoted +
                QStringLiteral(" AND DELFLG = '0'"),
            QStringLiteral("INSERT INTO BRIXO_ER_DETAIL (") + columns.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + u')'};
}

TRemoteUpload DrawingUpload(const QString &detailKey, const QString &pdfPath)
{
    TRemoteUpload u;
    // The file is sent as it stands, not compressed; DRAW_KIND "2" marks it as a PDF drawing.
    u.Compressed = false;
    u.Table = QStringLiteral("BRIXO_ER_DETAIL");
    // The drawing lands in the detail row whose SEQ is the key from DetailSeqSql, so that row must
    // already be inserted.
    u.Criteria = QStringLiteral("SEQ = ") + SqlNumber(detailKey);
    u.Names = {QStringLiteral("DRAW_KIND")};
    u.Values = {QStringLiteral("2")};
    u.DataField = QStringLiteral("DRAWDATA");
    u.FileName = pdfPath;
    return u;
}

QString ListedSql(const QString &number)
{
    return QStringLiteral("UPDATE BRIXO_ER_LIST SET STATUS = '1' WHERE UKE_NO = ") + SqlQuoted(number);
}

QStringList ChangeConditionsSql(const QString &number, const brixo::TBrixoMitumori &r, const TProfileBlock &c,
                                const QDateTime &requestTime, int programVersion)
{
    QStringList ranges;
    // Ranges are named as in NewDetailSql, R1_MIN up to R<kMitumoriRanges>_MAX, with the notes
    // last.
    for (int i = 0; i < brixo::kMitumoriRanges; ++i)
        ranges << QStringLiteral("R%1_MIN = ").arg(i + 1) + SqlNumber(qint64(r.Ranges[std::size_t(i)].MIN))
               << QStringLiteral("R%1_MAX = ").arg(i + 1) + SqlNumber(qint64(r.Ranges[std::size_t(i)].MAX));
    ranges << QStringLiteral("BIKOU = ") + SqlQuoted(r.BIKOU);
    // VER is raised on the server, the answer day is set back to the fixed literal and BATFLG to
    // '0', and the status becomes '3'.
    const QStringList list = {
        QStringLiteral("IRAI_DAY = ") + inputsql::dateTime(requestTime),
        QStringLiteral("BRIXO_VER = ") + SqlNumber(qint64(programVersion)),
        QStringLiteral("VER = VER + 1"),
        QStringLiteral("STATUS = '3'"),
        QStringLiteral("BATFLG = '0'"),
        QStringLiteral("ANS_DAY = TO_DATE('20000101 000000','YYYYMMDD HH24MISS')"),
        QStringLiteral("REQANS_DAY = ") + inputsql::dateTime(r.REQANS_DAY),
        QStringLiteral("TIMELIMIT = ") + inputsql::flag(r.TIMELIMIT),
        QStringLiteral("IS_NOUKI = ") + inputsql::flag(r.IS_NOUKI),
        QStringLiteral("NOUKI = ") + inputsql::date(r.NOUKI),
        QStringLiteral("EMAIL2 = ") + inputsql::text(c, TProfileBlock::Field::EMail2)};
    // The detail update only reaches the live row (DELFLG '0') with the request's SEQ; the list
    // update reaches every row with the number.
    return {QStringLiteral("UPDATE BRIXO_ER_DETAIL SET ") + ranges.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE SEQ = ") + SqlNumber(r.SEQ.text()) + QStringLiteral(" AND DELFLG = '0'"),
            QStringLiteral("UPDATE BRIXO_ER_LIST SET ") + list.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE UKE_NO = ") + SqlQuoted(number)};
}

QString RevisionHistorySql(const QString &number)
{
    // KOUSINTIME is formatted on the server and keeps its column name as the alias, so the reader
    // asks for KOUSINTIME as text.
    return QStringLiteral("SELECT TO_CHAR(KOUSINTIME,'YY/MM/DD HH24:MI') KOUSINTIME, LOGINID, VER, REVISION FROM "
                          "BRIXO_ER_REV WHERE UKE_NO = ") +
           SqlQuoted(number) + QStringLiteral(" ORDER BY SEQ DESC");
}

const QStringList &RevisionHistoryFields()
{
    // Built once and shared; the names match the query's column aliases, and the reader asks for
    // each one by these names.
    static const QStringList fields = {QStringLiteral("KOUSINTIME"), QStringLiteral("LOGINID"), QStringLiteral("VER"),
                                       QStringLiteral("REVISION")};
    return fields;
}

QString RevisionLine(const QString &time, const QString &version, const QString &loginId, const QString &revision)
{
    // A time t, version "3", login "u01" and revision "見積条件変更" give "[t] Ver3 (u01) > 見積条件変更".
    return u'[' + time + QStringLiteral("] Ver") + version + QStringLiteral(" (") + loginId + QStringLiteral(") > ") +
           revision;
}

QString DiscardMemoSql(const QString &number, const QString &reason)
{
    // Only the number's live detail rows get the reason; retired rows keep their memo.
    return QStringLiteral("UPDATE BRIXO_ER_DETAIL SET USER_MEMO = ") + SqlQuoted(reason) +
           QStringLiteral(" WHERE UKE_NO = ") + SqlQuoted(number) + QStringLiteral(" AND DELFLG = '0'");
}

QString SavedStatusSql(const QString &number)
{
    // Only STATUS changes; BATFLG and the other columns keep their values.
    return QStringLiteral("UPDATE BRIXO_ER_LIST SET STATUS = 'A' WHERE UKE_NO = ") + SqlQuoted(number);
}

} // namespace kikakugai
