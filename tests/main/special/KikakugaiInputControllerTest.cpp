// The request dialog's controller over recording stand-ins: the set-up of
// each mode, the requests a send puts together and in which groups, the FAX
// road, the failures that keep the dialog open, and the answer page's
// actions.
#include "tests/main/special/KikakugaiInputFixture.h"
#include "main/special/KikakugaiInputSql.h"
#include "tests/main/design/DocumentShowRig.h"
#include "tests/support/RegistryValues.h"

namespace kikakugaitest {
namespace {

using platform::MessageAnswer;

// Every test below works directly on InputFixture's members; this class adds nothing and only
// gives the tests their suite name.
class KikakugaiInput : public InputFixture {};

TEST_F(KikakugaiInput, ANewRequestShowsTheCustomerTheRangesAndAFreshReference)
{
    // The second address is set before opening so the new-request set-up can copy it into
    // edtMailAdd and tick cbxMailAdd, while the first address from the fixture only appears in
    // lbMailAdd.
    customer.setText(TProfileBlock::Field::EMail2, QStringLiteral("second@example.jp"));
    auto &c = openNew();
    EXPECT_EQ(c.Controls.Caption, "ブリクソ特注見積依頼　【見積依頼入力】　手順①～④");
    EXPECT_FALSE(c.Controls.TopPanel);
    EXPECT_FALSE(c.Controls.AnswerPage);
    EXPECT_EQ(c.Controls.lbStatus.Text, "新規依頼");
    EXPECT_TRUE(c.Controls.rbtnOnline.Checked);
    EXPECT_EQ(c.Controls.btnExecute.Text, "見積依頼実行(ｵﾝﾗｲﾝ)");
    EXPECT_FALSE(c.Controls.etdQueNo.Visible);
    EXPECT_FALSE(c.Controls.edtERKanrikey.Visible);
    EXPECT_FALSE(c.Controls.sbtnDXF.Visible);
    EXPECT_TRUE(c.Controls.cbxMailAdd.Checked);
    EXPECT_EQ(c.Controls.edtMailAdd.Text, "second@example.jp");
    EXPECT_TRUE(c.Controls.lbMailAdd.Text.contains("yamada@example.jp"));
    EXPECT_TRUE(c.Controls.lbRanges.Text.contains("4レンジ"));
    // The five min/max pairs are joined as "min-max"; the fixture's code yields four ranges, so
    // the fifth pair reads "-" with both edits empty.
    QStringList bounds;
    for (int i = 0; i < 5; ++i)
        bounds << c.Controls.edtMin[std::size_t(i)].Text + "-" + c.Controls.edtMax[std::size_t(i)].Text;
    EXPECT_EQ(bounds, (QStringList{"1-1", "2-9", "10-49", "50-99", "-"}));
    // The new reference number has eight characters, and the same text fills etdQueNo even while
    // that edit is hidden online.
    EXPECT_EQ(request.QUENO.text().size(), 8);
    EXPECT_EQ(c.Controls.etdQueNo.Text, request.QUENO.text());
    EXPECT_TRUE(ui.messages().isEmpty());

    // Offline, FAX is the method and the reference number shows.
    online = false;
    auto &fax = openNew();
    EXPECT_TRUE(fax.Controls.rbtnFax.Checked);
    EXPECT_EQ(fax.Controls.btnExecute.Text, "見積依頼実行(FAX)");
    EXPECT_TRUE(fax.Controls.etdQueNo.Visible);
    EXPECT_FALSE(fax.Controls.gboxT4.Visible);
}

TEST_F(KikakugaiInput, ACodeWithoutDefaultRangesSaysSoAndLeavesTheEditsEmpty)
{
    auto &c = openNew(QStringLiteral("XYZ-S45C-D20"));
    EXPECT_EQ(messageTexts(), QStringList{"デフォルトの見積数量レンジの取得に失敗しました"});
    EXPECT_TRUE(c.Controls.edtMin[0].Text.isEmpty());
}

TEST_F(KikakugaiInput, AnOnlineRequestGoesOutInTheServersGroupsAndSelectsItsRow)
{
    customer.setText(TProfileBlock::Field::EMail2, QStringLiteral("second@example.jp"));
    auto &c = openNew();
    // The remark holds a line break and single quotes; the detail row checked below shows the
    // break stored as \x01 and each quote doubled.
    c.Controls.memTokki.Text = QStringLiteral("面取りはC1\n焼入れ'なし'");
    // The three queued answers are taken in request order: SEQ 7 for the list sequence, an empty
    // answer for the list row, and SEQ 31 for the detail sequence.
    answerSeq("7");
    sql.answers.push_back({});
    answerSeq("31");
    // Ok answers the confirmation question, which is the first of the two messages checked at the
    // end.
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnExecuteClick();

    // Five request groups are expected; on a shortfall the shown messages are printed to tell why.
    ASSERT_EQ(sql.requests.size(), 5u) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(sql.requests[0], QStringList{"Select BRIXO_ER_LIST_SEQ.NEXTVAL SEQ from DUAL"});
    ASSERT_EQ(sql.requests[1].size(), 1);
    const QString listRow = sql.requests[1][0];
    EXPECT_TRUE(listRow.startsWith("INSERT INTO BRIXO_ER_LIST (UKE_NO, QUENO, BRIXO_VER, STATUS, IRAI_DAY"));
    // The receipt number joins the fixed clock's year and month (2603) with the list sequence 7
    // padded to four digits.
    EXPECT_TRUE(listRow.contains("VALUES ('2603-0007', '" + request.QUENO.text() + "', "));
    EXPECT_TRUE(listRow.contains(", '0', TO_DATE('20260315 102030','YYYYMMDD HH24MISS'), "
                              "TO_DATE('20000101 000000','YYYYMMDD HH24MISS'), '0', '0', TO_DATE('20000101','YYYYMMDD'), "
                              "10001, 'C00001', '株式会社サンプル機械', "));
    EXPECT_TRUE(listRow.endsWith("'yamada@example.jp', '1', 'second@example.jp')"));
    EXPECT_EQ(sql.requests[2], QStringList{"Select BRIXO_ER_DETAIL_SEQ.NEXTVAL SEQ from DUAL"});
    ASSERT_EQ(sql.requests[3].size(), 2);
    EXPECT_EQ(sql.requests[3][0], "UPDATE BRIXO_ER_DETAIL SET DELFLG = '1' WHERE UKE_NO = '2603-0007' AND DELFLG = '0'");
    const QString detail = sql.requests[3][1];
    // The ranges are written as min,max pairs: 1,1 2,9 10,49 50,99, with the empty fifth range as
    // 0,0.
    EXPECT_TRUE(detail.contains("VALUES ('2603-0007', 31, 'SFA-S45C-D20-L1500', 'シャフト', 1, 1, 2, 9, 10, 49, 50, 99, 0, 0, "
                                "'面取りはC1\x01焼入れ''なし''', 'SFA-S45C-D20-L1500.pdf', '0', "));
    // The row closes with the range count, 4.
    EXPECT_TRUE(detail.endsWith(", 4)"));
    EXPECT_FALSE(detail.contains(root)); // the drawing's folder stays here
    ASSERT_EQ(sql.uploads.size(), 1u);
    // The upload is keyed by the detail sequence 31 answered above, and it sends the fixture's
    // drawing file without compression.
    EXPECT_EQ(sql.uploads[0].Criteria, "SEQ = 31");
    EXPECT_FALSE(sql.uploads[0].Compressed);
    EXPECT_EQ(sql.uploads[0].Names, QStringList{"DRAW_KIND"});
    EXPECT_EQ(sql.uploads[0].Values, QStringList{"2"});
    EXPECT_EQ(sql.uploads[0].FileName, pdf);
    // The last group writes version 0's revision, dated from the fixed clock, and then moves the
    // list row to status '1'.
    EXPECT_EQ(sql.requests[4],
              (QStringList{"INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES ('2603-0007', "
                           "'user1', 0, '新規見積依頼', '20260315')",
                           "UPDATE BRIXO_ER_LIST SET STATUS = '1' WHERE UKE_NO = '2603-0007'"}));

    // After success the list is told to reselect the new number, the request carries that number
    // and the drawing path, and the dialog closes as accepted.
    EXPECT_EQ(list.reselect, "2603-0007");
    EXPECT_EQ(request.UKE_NO, "2603-0007");
    EXPECT_EQ(request.DRAWNM.text(), pdf);
    EXPECT_TRUE(c.Completed);
    EXPECT_EQ(view.closed, std::optional<bool>(true));
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0].text, "見積依頼実行(ｵﾝﾗｲﾝ)を行います。よろしいですか？");
    EXPECT_TRUE(ui.messages()[1].text.startsWith("見積依頼実行(ｵﾝﾗｲﾝ)を送信完了しました。\r\n見積回答は翌営業日となります。"));
    EXPECT_FALSE(ui.messages()[1].text.contains("FAX"));
    EXPECT_EQ(drawing.printed.KETAOVER, "見積後に発行します。");
    // ActTimer is stopped once the send has ended.
    EXPECT_FALSE(c.ActTimer.isActive());
}

