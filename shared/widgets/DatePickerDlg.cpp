/*
 * Calendar dialog. The constructor takes the designer's widgets, starts at now, wires OK and a
 * calendar activation to the same check, and filters Enter out of the day grid. SetDate stores the
 * time apart from the calendar, and GetDate puts the two back together. With FutureOnly set, OK
 * refuses a date before today and the dialog stays open.
 */
#include "shared/widgets/DatePickerDlg.h"

#include "platform/Formats.h"
#include "platform/UserInterface.h"
#include "shared/text/CommMessages.h"
#include "shared/widgets/DialogKeys.h"
#include "ui_DatePickerDlg.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString ShortDateFormat = QStringLiteral("yyyy/mm/dd");

} // namespace

bool IsNotPastDate(const QString &DateText)
{
    const std::optional<QDate> date = platform::TryStrToDate(DateText);
    // A text that does not parse gives no date and counts as past. Today itself passes.
    return date && *date >= QDate::currentDate();
}

TfrmSelDate::TfrmSelDate(QWidget *Owner, bool FutureOnly)
    : QDialog(Owner), FutureOnly(FutureOnly), ui_(std::make_unique<Ui::TfrmSelDate>())
{
    ui_->setupUi(this);
    mcDate = ui_->mcDate;
    btnOK = ui_->btnOK;
    btnCancel = ui_->btnCancel;
    // This also sets the kept time to the current time, which GetDate uses until the caller sets a
    // date of its own.
    SetDate(QDateTime::currentDateTime());

    connect(btnOK, &QPushButton::clicked, this, &TfrmSelDate::btnOKClick);
    // An activation goes through the same check as OK. Since Enter is eaten on the day grid, in
    // practice this only happens on a double click.
    connect(mcDate, &QCalendarWidget::activated, this, &TfrmSelDate::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a day takes it as OK does; Enter takes nothing.
    NoAutoDefaultButtons(*this);
    // Takes the first item view under the calendar. If none is found, no filter is installed and
    // Enter reaches the calendar.
    days_ = mcDate->findChild<QAbstractItemView *>();
    if (days_)
        days_->installEventFilter(this);
}

bool TfrmSelDate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == days_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Swallowing Enter on the grid stops the calendar from activating, which would otherwise
        // accept the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

TfrmSelDate::~TfrmSelDate() = default;

QDateTime TfrmSelDate::GetDate() const
{
    // The calendar holds only a day, so the time comes from the last SetDate.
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
