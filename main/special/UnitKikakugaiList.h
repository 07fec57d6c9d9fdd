#pragma once
// The special-estimate list "特注見積一覧": a tab of the work window listing
// the user's special-order estimate requests on the maker's server. The form
// shows what its controller tells it and hands every control's event to it.
#include "main/core/AccountCheck.h"
#include "main/shell/BrixoJobScreens.h"
#include "main/special/KikakugaiListController.h"
#include "shared/widgets/QtFileDialogs.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QWidget;
class TKikakugaiListModel;
class TfrmBrixoWork;
class TZorLogMemo;

class TfrmKikakugaiList : public TBrixoKikakugaiScreen, public TKikakugaiListView, public TKikakugaiWorkLink {
    Q_OBJECT
public:
    // Owner: the work window the list is a tab of.
    explicit TfrmKikakugaiList(QWidget *Owner, TKikakugaiListContext context = {});
    ~TfrmKikakugaiList() override;

    TKikakugaiListController &Controller() { return *ctrl_; }
    TKikakugaiListModel &Model() { return *model_; }

    // TBrixoKikakugaiScreen
    void TakeRequest(const QString &catalogCode, const QString &partName, const TOrunParts *part) override;
    void SetNewRequest(bool newRequest) override;

    // TKikakugaiListView
    TBrixoCustomForm &Form() override { return *this; }
    QWidget *DialogOwner() override { return this; }
    void SetCaption(const QString &caption) override;
    void SetAdminLayout(bool admin) override;
    void SetDialogButtonsShown(bool shown) override;
    void SetButtonEnabled(TKikakugaiButton button, bool enabled) override;
    void ShowUser(const TKikakugaiUserFields &user) override;
    TKikakugaiConditions Conditions() const override;
    void SetConditions(const TKikakugaiConditions &conditions) override;
    bool KanriModeOff() const override;
    void SetRows(const std::vector<kikakugai::TListRow> &rows) override;
    void SetRow(int index, const kikakugai::TListRow &row) override;
    void SelectRow(int index) override;
    void SetResultText(const QString &text) override;
    void FocusList() override;
    void SetColumnLayout(const std::vector<int> &order, const std::vector<int> &widths) override;
    std::vector<int> ColumnOrder() const override;
    std::vector<int> ColumnWidths() const override;
    ILogSink &Log() override;
    std::optional<QString> InputBox(const QString &caption, const QString &prompt, int maxBytes) override;
    QString AskPartName(const QString &orderCode) override;

    // TKikakugaiWorkLink
    void SetTabCaption(const QString &caption) override { TBrixoCustomForm::SetTabCaption(caption); }
    void CloseTabLater() override { TBrixoCustomForm::CloseTabLater(); }
    void OpenOrunForm(const QString &catalogCode) override;

    QMenu *popListMenu = nullptr;
    QMenu *pmIariday = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose() override;

private:
    void buildControls();
    void connectControls();
    // The activation runs after the current event, once however often it
    // is asked for meanwhile.
    void activateLater();
    QList<QWidget *> buttonWidgets(TKikakugaiButton button) const;

    QWidget *plTopAdmin = nullptr;
    QWidget *plAdmin = nullptr;
    QWidget *plBottom = nullptr;
    QLineEdit *edtLoginID = nullptr, *edtTokucd = nullptr, *edtShamei = nullptr, *edtBusho = nullptr,
              *edtTantou = nullptr, *edtTel = nullptr, *edtFax = nullptr, *edtEMail = nullptr;
    QLineEdit *edtKanriKey = nullptr, *edtIraidayFrom = nullptr, *edtIraidayTo = nullptr, *edtToiawaseNo = nullptr,
              *edtLoginID_USER = nullptr, *edtTokuCD_USER = nullptr;
    QList<QCheckBox *> statusBoxes_;
    QCheckBox *cbxKanriModeOFF = nullptr;
    QToolButton *sbtnKensaku = nullptr, *sbtnPreview = nullptr, *sbtnERAns = nullptr, *sbtnERChg = nullptr,
                *sbtnSave = nullptr, *sbtnCancel = nullptr, *sbtnErrOrun = nullptr, *sbtnClose = nullptr,
                *sbtnIraiday = nullptr, *sbtnIraidayFrom = nullptr, *sbtnIraidayTo = nullptr,
                *sbtnIraidayClear = nullptr, *sbtnKanriKeyClear = nullptr, *sbtnClearToiawaseNo = nullptr,
                *sbtnClearID = nullptr, *sbtnClearTokucd = nullptr;
    QWidget *btnReDesign = nullptr, *btnSasikae = nullptr;
    QAction *popPreview = nullptr, *popERChg = nullptr, *popERAns = nullptr;
    QLabel *lblResult = nullptr;
    QTableView *lvERList = nullptr;
    QPlainTextEdit *memLog = nullptr;

    TKikakugaiListModel *model_ = nullptr;
    std::unique_ptr<TZorLogMemo> log_;
    brixo::QtFileDialogs fileDialogs_;
    TZorLoginAccountCheck accountCheck_;
    QPointer<TfrmBrixoWork> work_;
    bool shown_ = false;
    bool activatePending_ = false;
    bool selecting_ = false;
    bool dialogButtons_ = true;
    // Last: it goes first, while the controls it speaks to still exist.
    std::unique_ptr<TKikakugaiListController> ctrl_;
};

// Adds the special-estimate list to the job screens; context gives each new
// list what it works with (unset: the program's own).
void AddKikakugaiListScreen(TBrixoJobScreens &screens, std::function<TKikakugaiListContext()> context = {});
