/*
 * Drives the special-order request list controller through the ListFixture's fakes: queued login
 * results, queued SQL record sets and binary reads, a recording request dialog, file pickers,
 * message boxes and started programs. Each test queues the server answers in the order the
 * controller will use them, calls one handler such as FormActivate or a button click, then checks
 * the SQL text sent, the view state, the dialog calls and the log. A bare list() shows the list,
 * and ctrl.reset() drops the controller so the next list() shows a new one. The fixture's clock
 * reads 2026/03/15 10:20:30, as the log stamps and default days show.
 */
#include "tests/main/special/KikakugaiFixture.h"

#include "platform/AnsiQt.h"
#include "shared/records/BrixoNVF.h"
#include "shared/status/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace kikakugaitest;
using kikakugai::SearchFields;
using platform::MessageAnswer;
using F = TProfileBlock::Field;

// An empty subclass that only names the suite; all state and helpers come from ListFixture.
class KikakugaiList : public ListFixture {};

// Activation: the automatic login, a search, then the request dialog for a
// part handed over by the design screen.
TEST_F(KikakugaiList, AHandedOverPartOpensANewRequestAtActivation)
{
    // The part the design screen hands over; its user name reaches the dialog as partUserName.
    brixo::TOrunParts part;
    part.sinacd.setText(QStringLiteral("SFA-S45C-D20-L900"));
    part.USER_SINANM.setText(QStringLiteral("軸"));
    list().TakeRequest(QStringLiteral("SFA-S45C-D20-L900"), QStringLiteral("ストレートシャフト"), &part);
    // Marks the handed-over part to be opened as a new request at the next activation.
    list().SetNewRequest(true);
    // Answers are used in queue order: the login result first, then the record set of the search
    // that follows it.
    account.answers.push_back(loggedIn());
    sql.answers.push_back({records(SearchFields(), {request("2603-0001", "1", "11")})});
    list().FormActivate();

    EXPECT_EQ(account.titles, QStringList{"自動ログインします。"});
    ASSERT_EQ(sql.requests.size(), 1u);
    // The search a plain user runs is limited to the person code of the logged-in profile.
    EXPECT_TRUE(sql.requests[0][0].contains("TANTOUCD = '10001'"));
    EXPECT_EQ(view.user.LoginID, "user1");
    ASSERT_EQ(dialog.calls.size(), 1u);
    const auto &call = dialog.calls[0];
    EXPECT_EQ(call.mode, TKikakugaiDialogMode::NewRequest);
    EXPECT_EQ(call.customerNo, "10001");
    EXPECT_EQ(call.catalogCode, "SFA-S45C-D20-L900");
    EXPECT_EQ(call.name, "ストレートシャフト");
    // A new request has no number yet.
    EXPECT_EQ(call.number, "");
    EXPECT_EQ(call.partUserName, "軸");
    EXPECT_TRUE(call.busy); // the tab cannot close under the dialog
    // The flag is cleared once the dialog has opened, which is why the second activation below
    // opens nothing.
    EXPECT_FALSE(list().NewRequest);
    EXPECT_EQ(work.calls.first(), "caption:特注見積一覧");

    // The next activation opens nothing and asks no login.
    list().FormActivate();
    EXPECT_EQ(dialog.calls.size(), 1u);
    EXPECT_EQ(account.titles.size(), 1);
}

TEST_F(KikakugaiList, AFailedLoginEndsTheActivation)
{
    // A null part: only the code and the name are handed over.
    list().TakeRequest(QStringLiteral("SFA"), QStringLiteral("N"), nullptr);
    list().SetNewRequest(true);
    TAccountCheckResult refused;
    // Cancelled is false, so this counts as a refused login rather than a login the user
    // cancelled.
    refused.Cancelled = false;
    account.answers.push_back(refused);
    list().FormActivate();
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_TRUE(dialog.calls.empty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith("認証に失敗しました。"));
    // The pending request stays marked after the failed login.
    EXPECT_TRUE(list().NewRequest);
}

TEST_F(KikakugaiList, OfflineTheUserComesFromTheStatusAndNothingIsAsked)
{
    online = false;
    // userBlock takes the customer number, then the person code, as the empty-field tests below
    // show.
    status.status->UserInfo.ProfileBlock = userBlock(QStringLiteral("10001"), QStringLiteral("10001"));
    list().FormActivate();
    EXPECT_TRUE(account.titles.isEmpty());
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_EQ(view.user.LoginID, "user1");
    EXPECT_EQ(view.user.TokuNM, "株式会社サンプル機械");
    // Without a connection the person code is taken from the status's profile block.
    EXPECT_EQ(list().TantouCd, "10001");
    // Searches are refused without a connection.
    list().sbtnKensakuClick();
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_TRUE(messageTexts().last().startsWith("インターネットに接続できませんでした。"));
}

