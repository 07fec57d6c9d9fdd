/*
 * Maps state codes to display names. Estimate states go through a fixed table that holds separate
 * administrator and user names; order states and code kinds go through fixed string comparisons.
 */
#include "shared/text/CommStatusNames.h"

#include <array>

namespace {

// One estimate state: its code character, the name shown to administrators and the name shown to
// other users.
struct EstimateName {
    char16_t code;
    const char16_t *admin;
    const char16_t *user;
};

constexpr std::array<EstimateName, 11> EstimateNames = {{
    {u'0', u"未完成", u"依頼中"},
    {u'1', u"受付中", u"依頼中"},
    {u'2', u"見積中", u"依頼中"},
    {u'3', u"再見積", u"依頼中"},
    {u'4', u"回答済", u"回答済"},
    {u'5', u"登録中", u"回答済"},
    {u'6', u"登録済", u"回答済"},
    {u'7', u"不可", u"不可"},
    {u'8', u"破棄", u"破棄"},
    {u'9', u"取消", u"取消"},
    {u'A', u"保存済", u"回答済"},
}};

} // namespace

QString GetEstimateStatusName(const QString &code, bool isAdmin)
{
    if (code.isEmpty())
        return {};
    for (const EstimateName &name : EstimateNames) {
        // Only the first character is compared, so "4x" reads as state "4"; the table is scanned
        // in order and the first match wins.
        if (code[0] == QChar(name.code))
            return QString::fromUtf16(isAdmin ? name.admin : name.user);
    }
    return {};
}

QString GetOrderStatusName(const QString &kbn, const QString &status)
{
    // Statuses outside the listed ones fall through to the empty result, as does any kbn other
    // than "022" and "032".
    if (kbn == u"022") {
        if (status == u"0" || status == u"1" || status == u"4")
            return QStringLiteral("受注");
        if (status == u"2" || status == u"3")
            return QStringLiteral("取消");
    } else if (kbn == u"032") {
        if (status == u"1" || status == u"4")
            return QStringLiteral("出荷");
    }
    return {};
}

QString GetCodeKindName(const QString &kind, const QString &code)
{
    if (kind != u"6" && kind != u"8")
        return QStringLiteral("??");
    // The prefix tests are case-sensitive, so "b1-" falls through to "規格品".
    if (code.startsWith(u"B1-") || code.startsWith(u"QEX-"))
        return QStringLiteral("ナビ短");
    if (code.startsWith(u"K1-") || code.startsWith(u"KAPA1-"))
        return QStringLiteral("ｶﾊﾟﾜﾝ");
    return QStringLiteral("規格品");
}
