#pragma once
// The program's calendar dialog: a month calendar with OK and Cancel that can
// refuse past dates.
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

namespace Ui {
class TfrmSelDate;
}

// Whether the text, a date in the short date format "yyyy/mm/dd", is today
// or later. A text that is no date is not.
bool IsNotPastDate(const QString &DateText);

class TfrmSelDate : public QDialog {
    Q_OBJECT
public:
    // The calendar starts at now. With FutureOnly, OK refuses a date before
    // today and the dialog stays open.
    TfrmSelDate(QWidget *Owner, bool FutureOnly);
    ~TfrmSelDate() override;

    // The calendar's date with the time of the last SetDate (or of now).
    QDateTime GetDate() const;
    void SetDate(const QDateTime &value);
    // The edit the date is for, kept for the caller.
    void SetTargetEdit(QLineEdit *Edit);
    QLineEdit *TargetEdit() const;

    // Shows the dialog modally through the user-interface seam: Accepted
    // (OK) or Rejected (Cancel, Escape, the close box).
    int ShowModal();

    bool FutureOnly = false;
    QCalendarWidget *mcDate = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnOKClick();

    std::unique_ptr<Ui::TfrmSelDate> ui_;
    QTime time_;
    QPointer<QLineEdit> targetEdit_;
    QObject *days_ = nullptr; // the calendar's day grid
};