TEST_F(KikakugaiList, AnEmptyCustomerNumberStopsTheRequestDialog)
{
    list().TakeRequest(QStringLiteral("SFA"), QStringLiteral("N"), nullptr);
    list().SetNewRequest(true);
    // The customer number is empty while the person code is set, so the dialog is never opened.
    account.answers.push_back(loggedIn(userBlock(QString(), QStringLiteral("10001"))));
    list().FormActivate();
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_EQ(messageTexts().last(), "お客様登録情報が不完全です。処理を中止します");
}

TEST_F(KikakugaiList, ARefusedSearchThenAGoodOne)
{
    account.answers.push_back(loggedIn());
    list();
    // Both request days are cleared so that no condition is left.
    TKikakugaiConditions c = view.conditions;
    c.IraiFrom.clear();
    c.IraiTo.clear();
    view.conditions = c;
    list().sbtnKensakuClick();
    EXPECT_EQ(messageTexts().last(), "管理キー又は依頼日の指定がありません。少なくどちらかの条件指定が必要です。");
    // A management key alone is not enough; a day that is no date neither.
    view.conditions.KanriKey = QStringLiteral("0910");
    list().sbtnKensakuClick();
    EXPECT_EQ(messageTexts().last(), "依頼日の範囲は必ず指定してください。");
    // Month 13 and day 40 make this no date, so the range counts as missing.
    view.conditions.IraiFrom = QStringLiteral("2026/13/40");
    view.conditions.IraiTo = QStringLiteral("2026/03/15");
    list().sbtnKensakuClick();
    EXPECT_EQ(messageTexts().last(), "依頼日の範囲は必ず指定してください。");
    EXPECT_TRUE(sql.requests.empty());
    // Working is false after each refused search, so the list is not left busy.
    EXPECT_FALSE(list().Working);

    // A day as the user may type it is sent as the server reads it.
    view.conditions.IraiFrom = QStringLiteral("2026/3/1");
    sql.answers.push_back({records(SearchFields(), {request("2603-0002", "2", "12"), request("2603-0001", "1", "11")})});
    list().sbtnKensakuClick();
    ASSERT_EQ(sql.requests.size(), 1u);
    EXPECT_TRUE(sql.requests[0][0].contains("TO_DATE('2026/03/01','YYYY/MM/DD') AND TO_DATE('2026/03/15 235959'"));
    // The management key is matched as a prefix.
    EXPECT_TRUE(sql.requests[0][0].contains("ERKANRI_KEY LIKE '0910%'"));
    EXPECT_EQ(view.rows.size(), 2u);
    // After a search the first row is selected.
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(view.result, "2件が一致しました");
    EXPECT_TRUE(view.log.lines.last().endsWith("] 検索実行>2件が一致しました"));
    EXPECT_TRUE(view.log.lines.last().startsWith("[26/03/15 10:20:30]"));
    EXPECT_TRUE(view.enabled[TKikakugaiButton::Kensaku]);
    EXPECT_TRUE(view.enabled[TKikakugaiButton::Preview]);
}

TEST_F(KikakugaiList, AUserWithoutPersonCodeCannotSearch)
{
    // The profile has a customer number but no person code, so activation stops before any search.
    account.answers.push_back(loggedIn(userBlock(QStringLiteral("10001"), QString())));
    list().FormActivate();
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_EQ(messageTexts().last(), "お客様登録情報が不完全です。処理を中止します");

    // An administrator searches over every customer, with his own conditions.
    setAdmin(true);
    view.conditions.LoginIdUser = QStringLiteral("user2");
    list().sbtnKensakuClick();
    ASSERT_EQ(sql.requests.size(), 1u);
    EXPECT_FALSE(sql.requests[0][0].contains("TANTOUCD ="));
    EXPECT_TRUE(sql.requests[0][0].contains("LOGINID = 'user2'"));
}

TEST_F(KikakugaiList, TheFirstShowSetsTheDaysAndBoxesOfTheUser)
{
    list();
    // 2025/09/16 lies 180 days before the clock's 2026/03/15.
    EXPECT_EQ(view.conditions.IraiFrom, "2025/09/16"); // half a year
    EXPECT_EQ(view.conditions.IraiTo, "2026/03/15");
    // Nine status boxes; a plain user starts with the first six checked.
    EXPECT_EQ(view.conditions.Statuses, (std::array<bool, 9>{true, true, true, true, true, true, false, false, false}));
    EXPECT_EQ(view.admin, false);
    EXPECT_EQ(view.caption, "特注見積一覧");
    EXPECT_EQ(view.dialogButtons, true);
    EXPECT_EQ(view.log.lines.size(), 5);

    ctrl.reset();
    setAdmin(true);
    list();
    // For an administrator the from day is 30 days back: 2026/03/15 less 30 days is 2026/02/13.
    EXPECT_EQ(view.conditions.IraiFrom, "2026/02/13"); // a month
    EXPECT_EQ(view.conditions.Statuses, (std::array<bool, 9>{true, true, true, true, true, true, true, true, true}));
    EXPECT_EQ(view.caption, "特注見積一覧（管理者モード）");
    // N1Click(1) sets the from day 7 days back, and N1Click(0) sets it to today.
    list().N1Click(1);
    EXPECT_EQ(view.conditions.IraiFrom, "2026/03/08");
    list().N1Click(0);
    EXPECT_EQ(view.conditions.IraiFrom, "2026/03/15");
}

