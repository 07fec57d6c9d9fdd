#pragma once
// The saved-parts list as a table model: the status column and the eleven
// sub-item columns of each row, the rows' colours, the header captions with
// their sort mark, and check boxes that show the selection (the rows acted
// on are the selected rows). A click on a box is handed to the owner, which
// decides what it selects.
#include "main/saved/SavedPartRows.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class QItemSelectionModel;

class TSavedPartsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSavedPartsModel(QObject *parent = nullptr);

    // The selection the check boxes show.
    void SetSelection(QItemSelectionModel *selection);
    // Whether rows have check boxes.
    void SetCheckBoxes(bool shown);
    bool CheckBoxes() const { return checkBoxes_; }
    // A click on row's box asks for it to be checked (true) or cleared.
    std::function<void(int row, bool checked)> CheckBoxClicked;

    const std::vector<savedparts::TSavedPartRow> &Rows() const { return rows_; }
    void SetRows(std::vector<savedparts::TSavedPartRow> rows);
    void SetRow(int row, savedparts::TSavedPartRow value);
    void SetCaption(int column, const QString &caption);
    QString Caption(int column) const { return captions_.value(column); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void selectionChanged();

    std::vector<savedparts::TSavedPartRow> rows_;
    QStringList captions_;
    QPointer<QItemSelectionModel> selection_;
    bool checkBoxes_ = true;
};