TEST_F(KikakugaiInput, AFailedUploadGoesOnAndAsksForTheDrawingByFax)
{
    auto &c = openNew();
    answerSeq("7");
    sql.answers.push_back({});
    answerSeq("31");
    // uploadFailure makes only the upload fail, with that text; the SQL requests still succeed.
    sql.uploadFailure = QStringLiteral("upload refused");
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnExecuteClick();
    ASSERT_EQ(sql.requests.size(), 5u);
    // Even with the failed upload, the status update in the last group is still sent and the
    // request completes, and the failure text goes to memLog.
    EXPECT_TRUE(sql.requests[4][1].contains("STATUS = '1'"));
    EXPECT_TRUE(c.Completed);
    EXPECT_TRUE(ui.messages().last().text.contains("図面をFAXにてお送りください"));
    EXPECT_TRUE(c.Controls.memLog.Text.contains("upload refused"));
}

TEST_F(KikakugaiInput, AFailedStepKeepsTheDialogOpenAndStopsTheRequest)
{
    auto &c = openNew();
    answerSeq("7");
    // failRequest is a zero-based index into the request groups; 1 fails the list row, so only the
    // sequence query and that row are recorded and no upload follows.
    sql.failRequest = 1; // the list row
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnExecuteClick();
    EXPECT_EQ(sql.requests.size(), 2u);
    EXPECT_TRUE(sql.uploads.empty());
    EXPECT_FALSE(c.Completed);
    EXPECT_FALSE(view.closed.has_value());
    // The execute button is enabled again so the user can retry.
    EXPECT_TRUE(c.Controls.btnExecute.Enabled);
    EXPECT_EQ(ui.messages().last().kind, platform::MessageKind::Error);
}

