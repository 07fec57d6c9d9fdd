/*
 * Turns search records into list rows and gives the texts, colours and allowed actions the list
 * derives from them. RowFromRecord reads every field by name and passes the answer day, ranges,
 * notes and version through the *Text helpers, so a TListRow holds shown texts. ColumnText maps a
 * column number to one of those texts, and Columns gives the matching captions and widths.
 * RowColor and ButtonsFor look only at the STATUS code, and SortRows orders rows by a column's
 * shown text.
 */
#include "main/special/KikakugaiRows.h"

#include "shared/sql/RemoteSql.h"
#include "shared/text/CommStatusNames.h"

#include <QStringList>

#include <algorithm>

namespace kikakugai {

QString TListRow::ColumnText(int column) const
{
    // Any column outside 1 to 14, column 0 included, gives an empty text.
    switch (column) {
    case 1: return StatusName;
    case 2: return CATALOGCODE;
    case 3: return SINANM;
    case 4: return IRAI_DAY;
    case 5: return ERKANRI_KEY;
    case 6: return AnsDay;
    case 7: return SINACD;
    case 8: return Ranges;
    case 9: return Bikou;
    case 10: return VER;
    case 11: return QUENO;
    case 12: return TOKUNM;
    case 13: return BUSHO;
    case 14: return TANTOUNM;
    default: return {};
    }
}

const std::vector<TColumnSpec> &Columns()
{
    // Built once on the first call. Its fifteen entries must stay in step with kColumnCount and
    // with the numbering in ColumnText.
    static const std::vector<TColumnSpec> columns = {
        {"", 25},           {"見積状況", 65},   {"特注の商品コード", 200}, {"特注の商品名", 150}, {"依頼日", 120},
        {"見積管理キー", 100}, {"回答予定日", 120}, {"発注型式", 130},       {"見積数量", 100},   {"特記事項", 200},
        {"Ver", 35},        {"お問合せ番号", 80}, {"会社名", 100},         {"部署名", 100},     {"ご担当者名", 100}};
    return columns;
}

TListRow RowFromRecord(const TSqlRecordSet &set, int row, bool isAdmin)
{
    const auto v = [&](const char *field) { return set.value(row, QString::fromLatin1(field)); };
    TListRow r;
    // STATUS is read first because StatusName is derived from it.
    r.STATUS = v("STATUS");
    r.StatusName = GetEstimateStatusName(r.STATUS, isAdmin);
    r.CATALOGCODE = v("CATALOGCODE");
    r.SINANM = v("SINANM");
    r.IRAI_DAY = v("IRAI_DAY");
    r.ERKANRI_KEY = v("ERKANRI_KEY");
    r.AnsDay = AnsDayText(v("ANS_DAY"));
    r.SINACD = v("SINACD");
    QStringList minimums, maximums;
    // Gathers the R1 to R5 minimum and maximum columns into two parallel five-entry lists for
    // RangeText.
    for (int i = 1; i <= 5; ++i) {
        minimums << set.value(row, QStringLiteral("R%1_MIN").arg(i));
        maximums << set.value(row, QStringLiteral("R%1_MAX").arg(i));
    }
    r.Ranges = RangeText(minimums, maximums);
    r.Bikou = BikouText(v("BIKOU"));
    r.VER = VerText(v("VER"));
    r.QUENO = v("QUENO");
    r.TOKUNM = v("TOKUNM");
    r.BUSHO = v("BUSHO");
    r.TANTOUNM = v("TANTOUNM");
    r.LOGINID = v("LOGINID");
    r.TOKUCD = v("TOKUCD");
    r.TIMELIMIT = v("TIMELIMIT");
    r.IS_NOUKI = v("IS_NOUKI");
    r.CST_CD = v("CST_CD");
    r.MC = v("MC");
    r.YAKU = v("YAKU");
    r.TANTOUCD = v("TANTOUCD");
    r.TEL = v("TEL");
    r.FAX = v("FAX");
    r.EMAIL = v("EMAIL");
    r.BAITAI_KBN = v("BAITAI_KBN");
    r.SERVICEID = v("SERVICEID");
    r.SEQ = v("SEQ");
    r.UKE_NO = v("UKE_NO");
    r.FAXFLG = v("FAXFLG");
    r.DRAW_KIND = v("DRAW_KIND");
    r.MUKOU = v("MUKOU");
    r.DRAW_ATTRIBUTE = v("DRAW_ATTRIBUTE");
    r.EMAIL2 = v("EMAIL2");
    return r;
}

QString AnsDayText(const QString &ansDay)
{
    if (ansDay == u"2000/01/01 00:00")
        return {};
    QString text = ansDay;
    // Only the first match is replaced, and "00:00" is checked first, so a text holding both ends
    // up with AM and keeps its "12:00".
    if (const qsizetype at = text.indexOf(u"00:00"); at >= 0)
        return text.replace(at, 5, QStringLiteral("AM"));
    if (const qsizetype at = text.indexOf(u"12:00"); at >= 0)
        return text.replace(at, 5, QStringLiteral("PM"));
    return text;
}

QString RangeText(const QStringList &minimums, const QStringList &maximums)
{
    const auto one = [&](int i) {
        const QString min = minimums.value(i), max = maximums.value(i);
        // QStringList::value gives an empty text past the end, so shorter lists read as unset
        // ranges.
        return min == max ? min : min + u'～' + max;
    };
    // Range 1 is always shown, even when empty. For minimums {"10","50","0"} and maximums
    // {"20","50","0"} the text is "10～20, 50".
    QString text = one(0);
    for (int i = 1; i < 5; ++i) {
        const QString min = minimums.value(i);
        // A range not given ends the list (NULL columns come as empty texts).
        if (min.isEmpty() || min == u"0")
            break;
        text += QStringLiteral(", ") + one(i);
    }
    return text;
}

QString BikouText(const QString &bikou)
{
    QString text = bikou;
    return text.replace(QChar(1), u' ');
}

QString VerText(const QString &ver)
{
    return ver == u"0" ? QString() : ver;
}

std::optional<QColor> RowColor(const QString &status)
{
    // Any status not listed here gives no colour.
    if (status == u"4" || status == u"5" || status == u"6")
        return QColor(173, 255, 47);
    if (status == u"A")
        return QColor(0, 255, 255);
    if (status == u"7" || status == u"9")
        return QColor(128, 128, 128);
    if (status == u"8")
        return QColor(255, 255, 0);
    return std::nullopt;
}

TRowButtons ButtonsFor(const QString &status)
{
    const auto in = [&status](std::initializer_list<const char16_t *> codes) {
        return std::any_of(codes.begin(), codes.end(), [&status](const char16_t *c) { return status == c; });
    };
    TRowButtons b;
    // Preview is on for every status, and ERChg for every status but "7".
    b.Preview = true;
    b.ERChg = status != u"7";
    b.Cancel = in({u"1", u"2", u"3"});
    b.ERAns = in({u"4", u"5", u"6", u"7", u"8"});
    b.Save = in({u"6", u"A"});
    b.Sasikae = in({u"4", u"5", u"6", u"A"});
    return b;
}

void SortRows(std::vector<TListRow> &rows, int column, bool ascending)
{
    // stable_sort keeps rows with equal texts in their current order. Descending uses c > 0 rather
    // than negating c < 0, so equal texts still compare as not less. Column 0 gives every row an
    // empty text, which leaves the order unchanged.
    std::stable_sort(rows.begin(), rows.end(), [column, ascending](const TListRow &a, const TListRow &b) {
        const int c = QString::compare(a.ColumnText(column), b.ColumnText(column), Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
}

} // namespace kikakugai
