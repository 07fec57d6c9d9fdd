// The estimate and order screen over fakes: the grid filled from the list,
// its commands, the estimate and cart rules and the results of sending.
#include "tests/main/orders/EsteOrderFixture.h"

#include "tests/main/design/DocumentShowRig.h"
#include "tests/support/PdfText.h"

namespace esteordercontrollertest {

using esteorderfixture::EsteOrderTest;
using platform::MessageAnswer;
using platform::MessageKind;
using savedfixture::part;
using savedfixture::u8;
using savedfixture::writePart;

// Shown once by each of the estimate, cart and FAX commands when the grid is empty.
const QString kEmpty = u8("発注リストが空です。部品を追加してください。");
// Expected whenever special T1 lines are removed from the estimate's choice, or when they are the
// only lines.
const QString kSpecial = u8("特注部品（T1-****）の見積書は作成できません。選択を解除しました。");
// Shown before the cart only when some line has a non-blank customer order number.
const QString kCartNote = u8("＊＊ブリクソ(CD版)の仕様変更のお知らせ＊＊\r\n「お客様注文番号」は、\r\n【ショッピングカート】には"
                             "引き継がれませんので、\r\nZORの注文画面にて直接入力してください。");

class EsteOrderLines : public EsteOrderTest {};

// Six parts with different statuses are written; only the ones marked with 内 in the comments and
// the T1 part should reach the grid.
TEST_F(EsteOrderLines, NothingMarkedAddsEveryStandardAndSpecialPartOfTheFolder)
{
    writePart(parts + "/a.nvf", part("SFA-S45C-D20-L150", '1'));       // 内
    writePart(parts + "/b.nvf", part("SFB-S45C-D20", '0'));            // 未
    writePart(parts + "/c.nvf", part("SFC-S45C-D20", '2'));            // 外
    writePart(parts + "/d.nvf", part("PLA-SS400-T5", '9'));            // ？
    writePart(parts + "/e.nvf", part("T1-SPECIAL-1", '0'));            // special, whatever its status
    brixo::TOrunParts stocked = part("SFA-SUS304-D10", '3');          // 内
    stocked.STOK_V3.setText(u8("0,0,0,0,0,1,0,1,0,0"));
    writePart(parts + "/f.nvf", stocked);
    TEsteOrderController &screen = estimate();
    // Listing the folder alone does not mark the form modified.
    ASSERT_EQ(screen.RowCount(), 6);
    EXPECT_FALSE(orderView.Form().Modified);

    // Listing selected the first row; the user takes the mark off.
    screen.Selection().clearSelection();
    screen.sbtnCheckSelClick();
    // With no mark, status '1' and '3' parts and the special part are added, while status '0', '2'
    // and '9' parts are left out.
    EXPECT_EQ(lineCodes(), (QStringList{"SFA-S45C-D20-L150", "SFA-SUS304-D10", "T1-SPECIAL-1"}));
    ASSERT_EQ(orderView.lines.size(), 3u);
    const esteorder::TEsteOrderLine &first = orderView.lines[0];
    EXPECT_EQ(first.Catalog, "SFA-S45C-D20-L150");
    // STOK_V3 empty: the material table's class; set: its own.
    EXPECT_EQ(first.Offered, "B");
    EXPECT_EQ(orderView.lines[1].Offered, "C");
    EXPECT_TRUE(first.Checked);
    EXPECT_EQ(orderView.count, u8("3点"));
    EXPECT_TRUE(orderView.Form().Modified);
    // The focus goes to the order-number cell of the last line added.
    EXPECT_EQ(orderView.focusedCells.last(), (QPair<int, int>{2, esteorder::kChuNoColumn}));
    // The stock choices are a blank plus the line's offered class; the special line offers only
    // the blank.
    EXPECT_EQ(screen.StockChoices(0), (QStringList{" ", "B"}));
    EXPECT_EQ(screen.StockChoices(2), (QStringList{" "}));

    // The same part may be added again; only the marked rows are taken now.
    screen.Selection().clearSelection();
    // The marked b.nvf has status '0' and is still not added, so marking does not get round the
    // status rule.
    mark({"a.nvf", "b.nvf"});
    screen.sbtnCheckSelClick();
    EXPECT_EQ(lineCodes(), (QStringList{"SFA-S45C-D20-L150", "SFA-SUS304-D10", "T1-SPECIAL-1", "SFA-S45C-D20-L150"}));
}

TEST_F(EsteOrderLines, DeleteTakesTheCheckedLinesAndSelectAllFollowsTheFirstLine)
{
    addLines({"SFA-S45C-D1", "SFA-S45C-D2", "SFA-S45C-D3"});
    TEsteOrderController &screen = *order;
    screen.SetLineChecked(1, false);
    screen.sbtnSellAll2Click(); // line 1 is checked: all off
    EXPECT_EQ(lineCodes(), (QStringList{"SFA-S45C-D1 (off)", "SFA-S45C-D2 (off)", "SFA-S45C-D3 (off)"}));
    // Deleting with nothing checked warns and removes nothing.
    screen.sbtnOrderDeleteClick();
    EXPECT_EQ(ui.messages().last().text, u8("削除する部品を選択チェックしてください"));
    EXPECT_EQ(ui.messages().last().kind, MessageKind::Warning);
    EXPECT_EQ(screen.Lines().size(), 3u);

    screen.SetLineChecked(0, true);
    screen.SetLineChecked(2, true);
    const int focusedBefore = orderView.focused;
    screen.sbtnOrderDeleteClick();
    EXPECT_EQ(lineCodes(), QStringList{"SFA-S45C-D2 (off)"});
    EXPECT_EQ(orderView.count, u8("1点"));
    EXPECT_EQ(orderView.focused, focusedBefore + 1); // the list has the focus
    // The first line is now unchecked, so select-all checks every line.
    screen.sbtnSellAll2Click();
    EXPECT_EQ(lineCodes(), QStringList{"SFA-S45C-D2"});
    screen.sbtnOrderDeleteClick();
    EXPECT_TRUE(screen.Lines().empty());
    // Deleting the last line leaves the form unmodified again.
    EXPECT_FALSE(orderView.Form().Modified);
    const auto messages = ui.messages().size();
    screen.sbtnSellAll2Click(); // nothing to do on an empty grid
    EXPECT_EQ(ui.messages().size(), messages);
}

// The estimate's choice of lines: which are sent, and the warning.
struct EstimateCase {
    const char *name;
    // Each line's code and whether it is checked before the estimate is asked for.
    std::vector<std::pair<const char *, bool>> lines; // code, checked
    QStringList sent;
    bool warned;
};

class EsteOrderEstimateRules : public EsteOrderTest, public ::testing::WithParamInterface<EstimateCase> {};

// Every sent part's code is gathered across all batches and documents, and every T1 line must end
// up unchecked whether or not a warning was shown.
TEST_P(EsteOrderEstimateRules, SpecialPartsAreNeverEstimated)
{
    const EstimateCase &c = GetParam();
    QStringList codes;
    for (const auto &[code, checked] : c.lines)
        codes << u8(code);
    addLines(codes);
    setQuantities(QStringLiteral("2"));
    for (int i = 0; i < int(c.lines.size()); ++i)
        order->SetLineChecked(i, c.lines[std::size_t(i)].second);
    order->sbtnMitumoriClick();
    QStringList sent;
    for (const brixo::TOrderFILERec &batch : manager.sent)
        for (const brixo::TOrderFILE &doc : batch)
            sent << doc.Parts.front().SINACD;
    EXPECT_EQ(sent, c.sent) << c.name;
    QStringList texts;
    for (const platform::MessageRequest &m : ui.messages())
        texts << m.text;
    EXPECT_EQ(texts.contains(kSpecial), c.warned) << c.name;
    for (const esteorder::TEsteOrderLine &line : order->Lines())
        if (line.Code.startsWith("T1-")) {
            EXPECT_FALSE(line.Checked) << c.name;
        }
}

// Checked standard lines are sent; with nothing checked every standard line is sent; T1 lines are
// never sent; the warning comes when a checked T1 line is dropped or when only T1 lines exist,
// even unchecked.
INSTANTIATE_TEST_SUITE_P(
    Cases, EsteOrderEstimateRules,
    ::testing::Values(
        EstimateCase{"checked standard lines", {{"SFA-S45C-D1", true}, {"SFA-S45C-D2", false}}, {"SFA-S45C-D1"}, false},
        EstimateCase{"nothing checked", {{"SFA-S45C-D1", false}, {"SFA-S45C-D2", false}},
                     {"SFA-S45C-D1", "SFA-S45C-D2"}, false},
        EstimateCase{"only specials checked", {{"SFA-S45C-D1", false}, {"T1-SP-1", true}}, {}, true},
        EstimateCase{"specials checked beside standard", {{"SFA-S45C-D1", true}, {"T1-SP-1", true}}, {"SFA-S45C-D1"},
                     true},
        EstimateCase{"specials unchecked beside standard", {{"SFA-S45C-D1", true}, {"T1-SP-1", false}},
                     {"SFA-S45C-D1"}, false},
        EstimateCase{"nothing checked with a special", {{"SFA-S45C-D1", false}, {"T1-SP-1", false}}, {"SFA-S45C-D1"},
                     false},
        EstimateCase{"only specials, unchecked", {{"T1-SP-1", false}, {"T1-SP-2", false}}, {}, true}),
    [](const ::testing::TestParamInfo<EstimateCase> &info) {
        // gtest accepts only letters, digits and underscores in parameter names, so blanks and
        // commas become underscores.
        std::string name = info.param.name;
        for (char &ch : name)
            if (ch == ' ' || ch == ',')
                ch = '_';
        return name;
    });

class EsteOrderCommands : public EsteOrderTest {};

TEST_F(EsteOrderCommands, EveryCommandOnAnEmptyGridWarnsAndSendsNothing)
{
    TEsteOrderController &screen = estimate();
    // Each command is called through a member pointer on the same empty screen, and the messages
    // are cleared each time so exactly one is counted per command.
    for (void (TEsteOrderController::*command)() : {&TEsteOrderController::sbtnMitumoriClick,
                                                    &TEsteOrderController::sbtnZOROrderClick,
                                                    &TEsteOrderController::sbtnFAXClick}) {
        ui.clear();
        (screen.*command)();
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].text, kEmpty);
    }
    EXPECT_TRUE(manager.calls.isEmpty());
    EXPECT_TRUE(orderView.sheets.isEmpty());
}