TEST_F(KikakugaiInput, NothingIsSentForAStandardCodeARefusedInputOrACancel)
{
    auto &c = openNew();
    // A cancelled confirmation.
    ui.queueAnswer(MessageAnswer::Cancel);
    c.btnExecuteClick();
    // A refused input: range 2 overlaps range 1.
    c.Controls.edtMin[1].Text = QStringLiteral("1");
    c.btnExecuteClick();
    EXPECT_EQ(ui.messages().last().text, "手順２：レンジ２の範囲値がレンジ１と重なっています");
    // A code within the standard.
    c.Controls.edtMin[1].Text = QStringLiteral("2");
    // A drawing.result of 0 makes the drawing run treat the code as within the standard; Ok is
    // queued so that only that check can stop this third send.
    drawing.result = 0;
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnExecuteClick();
    EXPECT_EQ(ui.messages().last().text, "SFA-S45C-D20-L1500\r\n規格内ですので見積依頼は不要です");
    // None of the three clicks reached the server, and the dialog stays open with its button
    // enabled.
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_FALSE(c.Completed);
    EXPECT_TRUE(c.Controls.btnExecute.Enabled);
}

TEST_F(KikakugaiInput, TheFaxRoadPrintsTheSheetAndTheDrawingAndSendsNothing)
{
    // Offline, the dialog starts on FAX, so execute prints instead of sending.
    online = false;
    auto &c = openNew();
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnExecuteClick();
    EXPECT_TRUE(sql.requests.empty());
    EXPECT_TRUE(sql.uploads.empty());
    ASSERT_EQ(sheets.size(), 1u);
    // The sheet call receives the user's login, the request's reference number and the preview
    // flag.
    EXPECT_EQ(sheets[0].login, "user1");
    EXPECT_EQ(sheets[0].queno, request.QUENO.text());
    EXPECT_TRUE(sheets[0].preview);
    // opened records that the drawing was handed to OpenDocument.
    EXPECT_EQ(opened, QStringList{pdf}); // the drawing previewed
    EXPECT_TRUE(c.Controls.memLog.Text.contains("特注見積図面を印刷しました"));
    // The FAX road does not complete the request, and closing afterwards reports the dialog as not
    // accepted.
    EXPECT_FALSE(c.Completed);
    c.btnCloseClick();
    EXPECT_EQ(view.closed, std::optional<bool>(false));
}

