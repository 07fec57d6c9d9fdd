// The registration wizard's rules over a recording view, the data module
// and a recording server session.
#include "main/settings/KaiinTourokuController.h"
#include "shared/status/ProfileText.h"

#include "tests/main/settings/SettingsFixture.h"

namespace {

using namespace settingstest;
using platform::MessageAnswer;
using platform::MessageKind;
using Field = TProfileBlock::Field;

class KaiinController : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        userValues({{"MemberType", "NOHAVE"}, {"LoginID", "old"}, {"CST_NO", "99"}});
    }

    // Tests that call start() themselves before open(), as the registration-cancel test does, skip
    // both the [USER] section and a second start through the dm guard.
    void open(TKaiinPage page = TKaiinPage::Login)
    {
        if (!dm) {
            // This TOKUCD gives the restore test a BrixoW.ini [USER] value to find unchanged after
            // the wizard is left.
            brixowIni += "[USER]\r\nTOKUCD=111111\r\n";
            start();
        }
        // TantouName is set and written before the controller starts, so the restore and clear
        // tests have a known previous contact name to compare against.
        status().UserInfo.TantouName = "前の担当";
        status().WriteUserIni();
        ctrl = std::make_unique<TKaiinTourokuController>(kaiinContext(), view);
        // Start receives the opening page and the stored login and password, which the first test
        // sees copied into the view.
        ctrl->Start(page, "stored", "secret");
        // Clearing the recorded UI here keeps start-up messages out of every test's assertions.
        ui.clear();
    }
    // A good check of user1 on page 1, with or without a customer code.
    void check(const QString &customerCode = "C00001")
    {
        view.loginId = " user1 ";
        view.password = "pass1";
        // The recording session is primed with a successful account lookup for the given customer
        // code; an empty code models an account without one.
        answerGoodCheck(sql, customerCode, true);
        ctrl->btnIDCheckClick();
        // Clearing both the UI record and the sent requests means each test only sees what happens
        // after the check.
        ui.clear();
        sql.requests.clear();
    }
    // The fields are the answers to questions 1, 2, 6 and 7 and a flag that becomes ANS_Q12; for
    // example {3, 2, 1, 4, true} is sent as ANS_Q1 '3', ANS_Q2 '2', ANS_Q6 '1', ANS_Q7 '4' and
    // ANS_Q12 '1'.
    void answerAll() { view.answers = {3, 2, 1, 4, true}; }

    FakeKaiinView view;
    std::unique_ptr<TKaiinTourokuController> ctrl;
};

TEST_F(KaiinController, StartsOnTheCallersPageWithTheStoredLogin)
{
    // Opening on the offline page shows the stored login but keeps Next disabled, since no check
    // has been made.
    open(TKaiinPage::Offline);
    EXPECT_EQ(view.page, TKaiinPage::Offline);
    EXPECT_EQ(view.loginId, "stored");
    EXPECT_EQ(view.password, "secret");
    EXPECT_FALSE(view.nextEnabled);
    ctrl->FaxFormClick();
    // The fax form is a PDF opened from the pdf folder under the program folder.
    EXPECT_EQ(opened, QStringList{options.ProgramFolder + "/pdf/ブリクソクラブ会員登録用紙.pdf"});
    ctrl->Cancel();
    EXPECT_EQ(view.result, QDialog::Rejected);
}

