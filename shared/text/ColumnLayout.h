#pragma once
// The column layout a list view keeps in its settings ("ListViewColInfo"):
// for each display position the index of the column shown there, "," and
// that column's width, the entries joined by ";" ("3,60;0,40;...").
#include <QString>

#include <optional>
#include <vector>

namespace brixo {

struct TColumnEntry {
    int Index = 0;
    int Width = 0;
    bool operator==(const TColumnEntry &) const = default;
};

// The text of a layout: order[i] is the column shown at position i and
// widths[c] the width of column c.
QString ColumnLayoutText(const std::vector<int> &order, const std::vector<int> &widths);

// The text of entries given in display order.
QString ColumnLayoutText(const std::vector<TColumnEntry> &entries);

// One entry for each of count positions, taken in turn from the text's
// ";"-entries: the part before the first "," is the column (0 when it is no
// number), the rest its width (50 when it is no number). A position the text
// has no entry for reads as 0 and 50.
std::vector<TColumnEntry> ReadColumnLayout(const QString &text, int count);

// The entries only when the text names each of count columns exactly once,
// one entry per position (old writers ended each entry with ";"); a missing
// width, or one that is no number, reads as 50.
std::optional<std::vector<TColumnEntry>> ReadExactColumnLayout(const QString &text, int count);

// A display order a list of count columns can take from the entries: their
// columns in turn, without those out of range or named before, then every
// column not named, in its own order.
std::vector<int> ColumnOrderOf(const std::vector<TColumnEntry> &entries, int count);

// The widths after the entries: each entry whose column is in range gives
// that column its width (a later entry of the same column wins); the other
// columns keep theirs.
std::vector<int> ColumnWidthsOf(const std::vector<TColumnEntry> &entries, std::vector<int> widths);

} // namespace brixo
