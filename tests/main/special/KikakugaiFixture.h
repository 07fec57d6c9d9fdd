/*
 * Gives the special-estimate list tests recording fakes for everything the list controller talks
 * to, plus helpers that build login results, request rows and SQL record sets.
 * ListFixture::context passes each fake by address and each flag through a capturing lambda. The
 * lambdas read online, offlineSwitch and startWorks every time they run, while withDialog is read
 * once when the context is built. list() creates the controller on first use and runs FormCreate
 * then FormShow once. listWith queues one login answer and one search result that FormActivate
 * then consumes.
 */
#pragma once
// The special-estimate list's controller over recording stand-ins: its
// view, the work window, the request dialog, the account check, the file
// dialogs, the drawing programs and the program starter, with scripted
// questions, a fixed clock and a run-time status of the test's own.
#include "main/core/AccountCheck.h"
#include "main/special/KikakugaiListController.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/sql/RemoteSql.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "tests/shared/sql/FakeRemoteSql.h"
#include "tests/support/StatusFolder.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace kikakugaitest {

// Keeps each appended line in memory; lineCount and clear work on the same list.
class MemoLog : public ILogSink {
public:
    int lineCount() const override { return int(lines.size()); }
    void clear() override { lines.clear(); }
    void appendLine(const QString &line) override { lines << line; }
    QStringList lines;
};

// Stores every value the controller pushes into a public member and returns those members when the
// controller reads them back, so a test can both inspect and preset the view.
class RecordingView : public TKikakugaiListView {
public:
    TBrixoCustomForm form;
    QString caption;
    std::optional<bool> admin;
    std::optional<bool> dialogButtons;
    std::map<TKikakugaiButton, bool> enabled;
    TKikakugaiUserFields user;
    TKikakugaiConditions conditions;
    bool kanriModeOff = false;
    std::vector<kikakugai::TListRow> rows;
    int selected = -1;
    QString result;
    // They start as the identity order 0 to kColumnCount-1 and the widths listed by
    // kikakugai::Columns(), until SetColumnLayout replaces both.
    std::vector<int> order = defaultOrder(), widths = defaultWidths();
    MemoLog log;
    // Answers for InputBox, taken front first; a nullopt entry and an empty queue both answer
    // nullopt.
    std::deque<std::optional<QString>> inputs;
    QStringList inputPrompts;
    QString partName;
    QStringList partNameCodes;
    int busyDuringServerCall = 0;

    static std::vector<int> defaultOrder()
    {
        std::vector<int> o;
        for (int i = 0; i < kikakugai::kColumnCount; ++i)
            o.push_back(i);
        return o;
    }
    static std::vector<int> defaultWidths()
    {
        std::vector<int> w;
        for (const auto &c : kikakugai::Columns())
            w.push_back(c.Width);
        return w;
    }

    TBrixoCustomForm &Form() override { return form; }
    QWidget *DialogOwner() override { return &form; }
    void SetCaption(const QString &c) override { caption = c; }
    void SetAdminLayout(bool a) override { admin = a; }
    void SetDialogButtonsShown(bool shown) override { dialogButtons = shown; }
    void SetButtonEnabled(TKikakugaiButton b, bool e) override { enabled[b] = e; }
    void ShowUser(const TKikakugaiUserFields &u) override { user = u; }
    TKikakugaiConditions Conditions() const override { return conditions; }
    void SetConditions(const TKikakugaiConditions &c) override { conditions = c; }
    bool KanriModeOff() const override { return kanriModeOff; }
    void SetRows(const std::vector<kikakugai::TListRow> &r) override
    {
        // A new row set clears the selection to -1, so a test sees whether the controller selects
        // a row again.
        rows = r;
        selected = -1;
    }
    // at() throws for an index outside the rows, so a wrong index fails the test instead of
    // writing past the vector.
    void SetRow(int index, const kikakugai::TListRow &row) override { rows.at(std::size_t(index)) = row; }
    void SelectRow(int index) override { selected = index; }
    void SetResultText(const QString &t) override { result = t; }
    void FocusList() override {}
    void SetColumnLayout(const std::vector<int> &o, const std::vector<int> &w) override
    {
        order = o;
        widths = w;
    }
    std::vector<int> ColumnOrder() const override { return order; }
    std::vector<int> ColumnWidths() const override { return widths; }
    ILogSink &Log() override { return log; }
    std::optional<QString> InputBox(const QString &, const QString &prompt, int) override
    {
        // Each prompt is recorded, even when no answer is queued.
        inputPrompts << prompt;
        if (inputs.empty())
            return std::nullopt;
        auto a = inputs.front();
        inputs.pop_front();
        return a;
    }
    QString AskPartName(const QString &code) override
    {
        // Each code asked about is recorded, and the same partName is answered for all of them.
        partNameCodes << code;
        return partName;
    }
};

