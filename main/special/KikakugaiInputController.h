#pragma once
// The special-order request dialog "ブリクソ特注見積依頼" without its
// widgets: a new request, a change of conditions and the read-only
// confirmation on the request page, the maker's answer with its actions on
// the answer page. The controller keeps every control's state in Controls;
// its form (TKikakugaiInputView) shows them after each handler and forwards
// the user's edits and clicks. The list that opened it owns the customer
// block, the request and the part and is called back through
// TKikakugaiListLink.
#include "main/special/KikakugaiDialog.h"
#include "main/special/KikakugaiInputRules.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/drawing/QexDriver.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class TClock;
class TRemoteSql;
class TWorkStatus;
namespace brixo {
class IFileDialogs;
}
namespace platform {
class IniFile;
class Registry;
} // namespace platform

using TInputMode = kikakugai::TInputMode;

// One control as the form shows it.
struct TKiControl {
    QString Text;
    bool Visible = true;
    bool Enabled = true;
    bool ReadOnly = false;
    bool Checked = false;
    bool White = true; // the edit's colour: white, else the window's (or the reason edit's green)
    bool Red = false;  // the font
};

// Every control that matters, by its form name.
struct TKikakugaiInputControls {
    QString Caption;
    bool AnswerPage = false; // tsKaitou, else tsDraw
    bool TopPanel = false;   // status and customer boxes (administrators)
    int Top = 20, Left = 20; // the window's place

    // Top panel.
    TKiControl lbStatus, lbIraiDay, lbVer, memRev;
    TKiControl edtID, edtTokucd, edtCompany, edtTel, edtFax, edtNoubuka, edtNouName, edtEmail;
    // Part box.
    TKiControl gboxParts, edtCatalogCode, edtSinaNM, sbtnDrawKikakugai, sbtnDXF;
    // Request page.
    TKiControl gboxT1, rbtnFax, rbtnOnline;
    TKiControl gboxT2, lbRanges, sbtnChgSuryo;
    std::array<TKiControl, 5> plR, edtMin, edtMax;
    TKiControl gboxT3, memTokki, lbKeta, sbtnClearTokki;
    TKiControl gboxT4, cbxMailAdd, lbMailAdd, edtMailAdd;
    TKiControl btnExecute, memLog, cbxPrev, lbQueno, etdQueNo, lbERKanrikey, edtERKanrikey;
    TKiControl lbHint, btnClose, cbxAutoClose;
    // Answer page.
    TKiControl gboxAns1, lbKanriKey, lbHakkouday, lbYukouKigen, lbTax, lbKaitou, lbBikou;
    struct TRow {
        TKiControl Min, Max, Tanka, Nouki, Scd, Bikou;
    };
    std::array<TRow, 5> AnsRows;
    int Ans1Height = 0; // 0: the form's own
    TKiControl memNvrAns, edtKGCD, rbtnHaki, btnHaki;
    TKiControl gboxAns2, rbtnMiokuri, plMiokuri, rbtnA1, rbtnA2, rbtnA3, edtComment, btnMiokuri;
    TKiControl rbtnHenkou, btnHenkou, rbtnPartsSave, btnPartsSave, lbAnsHint, btnClose2;
};

// What the controller asks of its form.
class TKikakugaiInputView {
public:
    virtual ~TKikakugaiInputView() = default;
    // Shows Controls as they stand now.
    virtual void Refresh() = 0;
    // Ends the modal showing: accepted (the server changed) or not.
    virtual void CloseDialog(bool accepted) = 0;
    // Focus to the comment edit or the close button.
    virtual void FocusComment() = 0;
    virtual void FocusClose() = 0;
    // The screen print: the printer set-up, then the dialog scaled to the page.
    virtual void PrintScreen() = 0;
};

// The request sheet for FAX of a request: preview or print. True when it
// was shown or printed. Unset: the sheet cannot be printed.
using TRequestSheetPrinter =
    std::function<bool(const TProfileBlock &customer, const brixo::TBrixoMitumori &request, bool preview)>;

