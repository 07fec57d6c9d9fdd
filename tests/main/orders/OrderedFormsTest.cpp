// The order history's and the code check's forms offscreen: what the
// controller tells reaches the controls, and clicks and typing reach it.
#include "main/core/AccountCheck.h"
#include "main/orders/UnitB1K1Check.h"
#include "main/orders/UnitOrderedGet.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/sql/RemoteSql.h"
#include "tests/main/orders/OrderedFakes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

namespace orderedformstest {

using platform::MessageAnswer;

// OfFakeSql stands in for the remote database. Each execute call records the statement texts it
// was given and returns the next queued batch of record sets. Once the queue is empty it returns a
// single empty record set, so a search that the test did not prepare still gets a result with no
// rows.
class OfFakeSql : public TRemoteSql {
public:
    // Each execute call takes one batch from the front. A batch must be pushed before the click
    // that runs the query, because the assertions right after each click rely on the search
    // finishing within it.
    std::deque<std::vector<TSqlRecordSet>> answers;
    QStringList statements;
    void open(const TRemoteSessionSettings &) override {}
    void close() override {}
    // The second argument is ignored; only the statements are kept, so tests can count queries but
    // not inspect their values.
    std::vector<TSqlRecordSet> execute(const QStringList &s, const QList<QStringList> &) override
    {
        statements << s;
        if (answers.empty())
            return {TSqlRecordSet{}};
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QByteArray> readBinary(const QString &, const QString &) override { return std::nullopt; }
    void upload(const TRemoteUpload &) override {}
};

// OfFakeAccount answers every login as checked and not cancelled, for customer C00001. It counts
// the calls so a test can wait for the login the form runs after being shown.
class OfFakeAccount : public IAccountCheck {
public:
    int asked = 0;
    TAccountCheckResult CheckAccount(const TAccountCheckRequest &) override
    {
        ++asked;
        TAccountCheckResult r;
        r.Cancelled = false;
        r.Checked = true;
        r.UserBlock.setText(TProfileBlock::Field::CustomerCode, QStringLiteral("C00001"));
        r.UserBlock.setText(TProfileBlock::Field::Company, QStringLiteral("株式会社サンプル機械"));
        return r;
    }
};

// ofOrders builds count rows with the controller's search fields. The rows differ only in field 3
// (N0, N1, ...) and field 5 (SFA-0, SFA-1, ...). Field 5 is the text the list shows in column 4,
// so ofOrders(3) puts "SFA-0" at index(0, 4).
TSqlRecordSet ofOrders(int count)
{
    TSqlRecordSet set;
    set.Fields = orderedget::SearchFields();
    for (int i = 0; i < count; ++i)
        set.Rows << QStringList{"022",      "8",
                                "C00001",   QStringLiteral("N%1").arg(i),
                                "PO",       QStringLiteral("SFA-%1").arg(i),
                                "SFA",      "1",
                                "20261201", "20261208",
                                "0",        "20261201101500"};
    return set;
}

TEST(OrderedGetForm, LogsInOnShowListsTheRowsWithTheirChecksAndTogglesThemAll)
{
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    OfFakeSql sql;
    OfFakeAccount account;
    TOrderedGetContext c;
    c.Sql = &sql;
    c.AccountCheck = &account;
    c.CheckInternet = [] { return true; };
    TfrmOrderedGet form(nullptr, c);
    form.resize(1200, 700);
    form.show();
    // The login does not happen inside show(), so the test polls for up to 5000 ms before checking
    // the customer code it fills in.
    ASSERT_TRUE(testsupport::waitUntil([&] { return account.asked == 1; }, 5000));
    EXPECT_EQ(form.edtTokucd->text(), "C00001");
    EXPECT_TRUE(form.edtTokucd->isReadOnly());
    EXPECT_FALSE(form.plLog->isVisible());
    EXPECT_FALSE(form.sbtnExport->isEnabled());
    EXPECT_FALSE(form.edtNvsdayFrom->text().isEmpty()); // the last month

    sql.answers.push_back({ofOrders(3)});
    QTest::mouseClick(form.sbtnKensaku, Qt::LeftButton);
    QTableView *list = form.lvOrderedList;
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->model()->index(0, 4).data().toString(), "SFA-0");
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("選"));
    // After a search only the first row comes checked; every other row starts unchecked.
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(form.sbtnExport->isEnabled() && form.sbtnImport->isEnabled() && form.sbtnSelAll->isEnabled());
    EXPECT_EQ(form.findChild<QLabel *>("lblResult")->text(), QStringLiteral("3件が一致しました"));