TEST_F(KikakugaiList, SelectionSetsTheButtonsAndTheDrawingTitle)
{
    // DRAW_ATTRIBUTE holds the name and the drawing number separated by \x01, and selecting the
    // row splits them into PartInHand.
    listWith({request("2603-0001", "7", "11", {{"DRAW_ATTRIBUTE", "名称\x01図番"}}), request("2603-0002", "3", "12")});
    EXPECT_EQ(list().SelectedIndex(), 0);
    // The button states follow the row's status: status 7 enables only the answer, while the
    // status 3 row below enables change and cancel.
    EXPECT_FALSE(view.enabled[TKikakugaiButton::ERChg]);
    EXPECT_TRUE(view.enabled[TKikakugaiButton::ERAns]);
    EXPECT_FALSE(view.enabled[TKikakugaiButton::Cancel]);
    EXPECT_EQ(list().PartInHand.USER_SINANM.text(), "名称");
    EXPECT_EQ(list().PartInHand.USER_SINACD.text(), "図番");

    list().lvERListSelectItem(1);
    EXPECT_TRUE(view.enabled[TKikakugaiButton::ERChg]);
    EXPECT_FALSE(view.enabled[TKikakugaiButton::ERAns]);
    EXPECT_TRUE(view.enabled[TKikakugaiButton::Cancel]);
    // A row without DRAW_ATTRIBUTE leaves the name empty.
    EXPECT_EQ(list().PartInHand.USER_SINANM.text(), "");

    // A press on the checked row's box clears the selection, on another's
    // selects it.
    list().lvERListCheck(1, false);
    EXPECT_EQ(view.selected, -1);
    EXPECT_FALSE(view.enabled[TKikakugaiButton::Preview]);
    list().lvERListCheck(0, true);
    EXPECT_EQ(view.selected, 0);
    EXPECT_TRUE(view.enabled[TKikakugaiButton::Preview]);
}

// Answer and confirmation load the request and hand the dialog the row's
// customer; a double click picks the answer when it is allowed.
TEST_F(KikakugaiList, AnswerAndConfirmationOpenWithTheRowsCustomer)
{
    listWith({request("2603-0001", "6", "11"), request("2603-0002", "1", "12")});
    // Queues the record set of the request load, with the customer number and login overridden for
    // that row.
    const auto load = [this](const QString &number, const QString &customer) {
        sql.answers.push_back({records(kikakugai::LoadFields(),
                                       {request(number, "6", "11",
                                                {{"CST_CD", customer}, {"LOGINID", "user9"}, {"R1_URI", "4800"}})})});
    };
    load(QStringLiteral("2603-0001"), QStringLiteral("20002"));
    // Double-clicking the status 6 row opens the answer. The dialog gets the loaded CST_CD and
    // LOGINID, not the logged-in user's.
    list().lvERListDblClick();
    ASSERT_EQ(dialog.calls.size(), 1u);
    EXPECT_EQ(dialog.calls[0].mode, TKikakugaiDialogMode::Answer);
    EXPECT_EQ(dialog.calls[0].customerNo, "20002");
    EXPECT_EQ(dialog.calls[0].customerLogin, "user9");
    EXPECT_EQ(dialog.calls[0].number, "2603-0001");
    // The loaded R1_URI becomes the first range's selling price.
    EXPECT_EQ(list().Request.Ranges[0].URI, 4800);
    // Loading a request is a single statement built by LoadSql.
    EXPECT_EQ(sql.requests.back(), QStringList{kikakugai::LoadSql(QStringLiteral("2603-0001"))});

    list().lvERListSelectItem(1);
    load(QStringLiteral("2603-0002"), QStringLiteral("20003"));
    // The status 1 row opens as a confirmation.
    list().lvERListDblClick();
    ASSERT_EQ(dialog.calls.size(), 2u);
    EXPECT_EQ(dialog.calls[1].mode, TKikakugaiDialogMode::Confirmation);
    EXPECT_EQ(dialog.calls[1].customerNo, "20003");

    // A number the server no longer has.
    sql.answers.push_back({records(kikakugai::LoadFields(), {})});
    list().sbtnERChgClick();
    EXPECT_EQ(dialog.calls.size(), 2u);
    EXPECT_EQ(messageTexts().last(), "データが見つかりません＝2603-0002");
    EXPECT_TRUE(view.enabled[TKikakugaiButton::ERChg]); // back after the work
}