// Records each request to the work window as a string, for example OpenOrunForm("X") adds
// "orun:X".
class RecordingWork : public TKikakugaiWorkLink {
public:
    QStringList calls;
    void SetTabCaption(const QString &c) override { calls << QStringLiteral("caption:") + c; }
    void CloseTabLater() override { calls << QStringLiteral("close"); }
    void OpenOrunForm(const QString &code) override { calls << QStringLiteral("orun:") + code; }
};

// What the dialog was run with, and what it answers.
class RecordingDialog : public IKikakugaiDialog {
public:
    struct Call {
        TKikakugaiDialogMode mode;
        QString customerNo, customerLogin, number, catalogCode, name, partCode, partUserName;
        bool busy;
    };
    std::vector<Call> calls;
    bool accept = false;
    std::function<void(const TKikakugaiDialogCall &)> during;
    const TBrixoCustomForm *form = nullptr;

    // Snapshots the call's fields as they are at the moment of the call, then runs the optional
    // during hook and answers accept. Customer, Request and Part are dereferenced, so every call
    // must carry all three. busy is true only when form is set and the list's form reports Busy()
    // during the dialog.
    bool Run(const TKikakugaiDialogCall &c) override
    {
        calls.push_back({c.Mode, c.Customer->text(TProfileBlock::Field::CustomerNo),
                         c.Customer->text(TProfileBlock::Field::LoginId), c.Request->UKE_NO, c.Request->CATALOGCODE,
                         c.Request->SINANM, c.Part->sinacd.text(), c.Part->USER_SINANM.text(), form && form->Busy()});
        if (during)
            during(c);
        return accept;
    }
};

