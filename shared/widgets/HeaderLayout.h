#pragma once
// A list view's column layout on its header: the display order (the column
// shown at each position) and the widths by column, as the settings keep them
// (shared/text/ColumnLayout.h).
#include <vector>

class QHeaderView;

// Gives the columns their widths (a negative width counts as 0), then moves
// them into the order; order must name each column once.
void SetHeaderLayout(QHeaderView &header, const std::vector<int> &order, const std::vector<int> &widths);
// The column at each display position.
std::vector<int> HeaderOrder(const QHeaderView &header);
// The width of each column.
std::vector<int> HeaderWidths(const QHeaderView &header);
