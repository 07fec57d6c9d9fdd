// The special-estimate list's form: what a user and an administrator see,
// the rows in their colours with the selected row's box checked, a press on
// a box selecting or clearing its row, and the cancellation's comment box.
#include "main/special/KikakugaiListModel.h"
#include "main/special/UnitKikakugaiList.h"
#include "tests/main/special/KikakugaiFixture.h"
#include "tests/support/FieldEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace kikakugaitest {
namespace {

class KikakugaiForm : public ListFixture {
protected:
    // The form shown, after its activation's login and search of rows.
    TfrmKikakugaiList &shown(const std::vector<std::map<QString, QString>> &rows)
    {
        account.answers.push_back(loggedIn());
        sql.answers.push_back({records(kikakugai::SearchFields(), rows)});
        form = std::make_unique<TfrmKikakugaiList>(nullptr, context());
        form->resize(1200, 700);
        form->show();
        for (int i = 0; i < 20 && !account.answers.empty(); ++i)
            QApplication::processEvents();
        return *form;
    }

    template <typename W> W *child(const char *name) { return form->findChild<W *>(QString::fromLatin1(name)); }

    QTableView *table() { return child<QTableView>("lvERList"); }

    // A press on the box of a row.
    void pressBox(int row)
    {
        QTableView *t = table();
        const QRect cell = t->visualRect(t->model()->index(row, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    }

    Qt::CheckState box(int row) { return form->Model().index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(); }

    std::unique_ptr<TfrmKikakugaiList> form;
};

TEST_F(KikakugaiForm, AUserSeesHisRowsInTheirColoursAndNoAdministratorsTools)
{
    withDialog = false;
    shown({request("2603-0001", "1", "11"), request("2603-0002", "6", "12"), request("2603-0003", "7", "13")});
    ASSERT_TRUE(account.answers.empty());
    EXPECT_EQ(form->windowTitle(), "特注見積一覧");

    TKikakugaiListModel &model = form->Model();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 15);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "見積状況");
    EXPECT_EQ(model.index(0, 1).data().toString(), "依頼中");
    EXPECT_FALSE(model.index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(173, 255, 47));
    EXPECT_EQ(model.index(2, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_EQ(child<QLabel>("lblResult")->text(), "3件が一致しました");

    // The first row is selected and its box alone checked.
    EXPECT_EQ(form->Controller().SelectedIndex(), 0);
    EXPECT_EQ(box(0), Qt::Checked);
    EXPECT_EQ(box(1), Qt::Unchecked);

    // Without a request dialog its buttons stay hidden; a user has no
    // administrator's panels.
    EXPECT_FALSE(child<QToolButton>("sbtnERAns")->isVisible());
    EXPECT_FALSE(child<QToolButton>("sbtnERChg")->isVisible());
    EXPECT_FALSE(child<QToolButton>("sbtnCancel")->isVisible());
    EXPECT_FALSE(child<QWidget>("plBottom")->isVisible());
    EXPECT_FALSE(child<QWidget>("plTopAdmin")->isVisible());
    EXPECT_TRUE(child<QToolButton>("sbtnPreview")->isVisible());
    EXPECT_TRUE(child<QToolButton>("sbtnPreview")->isEnabled());

    // A press on another row's box selects it; a press on the checked box
    // leaves no row selected.
    pressBox(1);
    EXPECT_EQ(form->Controller().SelectedIndex(), 1);
    EXPECT_EQ(box(0), Qt::Unchecked);
    EXPECT_EQ(box(1), Qt::Checked);
    pressBox(1);
    EXPECT_EQ(form->Controller().SelectedIndex(), -1);
    EXPECT_EQ(box(1), Qt::Unchecked);
    EXPECT_FALSE(child<QToolButton>("sbtnPreview")->isEnabled());
}

TEST_F(KikakugaiForm, AnAdministratorGetsHisPanelsAndTheDialogsButtons)
{
    setAdmin(true);
    shown({request("2603-0001", "2", "11")});
    EXPECT_EQ(form->windowTitle(), "特注見積一覧（管理者モード）");
    EXPECT_TRUE(child<QWidget>("plTopAdmin")->isVisible());
    EXPECT_TRUE(child<QWidget>("plBottom")->isVisible());
    EXPECT_TRUE(child<QToolButton>("sbtnCancel")->isVisible());
    EXPECT_TRUE(child<QToolButton>("sbtnCancel")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("sbtnERChg")->isVisible());
    EXPECT_TRUE(child<QToolButton>("sbtnERChg")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("sbtnERAns")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("edtLoginID")->text(), "user1");
    // Every status box is checked for an administrator.
    for (const char *name : {"cbxUke", "cbxMiokuri", "cbxCancel", "cbxSaveDone"})
        EXPECT_TRUE(child<QCheckBox>(name)->isChecked()) << name;
}

// The cancellation's comment goes into a column of 100 bytes: its box takes
// no more as it is typed, and the cancellation sends what the box showed.
TEST_F(KikakugaiForm, TheCancelCommentTakesAHundredBytes)
{
    setAdmin(true);
    shown({request("2603-0001", "2", "11")});
    ASSERT_EQ(form->Controller().SelectedIndex(), 0);
    const platform::ScopedUserInterface scope(ui);
    QString typed;
    ui.queueDialogAnswer([&](QDialog &box) {
        auto *edit = box.findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        testsupport::typeText(edit, QString(60, u'あ'));
        typed = edit->text();
        box.accept();
    });
    sql.requests.clear();
    child<QToolButton>("sbtnCancel")->click();
    EXPECT_EQ(typed, QString(50, u'あ')) << messageTexts().join(" | ").toStdString();
    ASSERT_FALSE(sql.requests.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(sql.requests.front().join(' ').contains("USER_MEMO = '" + QString(50, u'あ') + "'"))
        << sql.requests.front().join(' ').toStdString();
}

} // namespace
} // namespace kikakugaitest
