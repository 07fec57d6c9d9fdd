/*
 * Turns the request page's inputs into a checked request and turns an answered request into what
 * the answer page shows, with no window involved. CheckInput runs its checks in a fixed order and
 * stops at the first one that fails. LoadDefaultRanges fills a request's quantity ranges from a
 * catalogue table. AnswerSetUp fills the answer page's fields. The break helpers convert a memo's
 * line breaks to the server's byte-1 form and back.
 */
#include "main/special/KikakugaiInputRules.h"

#include "main/special/KikakugaiSql.h"
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QStringList>

namespace kikakugai {

namespace inputrules {

// Used by the not-a-number message, which shows the range in half-width digits (for example
// "レンジ2"); the other messages use fullWidthRange.
QString rangeMessage(const char *head, int range, const char *tail)
{
    return QString::fromUtf8(head) + QString::number(range) + QString::fromUtf8(tail);
}

const char *const kRangeDigits[] = {"１", "２", "３", "４", "５"};

// The range is 1-based: 2 gives the second entry, "２".
QString fullWidthRange(int range)
{
    return QString::fromUtf8(kRangeDigits[range - 1]);
}

// Accepts only ASCII digits, so a sign, blank or comma fails before toInt is called. Empty text
// returns true, but callers pass only non-empty bounds.
bool onlyDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A character counts as double-byte when its ANSI encoding takes more than one byte, or when it is
// half of a surrogate pair.
bool hasDoubleByte(const QString &text)
{
    for (const QChar c : text)
        if (platform::ansi::ansiLength(QString(c)) > 1 || c.isSurrogate())
            return true;
    return false;
}

} // namespace inputrules

TRequestCheck CheckInput(const TRequestInput &input)
{
    using inputrules::fullWidthRange;
    TRequestCheck r;
    r.Min = input.Min;
    r.Max = input.Max;
    r.Mail = input.Mail;
    // Returns a copy of r carrying the message, with the bounds as normalised up to that point.
    const auto fail = [&r](const QString &message) {
        r.Message = message;
        return r;
    };
    if (!input.Fax && !input.Online)
        return fail(QStringLiteral("手順１：どちらかを選択してください"));
    if (r.Min[0].isEmpty() && r.Max[0].isEmpty())
        return fail(QStringLiteral("手順２：レンジ１は必ず指定してください"));
    // A lone bound is copied to its partner: Min "" and Max "100" both become "100".
    for (int i = 0; i < kMitumoriRanges; ++i) {
        if (r.Min[i].isEmpty() && !r.Max[i].isEmpty())
            r.Min[i] = r.Max[i];
        else if (!r.Min[i].isEmpty() && r.Max[i].isEmpty())
            r.Max[i] = r.Min[i];
    }
    // A paste passes the key filter: every bound must still be a number.
    std::array<int, kMitumoriRanges> min{}, max{};
    for (int i = 0; i < kMitumoriRanges; ++i) {
        bool minOk = true, maxOk = true;
        if (!r.Min[i].isEmpty())
            min[i] = inputrules::onlyDigits(r.Min[i]) ? r.Min[i].toInt(&minOk) : (minOk = false, 0);
        if (!r.Max[i].isEmpty())
            max[i] = inputrules::onlyDigits(r.Max[i]) ? r.Max[i].toInt(&maxOk) : (maxOk = false, 0);
        if (!minOk || !maxOk)
            return fail(inputrules::rangeMessage("手順２：レンジ", i + 1, " の数量は半角数字で指定してください"));
    }
    // Looking at Min is enough here, because after the copy a range has both bounds or neither.
    const auto given = [&r](int i) { return !r.Min[i].isEmpty(); };
    // Ranges 2 to 4 may not be empty while a later range is given. Example: ranges 1 and 3 given,
    // range 2 empty; with gap 1, later is true and the message names レンジ２.
    for (int gap = 1; gap <= 3; ++gap) {
        bool later = false;
        for (int i = gap + 1; i < kMitumoriRanges; ++i)
            later = later || given(i);
        if (!given(gap) && later)
            return fail(QStringLiteral("手順２：途中のレンジ") + fullWidthRange(gap + 1) +
                        QStringLiteral("を空にすることはできません。上のレンジに詰めてください。"));
    }
    for (int i = 0; i < kMitumoriRanges; ++i)
        if (given(i) && max[i] < min[i])
            return fail(QStringLiteral("手順２：レンジ") + fullWidthRange(i + 1) +
                        QStringLiteral("の範囲値が逆になっています"));
    // Touching bounds count as overlapping: range 1 at 1-10 and range 2 at 10-20 fail.
    for (int i = 1; i < kMitumoriRanges; ++i)
        if (given(i) && max[i - 1] >= min[i])
            return fail(QStringLiteral("手順２：レンジ") + fullWidthRange(i + 1) + QStringLiteral("の範囲値がレンジ") +
                        fullWidthRange(i) + QStringLiteral("と重なっています"));
    // Counts the ranges that were given. A DefRangeCnt of 4 rejects a request that gives only
    // three.
    int counted = 0;
    for (int i = 0; i < kMitumoriRanges; ++i)
        if (!r.Max[i].isEmpty())
            ++counted;
    if (counted < input.DefRangeCnt)
        return fail(QStringLiteral("手順２：必ず") + QString::number(input.DefRangeCnt) +
                    QStringLiteral("レンジ以上指定してください"));
    // The address is checked only for an online request with mail ticked; otherwise r.Mail keeps
    // the input unchanged.
    if (input.MailChecked && input.Online) {
        r.Mail = input.Mail.trimmed();
        r.Mail.remove(u'\r');
        r.Mail.remove(u'\n');
        if (inputrules::hasDoubleByte(r.Mail))
            return fail(QStringLiteral("手順４：メールアドレスに全角文字が含まれています"));
        if (r.Mail.isEmpty())
            return fail(QStringLiteral("手順４：メールアドレスが指定されていません"));
        if (!r.Mail.contains(u'.') || !r.Mail.contains(u'@'))
            return fail(QStringLiteral("手順４：メールアドレスが不正です"));
        // EMAIL2 holds 75 bytes; an address never leaves cut.
        if (r.Mail.size() > 75)
            return fail(QStringLiteral("手順４：メールアドレスが長すぎます（75文字以内）"));
    }
    return r;
}

// "AB-12-3" gives "AB-12", and "AB" gives "AB".
QString DefaultRangeKey(const QString &code)
{
    const QStringList items = code.split(u'-');
    return items.size() < 2 ? items.value(0) : items[0] + u'-' + items[1];
}

bool LoadDefaultRanges(const QString &tableFile, const QString &code, brixo::TBrixoMitumori &request)
{
    if (!QFileInfo(tableFile).isFile())
        return false;
    const platform::IniFile table(tableFile);
    const QString value = table.readString(QStringLiteral("DATA"), DefaultRangeKey(code), QString());
    if (value.trimmed().isEmpty())
        return false;
    const QStringList items = value.split(u',');
    if (items.size() < 5)
        return false;
    // All five numbers are parsed before request is touched, so any failure leaves request
    // unchanged.
    std::array<qint32, 5> b{};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        b[std::size_t(i)] = items[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // Example "1,2,10,50,100": range 1 is 1-1, range 2 is 2-9, range 3 is 10-49, range 4 is 50-99,
    // and the count is 4. Range 5 is never set.
    auto &ranges = request.Ranges;
    ranges[0].MIN = b[0];
    ranges[0].MAX = b[0];
    ranges[1].MIN = b[1];
    ranges[1].MAX = b[2] - 1;
    ranges[2].MIN = b[2];
    // The trimmed texts are compared, not the numbers. "1,2,10,10,100" gives range 3 as 10-99 and
    // a count of 3, and range 4 is left as it was.
    if (items[2].trimmed() != items[3].trimmed()) {
        ranges[2].MAX = b[3] - 1;
        ranges[3].MIN = b[3];
        ranges[3].MAX = b[4] - 1;
        request.DEF_RANGE_CNT = 4;
    } else {
        ranges[2].MAX = b[4] - 1;
        request.DEF_RANGE_CNT = 3;
    }
    // The supplier code is read only when there are exactly nine items.
    if (items.size() == 9)
        request.SIIRECD = items[8].trimmed();
    return true;
}

QString StatusText(TInputMode mode, const QString &statusName)
{
    QString head;
    switch (mode) {
    case TInputMode::NewRequest:
        head = QStringLiteral("新規依頼(");
        break;
    case TInputMode::Change:
        head = QStringLiteral("条件変更(");
        break;
    case TInputMode::Answer:
        head = QStringLiteral("見積回答(");
        break;
    case TInputMode::Confirmation:
        return {};
    }
    QString text = head + statusName + u')';
    // An empty status name leaves "新規依頼()", which becomes "新規依頼".
    const qsizetype empty = text.indexOf(QStringLiteral("()"));
    if (empty >= 0)
        text.remove(empty, 2);
    return text;
}

QString BoundText(qint32 value)
{
    return value <= 0 ? QString() : QString::number(value);
}

QString ShippingText(const brixo::TMitumoriRange &range)
{
    // A set day other than "20000101" is shown as the ship date. Otherwise the count of working
    // days is shown: NOKI 5 gives "実働5日目出荷".
    const QString day = range.SDAY.text();
    if (!day.isEmpty() && day != u"20000101")
        return day + QStringLiteral(" 出荷日指定");
    return QStringLiteral("実働") + QString::number(range.NOKI) + QStringLiteral("日目出荷");
}

TAnswerSetUp AnswerSetUp(const brixo::TBrixoMitumori &request, const QString &validityText)
{
    TAnswerSetUp a;
    a.KanriKey = request.ERKANRI_KEY;
    // Any MUKOU value other than "0" gives the cannot-make page; only "1" makes the memo red.
    a.CanMake = request.MUKOU == u"0";
    if (a.CanMake) {
        a.Hakkouday = request.ANS_DAY.toString(QStringLiteral("yyyy/MM/dd"));
        a.YukouKigen = validityText;
        a.KGCD = request.SINACD;
    } else {
        a.Caption = QStringLiteral("ブリクソ特注見積依頼【製作不可】");
        a.Ans1Caption = QStringLiteral("製作不可となりました。ご期待に添えず、誠に申し訳ございません。");
        a.Kaitou = QStringLiteral("不可");
        a.Bikou = QStringLiteral("理由：");
        a.TaxShown = false;
        a.Ans2Shown = false;
    }
    // Bounds fill every row. On a can-make page each row also gets its price, but the shipping,
    // supplier and notes only when the row has a maximum.
    for (int i = 0; i < kMitumoriRanges; ++i) {
        const brixo::TMitumoriRange &range = request.Ranges[std::size_t(i)];
        TAnswerRow &row = a.Rows[std::size_t(i)];
        row.Min = BoundText(range.MIN);
        row.Max = BoundText(range.MAX);
        if (!a.CanMake)
            continue;
        row.Tanka = QString::number(range.URI);
        if (row.Max.isEmpty())
            continue;
        row.Nouki = ShippingText(range);
        row.Scd = request.SIIRECD;
        // Stored byte-1 breaks become blanks inside a row's notes.
        row.Bikou = QString(range.MEMO.text()).replace(QChar(1), u' ');
    }
    // STATUS "8" checks Miokuri, "6" leaves nothing checked, and any other status checks Henkou.
    if (a.CanMake) {
        if (request.STATUS == u"8")
            a.Checked = TAnswerChoice::Miokuri;
        else if (request.STATUS != u"6")
            a.Checked = TAnswerChoice::Henkou;
    }
    a.NvrMemo = FromStoredBreaks(request.NVR_MEMO);
    a.MemoRed = request.MUKOU == u"1";
    return a;
}

TDiscardReason DiscardReason(int choice, const QString &comment)
{
    TDiscardReason d;
    const QString trimmed = comment.trimmed();
    // An "other" reason is refused when its comment is empty or still the placeholder; otherwise
    // the comment is cut to kUserMemoBytes ANSI bytes.
    if (choice == 3 && (trimmed.isEmpty() || trimmed == QString::fromUtf8(kCommentPlaceholder))) {
        d.Warning = QStringLiteral("理由が「その他」の場合は、コメントを入力してください");
        return d;
    }
    switch (choice) {
    case 1:
        d.Reason = QStringLiteral("値段が高い");
        break;
    case 2:
        d.Reason = QStringLiteral("納期が長い");
        break;
    case 3:
        d.Reason = platform::ansi::cutToAnsiWidth(trimmed, kUserMemoBytes);
        break;
    default:
        d.Warning = QStringLiteral("理由を選択又は入力してください");
        break;
    }
    return d;
}

QString ToStoredBreaks(const QString &text)
{
    QString stored = text;
    // CRLF is replaced first so it becomes one byte rather than two.
    stored.replace(QStringLiteral("\r\n"), QString(QChar(1)));
    stored.replace(u'\n', QChar(1));
    stored.replace(u'\r', QChar(1));
    return stored;
}

QString FromStoredBreaks(const QString &text)
{
    // Every stored break comes back as LF alone, so a CRLF typed by the user returns as LF.
    return QString(text).replace(QChar(1), u'\n');
}

} // namespace kikakugai
