#pragma once
// The order history "注文実績確認・部品データ生成" without its widgets: a
// login at each opening, the search over the customer's orders on the
// maker's server, the CSV export of the selected lines, a line's drawing,
// the part files made of the selected lines, the administrator's search for
// any customer. The form shows what it is told and forwards its clicks.
#include "main/orders/OrderScreenContext.h"
#include "main/orders/OrderedGetRules.h"
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"
#include "shared/drawing/QexJobs.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class IAccountCheck;
class TBrixoCustomForm;
class TClock;
class TRemoteSql;
class TWorkStatus;

namespace brixo {
class IFileDialogs;
}

// The customer panel.
struct TOrderedGetCustomer {
    QString TokuCD, ShaMei, Busho, Tantou;
    bool operator==(const TOrderedGetCustomer &) const = default;
};

// What the controller tells its form.
class TOrderedGetView {
public:
    virtual ~TOrderedGetView() = default;
    virtual TBrixoCustomForm &Form() = 0;

    virtual void ShowCustomer(const TOrderedGetCustomer &customer) = 0;
    // The customer code as typed (the administrator's mode).
    virtual QString CustomerCode() const = 0;
    // The customer code editable (the administrator's mode, log shown) or
    // read-only.
    virtual void SetCustomerEditable(bool editable) = 0;

    virtual orderedget::TOrderConditions Conditions() const = 0;
    virtual void SetConditions(const orderedget::TOrderConditions &conditions) = 0;

    // All rows at once, texts per column; the selection emptied.
    virtual void SetRows(const QList<QStringList> &rows) = 0;
    // The selected (checked) rows in the list's order; the current row.
    virtual std::vector<int> SelectedRows() const = 0;
    virtual int CurrentRow() const = 0;
    // Selects (checks) the rows, the others not; the first becomes current.
    virtual void SelectRows(const std::vector<int> &rows) = 0;
    // Makes the row current without checking or unchecking any row.
    virtual void SetCurrentRow(int row) = 0;
    virtual void FocusList() = 0;

    // sbtnKensaku, and the four that need rows.
    virtual void SetSearchEnabled(bool enabled) = 0;
    virtual void SetRowButtonsEnabled(bool enabled) = 0;
    virtual void SetResultText(const QString &text) = 0;

    virtual void ShowLog(bool shown) = 0;
    virtual void AppendLog(const QString &line) = 0;
    virtual void ClearLog() = 0;

    // The hidden password prompt; none when cancelled.
    virtual std::optional<QString> AskPassword(const QString &caption, const QString &prompt) = 0;
};

class TOrderedGetWorkLink {
public:
    virtual ~TOrderedGetWorkLink() = default;
    virtual void SetTabCaption(const QString &caption) = 0;
    virtual void CloseTabLater() = 0;
};

struct TOrderedGetContext : TOrderScreenContext {
    IAccountCheck *AccountCheck = nullptr;  // the login form's check-only mode; none: no login
    brixo::IFileDialogs *Dialogs = nullptr; // the CSV save dialog; none: every save cancelled
    QString PartFolder;                     // empty: the status's
    QString ExportFolder;                   // empty: the status's
    // The administrator password in plain text; empty: the mode stays off.
    // Unset: Control.ini's, through the secret store.
    std::function<QString()> AdminPassword;
    // The drawing jobs; unset: the program's drawing programs.
    std::function<brixo::TDrawingJobContext()> DrawingJobs;
};

class TOrderedGetController : public QObject {
    Q_OBJECT
public:
    TOrderedGetController(TOrderedGetContext context, TOrderedGetView &view, TOrderedGetWorkLink &work);
    ~TOrderedGetController() override;

    bool Working = false;
    int SortColumn = -1;
    bool SortAscending = false;

    const std::vector<orderedget::TOrderRow> &Rows() const { return rows_; }
    bool CustomerEditable() const { return editable_; }

    void FormCreate();
    void FormShow();
    void FormActivate();
    // The timer's first tick: the login.
    void Timer1Timer();
    void Login();

    // Shift+Ctrl+Alt+left press on the customer code.
    void edtTokucdMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void sbtnKensakuClick();
    // Both day menus by tag: 0-5 order days, 10-15 ship days.
    void N1Click(int tag);
    void ListColumnClick(int column);
    void sbtnSelAllClick();
    void sbtnExportClick();
    void sbtnPewviewClick();
    void sbtnImportClick();
    void sbtnErrOrunClick();
    void sbtnCloseClick();
    void ssbtnLogCloseClick();

    void WriteLog(const QString &text);

private:
    void showRows();
    // No selected row: every row selected. The selected rows.
    std::vector<int> selectedOrAll();
    QString adminPassword() const;
    QString partFolder() const;
    QString exportFolder() const;

    TOrderedGetContext ctx_;
    TOrderScreenSeams seams_;
    TOrderedGetView &view_;
    TOrderedGetWorkLink &work_;
    QPointer<TBrixoCustomForm> form_;
    std::vector<orderedget::TOrderRow> rows_;
    bool editable_ = false;
};
