#pragma once
// The common routines that open the program's own dialogs.
#include "shared/widgets/BrixoMessageDlg.h"

#include <QList>
#include <QString>

#include <memory>

class QLineEdit;
class QWidget;

// The own message dialog, built and not shown; show it with ShowModal and
// read DialogResult. The dialog keeps its own copy of the kinds.
std::unique_ptr<TBrixoMessageDlg> CreateBrixoMessageDlg(QWidget *Owner, const QString &Msg, int DlgType,
                                                        TMsgDlgButtons Buttons, const QList<int> &ButtonKinds,
                                                        int DefaultKind);

// Lets the user pick the edit's date in the calendar dialog (past dates
// allowed), starting at the edit's date, or now when it is empty. The edit
// gets "yyyy/mm/dd"; an edit named "edtFaxTime" holds a date and time and
// gets "yyyy/mm/dd hh:nn" with its time kept. A text that is no date is
// reported with ShowErrorMessage and left as it is.
void PickDateToEdit(QLineEdit *Edit);
