#pragma once
// A list view's column layout (shared/text/ListColumns.h) on its header:
// the columns put in the layout's display order with its widths, and the
// layout read back from what the header shows.
#include "shared/text/ListColumns.h"

#include <vector>

class QHeaderView;

void ApplyListColumns(QHeaderView &header, const std::vector<TListColumn> &layout);
std::vector<TListColumn> ListColumnsOf(const QHeaderView &header);
