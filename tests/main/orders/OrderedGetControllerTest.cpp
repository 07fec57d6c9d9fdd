// The order history's controller over a fake form and login, against the
// stand-in server: the login at the first tick, the search of the logged-in
// customer's orders, the CSV export, the part files made of the lines, the
// administrator's switch.
#include "main/orders/OrderedGetController.h"
#include "main/core/AccountCheck.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemdbSql.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "tests/main/orders/OrderedFakes.h"
#include "tests/shared/pages/OrunFixtures.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/StatusFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>

namespace orderedgetcontrollertest {

using platform::MessageAnswer;
using platform::MessageKind;

// OgFakeView plays both the form and its work link. It stores whatever the controller sets in
// plain fields, and the test can preset the selection, the current row, the conditions and the
// answers to password prompts.
class OgFakeView : public TOrderedGetView, public TOrderedGetWorkLink {
public:
    TBrixoCustomForm form;
    TOrderedGetCustomer customer;
    bool editable = false, logShown = false, searchEnabled = true, rowButtons = false;
    orderedget::TOrderConditions conditions;
    QList<QStringList> rows;
    std::vector<int> selected;
    int current = -1;
    QString result;
    QStringList log;
    // Each password prompt takes one queued answer from the front. A nullopt entry acts as a
    // cancelled prompt, and an empty queue also returns nullopt.
    std::deque<std::optional<QString>> passwords;
    bool busyDuringLogin = false;

