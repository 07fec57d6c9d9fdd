#pragma once
// The special-estimate list "特注見積一覧" without its widgets: the
// automatic login, the search with its conditions, the rows with their
// colours and buttons, the request dialog in its three modes, the drawing
// of a request, and the administrator's cancellation, part save, redesign,
// drawing replacement and internal print. The form (TKikakugaiListView)
// shows what it is told and forwards its clicks; the work window is reached
// through TKikakugaiWorkLink. The list owns the records the request dialog
// edits and is what the dialog calls back (TKikakugaiListLink).
#include "main/special/KikakugaiDialog.h"
#include "main/special/KikakugaiRows.h"
#include "main/special/KikakugaiSql.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/drawing/QexDriver.h"
#include "shared/orders/BrixoMitumori.h"
#include "shared/records/OrunParts.h"
#include "shared/status/ProfileBlock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IAccountCheck;
class ILogSink;
class QWidget;
class TBrixoCustomForm;
class TClock;
class TRemoteSql;
class TWorkStatus;

namespace brixo {
struct PartFileEnv;
}
namespace platform {
class IniFile;
}

// The controls whose state the controller sets; a pop-up item follows its
// button.
enum class TKikakugaiButton {
    Kensaku,  // "表示更新(&S)"
    Preview,  // "特注図面表示" with popPreview
    ERAns,    // "見積結果確認" with popERAns
    ERChg,    // "依頼内容を確認する" with popERChg
    Save,     // "部品保存"
    Cancel,   // "依頼取消"
    ReDesign, // "商品コード変更"
    Sasikae,  // "図面差し替え"
};

// The logged-in user as the user edits show it.
struct TKikakugaiUserFields {
    QString LoginID, TokuCD, TokuNM, Busho, TantouNM, Tel, Fax, EMail;
    bool operator==(const TKikakugaiUserFields &) const = default;
};

// The search conditions as the edits and boxes hold them.
struct TKikakugaiConditions {
    QString KanriKey;
    QString IraiFrom;
    QString IraiTo;
    QString ToiawaseNo;
    QString LoginIdUser; // administrators
    QString TokuCdUser;  // administrators
    std::array<bool, kikakugai::kStatusBoxCount> Statuses{};
    bool operator==(const TKikakugaiConditions &) const = default;
};

// What the controller tells its form.
class TKikakugaiListView {
public:
    virtual ~TKikakugaiListView() = default;

    // The screen itself: its busy count is the work window's to read.
    virtual TBrixoCustomForm &Form() = 0;
    // The owner of the request dialog.
    virtual QWidget *DialogOwner() = 0;

    virtual void SetCaption(const QString &caption) = 0;
    // The administrator's conditions, log and buttons shown or hidden.
    virtual void SetAdminLayout(bool admin) = 0;
    // The answer and confirmation buttons and their pop-up items.
    virtual void SetDialogButtonsShown(bool shown) = 0;
    virtual void SetButtonEnabled(TKikakugaiButton button, bool enabled) = 0;

    virtual void ShowUser(const TKikakugaiUserFields &user) = 0;
    virtual TKikakugaiConditions Conditions() const = 0;
    virtual void SetConditions(const TKikakugaiConditions &conditions) = 0;
    // "ユーザがUPした図面を確認する"
    virtual bool KanriModeOff() const = 0;

    // All rows at once; no row selected.
    virtual void SetRows(const std::vector<kikakugai::TListRow> &rows) = 0;
    // One row changed in place.
    virtual void SetRow(int index, const kikakugai::TListRow &row) = 0;
    // Selects a row (-1: none) without asking the controller back.
    virtual void SelectRow(int index) = 0;
    virtual void SetResultText(const QString &text) = 0;
    virtual void FocusList() = 0;

    // Column layout: the column shown at each position, the width of each.
    virtual void SetColumnLayout(const std::vector<int> &order, const std::vector<int> &widths) = 0;
    virtual std::vector<int> ColumnOrder() const = 0;
    virtual std::vector<int> ColumnWidths() const = 0;

    virtual ILogSink &Log() = 0;
    // A one-line input box whose typing fills maxBytes CP932 bytes; none when
    // it was cancelled.
    virtual std::optional<QString> InputBox(const QString &caption, const QString &prompt, int maxBytes) = 0;
    // The name dialog "部品名称登録保存" on an order code: the name typed,
    // whichever way it was closed.
    virtual QString AskPartName(const QString &orderCode) = 0;
};

// What the list asks of the work window.
class TKikakugaiWorkLink {
public:
    virtual ~TKikakugaiWorkLink() = default;
    virtual void SetTabCaption(const QString &caption) = 0;
    virtual void CloseTabLater() = 0;
    // A new parts design screen on a catalogue code.
    virtual void OpenOrunForm(const QString &catalogCode) = 0;
};

// What the controller works with; the program passes its own, tests fakes.
struct TKikakugaiListContext {
    platform::UserInterface *Ui = nullptr; // none: the current one
    const TClock *Clock = nullptr;         // none: the system's
    TWorkStatus *Status = nullptr;         // none: the run-time status
    TRemoteSql *Sql = nullptr;             // none: the status's session
    platform::IniFile *Ini = nullptr;      // BrixoW.ini; none: the data module's
    IAccountCheck *AccountCheck = nullptr; // the login form's check-only mode; none: no login
    IKikakugaiDialog *Dialog = nullptr;    // none: the registered one
    // Unset: the status's check and the data module's offline switch.
    std::function<bool()> CheckInternet;
    std::function<bool()> Offline;
    QString ProgramFolder; // empty: the status's
    QString UserFolder;    // the per-user folder, "pdfs" below it; empty: BrixoW's
    // Starts a program by path with arguments; unset: the system's.
    std::function<platform::StartResult(const QString &program, const QStringList &arguments)> StartProgram;
    // Opens a file or address with its associated program; unset: the system's.
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    // The user's switch for showing PDFs with their associated program;
    // unset: the data module's.
    std::function<bool()> UseAssociatedPdfProgram;
    // The part files' folders and dialogs (the open and save dialogs);
    // unset: the status's folders and no dialogs.
    std::function<brixo::PartFileEnv()> PartFiles;
    // A drawing driver that keeps the job's long-code note; unset: the
    // program's drawing programs.
    std::function<std::unique_ptr<IQexDriver>()> NewDrawingDriver;
};

