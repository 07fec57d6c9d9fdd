/*
 * Turns the order history screen's conditions into SQL, and its result lines into shown texts, CSV
 * bytes and part records. The controller calls CheckConditions before BuildFilter. CheckConditions
 * refuses empty or half-given date conditions with a message, while BuildFilter throws only on
 * dates that do not parse. SearchSql joins the two order tables under the same customer condition
 * and filter, and SearchFields names the columns the controller reads by name.
 */
#include "main/orders/OrderedGetRules.h"

#include "platform/Formats.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommDates.h"
#include "shared/text/CommStatusNames.h"
#include "shared/text/CsvCodec.h"
#include "shared/text/NewFileNames.h"

namespace orderedget {

namespace {

const char *const kNoConditions = "条件が何も設定されていません。少なくとも一つの条件指定が必要です。";
const char *const kNeedRange = "注文日の（？？～？？）又は、出荷日の（？？～？？）\r\nいずれかの指定が必要です。";

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The edit's day; a non-date is refused naming the edit.
QDate dayOf(const QString &text, const char *editName)
{
    // The trimmed text is parsed. A parse that fails or gives an invalid date throws TBrixoError
    // naming the edit.
    const std::optional<QDate> day = platform::TryStrToDate(text.trimmed());
    if (!day || !day->isValid())
        throw TBrixoError(QString::fromUtf8(editName) + QStringLiteral("の日付が正しくありません：") + text.trimmed());
    return *day;
}

// Prefix match, or contains when the text begins with "*".
QString likePattern(const QString &text)
{
    // For example, "AB" gives "AB%" and "*AB" gives "%AB%"; only a leading star is treated this
    // way.
    if (text.startsWith(u'*'))
        return QStringLiteral("%") + text.mid(1) + QStringLiteral("%");
    return text + QStringLiteral("%");
}

QString tableSelect(const char *table, const QString &customerCode, const QString &filter)
{
    // LTRIM(CHUNO) here matches the filter's LTRIM(CHUNO), so the shown number and the LIKE test
    // use the same text. The customer code is quoted, and the filter is appended as given, so it
    // must be empty or start with " AND ".
    return QStringLiteral("SELECT KBN, GYOUMKBN, TOKUCD, NVSNO, LTRIM(CHUNO) CHUNO, SINACD, SCATALOG, SURYO, NVSDAY, "
                          "KAKUTEINOUKI, UPDFLG, DAYTIME_IDX FROM ") +
           QString::fromLatin1(table) +
           QStringLiteral(
               " WHERE KBN IN ('022', '032') AND SUBSTR(SINACD, 1, 1) <> '%' AND DENKU = '110' AND TOKUCD = ") +
           SqlQuoted(customerCode) + filter;
}

} // namespace

QString CheckConditions(const TOrderConditions &c)
{
    const bool noOrderFrom = blank(c.NvsdayFrom), noOrderTo = blank(c.NvsdayTo);
    const bool noShipFrom = blank(c.ShukkaFrom), noShipTo = blank(c.ShukkaTo);
    // Refused when every date, the model code and the order number are all blank.
    if (noOrderFrom && noOrderTo && noShipFrom && noShipTo && blank(c.Sinacd) && blank(c.ChuNo))
        return QString::fromUtf8(kNoConditions);
    const bool orderIncomplete = noOrderFrom || noOrderTo, shipIncomplete = noShipFrom || noShipTo;
    // At least one side's date range must be complete. For example, NvsdayFrom alone fails, and so
    // does a model code with no dates, while NvsdayFrom together with both ship days passes.
    if ((orderIncomplete && noShipFrom && noShipTo) || (shipIncomplete && noOrderFrom && noOrderTo))
        return QString::fromUtf8(kNeedRange);
    return {};
}

QDate OrderWindowStart(const QDate &from)
{
    // The start moves back one day, or two when it is a Monday: a Monday start becomes the
    // Saturday before, and a Wednesday start becomes the Tuesday.
    return from.addDays(from.dayOfWeek() == Qt::Monday ? -2 : -1);
}

QString BuildFilter(const TOrderConditions &c)
{
    QStringList parts;
    if (!blank(c.ChuNo))
        parts << QStringLiteral("LTRIM(CHUNO) LIKE ") + SqlQuoted(likePattern(c.ChuNo.trimmed()));
    if (!blank(c.Sinacd))
        parts << QStringLiteral("SINACD LIKE ") + SqlQuoted(likePattern(c.Sinacd.trimmed()));
    // The order-day bounds compare DAYTIME_IDX against the day text followed by a fixed suffix;
    // the start day is first moved back by OrderWindowStart.
    if (!blank(c.NvsdayFrom))
        parts << QStringLiteral("DAYTIME_IDX >=") +
                     SqlQuoted(DateToYmdText(OrderWindowStart(dayOf(c.NvsdayFrom, "注文日（開始）"))) +
                               QStringLiteral("203501"));
    if (!blank(c.NvsdayTo))
        parts << QStringLiteral("DAYTIME_IDX <=") +
                     SqlQuoted(DateToYmdText(dayOf(c.NvsdayTo, "注文日（終了）")) + QStringLiteral("203500"));
    if (!blank(c.ShukkaFrom))
        parts << QStringLiteral("KAKUTEINOUKI >= ") + SqlQuoted(DateToYmdText(dayOf(c.ShukkaFrom, "出荷日（開始）")));
    if (!blank(c.ShukkaTo))
        parts << QStringLiteral("KAKUTEINOUKI <= ") + SqlQuoted(DateToYmdText(dayOf(c.ShukkaTo, "出荷日（終了）"))) +
                     QStringLiteral(" ");
    // Each given condition adds one AND term. With none, the result is empty and only
    // tableSelect's own conditions apply.
    return parts.isEmpty() ? QString() : QStringLiteral(" AND ") + parts.join(QStringLiteral(" AND "));
}

QString SearchSql(const QString &customerCode, const QString &filter)
{
    // UNION ALL keeps a line twice if both tables hold it. The outer ORDER BY puts the newest
    // order day first across both tables.
    return QStringLiteral("SELECT * FROM (") + tableSelect("CHUMON20", customerCode, filter) +
           QStringLiteral(" UNION ALL ") + tableSelect("CHUMON21", customerCode, filter) +
           QStringLiteral(") ORDER BY NVSDAY DESC, NVSNO DESC");
}

QStringList SearchFields()
{
    return {QStringLiteral("KBN"),          QStringLiteral("GYOUMKBN"), QStringLiteral("TOKUCD"),
            QStringLiteral("NVSNO"),        QStringLiteral("CHUNO"),    QStringLiteral("SINACD"),
            QStringLiteral("SCATALOG"),     QStringLiteral("SURYO"),    QStringLiteral("NVSDAY"),
            QStringLiteral("KAKUTEINOUKI"), QStringLiteral("UPDFLG"),   QStringLiteral("DAYTIME_IDX")};
}

QStringList RowTexts(const TOrderRow &row)
{
    // Eight texts in the order of ColumnCaptions; the sort and the CSV export index them by
    // column.
    return {GetOrderStatusName(row.KBN, row.UPDFLG),
            GetCodeKindName(row.GYOUMKBN, row.SINACD),
            row.CHUNO,
            row.SINACD,
            row.SCATALOG,
            row.SURYO,
            FormatYmd(row.NVSDAY),
            FormatYmd(row.KAKUTEINOUKI)};
}

QStringList ColumnCaptions()
{
    return {QStringLiteral("状況"),     QStringLiteral("種別"),       QStringLiteral("お客様注文番号"),
            QStringLiteral("発注型式"), QStringLiteral("内部コード"), QStringLiteral("数量"),
            QStringLiteral("注文日"),   QStringLiteral("出荷日")};
}

QByteArray CsvBytes(const QList<QStringList> &rows)
{
    // No rows give empty bytes, with no caption line either.
    if (rows.isEmpty())
        return {};
    QList<QStringList> all;
    all << ColumnCaptions();
    all << rows;
    return brixo::csv::WriteRows(all);
}

void FillPart(brixo::TOrunParts &part, const TOrderRow &row, const QString &typeName, const QDateTime &now,
              std::uint16_t sysVersionNo)
{
    // The part is reset first, so nothing from the previous line carries over when the controller
    // reuses one record.
    part = brixo::TOrunParts();
    part.SysVersionNo.set(sysVersionNo);
    const QString &code = row.SINACD;
    // The code's prefix picks the layout. B1- and QEX- codes go into NaviTanCode with the catalog
    // code as model, and deriveNaviCode reads the part, so it runs after those are set. K1- and
    // KAPA1- codes set Kapa1Flag, and any other code is stored as the model.
    if (code.startsWith(u"B1-") || code.startsWith(u"QEX-")) {
        part.NaviTanCode.setText(code);
        part.sinacd.setText(row.SCATALOG);
        part.catalogcd.setText(row.SCATALOG);
        part.navicode.setBytes(brixo::deriveNaviCode(part));
    } else if (code.startsWith(u"K1-") || code.startsWith(u"KAPA1-")) {
        part.Kapa1Flag.set(1);
        part.sinacd.setText(code);
        part.catalogcd.setText(row.SCATALOG);
    } else {
        part.sinacd.setText(code);
        part.catalogcd.setText(row.SCATALOG);
    }
    part.partsname.setText(typeName);
    part.checkstatus.setCh('1');
    bool ok = false;
    const int amount = row.SURYO.trimmed().toInt(&ok);
    // A quantity that is not a number, is 0 or below, or is above 65535 is stored as 0. For
    // example, " 12 " gives 12 and "70000" gives 0.
    part.AMOUNT.set(std::uint16_t(ok && amount > 0 && amount <= 0xFFFF ? amount : 0));
    const QString stamp = now.toString(QStringLiteral("yyMMddHHmmss"));
    part.CreatedStamp.setText(stamp);
    part.UpdatedStamp.setText(stamp);
}

QString PartFilePath(const QString &folder, const QString &orderCode, const QDateTime &now)
{
    // The plain name is tried first. The name stamped with yyMMddHHmmss is the alternative, and
    // FreeFilePath picks between the two for the folder.
    const QString name = brixo::FileNameFromData(QStringLiteral("IMPORT_") + orderCode + QStringLiteral(".nvf"));
    const QString stamped = brixo::FileNameFromData(
        QStringLiteral("IMPORT_") + now.toString(QStringLiteral("yyMMddHHmmss_")) + orderCode + QStringLiteral(".nvf"));
    return brixo::FreeFilePath(folder, name, stamped);
}

} // namespace orderedget