TEST_F(KikakugaiInput, WithoutARequestSheetTheFaxRoadStopsBeforeTheDrawing)
{
    online = false;
    // withSheet is read when context() builds the callbacks, so it is set before openNew; without
    // PrintRequestSheet the road stops with a message before the drawing is opened.
    withSheet = false;
    auto &c = openNew();
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnExecuteClick();
    EXPECT_EQ(ui.messages().last().text, "特注見積依頼書を印刷できません。");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(sql.requests.empty());
}

TEST_F(KikakugaiInput, TheDrawingPrintUsesTheRegisteredReaderElseTheSpooler)
{
    // Each Registry reads the store folder; the first one is built before any value is written, so
    // it has no reader entry.
    const QString store = root + "/machine";
    platform::Registry empty(store);
    TKikakugaiInputContext ctx = context();
    ctx.MachineStore = &empty;
    // The controllers are built directly, not through open(), because only PrintDrawingPdf and its
    // inputs are needed.
    TKikakugaiInputController spooled(ctx, view);
    spooled.DrawingPdfPath = pdf;
    // With the preview off, PrintDrawingPdf starts a program rather than opening the document.
    spooled.Controls.cbxPrev.Checked = false;
    EXPECT_TRUE(spooled.PrintDrawingPdf());
    // Writing the default value of the App Paths key for AcroRd32.exe gives the second registry a
    // reader path, which is then started with "/p" and the file.
    ASSERT_TRUE(testsupport::writeRegistryValues(
        store, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe", {{"", "/opt/reader/acroread"}}));
    platform::Registry registered(store);
    ctx.MachineStore = &registered;
    TKikakugaiInputController reader(ctx, view);
    reader.DrawingPdfPath = pdf;
    reader.Controls.cbxPrev.Checked = false;
    EXPECT_TRUE(reader.PrintDrawingPdf());
    // started records both runs in order: the spooler lp first, because the first registry had no
    // reader.
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], (QStringList{"lp", pdf}));
    EXPECT_EQ(started[1], (QStringList{"/opt/reader/acroread", "/p", pdf}));

    // A path that does not exist fails before anything is started, and the message names the path.
    reader.DrawingPdfPath = root + "/gone.pdf";
    EXPECT_FALSE(reader.PrintDrawingPdf());
    EXPECT_EQ(ui.messages().last().text, "PDFファイルが見つかりませんでした：\r\n" + root + "/gone.pdf");

    // A reader or viewer that does not start has printed nothing.
    startsPrograms = false;
    reader.DrawingPdfPath = pdf;
    EXPECT_FALSE(reader.PrintDrawingPdf());
    EXPECT_EQ(ui.messages().last().text, "アドビリーダーの起動に失敗しました");
    // With the preview on, the failure message is the opening one, and it names the file.
    reader.Controls.cbxPrev.Checked = true;
    EXPECT_FALSE(reader.PrintDrawingPdf());
    EXPECT_EQ(ui.messages().last().text, "起動に失敗しました：" + pdf);
}

