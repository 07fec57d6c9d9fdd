// The member check of the settings form and the registration wizard against
// the stand-in server over HTTPS, through the remote SQL library.
#include "main/settings/KaiinTourokuController.h"
#include "main/settings/SettingController.h"
#include "platform/HttpClient.h"
#include "shared/sql/RemdbSql.h"
#include "tests/main/settings/SettingsFixture.h"
#include "tests/support/MakerStandIn.h"

namespace {

using namespace settingstest;
using platform::MessageKind;

// The control ini points at the local HTTPS server's host and CA file, so the TRemdbSql session
// sends its queries through the HTTP client.
class MemberRoad : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        controlIni = "IP=" + standIn.host().toUtf8() + "\r\nCAFile=" + standIn.caFile().toUtf8() + "\r\n";
        userValues({{"MemberType", "NOHAVE"}});
        // The start-up read the server's control table, which asks for ASSY_AUTH.
        EC70Flag = true;
    }
    void TearDown() override
    {
        SettingsFixture::TearDown();
        // The default CA file is cleared so later tests do not inherit this server's certificate.
        platform::setDefaultCaFile("");
    }
    // The rows the server holds, newest last.
    QList<QStringList> registrations()
    {
        const QStringList fields{"CST_CD", "MEMBER_TYPE", "TOKUCD", "TOKUNAME", "ANS_Q1", "ANS_Q6", "ANS_Q12",
                                 "ANS_TOKUCD",  "TOUROKUDAY", "BRIXO_ID", "REGVER"};
        // One statement with its field list; an empty result list gives no rows instead of
        // indexing past the end.
        const auto sets = session.execute({"SELECT " + fields.join(", ") + " FROM BRIXO_USERREG_TBL"}, {fields});
        return sets.empty() ? QList<QStringList>{} : sets[0].Rows;
    }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
};

struct CheckCase {
    const char *name;
    const char *id;
    const char *password;
    const char *message;
    int memberType; // after the check
    bool codeEditable;
};

class SettingsCheck : public MemberRoad, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SettingsCheck, ChecksTheAccountOnTheServer)
{
    const CheckCase &c = GetParam();
    // EC pairs with member type 0, which every refused or failed case keeps.
    userValues({{"MemberType", "EC"}});
    start(&session);
    FakeSettingView view;
    TSettingController ctrl(settingContext(), view);
    ctrl.FormShow(TSettingPage::Profile);
    ui.clear();
    const int rowsBefore = int(registrations().size());
    view.loginId = c.id;
    view.password = c.password;
    ctrl.sbtnCheckClick();
    EXPECT_EQ(messageTexts(), QStringList{c.message});
    EXPECT_EQ(status().UserInfo.MemberType, c.memberType);
    // A check counts as done when it sets a nonzero member type, or for user3, whose account has
    // no customer code and stays at type 0. For example, WrongPassword leaves type 0 as user1, so
    // no row is added.
    const bool checked = c.memberType != 0 || QString(c.id) == "user3";
    // Each completed check inserts exactly one registration row.
    EXPECT_EQ(int(registrations().size()), rowsBefore + (checked ? 1 : 0));
    if (checked) {
        // The code field is editable only when the account lacks a customer code.
        EXPECT_EQ(view.member.TokuCdEditable, c.codeEditable);
        EXPECT_EQ(userValue("LoginID"), c.id);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Server, SettingsCheck,
    ::testing::Values(CheckCase{"EmptyId", "", "pass1", "IDを入力してください", 0, false},
                      CheckCase{"EmptyPassword", "user1", "", "パスワードを入力してください", 0, false},
                      CheckCase{"WrongPassword", "user1", "nope", "認証に失敗しました。ＩＤ、パスワードを再度ご確認ください。",
                                0, false},
                      CheckCase{"OnlineOrderingMember", "user1", "pass1", "認証チェックが正常に終わりました。", 1, false},
                      CheckCase{"AccountWithoutCustomer", "user3", "pass3", "認証チェックが正常に終わりました。", 0,
                                true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MemberRoad, AFailedInsertOfTheSettingsCheckWarns)
{
    // The session refuses inserts.
    startRefusingInserts(session);
    FakeSettingView view;
    TSettingController ctrl(settingContext(), view);
    ctrl.FormShow(TSettingPage::Profile);
    ui.clear();
    view.loginId = "user1";
    view.password = "pass1";
    ctrl.sbtnCheckClick();
    // The first message reports the check, and the second warns that re-registration failed even
    // though the check succeeded.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[1].kind, MessageKind::Warning);
    EXPECT_EQ(ui.messages()[1].text, "認証チェックが正常に終わりましたが、再登録に失敗しました");
    // The member type from the check stands although no row was stored.
    EXPECT_EQ(status().UserInfo.MemberType, 1);
    EXPECT_TRUE(registrations().isEmpty());
}

// A new member registers: one row on the server as typed, IDCHECK=1.
TEST_F(MemberRoad, ANonMemberRegisters)
{
    start(&session);
    FakeKaiinView view;
    TKaiinTourokuController wizard(kaiinContext(), view);
    wizard.Start(TKaiinPage::Login, QString(), QString());
    view.loginId = "user3";
    view.password = "pass3";
    wizard.btnIDCheckClick();
    ASSERT_EQ(view.page, TKaiinPage::Profile1) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(view.codeEditable);
    EXPECT_EQ(view.name, "高橋 三郎");
    view.customerCode = "654321";
    wizard.Next2Click();
    view.answers = {5, 1, 3, 2, true};
    wizard.btnTourokuClick();

    EXPECT_EQ(view.result, QDialog::Accepted) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(iniValue("SETTING", "IDCHECK"), "1");
    const QList<QStringList> rows = registrations();
    ASSERT_EQ(rows.size(), 1);
    // user3 has no customer code, so TOKUCD and TOKUNAME are empty and the typed 654321 goes to
    // ANS_TOKUCD. ANS_Q1 '5', ANS_Q6 '3' and ANS_Q12 '1' come from {5, 1, 3, 2, true}.
    EXPECT_EQ(rows[0], (QStringList{"10004", "0", "", "", "5", "3", "1", "654321", "20260304", "", "1.90"}));
    EXPECT_EQ(status().UserInfo.MemberType, 0);
    // Registration keeps type 0, stored as EC.
    EXPECT_EQ(userValue("MemberType"), "EC");
}

TEST_F(MemberRoad, AServerThatRefusesTheRowKeepsTheWizardOpen)
{
    startRefusingInserts(session);
    FakeKaiinView view;
    TKaiinTourokuController wizard(kaiinContext(), view);
    wizard.Start(TKaiinPage::Login, QString(), QString());
    view.loginId = "user1";
    view.password = "pass1";
    wizard.btnIDCheckClick();
    wizard.Next2Click();
    view.answers = {1, 1, 1, 1, true};
    wizard.btnTourokuClick();
    // The server's refusal text is shown unchanged, and the wizard stays on the question page.
    EXPECT_EQ(messageTexts(), QStringList{"ORA-01400: cannot insert NULL"});
    EXPECT_EQ(view.page, TKaiinPage::Profile2);
    EXPECT_FALSE(view.result.has_value());
    // Leaving now puts the unregistered user back.
    wizard.Cancel();
    EXPECT_EQ(status().UserInfo.MemberType, 2);
    EXPECT_EQ(userValue("MemberType"), "NOHAVE");
}

} // namespace