// An estimate logs in once, binds the order view's browser, writes start and end lines to the log,
// and opens one PDF under the pdfs folder.
TEST_F(EsteOrderCommands, AnEstimateWritesTheRoughEstimateWithTheManagersTexts)
{
    addLines({"SFA-S45C-D1", "SFA-S45C-D2"});
    setQuantities(QStringLiteral("5"));
    order->sbtnMitumoriClick();
    EXPECT_EQ(manager.calls, QStringList{"Mitumori 2 2"});
    EXPECT_EQ(manager.log, (QStringList{u8("スタート：-----------------------------"),
                                        u8("エンド：-----------------------------")}));
    ASSERT_EQ(manager.browsers.size(), 1);
    EXPECT_EQ(manager.browsers[0], &orderView.browser);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(ui.messages().empty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(root + "/pdfs/")) << opened[0].toStdString();
    const QString text = testsupport::pdfText(opened[0]);
    EXPECT_TRUE(text.contains("BPM26-000001")) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("本見積の有効期限は発行日より30日間です。"))) << text.toStdString();
    // The sheet was off while the job ran and is on again.
    EXPECT_EQ(orderView.sheetEnabled, (QList<bool>{false, true}));
    EXPECT_EQ(orderView.Form().BusyCount(), 0);
}

