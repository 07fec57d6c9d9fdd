/*
 * Opens the message dialog, and runs the calendar dialog on behalf of a date edit.
 */
#include "shared/widgets/CommDialogs.h"

#include "platform/Formats.h"
#include "shared/text/CommMessages.h"
#include "shared/widgets/DatePickerDlg.h"

#include <QLineEdit>

std::unique_ptr<TBrixoMessageDlg> CreateBrixoMessageDlg(QWidget *Owner, const QString &Msg, int DlgType,
                                                        TMsgDlgButtons Buttons, const QList<int> &ButtonKinds,
                                                        int DefaultKind)
{
    return std::make_unique<TBrixoMessageDlg>(Owner, Msg, DlgType, Buttons, ButtonKinds, DefaultKind);
}

void PickDateToEdit(QLineEdit *Edit)
{
    if (!Edit)
        return;
    // Only the object name decides whether the edit holds a time. Every other edit is parsed, and
    // then written, as a date alone.
    const bool withTime = Edit->objectName() == QLatin1String("edtFaxTime");
    QDateTime value = QDateTime::currentDateTime();
    if (!Edit->text().isEmpty()) {
        // A text that does not parse is reported, and the edit is left untouched and gets no
        // dialog.
        try {
            value = withTime ? platform::StrToDateTime(Edit->text())
                             : QDateTime(platform::StrToDate(Edit->text()), QTime(0, 0));
        } catch (const platform::FormatError &error) {
            ShowErrorMessage(QString::fromUtf8(error.what()));
            return;
        }
    }

    // Built with no owner and FutureOnly off, so past dates can be chosen.
    TfrmSelDate dialog(nullptr, false);
    dialog.SetTargetEdit(Edit);
    // The parsed time is kept by SetDate and returned by GetDate with the chosen day. This keeps a
    // fax time's hour and minute.
    dialog.SetDate(value);
    if (dialog.ShowModal() != QDialog::Accepted)
        return;
    // The dialog runs the event loop: the edit may be gone by now.
    if (QLineEdit *edit = dialog.TargetEdit())
        edit->setText(platform::FormatDateTime(
            withTime ? QStringLiteral("yyyy/mm/dd hh:nn") : QStringLiteral("yyyy/mm/dd"), dialog.GetDate()));
}
