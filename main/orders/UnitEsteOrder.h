#pragma once
// The estimate and order screen "見積・発注": the saved-parts base with the
// order sheet: the order grid and its commands. The form shows what its
// controller tells it and hands every control's event to it.
#include "main/orders/EsteOrderController.h"
#include "main/saved/FileMenteCom.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

// The order grid: Enter, Tab and Shift+Tab go to the screen first, in a cell
// and in its editor alike.
class TOrderGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // True when the screen took the key.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> KeyPressed;

protected:
    bool event(QEvent *event) override;
};

// The editors of the grid: plain text for the order number, digits for the
// quantity, the drop-down of the stock class.
class TOrderGridDelegate : public QStyledItemDelegate {
public:
    TOrderGridDelegate(TOrderGrid *grid, std::function<QStringList(int row)> stockChoices);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    TOrderGrid *grid_;
    std::function<QStringList(int row)> stockChoices_;
};

class TfrmEsteOrder : public TfrmFileMenteComm<TBrixoSavedPartsScreen>, public TEsteOrderView {
    Q_OBJECT
public:
    TfrmEsteOrder(QWidget *Owner, const TBrixoJobFactory *jobs, TEsteOrderContext context = {});
    ~TfrmEsteOrder() override;

    TEsteOrderController &Controller() { return *ctrl_; }

    // TEsteOrderView
    void ShowOrderLines(const std::vector<esteorder::TEsteOrderLine> &lines) override;
    void SetOrderCount(const QString &text) override;
    void FocusOrderCell(int row, int column) override;
    void SetOrderSheetEnabled(bool enabled) override;
    bool PrintCustomerChecked() const override;
    bool PreviewChecked() const override;
    bool ShowOrderSheet(TfrmOrderRep &report, bool preview, QString &error) override;

    TOrderGrid *sgOrderList = nullptr;
    QLabel *lbCount = nullptr;
    QPushButton *sbtnCheckSel = nullptr;
    QPushButton *sbtnSellAll2 = nullptr;
    QPushButton *sbtnOrderDelete = nullptr;
    QPushButton *sbtnMitumori = nullptr;
    QPushButton *sbtnZOROrder = nullptr;
    QPushButton *sbtnFAX = nullptr;
    QCheckBox *cbxPrintToku = nullptr;
    QCheckBox *cbxPrev = nullptr;
    QMenu *popEsteList = nullptr;
    QMenu *popOrderList = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildSheet();
    void buildMenus();
    void connectSheet();
    void cellChanged(QTableWidgetItem *item);

    QAction *mnuCheckSel_ = nullptr;
    QAction *mnuSwitch_[2] = {};
    QAction *mnuMitumori_ = nullptr;
    QAction *mnuFAX_ = nullptr;
    QAction *mnuZOROrder_ = nullptr;
    bool filling_ = false;
    std::optional<std::pair<int, int>> cellOnEnable_; // row, column
    std::unique_ptr<TEsteOrderController> ctrl_;
};

// Adds the estimate and order screen to the job screens; context gives each
// new screen what it works with (unset: the program's own).
void AddEsteOrderScreen(TBrixoJobScreens &screens, std::function<TEsteOrderContext()> context = {});