TEST_F(KikakugaiList, AnAcceptedDialogRefreshesAndSelectsTheNumberItLeft)
{
    listWith({request("2603-0001", "1", "11")});
    dialog.accept = true;
    // during runs while the dialog is open and sets the number to select after the refresh.
    dialog.during = [](const TKikakugaiDialogCall &call) { call.List->SetReselectNumber(QStringLiteral("2603-0003")); };
    // The load answer comes first, then the search the accepted dialog triggers.
    sql.answers.push_back({records(kikakugai::LoadFields(), {request("2603-0001", "1", "11")})});
    sql.answers.push_back({records(SearchFields(), {request("2603-0001", "1", "11"), request("2603-0002", "2", "12"),
                                                    request("2603-0003", "1", "13")})});
    list().sbtnERChgClick();
    // Three requests: the first search made by listWith, the load, and the refresh.
    ASSERT_EQ(sql.requests.size(), 3u);
    // The refresh selects 2603-0003 at index 2, and ReselectNumber is cleared once it has been
    // used.
    EXPECT_EQ(view.selected, 2);
    EXPECT_EQ(list().SelectedRow()->UKE_NO, "2603-0003");
    EXPECT_TRUE(list().ReselectNumber.isEmpty());

    // A rejected dialog leaves the rows.
    dialog.accept = false;
    dialog.during = nullptr;
    sql.answers.push_back({records(kikakugai::LoadFields(), {request("2603-0003", "1", "13")})});
    list().sbtnERChgClick();
    // A rejected dialog adds only the load, with no refresh search.
    EXPECT_EQ(sql.requests.size(), 4u);
}

TEST_F(KikakugaiList, WithoutADialogTheAnswerAndConfirmationStayHidden)
{
    // No dialog is available, so the answer and confirmation buttons are hidden and their handlers
    // send nothing.
    withDialog = false;
    listWith({request("2603-0001", "6", "11")});
    EXPECT_EQ(view.dialogButtons, false);
    list().lvERListDblClick();
    list().sbtnERAnsClick();
    EXPECT_EQ(sql.requests.size(), 1u); // only the search
}

TEST_F(KikakugaiList, CancellationSendsThreeStatementsInOneRequest)
{
    setAdmin(true);
    // VER goes into the revision row, and QUENO goes into the log line.
    listWith({request("2603-0001", "1", "11", {{"VER", "2"}, {"QUENO", "0A1B2C3D"}})});
    // 60 double-byte characters are 120 bytes: the comment keeps the first 100.
    const QString comment = QString(60, QChar(0x9AD8));
    view.inputs.push_back(comment);
    list().btnCancelClick();
    ASSERT_EQ(sql.requests.size(), 2u);
    // 50 of these characters make the 100 bytes that are kept.
    const QString kept(50, QChar(0x9AD8));
    // The second request holds all three statements; the first was the search.
    EXPECT_EQ(sql.requests[1],
              (QStringList{"UPDATE BRIXO_ER_LIST SET STATUS = '9', BATFLG = '0' WHERE UKE_NO = '2603-0001'",
                           "UPDATE BRIXO_ER_DETAIL SET USER_MEMO = '" + kept + "' WHERE SEQ = 11",
                           "INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES ('2603-0001', "
                           "'user1', 2, '依頼取消：" +
                               kept + "', '20260315')"}));
    EXPECT_EQ(list().Rows()[0].STATUS, "9");
    EXPECT_EQ(view.rows[0].STATUS, "9");
    // Only STATUS is updated in the rows; the status name is not worked out again.
    EXPECT_EQ(view.rows[0].StatusName, "受付中"); // until the next search
    EXPECT_TRUE(view.log.lines.last().endsWith("お問合せ番号：0A1B2C3D を取消処理しました"));
    EXPECT_FALSE(view.enabled[TKikakugaiButton::Cancel]);

    // No comment, no change.
    list().lvERListSelectItem(0);
    // A comment of spaces and a cancelled input (nullopt) are both refused without SQL.
    view.inputs.push_back(QStringLiteral("  "));
    list().btnCancelClick();
    view.inputs.push_back(std::nullopt);
    list().btnCancelClick();
    EXPECT_EQ(sql.requests.size(), 2u);
    EXPECT_EQ(messageTexts().last(), "見積依頼取消のコメントは必ず入力してください");
    // Unchecking clears the selection, so the cancel has no target.
    list().lvERListCheck(0, false);
    list().btnCancelClick();
    EXPECT_EQ(messageTexts().last(), "取消対象となる見積依頼が選択されていません");
}

// A minimal PDF byte string, used as drawing data in the preview and save tests.
QByteArray pdfBytes()
{
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
}

// The answered part becomes a part file with the request's prices and its
// drawing.
class KikakugaiSave : public KikakugaiList {
protected:
    // Reads back the file written to files.save and decodes it as a part file, expecting
    // kPartFileRead.
    brixo::TOrunFILE savedImage()
    {
        brixo::TOrunFILE image;
        EXPECT_EQ(brixo::decodeNvf(testsupport::readFile(files.save), image), brixo::kPartFileRead);
        return image;
    }