// The log memo's limit and its first lines.
inline constexpr int kKikakugaiLogLines = 1000;

class TKikakugaiListController : public QObject, public TKikakugaiListLink {
    Q_OBJECT
public:
    TKikakugaiListController(TKikakugaiListContext context, TKikakugaiListView &view, TKikakugaiWorkLink &work);
    ~TKikakugaiListController() override;

    // The form's fields.
    QString NewCode;
    QString NewName;
    // The part handed over with them: a selection replaces the part in
    // hand, so the new request takes this one.
    brixo::TOrunParts NewPart;
    brixo::TOrunParts PartInHand;
    TKikakugaiDialogMode DialogMode = TKikakugaiDialogMode::NewRequest;
    bool NewRequest = false;
    bool Working = false;
    int SortColumn = -1;
    bool SortAscending = false;
    std::vector<int> ColumnOrder;
    QString ReselectNumber;
    TProfileBlock UserBlockValue; // the logged-in user
    TProfileBlock RowCustomer;    // the customer of the row being opened
    brixo::TBrixoMitumori Request;
    // The read-only login ID edit and the hidden person edits.
    QString LoginID;
    QString CstCd;
    QString TantouCd;

    const std::vector<kikakugai::TListRow> &Rows() const { return rows_; }
    int SelectedIndex() const { return selected_; }
    bool IsAdmin() const;
    bool HasDialog() const;

    // Creation and showing.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    void sbtnCloseClick();

    // The work window's hand-over.
    void TakeRequest(const QString &catalogCode, const QString &partName, const brixo::TOrunParts *part);
    void SetNewRequest(bool newRequest) { NewRequest = newRequest; }

    // True when the login succeeded.
    bool AutoLogin();
    void sbtnKensakuClick();
    void N1Click(int tag);
    void lvERListSelectItem(int index);
    // A click on a row's box asks for it to be checked (the row selected) or
    // cleared.
    void lvERListCheck(int index, bool checked);
    void lvERListDblClick();
    void lvERListColumnClick(int column);
    void ColumnsMoved();

    void OpenRequestDialog();
    void sbtnERAnsClick();
    void sbtnERChgClick();
    void sbtnPreviewClick();
    bool DownloadDrawing(const QString &detailKey, const QString &file);
    void btnCancelClick();
    void sbtnSaveClick() { SaveAnsweredPart(true); }
    void btnReDesignClick();
    void btnSasikaeClick();
    void sbtnErrOrunClick();
    // A line "[yy/mm/dd hh:mm:ss] text" of the log, cleared first above its
    // limit.
    void AddLog(const QString &text);

    // TKikakugaiListLink
    void ShowDrawing() override { sbtnPreviewClick(); }
    bool SaveAnsweredPart(bool withMessage) override;
    const kikakugai::TListRow *SelectedRow() const override;
    const TProfileBlock &UserBlock() const override { return UserBlockValue; }
    void SetReselectNumber(const QString &number) override { ReselectNumber = number; }
    void AddRevisionSql(const QString &inquiryNumber, const QString &loginId, QStringList &sql,
                        const QString &revision, const QString &version) const override;
    QString SetStatusSql(const QString &inquiryNumber, const QString &status) const override;
    QString SetUserMemoSql(const QString &detailKey, const QString &memo) const override;
    QString SetDeleteSql(const QString &inquiryNumber, const QString &flag) const override;

private:
    platform::UserInterface &ui() const;
    const TClock &clock() const;
    TWorkStatus *status() const;
    TRemoteSql &sql() const;
    platform::IniFile *ini() const;
    bool checkInternet() const;
    bool offline() const;
    QString programFolder() const;
    QString userFolder() const;
    brixo::PartFileEnv partFiles() const;

    platform::MessageAnswer tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok) const;
    void showError(const std::exception &e);
    // The user edits and the user block from a profile block.
    void showUser(const TProfileBlock &block);
    // The row buttons as the selected row allows them.
    void applyButtons();
    void disableRowButtons();
    void setRows(std::vector<kikakugai::TListRow> rows, const QString &select);
    void openRow(TKikakugaiButton button, TKikakugaiDialogMode mode);
    void internalPrint(const kikakugai::TListRow &row);
    void showStoredDrawing(const kikakugai::TListRow &row);
    enum class TDrawingFetch { Written, NoData, Failed };
    // The request drawing into file; a failure is told here.
    TDrawingFetch fetchDrawing(const QString &detailKey, const QString &file);
    // A free "TMP_" + stamp file of the kind in the per-user "pdfs".
    QString drawingFile(const QString &drawKind) const;

    TKikakugaiListContext ctx_;
    TKikakugaiListView &view_;
    TKikakugaiWorkLink &work_;
    QPointer<TBrixoCustomForm> form_;
    std::vector<kikakugai::TListRow> rows_;
    int selected_ = -1;
    bool shown_ = false;
};