    TBrixoCustomForm &Form() override { return form; }
    void ShowCustomer(const TOrderedGetCustomer &c) override { customer = c; }
    QString CustomerCode() const override { return customer.TokuCD; }
    void SetCustomerEditable(bool e) override { editable = e; }
    orderedget::TOrderConditions Conditions() const override { return conditions; }
    void SetConditions(const orderedget::TOrderConditions &c) override { conditions = c; }
    // Like a refilled list, SetRows drops the selection and the current row. The controller has to
    // select again afterwards, and after a search it selects row 0.
    void SetRows(const QList<QStringList> &r) override
    {
        rows = r;
        selected.clear();
        current = -1;
    }
    std::vector<int> SelectedRows() const override { return selected; }
    // With no explicit current row, the first selected row counts as current. With no selection
    // either, the result is -1.
    int CurrentRow() const override { return current >= 0 ? current : selected.empty() ? -1 : selected.front(); }
    void SelectRows(const std::vector<int> &r) override
    {
        selected = r;
        // Selecting rows makes the first of them current, or none when the selection is empty.
        current = r.empty() ? -1 : r.front();
    }
    void SetCurrentRow(int r) override { current = r; }
    void FocusList() override {}
    void SetSearchEnabled(bool e) override { searchEnabled = e; }
    void SetRowButtonsEnabled(bool e) override { rowButtons = e; }
    void SetResultText(const QString &t) override { result = t; }
    void ShowLog(bool s) override { logShown = s; }
    void AppendLog(const QString &line) override { log << line; }
    void ClearLog() override { log.clear(); }
    std::optional<QString> AskPassword(const QString &, const QString &) override
    {
        if (passwords.empty())
            return std::nullopt;
        auto p = passwords.front();
        passwords.pop_front();
        return p;
    }
    void SetTabCaption(const QString &) override {}
    void CloseTabLater() override {}
};

// OgFakeAccount records each login title and whether the form was busy at that moment, then
// answers from its queue. When the queue is empty it returns a default-constructed result, which
// these tests treat as a cancelled login.
class OgFakeAccount : public IAccountCheck {
public:
    std::deque<TAccountCheckResult> answers;
    QStringList titles;
    const TBrixoCustomForm *form = nullptr;
    bool busy = false;
    TAccountCheckResult CheckAccount(const TAccountCheckRequest &request) override
    {
        titles << request.Title;
        // The fixture sets form in its constructor; a null form counts as not busy.
        busy = form && form->Busy();
        if (answers.empty())
            return {};
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// ogLoggedIn builds a successful login for the given customer code, with the company, department
// and person the controller shows as the customer.
TAccountCheckResult ogLoggedIn(const char *customer)
{
    TAccountCheckResult r;
    r.Cancelled = false;
    r.Checked = true;
    r.EnteredID = QStringLiteral("user1");
    using F = TProfileBlock::Field;
    r.UserBlock.setText(F::CustomerCode, QString::fromLatin1(customer));
    r.UserBlock.setText(F::Company, QStringLiteral("株式会社サンプル機械"));
    r.UserBlock.setText(F::OrderDept, QStringLiteral("設計部"));
    r.UserBlock.setText(F::OrderPerson, QStringLiteral("山田 太郎"));
    return r;
}

class OrderedGetRoad : public ::testing::Test {
protected:
    // The clock is fixed at 2024-01-31 12:00:00, so log stamps read [24/01/31 12:00:00] and
    // renamed part files carry 240131120000.
    OrderedGetRoad() : scope(ui), clock(QDateTime(QDate(2024, 1, 31), QTime(12, 0)))
    {
        session.open(standIn.sessionSettings());
        account.form = &view.form;
        // The SFJ25 entry supplies the part name checked in the part-file test. A type with no
        // entry gets a placeholder name instead.
        catalogue.scrambled(QStringLiteral("TB_TYPE_INFO.ini"),
                            {QStringLiteral("[DATA]"), QStringLiteral("SFJ25=M01,S/SFJ,\"ストレートシャフト\"")});
        partFolder = testsupport::freshFolder("ordered-parts");
        exportFolder = testsupport::freshFolder("ordered-export");
        // view is passed twice, once as the view and once as the work link.
        ctrl = std::make_unique<TOrderedGetController>(context(), view, view);
        ctrl->FormCreate();
        ctrl->FormShow();
    }
    ~OrderedGetRoad() override
    {
        // The controller is destroyed before the session it was given is closed.
        ctrl.reset();
        session.close();
    }

    TOrderedGetContext context()
    {
        TOrderedGetContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        c.Sql = &session;
        c.Status = statusFolder.status.get();
        c.AccountCheck = &account;
        c.Dialogs = &dialogs;
        c.CheckInternet = [] { return true; };
        c.ProgramFolder = catalogue.base;
        c.PartFolder = partFolder;
        c.ExportFolder = exportFolder;
        // The lambda reads adminPassword each time it is called, so a test may set the password
        // after the controller has been built.
        c.AdminPassword = [this] { return adminPassword; };
        return c;
    }

    // Logged in as the customer, the order days of the seeded lines.
    void searchSeeded(const char *customer = "C00001")
    {
        // The timer tick performs the queued login. The date range then covers the seeded lines'
        // order days, and the four remaining filters stay empty.
        account.answers.push_back(ogLoggedIn(customer));
        ctrl->Timer1Timer();
        view.conditions = {"2023/11/01", "2024/01/31", "", "", "", ""};
        ctrl->sbtnKensakuClick();
    }

    QStringList messages() const { return orderedfakes::messageTexts(ui); }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope;
    TFixedClock clock;
    OgFakeView view;
    OgFakeAccount account;
    orderedfakes::SaveDialog dialogs;
    orunfixtures::Folder catalogue;
    QString partFolder, exportFolder, adminPassword;
    testsupport::StatusFolder statusFolder{testsupport::freshFolder("ordered-status")};
    std::unique_ptr<TOrderedGetController> ctrl;
};

TEST_F(OrderedGetRoad, TheFirstTickLogsInAndTheSearchListsOnlyThatCustomersOrdersNewestFirst)
{
    searchSeeded();
    // Only one title is recorded, so the search reused the tick's login instead of asking again.
    // The busy flag shows the form was marked busy while the login ran.
    EXPECT_EQ(account.titles, QStringList{QStringLiteral("お手数ですが、都度ログインが必要です。")});
    EXPECT_TRUE(account.busy);
    EXPECT_EQ(view.customer, (TOrderedGetCustomer{"C00001", QStringLiteral("株式会社サンプル機械"),
                                                  QStringLiteral("設計部"), QStringLiteral("山田 太郎")}));
    QStringList numbers;
    for (const orderedget::TOrderRow &row : ctrl->Rows())
        numbers << row.NVSNO;
    // Both tables; the other customer's line is not there.
    EXPECT_EQ(numbers, (QStringList{"N2400102", "N2400101", "N2300901"}));
    ASSERT_EQ(view.rows.size(), 3);
    // A shipment line without a state the list names.
    EXPECT_EQ(view.rows[0], (QStringList{QString(), QStringLiteral("ナビ短"), "PO-1002", "B1-SFJ-24000001", "SFJ25-200",
                                         "4", "2024/01/10", "2024/01/17"}));
    // After a search only the first row is selected.
    EXPECT_EQ(view.selected, std::vector<int>{0});
    EXPECT_TRUE(view.rowButtons);
    EXPECT_TRUE(view.searchEnabled);
    EXPECT_EQ(view.result, QStringLiteral("3件が一致しました"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(OrderedGetRoad, ASearchThatFindsNothingLeavesTheRowButtonsOff)
{
    searchSeeded();
    // This product code filter matches no seeded line.
    view.conditions.Sinacd = QStringLiteral("*NOSUCH");
    ctrl->sbtnKensakuClick();
    EXPECT_TRUE(ctrl->Rows().empty());
    EXPECT_FALSE(view.rowButtons);
    EXPECT_EQ(view.result, QStringLiteral("0件が一致しました"));
}

TEST_F(OrderedGetRoad, ACancelledLoginSearchesNothingAndAFailedOneIsTold)
{
    // Nothing is queued, so the tick's login comes back with a default result and no search runs.
    ctrl->Timer1Timer(); // cancelled
    view.conditions = {"2023/11/01", "2024/01/31", "", "", "", ""};
    // This result is marked not cancelled and is otherwise default-constructed; the controller
    // treats it as a refused login.
    TAccountCheckResult failed;
    failed.Cancelled = false;
    account.answers.push_back(failed);
    ctrl->sbtnKensakuClick(); // the search logs in first: refused
    // There are two logins: the tick's, and the one the search runs for itself because no customer
    // is known.
    EXPECT_EQ(account.titles.size(), 2);
    EXPECT_TRUE(view.customer.TokuCD.isEmpty());
    EXPECT_TRUE(view.rows.isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("認証に失敗しました。")));
}

TEST_F(OrderedGetRoad, AnExportWithoutSelectionWritesEveryRow)
{
    searchSeeded();
    // With no selection the export writes every row. That gives a header plus three lines, each
    // ended by CRLF, so there are 4.
    view.selected.clear();
    dialogs.answer = exportFolder + QStringLiteral("/out.CSV");
    ui.queueAnswer(MessageAnswer::Yes);
    ctrl->sbtnExportClick();
    // The dialog is opened with this proposed file name and starts in the configured export
    // folder.
    EXPECT_EQ(dialogs.asked.proposedName, QStringLiteral("発注実績リスト.CSV"));
    EXPECT_EQ(dialogs.asked.startDir, exportFolder);
    QFile file(dialogs.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 4);
    EXPECT_TRUE(view.form.Modified);
    EXPECT_EQ(messages().last(), QStringLiteral("3件を出力しました。"));
    EXPECT_FALSE(ctrl->Working);
}

TEST_F(OrderedGetRoad, PartFilesAreMadeOfTheSelectedLinesAndATakenNameIsLogged)
{
    searchSeeded();
    // Two lines are selected. The first is the B1-SFJ-24000001 shipment line, and the second
    // produces IMPORT_SFJ20-100.nvf.
    view.selected = {0, 1};
    // The first line's file is there already.
    QFile taken(partFolder + QStringLiteral("/IMPORT_B1-SFJ-24000001.nvf"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ui.queueAnswer(MessageAnswer::Yes);
    ctrl->sbtnImportClick();
    const QString stamped = partFolder + QStringLiteral("/IMPORT_240131120000_B1-SFJ-24000001.nvf");
    ASSERT_TRUE(QFile::exists(stamped));
    ASSERT_EQ(view.log.size(), 1);
    EXPECT_TRUE(view.log[0].endsWith(QStringLiteral("同名ありファイル名変更：") + stamped));
    EXPECT_TRUE(view.log[0].startsWith(QStringLiteral("[24/01/31 12:00:00]")));
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    ASSERT_TRUE(nvf.LoadFromFile(stamped));
    const brixo::TOrunParts &p = nvf.fileData().Parts.front();
    EXPECT_EQ(p.NaviTanCode.text(), "B1-SFJ-24000001");
    EXPECT_EQ(p.sinacd.text(), "SFJ25-200");
    EXPECT_EQ(p.AMOUNT.get(), 4);
    EXPECT_EQ(p.partsname.text(), QStringLiteral("ストレートシャフト"));
    // The part file carries the system version read from the status folder.
    EXPECT_EQ(p.SysVersionNo.get(), statusFolder.status->GetSysVersionNo());
    ASSERT_TRUE(nvf.LoadFromFile(partFolder + QStringLiteral("/IMPORT_SFJ20-100.nvf")));
    // SFJ20 has no entry in the catalogue file, so the part name falls back to the placeholder.
    EXPECT_EQ(nvf.fileData().Parts.front().partsname.text(), QStringLiteral("該当データ無し"));
    EXPECT_EQ(messages().last(), QStringLiteral("2件の部品データを保存しました。\r\n部品保存先：") + partFolder);
}

TEST_F(OrderedGetRoad, AFailedWriteIsCountedOutLoggedAndWarned)
{
    searchSeeded();
    view.selected = {1};
    // The controller is rebuilt so that its part folder lies under a plain file, which makes
    // saving the part file fail.
    ctrl.reset();
    TOrderedGetContext c = context();
    c.PartFolder = partFolder + QStringLiteral("/missing/deeper");
    QFile blocker(partFolder + QStringLiteral("/missing"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    ctrl = std::make_unique<TOrderedGetController>(c, view, view);
    account.answers.push_back(ogLoggedIn("C00001"));
    // The new controller is never shown and the customer is cleared, so the search logs in first
    // with the queued answer.
    view.customer = {};
    ctrl->sbtnKensakuClick();
    // The search's SetRows cleared the selection, so the line is selected again.
    view.selected = {1};
    // Earlier messages are cleared so the count below covers only the import.
    ui.clear();
    ui.queueAnswer(MessageAnswer::Yes);
    ctrl->sbtnImportClick();
    // There are three messages. The checks cover the second (a saved count of 0, since the failed
    // file is not counted) and the third (the warning that points to the log, which is also made
    // visible).
    ASSERT_EQ(messages().size(), 3);
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("0件の部品データを保存しました。")));
    EXPECT_EQ(messages()[2],
              QStringLiteral("部品データの保存でエラーが発生しています。詳細は、処理結果ログをご覧ください。"));
    EXPECT_TRUE(view.logShown);
    ASSERT_FALSE(view.log.isEmpty());
    EXPECT_TRUE(view.log.last().contains(QStringLiteral("インポートエラー：")));
}

// Row 0 is not selected, so the first click selects every row and the second click clears them
// all.
TEST_F(OrderedGetRoad, SelectAllFollowsTheFirstRow)
{
    searchSeeded();
    view.selected = {1};
    ctrl->sbtnSelAllClick();
    EXPECT_EQ(view.selected, (std::vector<int>{0, 1, 2}));
    ctrl->sbtnSelAllClick();
    EXPECT_TRUE(view.selected.empty());
}

// OgAdminCase lists the passwords typed, one per mouse-down with the given modifiers. It also
// gives the expected editability, log visibility and whether the logged-in code survives.
struct OgAdminCase {
    const char *name;
    const char *configured;
    std::vector<std::optional<QString>> typed;
    Qt::KeyboardModifiers modifiers;
    bool editable;
    bool codeKept; // the logged-in customer code still shown
};

class OrderedGetAdmin : public OrderedGetRoad, public ::testing::WithParamInterface<OgAdminCase> {};

TEST_P(OrderedGetAdmin, SwitchesOnlyWithTheGestureAndTheConfiguredPassword)
{
    const OgAdminCase &c = GetParam();
    adminPassword = QString::fromUtf8(c.configured);
    view.customer = {"C00001", "x", "y", "z"};
    // Each typed entry drives one mouse-down, so the "twice" case switches the mode on and then
    // off again.
    for (const auto &t : c.typed) {
        view.passwords.push_back(t);
        ctrl->edtTokucdMouseDown(Qt::LeftButton, c.modifiers);
    }
    EXPECT_EQ(ctrl->CustomerEditable(), c.editable) << c.name;
    EXPECT_EQ(view.editable, c.editable) << c.name;
    EXPECT_EQ(view.logShown, c.editable) << c.name;
    // Switching on clears the shown customer code, and switching off does not bring it back, so
    // "twice" ends with the code empty.
    EXPECT_EQ(!view.customer.TokuCD.isEmpty(), c.codeKept) << c.name;
}

// The gesture needs Shift, Ctrl and Alt together; the "no Alt" case shows that two of them do not
// switch.
const Qt::KeyboardModifiers kOgGesture = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedGetAdmin,
    ::testing::Values(
        OgAdminCase{"right", "s3cret", {QString("s3cret")}, kOgGesture, true, false},
        OgAdminCase{"twice", "s3cret", {QString("s3cret"), QString("s3cret")}, kOgGesture, false, false},
        OgAdminCase{"wrong", "s3cret", {QString("nope")}, kOgGesture, false, true},
        OgAdminCase{"cancelled", "s3cret", {std::nullopt}, kOgGesture, false, true},
        OgAdminCase{"none configured", "", {QString("")}, kOgGesture, false, true},
        OgAdminCase{"no Alt", "s3cret", {QString("s3cret")}, Qt::ShiftModifier | Qt::ControlModifier, false, true}));

// In administrator mode the search uses the typed code C00002 without a login. Only that
// customer's seeded line, N2400103, is returned.
TEST_F(OrderedGetRoad, TheAdministratorSearchesTheTypedCustomer)
{
    adminPassword = QStringLiteral("s3cret");
    view.passwords.push_back(QStringLiteral("s3cret"));
    ctrl->edtTokucdMouseDown(Qt::LeftButton, kOgGesture);
    view.customer.TokuCD = QStringLiteral("C00002");
    view.conditions = {"2023/11/01", "2024/01/31", "", "", "", ""};
    ctrl->sbtnKensakuClick();
    // No login was asked for, so no title was recorded.
    EXPECT_TRUE(account.titles.isEmpty());
    ASSERT_EQ(ctrl->Rows().size(), 1u);
    EXPECT_EQ(ctrl->Rows()[0].NVSNO, "N2400103");
}

} // namespace orderedgetcontrollertest
