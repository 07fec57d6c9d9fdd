#include "shared/widgets/DatePickerDlg.h"

#include "platform/Formats.h"
#include "platform/UserInterface.h"
#include "shared/text/CommMessages.h"
#include "ui_DatePickerDlg.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString ShortDateFormat = QStringLiteral("yyyy/mm/dd");

} // namespace

bool IsNotPastDate(const QString &DateText)
{
    const std::optional<QDate> date = platform::TryStrToDate(DateText);
    return date && *date >= QDate::currentDate();
}

TfrmSelDate::TfrmSelDate(QWidget *Owner, bool FutureOnly)
    : QDialog(Owner), FutureOnly(FutureOnly), ui_(std::make_unique<Ui::TfrmSelDate>())
{
    ui_->setupUi(this);
    mcDate = ui_->mcDate;
    btnOK = ui_->btnOK;
    btnCancel = ui_->btnCancel;
    SetDate(QDateTime::currentDateTime());

    connect(btnOK, &QPushButton::clicked, this, &TfrmSelDate::btnOKClick);
    connect(mcDate, &QCalendarWidget::activated, this, &TfrmSelDate::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSelDate::~TfrmSelDate() = default;

QDateTime TfrmSelDate::GetDate() const
{
    return QDateTime(mcDate->selectedDate(), time_);
}

void TfrmSelDate::SetDate(const QDateTime &value)
{
    mcDate->setSelectedDate(value.date());
    time_ = value.time();
}

void TfrmSelDate::SetTargetEdit(QLineEdit *Edit)
{
    targetEdit_ = Edit;
}

QLineEdit *TfrmSelDate::TargetEdit() const
{
    return targetEdit_;
}

int TfrmSelDate::ShowModal()
{
    return platform::UserInterface::current().runDialog(*this);
}

void TfrmSelDate::btnOKClick()
{
    // Compared by the date as the program writes it, so that the time of day
    // plays no part.
    if (FutureOnly && !IsNotPastDate(platform::FormatDateTime(ShortDateFormat, mcDate->selectedDate()))) {
        ShowErrorMessage(QStringLiteral("過去の日付は指定できません"));
        return;
    }
    accept();
}
