/*
 * The dialog owns its controller through ctrl_ and implements TSettingView privately, so code
 * outside the class cannot use the form as a view and reaches the settings logic only through
 * Controller(). The view overrides exchange whole value groups (profile, initial values, proxy,
 * version) and per-group enable flags rather than single controls. The public control pointers are
 * grouped by the tab they belong to.
 */
#pragma once
// The settings form "環境設定": profile and member check, initial values,
// switches and proxy, version. The form shows what its controller
// (TSettingController) tells it and forwards its controls; the close box and
// Escape close as "閉じる" does.
#include "main/settings/SettingController.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TfrmSetting : public QDialog, private TSettingView {
    Q_OBJECT
public:
    // Without a context argument the form gets a value-initialized TSettingContext.
    explicit TfrmSetting(QWidget *owner, TSettingContext context = {});
    ~TfrmSetting() override;

    // The page shown when the form is shown (FormShow).
    void SetPage(int page);
    // Dereferences ctrl_ without a check, so it may be called only while ctrl_ holds a controller.
    TSettingController &Controller() { return *ctrl_; }

    // Every control pointer starts as nullptr and must be assigned before any use.
    QTabWidget *PageCtl = nullptr;
    // Profile
    QLabel *lbStatus = nullptr;
    QLabel *lbSetumei = nullptr;
    QLabel *lbLink = nullptr;
    QWidget *plCheck = nullptr;
    QLineEdit *edtLoginID = nullptr;
    QLineEdit *edtPW = nullptr;
    QPushButton *sbtnCheck = nullptr;
    QPushButton *btnTouroku = nullptr;
    QLabel *lbUserCode = nullptr;
    QLineEdit *edtTokucd = nullptr;
    QLineEdit *edtTokuName = nullptr;
    QLineEdit *edtTel = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtKoujou = nullptr;
    QLineEdit *edtBusho = nullptr;
    QLineEdit *edtTantou = nullptr;
    QLineEdit *edtEMail = nullptr;
    QCheckBox *cbxQ12 = nullptr;
    QPushButton *sbtnApply = nullptr;
    // Initial
    QSpinBox *sedtKeta = nullptr;
    QPushButton *sbtnKeta = nullptr;
    QLineEdit *edtCompany = nullptr;
    QLineEdit *edtKenzu = nullptr;
    QLineEdit *edtSekkei = nullptr;
    QLineEdit *edtSeizu = nullptr;
    QPushButton *sbtnZumen = nullptr;
    QSpinBox *sedtOpenOrun = nullptr;
    QSpinBox *sedtOpenPelt = nullptr;
    QPushButton *sbtnOpenSet = nullptr;
    QCheckBox *cbxVerCheck = nullptr;
    QCheckBox *cbxOnlineCheck = nullptr;
    QCheckBox *cbxOFFLine = nullptr;
    QPushButton *sbtnEtcSet = nullptr;
    // Other
    QCheckBox *cbxUseProxy = nullptr;
    QLineEdit *edtAddress = nullptr;
    QLineEdit *edtPort = nullptr;
    QLineEdit *edtUserName = nullptr;
    QLineEdit *edtPassWord = nullptr;
    QPushButton *sbtnProxy = nullptr;
    QCheckBox *cbxOpenPDFViewer = nullptr;
    // Version
    QLabel *lbVersion = nullptr;
    QLabel *lbExeVer = nullptr;
    QLabel *lbDeskName = nullptr;
    QLabel *lbDeskTel = nullptr;
    QLabel *lbDeskFax = nullptr;
    QLabel *lbDeskMail = nullptr;
    QLabel *lbDeskHp = nullptr;
    QPlainTextEdit *memRireki = nullptr;
    // Bottom bar
    QPushButton *btnClose = nullptr;
    QPushButton *btnReset = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // As a Qt event filter, returning true stops the event from reaching the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildProfilePage();
    QWidget *buildInitialPage();
    QWidget *buildOtherPage();
    QWidget *buildVersionPage();
    void connectControls();
    // Maps a setting group to its apply button; SetApplyEnabled takes the same group type.
    QPushButton *applyButton(TSettingGroup group) const;

    // TSettingView
    void ShowPage(TSettingPage page) override;
    TSettingPage Page() const override;
    TSettingProfile Profile() const override;
    void SetProfile(const TSettingProfile &profile) override;
    void ShowMember(const TMemberDisplay &display) override;
    void SetUserCode(const QString &text) override;
    QString LoginID() const override;
    QString PassWord() const override;
    void SetLoginID(const QString &id) override;
    bool Q12() const override;
    void SetQ12(bool ticked) override;
    void SetCheckEnabled(bool enabled) override;
    TSettingInitial Initial() const override;
    void SetInitial(const TSettingInitial &values) override;
    void SetSwitchChecksEnabled(bool enabled) override;
    TSettingProxy Proxy() const override;
    void SetProxy(const TSettingProxy &proxy) override;
    void SetProxyReadOnly(bool readOnly) override;
    void SetOpenPdfViewer(bool ticked) override;
    void ShowVersion(const TSettingVersion &version) override;
    void SetApplyEnabled(TSettingGroup group, bool enabled) override;
    void Focus(TSettingFocus control) override;
    // Hands out the dialog itself as the parent widget the controller asks for.
    QWidget *WizardParent() override { return this; }
    void CloseDialog() override;

    // Owned by the form and destroyed with it; Controller() relies on it being set.
    std::unique_ptr<TSettingController> ctrl_;
    TSettingPage page_ = TSettingPage::Profile;
    QList<QLineEdit *> profileEdits_;
    bool shown_ = false;
    bool closing_ = false;
};
