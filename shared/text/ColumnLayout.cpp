/*
 * Writes and reads the ";"-joined "column,width" layout text. One writer takes a display order
 * plus a width per column, the other ready entries. ReadColumnLayout always returns count entries,
 * filling gaps with defaults. ReadExactColumnLayout returns nothing unless each column is named
 * once. ColumnOrderOf and ColumnWidthsOf turn read entries back into an order and widths a list
 * view can apply.
 */
#include "shared/text/ColumnLayout.h"

#include "platform/IniText.h"
#include "shared/text/CommText.h"

#include <QStringList>

namespace brixo {

QString ColumnLayoutText(const std::vector<int> &order, const std::vector<int> &widths)
{
    QStringList entries;
    for (const int column : order) {
        // A column with no width in widths is written as width 0; for example, order {2} with two
        // widths gives "2,0".
        const int width = column >= 0 && column < int(widths.size()) ? widths[std::size_t(column)] : 0;
        entries << QString::number(column) + u',' + QString::number(width);
    }
    return entries.join(u';');
}

QString ColumnLayoutText(const std::vector<TColumnEntry> &entries)
{
    QStringList parts;
    for (const TColumnEntry &e : entries)
        parts << QString::number(e.Index) + u',' + QString::number(e.Width);
    return parts.join(u';');
}

std::vector<TColumnEntry> ReadColumnLayout(const QString &text, int count)
{
    std::vector<TColumnEntry> entries;
    QString rest = text;
    // Runs count times whatever the text holds; after the cuts, index holds the column text and
    // entry what follows the comma, and an entry past the text's end reads as column 0, width 50.
    for (int i = 0; i < count; ++i) {
        QString entry, index;
        SplitFirst(rest, QStringLiteral(";"), entry);
        SplitFirst(entry, QStringLiteral(","), index);
        entries.push_back(
            {platform::initext::parseInteger(index).value_or(0), platform::initext::parseInteger(entry).value_or(50)});
    }
    return entries;
}

std::optional<std::vector<TColumnEntry>> ReadExactColumnLayout(const QString &text, int count)
{
    QStringList parts = text.split(u';');
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    // One trailing empty part is dropped first: "1,40;0,60;" with count 2 gives two parts and
    // entries {1,40},{0,60}, while a third part or a count of 0 fails.
    if (count <= 0 || parts.size() != count)
        return std::nullopt;
    std::vector<TColumnEntry> entries;
    std::vector<bool> named(std::size_t(count), false);
    for (const QString &part : parts) {
        const QStringList fields = part.split(u',');
        bool ok = false;
        const int index = fields.value(0).trimmed().toInt(&ok);
        // A repeat such as "0,40;0,60" fails here, because named already marks column 0.
        if (!ok || index < 0 || index >= count || named[std::size_t(index)])
            return std::nullopt;
        named[std::size_t(index)] = true;
        const int width = fields.value(1).trimmed().toInt(&ok);
        entries.push_back({index, ok && width >= 0 ? width : 50});
    }
    return entries;
}

std::vector<int> ColumnOrderOf(const std::vector<TColumnEntry> &entries, int count)
{
    std::vector<int> order;
    // std::max keeps a negative count from sizing the vector, and such a count yields an empty
    // order. Example: entries for columns 2, 2, 5 with count 3 give order 2, 0, 1.
    std::vector<bool> taken(std::size_t(std::max(count, 0)), false);
    for (const TColumnEntry &e : entries) {
        if (e.Index < 0 || e.Index >= count || taken[std::size_t(e.Index)])
            continue;
        taken[std::size_t(e.Index)] = true;
        order.push_back(e.Index);
    }
    for (int c = 0; c < count; ++c)
        if (!taken[std::size_t(c)])
            order.push_back(c);
    return order;
}

std::vector<int> ColumnWidthsOf(const std::vector<TColumnEntry> &entries, std::vector<int> widths)
{
    for (const TColumnEntry &e : entries)
        if (e.Index >= 0 && e.Index < int(widths.size()))
            widths[std::size_t(e.Index)] = e.Width;
    return widths;
}

} // namespace brixo