// Without a PDF program the rough estimate shows in a document window; when
// that cannot show it either, the user is told which file and the estimate
// does not count as shown.
TEST_F(EsteOrderCommands, WithoutAPdfProgramTheEstimateShowsInADocumentWindow)
{
    // With openWorks false the estimate shows in a document window and no message is shown.
    openWorks = false;
    docshow::ProgramWindows windows(root);
    addLines({"SFA-S45C-D1", "SFA-S45C-D2"});
    setQuantities(QStringLiteral("5"));
    order->sbtnMitumoriClick();
    EXPECT_TRUE(ui.messages().empty()) << ui.messages().front().text.toStdString();
    EXPECT_TRUE(windows.ShowOneDocumentOf(root + "/pdfs"));

    // The second estimate is still made (two manager calls), but because the window refuses,
    // SendOrderList returns 0 and the user is told the file.
    docshow::RefusingDocumentWindow &refusing = windows.Refuse();
    EXPECT_EQ(order->SendOrderList(2), 0);
    ASSERT_EQ(refusing.asked.size(), 1);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("起動に失敗しました：") + refusing.asked[0]);
    EXPECT_EQ(manager.calls, (QStringList{"Mitumori 2 2", "Mitumori 2 2"}));
}

// With the system's opener the rough estimate shows once in a document
// window when the PDF program fails after it was handed over, and at once
// when there is none.
TEST_F(EsteOrderCommands, TheEstimateShowsWhateverTheDesktopsPdfProgramDoes)
{
    // With the system's opener the test only checks that the estimate is shown once in either case
    // and that no message is shown.
    systemOpener = true;
    docshow::ProgramWindows windows(root);
    addLines({"SFA-S45C-D1", "SFA-S45C-D2"});
    setQuantities(QStringLiteral("5"));
    docshow::ExpectShownOnTheDesktop(windows, root + "/pdfs", [&] { order->sbtnMitumoriClick(); });
    EXPECT_TRUE(ui.messages().empty()) << ui.messages().front().text.toStdString();
}