// The FAX road's drawing with the preview on: without a PDF program it shows
// in a document window, where it can be printed; when that cannot show it
// either, the user is told which file and the drawing counts as not printed.
TEST_F(KikakugaiInput, WithoutAPdfProgramTheFaxDrawingShowsInADocumentWindow)
{
    // docshow::WritePdf writes the drawing file first, and the ProgramWindows rig over root is
    // what shows it when no program starts.
    docshow::WritePdf(pdf);
    startsPrograms = false;
    docshow::ProgramWindows windows(root);
    TKikakugaiInputController c(context(), view);
    c.DrawingPdfPath = pdf;
    c.Controls.cbxPrev.Checked = true;
    EXPECT_TRUE(c.PrintDrawingPdf());
    // No message is expected; if one appears, its text is printed.
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().front().text.toStdString();
    // ShowOneDocumentOf(root) confirms that a document window shows the file, and opened shows
    // that OpenDocument was also called with it.
    EXPECT_TRUE(windows.ShowOneDocumentOf(root));
    EXPECT_EQ(opened, QStringList{pdf});

    // After Refuse the window cannot show the file either, so the call fails with exactly one
    // message naming it.
    windows.Refuse();
    EXPECT_FALSE(c.PrintDrawingPdf());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("起動に失敗しました：") + pdf);
}

TEST_F(KikakugaiInput, TheConfirmationIsReadOnlyAndShowsTheHistory)
{
    answered("2");
    // Clearing ERKANRI_KEY is what makes the first quantity-change click answer with the key
    // message.
    request.ERKANRI_KEY.clear();
    // The one queued answer supplies the history records for the query checked next, newest first
    // as ORDER BY SEQ DESC would return them.
    sql.answers.push_back({records(kikakugai::RevisionHistoryFields(),
                                   {{{"KOUSINTIME", "26/03/15 10:20"}, {"LOGINID", "user1"}, {"VER", "1"},
                                     {"REVISION", "見積条件変更"}},
                                    {{"KOUSINTIME", "26/03/14 09:00"}, {"LOGINID", "user1"}, {"VER", "0"},
                                     {"REVISION", "新規見積依頼"}}})});
    auto &c = open(TInputMode::Confirmation);
    EXPECT_EQ(sql.requests[0][0], "SELECT TO_CHAR(KOUSINTIME,'YY/MM/DD HH24:MI') KOUSINTIME, LOGINID, VER, REVISION "
                                  "FROM BRIXO_ER_REV WHERE UKE_NO = '2603-0002' ORDER BY SEQ DESC");
    // Each history line is "[time] VerN (login) > revision", and the lines are joined with line
    // breaks in record order.
    EXPECT_EQ(c.Controls.memRev.Text,
              "[26/03/15 10:20] Ver1 (user1) > 見積条件変更\n[26/03/14 09:00] Ver0 (user1) > 新規見積依頼");
    EXPECT_FALSE(c.Controls.btnExecute.Visible);
    EXPECT_TRUE(c.Controls.memTokki.ReadOnly);
    // The stored remark's \x01 shows as a line break in the read-only memo.
    EXPECT_EQ(c.Controls.memTokki.Text, "面取り\nC1");
    EXPECT_FALSE(c.Controls.plR[0].Enabled);
    EXPECT_FALSE(c.Controls.rbtnFax.Enabled);
    EXPECT_TRUE(c.Controls.sbtnChgSuryo.Visible);
    EXPECT_EQ(c.Controls.lbStatus.Text, "");
    c.sbtnChgSuryoClick();
    EXPECT_TRUE(ui.messages().last().text.contains("見積管理キー取得中です。"));
    // With status "4" the same click points the user to the result screen instead.
    request.STATUS = QStringLiteral("4");
    c.sbtnChgSuryoClick();
    EXPECT_EQ(ui.messages().last().text, "「見積結果確認」の画面から数量変更してください。");
}

