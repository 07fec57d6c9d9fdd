#pragma once
// The maker's contact data printed on the price sheet, the rough
// estimate and the FAX order sheet. Settings of the build: invented texts
// of our own.
#include <QString>
#include <QStringList>

namespace contacts {

// Company and division, postcode, street address, "TEL" and "FAX".
inline QStringList PriceSheetAddress()
{
    return {QStringLiteral("株式会社ノヴァリ　ブリクソ事業部"), QStringLiteral("〒100-0000"),
            QStringLiteral("東京都千代田区見本町1-2-3　見本ビル5階"),
            QStringLiteral("TEL 03-0000-1234　FAX 03-0000-5678")};
}

// Street address, company, division, "TEL：" and "FAX：".
inline QStringList EstimateAddress()
{
    return {QStringLiteral("東京都千代田区見本町1-2-3　見本ビル5階"), QStringLiteral("株式会社ノヴァリ"),
            QStringLiteral("カスタマー・サービス・センター"), QStringLiteral("TEL：03-0000-1234"),
            QStringLiteral("FAX：03-0000-5678")};
}

// The customer-service telephone and fax line of the estimate's footer.
inline QString CustomerServiceLine()
{
    return QStringLiteral("ノヴァリ カスタマー・サービス・センター　TEL：0120-000-123　FAX：0120-000-456");
}

// The addressee line of the FAX order sheet: the company name and " 行".
inline QString OrderFaxAddressee()
{
    return QStringLiteral("株式会社ノヴァリ") + QStringLiteral(" 行");
}

// The order-only toll-free FAX number printed on the FAX order sheet.
inline QString OrderFaxNumber()
{
    return QStringLiteral("0120-000-789");
}

// The short-code desk the FAX requests for short codes go to: its team and
// its FAX number.
inline QString ShortCodeDeskTeam()
{
    return QStringLiteral("株式会社ノヴァリ　ナビ短コード受付デスク");
}

inline QString ShortCodeDeskFax()
{
    return QStringLiteral("03-0000-5690");
}

// The addressee block of the special-order FAX request sheet: the maker's
// name, the special-order desk and its FAX number.
inline QStringList SpecialOrderAddressee()
{
    return {QStringLiteral("株式会社ノヴァリ"), QStringLiteral("ブリクソ特注見積窓口"),
            QStringLiteral("FAX：03-0000-5691")};
}

// The special-order desk and its telephone number, for changes asked by
// telephone ("数量変更依頼").
inline QString SpecialOrderContactLine()
{
    return QStringLiteral("ノヴァリ ブリクソ特注見積窓口　TEL：03-0000-5689");
}

inline constexpr char kEstimateValidityText[] = "2015年3月31日";

// The special-order desk for users without a connection: company and
// department, telephone and fax number.
inline QString SpecialOrderDeskLine()
{
    return QStringLiteral("株式会社ノヴァリ　ブリクソ特注見積窓口　TEL：03-0000-5689　FAX：03-0000-5691");
}

// The special-order desk's mail address.
inline QString SpecialOrderDeskMail()
{
    return QStringLiteral("tokuchu@example.jp");
}

} // namespace contacts