// SendOrderList's results and what the user is told.
struct SendCase {
    // Mode 2 is used by the estimate cases and 20 by the cart cases; result is SendOrderList's
    // return value.
    const char *name;
    int mode;
    std::function<void(EsteOrderTest &)> setUp; // nothing: everything works
    int result;
    const char *told;    // the last message; "" none
    bool sent;           // the manager was asked
};

// Exposes the fixture's protected members so the set-up lambdas, which receive an EsteOrderTest,
// can cast back to this class and change them.
class EsteOrderSend : public esteorderfixture::EsteOrderTest, public ::testing::WithParamInterface<SendCase> {
public:
    bool &onlineFlag() { return online; }
    bool &offlineFlag() { return offline; }
    bool &loginFlag() { return loginOk; }
    platform::ScriptedUserInterface &scripted() { return ui; }
    esteorderfixture::ManagerScript &script() { return manager; }
    TNowUserInfo &user() { return status().UserInfo; }
};

// Quantities of 70000 lie inside the accepted 1–99999 range, so only each case's set-up decides
// the outcome; every path must enable the sheet again and leave no busy count.
TEST_P(EsteOrderSend, GivesItsResultAndEnablesTheSheetAgain)
{
    const SendCase &c = GetParam();
    addLines({"SFA-S45C-D1", "SFA-S45C-D2"});
    setQuantities(QStringLiteral("70000"));
    ui.clear();
    // Cart sends ask for confirmation first; the queued Ok answers it unless a set-up replaces the
    // queue.
    if (c.mode == 20)
        ui.queueAnswer(MessageAnswer::Ok);
    if (c.setUp)
        c.setUp(*this);
    EXPECT_EQ(order->SendOrderList(c.mode), c.result) << c.name;
    const QString told = ui.messages().empty() ? QString() : ui.messages().back().text;
    EXPECT_EQ(told, u8(c.told)) << c.name;
    EXPECT_EQ(!manager.calls.isEmpty(), c.sent) << c.name;
    EXPECT_EQ(orderView.sheetEnabled.last(), true) << c.name;
    EXPECT_EQ(orderView.Form().BusyCount(), 0) << c.name;
}

