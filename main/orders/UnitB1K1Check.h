#pragma once
// The saved order-code check "B1・K1型式内容確認": a tab of the work window
// with five rows of a code, its name, result and short form, and its price,
// drawing, DXF and save buttons. The form shows what its controller tells it
// and hands every control's event to it with the row's index.
#include "main/orders/B1K1CheckController.h"
#include "main/shell/BrixoJobScreens.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/QtFileDialogs.h"

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWebEngineView;
class TZorBrowserHost;

class TfrmB1K1Check : public TBrixoCustomForm, public TB1K1CheckView, public TB1K1CheckWorkLink {
    Q_OBJECT
public:
    explicit TfrmB1K1Check(QWidget *Owner, TB1K1CheckContext context = {});
    ~TfrmB1K1Check() override;

    TB1K1CheckController &Controller() { return *ctrl_; }

    // One row's controls.
    struct RowWidgets {
        QLineEdit *edtSinacd = nullptr;
        QLineEdit *edtSinaName = nullptr;
        QLineEdit *edtResult = nullptr;
        QLineEdit *edtCatalogCode = nullptr;
        QLabel *lbCatalogCode = nullptr;
        QPushButton *btnCheck = nullptr, *btnKakaku = nullptr, *btnZumen = nullptr, *btnDXF = nullptr,
                    *btnSave = nullptr;
    };
    const RowWidgets &Widgets(int index) const { return rows_.at(std::size_t(index)); }

    // TB1K1CheckView
    TBrixoCustomForm &Form() override { return *this; }
    void ShowRow(int index, const TB1K1Row &row) override;
    void SetIkkatuEnabled(bool enabled) override;
    void FocusCode(int index) override;
    QString ClipboardText() const override;
    IBrowserHost *Browser() override;

    // TB1K1CheckWorkLink
    void SetTabCaption(const QString &caption) override { TBrixoCustomForm::SetTabCaption(caption); }
    void CloseTabLater() override { TBrixoCustomForm::CloseTabLater(); }

    QToolButton *btnClear = nullptr, *sbtnPaste = nullptr, *sbtnIkkatu = nullptr, *sbtnErrOrun = nullptr,
                *sbtnClose = nullptr;
    QLabel *lbChageDisp = nullptr;
    QLabel *lbContact = nullptr;
    QLabel *lbContactMail = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void FormClose() override;

private:
    void buildControls();
    void buildRow(int index, QWidget *parent);

    std::array<RowWidgets, b1k1check::kRowCount> rows_;
    QWebEngineView *WebBrowser = nullptr;
    std::unique_ptr<TZorBrowserHost> browserHost_;
    brixo::QtFileDialogs fileDialogs_;
    bool shown_ = false;
    // Last: it goes first, while the controls it speaks to still exist.
    std::unique_ptr<TB1K1CheckController> ctrl_;
};

// Adds the saved order-code check to the job screens; context gives each new
// screen what it works with (unset: the program's own).
void AddB1K1CheckScreen(TBrixoJobScreens &screens, std::function<TB1K1CheckContext()> context = {});