    // The first row is checked: all off; then all on.
    QTest::mouseClick(form.sbtnSelAll, Qt::LeftButton);
    // sbtnSelAll follows the first row's check. Row 0 was checked, so the first click clears all
    // three rows and the second click checks rows 0, 1 and 2.
    EXPECT_TRUE(form.SelectedRows().empty());
    QTest::mouseClick(form.sbtnSelAll, Qt::LeftButton);
    EXPECT_EQ(form.SelectedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // A search that finds nothing takes the row buttons away.
    sql.answers.push_back({ofOrders(0)});
    // The OfFakeSql queue now holds the empty set pushed just above, so the list is emptied.
    QTest::mouseClick(form.sbtnKensaku, Qt::LeftButton);
    EXPECT_EQ(list->model()->rowCount(), 0);
    // The object name is streamed with each failure so a failing button can be identified.
    for (QToolButton *b : {form.sbtnPewview, form.sbtnSelAll, form.sbtnExport, form.sbtnImport})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form.sbtnKensaku->isEnabled());
}

// The user's checks and current row belong to the lines, so a sort before
// the export changes neither which lines are written nor which one is current.
TEST(OrderedGetForm, ASortKeepsTheCheckedLinesAndTheCurrentLine)
{
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    OfFakeSql sql;
    OfFakeAccount account;
    orderedfakes::SaveDialog dialogs;
    // The save dialog answers with this path. A fresh folder keeps a file from an earlier run from
    // passing the read at the end.
    dialogs.answer = testsupport::freshFolder("ordered-sort") + QStringLiteral("/out.CSV");
    TOrderedGetContext c;
    c.Sql = &sql;
    c.AccountCheck = &account;
    c.Dialogs = &dialogs;
    c.CheckInternet = [] { return true; };
    TfrmOrderedGet form(nullptr, c);
    form.resize(1200, 700);
    form.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return account.asked == 1; }, 5000));

    TSqlRecordSet set = ofOrders(4);
    // The codes are out of sorted order so both sort directions move rows. Before sorting, row 0
    // holds SFA-C and row 2 holds SFA-D.
    const char *codes[] = {"SFA-C", "SFA-A", "SFA-D", "SFA-B"};
    for (int i = 0; i < 4; ++i)
        set.Rows[i][5] = QString::fromLatin1(codes[i]);
    sql.answers.push_back({set});
    QTest::mouseClick(form.sbtnKensaku, Qt::LeftButton);
    QTableView *list = form.lvOrderedList;
    ASSERT_EQ(list->model()->rowCount(), 4);
    const auto codeAt = [&](int row) { return list->model()->index(row, 4).data().toString(); };
    // The first line comes checked; a click checks SFA-D and makes it current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 4)).center());
    // Row 0 was checked by the search and the click adds row 2, giving {0, 2} in model order.
    ASSERT_EQ(form.SelectedRows(), (std::vector<int>{0, 2}));
    ASSERT_EQ(codeAt(form.CurrentRow()), "SFA-D");

    // 発注型式 ascending, then descending.
    for (const char *order : {"SFA-A SFA-B SFA-C SFA-D", "SFA-D SFA-C SFA-B SFA-A"}) {
        // Clicking 10 px into the header of section 4, 5 px down, sorts by that column. The first
        // pass sorts ascending and the second pass descending, as the expected strings show.
        const QPoint header = {list->horizontalHeader()->sectionViewportPosition(4) + 10, 5};
        QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
        QStringList shown, checked;
        for (int r = 0; r < 4; ++r) {
            shown << codeAt(r);
            // Checked codes are gathered in view order. After either sort they must still be SFA-C
            // (the first row before sorting) and SFA-D.
            if (list->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                checked << codeAt(r);
        }
        ASSERT_EQ(shown.join(u' '), QString::fromLatin1(order));
        EXPECT_EQ(checked.size(), 2) << order;
        EXPECT_TRUE(checked.contains("SFA-C") && checked.contains("SFA-D")) << checked.join(u' ').toStdString();
        EXPECT_EQ(codeAt(form.CurrentRow()), "SFA-D") << order;
    }

    // The queued Yes answers the question the export asks before it writes.
    ui.queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(form.sbtnExport, Qt::LeftButton);
    const QList<QByteArray> lines = testsupport::readFile(dialogs.answer).split('\n');
    ASSERT_EQ(lines.size(), 4); // the header, two lines and the last line end
    // The lines are written in the current view order, which is descending after the second pass,
    // so SFA-D comes before SFA-C.
    EXPECT_TRUE(lines[1].contains("\"SFA-D\"")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("\"SFA-C\"")) << lines[2].toStdString();
}