// The cart confirmation, which is the last message in the cart cases that fail after it.
const char *const kConfirm = "選択チェックした部品をZORのショッピングカートへ投入します。\r\nこの操作で注文はされません。"
                             "インターネットに接続する必要があります。\r\nよろしいですか？";

// Offline mode returns 0, no connection -3, failed login -4, an EC member on the cart -5 and a
// missing web-order ID -6; an EC member may still get an estimate, and a refusing server returns 0
// with its own message after being asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, EsteOrderSend,
    ::testing::Values(
        SendCase{"estimate", 2, {}, 1, "", true},
        SendCase{"cart", 20, {}, 1, kConfirm, true},
        SendCase{"offline",
                 2,
                 [](EsteOrderTest &t) { static_cast<EsteOrderSend &>(t).offlineFlag() = true; },
                 0,
                 "現在「ネット非接続モード」になっていますので、インターネットに接続できません\r\n設定を解除するには、メンテナン"
                 "ス＞プロフィール設定・初期設定＞初期設定画面より\r\n□オフライン仕様に設定する（ネット非接続）のチェックを解除し"
                 "ます",
                 false},
        SendCase{"cart cancelled",
                 20,
                 [](EsteOrderTest &t) {
                     // The Ok queued by the test is cleared and Cancel queued instead, so the cart
                     // returns 0 without asking the manager.
                     auto &s = static_cast<EsteOrderSend &>(t).scripted();
                     s.clear();
                     s.queueAnswer(MessageAnswer::Cancel);
                 },
                 0, kConfirm, false},
        SendCase{"no connection",
                 2,
                 [](EsteOrderTest &t) { static_cast<EsteOrderSend &>(t).onlineFlag() = false; },
                 -3, "インターネットに接続できませんでした。", false},
        SendCase{"login failed",
                 20,
                 [](EsteOrderTest &t) { static_cast<EsteOrderSend &>(t).loginFlag() = false; },
                 -4, kConfirm, false},
        SendCase{"EC member on the cart",
                 20,
                 [](EsteOrderTest &t) { static_cast<EsteOrderSend &>(t).user().MemberType = 0; },
                 -5, "ECサービスメンバーの方は、ご利用頂けません。", false},
        SendCase{"EC member's estimate",
                 2,
                 [](EsteOrderTest &t) { static_cast<EsteOrderSend &>(t).user().MemberType = 0; },
                 1, "", true},
        SendCase{"no web-order ID",
                 20,
                 [](EsteOrderTest &t) { static_cast<EsteOrderSend &>(t).user().ZORID.clear(); },
                 -6, "ZORメンバーの情報が不正です。ZORへ再ログインしてください", false},
        SendCase{"server refuses",
                 2,
                 [](EsteOrderTest &t) {
                     auto &s = static_cast<EsteOrderSend &>(t).script();
                     s.result = -1;
                     s.msg = QStringLiteral("一度に処理出来る部品数は100件までです。(件数＝101）");
                 },
                 0, "一度に処理出来る部品数は100件までです。(件数＝101）", true}),
    [](const ::testing::TestParamInfo<SendCase> &info) {
        // Blanks, hyphens and apostrophes in the case names are replaced to keep gtest parameter
        // names valid.
        std::string name = info.param.name;
        for (char &ch : name)
            if (ch == ' ' || ch == '-' || ch == '\'')
                ch = '_';
        return name;
    });

