/*
 * Sets up the settings screens' tests. Each test gets a new folder tree with user values and INI
 * files, and a data module (TCommDataM) opened over the recording SQL session or over a wrapper
 * that throws on inserts. Recording views and links take what the controllers write, and the
 * scripted ui takes their messages. A test sets brixowIni, controlIni or browserIni before calling
 * start(), because start writes those files and then makes the data module. The two context
 * builders give the controllers the scripted ui, the recording screens and top link, and lambdas
 * that log opened documents and report the fixture's system proxy. answerGoodCheck queues three
 * record-set answers for a good account check.
 */
#pragma once
// The settings screens' tests: one user's folders, stores and data module
// over a recording server session (or the stand-in's), the scripted user
// interface, and stand-ins for the forms the controllers speak to.
#include "main/core/BrixoScreens.h"
#include "main/settings/KaiinTourokuController.h"
#include "main/settings/SettingController.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/Clock.h"
#include "tests/shared/sql/FakeRemoteSql.h"
#include "tests/support/DataModuleFolders.h"
#include "tests/support/RecordSets.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <memory>

namespace settingstest {

// Key under which userValues and userValue read and write the user's values, inside the folder
// root/config.
inline const QString kKey = QString::fromLatin1(TWorkStatus::kRegistryKey);

// Records what the settings controller shows; the test types into its
// fields.
class FakeSettingView : public TSettingView {
public:
    void ShowPage(TSettingPage p) override { page = p; }
    TSettingPage Page() const override { return page; }
    TSettingProfile Profile() const override { return profile; }
    void SetProfile(const TSettingProfile &p) override { profile = p; }
    void ShowMember(const TMemberDisplay &d) override { member = d; }
    void SetUserCode(const QString &text) override { userCode = text; }
    QString LoginID() const override { return loginId; }
    QString PassWord() const override { return password; }
    void SetLoginID(const QString &id) override { loginId = id; }
    bool Q12() const override { return q12; }
    void SetQ12(bool ticked) override { q12 = ticked; }
    void SetCheckEnabled(bool enabled) override { checkEnabled = enabled; }
    TSettingInitial Initial() const override { return initial; }
    void SetInitial(const TSettingInitial &v) override { initial = v; }
    void SetSwitchChecksEnabled(bool enabled) override { switchChecksEnabled = enabled; }
    TSettingProxy Proxy() const override { return proxy; }
    void SetProxy(const TSettingProxy &p) override { proxy = p; }
    void SetProxyReadOnly(bool readOnly) override { proxyReadOnly = readOnly; }
    void SetOpenPdfViewer(bool ticked) override { openPdfViewer = ticked; }
    void ShowVersion(const TSettingVersion &v) override { version = v; }
    // apply is indexed by the group's integer value, so every TSettingGroup passed here must be
    // below kSettingGroups.
    void SetApplyEnabled(TSettingGroup group, bool enabled) override { apply[int(group)] = enabled; }
    void Focus(TSettingFocus control) override { focus = control; }
    // No parent widget, so anything the controller opens from this view gets a null parent.
    QWidget *WizardParent() override { return nullptr; }
    // Counts calls rather than setting a flag, so a test can tell one close from two.
    void CloseDialog() override { ++closed; }

    TSettingPage page = TSettingPage::Profile;
    TSettingProfile profile;
    TMemberDisplay member;
    QString userCode;
    QString loginId;
    QString password;
    // These start true, so a call that turns them off shows up as a change.
    bool q12 = true;
    bool checkEnabled = true;
    TSettingInitial initial;
    bool switchChecksEnabled = true;
    TSettingProxy proxy;
    bool proxyReadOnly = false;
    bool openPdfViewer = false;
    TSettingVersion version;
    bool apply[kSettingGroups] = {};
    // Empty until the controller moves focus, which tells no call apart from a call with the first
    // control.
    std::optional<TSettingFocus> focus;
    int closed = 0;
};

// Records what the wizard's controller shows; the test answers in its fields.
class FakeKaiinView : public TKaiinTourokuView {
public:
    void ShowPage(TKaiinPage p) override { page = p; }
    QString LoginID() const override { return loginId; }
    QString PassWord() const override { return password; }
    void SetLogin(const QString &id, const QString &pw) override
    {
        // Both fields are replaced on every call, even when only one of them differs.
        loginId = id;
        password = pw;
    }
    void Focus(TKaiinFocus control) override { focus = control; }
    void SetCheckEnabled(bool enabled) override { checkEnabled = enabled; }
    void SetLaterEnabled(bool enabled) override { laterEnabled = enabled; }
    void SetNextEnabled(bool enabled) override { nextEnabled = enabled; }
    void SetProfile(const QString &code, bool editable, const QString &n, const QString &d) override
    {
        customerCode = code;
        codeEditable = editable;
        name = n;
        department = d;
    }
    QString CustomerCode() const override { return customerCode; }
    TKaiinAnswers Answers() const override { return answers; }
    void SetRegisterEnabled(bool enabled) override { registerEnabled = enabled; }
    void Finish(int r) override { result = r; }

