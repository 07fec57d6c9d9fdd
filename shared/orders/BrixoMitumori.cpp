/*
 * Fills an estimate request and its customer block from one row of a record set, by column name. A
 * small reader wraps the row and converts each column's text to the member's type. It gives the
 * first character, a "1" flag, an integer with a fallback, a clamped 16-bit number, or a date-time
 * that falls back to the cleared value.
 */
#include "shared/orders/BrixoMitumori.h"

#include "platform/Formats.h"
#include "platform/IniText.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/ProfileBlock.h"

#include <algorithm>
#include <limits>

namespace brixo {

namespace {

class RecordReader {
public:
    // Keeps a reference, so the record set must outlive the reader.
    RecordReader(const TSqlRecordSet &set, int row) : set_(set), row_(row) {}

    QString text(const char *field) const { return set_.value(row_, QString::fromLatin1(field)); }
    QString first(const char *field) const { return text(field).left(1); }
    bool flag(const char *field) const { return text(field) == u"1"; }
    qint32 number(const char *field, qint32 fallback = 0) const
    {
        // Text that is not an integer, such as an empty column, gives the fallback.
        return platform::initext::parseInteger(text(field)).value_or(fallback);
    }
    quint16 word(const char *field) const
    {
        // Clamped into the 16-bit range: -3 gives 0, and 70000 gives 65535.
        return quint16(std::clamp<qint32>(number(field), 0, std::numeric_limits<quint16>::max()));
    }
    QDateTime dateTime(const char *field) const
    {
        const QString t = text(field);
        // A full date-time is tried first; a date-only text gets 00:00.
        if (const auto at = platform::TryStrToDateTime(t))
            return *at;
        if (const auto day = platform::TryStrToDate(t))
            return QDateTime(*day, QTime(0, 0));
        return ClearedMitumoriTime();
    }

private:
    const TSqlRecordSet &set_;
    int row_;
};

} // namespace

QDateTime ClearedMitumoriTime()
{
    // Day zero of the Windows date count.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

void LoadMitumoriRecord(const TSqlRecordSet &set, int row, TBrixoMitumori &r)
{
    const RecordReader in(set, row);
    // Clearing first returns members with no column here (Kind, Reserved, Version, PartName,
    // OrderCode, Spare) to their defaults, so nothing of an earlier request stays.
    r.Clear();
    r.UKE_NO = in.text("UKE_NO");
    r.ERKANRI_KEY = in.text("ERKANRI_KEY");
    r.QUENO = in.text("QUENO");
    r.VER = in.word("VER");
    r.STATUS = in.first("STATUS");
    r.MUKOU = in.first("MUKOU");
    r.BAITAI_KBN = in.first("BAITAI_KBN");
    r.SERVICEID = in.first("SERVICEID");
    r.FAXFLG = in.first("FAXFLG");
    r.IRAI_DAY = in.dateTime("IRAI_DAY");
    r.ANS_DAY = in.dateTime("ANS_DAY");
    r.REQANS_DAY = in.dateTime("REQANS_DAY");
    r.TIMELIMIT = in.flag("TIMELIMIT");
    r.IS_NOUKI = in.flag("IS_NOUKI");
    r.NOUKI = in.dateTime("NOUKI");
    r.SINACD = in.text("SINACD");
    r.CATALOGCODE = in.text("CATALOGCODE");
    r.SINANM = in.text("SINANM");
    r.SIIRECD = in.text("SIIRECD");
    r.SEQ = in.text("SEQ");
    // A missing or non-numeric count gives 1.
    r.DEF_RANGE_CNT = in.number("DEF_RANGE_CNT", 1);
    for (int i = 0; i < kMitumoriRanges; ++i) {
        // Range i reads columns prefixed "R" and i + 1, so the first range reads R1_MIN and the
        // fifth R5_MEMO.
        const QByteArray prefix = "R" + QByteArray::number(i + 1) + "_";
        const auto field = [&prefix](const char *name) { return prefix + name; };
        TMitumoriRange &range = r.Ranges[std::size_t(i)];
        range.MIN = in.number(field("MIN").constData());
        range.MAX = in.number(field("MAX").constData());
        range.URI = in.number(field("URI").constData());
        range.SIRE = in.number(field("SIRE").constData());
        // NOKI is clamped like VER, to 0 through 65535.
        range.NOKI = in.word(field("NOKI").constData());
        range.SDAY = in.text(field("SDAY").constData());
        range.LIMIT = in.text(field("LIMIT").constData());
        range.MEMO = in.text(field("MEMO").constData());
    }
    r.NVR_MEMO = in.text("NVR_MEMO");
    r.BIKOU = in.text("BIKOU");
    r.DRAWNM = in.text("DRAWNM");
    r.DRAW_KIND = in.first("DRAW_KIND");
    r.USER_PDF = in.flag("USER_PDF");
}

void LoadMitumoriCustomer(const TSqlRecordSet &set, int row, TProfileBlock &customer)
{
    using F = TProfileBlock::Field;
    const RecordReader in(set, row);
    // Cleared first so nothing of an earlier customer remains.
    customer.clear();
    // Each pair maps a block field to the column it is read from.
    const std::pair<F, const char *> fields[] = {
        {F::CustomerNo, "CST_CD"}, {F::SalesOffice, "MC"},   {F::CustomerCode, "TOKUCD"}, {F::Company, "TOKUNM"},
        {F::OrderDept, "BUSHO"},   {F::UserCode, "TANTOUCD"}, {F::OrderPerson, "TANTOUNM"}, {F::LoginId, "LOGINID"},
        {F::Tel, "TEL"},           {F::Fax, "FAX"},          {F::EMail, "EMAIL"},          {F::EMail2, "EMAIL2"}};
    for (const auto &[field, column] : fields)
        customer.setText(field, in.text(column));
}

} // namespace brixo
