/*
 * Declares the order history form, which is at once the custom form, the view its controller
 * drives, and the link the controller uses to retitle or close the tab. The view calls move
 * customer data, search conditions, rows, selections, result text and log lines between the
 * widgets and the controller, while the link calls forward to the base form. The widget pointers
 * start null, and Controller() reaches the controller the form owns.
 */
#pragma once
// The order history "注文実績確認・部品データ生成": a tab of the work window.
// The form shows what its controller tells it and hands every control's
// event to it.
#include "main/core/AccountCheck.h"
#include "main/orders/OrderedGetController.h"
#include "main/shell/BrixoJobScreens.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/QtFileDialogs.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QTimer;
class QToolButton;
class QWidget;
class TOrderedGetModel;

class TfrmOrderedGet : public TBrixoCustomForm, public TOrderedGetView, public TOrderedGetWorkLink {
    Q_OBJECT
public:
    explicit TfrmOrderedGet(QWidget *Owner, TOrderedGetContext context = {});
    ~TfrmOrderedGet() override;

    // Dereferences ctrl_ without a check, so it may be called only while the controller exists.
    TOrderedGetController &Controller() { return *ctrl_; }

    // TOrderedGetView
    TBrixoCustomForm &Form() override { return *this; }
    void ShowCustomer(const TOrderedGetCustomer &customer) override;
    QString CustomerCode() const override;
    void SetCustomerEditable(bool editable) override;
    orderedget::TOrderConditions Conditions() const override;
    void SetConditions(const orderedget::TOrderConditions &conditions) override;
    void SetRows(const QList<QStringList> &rows) override;
    std::vector<int> SelectedRows() const override;
    int CurrentRow() const override;
    void SelectRows(const std::vector<int> &rows) override;
    void SetCurrentRow(int row) override;
    void FocusList() override;
    void SetSearchEnabled(bool enabled) override;
    void SetRowButtonsEnabled(bool enabled) override;
    void SetResultText(const QString &text) override;
    void ShowLog(bool shown) override;
    void AppendLog(const QString &line) override;
    void ClearLog() override;
    std::optional<QString> AskPassword(const QString &caption, const QString &prompt) override;

    // TOrderedGetWorkLink
    void SetTabCaption(const QString &caption) override { TBrixoCustomForm::SetTabCaption(caption); }
    void CloseTabLater() override { TBrixoCustomForm::CloseTabLater(); }

    // These pointers start null and are public, so any code reading them before the controls are
    // built gets null.
    QTableView *lvOrderedList = nullptr;
    QLineEdit *edtTokucd = nullptr, *edtShamei = nullptr, *edtBusho = nullptr, *edtTantou = nullptr;
    QLineEdit *edtNvsdayFrom = nullptr, *edtNvsdayTo = nullptr, *edtShukkaFrom = nullptr, *edtShukkaTo = nullptr;
    QLineEdit *edtSinacd = nullptr, *edtChuNo = nullptr;
    QToolButton *sbtnKensaku = nullptr, *sbtnPewview = nullptr, *sbtnSelAll = nullptr, *sbtnExport = nullptr,
                *sbtnImport = nullptr, *sbtnErrOrun = nullptr, *sbtnClose = nullptr, *ssbtnLogClose = nullptr;
    QLabel *lblResult = nullptr;
    QWidget *plLog = nullptr;
    QPlainTextEdit *memLog = nullptr;
    QMenu *pmNvsday = nullptr, *pmShukka = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QMenu *dayMenu(QToolButton *button, const char *name, int firstTag);

    TOrderedGetModel *model_ = nullptr;
    brixo::QtFileDialogs fileDialogs_;
    TZorLoginAccountCheck accountCheck_;
    bool shown_ = false;
    // Last: it goes first, while the controls it speaks to still exist.
    std::unique_ptr<TOrderedGetController> ctrl_;
};

// Adds the order history to the job screens; context gives each new screen
// what it works with (unset: the program's own).
void AddOrderedGetScreen(TBrixoJobScreens &screens, std::function<TOrderedGetContext()> context = {});