TEST_F(KikakugaiInput, AReEstimateSendsOnlyAChangeAndAsANewVersion)
{
    answered("5");
    // Status "5" opens the answer page with Henkou checked, yet btnHenkou stays disabled until the
    // choice is clicked.
    auto &c = open(TInputMode::Answer);
    EXPECT_TRUE(c.Controls.AnswerPage);
    EXPECT_TRUE(c.Controls.rbtnHenkou.Checked);
    EXPECT_FALSE(c.Controls.btnHenkou.Enabled);
    c.rbtnChoiceClick(kikakugai::TAnswerChoice::Henkou);
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnHenkouClick();
    EXPECT_FALSE(c.Controls.AnswerPage);
    EXPECT_EQ(c.Mode, TInputMode::Change);
    EXPECT_EQ(c.Controls.Caption, "ブリクソ特注見積依頼　【見積回答／部品登録】　手順①～②");
    EXPECT_EQ(c.Controls.btnExecute.Text, "数量変更再見積実行(ｵﾝﾗｲﾝ)");
    // Switching to the change page moves focus to the close button once.
    EXPECT_EQ(view.closeFocus, 1);
    // The tick ends the set-up, so the range edit below counts as a change.
    c.EditTimerTick();
    // Requests made while opening are counted so that only those of the sends below are checked.
    const std::size_t before = sql.requests.size();

    // Without an edit the send is refused before any request is made.
    c.btnExecuteClick();
    EXPECT_EQ(ui.messages().last().text, "データが何も変更されていません。");
    EXPECT_EQ(sql.requests.size(), before);

    // Raising range 2's maximum from 9 to 19 and reporting the edit gives the one change the send
    // needs.
    c.Controls.edtMax[1].Text = QStringLiteral("19");
    c.EditChanged();
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnExecuteClick();
    ASSERT_EQ(sql.requests.size(), before + 1) << messageTexts().join(" | ").toStdString();
    const QStringList &change = sql.requests.back();
    ASSERT_EQ(change.size(), 3);
    // The request has only two ranges, so ranges 3 to 5 are written as zeros, and the remark keeps
    // its \x01.
    EXPECT_EQ(change[0], "UPDATE BRIXO_ER_DETAIL SET R1_MIN = 1, R1_MAX = 1, R2_MIN = 2, R2_MAX = 19, R3_MIN = 0, "
                         "R3_MAX = 0, R4_MIN = 0, R4_MAX = 0, R5_MIN = 0, R5_MAX = 0, BIKOU = '面取り\x01" "C1' "
                         "WHERE SEQ = 12 AND DELFLG = '0'");
    EXPECT_TRUE(change[1].startsWith("UPDATE BRIXO_ER_LIST SET IRAI_DAY = TO_DATE('20260315 102030','YYYYMMDD "
                                     "HH24MISS'), BRIXO_VER = "));
    EXPECT_TRUE(change[1].contains("VER = VER + 1, STATUS = '3', BATFLG = '0', "
                                   "ANS_DAY = TO_DATE('20000101 000000','YYYYMMDD HH24MISS')"));
    EXPECT_TRUE(change[1].endsWith(" WHERE UKE_NO = '2603-0002'"));
    // The revision is written as version 2, which is the request's VER of 1 plus one, matching VER
    // = VER + 1 in the list update.
    EXPECT_EQ(change[2], "INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES ('2603-0002', "
                         "'user1', 2, '見積条件変更', '20260315')");
    // A change sends no drawing.
    EXPECT_TRUE(sql.uploads.empty());
    EXPECT_EQ(view.closed, std::optional<bool>(true));
}

