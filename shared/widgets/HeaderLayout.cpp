/*
 * Sets a header's widths by logical column and its display order by position, and reads both back.
 * Entries past the header's section count, in either vector, are ignored.
 */
#include "shared/widgets/HeaderLayout.h"

#include <QHeaderView>

#include <algorithm>

void SetHeaderLayout(QHeaderView &header, const std::vector<int> &order, const std::vector<int> &widths)
{
    const int count = header.count();
    for (int c = 0; c < count && c < int(widths.size()); ++c)
        header.resizeSection(c, std::max(widths[std::size_t(c)], 0));
    for (int position = 0; position < count && position < int(order.size()); ++position) {
        const int column = order[std::size_t(position)];
        if (column < 0 || column >= count)
            continue;
        // Columns are placed at ascending positions. A column not yet placed has a visual index at
        // or after the current position, so its move leaves the earlier positions as they were
        // set.
        header.moveSection(header.visualIndex(column), position);
    }
}

std::vector<int> HeaderOrder(const QHeaderView &header)
{
    std::vector<int> order;
    for (int position = 0; position < header.count(); ++position)
        order.push_back(header.logicalIndex(position));
    return order;
}

std::vector<int> HeaderWidths(const QHeaderView &header)
{
    std::vector<int> widths;
    for (int c = 0; c < header.count(); ++c)
        widths.push_back(header.sectionSize(c));
    return widths;
}
