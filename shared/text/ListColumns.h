#pragma once
// The column layout of a list view as the settings keep it: for each display
// position the column's index, a comma and its width, the positions
// separated by ";" ("2,60;0,80;1,150"). A position without a width (or with
// one that is no number) reads as 50 wide.
#include <QString>

#include <optional>
#include <vector>

struct TListColumn {
    int Index = 0; // the column
    int Width = 0;
    bool operator==(const TListColumn &) const = default;
};

inline constexpr int kListColumnDefaultWidth = 50;

// The layout of a list of columnCount columns, in display order; none when
// the text does not name each column exactly once (an empty text included).
std::optional<std::vector<TListColumn>> ParseListColumns(const QString &text, int columnCount);
QString ListColumnsText(const std::vector<TListColumn> &columns);
