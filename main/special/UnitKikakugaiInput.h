/*
 * Declares the request dialog as a QDialog that is also a TKikakugaiInputView, so one object both
 * holds the widgets and answers the controller's callbacks: Refresh, CloseDialog, the two focus
 * calls and PrintScreen. The form owns its controller through a unique pointer and hands it out by
 * reference. Open takes one TKikakugaiDialogCall, and TKikakugaiInputDialog offers Run with the
 * same call type behind IKikakugaiDialog, returning a bool. The controls a test drives are public,
 * and the rest stay private behind the build and connect helpers.
 */
#pragma once
// The request dialog's form: two pages without tabs (the request and the
// answer), the administrators' top panel and the part box, 900 wide. It
// shows the controller's control states and forwards edits and clicks.
#include "main/special/KikakugaiInputController.h"
#include "shared/widgets/QtFileDialogs.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QStackedWidget;

class TfrmKikakugaiInput : public QDialog, public TKikakugaiInputView {
    Q_OBJECT
public:
    TfrmKikakugaiInput(QWidget *owner, TKikakugaiInputContext context);
    ~TfrmKikakugaiInput() override;

    // Dereferences ctrl_ without a check, so the reference is only usable while the form holds a
    // controller.
    TKikakugaiInputController &Controller() { return *ctrl_; }
    // The list's calling order: mode, customer, request, part, list.
    void Open(const TKikakugaiDialogCall &call);

    // TKikakugaiInputView
    void Refresh() override;
    void CloseDialog(bool accepted) override;
    void FocusComment() override;
    void FocusClose() override;
    void PrintScreen() override;

    // The controls a test drives.
    QLineEdit *edtMin[5] = {};
    QLineEdit *edtMax[5] = {};
    QPlainTextEdit *memTokki = nullptr;
    QPushButton *btnExecute = nullptr, *btnClose = nullptr, *btnHenkou = nullptr;
    QRadioButton *rbtnFax = nullptr, *rbtnOnline = nullptr, *rbtnHenkou = nullptr;
    QStackedWidget *pages = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    // QDialog calls reject for the Escape key and for the window's close button, so both go
    // through this override.
    void reject() override;

private:
    void buildControls();
    void nameControls();
    QWidget *buildTopPanel();
    QWidget *buildPartBox();
    QWidget *buildRequestPage();
    QWidget *buildAnswerPage();
    void connectControls();

    // Declared before ctrl_, so when the form is destroyed the controller goes first and these
    // file dialogs after it.
    brixo::QtFileDialogs fileDialogs_;
    std::unique_ptr<TKikakugaiInputController> ctrl_;
    bool refreshing_ = false;
    bool shown_ = false;

    QWidget *plTop = nullptr;
    QLabel *lbStatus = nullptr, *lbIraiDay = nullptr, *lbVer = nullptr;
    QPlainTextEdit *memRev = nullptr;
    QLineEdit *edtID = nullptr, *edtTokucd = nullptr, *edtCompany = nullptr, *edtTel = nullptr, *edtFax = nullptr,
              *edtNoubuka = nullptr, *edtNouName = nullptr, *edtEmail = nullptr;
    QGroupBox *gboxParts = nullptr;
    QLineEdit *edtCatalogCode = nullptr, *edtSinaNM = nullptr;
    QPushButton *sbtnDrawKikakugai = nullptr, *sbtnDXF = nullptr;
    QGroupBox *gboxT1 = nullptr, *gboxT2 = nullptr, *gboxT3 = nullptr, *gboxT4 = nullptr, *gboxT5 = nullptr;
    QButtonGroup *methodGroup = nullptr;
    QLabel *lbRanges = nullptr;
    QWidget *plR[5] = {};
    QPushButton *sbtnChgSuryo = nullptr, *sbtnClearTokki = nullptr;
    QLabel *lbKeta = nullptr, *lbMailAdd = nullptr;
    QCheckBox *cbxMailAdd = nullptr, *cbxPrev = nullptr, *cbxAutoClose = nullptr;
    QLineEdit *edtMailAdd = nullptr;
    QPlainTextEdit *memLog = nullptr;
    QLabel *lbQueno = nullptr, *lbERKanrikey = nullptr, *lbHint = nullptr;
    QLineEdit *etdQueNo = nullptr, *edtERKanrikey = nullptr;
    QPushButton *sbtnGamenCopy1 = nullptr;

    QGroupBox *gboxAns1 = nullptr, *gboxAns2 = nullptr;
    QLabel *lbKanriKey = nullptr, *lbHakkouday = nullptr, *lbYukouKigen = nullptr, *lbTax = nullptr,
           *lbKaitou = nullptr, *lbBikou = nullptr, *lbAnsHint = nullptr;
    // Five rows of six answer edits, thirty pointers that all start as null.
    QLineEdit *ansRow[5][6] = {};
    QPlainTextEdit *memNvrAns = nullptr;
    QLineEdit *edtKGCD = nullptr, *edtComment = nullptr;
    QRadioButton *rbtnHaki = nullptr, *rbtnMiokuri = nullptr, *rbtnPartsSave = nullptr;
    QRadioButton *rbtnA1 = nullptr, *rbtnA2 = nullptr, *rbtnA3 = nullptr;
    QButtonGroup *choiceGroup = nullptr, *reasonGroup = nullptr;
    QWidget *plMiokuri = nullptr;
    QPushButton *btnHaki = nullptr, *btnMiokuri = nullptr, *btnPartsSave = nullptr;
    QPushButton *LMDSpeedButton1 = nullptr, *btnClose2 = nullptr;
};

// The program's request dialog as the list's seam runs it.
class TKikakugaiInputDialog : public IKikakugaiDialog {
public:
    bool Run(const TKikakugaiDialogCall &call) override;
};

// The one the program registers.
IKikakugaiDialog &KikakugaiInputDialog();