    TKaiinPage page = TKaiinPage::Login;
    QString loginId;
    QString password;
    std::optional<TKaiinFocus> focus;
    bool checkEnabled = true;
    bool laterEnabled = true;
    // Next starts disabled while the other buttons start enabled, so a test sees which ones the
    // controller turns on or off.
    bool nextEnabled = false;
    QString customerCode;
    bool codeEditable = false;
    QString name;
    QString department;
    TKaiinAnswers answers;
    bool registerEnabled = true;
    // Empty until Finish is called, so an unfinished wizard differs from every result code.
    std::optional<int> result;
};

// The top window as the settings form tells it.
class RecordingTopLink : public TBrixoTopLink {
public:
    void SetGotoSubEnabled(bool) override {}
    void ShowTopWindow() override {}
    QWidget *TopWidget() override { return nullptr; }
    // Each call appends, so the list keeps the order of the member-button states.
    void SetMemberButton(bool registered) override { memberButton << registered; }
    void RebuildCaption() override { ++captions; }
    QList<bool> memberButton;
    int captions = 0;
};

// The wizard as the settings form opens it: records and answers.
class RecordingScreens : public TBrixoScreens {
public:
    // Only the wizard can be shown; every other screen is unavailable to the settings form.
    bool canShow(TBrixoScreen screen) const override { return screen == TBrixoScreen::KaiinTouroku; }
    TBrixoWorkWindow *WorkWindow() override { return nullptr; }
    TBrixoWorkWindow *EnsureWorkWindow(TBrixoTopLink *) override { return nullptr; }
    QWidget *CreateTopMenu(QWidget *) override { return nullptr; }
    // Records the screen and its arguments, runs the test's hook at the point where the modal
    // dialog would be open, then returns the scripted result, which is Rejected unless a test
    // changes it.
    int ShowModal(TBrixoScreen screen, QWidget *, const TBrixoDialogArgs &a) override
    {
        shown << screen;
        args << a;
        if (during)
            during();
        return result;
    }
    QList<TBrixoScreen> shown;
    QList<TBrixoDialogArgs> args;
    std::function<void()> during;
    int result = QDialog::Rejected;
};

// A session whose inserts fail with the server's message; everything else
// goes to the session it wraps.
class FailingInserts : public TRemoteSql {
public:
    explicit FailingInserts(TRemoteSql &inner) : inner_(inner) {}
    void open(const TRemoteSessionSettings &settings) override { inner_.open(settings); }
    void close() override { inner_.close(); }
    std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) override
    {
        // Only the first statement is checked, ignoring case, so a batch whose insert is not first
        // passes through to the inner session.
        if (statements.value(0).startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive))
            throw RemoteSqlError("ORA-01400: cannot insert NULL");
        return inner_.execute(statements, fields);
    }
    std::optional<QByteArray> readBinary(const QString &statement, const QString &field) override
    {
        return inner_.readBinary(statement, field);
    }
    void upload(const TRemoteUpload &upload) override { inner_.upload(upload); }

private:
    // Held by reference, so the wrapped session must outlive this wrapper.
    TRemoteSql &inner_;
};

