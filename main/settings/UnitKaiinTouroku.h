#pragma once
// The member registration wizard "ブリクソクラブ会員登録": four pages switched by
// their buttons (login, profile ①, profile ②, offline), a fixed border and
// no border icons, centred on the desktop. Enter in an edit moves on. What
// each button does is its controller's (TKaiinTourokuController).
#include "main/settings/KaiinTourokuController.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class TfrmKaiinTouroku : public QDialog, private TKaiinTourokuView {
    Q_OBJECT
public:
    explicit TfrmKaiinTouroku(QWidget *owner, TKaiinTourokuContext context = {});
    ~TfrmKaiinTouroku() override;

    // The caller's page (0 login, 3 offline) and the stored login.
    void Start(TKaiinPage page, const QString &loginId, const QString &password);
    TKaiinTourokuController &Controller() { return *ctrl_; }

    QStackedWidget *Pages = nullptr;
    // Page 1
    QLineEdit *edtLoginID = nullptr;
    QLineEdit *edtPW = nullptr;
    QPushButton *btnIDCheck = nullptr;
    QLabel *lbForgotId = nullptr;
    QLabel *lbForgotPw = nullptr;
    QPushButton *btnGetId = nullptr;
    QPushButton *btnOverview = nullptr;
    QPushButton *btnLater = nullptr;
    QPushButton *btnNext1 = nullptr;
    // Page 2
    QLineEdit *edtTokucd = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtBusho = nullptr;
    QLabel *lbFindTokucd = nullptr;
    QLabel *lbFirstCustomer = nullptr;
    QPushButton *btnNext2 = nullptr;
    // Page 3: the answers' groups, each button's id its answer.
    QButtonGroup *rgQ1 = nullptr;
    QButtonGroup *rgQ2 = nullptr;
    QButtonGroup *rgQ6 = nullptr;
    QButtonGroup *rgQ7 = nullptr;
    QCheckBox *cbxQ12 = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnCancelTouroku = nullptr;
    QPushButton *btnTouroku = nullptr;
    // Page 4
    QPushButton *btnFaxForm = nullptr;
    QPushButton *btnCloseOffline = nullptr;

public slots:
    // Escape: the wizard's Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLoginPage();
    QWidget *buildProfile1Page();
    QWidget *buildProfile2Page();
    QWidget *buildOfflinePage();
    QButtonGroup *question(QWidget *page, QVBoxLayout *column, const QString &title, const QStringList &answers);

    // TKaiinTourokuView
    void ShowPage(TKaiinPage page) override;
    QString LoginID() const override;
    QString PassWord() const override;
    void SetLogin(const QString &id, const QString &password) override;
    void Focus(TKaiinFocus control) override;
    void SetCheckEnabled(bool enabled) override;
    void SetLaterEnabled(bool enabled) override;
    void SetNextEnabled(bool enabled) override;
    void SetProfile(const QString &customerCode, bool codeEditable, const QString &name,
                    const QString &department) override;
    QString CustomerCode() const override;
    TKaiinAnswers Answers() const override;
    void SetRegisterEnabled(bool enabled) override;
    void Finish(int result) override;

    std::unique_ptr<TKaiinTourokuController> ctrl_;
    bool finishing_ = false;
};