    // Queues the load result of an answered request with two price ranges; the second has no
    // purchase price. drawKind is the stored drawing kind.
    void loadAnswered(const QString &drawKind)
    {
        sql.answers.push_back({records(
            kikakugai::LoadFields(),
            {request("2603-0001", "6", "11",
                     {{"ERKANRI_KEY", "ER26030001"}, {"SINACD", "T1-SFA-26030001"}, {"SINANM", "シャフト 特注"},
                      {"SIIRECD", "S001"}, {"DRAW_KIND", drawKind}, {"R1_MIN", "1"}, {"R1_MAX", "9"},
                      {"R1_URI", "4800"}, {"R1_SIRE", "2900"}, {"R1_NOKI", "7"}, {"R1_MEMO", "端面"},
                      {"R2_MIN", "10"}, {"R2_MAX", "49"}, {"R2_URI", "4200"}, {"R2_NOKI", "9"}})})});
    }
};

TEST_F(KikakugaiSave, TheSavedPartHoldsTheAnswerAndTheDrawing)
{
    setAdmin(true);
    listWith({request("2603-0001", "6", "11", {{"SINACD", "T1-SFA-26030001"}})});
    // partName is what the name prompt returns, and partNameCodes records the codes it was asked
    // for.
    view.partName = QStringLiteral("客先の名前");
    loadAnswered(QStringLiteral("2"));
    // The drawing's bytes, returned by the one binary read.
    sql.binaryAnswers.push_back(pdfBytes());
    files.save = root + QStringLiteral("/parts/T1-SFA-26030001.nvf");
    list().sbtnSaveClick();

    EXPECT_EQ(view.partNameCodes, QStringList{"T1-SFA-26030001"});
    ASSERT_EQ(sql.binaryReads.size(), 1u);
    // A binary read is the statement followed by the name of the data field.
    EXPECT_EQ(sql.binaryReads[0], (QStringList{"SELECT DRAW_KIND, DRAWDATA FROM BRIXO_ER_DETAIL WHERE SEQ = 11", "DRAWDATA"}));
    ASSERT_EQ(files.saved.size(), 1);
    EXPECT_TRUE(files.saved[0].proposedName.endsWith("/T1-SFA-26030001.nvf"));
    const brixo::TOrunFILE image = savedImage();
    ASSERT_EQ(image.Parts.size(), 1u);
    const brixo::TOrunParts &p = image.Parts[0];
    EXPECT_EQ(p.SysVersionNo.get(), 2000);
    EXPECT_EQ(p.IDX.get(), 1);
    EXPECT_EQ(p.ERNO.text(), "ER26030001");
    EXPECT_EQ(p.navicode.text(), "SFA");
    EXPECT_EQ(p.sinacd.text(), "T1-SFA-26030001");
    EXPECT_EQ(p.catalogcd.text(), "SFA-S45C-D20-L900");
    EXPECT_EQ(p.partsname.text(), "シャフト 特注");
    EXPECT_EQ(p.USER_SINANM.text(), "客先の名前");
    EXPECT_EQ(p.USER_SINACD.text(), "T1-SFA-26030001");
    // Range 1 of the request becomes the first price tier, and the request's SIIRECD and R1_MEMO
    // are copied into it.
    EXPECT_EQ(p.PriceTiers[0].NUMMIN.get(), 1);
    EXPECT_EQ(p.PriceTiers[0].NUMMAX.get(), 9);
    EXPECT_EQ(p.PriceTiers[0].URI.get(), 4800);
    EXPECT_EQ(p.PriceTiers[0].SITANKA.get(), 2900);
    EXPECT_EQ(p.PriceTiers[0].NOUKI.get(), 7);
    EXPECT_EQ(p.PriceTiers[0].TierStatus.ch(), '0');
    EXPECT_EQ(p.PriceTiers[0].SIIRECD.text(), "S001");
    EXPECT_EQ(p.PriceTiers[0].TierMemo.text(), "端面");
    EXPECT_EQ(p.PriceTiers[1].URI.get(), 4200);
    // The third tier is unused and stays at zero.
    EXPECT_EQ(p.PriceTiers[2].NUMMIN.get(), 0);
    EXPECT_EQ(p.mode.ch(), '0');
    EXPECT_EQ(p.checkstatus.ch(), '4');
    // A stored DRAW_KIND of 2 gives BlobKind '3'; the TIFF test below shows that kind 4 gives '4'.
    EXPECT_EQ(p.BlobKind.ch(), '3');
    // The creation stamp is the clock as yyMMddhhmmss.
    EXPECT_EQ(p.CreatedStamp.text(), "260315102030");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(p.Blob.data()), qsizetype(p.Blob.size())), pdfBytes());
    // BlobLength equals the size of the drawing's bytes.
    EXPECT_EQ(p.BlobLength.get(), pdfBytes().size());
    EXPECT_EQ(messageTexts().last(), "T1-SFA-26030001 を部品を保存しました");
    EXPECT_TRUE(view.log.lines.last().endsWith("発注型式：T1-SFA-26030001 を部品保存しました"));
    EXPECT_FALSE(list().Working);
}