TEST_F(EsteOrderCommands, TheInputChecksStopEverythingBeforeAnythingIsSent)
{
    addLines({"SFA-S45C-D1", "SFA-S45C-D2"});
    const struct {
        const char *chuNo;
        const char *quantity;
        const char *told;
        int column;
    } cases[] = {
        {"ＰＯ-1", "3", "お客様注文番号に全角文字が含まれています。（半角英数・ｶﾅのみ）", esteorder::kChuNoColumn},
        {"ｱｲｳ", "0", "数量が空か大きすぎます。（数量：1～99999）", esteorder::kQuantityColumn},
        {"PO", "100000", "数量が空か大きすぎます。（数量：1～99999）", esteorder::kQuantityColumn},
        {"PO", "", "数量が空か大きすぎます。（数量：1～99999）", esteorder::kQuantityColumn},
    };
    for (const auto &c : cases) {
        order->SetLineText(0, esteorder::kQuantityColumn, QStringLiteral("1"));
        order->SetLineText(1, esteorder::kChuNoColumn, u8(c.chuNo));
        order->SetLineText(1, esteorder::kQuantityColumn, u8(c.quantity));
        // Both send modes must stop on the same check, before any login or manager call.
        for (const int mode : {2, 20}) {
            ui.clear();
            EXPECT_EQ(order->SendOrderList(mode), 0) << c.chuNo << c.quantity;
            ASSERT_FALSE(ui.messages().empty());
            EXPECT_EQ(ui.messages().back().text, u8(c.told));
            EXPECT_EQ(orderView.focusedCells.last(), (QPair<int, int>{1, c.column}));
        }
    }
    EXPECT_TRUE(manager.calls.isEmpty());
    EXPECT_EQ(logins, 0);

    // The FAX sheet takes any quantity but not a full-width order number.
    ui.clear();
    order->SetLineText(1, esteorder::kChuNoColumn, u8("注文"));
    order->sbtnFAXClick();
    EXPECT_TRUE(orderView.sheets.isEmpty());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, u8("お客様注文番号に全角文字が含まれています。（半角英数・ｶﾅのみ）"));
}

TEST_F(EsteOrderCommands, TheCartNotesThatOrderNumbersAreNotTakenOver)
{
    // An empty or blank order number shows no note; "PO-7" shows it before the confirmation.
    for (const char *number : {"", "PO-7", " "}) {
        addLines({"SFA-S45C-D1", "T1-SP-1"});
        setQuantities(QStringLiteral("1"));
        order->SetLineChecked(0, false);
        order->SetLineChecked(1, false);
        order->SetLineText(1, esteorder::kChuNoColumn, u8(number));
        // The manager script is reset so calls holds only this round's request.
        manager = {};
        ui.clear();
        // Two answers are queued because the note, when shown, takes one before the confirmation.
        ui.queueAnswer(MessageAnswer::Ok); // the note, when there is one, and the question
        ui.queueAnswer(MessageAnswer::Ok);
        order->sbtnZOROrderClick();
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        EXPECT_EQ(texts.contains(kCartNote), QString::fromUtf8(number).trimmed().size() > 0) << number;
        // Nothing checked: every line goes, special parts too.
        EXPECT_EQ(manager.calls, QStringList{"ZOROrder 20 2"}) << number;
        EXPECT_EQ(texts.last(), u8("ZORの注文カートへ投入処理が終了しました"));
    }

    // A failed cart upload shows the manager's message as a warning after the confirmation.
    manager.result = -1;
    manager.msg = QStringLiteral("注文データのアップロードに失敗しました");
    ui.clear();
    ui.queueAnswer(MessageAnswer::Ok);
    order->sbtnZOROrderClick();
    ASSERT_GE(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages().back().text, QStringLiteral("注文データのアップロードに失敗しました"));
    EXPECT_EQ(ui.messages().back().kind, MessageKind::Warning);
}

TEST_F(EsteOrderCommands, AFailedEstimateIsToldAsAnError)
{
    addLines({"SFA-S45C-D1"});
    setQuantities(QStringLiteral("1"));
    // A failed login on an estimate ends with a general error-kind message.
    loginOk = false;
    order->sbtnMitumoriClick();
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().text, u8("見積書発行処理でエラーが発生しました"));
    EXPECT_EQ(ui.messages().back().kind, MessageKind::Error);

    // Offline, only the connection message is shown, with no general error after it.
    online = false;
    ui.clear();
    order->sbtnMitumoriClick();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, u8("インターネットに接続できませんでした。"));
}

