#include "shared/text/ColumnLayout.h"

#include "platform/IniText.h"
#include "shared/text/CommText.h"

#include <QStringList>

namespace brixo {

QString ColumnLayoutText(const std::vector<int> &order, const std::vector<int> &widths)
{
    QStringList entries;
    for (const int column : order) {
        const int width = column >= 0 && column < int(widths.size()) ? widths[std::size_t(column)] : 0;
        entries << QString::number(column) + u',' + QString::number(width);
    }
    return entries.join(u';');
}

std::vector<TColumnEntry> ReadColumnLayout(const QString &text, int count)
{
    std::vector<TColumnEntry> entries;
    QString rest = text;
    for (int i = 0; i < count; ++i) {
        QString entry, index;
        SplitFirst(rest, QStringLiteral(";"), entry);
        SplitFirst(entry, QStringLiteral(","), index);
        entries.push_back({platform::initext::parseInteger(index).value_or(0),
                           platform::initext::parseInteger(entry).value_or(50)});
    }
    return entries;
}

std::vector<int> ColumnOrderOf(const std::vector<TColumnEntry> &entries, int count)
{
    std::vector<int> order;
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