struct TKikakugaiInputContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
    const TClock *Clock = nullptr;         // none: the system's
    TWorkStatus *Status = nullptr;         // none: the run-time status
    TRemoteSql *Sql = nullptr;             // none: the status's session
    platform::IniFile *Ini = nullptr;      // BrixoW.ini; none: the data module's
    // Unset: the status's check.
    std::function<bool()> CheckInternet;
    std::function<bool()> IsAdmin; // unset: the status's flag
    QString ProgramFolder;         // brixodb beside it; empty: the status's
    QString UserFolder;            // empty: BrixoW's
    // A drawing driver that keeps the job's long-code note; unset: the
    // program's drawing programs.
    std::function<std::unique_ptr<IQexDriver>()> NewDrawingDriver;
    std::function<platform::StartResult(const QString &program, const QStringList &arguments)> StartProgram;
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    std::function<bool()> UseAssociatedPdfProgram;
    platform::Registry *MachineStore = nullptr; // the PDF reader's App Paths; none: the installed one
    // The FAX request sheet; unset: a FAX request cannot be printed.
    TRequestSheetPrinter PrintRequestSheet;
    // The special-order desk's name and telephone; empty: the customer
    // service line.
    QString DeskContactLine;
    // The DXF save dialog; none: every dialog counts as cancelled.
    brixo::IFileDialogs *FileDialogs = nullptr;
    // The DXF of the answered part; unset: the drawing jobs' own.
    std::function<bool(const QString &orderCode, const QString &catalogCode, const QString &question)> WriteDxf;
};

class TKikakugaiInputController : public QObject {
    Q_OBJECT
public:
    TKikakugaiInputController(TKikakugaiInputContext context, TKikakugaiInputView &view);
    ~TKikakugaiInputController() override;

    // The dialog's fields.
    TInputMode Mode = TInputMode::NewRequest;
    TProfileBlock *Customer = nullptr;
    brixo::TBrixoMitumori *Request = nullptr;
    brixo::TOrunParts *Part = nullptr;
    TKikakugaiListLink *List = nullptr;
    QString DrawingPdfPath;
    bool Completed = false;
    QDateTime RequestTime;
    QString ExecuteCaption;
    bool Changed = false;
    TKikakugaiInputControls Controls;
    QTimer ActTimer;
    QTimer EditTimer;

    bool IsAdmin() const;

    // Creation, showing and the end.
    void FormCreate();
    void SetMode(TInputMode mode);
    void FormShow();
    void FormDestroy();
    void ClearFields();
    void ShowCustomer();
    void SetUpByMode();

    // The form's edits and clicks.
    void EditChanged(); // a quantity edit or the notes
    void memTokkiChange(const QString &text);
    void rbtnOnlineClick();
    void rbtnFaxClick();
    void cbxMailAddClick();
    void btnExecuteClick();
    void sbtnDrawKikakugaiClick();
    void sbtnChgSuryoClick();
    void sbtnClearTokkiClick();
    void sbtnGamenCopy1Click() { view_.PrintScreen(); }
    void btnCloseClick();
    void ActTimerTick();
    void EditTimerTick();

    // The request's work.
    kikakugai::TRequestInput Input() const;
    // False, with the message shown, when an input check fails.
    bool CheckInput();
    void StoreInput();
    int MakeDrawingPdf(const QString &code, bool show);
    bool SendOnline();
    QString LoadRevisionHistory(const QString &number);
    bool PrintRequestSheet();
    bool PrintDrawingPdf();
    void AddLog(const QString &text);

    // The answer page.
    void ResetAnswerControls();
    void AnswerSetUp();
    // A click on rbtnMiokuri, rbtnHenkou or rbtnPartsSave (the choice).
    void rbtnChoiceClick(kikakugai::TAnswerChoice choice);
    // A click on rbtnA1, rbtnA2 or rbtnA3 (1 to 3).
    void rbtnReasonClick(int reason);
    void btnMiokuriClick();
    bool DiscardAnswer(const QString &number, const QString &reason);
    void btnHenkouClick();
    void btnPartsSaveClick();
    void rbtnHakiClick(bool checked);
    void btnHakiClick();
    void sbtnDXFClick();
    void btnClose2Click() { view_.CloseDialog(false); }

private:
    platform::UserInterface &ui() const;
    const TClock &clock() const;
    TWorkStatus *status() const;
    TRemoteSql &sql() const;
    platform::IniFile *ini() const;
    QString programFolder() const;
    int sysVersionNo() const;
    platform::MessageAnswer tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok) const;
    void showError(const std::exception &e) const;
    void refresh() { view_.Refresh(); }
    void setRangeEdits();
    void commonTail();
    void applyMethod();
    void setWorking(bool working);
    bool sendNew(const QString &pdf);
    // The drawing PDF made again when it is missing; false when it still is.
    bool ensurePdf(const char *madeLog);
    QString loginId() const;
    bool uploadFailed_ = false;
    // The notes as the set-up showed them: untouched, the stored BIKOU goes
    // back byte for byte.
    QString shownNotes_;

    TKikakugaiInputContext ctx_;
    TKikakugaiInputView &view_;
};