TEST_F(KikakugaiSave, ATiffDrawingIsStoredAsKindFourAndTheDialogGetsNoMessage)
{
    listWith({request("2603-0001", "5", "11", {{"SINACD", "T1-SFA-26030001"}})});
    loadAnswered(QStringLiteral("4"));
    sql.binaryAnswers.push_back(QByteArrayLiteral("II*\0tiff"));
    files.save = root + QStringLiteral("/parts/x.nvf");
    // With false no message box is shown on success, as the empty ui.messages shows.
    EXPECT_TRUE(list().SaveAnsweredPart(false));
    EXPECT_EQ(savedImage().Parts[0].BlobKind.ch(), '4');
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(KikakugaiSave, WhatCannotBeSavedIsToldAndNothingIsWritten)
{
    listWith({request("2603-0001", "8", "11", {{"SINACD", "T1-SFA-26030001"}}), request("2603-0002", "6", "12")});
    // Status 8: refused after the name is asked.
    EXPECT_FALSE(list().SaveAnsweredPart(false));
    EXPECT_EQ(view.partNameCodes.size(), 1);
    EXPECT_EQ(messageTexts().last(), "現在、部品を保存できる状態にありません。ERR=8");
    EXPECT_EQ(sql.requests.size(), 1u);

    // No order code.
    list().lvERListSelectItem(1);
    // A row with no SINACD is refused, and the error is only logged.
    EXPECT_FALSE(list().SaveAnsweredPart(false));
    EXPECT_TRUE(view.log.lines.last().endsWith("エラー：発注型式が空です。"));
    EXPECT_EQ(sql.requests.size(), 1u);

    // No drawing: no part file without it.
    ctrl.reset();
    sql.requests.clear();
    listWith({request("2603-0001", "6", "11", {{"SINACD", "T1-SFA-26030001"}})});
    loadAnswered(QStringLiteral("2"));
    // No binary answer is queued, so the drawing download yields nothing and no file is written.
    EXPECT_FALSE(list().SaveAnsweredPart(false));
    EXPECT_TRUE(view.log.lines.last().endsWith("発注型式：T1-SFA-26030001の図面データがダウンロードできません"));
    EXPECT_TRUE(files.saved.isEmpty());
    EXPECT_FALSE(list().Working);
}

// The stored drawing: a PDF opens with its program, a TIFF in Pagelens.
TEST_F(KikakugaiList, TheStoredDrawingOpensInItsViewer)
{
    // Kind 2 is opened with the system viewer through opened; kind 4 is passed to Pagelens through
    // started.
    listWith({request("2603-0001", "1", "11", {{"DRAW_KIND", "2"}}), request("2603-0002", "1", "12", {{"DRAW_KIND", "4"}})});
    sql.binaryAnswers.push_back(pdfBytes());
    list().sbtnPreviewClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).dir().path(), root + "/user/pdfs");
    // The temporary file is named after the clock.
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), "TMP_260315102030.pdf");
    EXPECT_EQ(testsupport::readFile(opened[0]), pdfBytes());

    list().lvERListSelectItem(1);
    sql.binaryAnswers.push_back(QByteArrayLiteral("II*\0"));
    list().sbtnPreviewClick();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0], root + "/program/Pagelens");
    EXPECT_EQ(started[0][1], root + "/user/pdfs/TMP_260315102030.tif");
    // Pagelens is started with the file and the /YOKO switch.
    EXPECT_EQ(started[0][2], "/YOKO");

    // A failed start, then a request without drawing data.
    startWorks = false;
    sql.binaryAnswers.push_back(QByteArrayLiteral("II*\0"));
    list().sbtnPreviewClick();
    EXPECT_EQ(messageTexts().last(), "Pagelensの起動に失敗しました");
    // No binary answer is queued, so this preview has no drawing data.
    list().sbtnPreviewClick();
    EXPECT_EQ(messageTexts().last(), "特注の商品コード：SFA-S45C-D20-L900の図面データがダウンロードできません");
    // A detail key that is no number is never sent.
    sql.binaryReads.clear();
    view.rows.clear();
    ctrl.reset();
    // The detail key is not a number, so the drawing read is refused before any binary read.
    listWith({request("2603-0009", "1", "9 OR 1=1")});
    list().sbtnPreviewClick();
    EXPECT_TRUE(sql.binaryReads.empty());
    EXPECT_TRUE(messageTexts().last().startsWith("数値ではありません"));
    EXPECT_FALSE(list().Working);
}