// A good check moves to page 2 with the account's profile.
TEST_F(KaiinController, AGoodCheckShowsTheProfile)
{
    open();
    // The trailing space in the customer code is trimmed before display, as the login's spaces are
    // trimmed before it is stored as "user1".
    check("C00001 ");
    EXPECT_EQ(view.page, TKaiinPage::Profile1);
    EXPECT_EQ(view.customerCode, "C00001");
    // The code comes from the account, so the user may not edit it.
    EXPECT_FALSE(view.codeEditable);
    EXPECT_EQ(view.name, "山田 太郎");
    EXPECT_EQ(view.department, "設計部");
    EXPECT_TRUE(view.nextEnabled);
    EXPECT_TRUE(view.checkEnabled);
    EXPECT_TRUE(view.laterEnabled);
    EXPECT_TRUE(status().UserInfo.AutoLogin);
    // A depth of zero means every busy indicator begun during the check was ended.
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(KaiinController, AFailedCheckStaysOnTheLoginPage)
{
    open();
    view.loginId = "user1";
    view.password = "wrong";
    ctrl->btnIDCheckClick(); // the recording session finds no account
    EXPECT_EQ(messageTexts(), QStringList{"認証に失敗しました。ＩＤ、パスワードを再度ご確認ください。"});
    EXPECT_EQ(view.page, TKaiinPage::Login);
    EXPECT_FALSE(view.nextEnabled);
    EXPECT_TRUE(view.checkEnabled);
    EXPECT_TRUE(view.laterEnabled);
    // Without a good check, Next on the login page does not advance.
    ctrl->Next1Click();
    EXPECT_EQ(view.page, TKaiinPage::Login);
}

// The questions are checked in the order 6, 1, 2, 7.
struct AnswerCase {
    // Used only to name the instantiated test.
    const char *name;
    // The answers given, in the field order used by answerAll.
    TKaiinAnswers answers;
    const char *warning; // none: registered
};

class QuestionOrder : public KaiinController, public ::testing::WithParamInterface<AnswerCase> {};

// The wizard is run to the question page, one case's answers are set and registration is
// attempted.
TEST_P(QuestionOrder, TheFirstUnansweredIsAsked)
{
    open();
    check();
    ctrl->Next2Click();
    view.answers = GetParam().answers;
    ctrl->btnTourokuClick();
    // A warning case must stop before the server: one warning, no request and no dialog result.
    if (GetParam().warning) {
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].kind, MessageKind::Warning);
        EXPECT_EQ(ui.messages()[0].text, GetParam().warning);
        EXPECT_TRUE(sql.requests.empty());
        EXPECT_FALSE(view.result.has_value());
    } else {
        EXPECT_EQ(sql.requests.size(), 1u);
        EXPECT_EQ(view.result, QDialog::Accepted);
    }
}

