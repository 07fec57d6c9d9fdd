/*
 * Pure functions over the estimate and order grid's lines. They derive the stock class offered for
 * a part, check what the user typed, and turn the checked lines into either one FAX order record
 * or one server document per line. Both builders walk the lines in grid order, skip unchecked ones
 * and stop at the first bad line, clearing what they built so no partial output is left.
 * GridKeyMove only computes where the focus goes; the caller applies it. No state is kept between
 * calls.
 */
#include "main/orders/EsteOrderLines.h"

#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "shared/status/ProfileBlock.h"

#include <QStringList>

namespace esteorder {

QString StockClassOf(const QString &stokV3, const QString &fallback)
{
    // Only an empty text yields fallback; a non-empty text with the wrong item count yields empty
    // instead.
    if (stokV3.isEmpty())
        return fallback;
    const QStringList items = stokV3.split(QLatin1Char(','));
    // "1,2" has two items and so gives empty; exactly ten are needed.
    if (items.size() != 10)
        return {};
    // An item counts as set when it is anything but the exact text "0", so "" or " 0" count as
    // set.
    const auto both = [&items](int a, int b) {
        return items[a] != QLatin1String("0") && items[b] != QLatin1String("0");
    };
    // The order of the tests settles overlaps: with items 4, 6, 8 and 9 all set, "B" wins over
    // "A". For "0,0,0,0,3,0,2,0,0,0", items 4 and 6 are "3" and "2", so the result is "B".
    if (both(4, 6))
        return QStringLiteral("B");
    if (both(5, 7))
        return QStringLiteral("C");
    if (both(8, 9))
        return QStringLiteral("A");
    return {};
}

bool IsValidQuantity(const QString &text)
{
    // Six or more characters are refused before any conversion, so "000012" fails even though its
    // value is 12.
    if (text.isEmpty() || text.size() > 5)
        return false;
    // Each character is checked, because toInt alone would accept a sign such as "-5" or "+5".
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int value = text.toInt();
    // "00000" passes the digit test but is 0 and is refused; "00007" gives 7 and passes.
    return value >= 1 && value <= 99999;
}

bool IsSingleByteText(const QString &text)
{
    // The ansi helpers take bytes, hence the UTF-8 copy. The length test passes only when each
    // UTF-16 unit maps to one byte, so a full-width character, which takes two bytes, is refused.
    const QByteArray utf8 = text.toUtf8();
    // A character with no CP932 form would become one "?" byte: refused.
    return platform::ansi::canEncode(std::string_view(utf8.constData(), std::size_t(utf8.size()))) &&
           platform::ansi::ansiLength(text) == text.size();
}

QChar CodeKindOf(const QString &code)
{
    // The prefixes are case-sensitive: "b1-..." gives '1'.
    if (code.startsWith(QLatin1String("B1-")))
        return QLatin1Char('2');
    if (code.startsWith(QLatin1String("K1-")) || code.startsWith(QLatin1String("KAPA1-")))
        return QLatin1Char('3');
    return QLatin1Char('1');
}

QChar StockLetterOf(const QString &stock)
{
    // Only the exact one-letter texts qualify; " ", "" and "A" give a null QChar.
    if (stock == QLatin1String("B") || stock == QLatin1String("C"))
        return stock.front();
    return {};
}

bool BuildOrderFile(const std::vector<TEsteOrderLine> &lines, int sysVersionNo, const QDateTime &now,
                    brixo::TOrderFILE &order, int &badLine)
{
    // The record is reset so that parts from an earlier call never carry over.
    order = brixo::TOrderFILE();
    badLine = -1;
    // The stamp is made once, so every part of one sheet has the same creation and update stamp.
    const QString stamp = platform::FormatDateTime(QStringLiteral("yyyymmddhhnnss"), now);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TEsteOrderLine &line = lines[i];
        if (!line.Checked)
            continue;
        // Only checked lines are tested; an unchecked line with a full-width order number does not
        // stop the sheet.
        if (!IsSingleByteText(line.ChuNo)) {
            badLine = int(i);
            // badLine is the 0-based vector index, not the grid row that IDX holds.
            order.Parts.clear();
            return false;
        }
        brixo::TOderParts &part = order.Parts.emplace_back();
        part.SysVersionNo = std::uint16_t(sysVersionNo);
        // The grid row (its header is row 0) plus one.
        part.IDX = std::uint8_t(i + 2);
        part.SINACD = line.Code;
        part.CHUNO = line.ChuNo;
        bool ok = false;
        // The quantity is not validated here: "abc" or "" becomes 0 instead of being refused,
        // unlike in BuildServerOrders.
        const int quantity = line.Quantity.toInt(&ok);
        part.SURYO = ok ? quantity : 0;
        part.StokClass = StockLetterOf(line.Stock);
        part.SCATALOG = line.Catalog;
        part.CreatedStamp = stamp;
        part.UpdatedStamp = stamp;
        part.CodeKind = CodeKindOf(line.Code);
        part.Status = QLatin1Char('0');
    }
    // The count is a byte: the sheet takes its lines from Parts.
    order.PartCount = std::uint8_t(order.Parts.size());
    // False comes both when nothing is checked (badLine stays -1) and at a bad line (badLine >=
    // 0); the caller tells the two apart by badLine.
    return !order.Parts.empty();
}