class FakeAccount : public IAccountCheck {
public:
    std::deque<TAccountCheckResult> answers;
    QStringList titles;
    // Each request title is recorded; once the queue is empty a default-constructed result is
    // returned.
    TAccountCheckResult CheckAccount(const TAccountCheckRequest &request) override
    {
        titles << request.Title;
        if (answers.empty())
            return {};
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FakeDialogs : public brixo::IFileDialogs {
public:
    // Fixed paths answered by openFile and saveFile; each option set passed in is kept in opened
    // or saved.
    QString open, save;
    QList<brixo::FileDialogOptions> opened, saved;
    QString openFile(const brixo::FileDialogOptions &o) override
    {
        opened << o;
        return open;
    }
    QString saveFile(const brixo::FileDialogOptions &o) override
    {
        saved << o;
        return save;
    }
    // Choosing a folder always answers an empty string.
    QString chooseFolder(const brixo::FileDialogOptions &) override { return {}; }
};

class FakeDrawing : public IQexDriver {
public:
    // result is what RunCheck, RunPrint and RunDxf all return.
    int result = 5;
    QString pdf;
    QString message = QStringLiteral("特注(Code=5)");
    std::vector<std::pair<QString, QString>> prints;
    TQexPrintData printed;
    // Where a driver made from this one records its prints (the list frees
    // its driver after the print).
    FakeDrawing *record = nullptr;

    // PrintData hands out this driver's own data_, which RunPrint copies into printed on the
    // recording object.
    TQexPrintData &PrintData() override { return data_; }
    int RunCheck(const QString &) override { return result; }
    int RunPrint(const QString &order, const QString &catalogue, bool) override
    {
        // A copy made by NewDrawingDriver has record pointing at the fixture's drawing, so its
        // prints are kept there after the copy is freed. The fixture's own object records into
        // itself.
        FakeDrawing &to = record ? *record : *this;
        to.prints.push_back({order, catalogue});
        to.printed = data_;
        return result;
    }
    int RunDxf(const QString &order, const QString &catalogue, bool f) override
    {
        // A DXF run is recorded as a print with the same order and catalogue.
        return RunPrint(order, catalogue, f);
    }
    QString GetPdfName() override { return pdf; }
    QString GetDxfName() override { return {}; }
    QString LastMessage() const override { return message; }

private:
    TQexPrintData data_;
};

// A user's profile block as the login gives it.
inline TProfileBlock userBlock(const QString &customerNo = QStringLiteral("10001"),
                               const QString &userCode = QStringLiteral("10001"))
{
    using F = TProfileBlock::Field;
    // With the defaults, customer number and user code are both 10001 and the login id is user1,
    // the same values request() puts in CST_CD and LOGINID.
    TProfileBlock b;
    b.setText(F::CustomerNo, customerNo);
    b.setText(F::UserCode, userCode);
    b.setText(F::LoginId, QStringLiteral("user1"));
    b.setText(F::CustomerCode, QStringLiteral("C00001"));
    b.setText(F::Company, QStringLiteral("株式会社サンプル機械"));
    b.setText(F::OrderPerson, QStringLiteral("山田 太郎"));
    return b;
}

inline TAccountCheckResult loggedIn(const TProfileBlock &block = userBlock())
{
    // A result marked checked and not cancelled, whose EnteredID is the block's login id.
    TAccountCheckResult r;
    r.Cancelled = false;
    r.Checked = true;
    r.EnteredID = block.text(TProfileBlock::Field::LoginId);
    r.UserBlock = block;
    return r;
}

// A record set of the given fields, one row per map of values (missing
// fields empty).
inline TSqlRecordSet records(const QStringList &fields, const std::vector<std::map<QString, QString>> &rows)
{
    // Values are laid out in the order of fields. Fields a row omits are left empty, and keys
    // outside fields are dropped: fields {A,B} with row {B:x,C:y} give the row {"", x}.
    TSqlRecordSet set;
    set.Fields = fields;
    for (const auto &values : rows) {
        QStringList row;
        for (const QString &f : fields) {
            const auto it = values.find(f);
            row << (it == values.end() ? QString() : it->second);
        }
        set.Rows << row;
    }
    return set;
}

// A request row: number, status and detail key, the rest as given.
inline std::map<QString, QString> request(const QString &number, const QString &status, const QString &seq,
                                          std::map<QString, QString> more = {})
{
    // Number, status and SEQ overwrite any same keys in more. emplace leaves values already given
    // for QUENO, VER, CST_CD, LOGINID and CATALOGCODE untouched; seq "11" alone gives QUENO "Q11".
    more[QStringLiteral("UKE_NO")] = number;
    more[QStringLiteral("STATUS")] = status;
    more[QStringLiteral("SEQ")] = seq;
    more.emplace(QStringLiteral("QUENO"), QStringLiteral("Q") + seq);
    more.emplace(QStringLiteral("VER"), QStringLiteral("0"));
    more.emplace(QStringLiteral("CST_CD"), QStringLiteral("10001"));
    more.emplace(QStringLiteral("LOGINID"), QStringLiteral("user1"));
    more.emplace(QStringLiteral("CATALOGCODE"), QStringLiteral("SFA-S45C-D20-L900"));
    return more;
}

class ListFixture : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so root is set before status and ini build
    // paths from it; each fixture gets a fresh folder.
    ListFixture()
        : root(testsupport::freshFolder(QStringLiteral("kikakugai"))), status(root),
          ini(root + QStringLiteral("/list.ini"), platform::IniFile::Mode::WriteThrough)
    {
        status.status->UserInfo.LoginID = QStringLiteral("staff");
        status.status->UserInfo.TantouName = QStringLiteral("田中 次郎");
        // The dialog looks at the view's form, so each recorded call shows whether the list was
        // busy.
        dialog.form = &view.form;
    }

    virtual TKikakugaiListContext context()
    {
        TKikakugaiListContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        c.Status = status.status.get();
        c.Sql = &sql;
        c.Ini = &ini;
        c.AccountCheck = &account;
        // Read only here, so withDialog must be set before the controller is made.
        c.Dialog = withDialog ? &dialog : nullptr;
        c.CheckInternet = [this] { return online; };
        c.Offline = [this] { return offlineSwitch; };
        c.ProgramFolder = root + QStringLiteral("/program");
        c.UserFolder = root + QStringLiteral("/user");
        // Every start is recorded as the program followed by its arguments; when startWorks is
        // false the start fails with the message "no".
        c.StartProgram = [this](const QString &program, const QStringList &arguments) {
            started << (QStringList{program} + arguments);
            return platform::StartResult{startWorks, startWorks ? QString() : QStringLiteral("no"), 1};
        };
        c.OpenDocument = [this](const QString &target) {
            opened << target;
            return platform::StartResult{true, QString(), 1};
        };
        c.UseAssociatedPdfProgram = [] { return true; };
        c.PartFiles = [this] {
            brixo::PartFileEnv env;
            env.programDir = root + QStringLiteral("/program");
            env.partDir = root + QStringLiteral("/parts");
            env.sysVersionNo = 2000;
            env.dialogs = &files;
            return env;
        };
        // Each driver is a copy of the fixture's drawing taken at that moment, so a result or pdf
        // path set beforehand carries over. lastDrawing points at the fixture's object, not the
        // copy.
        c.NewDrawingDriver = [this]() -> std::unique_ptr<IQexDriver> {
            auto d = std::make_unique<FakeDrawing>(drawing);
            d->record = &drawing;
            lastDrawing = &drawing;
            return d;
        };
        return c;
    }

    TKikakugaiListController &list()
    {
        // The controller is built with a context made at this moment; later calls return the same
        // one without running FormCreate and FormShow again.
        if (!ctrl) {
            ctrl = std::make_unique<TKikakugaiListController>(context(), view, work);
            ctrl->FormCreate();
            ctrl->FormShow();
        }
        return *ctrl;
    }

    // A list after its activation's login and search, showing the rows.
    TKikakugaiListController &listWith(const std::vector<std::map<QString, QString>> &rows)
    {
        // FormActivate is expected to consume this login answer and this search result in that
        // order.
        account.answers.push_back(loggedIn());
        sql.answers.push_back({records(kikakugai::SearchFields(), rows)});
        list().FormActivate();
        return *ctrl;
    }

    // Changes the status the context hands out, so it affects what the controller reads after this
    // call.
    void setAdmin(bool admin) { status.status->IsAdmin = admin; }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }

    const QString root;
    testsupport::StatusFolder status;
    platform::IniFile ini;
    platform::ScriptedUserInterface ui;
    // A fixed time, so every time the controller reads is the same on each run.
    TFixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30))};
    FakeRemoteSql sql;
    FakeAccount account;
    RecordingDialog dialog;
    FakeDialogs files;
    FakeDrawing drawing;
    FakeDrawing *lastDrawing = nullptr;
    RecordingView view;
    RecordingWork work;
    bool withDialog = true;
    bool online = true;
    bool offlineSwitch = false;
    bool startWorks = true;
    QList<QStringList> started;
    QStringList opened;
    std::unique_ptr<TKikakugaiListController> ctrl;
};

} // namespace kikakugaitest
