/*
 * Presents a vector of TSavedPartRow to a Qt view. data reads each cell through ColumnText,
 * colours it through RowColor and aligns it from the column table. Captions are copied from that
 * table at construction and replaced by SetCaption. Check state is never stored: column 0's box
 * reports whether its row is selected in the attached QItemSelectionModel. A click only calls
 * CheckBoxClicked, so the owner changes the selection, and selectionChanged then repaints the
 * boxes.
 */
#include "main/saved/SavedPartsModel.h"

#include <QItemSelectionModel>

using savedparts::TSavedPartRow;

TSavedPartsModel::TSavedPartsModel(QObject *parent) : QAbstractTableModel(parent)
{
    for (const savedparts::TColumnSpec &c : savedparts::Columns())
        captions_ << QString::fromUtf8(c.Caption);
}

void TSavedPartsModel::SetSelection(QItemSelectionModel *selection)
{
    // Every connection from the old selection to this model is dropped, so the old selection stops
    // repainting the boxes. Passing null detaches, and every box then reads unchecked.
    if (selection_)
        disconnect(selection_, nullptr, this, nullptr);
    selection_ = selection;
    if (selection_)
        connect(selection_, &QItemSelectionModel::selectionChanged, this, &TSavedPartsModel::selectionChanged);
}

void TSavedPartsModel::SetCheckBoxes(bool shown)
{
    // An unchanged setting does nothing. A change resets the model because the flags and the check
    // role of every row's column 0 change together.
    if (checkBoxes_ == shown)
        return;
    beginResetModel();
    checkBoxes_ = shown;
    endResetModel();
}

void TSavedPartsModel::SetRows(std::vector<TSavedPartRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TSavedPartsModel::SetRow(int row, TSavedPartRow value)
{
    // A row out of range is ignored. Only that row's twelve columns are repainted.
    if (row < 0 || row >= int(rows_.size()))
        return;
    rows_[std::size_t(row)] = std::move(value);
    emit dataChanged(index(row, 0), index(row, savedparts::kColumnCount - 1));
}

void TSavedPartsModel::SetCaption(int column, const QString &caption)
{
    // A column out of range, or the same caption again, emits no header signal.
    if (column < 0 || column >= captions_.size() || captions_[column] == caption)
        return;
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TSavedPartsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TSavedPartsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : savedparts::kColumnCount;
}

QVariant TSavedPartsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const TSavedPartRow &row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.ColumnText(index.column());
    case Qt::BackgroundRole:
        // The colour depends only on the row, so every cell of a row gets the same background.
        if (const auto color = savedparts::RowColor(row.Status(), row.Caption))
            return *color;
        return {};
    case Qt::TextAlignmentRole:
        switch (savedparts::Columns()[std::size_t(index.column())].Alignment) {
        case savedparts::TColumnSpec::Right:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case savedparts::TColumnSpec::Center:
            return int(Qt::AlignCenter);
        case savedparts::TColumnSpec::Left:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return {};
    case Qt::CheckStateRole:
        if (!checkBoxes_ || index.column() != 0)
            return {};
        // With no selection attached, every box reads unchecked.
        return selection_ && selection_->isRowSelected(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool TSavedPartsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !checkBoxes_ || !index.isValid() || index.column() != 0)
        return false;
    // The box changes only if the handler changes the selection. True is returned even when no
    // handler is set, and nothing is stored here.
    if (CheckBoxClicked)
        CheckBoxClicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant TSavedPartsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return captions_[section];
    return {};
}

Qt::ItemFlags TSavedPartsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows are dragged onto the folder tree (the list's own drag).
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (checkBoxes_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void TSavedPartsModel::selectionChanged()
{
    // Every box follows the selection; the rows are few enough to redraw.
    if (checkBoxes_ && !rows_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 0), {Qt::CheckStateRole});
}
