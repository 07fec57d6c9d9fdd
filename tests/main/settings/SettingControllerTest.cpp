// The settings form's rules over a recording view, the data module and a
// recording server session.
#include "main/settings/SettingController.h"
#include "platform/AnsiQt.h"

#include "tests/main/settings/SettingsFixture.h"

#include <QDialog>

namespace {

using namespace settingstest;
using platform::MessageAnswer;
using platform::MessageKind;
using Field = TProfileBlock::Field;
using G = TSettingGroup;

// open starts the data module only if no test has done so, so a test can first add ini text or
// user values; the messages from FormShow are then cleared, leaving only those that the test's own
// steps cause.
class SettingController : public SettingsFixture {
protected:
    void open(TSettingPage page = TSettingPage::Profile)
    {
        if (!dm)
            start();
        ctrl = std::make_unique<TSettingController>(settingContext(), view);
        ctrl->FormShow(page);
        ui.clear();
    }

    FakeSettingView view;
    std::unique_ptr<TSettingController> ctrl;
};

// The short-code digits: 16 and below are refused, the button stays enabled.
struct KetaCase {
    const char *name;
    int typed;
    bool taken;
};

class KetaDigits : public SettingController, public ::testing::WithParamInterface<KetaCase> {};

// The value is set to 40 beforehand so that a refusal shows as an unchanged 40; a refused apply
// also keeps the group's apply enabled, shows one error and moves the focus to the digits field.
TEST_P(KetaDigits, BelowSeventeenAreRefused)
{
    open(TSettingPage::Initial);
    status().SetInfo.NaviTanKeta = 40;
    view.initial.Keta = GetParam().typed;
    ctrl->Changed(G::Keta);
    EXPECT_EQ(ctrl->sbtnKetaClick(), GetParam().taken);
    EXPECT_EQ(status().SetInfo.NaviTanKeta, GetParam().taken ? GetParam().typed : 40);
    EXPECT_EQ(view.apply[int(G::Keta)], !GetParam().taken);
    if (GetParam().taken) {
        EXPECT_TRUE(ui.messages().isEmpty());
    } else {
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(ui.messages()[0].text, "設定できる桁数は17以上です");
        EXPECT_EQ(view.focus, TSettingFocus::Keta);
    }
}

// 16 and 17 sit either side of the limit, and 74 is the value a reset gives.
INSTANTIATE_TEST_SUITE_P(Settings, KetaDigits,
                         ::testing::Values(KetaCase{"One", 1, false}, KetaCase{"Sixteen", 16, false},
                                           KetaCase{"Seventeen", 17, true}, KetaCase{"Most", 74, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The profile's customer code is six ASCII digits, checked on the text (a
// paste gets past the key filter).
struct CodeCase {
    // code is the customer code typed into the profile; taken says whether the apply must accept
    // it.
    const char *name;
    const char *code;
    bool taken;
};

class ProfileCode : public SettingController, public ::testing::WithParamInterface<CodeCase> {};

// A valid code stores the block, writes TOKUCD under USER and turns the apply off; a refused code
// applies none of the group, so even the valid company name never reaches TokuName.
TEST_P(ProfileCode, IsSixDigits)
{
    userValues({{"MemberType", "EC"}, {"LoginID", "user1"}});
    open();
    view.profile.TokuCd = QString::fromUtf8(GetParam().code);
    view.profile.TokuName = "有限会社テスト";
    view.profile.Koujou = "本社工場";
    ctrl->Changed(G::Profile);
    EXPECT_EQ(ctrl->sbtnApplyClick(), GetParam().taken);
    if (GetParam().taken) {
        EXPECT_EQ(status().UserInfo.ProfileBlock.text(Field::CustomerCode), GetParam().code);
        EXPECT_EQ(status().UserInfo.ProfileBlock.text(Field::Company), "有限会社テスト");
        EXPECT_EQ(iniValue("USER", "TOKUCD"), GetParam().code);
        EXPECT_FALSE(view.apply[int(G::Profile)]);
    } else {
        EXPECT_EQ(messageTexts(), QStringList{"お客様コードは数字6桁です"});
        EXPECT_EQ(view.focus, TSettingFocus::TokuCd);
        EXPECT_TRUE(status().UserInfo.TokuName.isEmpty());
        EXPECT_TRUE(view.apply[int(G::Profile)]);
    }
}

// The full-width case shows that only ASCII digits count, and the empty case that a missing code
// is refused like a short one.
INSTANTIATE_TEST_SUITE_P(Settings, ProfileCode,
                         ::testing::Values(CodeCase{"Five", "12345", false}, CodeCase{"Letter", "12a456", false},
                                           CodeCase{"FullWidth", "１２３４５６", false}, CodeCase{"Empty", "", false},
                                           CodeCase{"Six", "123456", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The manual proxy: an address without blanks, a port of 1 to 65535.
struct ProxyCase {
    // refusal is the one message expected; nullptr means the values are taken.
    const char *name;
    const char *address;
    const char *port;
    const char *refusal; // none: taken
};

class ManualProxy : public SettingController, public ::testing::WithParamInterface<ProxyCase> {};

// Ticking the box first puts the controller in manual mode; a taken address and port are stored
// trimmed and parsed, and a refusal leaves the data module untouched with the apply still enabled.
TEST_P(ManualProxy, AddressAndPortAreChecked)
{
    open(TSettingPage::Other);
    view.proxy = {true, GetParam().address, GetParam().port, "me", "secret"};
    ctrl->cbxUseProxyClick(true);
    const bool taken = ctrl->sbtnProxyClick();
    EXPECT_EQ(taken, GetParam().refusal == nullptr);
    if (taken) {
        EXPECT_TRUE(dm->UseProxy);
        EXPECT_EQ(dm->ProxyAddress, QString(GetParam().address).trimmed());
        EXPECT_EQ(dm->ProxyPort, QString(GetParam().port).toInt());
        EXPECT_EQ(dm->ProxyPassWord, "secret");
        EXPECT_EQ(messageTexts(), QStringList{"＊設定変更した値は、次回ブリクソ起動時に反映されます。"});
    } else {
        EXPECT_FALSE(dm->UseProxy);
        EXPECT_TRUE(dm->ProxyAddress.isEmpty());
        EXPECT_EQ(messageTexts(), QStringList{GetParam().refusal});
        EXPECT_TRUE(view.apply[int(G::Proxy)]);
    }
}

// Blanks around the address or port are trimmed away, but a blank inside the address is refused; 0
// and 65536 are refused and 65535 is taken.
INSTANTIATE_TEST_SUITE_P(
    Settings, ManualProxy,
    ::testing::Values(ProxyCase{"Good", "proxy.example.jp", "8080", nullptr},
                      ProxyCase{"Trimmed", "  proxy.example.jp ", " 3128 ", nullptr},
                      ProxyCase{"NoAddress", "  ", "8080", "アドレスが不正です"},
                      ProxyCase{"Blank", "proxy example", "8080", "アドレスが不正です"},
                      ProxyCase{"NoPort", "proxy.example.jp", "", "ポート値が不正です"},
                      ProxyCase{"PortZero", "proxy.example.jp", "0", "ポート値が不正です"},
                      ProxyCase{"PortTooHigh", "proxy.example.jp", "65536", "ポート値が不正です"},
                      ProxyCase{"HighestPort", "proxy.example.jp", "65535", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// Proxy settings written before opening are shown editable; unticking makes the fields read-only
// and enables the apply, which then clears the address, the user name and the port, which becomes
// 0.
TEST_F(SettingController, UntickingTheManualProxyClearsIt)
{
    brixowIni += "UseProxy=1\r\nProxyAddress=old.example.jp\r\nProxyPort=8080\r\nProxyUserName=me\r\n";
    open(TSettingPage::Other);
    EXPECT_EQ(view.proxy.Address, "old.example.jp");
    EXPECT_EQ(view.proxy.Port, "8080");
    EXPECT_FALSE(view.proxyReadOnly);
    view.proxy.UseProxy = false;
    ctrl->cbxUseProxyClick(false);
    EXPECT_TRUE(view.proxyReadOnly);
    EXPECT_TRUE(view.apply[int(G::Proxy)]);
    EXPECT_TRUE(ctrl->sbtnProxyClick());
    EXPECT_FALSE(dm->UseProxy);
    EXPECT_TRUE(dm->ProxyAddress.isEmpty());
    EXPECT_EQ(dm->ProxyPort, 0);
    EXPECT_TRUE(dm->ProxyUserName.isEmpty());
}

// With the manual proxy off, the system's host and port fill the fields read-only, the stored user
// name still shows, and nothing counts as changed.
TEST_F(SettingController, TheSystemProxyIsShownReadOnlyWhileTheManualOneIsOff)
{
    systemProxyHost = "sys.example.jp";
    systemProxyPort = 3128;
    brixowIni += "ProxyUserName=me\r\n";
    open(TSettingPage::Other);
    EXPECT_FALSE(view.proxy.UseProxy);
    EXPECT_EQ(view.proxy.Address, "sys.example.jp");
    EXPECT_EQ(view.proxy.Port, "3128");
    EXPECT_EQ(view.proxy.UserName, "me");
    EXPECT_TRUE(view.proxyReadOnly);
    EXPECT_FALSE(view.apply[int(G::Proxy)]);
}

// The tick greys out the two online checks at once, but dm->OFFLine changes only when the group is
// applied, and that apply rebuilds the top window's caption once.
TEST_F(SettingController, OfflineDisablesTheTwoChecksAndTheApplyRebuildsTheCaption)
{
    open(TSettingPage::Initial);
    EXPECT_TRUE(view.switchChecksEnabled);
    view.initial.OffLine = true;
    ctrl->cbxOFFLineClick(true);
    EXPECT_FALSE(view.switchChecksEnabled);
    EXPECT_TRUE(view.apply[int(G::Etc)]);
    EXPECT_FALSE(dm->OFFLine); // not before the apply
    ctrl->sbtnEtcClick();
    EXPECT_TRUE(dm->OFFLine);
    EXPECT_EQ(top.captions, 1);
    EXPECT_FALSE(view.apply[int(G::Etc)]);
    view.initial.OffLine = false;
    ctrl->cbxOFFLineClick(false);
    EXPECT_TRUE(view.switchChecksEnabled);
}

// An offline start shows the box ticked and the two checks already disabled.
TEST_F(SettingController, AStartInOfflineModeShowsTheChecksDisabled)
{
    brixowIni += "OFFLine=1\r\n";
    open(TSettingPage::Initial);
    EXPECT_TRUE(view.initial.OffLine);
    EXPECT_FALSE(view.switchChecksEnabled);
}

// Cancel leaves every value as it was; Ok confirms, and the same question is asked both times.
TEST_F(SettingController, ResetGivesTheDefaultsAfterTheQuestion)
{
    brixowIni += "VerCheck=0\r\n";
    open(TSettingPage::Initial);
    // The aggregate fills SetInfo in member order, starting with the digit count 30 and the maker
    // name.
    status().SetInfo = {30, "株式会社サンプル", "検", "設", "製", 5, 7};
    dm->OnlineCheck = false;
    ui.queueAnswer(MessageAnswer::Cancel);
    ctrl->btnResetClick();
    EXPECT_EQ(status().SetInfo.NaviTanKeta, 30);

    // A pending digit change is made first, to show that the reset also turns off its apply
    // button.
    view.initial.Keta = 50;
    ctrl->Changed(G::Keta);
    ui.queueAnswer(MessageAnswer::Ok);
    ctrl->btnResetClick();
    EXPECT_EQ(messageTexts(), (QStringList{"初期値にリセットします。よろしいですか？",
                                           "初期値にリセットします。よろしいですか？"}));
    const TBrixoSetInfo &set = status().SetInfo;
    EXPECT_EQ(set.NaviTanKeta, 74);
    EXPECT_EQ(set.OrunOpenNum, 3);
    EXPECT_EQ(set.PeltOpenNum, 3);
    EXPECT_EQ(set.MakerName, "株式会社ノヴァリ");
    EXPECT_TRUE(set.Kenzu.isEmpty());
    EXPECT_TRUE(dm->VerCheck);
    EXPECT_TRUE(dm->OnlineCheck);
    // The view is refilled from the reset values, not just the stored settings.
    EXPECT_EQ(view.initial.Keta, 74);
    EXPECT_EQ(view.initial.OpenOrun, 3);
    EXPECT_EQ(view.initial.OpenPelt, 3);
    // The default maker name shows as an empty field.
    EXPECT_TRUE(view.initial.Company.isEmpty());
    EXPECT_FALSE(view.apply[int(G::Keta)]);
}

// Three groups with changes: three questions in the fixed order; No keeps
// the old values, Yes applies.
TEST_F(SettingController, ClosingAsksForEachChangedGroupInOrder)
{
    // The groups are changed in the order proxy, open limits, digits, but the questions come in
    // the fixed order digits, open limits, proxy, so the answers are queued in that order.
    open(TSettingPage::Initial);
    view.proxy = {true, "proxy.example.jp", "8080", "", ""};
    ctrl->Changed(G::Proxy);
    view.initial.OpenOrun = 5;
    view.initial.OpenPelt = 6;
    ctrl->Changed(G::OpenSet);
    view.initial.Keta = 30;
    ctrl->Changed(G::Keta);
    ui.queueAnswer(MessageAnswer::No);  // short code
    ui.queueAnswer(MessageAnswer::Yes); // open limits
    ui.queueAnswer(MessageAnswer::No);  // proxy

    EXPECT_TRUE(ctrl->btnCloseClick());
    EXPECT_EQ(messageTexts(),
              (QStringList{"「部品保存時の設定」の更新を保存しますか？",
                           "「部品設計、ブラクソの同時オープン制限数の設定」の更新を保存しますか？",
                           "「その他設定」タグの「プロキシサーバー」設定の更新を保存しますか？"}));
    for (const auto &m : ui.messages())
        EXPECT_EQ(m.buttons, platform::MessageButtons::YesNo);
    // The digit count keeps its default of 74 because its question was answered No, the limits
    // take 5 and 6, and the proxy stays off.
    EXPECT_EQ(status().SetInfo.NaviTanKeta, 74);
    EXPECT_EQ(status().SetInfo.OrunOpenNum, 5);
    EXPECT_EQ(status().SetInfo.PeltOpenNum, 6);
    EXPECT_FALSE(dm->UseProxy);
    EXPECT_EQ(view.closed, 1);
}

// A Yes that leads to a refused apply stops the close, switches the view to the page holding the
// group and leaves that group's apply enabled.
TEST_F(SettingController, ARefusedApplyWhileClosingKeepsTheDialogOnItsPage)
{
    open(TSettingPage::Other);
    view.initial.Keta = 16;
    ctrl->Changed(G::Keta);
    ui.queueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(ctrl->btnCloseClick());
    EXPECT_EQ(view.closed, 0);
    EXPECT_EQ(view.page, TSettingPage::Initial);
    EXPECT_EQ(messageTexts(),
              (QStringList{"「部品保存時の設定」の更新を保存しますか？", "設定できる桁数は17以上です"}));
    EXPECT_TRUE(ctrl->ApplyEnabled(G::Keta));
}

// Loading fills every control without enabling any apply button; the PDF viewer box is stored at
// once with no apply, and the page does not change.
TEST_F(SettingController, LoadingEnablesNoApplyButtonAndThePdfViewerAppliesAtOnce)
{
    brixowIni += "OpenPDFViewer=1\r\n";
    open(TSettingPage::Version);
    for (bool enabled : view.apply)
        EXPECT_FALSE(enabled);
    EXPECT_TRUE(view.openPdfViewer);
    ctrl->cbxOpenPDFViewerClick(false);
    EXPECT_FALSE(dm->OpenPDFViewer);
    EXPECT_EQ(view.page, TSettingPage::Version);
    EXPECT_EQ(view.version.Version, "1.90");
    EXPECT_FALSE(view.version.ExeVersion.isEmpty());
    EXPECT_EQ(view.version.DeskName, "ブリクソサポートデスク");
    // Nothing to save: the close asks nothing.
    EXPECT_TRUE(ctrl->btnCloseClick());
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The history file is written in the ANSI encoding and is expected on the version page decoded,
// line ends included.
TEST_F(SettingController, TheVersionPageShowsTheChangeHistory)
{
    testsupport::writeFile(options.ProgramFolder + "/改変履歴.txt", platform::ansi::fromUnicode("2.00  追加\r\n"));
    open(TSettingPage::Version);
    EXPECT_EQ(view.version.History, "2.00  追加\r\n");
}

// The drawing-frame apply copies the view's names into SetInfo; WriteUserIni then puts them under
// the BrixoSetInfo section.
TEST_F(SettingController, TheDrawingFrameAndTheLimitsGoIntoTheSetUp)
{
    open(TSettingPage::Initial);
    view.initial.Company = "株式会社サンプル";
    view.initial.Kenzu = "検図";
    view.initial.Sekkei = "設計";
    view.initial.Seizu = "製図";
    ctrl->sbtnZumenClick();
    EXPECT_EQ(status().SetInfo.MakerName, "株式会社サンプル");
    EXPECT_EQ(status().SetInfo.Seizu, "製図");
    status().WriteUserIni();
    EXPECT_EQ(iniValue("BrixoSetInfo", "Kenzu"), "検図");
}

// The member state on the profile page.
struct MemberCase {
    // registryType and zorId are the stored user values; the remaining fields are what the profile
    // page is expected to show for them.
    const char *name;
    const char *registryType;
    const char *zorId;
    const char *status;
    bool red;
    bool touroku;
    bool panel;
    bool readOnly;
    bool codeEditable;
    TSettingFocus focus;
};

class MemberState : public SettingController, public ::testing::WithParamInterface<MemberCase> {};

// The check panel's flag also decides the link and question visibility, and the login ID shows
// only with the panel; the stored code shows for every member type.
TEST_P(MemberState, ShowsTheMemberType)
{
    const MemberCase &c = GetParam();
    userValues({{"MemberType", c.registryType}, {"ZORID", c.zorId}, {"LoginID", "user1"}});
    brixowIni += "[USER]\r\nTOKUCD=123456\r\n";
    open();
    EXPECT_EQ(view.member.Status, c.status);
    EXPECT_EQ(view.member.StatusRed, c.red);
    EXPECT_EQ(view.member.TourokuVisible, c.touroku);
    EXPECT_EQ(view.member.CheckPanelVisible, c.panel);
    EXPECT_EQ(view.member.LinkVisible, c.panel);
    EXPECT_EQ(view.member.Q12Visible, c.panel);
    EXPECT_EQ(view.member.FieldsReadOnly, c.readOnly);
    EXPECT_EQ(view.member.TokuCdEditable, c.codeEditable);
    EXPECT_EQ(view.focus, c.focus);
    EXPECT_EQ(view.profile.TokuCd, "123456");
    EXPECT_EQ(view.loginId, c.panel ? "user1" : "");
}

// An EC member may edit the code, a ZOR member may not, and an unregistered user gets a red
// status, the register button, editable fields and the focus on that button.
INSTANTIATE_TEST_SUITE_P(
    Settings, MemberState,
    ::testing::Values(MemberCase{"EcService", "EC", "", "ECサービスメンバーで登録済みです。", false, false, true, true,
                                 true, TSettingFocus::LoginID},
                      MemberCase{"OnlineOrdering", "ZOR", "10001", "ZOR会員で登録済みです。", false, false, true,
                                 true, false, TSettingFocus::LoginID},
                      MemberCase{"NotRegistered", "NOHAVE", "", "ブリクソクラブ会員　未登録です。", true, true, false,
                                 false, true, TSettingFocus::Touroku}),
    [](const auto &info) { return std::string(info.param.name); });

// The link opens the URL_MYPAGE address read from the browser ini.
TEST_F(SettingController, TheMemberPageOpensFromTheLink)
{
    browserIni = "[URLS]\r\nURL_MYPAGE=https://example.jp/mypage/\r\n";
    open();
    ctrl->lbLinkClick();
    EXPECT_EQ(opened, QStringList{"https://example.jp/mypage/"});
}

// The login check's refusals, without a server request.
struct RefusalCase {
    // focus is where the refusal must leave the focus; nullopt means it is not moved.
    const char *name;
    const char *id;
    const char *password;
    bool offline;
    const char *message;
    std::optional<TSettingFocus> focus;
};

class LoginRefusal : public SettingController, public ::testing::WithParamInterface<RefusalCase> {};

// The focus is cleared first so the test can tell whether the refusal set it; an ID of blanks
// counts as missing, and after every refusal no request was sent, the check button is enabled
// again and the busy depth is back to 0.
TEST_P(LoginRefusal, IsToldAndAsksNothingOfTheServer)
{
    if (GetParam().offline)
        brixowIni += "OFFLine=1\r\n";
    userValues({{"MemberType", "EC"}});
    open();
    view.loginId = GetParam().id;
    view.password = GetParam().password;
    view.focus.reset();
    ctrl->sbtnCheckClick();
    EXPECT_EQ(messageTexts(), QStringList{GetParam().message});
    EXPECT_EQ(view.focus, GetParam().focus);
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_TRUE(view.checkEnabled);
    EXPECT_EQ(ui.busyDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LoginRefusal,
    ::testing::Values(RefusalCase{"NoId", "  ", "pw", false, "IDを入力してください", TSettingFocus::LoginID},
                      RefusalCase{"NoPassword", "user1", " ", false, "パスワードを入力してください", TSettingFocus::PW},
                      RefusalCase{"Offline", "user1", "pw", true, "認証チェックで、インターネットに接続できませんでした",
                                  std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The ID is typed with blanks and the server's code has a trailing blank; both are trimmed, the
// unticked question is stored as "0", the old factory name is cleared and the fourth request
// inserts the user's row.
TEST_F(SettingController, AGoodCheckFillsTheProfileAndSendsTheUsersRow)
{
    userValues({{"MemberType", "EC"}});
    open();
    view.loginId = " user1 ";
    view.password = "pass1";
    view.q12 = false;
    view.profile.Koujou = "古い工場";
    answerGoodCheck(sql, "C00001 ", true);
    ctrl->sbtnCheckClick();

    EXPECT_EQ(messageTexts(), QStringList{"認証チェックが正常に終わりました。"});
    EXPECT_EQ(status().UserInfo.MemberType, 1);
    EXPECT_TRUE(status().UserInfo.AutoLogin);
    EXPECT_EQ(status().AnsQ12, "0");
    EXPECT_EQ(view.profile.TokuCd, "C00001");
    EXPECT_EQ(view.profile.TokuName, "株式会社サンプル機械");
    EXPECT_EQ(view.profile.Tantou, "山田 太郎");
    EXPECT_TRUE(view.profile.Koujou.isEmpty());
    EXPECT_EQ(view.userCode, "(10001)");
    EXPECT_EQ(view.member.Status, "ZOR会員で登録済みです。");
    EXPECT_FALSE(view.apply[int(G::Profile)]);
    ASSERT_EQ(sql.requests.size(), 4u);
    const QString insert = sql.requests[3].join("");
    EXPECT_TRUE(insert.startsWith("INSERT INTO BRIXO_USERREG_TBL")) << insert.toStdString();
    EXPECT_TRUE(insert.contains("'0', '000000'")) << insert.toStdString(); // ANS_Q12, ANS_TOKUCD
    EXPECT_EQ(userValue("LoginID"), "user1");
}

// With inserts refused, the server's message is shown first and then a warning, while the member
// type and the status stay as they were.
TEST_F(SettingController, AFailedInsertAfterAGoodCheckWarns)
{
    userValues({{"MemberType", "EC"}});
    startRefusingInserts(sql);
    open();
    view.loginId = "user1";
    view.password = "pass1";
    answerGoodCheck(sql, "C00001", false);
    ctrl->sbtnCheckClick();
    // The server's message, then the warning; the check itself stands.
    EXPECT_EQ(messageTexts(), (QStringList{"ORA-01400: cannot insert NULL",
                                           "認証チェックが正常に終わりましたが、再登録に失敗しました"}));
    EXPECT_EQ(ui.messages().last().kind, MessageKind::Warning);
    EXPECT_EQ(status().UserInfo.MemberType, 0);
    EXPECT_EQ(view.member.Status, "ECサービスメンバーで登録済みです。");
}

} // namespace