TEST(B1K1CheckForm, UpperCasesTypedCodesAndPastesAfterTheQuestion)
{
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    OfFakeSql sql;
    TB1K1CheckContext c;
    c.Sql = &sql;
    c.CheckInternet = [] { return true; };
    TfrmB1K1Check form(nullptr, c);
    form.show();
    // row1 holds the controls of the first code row.
    const auto &row1 = form.Widgets(0);
    EXPECT_FALSE(row1.btnCheck->isEnabled());
    EXPECT_FALSE(form.sbtnIkkatu->isEnabled());
    EXPECT_FALSE(form.lbContact->text().isEmpty());
    EXPECT_TRUE(form.lbContactMail->text().contains("mailto:"));

    // The field gets focus so keyClicks types into it. Typing upper-cases the text in the field
    // and copies it to the controller's row 0 as well.
    row1.edtSinacd->setFocus();
    QTest::keyClicks(row1.edtSinacd, "b1-sfa-1");
    EXPECT_EQ(row1.edtSinacd->text(), "B1-SFA-1");
    EXPECT_EQ(form.Controller().Row(0).Code, "B1-SFA-1");
    EXPECT_TRUE(row1.btnCheck->isEnabled());
    EXPECT_TRUE(form.sbtnIkkatu->isEnabled());
    // Typing alone enables check and bulk check but not save.
    EXPECT_FALSE(row1.btnSave->isEnabled());

    // Not on the server: the row tells so in red.
    QTest::mouseClick(row1.btnCheck, Qt::LeftButton);
    // One check issues exactly one query. The fake answers it with an empty set, so the row shows
    // the not-found error.
    EXPECT_EQ(sql.statements.size(), 1);
    EXPECT_EQ(row1.edtResult->text(), QStringLiteral("【エラー】型式は見つかりませんでした"));
    EXPECT_EQ(row1.edtResult->palette().color(QPalette::Text), QColor(Qt::red));

    // The clipboard holds two lower-case codes separated by a space. The paste puts one code per
    // row, upper-cased.
    QGuiApplication::clipboard()->setText(QStringLiteral("k1-a b1-b"));
    // The paste asks before clearing the codes already typed, and that question is the only
    // message shown. The queued Yes lets the paste go ahead.
    ui.queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(form.sbtnPaste, Qt::LeftButton);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("入力済みの型式はクリアされます。よろしいですか？"));
    EXPECT_EQ(row1.edtSinacd->text(), "K1-A");
    EXPECT_EQ(form.Widgets(1).edtSinacd->text(), "B1-B");
    // The paste also clears row 1's earlier check result.
    EXPECT_TRUE(row1.edtResult->text().isEmpty());
    // Only two codes were pasted, so the third row stays empty and its check button stays off.
    EXPECT_FALSE(form.Widgets(2).btnCheck->isEnabled());
}

} // namespace orderedformstest