// One user's program folder, stores and data module.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder for each test keeps one test's files and values out of the next.
        root = testsupport::freshFolder("settings");
        options = testsupport::dataModuleFolders(root);
        // Routes messages to the scripted ui for as long as scope lives.
        scope = std::make_unique<platform::ScopedUserInterface>(ui);
        // EC70Flag is global, so it is cleared here and in TearDown to keep a test that sets it
        // from leaking into others.
        EC70Flag = false;
    }
    void TearDown() override
    {
        // Freed here so the data module closes its session during teardown, while the folders and
        // the ui scope are still in place.
        dm.reset();
        EC70Flag = false;
    }

    void userValues(const QList<QPair<QString, QString>> &values)
    {
        // In a void helper, ASSERT ends only this helper; the failure still marks the test.
        ASSERT_TRUE(testsupport::writeRegistryValues(root + "/config", kKey, values));
    }
    QString userValue(const QString &name) const
    {
        return testsupport::readRegistryValue(root + "/config", kKey, name).value_or(QStringLiteral("<none>"));
    }
    QString iniValue(const QString &section, const QString &key) const
    {
        return platform::IniFile(options.UserFolder + "/BrixoW.ini").readString(section, key, "<none>");
    }

    // The data module over the session (the recording one when none).
    void start(TRemoteSql *session = nullptr)
    {
        // MOVE_DONE=1 opens the [SETTING] section, and brixowIni and controlIni add to that same
        // section, so they must hold bare key lines ending in CR-LF.
        testsupport::writeFile(options.UserFolder + "/BrixoW.ini", "[SETTING]\r\nMOVE_DONE=1\r\n" + brixowIni);
        testsupport::writeFile(options.UserFolder + "/Control.ini", "[SETTING]\r\n" + controlIni);
        // Browser.ini is written only when a test gives text, and it goes in the program folder,
        // not the user folder.
        if (!browserIni.isEmpty())
            testsupport::writeFile(options.ProgramFolder + "/Browser.ini", browserIni);
        // The data module takes options.Sql when it is made, so the session must be chosen first.
        options.Sql = session ? session : &sql;
        dm = std::make_unique<TCommDataM>(options);
        // Clears what the data module's start-up left in ui and on the recording session, so a
        // test's checks see only its own calls.
        ui.clear();
        sql.requests.clear();
    }
    // The data module over a session that refuses inserts; the session lives
    // as long as the data module, which closes it at the end.
    void startRefusingInserts(TRemoteSql &inner)
    {
        // The wrapper throws on inserts and passes every other call to inner, which may be the
        // fixture's own sql.
        refusing = std::make_unique<FailingInserts>(inner);
        start(refusing.get());
    }
    // Dereferences the global WorkStatus, so it must already be set when this is called.
    TWorkStatus &status() const { return *WorkStatus; }

    TSettingContext settingContext()
    {
        TSettingContext c;
        c.Ui = &ui;
        // Every document open reports success; the target is only recorded in opened.
        c.OpenDocument = [this](const QString &target) {
            opened << target;
            platform::StartResult result;
            result.started = true;
            return result;
        };
        // An empty systemProxyHost means there is no proxy: the call returns false, though port is
        // still written.
        c.SystemProxy = [this](QString &host, int &port) {
            host = systemProxyHost;
            port = systemProxyPort;
            return !host.isEmpty();
        };
        c.Screens = &screens;
        c.Top = &top;
        return c;
    }
    TKaiinTourokuContext kaiinContext()
    {
        TKaiinTourokuContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        // Same recording opener as the settings context, so both controllers log into opened.
        c.OpenDocument = [this](const QString &target) {
            opened << target;
            platform::StartResult result;
            result.started = true;
            return result;
        };
        return c;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        // Keeps only the texts, in the order shown; kind and buttons are dropped.
        for (const auto &m : ui.messages())
            texts << m.text;
        return texts;
    }

    // Checks run without a network test (OnlineCheck off) unless a test
    // says otherwise.
    QByteArray brixowIni = "OnlineCheck=0\r\n";
    // Extra lines for Control.ini's [SETTING] section; empty by default.
    QByteArray controlIni;
    QByteArray browserIni;
    QString root;
    // Filled from root in SetUp; start sets its Sql before making dm.
    TCommDataOptions options;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    FakeRemoteSql sql;
    // Declared before dm, so dm is destroyed first when the fixture goes.
    std::unique_ptr<FailingInserts> refusing;
    std::unique_ptr<TCommDataM> dm;
    RecordingScreens screens;
    RecordingTopLink top;
    QStringList opened;
    QString systemProxyHost;
    // Read only together with systemProxyHost.
    int systemProxyPort = 0;
    // The wizard controller reads time from this clock through its context, so results do not
    // depend on when the test runs.
    TFixedClock clock{QDateTime(QDate(2026, 3, 4), QTime(9, 30))};
    // Both spellings of the proxy variable are set to nullopt for the fixture's life, so the
    // machine's environment does not reach the checks.
    testsupport::ScopedEnv noProxy1{"http_proxy", std::nullopt};
    testsupport::ScopedEnv noProxy2{"HTTP_PROXY", std::nullopt};
};

// Record sets of a good account check of user1 without EC70 (customer
// record found: member type 1).
inline void answerGoodCheck(FakeRemoteSql &sql, const QString &customerCode, bool customerRecord)
{
    // The first answer holds one stored-password row for the check.
    sql.answers.push_back({RecordSet({"PW"}, {{"stored"}})});
    std::vector<TSqlRecordSet> user = {
        RecordSet({"TOKUCD", "TANTOUCD", "ID_NAME_KANJ", "NAME_KANJ", "TEL", "FAX", "CUSTOMERCD", "EMAIL"},
                  {{customerCode, "10001", "山田 太郎", "設計部", "03-1234-5678", "03-1234-5679", "10001",
                    "yamada@example.jp"}})};
    // The user answer carries two record sets, one per statement in its batch.
    user.push_back(RecordSet({"ID"}, {{"10001"}}));
    sql.answers.push_back(user);
    // With customerRecord false, the customer set has its columns but no rows.
    sql.answers.push_back({RecordSet({"EIGYOCD", "TOKUNAME", "CHUBUKA", "CHUNAME", "NOUBUKA", "NOUNAME"},
                                     customerRecord ? QList<QStringList>{{"01", "株式会社サンプル機械", "設計部",
                                                                          "山田 太郎", "資材課", "鈴木 一郎"}}
                                                    : QList<QStringList>{})});
}

} // namespace settingstest
