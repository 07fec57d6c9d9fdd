#pragma once
// The special-estimate list as a table model: the check-box column and the
// fourteen visible columns of each row, the rows' colours by status, and
// check boxes that show the selection (the checked row is the selected
// row; the form turns a click on a box into a selection).
#include "main/special/KikakugaiRows.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

class QItemSelectionModel;

class TKikakugaiListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TKikakugaiListModel(QObject *parent = nullptr);

    void SetSelection(QItemSelectionModel *selection);

    const std::vector<kikakugai::TListRow> &Rows() const { return rows_; }
    void SetRows(std::vector<kikakugai::TListRow> rows);
    void SetRow(int row, kikakugai::TListRow value);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void selectionChanged();

    std::vector<kikakugai::TListRow> rows_;
    QPointer<QItemSelectionModel> selection_;
};
