/*
 * Shows a vector of TListRow as a flat table. Column 0 holds only a check box that mirrors an
 * attached QItemSelectionModel, and the other columns take their text from TListRow::ColumnText.
 * SetRows replaces every row with a model reset, and SetRow updates one row in place. A change in
 * the attached selection re-sends the check states of column 0, and each row's background comes
 * from its STATUS through RowColor.
 */
#include "main/special/KikakugaiListModel.h"

#include <QItemSelectionModel>

using kikakugai::TListRow;

TKikakugaiListModel::TKikakugaiListModel(QObject *parent) : QAbstractTableModel(parent) {}

void TKikakugaiListModel::SetSelection(QItemSelectionModel *selection)
{
    // Drops every connection from the previous selection model to this one, so an old model no
    // longer triggers check-box updates.
    if (selection_)
        disconnect(selection_, nullptr, this, nullptr);
    selection_ = selection;
    if (selection_)
        connect(selection_, &QItemSelectionModel::selectionChanged, this, &TKikakugaiListModel::selectionChanged);
}

void TKikakugaiListModel::SetRows(std::vector<TListRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TKikakugaiListModel::SetRow(int row, TListRow value)
{
    // An out-of-range row is ignored and no signal is sent.
    if (row < 0 || row >= int(rows_.size()))
        return;
    rows_[std::size_t(row)] = std::move(value);
    emit dataChanged(index(row, 0), index(row, kikakugai::kColumnCount - 1));
}

int TKikakugaiListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TKikakugaiListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kikakugai::kColumnCount;
}

QVariant TKikakugaiListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const TListRow &row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Column 0 shows no text, only its check box; a tool tip repeats the column's text.
        return index.column() == 0 ? QVariant() : QVariant(row.ColumnText(index.column()));
    case Qt::BackgroundRole:
        if (const auto color = kikakugai::RowColor(row.STATUS))
            return *color;
        return {};
    case Qt::CheckStateRole:
        if (index.column() != 0)
            return {};
        // With no selection model attached, every box reads Unchecked.
        return selection_ && selection_->isRowSelected(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant TKikakugaiListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kikakugai::kColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromUtf8(kikakugai::Columns()[std::size_t(section)].Caption);
    return {};
}

Qt::ItemFlags TKikakugaiListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TKikakugaiListModel::selectionChanged()
{
    // Only column 0 and only the check-state role change: with 3 rows the range is index(0,0) to
    // index(2,0). An empty list sends nothing, since index(-1,0) would not be a valid index.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 0), {Qt::CheckStateRole});
}
