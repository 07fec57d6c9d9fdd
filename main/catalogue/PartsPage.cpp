/*
 * Builds one page's model from the parts tables, then lays it out as a strip of group cells and a
 * grid of product cells for each matrix. Load must run first: it fills Page, Navis, Groups,
 * Matrices and MatrixOrder, and every other method only reads them. StripColumns places groups by
 * their Position number; GroupOfColumn, ColumnOfGroup and StripCells each recompute it.
 * productCells merges navi rows that share a place into one cell, and both Fill and SelectEntry
 * build on it. With swapped set, row and column labels and positions trade places.
 */
#include "main/catalogue/PartsPage.h"

#include "shared/text/BrixoError.h"

#include <algorithm>
#include <set>

namespace {

// "1", "01" and the like; 0 for anything else.
int numberOf(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 3 " gives 3. Text that is not a number gives 0, just
    // like "0".
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

bool TPartsPage::Load(const partstables::TPartsTables &tables, const QString &page, bool swapped)
{
    // Everything is cleared first, so a page with no rows leaves Page empty and returns false.
    Page.clear();
    Navis.clear();
    Groups.clear();
    Matrices.clear();
    MatrixOrder.clear();
    bool found = false;
    const partstables::TPartsNaviTable &navi = *tables.Navi;
    // Run gives the block of rows filed under the page; column 0 is still checked row by row.
    const auto [first, count] = navi.Run(page);
    std::set<QString> groupIds;
    for (qsizetype i = first; i < first + count; ++i) {
        const partstables::TTableRow &row = navi.Navi.Rows[size_t(i)];
        // Only rows whose column 12 is "0" belong to the page.
        if (row.Column(0) != page || row.Column(12) != QStringLiteral("0"))
            continue;
        found = true;
        const QString groupId = row.Column(3);
        // Each non-empty group id is looked up once, in first-seen order.
        if (!groupId.isEmpty() && groupIds.insert(groupId).second) {
            const partstables::TTableRow *g = tables.Groups->Groups.Find(groupId);
            if (!g)
                throw TBrixoError(QStringLiteral("グループID=") + groupId + QStringLiteral(" がありません"));
            TGroupInfo info;
            info.Page = g->Column(0);
            info.Number1 = numberOf(g->Column(1));
            info.Name = g->Column(2);
            info.Text3 = g->Column(3);
            info.Number4 = numberOf(g->Column(4));
            info.Number5 = numberOf(g->Column(5));
            info.Position = numberOf(g->Column(6));
            info.GroupId = groupId;
            Groups.push_back(info);
        }
        const QString matrixId = row.Column(5);
        // Each matrix is read once; MatrixOrder keeps the order in which matrices were first
        // named.
        if (!Matrices.count(matrixId)) {
            TMatrixInfo &m = Matrices[matrixId];
            MatrixOrder << matrixId;
            const auto [mFirst, mCount] = tables.Matrix->Run(matrixId);
            for (qsizetype j = mFirst; j < mFirst + mCount; ++j) {
                const partstables::TTableRow &label = tables.Matrix->Labels.Rows[size_t(j)];
                // A vertical label goes to the row labels unless swapped is set, and to the column
                // labels if it is.
                const bool vertical = label.Column(1) == QStringLiteral("1縦軸");
                (vertical != swapped ? m.RowLabels : m.ColLabels) << label.Column(3).left(kLabelMax);
            }
        }
        TNaviCDInfo info;
        info.Page = page;
        info.Multi = row.Column(2) == QStringLiteral("1");
        info.Row = numberOf(row.Column(6));
        info.Col = numberOf(row.Column(7));
        if (swapped)
            std::swap(info.Row, info.Col);
        info.GroupId = groupId;
        info.MatrixId = matrixId;
        info.NaviCode = row.Key;
        info.Prefix = row.Column(8);
        info.Title = row.Column(9);
        info.Note = row.Column(10);
        info.Sort = row.Column(11);
        info.Icon = row.Column(13);
        Navis.push_back(info);
    }
    if (found)
        Page = page;
    return found;
}

std::vector<int> TPartsPage::StripColumns() const
{
    const int n = int(Groups.size());
    std::vector<int> columns(size_t(n), -1);
    std::vector<int> later;
    for (int g = 0; g < n; ++g) {
        // Position is 1-based. A group whose position is out of range or already taken waits in
        // later.
        const int c = Groups[size_t(g)].Position - 1;
        if (c >= 0 && c < n && columns[size_t(c)] < 0)
            columns[size_t(c)] = g;
        else
            later.push_back(g);
    }
    // Waiting groups fill the free columns from the left. For example, positions 2, 2, 0 give
    // columns [1, 0, 2]. There are as many free slots as waiting groups, so find always hits a -1.
    for (int g : later)
        *std::find(columns.begin(), columns.end(), -1) = g;
    return columns;
}

QString TPartsPage::SingleMatrixId() const
{
    // A single group names its matrix by prefixing "M" to the group id. Otherwise the first matrix
    // named is used, or an empty string if there is none.
    if (Groups.size() == 1)
        return u'M' + Groups.front().GroupId;
    return MatrixOrder.value(0);
}

int TPartsPage::GroupOfColumn(int column) const
{
    const std::vector<int> columns = StripColumns();
    return column >= 0 && column < int(columns.size()) ? columns[size_t(column)] : -1;
}

int TPartsPage::ColumnOfGroup(const QString &groupId) const
{
    const std::vector<int> columns = StripColumns();
    for (int c = 0; c < int(columns.size()); ++c)
        if (Groups[size_t(columns[size_t(c)])].GroupId == groupId)
            return c;
    return -1;
}

std::vector<TProductCell> TPartsPage::productCells(const QString &matrixId, const QString &searched) const
{
    std::vector<TProductCell> cells;
    std::map<std::pair<int, int>, size_t> at;
    // An unknown matrix id gives empty labels, so every place counts as outside the matrix.
    const TMatrixInfo &m = Matrices.count(matrixId) ? Matrices.at(matrixId) : TMatrixInfo{};
    int extraRows = 0, extraCols = 0;
    for (const TNaviCDInfo &n : Navis) {
        if (n.MatrixId != matrixId)
            continue;
        // A place outside the matrix gets a row or column of its own.
        int row = n.Row, col = n.Col;
        // Each out-of-place row gets a new row of its own. With 2 row labels, the first two such
        // rows land on rows 3 and 4.
        if (row < 1)
            row = int(m.RowLabels.size()) + ++extraRows;
        if (col < 1)
            col = int(m.ColLabels.size()) + ++extraCols;
        const TCellEntry entry{n.NaviCode, n.Icon, n.Note, n.Sort};
        const auto key = std::make_pair(row, col);
        // Two products of one place share a cell, and the cell becomes Multi even if neither row
        // said so.
        if (const auto it = at.find(key); it != at.end()) {
            // Two products of one place share it.
            cells[it->second].Multi = true;
            cells[it->second].Entries.push_back(entry);
            continue;
        }
        TProductCell cell;
        cell.Row = row;
        cell.Col = col;
        cell.Multi = n.Multi;
        cell.Title = n.Title;
        cell.PictureCode = n.NaviCode;
        cell.Entries.push_back(entry);
        at[key] = cells.size();
        cells.push_back(cell);
    }
    for (TProductCell &cell : cells) {
        if (cell.Multi) {
            // Sort numbers compare as text: "10" comes before "2".
            std::stable_sort(cell.Entries.begin(), cell.Entries.end(), [](const TCellEntry &a, const TCellEntry &b) {
                const auto line = [](const TCellEntry &e) {
                    return e.Sort + u'\t' + e.Code + u'\t' + e.Icon + u'\t' + e.Note;
                };
                // The entries compare as one tab-joined line, led by the sort text and ignoring
                // case.
                return line(a).compare(line(b), Qt::CaseInsensitive) < 0;
            });
        }
        // When several entries match the searched code, the last one is selected.
        for (int i = 0; i < int(cell.Entries.size()); ++i)
            if (!searched.isEmpty() && cell.Entries[size_t(i)].Code.compare(searched, Qt::CaseInsensitive) == 0)
                cell.Selected = i;
    }
    return cells;
}

TMatrixGrid TPartsPage::Fill(const QString &matrixId, const QString &searched, const TCellPaths &paths) const
{
    TMatrixGrid grid;
    grid.MatrixId = matrixId;
    if (Matrices.count(matrixId)) {
        grid.ColLabels = Matrices.at(matrixId).ColLabels;
        grid.RowLabels = Matrices.at(matrixId).RowLabels;
    }
    // The grid has at least one row and one column, and grows to hold cells placed outside the
    // labels.
    grid.Cols = std::max<int>(1, int(grid.ColLabels.size()));
    grid.Rows = std::max<int>(1, int(grid.RowLabels.size()));
    for (const TProductCell &cell : productCells(matrixId, searched)) {
        grid.Cols = std::max(grid.Cols, cell.Col);
        grid.Rows = std::max(grid.Rows, cell.Row);
        grid.Cells.push_back(ProductCell(cell, paths));
        if (cell.Multi) {
            // A multi cell needs 261 pixels plus 12 for each entry after the first; 3 entries need
            // 285. The row keeps its tallest cell's height.
            const int height = 261 + 12 * (int(cell.Entries.size()) - 1);
            grid.RowHeights[cell.Row] = std::max(grid.RowHeights[cell.Row], height);
        }
        for (const TCellEntry &e : cell.Entries)
            if (!searched.isEmpty() && e.Code.compare(searched, Qt::CaseInsensitive) == 0) {
                grid.FoundRow = cell.Row;
                grid.FoundCol = cell.Col;
            }
    }
    return grid;
}

bool TPartsPage::SelectEntry(const TMatrixGrid &grid, int row, int col, int entry, const TCellPaths &paths,
                             TGridCell &cell) const
{
    // Each cell is taken by value, so only this copy is changed. Cells are rebuilt with no search,
    // so only entry decides the selection.
    for (TProductCell c : productCells(grid.MatrixId, QString())) {
        if (c.Row != row || c.Col != col)
            continue;
        // Fails for a cell that is not Multi or an entry out of range, as it does when no cell is
        // at the place.
        if (!c.Multi || entry < 0 || entry >= int(c.Entries.size()))
            return false;
        c.Selected = entry;
        cell = ProductCell(c, paths);
        return true;
    }
    return false;
}

std::vector<TGridCell> TPartsPage::StripCells(int markedColumn, const TCellPaths &paths) const
{
    std::vector<TGridCell> cells;
    const std::vector<int> columns = StripColumns();
    for (int c = 0; c < int(columns.size()); ++c) {
        const TGroupInfo &g = Groups[size_t(columns[size_t(c)])];
        // Only the cell in markedColumn is built as marked.
        cells.push_back(GroupCell(c, g.GroupId, g.Name, c == markedColumn, paths));
    }
    return cells;
}