TEST_F(EsteOrderCommands, TheFaxSheetTakesTheCheckedLinesAndTheUsersData)
{
    addLines({"SFA-S45C-D1", "SFA-S45C-D2", "SFA-S45C-D3"});
    order->SetLineText(0, esteorder::kQuantityColumn, QStringLiteral("1200"));
    order->SetLineText(0, esteorder::kStockColumn, QStringLiteral("B"));
    order->SetLineChecked(1, false);
    orderView.printCustomer = false;
    orderView.preview = false;
    order->sbtnFAXClick();
    ASSERT_EQ(orderView.sheets.size(), 1);
    EXPECT_EQ(orderView.previews, QList<bool>{false});
    const brixo::sheet::TSheetDocument &sheet = orderView.sheets[0];
    ASSERT_EQ(sheet.Pages.size(), 1u);
    EXPECT_EQ(sheet.Pages[0].Find("qrlSinacd1")->Text, "SFA-S45C-D1");
    EXPECT_EQ(sheet.Pages[0].Find("qrlSuryo1")->Text, "1,200");
    EXPECT_EQ(sheet.Pages[0].Find("qrlStok1")->Text, "B");
    EXPECT_EQ(sheet.Pages[0].Find("qrlSinacd2")->Text, "SFA-S45C-D3");
    EXPECT_EQ(sheet.Pages[0].Find("qrlSinacd3")->Text, "");
    EXPECT_EQ(sheet.Header.Find("qlbTokuName")->Text, "");
    EXPECT_TRUE(ui.messages().empty());

    // Nothing checked: every line; the customer boxes when asked; a printer
    // that fails is told.
    order->sbtnSellAll2Click();
    order->sbtnSellAll2Click();
    order->sbtnSellAll2Click(); // all off
    orderView.printCustomer = true;
    // A printer that fails still records the sheet and is reported with one message; FAX never
    // involves the manager.
    orderView.printWorks = false;
    order->sbtnFAXClick();
    ASSERT_EQ(orderView.sheets.size(), 2);
    EXPECT_EQ(orderView.sheets[1].Pages[0].Find("qrlSinacd3")->Text, "SFA-S45C-D3");
    EXPECT_EQ(orderView.sheets[1].Header.Find("qlbTokuName")->Text, u8("株式会社サンプル機械"));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, u8("通常使うプリンタが設定されていません。"));
    EXPECT_TRUE(manager.calls.isEmpty());
}

TEST_F(EsteOrderCommands, EnterAndTabMoveThroughTheGrid)
{
    TEsteOrderController &screen = estimate();
    // Return on an empty grid is not handled, and entering the sheet leaves focus on the list.
    EXPECT_FALSE(screen.GridKey(Qt::Key_Return, Qt::NoModifier, 0, 3));
    screen.SheetEntered();
    EXPECT_TRUE(orderView.focusedCells.isEmpty()); // the list took the focus
    addLines({"SFA-S45C-D1", "SFA-S45C-D2"});
    orderView.focusedCells.clear();
    // From the expected focus list, Return on row 1 column 4 goes to row 0 column 4, Tab from row
    // 0 column 5 goes to row 1 column 3, and Tab from column 3 is left to the grid.
    EXPECT_TRUE(order->GridKey(Qt::Key_Return, Qt::NoModifier, 1, 4));
    EXPECT_TRUE(order->GridKey(Qt::Key_Tab, Qt::NoModifier, 0, 5));
    EXPECT_FALSE(order->GridKey(Qt::Key_Tab, Qt::NoModifier, 0, 3));
    EXPECT_EQ(orderView.focusedCells, (QList<QPair<int, int>>{{0, 4}, {1, 3}}));
}

} // namespace esteordercontrollertest
