/*
 * Turns typed or pasted text into order codes, and turns a found server row into the part record
 * and the texts a checked row shows. PasteCodes passes each comma-text item through NormalizeCode
 * and stops once it has kRowCount codes. FillPart resets the part before filling it, so no field
 * from an earlier code survives. NameText and ShortFormText only format text.
 */
#include "main/orders/B1K1CheckRules.h"

#include "platform/AnsiCodec.h"
#include "shared/catalogue/CommKapa1.h"
#include "shared/pages/PageAnswers.h"

namespace b1k1check {

QString NormalizeCode(const QString &text)
{
    QString code = text;
    // Line breaks are removed anywhere in the text, not only at its ends, so "b1-12\r\n34 "
    // becomes "B1-1234".
    code.remove(u'\r').remove(u'\n');
    return code.trimmed().toUpper();
}

bool IsCheckableCode(const QString &code)
{
    return code.startsWith(u"B1-") || code.startsWith(u"K1-");
}

QStringList PasteCodes(const QString &clipboard)
{
    QStringList codes;
    for (const QString &item : pageanswers::SplitCommaText(clipboard)) {
        const QString code = NormalizeCode(item);
        // Empty items are skipped before counting, so "a,,b" gives two codes; the sixth non-empty
        // code and any later ones are dropped.
        if (code.isEmpty())
            continue;
        codes << code;
        if (codes.size() == kRowCount)
            break;
    }
    return codes;
}

void FillPart(brixo::TOrunParts &part, const QString &code, const TShortCodeRow &row, const QDateTime &now,
              const QString &brixodbDir, std::uint16_t sysVersionNo)
{
    part = brixo::TOrunParts();
    part.SysVersionNo.set(sysVersionNo);
    const QString &full = row.SCATALOG;
    // navicode is the full code up to its first dash, e.g. "ABC" for "ABC-10-20", or the whole
    // code when it has no dash.
    part.navicode.setText(full.section(u'-', 0, 0));
    if (code.startsWith(u"B1-")) {
        part.NaviTanCode.setText(row.SINACD);
        part.sinacd.setText(full);
    } else {
        part.sinacd.setText(row.SINACD);
        // DesignCode takes the full code before the character just ahead of position p, e.g. p = 8
        // keeps the first 7 characters; a p of 0 or less leaves it unset.
        if (const int p = FindKapa1OptionPos(full, brixodbDir); p > 0)
            part.DesignCode.setText(full.left(p - 1));
    }
    part.catalogcd.setText(full);
    part.partsname.setText(row.SINANM);
    const QString stamp = now.toString(QStringLiteral("yyMMddHHmmss"));
    part.CreatedStamp.setText(stamp);
    part.UpdatedStamp.setText(stamp);
    part.Kapa1Flag.set(code.startsWith(u"K1-") ? 1 : 0);
    part.mode.setCh('0');
    part.checkstatus.setCh('1');
}

QString NameText(const QString &name, const QString &page)
{
    const QString shown = name.isEmpty() ? QStringLiteral("該当データ無し") : name;
    if (page == u"999")
        return shown + QStringLiteral("  (HP掲載品)");
    return shown + QStringLiteral("  (") + page + QStringLiteral("ページ)");
}

QString ShortFormText(const QString &code, const QString &fullCode)
{
    if (!code.startsWith(u"B1-"))
        return {};
    // This counts the bytes of the ANSI encoding, so a double-byte character adds more than one to
    // the length.
    const std::size_t bytes = platform::ansi::encode(fullCode.toStdString()).size();
    return fullCode + QStringLiteral("   (") + QString::number(bytes) + QStringLiteral("桁)");
}

} // namespace b1k1check
