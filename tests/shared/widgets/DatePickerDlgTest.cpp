/*
 * Tests the date dialog TfrmSelDate, the IsNotPastDate check, and PickDateToEdit, which opens the
 * dialog for a line edit and writes the picked date back. The dialog is driven through a
 * ScriptedUserInterface whose queued answers act on the dialog when it is shown and which records
 * the dialogs and messages shown, so results are checked without a real modal loop. Dates are
 * written with FormatDateTime patterns in which nn is minutes. The edit's object name decides
 * whether it holds a date alone or a date and time.
 */
#include "platform/Formats.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/widgets/CommDialogs.h"
#include "shared/widgets/DatePickerDlg.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Formats a date as the checks read it, e.g. 2024/05/01.
QString ymd(const QDate &date)
{
    return FormatDateTime("yyyy/mm/dd", date);
}

// The check compares against today at the moment it runs, so the expected values are built from
// the current date too.
TEST(IsNotPastDate, TodayAndLaterOnly)
{
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(IsNotPastDate(ymd(today)));
    EXPECT_TRUE(IsNotPastDate(ymd(today.addDays(1))));
    EXPECT_TRUE(IsNotPastDate(ymd(today.addYears(30))));
    EXPECT_FALSE(IsNotPastDate(ymd(today.addDays(-1))));
    EXPECT_FALSE(IsNotPastDate("2000/01/01"));
    // Text that is no date is no allowed date.
    for (const char *bad : {"", "abc", "2030/13/01", "2030/02/30", "2030-01-01"})
        EXPECT_FALSE(IsNotPastDate(bad)) << bad;
}

// Whether the dialog refuses past days, the day set relative to today, how the day is chosen, and
// whether the dialog should close accepted.
struct OkCase {
    const char *name;
    bool futureOnly;
    int dayOffset;
    bool doubleClick; // the calendar's double click in place of OK
    bool accepted;
};

class SelDateOk : public ::testing::TestWithParam<OkCase> {};