TEST_F(KikakugaiInput, ADiscardWantsAReasonThenSendsItsThreeStatements)
{
    answered("6");
    auto &c = open(TInputMode::Answer);
    const std::size_t before = sql.requests.size();
    c.rbtnChoiceClick(kikakugai::TAnswerChoice::Miokuri);
    EXPECT_TRUE(c.Controls.plMiokuri.Enabled);
    EXPECT_TRUE(c.Controls.btnMiokuri.Enabled);
    EXPECT_FALSE(c.Controls.btnHenkou.Enabled);
    c.btnMiokuriClick();
    EXPECT_EQ(ui.messages().last().text, "理由を選択又は入力してください");
    // Reason 3 moves focus to the comment and leaves it empty, and with that reason the send needs
    // a comment.
    c.rbtnReasonClick(3);
    EXPECT_EQ(view.commentFocus, 1);
    EXPECT_TRUE(c.Controls.edtComment.Text.isEmpty());
    c.btnMiokuriClick();
    EXPECT_EQ(ui.messages().last().text, "理由が「その他」の場合は、コメントを入力してください");
    // Reason 1 fills a preset comment and locks the edit; the memo written below is the reason's
    // own text, not that comment.
    c.rbtnReasonClick(1);
    EXPECT_EQ(c.Controls.edtComment.Text, "コメントをお願いします");
    EXPECT_FALSE(c.Controls.edtComment.Enabled);
    // A cancelled confirmation sends nothing.
    ui.queueAnswer(MessageAnswer::Cancel);
    c.btnMiokuriClick();
    EXPECT_EQ(sql.requests.size(), before);

    ui.queueAnswer(MessageAnswer::Ok);
    c.btnMiokuriClick();
    ASSERT_EQ(sql.requests.size(), before + 1);
    // The discard's revision keeps VER 1 and puts the discard label before the reason.
    EXPECT_EQ(sql.requests.back(),
              (QStringList{"UPDATE BRIXO_ER_LIST SET STATUS = '8', BATFLG = '0' WHERE UKE_NO = '2603-0002'",
                           "UPDATE BRIXO_ER_DETAIL SET USER_MEMO = '値段が高い' WHERE UKE_NO = '2603-0002' AND DELFLG = '0'",
                           "INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES ('2603-0002', "
                           "'user1', 1, '破棄（見送り）：値段が高い', '20260315')"}));
    EXPECT_EQ(view.closed, std::optional<bool>(true));
}

TEST_F(KikakugaiInput, ADiscardTheServerRefusesLeavesTheDialogOpen)
{
    answered("6");
    auto &c = open(TInputMode::Answer);
    c.rbtnChoiceClick(kikakugai::TAnswerChoice::Miokuri);
    c.rbtnReasonClick(2);
    // sql.failure makes the request fail with that text, which is shown as the message unchanged.
    sql.failure = QStringLiteral("server down");
    ui.queueAnswer(MessageAnswer::Ok);
    c.btnMiokuriClick();
    EXPECT_EQ(ui.messages().last().text, "server down");
    EXPECT_FALSE(view.closed.has_value());
    // ActTimer is stopped after the failure too.
    EXPECT_FALSE(c.ActTimer.isActive());
}

TEST_F(KikakugaiInput, APartSaveMarksTheRequestSavedOnlyAfterTheFileWasWritten)
{
    answered("6");
    auto &c = open(TInputMode::Answer);
    const std::size_t before = sql.requests.size();
    c.rbtnChoiceClick(kikakugai::TAnswerChoice::PartsSave);
    EXPECT_TRUE(c.Controls.btnPartsSave.Enabled);
    // When the list reports that the save failed, no status update is sent and the dialog stays
    // open.
    list.saveAnswer = false;
    c.btnPartsSaveClick();
    EXPECT_EQ(sql.requests.size(), before);
    EXPECT_FALSE(view.closed.has_value());
    list.saveAnswer = true;
    c.btnPartsSaveClick();
    // Both clicks reached the list's save, but only the second one led to the status 'A' update.
    EXPECT_EQ(list.saves, 2);
    ASSERT_EQ(sql.requests.size(), before + 1);
    EXPECT_EQ(sql.requests.back(), QStringList{"UPDATE BRIXO_ER_LIST SET STATUS = 'A' WHERE UKE_NO = '2603-0002'"});
    EXPECT_EQ(ui.messages().last().text, "部品保存しました。処理が完了したので、見積依頼一覧から削除しました。");
    EXPECT_EQ(view.closed, std::optional<bool>(true));
}

