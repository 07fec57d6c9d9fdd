/*
 * Builds the SQL texts for the special-estimate list: the search and the single-request load, the
 * internal-print and drawing lookups, and the updates of status, delete flag, memo and revisions.
 * The search and load join a list subquery H with a detail subquery B on UKE_NO. Values go in
 * through SqlQuoted or SqlNumber, and the field lists returned beside the queries name the columns
 * the record sets are read by. kStatusBoxes describes the status check boxes, and its positions
 * are the indices of the checked array that StatusList reads.
 */
#include "main/special/KikakugaiSql.h"

#include "shared/sql/SqlLiteral.h"

namespace kikakugai {

// Nine boxes in display order; index i here is index i of the array passed to StatusList.
const std::array<TStatusBox, kStatusBoxCount> kStatusBoxes = {{
    {"1", "受付中", true, true},
    {"2", "見積中", true, true},
    {"3", "再見積", true, true},
    {"5", "登録中", true, true},
    {"6", "登録済", true, true},
    {"7", "不可", true, true},
    {"8", "破棄", false, true},
    {"9", "取消", false, true},
    {"A", "保存済", false, true},
}};

// File-local pieces; named so that no other unit's meet them in one batch.
namespace sqlpieces {

// Dates come back as text: IRAI_DAY, ANS_DAY and REQANS_DAY to the minute under their own names,
// and NOUKI to the day.
const QString kListColumns = QStringLiteral(
    "UKE_NO, ERKANRI_KEY, QUENO, VER, BRIXO_VER, STATUS, TO_CHAR(IRAI_DAY,'YYYY/MM/DD HH24:MI') IRAI_DAY, "
    "TO_CHAR(ANS_DAY,'YYYY/MM/DD HH24:MI') ANS_DAY, TO_CHAR(REQANS_DAY,'YYYY/MM/DD HH24:MI') REQANS_DAY, TIMELIMIT, "
    "IS_NOUKI, TO_CHAR(NOUKI,'YYYY/MM/DD') NOUKI, CST_CD, MC, TOKUCD, TOKUNM, BUSHO, YAKU, TANTOUCD, TANTOUNM, "
    "LOGINID, TEL, FAX, EMAIL, BAITAI_KBN, SERVICEID, FAXFLG, EMAIL2");

// Range-major order: for names {MIN, MAX} the text is "R1_MIN, R1_MAX, R2_MIN, ..., R5_MAX".
QString rangeColumns(const QStringList &names)
{
    QStringList columns;
    for (int r = 1; r <= 5; ++r)
        for (const QString &name : names)
            columns << QStringLiteral("R%1_").arg(r) + name;
    return columns.join(QStringLiteral(", "));
}

QStringList rangeFields(const QStringList &names)
{
    // Splits the same text back apart, so the field names follow rangeColumns' order exactly.
    return rangeColumns(names).split(QStringLiteral(", "));
}

QString joined(const QString &listWhere, const QString &detailColumns, const QString &detailWhere)
{
    // The outer query joins the list subquery H to its detail rows B and puts the newest request
    // first.
    return QStringLiteral("SELECT * FROM (SELECT ") + kListColumns + QStringLiteral(" FROM BRIXO_ER_LIST WHERE ") +
           listWhere + QStringLiteral(") H, (SELECT ") + detailColumns + QStringLiteral(" FROM BRIXO_ER_DETAIL WHERE ") +
           detailWhere + QStringLiteral(") B WHERE H.UKE_NO = B.UKE_NO ORDER BY H.IRAI_DAY DESC");
}

QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

const QStringList kListFields = {
    QStringLiteral("UKE_NO"),     QStringLiteral("ERKANRI_KEY"), QStringLiteral("QUENO"),     QStringLiteral("VER"),
    QStringLiteral("BRIXO_VER"),  QStringLiteral("STATUS"),      QStringLiteral("IRAI_DAY"),  QStringLiteral("ANS_DAY"),
    QStringLiteral("REQANS_DAY"), QStringLiteral("TIMELIMIT"),   QStringLiteral("IS_NOUKI"),  QStringLiteral("NOUKI"),
    QStringLiteral("CST_CD"),     QStringLiteral("MC"),          QStringLiteral("TOKUCD"),    QStringLiteral("TOKUNM"),
    QStringLiteral("BUSHO"),      QStringLiteral("YAKU"),        QStringLiteral("TANTOUCD"),  QStringLiteral("TANTOUNM"),
    QStringLiteral("LOGINID"),    QStringLiteral("TEL"),         QStringLiteral("FAX"),       QStringLiteral("EMAIL"),
    QStringLiteral("BAITAI_KBN"), QStringLiteral("SERVICEID"),   QStringLiteral("FAXFLG"),    QStringLiteral("EMAIL2")};

const QStringList kDetailHead = {QStringLiteral("SEQ"),    QStringLiteral("IRAI_MTD"),    QStringLiteral("SINACD"),
                                 QStringLiteral("CATALOGCODE"), QStringLiteral("SINANM"), QStringLiteral("SIIRECD")};

const QStringList kSearchRange = {QStringLiteral("MIN"),  QStringLiteral("MAX"),  QStringLiteral("URI"),
                                  QStringLiteral("SIRE"), QStringLiteral("NOKI"), QStringLiteral("SDAY"),
                                  QStringLiteral("MEMO")};
// Load reads more of each range than search: it adds LIMIT. Its tail also adds NVR_MEMO but leaves
// out DRAW_ATTRIBUTE.
const QStringList kLoadRange = {QStringLiteral("MIN"),  QStringLiteral("MAX"),  QStringLiteral("URI"),
                                QStringLiteral("SIRE"), QStringLiteral("NOKI"), QStringLiteral("SDAY"),
                                QStringLiteral("LIMIT"), QStringLiteral("MEMO")};

const QStringList kSearchTail = {QStringLiteral("BIKOU"),    QStringLiteral("DRAWNM"),         QStringLiteral("USER_PDF"),
                                 QStringLiteral("DRAW_KIND"), QStringLiteral("MUKOU"), QStringLiteral("DRAW_ATTRIBUTE"),
                                 QStringLiteral("DEF_RANGE_CNT")};
const QStringList kLoadTail = {QStringLiteral("BIKOU"),     QStringLiteral("NVR_MEMO"), QStringLiteral("DRAWNM"),
                               QStringLiteral("USER_PDF"),  QStringLiteral("DRAW_KIND"), QStringLiteral("MUKOU"),
                               QStringLiteral("DEF_RANGE_CNT")};

QString detailColumns(const QStringList &range, const QStringList &tail)
{
    // UKE_NO leads the detail columns because the join in joined matches on B.UKE_NO.
    return QStringLiteral("UKE_NO, ") + kDetailHead.join(QStringLiteral(", ")) + QStringLiteral(", ") +
           rangeColumns(range) + QStringLiteral(", ") + tail.join(QStringLiteral(", "));
}

} // namespace sqlpieces

using namespace sqlpieces;

QString StatusList(const std::array<bool, kStatusBoxCount> &checked)
{
    QStringList codes;
    for (int i = 0; i < kStatusBoxCount; ++i)
        if (checked[std::size_t(i)])
            codes << SqlQuoted(QString::fromLatin1(kStatusBoxes[std::size_t(i)].Code));
    // With no box checked, a fixed code list is used instead of an empty IN (), which would be
    // invalid SQL.
    if (codes.isEmpty())
        return QStringLiteral("'1', '2', '6', '7', '8', '9'");
    return codes.join(QStringLiteral(", "));
}

QString SearchSql(const TSearchFilter &f)
{
    QString filters;
    // Each optional filter is prefixed by " AND ", so it can follow listWhere directly.
    const auto add = [&filters](const QString &condition) { filters += QStringLiteral(" AND ") + condition; };
    if (!f.TantouCD.isEmpty())
        add(QStringLiteral("TANTOUCD = ") + SqlQuoted(f.TantouCD));
    if (!f.LoginID.isEmpty())
        add(QStringLiteral("LOGINID = ") + SqlQuoted(f.LoginID));
    if (!f.TokuCD.isEmpty())
        add(QStringLiteral("TOKUCD = ") + SqlQuoted(f.TokuCD));
    if (!f.ToiawaseNo.isEmpty())
        add(QStringLiteral("QUENO LIKE ") + SqlQuoted(f.ToiawaseNo + u'%'));
    if (!f.KanriKey.isEmpty())
        add(QStringLiteral("ERKANRI_KEY LIKE ") + SqlQuoted(f.KanriKey + u'%'));
    // The status filter is always present, whatever else is empty.
    add(QStringLiteral("STATUS IN (") + StatusList(f.Statuses) + u')');
    // The end day gets "235959" so that requests from any time on that day fall in the range.
    // Status "0" and deleted requests are left out.
    const QString listWhere = QStringLiteral("STATUS <> '0' AND DELFLG = '0' AND IRAI_DAY BETWEEN TO_DATE(") +
                              SqlQuoted(day(f.From)) + QStringLiteral(",'YYYY/MM/DD') AND TO_DATE(") +
                              SqlQuoted(day(f.To) + QStringLiteral(" 235959")) +
                              QStringLiteral(",'YYYY/MM/DD HH24MISS')") + filters;
    return joined(listWhere, detailColumns(kSearchRange, kSearchTail), QStringLiteral("DELFLG = '0'"));
}

const QStringList &SearchFields()
{
    // Built once: list fields, detail head, range fields, then the tail, in the order the query
    // builds its columns, without the detail side's own UKE_NO.
    static const QStringList fields = kListFields + kDetailHead + rangeFields(kSearchRange) + kSearchTail;
    return fields;
}

QString LoadSql(const QString &inquiryNumber)
{
    const QString number = SqlQuoted(inquiryNumber);
    // The same inquiry number limits both subqueries. Only the detail side also requires DELFLG =
    // '0', so the list side can match a deleted request.
    return joined(QStringLiteral("UKE_NO = ") + number, detailColumns(kLoadRange, kLoadTail),
                  QStringLiteral("UKE_NO = ") + number + QStringLiteral(" AND DELFLG = '0'"));
}

const QStringList &LoadFields()
{
    static const QStringList fields = kListFields + kDetailHead + rangeFields(kLoadRange) + kLoadTail;
    return fields;
}

QStringList InternalPrintSql(const QString &kanriKey, const QString &inquiryNumber)
{
    const QString key = SqlQuoted(kanriKey);
    // Two statements. The first gives the parts under the management key, joined to the detail row
    // of the request holding that key. The second gives the drawing attributes of the request's
    // details. The key is selected in D as a literal named ERKANRI_KEY so that D can join E on it.
    return {QStringLiteral("SELECT E.SINACD, D.CATALOGCODE FROM (SELECT ERKANRI_KEY, CatalogNo, SINACD FROM ERBUHIN "
                           "WHERE ERKANRI_KEY = ") +
                key +
                QStringLiteral(" AND DELFLG = '0') E, (SELECT UKE_NO, CATALOGCODE, ") + key +
                QStringLiteral(" ERKANRI_KEY FROM BRIXO_ER_DETAIL WHERE UKE_NO = (SELECT UKE_NO FROM BRIXO_ER_LIST "
                               "WHERE ERKANRI_KEY = ") +
                key + QStringLiteral(")) D WHERE E.ERKANRI_KEY = D.ERKANRI_KEY"),
            QStringLiteral("SELECT DRAW_ATTRIBUTE FROM BRIXO_ER_DETAIL WHERE UKE_NO = ") + SqlQuoted(inquiryNumber) +
                QStringLiteral(" AND DELFLG = '0'")};
}

const QStringList &InternalPrintFields(int recordSet)
{
    static const QStringList part = {QStringLiteral("SINACD"), QStringLiteral("CATALOGCODE")};
    static const QStringList attributes = {QStringLiteral("DRAW_ATTRIBUTE")};
    // 0 names the fields of the first statement; any other number names those of the second.
    return recordSet == 0 ? part : attributes;
}

QString DrawingSql(const QString &detailKey)
{
    // SEQ is numeric, so the key goes in through SqlNumber, not SqlQuoted.
    return QStringLiteral("SELECT DRAW_KIND, DRAWDATA FROM BRIXO_ER_DETAIL WHERE SEQ = ") + SqlNumber(detailKey);
}

QString DrawingHeaderSql(const QString &orderCode)
{
    return QStringLiteral("SELECT SEQH FROM BRIXO_DRAWH WHERE SINACD = ") + SqlQuoted(orderCode);
}

void AddRevisionSql(const QString &inquiryNumber, const QString &loginId, QStringList &sql, const QString &revision,
                    const QString &version, const QDate &today)
{
    // Appends to sql rather than returning, so the insert can join a batch of statements. The day
    // is stored as yyyyMMdd text, and the version goes in as a number.
    sql << QStringLiteral("INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES (") +
               SqlQuoted(inquiryNumber) + QStringLiteral(", ") + SqlQuoted(loginId) + QStringLiteral(", ") +
               SqlNumber(version) + QStringLiteral(", ") + SqlQuoted(revision) + QStringLiteral(", ") +
               SqlQuoted(today.toString(QStringLiteral("yyyyMMdd"))) + u')';
}

QString SetStatusSql(const QString &inquiryNumber, const QString &status)
{
    // Changing the status also sets BATFLG back to '0'.
    return QStringLiteral("UPDATE BRIXO_ER_LIST SET STATUS = ") + SqlQuoted(status) +
           QStringLiteral(", BATFLG = '0' WHERE UKE_NO = ") + SqlQuoted(inquiryNumber);
}

QString SetUserMemoSql(const QString &detailKey, const QString &memo)
{
    // The memo is written to the one detail row found by its numeric SEQ.
    return QStringLiteral("UPDATE BRIXO_ER_DETAIL SET USER_MEMO = ") + SqlQuoted(memo) +
           QStringLiteral(" WHERE SEQ = ") + SqlNumber(detailKey);
}

QString SetDeleteSql(const QString &inquiryNumber, const QString &flag)
{
    // Like SetStatusSql, this also sets BATFLG back to '0'; the flag value is quoted as given.
    return QStringLiteral("UPDATE BRIXO_ER_LIST SET DELFLG = ") + SqlQuoted(flag) +
           QStringLiteral(", BATFLG = '0' WHERE UKE_NO = ") + SqlQuoted(inquiryNumber);
}

} // namespace kikakugai
