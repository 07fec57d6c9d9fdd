/*
 * Converts between a saved part and the import/export screen's data. MakeRow turns a part into a
 * row of the export list, with its cells and its detail text. ExportFields gives the 13 fields
 * that the exchange file holds for a part. PartFromFields goes the other way and builds a new
 * standard part from one imported line, using StampFromField, QuantityFromField and IsKapa1Part.
 * Nothing is kept between calls apart from the header list.
 */
#include "main/saved/ImpExpRows.h"

#include "platform/AnsiCodec.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/PageAnswers.h"
#include "shared/text/CommDates.h"

#include <QDir>
#include <QFileInfo>

using brixo::TOrunParts;

namespace impexp {

namespace {

// The most CP932 bytes an order code taken from field 1 keeps: what an order
// accepts, though the field holds more.
constexpr std::size_t kOrderCodeBytes = 74;

// Every "/", blank and ":" goes, wherever it stands, so "2026/01/02 03:04:05" becomes
// "20260102030405".
QString stripped(QString text)
{
    text.remove(u'/');
    text.remove(u' ');
    text.remove(u':');
    return text;
}

} // namespace

const QStringList &HeaderNames()
{
    // Built once, on the first call. The order must match ExportFields and the field indexes that
    // PartFromFields reads.
    static const QStringList names{
        QStringLiteral("ノヴァリ発注型式"),
        QStringLiteral("内部コード"),
        QStringLiteral("制御付きコード"),
        QStringLiteral("お客様図番"),
        QStringLiteral("お客様部品名称"),
        QStringLiteral("部番"),
        QStringLiteral("数量"),
        QStringLiteral("検図"),
        QStringLiteral("設計"),
        QStringLiteral("製図"),
        QStringLiteral("コメント"),
        QStringLiteral("社名"),
        QStringLiteral("設計日時"),
    };
    return names;
}

// Each label ends in "＞", so MakeRow can put "備考：" straight after it.
QString StatusLabel(char checkstatus)
{
    switch (checkstatus) {
    case '1':
        return QStringLiteral("○規格内＞");
    case '2':
        return QStringLiteral("×規格外＞");
    case '4':
        return QStringLiteral("×特注＞");
    case '0':
        return QStringLiteral("△未完成＞");
    default:
        return QString();
    }
}

TImpExpRow MakeRow(const QString &path, const TOrunParts &part)
{
    TImpExpRow row;
    row.Path = path;
    row.Part = part;
    // The first cell is the order code's length in QString characters, so "ABC-10" gives "6".
    row.Caption = part.sinacd.text();
    const QString shortCode = part.NaviTanCode.text();
    row.Cells = {QString::number(row.Caption.size()),
                 shortCode.isEmpty() ? QStringLiteral("未発行") : shortCode,
                 QString(),
                 FormatStampMinutes(part.CreatedStamp.text()),
                 FormatStampMinutes(part.UpdatedStamp.text()),
                 part.USER_SINACD.text(),
                 part.USER_SINANM.text()};
    // With status '1', comment "x" and path ".../a.nvf" this gives "○規格内＞備考：x", a line break, then
    // "ファイル名：a.nvf". An unknown status adds no label.
    row.Detail = StatusLabel(part.checkstatus.ch()) + QStringLiteral("備考：") + part.MEMO.text() +
                 QStringLiteral("\r\nファイル名：") + QFileInfo(path).fileName();
    return row;
}

QStringList ExportFields(const TOrunParts &part)
{
    // A part with a short code exports that code in place of its order code. On import,
    // PartFromFields sees the "B1-" and puts field 2's catalogue code into sinacd, so the old
    // order code does not come back.
    const QString shortCode = part.NaviTanCode.text();
    return {shortCode.isEmpty() ? part.sinacd.text() : shortCode,
            part.catalogcd.text(),
            part.DesignCode.text(),
            part.USER_SINACD.text(),
            part.USER_SINANM.text(),
            part.DRAW_PART_NO.text(),
            QString::number(part.AMOUNT.get()),
            part.DRAWING_CHECK.text(),
            part.DESIGN.text(),
            part.DRAFTING.text(),
            part.MEMO.text(),
            part.COMPANY_NAME.text(),
            FormatStampSeconds(part.CreatedStamp.text())};
}

QString StampFromField(const QString &text)
{
    // After stripping, the first two characters are dropped and the next 12 kept: "20260102030405"
    // gives "260102030405". A shorter text gives fewer characters.
    return stripped(text).mid(2, 12);
}

std::uint16_t QuantityFromField(const QString &text)
{
    bool ok = false;
    // " 12 " gives 12, and "0" gives 0. "-3", "70000", "abc" and an empty field all give 1.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 0xFFFF)
        return 1;
    return std::uint16_t(value);
}

bool IsKapa1Part(const QString &orderCode, const QString &catalogCode, const QString &brixodbDir)
{
    // The prefix test comes first, so these codes never open the table.
    if (orderCode.startsWith(QLatin1String("K1-")) || orderCode.startsWith(QLatin1String("KAPA1-")))
        return true;
    const QString path = QDir(brixodbDir).filePath(QStringLiteral("QEX_TYPE_CHECK.ini"));
    if (!QFileInfo::exists(path))
        return false;
    // The type is the catalogue code up to its first "-", so "ABC-12-3" gives "ABC". A code
    // without "-" is used whole. A missing key reads as empty and so gives false.
    const QString type = catalogCode.section(u'-', 0, 0);
    return OpenSharedEncTable(path)->ReadString(QStringLiteral("KAPA1"), type, QString()) == u"1";
}

TOrunParts PartFromFields(const QStringList &fields, std::uint16_t sysVersionNo, const QString &programFolder)
{
    // Precondition: exactly kFieldCount fields, indexed 0 to 12 below.
    Q_ASSERT(fields.size() == kFieldCount);
    TOrunParts part;
    part.SysVersionNo.set(sysVersionNo);
    // Every imported part is marked within the standard ('1'), whatever its source held.
    part.checkstatus.setCh('1');
    const QString &first = fields[0];
    const QString &catalogCode = fields[1];
    if (first.startsWith(QLatin1String("B1-"))) {
        part.NaviTanCode.setText(first);
        part.sinacd.setText(catalogCode);
    } else {
        // Any other first field becomes the order code, cut by encodeCut to at most
        // kOrderCodeBytes bytes; the short code stays empty.
        part.sinacd.setBytes(platform::ansi::encodeCut(first.toStdString(), kOrderCodeBytes));
    }
    // The add-on test takes the uncut first field.
    part.Kapa1Flag.set(IsKapa1Part(first, catalogCode, QDir(programFolder).filePath(QStringLiteral("brixodb"))));
    part.catalogcd.setText(catalogCode);
    part.DesignCode.setText(fields[2]);
    part.USER_SINACD.setText(fields[3]);
    part.USER_SINANM.setText(fields[4]);
    part.DRAW_PART_NO.setText(fields[5]);
    part.AMOUNT.set(QuantityFromField(fields[6]));
    part.DRAWING_CHECK.setText(fields[7]);
    part.DESIGN.setText(fields[8]);
    part.DRAFTING.setText(fields[9]);
    part.MEMO.setText(fields[10]);
    part.COMPANY_NAME.setText(fields[11]);
    part.CreatedStamp.setText(StampFromField(fields[12]));
    // Both stamps come from field 13.
    part.UpdatedStamp = part.CreatedStamp;
    // With no catalogue code, partsname keeps its default.
    if (!catalogCode.isEmpty())
        part.partsname.setText(pageanswers::GetTypeName(programFolder, catalogCode));
    return part;
}

} // namespace impexp
