#pragma once
// Where the request dialog plugs into the special-estimate list. The list
// runs the dialog in one call: a mode, the customer block, the request and
// the part in hand (the list owns all three; the dialog edits them), and
// what the dialog may call of the list. The answer tells whether the server
// changed (the list then searches again).
//
// The program registers its dialog once; while none is registered the list
// hides the answer and confirmation buttons, their pop-up items and the
// double click, and the design screen hides "特注見積".
#include "shared/orders/BrixoMitumori.h"
#include "shared/records/OrunParts.h"
#include "shared/status/ProfileBlock.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kikakugai {
struct TListRow;
}

// What the request dialog calls of the list that opened it.
class TKikakugaiListLink {
public:
    virtual ~TKikakugaiListLink() = default;

    // The list's drawing display for its selected row (the drawing stored
    // on the server, or the maker's internal print).
    virtual void ShowDrawing() = 0;
    // The answered part saved as a part file after asking for its name;
    // withMessage: the list tells the user itself. True when it was saved.
    virtual bool SaveAnsweredPart(bool withMessage) = 0;
    // The selected row; none when no row is selected.
    virtual const kikakugai::TListRow *SelectedRow() const = 0;
    // The logged-in user's order-header block.
    virtual const TProfileBlock &UserBlock() const = 0;
    // The inquiry number the list selects after its next search.
    virtual void SetReselectNumber(const QString &number) = 0;

    // The list's statement builders (KikakugaiSql.h), today being the
    // list's clock's.
    virtual void AddRevisionSql(const QString &inquiryNumber, const QString &loginId, QStringList &sql,
                                const QString &revision, const QString &version) const = 0;
    virtual QString SetStatusSql(const QString &inquiryNumber, const QString &status) const = 0;
    virtual QString SetUserMemoSql(const QString &detailKey, const QString &memo) const = 0;
    virtual QString SetDeleteSql(const QString &inquiryNumber, const QString &flag) const = 0;
};

// The dialog's modes as the list opens it.
enum class TKikakugaiDialogMode { NewRequest = 0, Answer = 2, Confirmation = 3 };

struct TKikakugaiDialogCall {
    QWidget *Owner = nullptr;
    TKikakugaiDialogMode Mode = TKikakugaiDialogMode::NewRequest;
    TProfileBlock *Customer = nullptr; // the row's customer, or the user for a new request
    brixo::TBrixoMitumori *Request = nullptr;
    brixo::TOrunParts *Part = nullptr;
    TKikakugaiListLink *List = nullptr;
};

class IKikakugaiDialog {
public:
    virtual ~IKikakugaiDialog() = default;
    // Creates the dialog, sets its mode, customer, request and part (in that
    // order), shows it modally and frees it. True when it was accepted.
    virtual bool Run(const TKikakugaiDialogCall &call) = 0;
};

// The program's dialog (none: unregistered); tests register fakes.
void SetKikakugaiDialog(IKikakugaiDialog *dialog);
IKikakugaiDialog *KikakugaiDialog();
