#pragma once
// Estimate and order documents and the FAX request data. These never leave
// the program's memory: texts are Unicode, the layout is free.
#include "platform/Currency.h"
#include "shared/records/OrunParts.h"
#include "shared/status/NowUserInfo.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace brixo {

using Currency = platform::Currency;

// The user the document was made for.
using OrderUserInfo = ::TNowUserInfo;

// One line of an estimate or order.
struct TOderParts {
    std::uint16_t SysVersionNo = 0;
    std::uint8_t IDX = 0; // line number
    QString ERNO;
    std::int32_t OrderSeq = 0; // order number, given to every line on upload
    QString CHUNO;             // customer's order number
    QString NaviTanCode;
    QString SINACD;   // order code
    QString SCATALOG; // catalogue code
    QString SINANM;   // part name
    QString SIIRECD;  // supplier code
    Currency TANKA;         // unit price in yen
    std::int32_t SURYO = 0; // 1 to 99999 on the estimate and order screen
    QChar StokClass;        // 'B', 'C' or none
    std::int32_t NOUKI = 0; // shipping day
    QString ERRMES;
    QString CreatedStamp;
    QString UpdatedStamp;
    QChar CodeKind; // '1' order code, '2' short code, '3' add-on machining code
    QChar Status;   // '0'
    std::vector<std::uint8_t> Blob;
};

// An estimate or order document.
struct TOrderFILE {
    static constexpr char kMagic[] = "FODF";
    static constexpr std::uint16_t kVersion = 100;

    QString Magic = QString::fromLatin1(kMagic);
    std::uint16_t Version = kVersion;
    std::uint8_t PartCount = 0;
    QString TOKUCD;   // customer code
    QString TOKUNAME; // customer name
    QString Tel;
    QString Fax;
    QString CHUBUKA; // ordering department
    QString CHUNAME; // orderer
    QString MC;
    std::int32_t CST_CD = 0; // customer number
    std::vector<TOderParts> Parts;
};

using TOrderFILERec = std::vector<TOrderFILE>;

// Data of the printed FAX order sheet.
struct TOrderPrintInfo {
    OrderUserInfo UserInfo;
    std::vector<TOderParts> Parts;
    QString Text1, Text2, Text3; // no operation fills them
};

// Data of the short-code FAX request: three parallel lists of equal length.
struct TNaviTanFax {
    OrderUserInfo UserInfo;
    QStringList Keys;   // row keys of the request file
    QStringList States; // "2" once printed
    std::vector<TOrunParts> Parts;
};

} // namespace brixo
