/*
 * Moves a header's sections into a saved layout's display order and widths, and reads that layout
 * back as the logical column and width at each visual position.
 */
#include "shared/widgets/HeaderColumns.h"

#include <QHeaderView>

void ApplyListColumns(QHeaderView &header, const std::vector<TListColumn> &layout)
{
    for (int position = 0; position < int(layout.size()); ++position) {
        const TListColumn &column = layout[size_t(position)];
        if (column.Index < 0 || column.Index >= header.count())
            continue;
        // A layout entry naming a column the header lacks is skipped, and the position it would
        // have taken keeps whichever column already stands there.
        header.moveSection(header.visualIndex(column.Index), position);
        header.resizeSection(column.Index, column.Width);
    }
}

std::vector<TListColumn> ListColumnsOf(const QHeaderView &header)
{
    std::vector<TListColumn> layout;
    for (int position = 0; position < header.count(); ++position) {
        const int index = header.logicalIndex(position);
        layout.push_back({index, header.sectionSize(index)});
    }
    return layout;
}