TEST_F(KikakugaiList, AnAdministratorGetsTheInternalPrintOfARequestInEstimation)
{
    setAdmin(true);
    // For an administrator, previewing a request in status 2 builds the internal print instead of
    // showing the stored drawing.
    listWith({request("2603-0001", "2", "11", {{"ERKANRI_KEY", "ER26030001"}})});
    drawing.pdf = root + "/made.pdf";
    testsupport::writeFile(drawing.pdf, pdfBytes());
    // One request with two statements gets two record sets: the order code with its catalogue
    // code, then the drawing attribute.
    sql.answers.push_back({records({"SINACD", "CATALOGCODE"}, {{{"SINACD", "T1-SFA-26030001"}, {"CATALOGCODE", "SFA-S45C-D20-L900"}}}),
                           records({"DRAW_ATTRIBUTE"}, {{{"DRAW_ATTRIBUTE", "客先名\x01" "DWG-1"}}})});
    list().sbtnPreviewClick();
    ASSERT_EQ(sql.requests.size(), 2u);
    EXPECT_EQ(sql.requests[1], kikakugai::InternalPrintSql(QStringLiteral("ER26030001"), QStringLiteral("2603-0001")));
    ASSERT_NE(lastDrawing, nullptr);
    ASSERT_EQ(lastDrawing->prints.size(), 1u);
    EXPECT_EQ(lastDrawing->prints[0], (std::pair<QString, QString>{"T1-SFA-26030001", "SFA-S45C-D20-L900"}));
    // The printed KETAOVER joins the order code and the management key with full-width spaces.
    EXPECT_EQ(lastDrawing->printed.KETAOVER, "T1-SFA-26030001　　　　　　見積管理キー：ER26030001");
    EXPECT_EQ(lastDrawing->printed.USER_SINANM, "客先名");
    EXPECT_EQ(opened, QStringList{drawing.pdf});
    EXPECT_TRUE(ui.messages().isEmpty());

    // A code within the standard is told; no estimate part is told too.
    drawing.result = 0;
    sql.answers.push_back({records({"SINACD", "CATALOGCODE"}, {{{"SINACD", "T1-SFA-26030001"}}}), records({"DRAW_ATTRIBUTE"}, {})});
    list().sbtnPreviewClick();
    EXPECT_EQ(messageTexts().last(), "T1-SFA-26030001\r\n規格内ですので見積依頼は不要です");
    // No order-code row gives the administrator print error.
    sql.answers.push_back({records({"SINACD", "CATALOGCODE"}, {}), records({"DRAW_ATTRIBUTE"}, {})});
    list().sbtnPreviewClick();
    EXPECT_EQ(messageTexts().last(), "管理者モードでの印刷で発注型式の取得が出来ませんでした");

    // With "ユーザがUPした図面を確認する" the stored drawing is shown.
    view.kanriModeOff = true;
    sql.binaryAnswers.push_back(pdfBytes());
    list().sbtnPreviewClick();
    EXPECT_EQ(sql.binaryReads.size(), 1u);
}

TEST_F(KikakugaiList, DrawingReplacementAsksTheHeaderFirst)
{
    setAdmin(true);
    listWith({request("2603-0001", "6", "11", {{"SINACD", "T1-SFA-26030001"}, {"VER", "1"}})});
    // An upper-case .TIFF extension still gives kind 4 in the upload.
    files.open = root + "/new.TIFF";
    testsupport::writeFile(files.open, "II*\0");

    // No header row: nothing is written.
    ui.queueAnswer(MessageAnswer::Yes);
    // No header row: only the search and this header query are sent.
    sql.answers.push_back({records({"SEQH"}, {})});
    list().btnSasikaeClick();
    EXPECT_TRUE(ui.messages()[0].text.startsWith("発注型式：T1-SFA-26030001\r\n上記の登録図面"));
    EXPECT_EQ(messageTexts().last(), "BRIXO_DRAWH.SIANCD = T1-SFA-26030001 該当データがありません");
    EXPECT_TRUE(sql.uploads.empty());
    EXPECT_EQ(sql.requests.size(), 2u);

    ui.queueAnswer(MessageAnswer::Yes);
    sql.answers.push_back({records({"SEQH"}, {{{"SEQH", "5"}}})});
    list().btnSasikaeClick();
    // Two uploads: the detail row, uncompressed, with DRAW_KIND; then the header's CHANGEDATA,
    // compressed, keyed by the SEQH found.
    ASSERT_EQ(sql.uploads.size(), 2u);
    EXPECT_FALSE(sql.uploads[0].Compressed);
    EXPECT_EQ(sql.uploads[0].Table, "BRIXO_ER_DETAIL");
    EXPECT_EQ(sql.uploads[0].Criteria, "SEQ = 11");
    EXPECT_EQ(sql.uploads[0].Names, QStringList{"DRAW_KIND"});
    EXPECT_EQ(sql.uploads[0].Values, QStringList{"4"});
    EXPECT_EQ(sql.uploads[0].DataField, "DRAWDATA");
    EXPECT_EQ(sql.uploads[0].FileName, files.open);
    EXPECT_TRUE(sql.uploads[1].Compressed);
    EXPECT_EQ(sql.uploads[1].Table, "BRIXO_DRAWH");
    EXPECT_EQ(sql.uploads[1].Criteria, "SEQH = 5");
    EXPECT_EQ(sql.uploads[1].DataField, "CHANGEDATA");
    // The revision row carries the staff login and the staff name.
    EXPECT_EQ(sql.requests.back(),
              QStringList{"INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES ('2603-0001', "
                          "'staff', 1, '図面差し替え実行：田中 次郎', '20260315')"});
    EXPECT_EQ(messageTexts().last(), "図面差し替えを完了しました");

    // A PDF is kind 2; Cancel at the question sends nothing.
    files.open = root + "/new.pdf";
    testsupport::writeFile(files.open, pdfBytes());
    // Cancel at the confirmation sends no upload.
    ui.queueAnswer(MessageAnswer::Cancel);
    list().btnSasikaeClick();
    EXPECT_EQ(sql.uploads.size(), 2u);
    // The file picker offers TIFF first, then PDF.
    EXPECT_EQ(files.opened.last().filter, "TIFFファイル|*.tif|PDFファイル|*.pdf");
}

