#pragma once
// One catalogue page without widgets: its records read from the navi, group
// and matrix tables, and the cells of its group strip and product matrices.
#include "main/catalogue/PartsDispCells.h"
#include "shared/catalogue/PartsTables.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// One shown navi code of the page.
struct TNaviCDInfo {
    QString Page;
    bool Multi = false;
    bool Visible = true;
    int Row = 0, Col = 0; // exchanged while the axes are swapped
    QString GroupId, MatrixId, NaviCode, Prefix, Note, Title, Sort, Icon;
};

struct TGroupInfo {
    int Number1 = 0, Number4 = 0, Number5 = 0;
    int Position = 0; // column 6, 1-based
    QString Page, Name, GroupId, Text3;
};

// Labels of at most 255 characters.
struct TMatrixInfo {
    QStringList ColLabels, RowLabels;
};

// What one matrix shows: its labels, its cells and the taller rows.
struct TMatrixGrid {
    QString MatrixId;
    QStringList ColLabels, RowLabels;
    int Cols = 1, Rows = 1; // data columns and rows, the labels' or more
    std::vector<TGridCell> Cells;
    std::map<int, int> RowHeights; // rows of multi-code cells
    int FoundRow = -1, FoundCol = -1; // the searched code's cell
};

class TPartsPage {
public:
    static constexpr int kLabelMax = 255;

    // Reads the page's records; false when no shown row has the page. A
    // group without its row throws TBrixoError ("グループID=…").
    bool Load(const partstables::TPartsTables &tables, const QString &page, bool swapped);

    QString Page;
    std::vector<TNaviCDInfo> Navis;
    std::vector<TGroupInfo> Groups; // in the order the rows name them
    std::map<QString, TMatrixInfo> Matrices;
    QStringList MatrixOrder; // ids in the order they were loaded

    // The group shown in each strip column: its position's column, or the
    // first free one when the position is missing, out of range or taken.
    std::vector<int> StripColumns() const;
    // The matrix shown without a strip: "M" + the one group's id, or the first
    // matrix loaded.
    QString SingleMatrixId() const;
    // The group of a strip column; -1 when none.
    int GroupOfColumn(int column) const;
    int ColumnOfGroup(const QString &groupId) const;

    // The cells of a matrix; the searched code (letter case ignored) is the
    // selected entry of its cell and gives FoundRow and FoundCol.
    TMatrixGrid Fill(const QString &matrixId, const QString &searched, const TCellPaths &paths) const;
    // A multi-code cell built again with entry n selected; false when the
    // cell is no multi-code cell.
    bool SelectEntry(const TMatrixGrid &grid, int row, int col, int entry, const TCellPaths &paths,
                     TGridCell &cell) const;
    // The group strip's cells with the column marked " ● ".
    std::vector<TGridCell> StripCells(int markedColumn, const TCellPaths &paths) const;

private:
    std::vector<TProductCell> productCells(const QString &matrixId, const QString &searched) const;
};