TEST_F(KikakugaiInput, TheAcknowledgementOfACannotMakeAnswerRemovesTheRequest)
{
    // Status "7" with MUKOU "1" opens the cannot-make answer; the revision's login comes from the
    // list's user block, set here to "staff", not from the customer.
    answered("7", "1");
    list.user.setText(TProfileBlock::Field::LoginId, QStringLiteral("staff"));
    auto &c = open(TInputMode::Answer);
    EXPECT_EQ(c.Controls.Caption, "ブリクソ特注見積依頼【製作不可】");
    EXPECT_FALSE(c.Controls.gboxAns2.Visible);
    EXPECT_TRUE(c.Controls.memNvrAns.Red);
    EXPECT_FALSE(c.Controls.btnHaki.Enabled);
    // btnHaki is enabled only after the acknowledgement is ticked.
    c.rbtnHakiClick(true);
    EXPECT_TRUE(c.Controls.btnHaki.Enabled);
    const std::size_t before = sql.requests.size();
    ui.queueAnswer(MessageAnswer::Cancel);
    c.btnHakiClick();
    EXPECT_EQ(sql.requests.size(), before);
    // This confirmation is answered with Yes.
    ui.queueAnswer(MessageAnswer::Yes);
    c.btnHakiClick();
    ASSERT_EQ(sql.requests.size(), before + 1);
    // Here the detail memo is keyed by SEQ 12, while the discard above keys it by UKE_NO.
    EXPECT_EQ(sql.requests.back(),
              (QStringList{"UPDATE BRIXO_ER_LIST SET DELFLG = '1', BATFLG = '0' WHERE UKE_NO = '2603-0002'",
                           "UPDATE BRIXO_ER_DETAIL SET USER_MEMO = '製作不可確認後破棄' WHERE SEQ = 12",
                           "INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY) VALUES ('2603-0002', "
                           "'staff', 1, '製作不可確認後破棄', '20260315')"}));
    EXPECT_EQ(view.closed, std::optional<bool>(true));
}

// The dialog over the drawing programs of the run folder.
class KikakugaiInputRealDrawing : public InputFixture {
protected:
    TKikakugaiInputContext context() override
    {
        TKikakugaiInputContext c = InputFixture::context();
        c.ProgramFolder = QString::fromUtf8(samplecatalogue::kRunDir);
        // NewDrawingDriver is cleared so that no fixture drawing is made.
        c.NewDrawingDriver = nullptr;
        return c;
    }
};

// A code the drawing program cannot draw is told with the program's own
// answer, not as a missing list of its outputs.
TEST_F(KikakugaiInputRealDrawing, ADrawingThatFailsIsToldWithTheProgramsAnswer)
{
    auto &c = openNew(QStringLiteral("PLB-A5052-W50-L100-T9-S10-E30"));
    c.sbtnDrawKikakugaiClick();
    // The one message carries the program's error code; nothing is opened and the button is
    // enabled again.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("PDFファイル生成失敗(Code=21)")});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(c.Controls.sbtnDrawKikakugai.Enabled);
}

TEST_F(KikakugaiInput, TheDrawingButtonShowsTheStoredDrawingOnceTheMakerHasIt)
{
    answered("2");
    auto &c = open(TInputMode::Confirmation);
    // At status "2" the drawing is made afresh and the list is not asked.
    c.sbtnDrawKikakugaiClick();
    EXPECT_EQ(list.drawings, 0);
    EXPECT_EQ(drawing.prints.size(), 1u); // made afresh
    // Once the status is "5", the click goes to the list's ShowDrawing instead.
    request.STATUS = QStringLiteral("5");
    c.sbtnDrawKikakugaiClick();
    EXPECT_EQ(list.drawings, 1);
    EXPECT_TRUE(c.Controls.sbtnDrawKikakugai.Enabled);
}

TEST_F(KikakugaiInput, EditsCountAsAChangeOnlyAfterTheSetUpTick)
{
    answered("5");
    // The dialog is opened by hand, in the same order as open() but without its final
    // EditTimerTick, so the set-up timer is still running.
    ctrl = std::make_unique<TKikakugaiInputController>(context(), view);
    auto &c = *ctrl;
    c.FormCreate();
    c.SetMode(TInputMode::Confirmation);
    c.Customer = &customer;
    c.Request = &request;
    c.List = &list;
    c.FormShow();
    EXPECT_TRUE(c.EditTimer.isActive());
    // An edit during set-up does not count, and the tick stops the timer.
    c.EditChanged();
    c.EditTimerTick();
    EXPECT_FALSE(c.Changed);
    EXPECT_FALSE(c.EditTimer.isActive());
    // After the tick, a remark edit sets Changed and updates the digit count label.
    c.memTokkiChange(QStringLiteral("追記"));
    EXPECT_TRUE(c.Changed);
    EXPECT_EQ(c.Controls.lbKeta.Text, "4 桁");
}

} // namespace
} // namespace kikakugaitest
