#pragma once
// The standard-code conversion screen: a tab of the work window. It shows
// what TSTDChgController tells it and hands every control's event to it.
#include "main/catalogue/STDChgController.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/QtFileDialogs.h"

#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TBrixoJobScreens;
class TfrmBrixoWork;

class TfrmSTDChg : public TBrixoCustomForm, public TSTDChgView, public TSTDChgWork {
    Q_OBJECT
public:
    // Owner: the work window the screen is a tab of.
    explicit TfrmSTDChg(QWidget *Owner, TSTDChgContext context = {});
    ~TfrmSTDChg() override;

    TSTDChgController &Controller() { return *ctrl_; }

    // TSTDChgView
    QString TypeText() const override;
    void SetTypeText(const QString &text) override;
    void SetRecentEntries(const QStringList &entries) override;
    void SetBatchVisible(bool visible) override;
    void SetStopEnabled(bool enabled) override;
    void SetCountText(const QString &text) override;
    void SetBusy(bool busy) override;
    // TSTDChgWork
    void SetTabCaption(const QString &caption) override { TBrixoCustomForm::SetTabCaption(caption); }
    void CloseTabLater() override { TBrixoCustomForm::CloseTabLater(); }
    void OpenOrunForm(const QString &code) override;
    void OpenSimilarSearch() override;

    QLineEdit *edtTypeCD = nullptr;
    QToolButton *sbtnConv = nullptr;
    QToolButton *sbtnClear = nullptr;
    QToolButton *sbtnClose = nullptr;
    QToolButton *sbtnOpenRuiji1 = nullptr;
    QToolButton *sbtnOpenRuiji2 = nullptr;
    QLabel *Image4 = nullptr;
    QToolButton *sbtnIkkatu = nullptr;
    QToolButton *sbtnIkkatuSTD = nullptr;
    QToolButton *sbtn10Std = nullptr;
    QToolButton *sbtnStop = nullptr;
    QLabel *lbCnt = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    brixo::QtFileDialogs dialogs_;
    QMenu *mru_ = nullptr;
    QPointer<TfrmBrixoWork> work_;
    std::unique_ptr<TBrixoBusyScope> busy_;
    // Last: it goes first, while the controls it speaks to still exist.
    std::unique_ptr<TSTDChgController> ctrl_;
};

// Adds the standard-code conversion screen to the job screens; context gives
// each new screen what it works with (unset: the program's own).
void AddSTDChgScreen(TBrixoJobScreens &screens, std::function<TSTDChgContext()> context = {});