TEST_F(KikakugaiList, RedesignOpensTheDesignScreenOnTheCatalogueCode)
{
    setAdmin(true);
    listWith({request("2603-0001", "1", "11")});
    // Cancel does not open the design screen; Yes opens it on the row's catalogue code.
    ui.queueAnswer(MessageAnswer::Cancel);
    list().btnReDesignClick();
    EXPECT_FALSE(work.calls.contains("orun:SFA-S45C-D20-L900"));
    ui.queueAnswer(MessageAnswer::Yes);
    list().btnReDesignClick();
    EXPECT_EQ(work.calls.last(), "orun:SFA-S45C-D20-L900");
}

TEST_F(KikakugaiList, TheColumnLayoutIsReadOnShowAndWrittenOnClose)
{
    // One "column,width" entry per display position, separated by semicolons; "x,y" is no number,
    // so it falls back to column 0 and width 50.
    settings::write(ini, settings::SpecialListColumns, QStringLiteral("2,210;x,y;1,70"));
    list();
    EXPECT_EQ(view.order[0], 2);
    EXPECT_EQ(view.order[1], 0); // no number: column 0
    EXPECT_EQ(view.order[2], 1);
    EXPECT_EQ(view.widths[2], 210);
    EXPECT_EQ(view.widths[0], 50); // no number: 50
    EXPECT_EQ(view.widths[1], 70);
    EXPECT_EQ(view.widths[3], 150); // not named: as designed
    // The order is changed before closing, and each position is written back as its column and
    // width.
    view.order = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    list().FormClose();
    EXPECT_TRUE(settings::read(ini, settings::SpecialListColumns).startsWith("1,70;0,50;2,210;3,150;"));
}

TEST_F(KikakugaiList, SortingByAColumnTogglesAndKeepsTheSelectedRow)
{
    // Codes SFB, sfa and PLA. The first click sorts ascending without regard to case (PLA, sfa,
    // SFB); the second reverses it.
    listWith({request("2603-0001", "1", "11", {{"CATALOGCODE", "SFB"}}), request("2603-0002", "1", "12", {{"CATALOGCODE", "sfa"}}),
              request("2603-0003", "1", "13", {{"CATALOGCODE", "PLA"}})});
    list().lvERListColumnClick(2);
    EXPECT_EQ(view.rows[0].UKE_NO, "2603-0003");
    // The selection follows the row, so 2603-0001 moves to index 2.
    EXPECT_EQ(view.selected, 2); // 2603-0001 is still selected
    list().lvERListColumnClick(2);
    EXPECT_EQ(view.rows[0].UKE_NO, "2603-0001");
    EXPECT_EQ(view.selected, 0);
}

TEST_F(KikakugaiList, TheErrorReportOpensTheMakersFormForTheCode)
{
    listWith({request("2603-0001", "1", "11")});
    list().PartInHand.catalogcd.setText(QStringLiteral("SFA-S45C-D20-L900"));
    // Online the web error form opens with the catalogue code; offline the local FAX form PDF
    // opens.
    list().sbtnErrOrunClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].contains("/kapa1/mailform/errform.php?page=3&CATALOGCODE=SFA-S45C-D20-L900"));
    online = false;
    list().sbtnErrOrunClick();
    EXPECT_TRUE(opened.last().endsWith("/program/pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf"));
}

TEST_F(KikakugaiList, AServerFailureIsLoggedAndTheRowsStay)
{
    listWith({request("2603-0001", "1", "11")});
    // Every SQL request now fails with this text, which is shown and logged while the rows and
    // buttons stay.
    sql.failure = QStringLiteral("ORA-00942");
    list().sbtnKensakuClick();
    EXPECT_EQ(messageTexts().last(), "ORA-00942");
    EXPECT_TRUE(view.log.lines.last().endsWith("] ORA-00942"));
    EXPECT_EQ(view.rows.size(), 1u);
    EXPECT_TRUE(view.enabled[TKikakugaiButton::Preview]);
    EXPECT_TRUE(view.enabled[TKikakugaiButton::Kensaku]);
    EXPECT_FALSE(list().Working);
}

TEST_F(KikakugaiList, TheLogStartsAfreshAboveItsLimit)
{
    list();
    // 1005 lines are added; once over its limit the log is cleared, so at most 1001 lines remain
    // and the newest is last.
    for (int i = 0; i < 1005; ++i)
        list().AddLog(QStringLiteral("line"));
    EXPECT_LE(view.log.lineCount(), 1001);
    EXPECT_EQ(view.log.lines.last(), "[26/03/15 10:20:30] line");
}

} // namespace