std::optional<TOrderLineError> BuildServerOrders(const std::vector<TEsteOrderLine> &lines, const TNowUserInfo &user,
                                                 brixo::TOrderFILERec &orders)
{
    // Cleared first, so a grid with nothing checked returns no error and an empty list.
    orders.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TEsteOrderLine &line = lines[i];
        if (!line.Checked)
            continue;
        // The order number is tested before the quantity, so a line failing both reports
        // NotSingleByte.
        if (!IsSingleByteText(line.ChuNo)) {
            orders.clear();
            return TOrderLineError{TOrderLineError::NotSingleByte, int(i)};
        }
        if (!IsValidQuantity(line.Quantity)) {
            orders.clear();
            return TOrderLineError{TOrderLineError::BadQuantity, int(i)};
        }
        // Each checked line becomes its own document with one part and the user's details.
        brixo::TOrderFILE &order = orders.emplace_back();
        order.PartCount = 1;
        order.TOKUCD = user.ProfileBlock.text(TProfileBlock::Field::CustomerCode);
        order.TOKUNAME = user.TokuName;
        order.Tel = user.TEL;
        order.Fax = user.FAX;
        order.CHUBUKA = user.BukaName;
        order.CHUNAME = user.TantouName;
        order.MC = user.MC;
        bool ok = false;
        // An empty or non-numeric CST_NO, even after trimming, gives 0.
        const int customer = user.CST_NO.trimmed().toInt(&ok);
        order.CST_CD = ok ? customer : 0;
        brixo::TOderParts &part = order.Parts.emplace_back();
        part.SINACD = line.Code;
        part.CHUNO = line.ChuNo;
        // No ok flag is needed: IsValidQuantity has already proved the text is 1 to 99999.
        part.SURYO = line.Quantity.toInt();
        part.StokClass = StockLetterOf(line.Stock);
        part.SCATALOG = line.Catalog;
    }
    return std::nullopt;
}

std::optional<TGridCell> GridKeyMove(int key, Qt::KeyboardModifiers modifiers, TGridCell current, int rowCount)
{
    if (rowCount <= 0)
        return std::nullopt;
    const bool shift = modifiers & Qt::ShiftModifier;
    const int last = rowCount - 1;
    // With 3 rows, next(2) is 0 and previous(0) is 2.
    const auto next = [last](int row) { return row >= last ? 0 : row + 1; };
    const auto previous = [last](int row) { return row <= 0 ? last : row - 1; };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TGridCell{shift ? previous(current.Row) : next(current.Row), current.Column};
    case Qt::Key_Tab:
        // A plain Tab is taken only in the stock column; elsewhere the grid's own tab handling
        // stays. In the last row it wraps to row 0's order number.
        if (!shift) {
            if (current.Column == kStockColumn)
                return TGridCell{next(current.Row), kChuNoColumn};
            return std::nullopt;
        }
        // Shift+Tab is handled alike whether it arrives as Key_Tab with Shift or as Key_Backtab.
        [[fallthrough]];
    case Qt::Key_Backtab:
        if (current.Column == kCheckColumn)
            return TGridCell{previous(current.Row), kQuantityColumn};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace esteorder