// Each case answers one more question in the checked order, so the warning names the next question
// due. The All case sets the last flag to false and still registers, so that flag is not required.
INSTANTIATE_TEST_SUITE_P(
    Wizard, QuestionOrder,
    ::testing::Values(
        AnswerCase{"Nothing", {0, 0, 0, 0, true}, "「御社の主な業種は次のうちどれですか？」にお答えください"},
        AnswerCase{"OnlySix", {0, 0, 2, 0, true}, "「御社の主な担当業務は次のうちどれですか？」にお答えください"},
        AnswerCase{"SixAndOne", {7, 0, 2, 0, true}, "「ブリクソをご利用になるＰＣ環境は次のうちどれですか？」にお答えください"},
        AnswerCase{"AllButSeven", {7, 1, 2, 0, true}, "「セミナー開催をご希望されますか？」にお答えください"},
        AnswerCase{"All", {7, 1, 2, 3, false}, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KaiinController, ARegistrationSendsOneRowAndSetsIdCheck)
{
    open();
    check();
    ctrl->Next2Click();
    EXPECT_EQ(view.page, TKaiinPage::Profile2);
    // A code typed into the read-only field is not the user's to send.
    view.customerCode = "999999";
    view.answers = {3, 2, 1, 4, false};
    ctrl->btnTourokuClick();

    ASSERT_EQ(sql.requests.size(), 1u);
    // CST_CD '10001', MEMBER_TYPE '1' and MC '01' come from the checked account, TOKUCD is the
    // account's code rather than the typed 999999, and ANS_TOKUCD stays empty because nothing was
    // typed. The answers {3, 2, 1, 4, false} appear as ANS_Q1 '3', ANS_Q2 '2', ANS_Q6 '1', ANS_Q7
    // '4' and ANS_Q12 '0'.
    EXPECT_EQ(sql.requests[0],
              QStringList{"INSERT INTO BRIXO_USERREG_TBL (CST_CD, MEMBER_TYPE, MC, TOKUCD, TOKUNAME, BUSHONAME, "
                          "USERNAME, TEL, FAX, EMAIL, ANS_KENGEN, ANS_Q1, ANS_Q2, ANS_Q3, ANS_Q4, ANS_Q5, ANS_Q6, "
                          "ANS_Q7, ANS_Q8, ANS_Q9, ANS_Q10, ANS_Q11, ANS_Q12, ANS_TOKUCD, TOUROKUDAY, BRIXO_ID, "
                          "REGVER) VALUES ('10001', '1', '01', 'C00001', '株式会社サンプル機械', '設計部', "
                          "'山田 太郎', '03-1234-5678', '03-1234-5679', 'yamada@example.jp', '0', '3', '2', '0', "
                          "'0', '0', '1', '4', '0', '0', '0', '0', '0', '', '20260304', '', '1.90')"});
    EXPECT_EQ(iniValue("SETTING", "IDCHECK"), "1");
    EXPECT_EQ(messageTexts(), QStringList{"登録完了しました\r\nご登録ありがとうございました"});
    EXPECT_EQ(view.result, QDialog::Accepted);
    EXPECT_TRUE(view.registerEnabled);
    // The new account stays.
    EXPECT_EQ(userValue("LoginID"), "user1");
    // This member type matches the MEMBER_TYPE '1' that was sent.
    EXPECT_EQ(status().UserInfo.MemberType, 1);
}

// An account without a customer code: the code may be typed, six digits or
// none, and goes into ANS_TOKUCD only.
TEST_F(KaiinController, ATypedCustomerCodeIsSixDigitsAndSentApart)
{
    open();
    check(QString());
    EXPECT_TRUE(view.codeEditable);
    // A code with a letter is refused and keeps the wizard on the first profile page with focus on
    // the code field.
    view.customerCode = "12a";
    ctrl->Next2Click();
    EXPECT_EQ(messageTexts(), QStringList{"お客様コードは数字6桁です"});
    EXPECT_EQ(view.page, TKaiinPage::Profile1);
    EXPECT_EQ(view.focus, TKaiinFocus::TokuCd);
    // Spaces around six digits are trimmed, and the code is accepted.
    view.customerCode = " 654321 ";
    ctrl->Next2Click();
    EXPECT_EQ(view.page, TKaiinPage::Profile2);
    answerAll();
    ctrl->btnTourokuClick();
    ASSERT_EQ(sql.requests.size(), 1u);
    // The typed 654321 follows ANS_Q12 '1' as ANS_TOKUCD.
    EXPECT_TRUE(sql.requests[0][0].contains("'yamada@example.jp', '0', '3', '2', '0', '0', '0', '1', '4', '0', '0', "
                                            "'0', '0', '1', '654321', '20260304'"))
        << sql.requests[0][0].toStdString();
    // The TOKUCD column stays empty because the account had no code.
    EXPECT_TRUE(sql.requests[0][0].contains("VALUES ('10001', '1', '01', '', "));
}

TEST_F(KaiinController, AServerErrorStaysOnThePageOfTheQuestions)
{
    open();
    check();
    ctrl->Next2Click();
    answerAll();
    // The server's error text is shown to the user exactly as received.
    sql.failure = "ORA-12541: TNS:no listener";
    ctrl->btnTourokuClick();
    EXPECT_EQ(messageTexts(), QStringList{"ORA-12541: TNS:no listener"});
    EXPECT_EQ(view.page, TKaiinPage::Profile2);
    EXPECT_FALSE(view.result.has_value());
    // The register button is enabled again, so the user can retry after the failure.
    EXPECT_TRUE(view.registerEnabled);
    EXPECT_EQ(iniValue("SETTING", "IDCHECK"), "<none>");
    EXPECT_EQ(ui.busyDepth(), 0);
}

// Leaving after a good check puts the user back as the wizard found it:
// status, registry and BrixoW.ini [USER].
TEST_F(KaiinController, CancelAfterAGoodCheckRestoresTheUser)
{
    open();
    check();
    EXPECT_EQ(userValue("LoginID"), "user1");
    EXPECT_EQ(userValue("MemberType"), "ZOR");
    ctrl->BackClick();
    ctrl->LaterClick();
    EXPECT_EQ(view.result, QDialog::Rejected);
    // The restored NOHAVE value pairs with member type 2 in the status.
    EXPECT_EQ(status().UserInfo.MemberType, 2);
    EXPECT_EQ(status().UserInfo.LoginID, "old");
    EXPECT_EQ(status().UserInfo.TantouName, "前の担当");
    EXPECT_EQ(userValue("LoginID"), "old");
    EXPECT_EQ(userValue("MemberType"), "NOHAVE");
    EXPECT_EQ(userValue("CST_NO"), "99");
    EXPECT_EQ(iniValue("USER", "TOKUCD"), "111111");
    EXPECT_EQ(iniValue("SETTING", "IDCHECK"), "<none>");
}

TEST_F(KaiinController, CancelWithoutACheckWritesNothing)
{
    open();
    const QByteArray before = testsupport::readFile(options.UserFolder + "/BrixoW.ini");
    ctrl->Cancel();
    EXPECT_EQ(view.result, QDialog::Rejected);
    // Cancelling before any check leaves BrixoW.ini byte for byte as it was.
    EXPECT_EQ(testsupport::readFile(options.UserFolder + "/BrixoW.ini"), before);
}

TEST_F(KaiinController, CancellingTheRegistrationClearsTheStoredUser)
{
    // Starts from a stored ZOR member, so that clearing is visible against real values; open()
    // then skips its own start.
    userValues({{"MemberType", "ZOR"}, {"ZORID", "10001"}, {"LoginID", "user1"}, {"MC", "01"}, {"CST_NO", "10001"}});
    start();
    open();
    check();
    ctrl->Next2Click();
    // Answering No leaves the dialog open and keeps the member type the check set.
    ui.queueAnswer(MessageAnswer::No);
    ctrl->CancelRegistrationClick();
    EXPECT_FALSE(view.result.has_value());
    EXPECT_EQ(status().UserInfo.MemberType, 1);

    ui.queueAnswer(MessageAnswer::Yes);
    ctrl->CancelRegistrationClick();
    // Message 0 is the question answered No; message 1 is the Yes/No warning answered Yes.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[1].kind, MessageKind::Warning);
    EXPECT_EQ(ui.messages()[1].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(view.result, QDialog::Rejected);
    const TNowUserInfo &user = status().UserInfo;
    EXPECT_EQ(user.MemberType, 2);
    EXPECT_TRUE(user.LoginID.isEmpty());
    EXPECT_TRUE(user.LoginPW.isEmpty());
    EXPECT_TRUE(user.ZORID.isEmpty());
    EXPECT_TRUE(user.CST_NO.isEmpty());
    EXPECT_TRUE(user.TantouName.isEmpty());
    EXPECT_TRUE(user.ProfileBlock.text(Field::Company).isEmpty());
    EXPECT_EQ(userValue("MemberType"), "NOHAVE");
    EXPECT_EQ(userValue("LoginID"), "");
    EXPECT_EQ(userValue("MC"), "");
    // TantouName is stored scrambled, so it is read back through LoadScrambledText before being
    // tested for emptiness.
    EXPECT_TRUE(LoadScrambledText(iniValue("USER", "TantouName")).isEmpty());
    // What was cleared stays cleared when the dialog then closes.
    ctrl->Cancel();
    EXPECT_EQ(userValue("MemberType"), "NOHAVE");
}

// The login page's refusals ask nothing of the server.
struct KaiinRefusalCase {
    const char *name;
    const char *id;
    const char *password;
    bool offline;
    const char *message;
};

class KaiinRefusal : public KaiinController, public ::testing::WithParamInterface<KaiinRefusalCase> {};

TEST_P(KaiinRefusal, IsTold)
{
    // The flag must be in the ini before open() starts the module that reads it.
    if (GetParam().offline)
        brixowIni += "OFFLine=1\r\n";
    open();
    view.loginId = GetParam().id;
    view.password = GetParam().password;
    ctrl->btnIDCheckClick();
    EXPECT_EQ(messageTexts(), QStringList{GetParam().message});
    // No request reached the session, so each refusal happens before any server call.
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_EQ(view.page, TKaiinPage::Login);
    // After a refusal the check button stays usable, so the user can correct the input and retry.
    EXPECT_TRUE(view.checkEnabled);
}

INSTANTIATE_TEST_SUITE_P(Wizard, KaiinRefusal,
                         ::testing::Values(KaiinRefusalCase{"NoId", "", "pw", false, "IDを入力してください"},
                                           KaiinRefusalCase{"NoPassword", "user1", "  ", false,
                                                            "パスワードを入力してください"},
                                           KaiinRefusalCase{"Offline", "user1", "pw", true,
                                                            "認証チェックで、インターネットに接続できませんでした"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(KaiinController, TheHelpsOpenTheirPagesAndDocuments)
{
    // The [URLS] and [PDF] entries supply the targets the help buttons open.
    browserIni = "[URLS]\r\nURL_PW_FIND=https://example.jp/pw\r\nID_MES2=desk 03-0000-0000\r\n"
                 "[PDF]\r\nFINDTOKUCD_PDF=code.pdf\r\n";
    open();
    ctrl->ForgotPasswordClick();
    ctrl->GetIdClick();
    ctrl->OverviewPdfClick();
    ctrl->FindCustomerCodeClick();
    ctrl->FirstCustomerClick();
    const QString pdf = options.ProgramFolder + "/pdf/";
    // Each click adds one entry, in click order: configured URLs and PDFs, fixed maker pages, and
    // a fixed PDF from the program folder.
    EXPECT_EQ(opened, (QStringList{"https://example.jp/pw",
                                   settings::makerUrl("/zor/login/regist/index.jsp"),
                                   pdf + "Web接続状況別の利用可否.pdf", pdf + "code.pdf",
                                   settings::makerUrl("/torihiki/index.html")}));
    ctrl->ForgotIdClick();
    // Forgot ID opens nothing; it shows a message that embeds the configured ID_MES2 text between
    // two fixed lines.
    EXPECT_EQ(messageTexts(),
              QStringList{"ログインIDがおわかりにならない場合は、恐れ入りますがこちらまでお電話にてお問合せ下さい。\r\n"
                          "desk 03-0000-0000\r\n"
                          "（お問合せ受付時間 9:00～12:00　13:00～18:00　日曜・年末年始を除く）"});
}

} // namespace