// The dialog is shown, so that "stays open" is what the user would see.
TEST_P(SelDateOk, RefusesPastDatesOnlyWhenAsked)
{
    const OkCase &c = GetParam();
    ScriptedUserInterface ui;
    ScopedUserInterface scope(ui);
    TfrmSelDate dlg(nullptr, c.futureOnly);
    // Late in the day, so that only the date part can decide.
    dlg.SetDate(QDateTime(QDate::currentDate().addDays(c.dayOffset), QTime(23, 59)));
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.show();
    // The double click is sent as the calendar's activated signal for its selected day.
    if (c.doubleClick)
        emit dlg.mcDate->activated(dlg.mcDate->selectedDate());
    else
        dlg.btnOK->click();

    EXPECT_EQ(accepted.count(), c.accepted ? 1 : 0);
    // A refused day leaves the dialog open and shows one error message instead of accepting.
    EXPECT_EQ(dlg.isVisible(), !c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(ui.messages().isEmpty());
    } else {
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(ui.messages()[0].text, "過去の日付は指定できません");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SelDateOk,
                         ::testing::Values(OkCase{"FutureOnlyYesterday", true, -1, false, false},
                                           OkCase{"FutureOnlyYesterdayDoubleClick", true, -1, true, false},
                                           OkCase{"FutureOnlyToday", true, 0, false, true},
                                           OkCase{"FutureOnlyTomorrowDoubleClick", true, 1, true, true},
                                           OkCase{"PastAllowed", false, -400, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Runs once for the Cancel button and once for Escape. Both must reject, and the calendar starts
// on today.
TEST(SelDate, StartsAtNowAndCancelOrEscapeCloseWithCancel)
{
    for (const bool escape : {false, true}) {
        TfrmSelDate dlg(nullptr, true);
        EXPECT_EQ(dlg.windowTitle(), "日付の選択");
        EXPECT_EQ(dlg.mcDate->selectedDate(), QDate::currentDate());
        EXPECT_EQ(dlg.btnOK->text(), "OK");
        EXPECT_EQ(dlg.btnCancel->text(), "キャンセル");
        QSignalSpy rejected(&dlg, &QDialog::rejected);
        dlg.show();
        if (escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.btnCancel->click();
        EXPECT_EQ(rejected.count(), 1);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}

// A day is taken by OK or a double click: Enter in the calendar or on OK
// takes none, while the arrows still move the day.
TEST(SelDate, EnterTakesNoDate)
{
    TfrmSelDate dlg(nullptr, false);
    dlg.SetDate(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.show();
    // The calendar's day grid is its item view child. Return and Enter go to it and to OK
    // directly.
    auto *days = dlg.mcDate->findChild<QAbstractItemView *>();
    ASSERT_TRUE(days);
    days->setFocus();
    for (QWidget *w : {static_cast<QWidget *>(days), static_cast<QWidget *>(dlg.btnOK)})
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(w, key);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(days, Qt::Key_Right);
    EXPECT_EQ(dlg.mcDate->selectedDate(), QDate(2024, 5, 16));
    // Space still presses OK, so only Enter is kept from accepting.
    QTest::keyClick(dlg.btnOK, Qt::Key_Space);
    EXPECT_EQ(accepted.count(), 1);
}

TEST(SelDate, GetDateKeepsTheTimeOfSetDate)
{
    TfrmSelDate dlg(nullptr, false);
    dlg.SetDate(QDateTime(QDate(2024, 5, 1), QTime(14, 35)));
    dlg.mcDate->setSelectedDate(QDate(2024, 6, 10));
    // The date comes from the calendar and the time from the value given to SetDate: 2024/06/10 at
    // 14:35.
    EXPECT_EQ(dlg.GetDate(), QDateTime(QDate(2024, 6, 10), QTime(14, 35)));
}

// The edit before and after PickDateToEdit. Its name chooses a date alone or a date and time, and
// text that does not parse shows an error instead of the dialog.
struct PickCase {
    const char *name;
    const char *editName;
    const char *text;
    bool dialogShown;
    QDateTime shownAt;  // the dialog's date when it opened (invalid: not checked)
    bool ok;            // pick 2024/06/10 and press OK, else Cancel
    const char *result; // the edit's text afterwards
    const char *error;  // the message shown, nullptr for none
};

class PickDate : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickDate, FillsTheEditFromTheDialog)
{
    const PickCase &c = GetParam();
    ScriptedUserInterface ui;
    ScopedUserInterface scope(ui);
    QLineEdit edit;
    edit.setObjectName(c.editName);
    edit.setText(c.text);

    QDateTime shownAt;
    // Starts true, so a dialog opened with FutureOnly false shows up as a change.
    bool refusesPast = true;
    QLineEdit *target = nullptr;
    // Runs when PickDateToEdit shows the dialog: it records what the dialog opened with, picks
    // 2024/06/10 and presses OK or Cancel.
    ui.queueDialogAnswer([&](QDialog &d) {
        auto *dlg = qobject_cast<TfrmSelDate *>(&d);
        ASSERT_NE(dlg, nullptr);
        shownAt = dlg->GetDate();
        refusesPast = dlg->FutureOnly;
        target = dlg->TargetEdit();
        dlg->mcDate->setSelectedDate(QDate(2024, 6, 10));
        (c.ok ? dlg->btnOK : dlg->btnCancel)->click();
    });
    PickDateToEdit(&edit);

    EXPECT_EQ(edit.text(), QString::fromUtf8(c.result));
    EXPECT_EQ(ui.dialogs().size(), c.dialogShown ? 1 : 0);
    if (c.dialogShown) {
        EXPECT_EQ(ui.dialogs()[0].caption, "日付の選択");
        // A dialog opened for an edit allows past dates.
        EXPECT_FALSE(refusesPast);
        EXPECT_EQ(target, &edit);
        if (c.shownAt.isValid()) {
            EXPECT_EQ(shownAt, c.shownAt);
        }
    }
    if (c.error) {
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(ui.messages()[0].text, QString::fromUtf8(c.error));
    } else {
        EXPECT_TRUE(ui.messages().isEmpty());
    }
}

// The fax time is both the edit's text and the dialog's expected starting value, so the time part
// is seen to survive the pick.
const QDateTime faxTime(QDate(2024, 5, 1), QTime(14, 35));

// A date alone in a fax time edit opens at midnight and is written back with 00:00. A time in a
// date edit, or hour 25, is refused with a message that quotes the text, and the edit keeps its
// text.
INSTANTIATE_TEST_SUITE_P(
    Table, PickDate,
    ::testing::Values(
        PickCase{"DateEdit", "edtDate", "2024/05/01", true, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), true,
                 "2024/06/10", nullptr},
        PickCase{"FaxTimeKeepsItsTime", "edtFaxTime", "2024/05/01 14:35", true, faxTime, true, "2024/06/10 14:35",
                 nullptr},
        PickCase{"FaxTimeWithDateOnly", "edtFaxTime", "2024/05/01", true, QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
                 true, "2024/06/10 00:00", nullptr},
        PickCase{"CancelLeavesTheText", "edtFaxTime", "2024/05/01 14:35", true, faxTime, false, "2024/05/01 14:35",
                 nullptr},
        PickCase{
            "BadDate", "edtDate", "2024/5/x", false, {}, true, "2024/5/x", "'2024/5/x' は正しい日付ではありません"},
        // A date edit does not take a time.
        PickCase{"DateEditWithTime",
                 "edtDate",
                 "2024/05/01 14:35",
                 false,
                 {},
                 true,
                 "2024/05/01 14:35",
                 "'2024/05/01 14:35' は正しい日付ではありません"},
        PickCase{"BadFaxTime",
                 "edtFaxTime",
                 "2024/05/01 25:00",
                 false,
                 {},
                 true,
                 "2024/05/01 25:00",
                 "'2024/05/01 25:00' は正しい日付と時刻ではありません"}),
    [](const auto &info) { return std::string(info.param.name); });

// An empty edit opens the dialog at the current time, checked between two clock reads taken around
// the call, and OK writes that time back in the edit's format.
TEST(PickDate, EmptyEditStartsAtNow)
{
    for (const char *name : {"edtDate", "edtFaxTime"}) {
        ScriptedUserInterface ui;
        ScopedUserInterface scope(ui);
        QLineEdit edit;
        edit.setObjectName(name);
        QDateTime shownAt;
        ui.queueDialogAnswer([&](QDialog &d) {
            shownAt = qobject_cast<TfrmSelDate *>(&d)->GetDate();
            qobject_cast<TfrmSelDate *>(&d)->btnOK->click();
        });
        const QDateTime before = QDateTime::currentDateTime();
        PickDateToEdit(&edit);
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_GE(shownAt, before);
        EXPECT_LE(shownAt, after);
        const QString expected =
            FormatDateTime(QString(name) == "edtFaxTime" ? "yyyy/mm/dd hh:nn" : "yyyy/mm/dd", shownAt);
        EXPECT_EQ(edit.text(), expected) << name;
    }
}

} // namespace
