// The design screen's operations on the part in hand, with a page that
// answers through bridge navigations, a recording order database manager,
// drawing driver and program starter, and scripted answers.
#include "tests/main/design/OrunOperationsFixture.h"

#include "tests/main/design/DocumentShowRig.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

#include <gtest/gtest.h>

using platform::MessageAnswer;
using platform::MessageKind;
using namespace opsfixture;

namespace {

enum class Op { Price, Print, Dxf, Kapa1 };

// Gives the label used in failure output so a failing row can be told apart; with the status and
// online flag it forms, e.g., "drawing status 0" or "add-on status 1 offline".
const char *name(Op op)
{
    switch (op) {
    case Op::Price:
        return "price";
    case Op::Print:
        return "drawing";
    case Op::Dxf:
        return "DXF";
    case Op::Kapa1:
        return "add-on";
    }
    // Reached only if op holds a value outside the four enumerators; "?" keeps the row label well
    // formed.
    return "?";
}

// Presses the button that belongs to op; the outcome is judged afterwards through stepRan and the
// messages the rig recorded, not through a return value.
void run(Rig &rig, Op op)
{
    switch (op) {
    case Op::Price:
        rig.ops->btnCalcPriceClick();
        break;
    case Op::Print:
        rig.ops->btnPrintClick();
        break;
    case Op::Dxf:
        rig.ops->btnDXFClick();
        break;
    case Op::Kapa1:
        rig.ops->btnKapa1Click();
        break;
    }
}

// Whether the operation's work ran: the server priced, the drawing program
// drew, the manager started.
bool stepRan(const Rig &rig, Op op)
{
    // Each operation ends in a different recorder: pricing in the order database manager's calls,
    // drawing and DXF in the drawing driver's runs counted by kind, the add-on in the program
    // starter's starts.
    switch (op) {
    case Op::Price:
        return !rig.manager.calls.empty();
    case Op::Print:
        return rig.qex.count(QStringLiteral("print")) > 0;
    case Op::Dxf:
        return rig.qex.count(QStringLiteral("dxf")) > 0;
    case Op::Kapa1:
        return !rig.starts.isEmpty();
    }
    // Only reached for a value outside the enumerators; reporting false there makes such a row
    // fail any row that expects the step.
    return false;
}

// One row of the refusal table: what the page reports, whether the rig is online, the answers to
// queue, and the expected outcome as at most one message plus whether the step ran.
struct Refusal {
    Op op;
    char status; // the page's check status; 0: the page does not answer
    // False makes the rig report no internet connection for the whole row.
    bool online;
    // Queued in order before the click, one per question the operation asks; an empty list means
    // the row expects no question.
    std::vector<MessageAnswer> answers;
    MessageKind kind; // of the one message shown, when text is set
    const char *text; // nullptr: no message
    // What stepRan must return after the click.
    bool step;
};

// Used by the price row with status '0'; the drawing, DXF and add-on rows carry their own texts
// for the same status.
const char *kNotChecked = "先に「チェック実行」ボタンをクリックしてください";
// Shared by the price, DXF and add-on rows whose page never answers; the drawing row for that case
// expects no message at all.
const char *kNoInfo = "設計情報の取得に失敗しました";
// Shared by the two DXF rows with status '2', which differ only in the queued answer and so in
// whether the DXF is made.
const char *kDxfNonStandard = "設計中の商品は、現在「規格外」となっています。\r\n形状によってはDXFが作成できない場合が"
                              "あります。DXF出力しますか？";

// Rows are grouped by operation; in each group status '0' gives a warning and no step, status 0
// gives kNoInfo with no step except for the drawing, which goes on, and the DXF pair with status
// '2' shows one question whose answer decides: Cancel stops, Yes draws.
const Refusal kRefusals[] = {
    {Op::Price, '0', true, {}, MessageKind::Warning, kNotChecked, false},
    {Op::Price,
     '2',
     true,
     {},
     MessageKind::Warning,
     "設計中の商品は、現在「規格外」となっていますので価格計算はできません。",
     false},
    {Op::Price, 0, true, {}, MessageKind::Error, kNoInfo, false},
    {Op::Price,
     '1',
     false,
     {},
     MessageKind::Error,
     "インターネットに接続できませんでした。\r\nこの機能をご利用になるには、インターネットに接続する必要があります。",
     false},
    {Op::Price, '1', true, {}, MessageKind::Error, nullptr, true},
    {Op::Price, '3', true, {}, MessageKind::Error, nullptr, true},

    {Op::Print,
     '0',
     true,
     {},
     MessageKind::Warning,
     "現在「未チェック」状態となっています。先に[チェック実行]ボタンをクリックしてください。",
     false},
    {Op::Print, 0, true, {}, MessageKind::Error, nullptr, true}, // goes on with the part as it stands
    {Op::Print, '2', true, {}, MessageKind::Error, nullptr, true},
    {Op::Print, '1', false, {}, MessageKind::Error, nullptr, true},

    {Op::Dxf,
     '0',
     true,
     {},
     MessageKind::Warning,
     "DXF出力の前に、「チェック実行」ボタンをクリックしてください",
     false},
    {Op::Dxf, '2', true, {MessageAnswer::Cancel}, MessageKind::Warning, kDxfNonStandard, false},
    {Op::Dxf, '2', true, {MessageAnswer::Yes}, MessageKind::Warning, kDxfNonStandard, true},
    {Op::Dxf, 0, true, {}, MessageKind::Error, kNoInfo, false},
    {Op::Dxf, '1', true, {}, MessageKind::Error, nullptr, true},

    {Op::Kapa1,
     '0',
     true,
     {},
     MessageKind::Warning,
     "未チェックのため、[チェック実行]ボタンをクリックしてください",
     false},
    {Op::Kapa1,
     '2',
     true,
     {},
     MessageKind::Warning,
     "設計中の商品は、現在「規格外」となっています。\r\n「規格外」の場合、追加工カパワンはできません。",
     false},
    {Op::Kapa1,
     '3',
     true,
     {},
     MessageKind::Warning,
     "ご指定の寸法ではカパワンをご利用いただけません。\r\nお問い合わせください。",
     false},
    {Op::Kapa1, 0, true, {}, MessageKind::Error, kNoInfo, false},
    {Op::Kapa1, '1', false, {}, MessageKind::Error, "インターネットに接続できませんでした。", false},
    {Op::Kapa1, '1', true, {}, MessageKind::Error, nullptr, true},
};

// Each row builds a fresh Rig, so recorded messages, runs and starts from one row cannot count
// toward the next.
TEST(OrunOperations, EachOperationRefusesOrGoesOnByTheChecksStatus)
{
    for (const Refusal &r : kRefusals) {
        // Builds the label appended to every expectation, e.g. status '2' online for Op::Dxf gives
        // "DXF status 2"; a zero status prints as "none".
        const std::string row = std::string(name(r.op)) + " status " + (r.status ? std::string(1, r.status) : "none") +
                                (r.online ? "" : " offline");
        Rig rig;
        rig.online = r.online;
        // Both output paths are set on every row, whatever the operation, so a drawing or DXF row
        // that reaches the driver has a file named for its result.
        rig.qex.pdf = rig.dir + QStringLiteral("/drawing.pdf");
        rig.qex.dxf = rig.dir + QStringLiteral("/drawing.dxf");
        // The DXF path names an existing, non-empty file before the click.
        testsupport::writeFile(rig.qex.dxf, "0\nSECTION\n");
        rig.start();
        // Status 0 stands for the page not answering at all, so the check request is left without
        // a reply.
        if (r.status == 0)
            rig.pageNeverAnswers();
        // The described part still needs a status byte; for status-0 rows it is '1', which never
        // arrives because the page does not answer.
        rig.described.checkstatus.setCh(r.status ? r.status : '1');
        // The part in hand is made equal to the part the page describes, so only the status and
        // the connection differ between rows.
        rig.screen->CurrentPart = rig.described;
        // Answers are queued before the click because the questions come up during run.
        for (MessageAnswer a : r.answers)
            rig.ui.queueAnswer(a);

        run(rig, r.op);

        EXPECT_EQ(stepRan(rig, r.op), r.step) << row;
        if (r.text) {
            // ASSERT returns from the whole test, not just from this row, so a wrong message count
            // stops the remaining rows; the shown texts are joined with " | " for the output.
            ASSERT_EQ(rig.ui.messages().size(), 1) << row << ": " << rig.shown().join(" | ").toStdString();
            EXPECT_EQ(rig.ui.messages()[0].kind, r.kind) << row;
            EXPECT_EQ(rig.ui.messages()[0].text, u8(r.text)) << row;
        } else {
            // On failure the unexpected texts are printed so the row's stray message can be read
            // off directly.
            EXPECT_TRUE(rig.ui.messages().isEmpty()) << row << ": " << rig.shown().join(" | ").toStdString();
        }
        // Every way out gives the screen back.
        EXPECT_FALSE(rig.view.form->Busy()) << row;
        // A depth of 0 means every busy mark taken during the operation was released, on refusal
        // as on success.
        EXPECT_EQ(rig.ui.busyDepth(), 0) << row;
        EXPECT_TRUE(rig.view.formEnabled) << row;
        // The add-on rows check the add-on button and all other rows the print button, each of
        // which must be enabled again once the operation ends.
        if (r.op == Op::Kapa1)
            EXPECT_TRUE(rig.view.enabled[TOrunButton::Kapa1]) << row;
        else
            EXPECT_TRUE(rig.view.enabled[TOrunButton::Print]) << row;
    }
}

// A screen closed while an operation waits for the page: the operation ends
// there and does nothing more.
TEST(OrunOperations, AScreenGoneDuringThePagesAnswerEndsTheOperation)
{
    using Operation = std::function<void(TOrunOperations &, const QString &file)>;
    // Seven operations, each wrapped to take the file path although only ReadRecentFile uses it;
    // the read is kept last because the row counter below marks the last entry as the read.
    const Operation operations[] = {
        [](TOrunOperations &o, const QString &) { o.btnCalcPriceClick(); },
        [](TOrunOperations &o, const QString &) { o.btnPrintClick(); },
        [](TOrunOperations &o, const QString &) { o.btnDXFClick(); },
        [](TOrunOperations &o, const QString &) { o.btnKapa1Click(); },
        [](TOrunOperations &o, const QString &) { o.btnKikakugaiClick(); },
        [](TOrunOperations &o, const QString &) { o.btnOpenOrderClick(); },
        [](TOrunOperations &o, const QString &file) { o.ReadRecentFile(file); },
    };
    // Counts rows from 1, so it doubles as the row label and tells when the last entry, the read,
    // is running.
    int row = 0;
    for (const auto &operation : operations) {
        Rig rig;
        rig.qex.pdf = rig.dir + QStringLiteral("/drawing.pdf");
        rig.start();
        // A part is written to disk and held as saved, so the order screen and the read both have
        // a real file to work on.
        const QString path = rig.dir + QStringLiteral("/parts/one.nvf");
        writePart(path, rig.described);
        rig.holdSaved(rig.described, path);
        // Only the read asks a question before it sends its request; for the other six the queued
        // Yes goes unused.
        rig.ui.queueAnswer(MessageAnswer::Yes); // the read's question
        // Deletes the form when the page is about to answer, standing in for the screen closing
        // during the wait; the isNull check below shows form is a pointer that notices the
        // deletion.
        rig.beforeAnswer = [&rig](const QString &) { delete rig.view.form.data(); };
        operation(*rig.ops, path);
        // Pre-increment makes the first row 1, so read is true only on the seventh row, where row
        // equals the size of the array.
        const bool read = ++row == int(std::size(operations));
        EXPECT_TRUE(rig.view.form.isNull()) << row;
        // Exactly one script reached the page: the request that was pending when the form went
        // away.
        EXPECT_EQ(rig.page.scripts.size(), 1) << row;
        EXPECT_TRUE(rig.manager.calls.empty()) << row;
        EXPECT_TRUE(rig.qex.runs.empty()) << row;
        EXPECT_TRUE(rig.starts.isEmpty()) << row;
        EXPECT_TRUE(rig.work.specials.empty() && rig.work.esteOrders.isEmpty()) << row;
        // The read's confirmation is the only message allowed, since it was shown before the
        // screen closed.
        EXPECT_EQ(rig.ui.messages().size(), read ? 1 : 0) << row << ": " << rig.shown().join(" | ").toStdString();
        EXPECT_EQ(rig.ui.busyDepth(), 0) << row;
    }
}

// Add-on machining ------------------------------------------------------------

TEST(OrunOperations, TheAddOnManagerGetsExactlyItsFourArguments)
{
    // Runs once with each setting, because the fourth argument to the manager is "1" or "0" by
    // UseHttps.
    for (const bool https : {true, false}) {
        Rig rig;
        rig.start();
        rig.status->Ini.UseHttps = https;
        // A blank in the code must not shift the switch after it.
        rig.described = part(QStringLiteral("SFA-S45C-D20 L150"));
        rig.ops->btnKapa1Click();
        ASSERT_EQ(rig.starts.size(), 1) << rig.shown().join(" | ").toStdString();
        EXPECT_EQ(rig.starts[0].first, QDir(rig.folder.base).filePath(QStringLiteral("Kapa1Man")));
        // The described code appears whole as both the second and the third argument, and the
        // https flag is last.
        EXPECT_EQ(rig.starts[0].second, (QStringList{"4242", "SFA-S45C-D20 L150", "SFA-S45C-D20 L150",
                                                     https ? QStringLiteral("1") : QStringLiteral("0")}));
        // One login per click of the add-on button.
        EXPECT_EQ(rig.logins, 1);
        EXPECT_TRUE(rig.view.calcNavigations.contains(rig.status->Ini.ControlPageUrl));
        EXPECT_EQ(rig.screen->FileImage.Version.get(), 150);
        // The part in hand takes the code the page described.
        EXPECT_EQ(rig.screen->CurrentPart.sinacd.text(), QStringLiteral("SFA-S45C-D20 L150"));
    }
}

TEST(OrunOperations, TheAddOnManagerStartsOnlyForAMemberWithACustomerNumberWhoLoggedIn)
{
    // One membership situation: member type, customer number, login result, the answers to queue,
    // the expected error text and how many times member registration is opened.
    struct Case {
        const char *what;
        quint8 memberType;
        const char *customerNo;
        bool loginOk;
        std::vector<MessageAnswer> answers;
        const char *text;
        int registrations;
    };
    // Member type 2 is refused outright; an empty customer number asks about registering, where Ok
    // opens registration once and Cancel does not; a failed login shows no message at all.
    const Case cases[] = {
        {"no member",
         2,
         "10001",
         true,
         {},
         "追加工カパワンは、「ＥＣサービスメンバー」又は、「ＺＯＲ利用登録メンバー」のみご利用可能です。",
         0},
        {"no customer number, registers",
         1,
         "",
         true,
         {MessageAnswer::Ok},
         "お客様の登録情報が不完全です。再度、「ブリクソ会員登録」を行ってください。\r\n登録画面を起動します。よろしい"
         "ですか？",
         1},
        {"no customer number, cancels",
         0,
         "",
         true,
         {MessageAnswer::Cancel},
         "お客様の登録情報が不完全です。再度、「ブリクソ会員登録」を行ってください。\r\n登録画面を起動します。よろしい"
         "ですか？",
         0},
        {"login fails", 0, "10001", false, {}, nullptr, 0},
    };
    for (const Case &c : cases) {
        Rig rig;
        // The login result is set before start, while the user info is written afterwards on the
        // status the started rig holds.
        rig.loginOk = c.loginOk;
        rig.start();
        rig.status->UserInfo.MemberType = c.memberType;
        rig.status->UserInfo.CST_NO = u8(c.customerNo);
        for (MessageAnswer a : c.answers)
            rig.ui.queueAnswer(a);
        rig.ops->btnKapa1Click();
        // No case starts the manager, not even the one that opens registration.
        EXPECT_TRUE(rig.starts.isEmpty()) << c.what;
        EXPECT_EQ(rig.opsView.memberRegistrations, c.registrations) << c.what;
        if (c.text) {
            ASSERT_EQ(rig.ui.messages().size(), 1) << c.what;
            EXPECT_EQ(rig.ui.messages()[0].kind, MessageKind::Error) << c.what;
            EXPECT_EQ(rig.ui.messages()[0].text, u8(c.text)) << c.what;
        } else {
            EXPECT_TRUE(rig.ui.messages().isEmpty()) << c.what;
        }
    }
}

TEST(OrunOperations, AFailedStartOfTheAddOnManagerIsTold)
{
    Rig rig;
    // The start attempt is still recorded, but reported as failed.
    rig.startOk = false;
    rig.start();
    rig.ops->btnKapa1Click();
    // Exactly one attempt was made, and its failure is told in exactly one message.
    EXPECT_EQ(rig.starts.size(), 1);
    EXPECT_EQ(rig.shown(), QStringList{u8("カパワン起動に失敗しました")});
}

// Reading a saved part ----------------------------------------------------------

TEST(OrunOperations, APartFilesTextsReachThePageUnchanged)
{
    Rig rig;
    rig.start();
    // Quotes, backslashes, script tags, CR-LF, backticks and template markers in the saved texts
    // must reach the page as exactly the same strings, compared value for value below.
    brixo::TOrunParts saved = part(QStringLiteral("SFA-S45C-D20-L150"));
    saved.catalogcd.setText(QStringLiteral("SFA-S45C-D20-L150');alert(1);//"));
    saved.inputparts.setText(QStringLiteral("D=20\\'&L=150');top.bridge('x"));
    saved.stackpanel.setText(QStringLiteral("</script><script>x()</script>\"\\"));
    saved.position.setText(QStringLiteral("a\r\nb\\u0027c'\"`${x}"));
    saved.NaviTanCode.setText(QStringLiteral("B1-SFA-26000001"));
    saved.USER_SINANM.setText(QStringLiteral("ブラケット"));
    // A quantity of 0 is shown as an empty quantity field, checked below.
    saved.AMOUNT.set(0);
    const QString path = rig.dir + QStringLiteral("/parts/hostile.nvf");
    writePart(path, saved);
    // Answers the confirmation the read asks before loading.
    rig.ui.queueAnswer(MessageAnswer::Yes);

    rig.ops->ReadRecentFile(path);

    ASSERT_EQ(rig.codeInputs.size(), 1) << rig.page.scripts.join(" | ").toStdString();
    // Six arguments: catalog code, design code (empty here), mode "0", then the input parts, stack
    // panel and position texts.
    EXPECT_EQ(rig.codeInputs[0],
              (QStringList{saved.catalogcd.text(), QString(), QStringLiteral("0"), saved.inputparts.text(),
                           saved.stackpanel.text(), saved.position.text()}));
    EXPECT_TRUE(rig.screen->PartLoaded);
    EXPECT_EQ(rig.screen->SavedPart.inputparts.text(), saved.inputparts.text());
    EXPECT_EQ(rig.screen->CurrentPart.catalogcd.text(), saved.catalogcd.text());
    EXPECT_EQ(rig.view.filePath, path);
    EXPECT_EQ(rig.view.shortCode, QStringLiteral("B1-SFA-26000001"));
    EXPECT_TRUE(rig.view.shortCodeVisible);
    EXPECT_EQ(rig.view.fields.UserPartName, QStringLiteral("ブラケット"));
    // An amount of 0 leaves the quantity field empty, not "0".
    EXPECT_EQ(rig.view.fields.Quantity, QString());
    EXPECT_TRUE(rig.view.fields.Company.isEmpty()) << "no company default on reading";
    // After the read FSaveClick is set and no file path is left pending.
    EXPECT_TRUE(rig.screen->FSaveClick);
    EXPECT_TRUE(rig.screen->PendingFilePath.isEmpty());
    // The confirmation is the only message shown.
    ASSERT_EQ(rig.shown().size(), 1);
    EXPECT_EQ(rig.ui.messages()[0].kind, MessageKind::Confirmation);
}

TEST(OrunOperations, ADesignCodedPartIsAskedForByItsDesignCode)
{
    Rig rig;
    rig.start();
    brixo::TOrunParts saved = part(QStringLiteral("SFA-S45C-D20-L150"));
    // With a design code and mode '1', the part is asked for by its design code instead of its
    // catalog code.
    saved.DesignCode.setText(QStringLiteral("NAVI-SFA-{D20}"));
    saved.mode.setCh('1');
    const QString path = rig.dir + QStringLiteral("/parts/design.nvf");
    writePart(path, saved);
    // The file dialog returns this path, so sbtnReadPartsClick reads it as if the user had picked
    // it.
    rig.dialogs.answer = path;
    rig.ui.queueAnswer(MessageAnswer::Yes);
    // The panel still shows the short code of the part read before.
    rig.view.shortCode = QStringLiteral("B1-SFA-26000001");
    rig.view.shortCodeVisible = true;

    rig.ops->sbtnReadPartsClick();

    ASSERT_EQ(rig.codeInputs.size(), 1);
    // The first three arguments become an empty catalog code, the design code, and mode "1".
    EXPECT_EQ(rig.codeInputs[0].mid(0, 3), (QStringList{QString(), QStringLiteral("NAVI-SFA-{D20}"), "1"}));
    EXPECT_EQ(rig.screen->Code, QStringLiteral("NAVI-SFA-{D20}"));
    // A successful read from the dialog adds the file to the recent files.
    EXPECT_EQ(rig.screen->RecentFiles(), QStringList{path});
    EXPECT_EQ(rig.view.filePath, path);
    EXPECT_TRUE(rig.view.shortCode.isEmpty());
    EXPECT_FALSE(rig.view.shortCodeVisible);
}

TEST(OrunOperations, AFileThatDoesNotReadIsToldAndNothingGoesToThePage)
{
    struct Case {
        const char *what;
        bool fromDialog;
        QByteArray bytes; // empty: no file
        const char *textStart;
    };
    // A well-formed file that holds no part.
    QByteArray noPart;
    {
        // Written with the real part-file writer and a part count of 0, so the file is well formed
        // and lacks only the part.
        const QString none = testsupport::freshFolder("noparts") + QStringLiteral("/none.nvf");
        brixo::TOrunFILE file;
        file.PartCount.set(0);
        brixo::TBrixoNVF(brixo::PartFileEnv{}).WriteFile(none, file);
        QFile written(none);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        noPart = written.readAll();
        // An empty array means "no file" in the case table, so the bytes must exist for this case
        // to mean what it says.
        ASSERT_FALSE(noPart.isEmpty());
    }
    const Case cases[] = {
        {"missing recent file", false, {}, "ファイルが見つかりません："},
        {"recent file without a part", false, noPart, "部品ファイル情報の取得に失敗しました\r\n"},
        {"damaged recent file", false, "FNVF\x96\x00garbage", "部品ファイル情報の取得に失敗しました\r\n"},
        {"not a part file", false, "PK\x03\x04zipped", "部品ファイル情報の取得に失敗しました\r\n"},
        {"damaged file chosen", true, "FNVF\x96\x00garbage", "部品ファイル情報の取得に失敗しました\r\n"},
    };
    for (const Case &c : cases) {
        Rig rig;
        rig.start();
        // A path from before the read, which a failed read must leave in place.
        rig.view.filePath = QStringLiteral("/before/kept.nvf");
        const QString path = rig.dir + QStringLiteral("/parts/bad.nvf");
        // With empty bytes nothing is written, which gives the missing-file case.
        if (!c.bytes.isEmpty())
            testsupport::writeFile(path, c.bytes);
        // The confirmation comes before the file is opened, so every case needs its Yes and shows
        // it as the first message.
        rig.ui.queueAnswer(MessageAnswer::Yes);
        if (c.fromDialog) {
            rig.dialogs.answer = path;
            rig.ops->sbtnReadPartsClick();
        } else {
            rig.ops->ReadRecentFile(path);
        }
        // Exactly two messages: the confirmation, then the error.
        ASSERT_EQ(rig.ui.messages().size(), 2) << c.what;
        EXPECT_EQ(rig.ui.messages()[0].kind, MessageKind::Confirmation) << c.what << ": asked first";
        EXPECT_EQ(rig.ui.messages()[1].kind, MessageKind::Error) << c.what;
        EXPECT_TRUE(rig.ui.messages()[1].text.startsWith(u8(c.textStart)))
            << c.what << ": " << rig.ui.messages()[1].text.toStdString();
        // The error text names the file that failed.
        EXPECT_TRUE(rig.ui.messages()[1].text.contains(path)) << c.what;
        EXPECT_TRUE(rig.page.scripts.isEmpty()) << c.what;
        EXPECT_FALSE(rig.screen->PartLoaded) << c.what;
        EXPECT_EQ(rig.view.filePath, QStringLiteral("/before/kept.nvf")) << c.what;
        EXPECT_TRUE(rig.screen->PendingFilePath.isEmpty()) << c.what;
        EXPECT_TRUE(rig.screen->RecentFiles().isEmpty()) << c.what;
    }
}

TEST(OrunOperations, ReadingStopsAtNoAtACancelledDialogAndAtThePagesRefusal)
{
    Rig rig;
    rig.start();
    const QString path = rig.dir + QStringLiteral("/parts/good.nvf");
    writePart(path, part(QStringLiteral("SFA-S45C-D20-L150")));

    // Answering No to the confirmation stops the read before anything reaches the page.
    rig.ui.queueAnswer(MessageAnswer::No);
    rig.ops->ReadRecentFile(path);
    EXPECT_TRUE(rig.page.scripts.isEmpty());
    EXPECT_TRUE(rig.screen->PendingFilePath.isEmpty()) << "the next click does not read it unasked";

    // Clears the recorded messages and answers, so each phase counts only its own.
    rig.ui.clear();
    rig.ui.queueAnswer(MessageAnswer::Yes);
    rig.ops->sbtnReadPartsClick(); // the dialog is cancelled
    // Only the confirmation was shown; the cancelled dialog adds no message.
    EXPECT_EQ(rig.ui.messages().size(), 1);
    EXPECT_TRUE(rig.page.scripts.isEmpty());

    rig.ui.clear();
    // The page now answers the code input with "-1", which counts as a refusal.
    rig.codeInputStatus = QStringLiteral("-1");
    rig.ui.queueAnswer(MessageAnswer::Yes);
    rig.ops->ReadRecentFile(path);
    // The request was still sent once; the refusal comes after it.
    EXPECT_EQ(rig.codeInputs.size(), 1);
    EXPECT_EQ(rig.shown().last(), u8("入力に失敗しました:ORUN_CodeInput"));
    EXPECT_FALSE(rig.screen->PartLoaded);
    // A refused read loads nothing and takes no file path.
    EXPECT_TRUE(rig.view.filePath.isEmpty());
}

// Price, drawing and the estimate and order screen --------------------------------

// A saved part whose long order code has a short code, priced or drawn
// before the estimate and order screen is opened.
TEST(OrunOperations, ASavedShortCodedPartOpensTheOrderScreenAfterAPriceOrADrawing)
{
    // 17 characters of code plus 70 nines gives an 87-character order code, long enough to be
    // saved under a short code.
    const QString longCode = QStringLiteral("SFA-S45C-D20-L150") + QString(70, u'9');
    // Runs once with a price and once with a drawing as the step before the order screen.
    for (const Op first : {Op::Price, Op::Print}) {
        Rig rig;
        rig.qex.pdf = rig.dir + QStringLiteral("/drawing.pdf");
        rig.start();
        brixo::TOrunParts saved = part(longCode);
        // The catalog code stays short while sinacd holds the long order code.
        saved.catalogcd.setText(QStringLiteral("SFA-S45C-D20-L150"));
        saved.NaviTanCode.setText(QStringLiteral("B1-SFA-26000001"));
        const QString path = rig.dir + QStringLiteral("/parts/B1-SFA-26000001.nvf");
        // Marks the part as loaded and saved at a path named after its short code.
        rig.holdSaved(saved, path);

        run(rig, first);
        // If the first step did not run, the order-screen checks below would prove nothing, so the
        // test stops.
        ASSERT_TRUE(stepRan(rig, first)) << name(first) << ": " << rig.shown().join(" | ").toStdString();
        rig.ops->btnOpenOrderClick();

        // One order-screen call, with an empty first value and the saved file's path.
        EXPECT_EQ(rig.work.esteOrders, (QList<QPair<QString, QString>>{{QString(), path}}))
            << name(first) << ": " << rig.shown().join(" | ").toStdString();
        EXPECT_TRUE(rig.ui.messages().isEmpty()) << name(first);
        EXPECT_EQ(rig.screen->CurrentPart.sinacd.text(), longCode) << name(first);
        EXPECT_EQ(rig.screen->CurrentPart.catalogcd.text(), QStringLiteral("SFA-S45C-D20-L150")) << name(first);
        EXPECT_EQ(rig.screen->CurrentPart.NaviTanCode.text(), QStringLiteral("B1-SFA-26000001")) << name(first);
        if (first == Op::Price) {
            // Priced under the short code; the part keeps the prices only.
            EXPECT_EQ(rig.manager.calls.at(0).files.at(0).Parts.at(0).sinacd.text(), QStringLiteral("B1-SFA-26000001"));
            // The call is made in mode 1 and bound.
            EXPECT_EQ(rig.manager.calls.at(0).mode, 1);
            EXPECT_TRUE(rig.manager.calls.at(0).bound);
            // The estimate number and the first price tier come back into the part in hand.
            EXPECT_EQ(rig.screen->CurrentPart.ERNO.text(), QStringLiteral("BPM26-000042"));
            EXPECT_EQ(rig.screen->CurrentPart.PriceTiers[0].URI.get(), 1200);
            // The price sheet opened is a PDF.
            ASSERT_EQ(rig.opened.size(), 1);
            EXPECT_TRUE(rig.opened[0].endsWith(QStringLiteral(".pdf")));
        } else {
            // The drawing shows the short code and the saved order code.
            EXPECT_EQ(rig.qex.runs.at(0).orderCode, QStringLiteral("B1-SFA-26000001"));
            EXPECT_EQ(rig.qex.runs.at(0).catalogCode, longCode);
            // Exactly the drawing driver's PDF was opened.
            EXPECT_EQ(rig.opened, QStringList{rig.qex.pdf});
        }
    }
}

// A fresh design, checked on the page and then shown as a drawing: the part
// in hand takes the page's answer (its check status with it) but keeps its
// codes. Checked, save, price, order and add-on stay open, and the part is
// saved once, with its short code, and goes to the order screen without a
// second save; not checked, they close.
TEST(OrunOperations, TheDrawingViewKeepsTheChecksStateOfAFreshDesign)
{
    // 18 characters plus 60 nines gives a 78-character code, which the save gives a short code.
    const QString longCode = QStringLiteral("SFA-S45C-D20-L150-") + QString(60, u'9');
    for (const char status : {'1', '0'}) {
        Rig rig;
        rig.qex.pdf = rig.dir + QStringLiteral("/drawing.pdf");
        // The short code the manager hands out when the part is saved.
        rig.manager.shortCode = QStringLiteral("B1-SFA-26000077");
        rig.start();
        // Turns on the first check of a page message, so the drawing request below goes through
        // it.
        rig.screen->SkipFirstCheck = false;
        // The page's check of a fresh design passes.
        rig.ui.queueDialogClick(QStringLiteral("いいえ(&N)"));
        // The page asks for a drawing of the fresh design; processEvents lets work queued by the
        // message run before the checks.
        rig.screen->HandlePageMessage(orunscreen::address(
            orunscreen::request(QStringLiteral("ORUN_MakeDrawing"), {{QStringLiteral("sinacd"), longCode}})));
        QCoreApplication::processEvents();
        // Saving as new is on after the page's check passes.
        ASSERT_TRUE(rig.view.on(TOrunButton::SaveNew)) << status;
        // The fresh design has no status byte yet; it arrives with the drawing.
        EXPECT_EQ(rig.screen->CurrentPart.checkstatus.ch(), 0) << "a fresh design has no status yet";

        // The page now describes the part with the status under test.
        rig.described = part(longCode, status);
        rig.ops->btnPrintClick();
        // '1' is the checked status; '0' leaves the design unchecked.
        const bool checked = status == '1';
        EXPECT_EQ(rig.screen->CurrentPart.checkstatus.ch(), status);
        EXPECT_EQ(rig.screen->CurrentPart.sinacd.text(), longCode);
        // These four buttons follow the check status: on for '1', off for '0'.
        for (TOrunButton b : {TOrunButton::SaveNew, TOrunButton::CalcPrice, TOrunButton::OpenOrder, TOrunButton::Kapa1})
            EXPECT_EQ(rig.view.on(b), checked) << status << " button " << int(b);
        // The print button stays on either way.
        EXPECT_TRUE(rig.view.on(TOrunButton::Print)) << status;
        if (!checked) {
            EXPECT_EQ(rig.shown(), QStringList{u8("現在「未チェック」状態となっています。先に[チェック実行]ボタンを"
                                                  "クリックしてください。")});
            // An unchecked design ends here with its one warning; the save and order steps apply
            // only once checked.
            continue;
        }
        EXPECT_EQ(rig.opened, QStringList{rig.qex.pdf});

        // The save dialog answers with a path named after the short code.
        rig.dialogs.answer = rig.dir + QStringLiteral("/parts/B1-SFA-26000077.nvf");
        rig.screen->btnSaveNewClick();
        ASSERT_TRUE(QFileInfo::exists(rig.dialogs.answer)) << rig.shown().join(" | ").toStdString();
        // The save asked the manager for a short code once.
        EXPECT_EQ(rig.manager.shortCodeCalls, 1);
        // Drawn again, the saved part keeps its short code and codes.
        rig.ops->btnPrintClick();
        rig.ops->btnOpenOrderClick();
        // The order screen gets the file the save wrote.
        EXPECT_EQ(rig.work.esteOrders, (QList<QPair<QString, QString>>{{QString(), rig.dialogs.answer}}))
            << rig.shown().join(" | ").toStdString();
        EXPECT_EQ(rig.manager.shortCodeCalls, 1);
        EXPECT_EQ(rig.screen->CurrentPart.NaviTanCode.text(), QStringLiteral("B1-SFA-26000077"));
        // The last drawing job carries the short code given at the save.
        EXPECT_EQ(rig.qex.runs.back().orderCode, QStringLiteral("B1-SFA-26000077"));
    }
}

TEST(OrunOperations, TheOrderScreenWaitsForASaveOrACheck)
{
    struct Case {
        const char *what;
        // The page's code; it differs from the saved part only in the "code changed since" case.
        const char *pageCode; // what the page now describes
        char status;
        const char *text;
        bool loaded;
    };
    // Only an unchanged, checked and saved part opens the order screen; the other cases each give
    // one message.
    const Case cases[] = {
        {"unchanged", "SFA-S45C-D20-L150", '1', nullptr, true},
        {"not checked", "SFA-S45C-D20-L150", '0',
         "未チェック状態です。先に[チェック実行]ボタンをクリックしてください。", false},
        {"never saved", "SFA-S45C-D20-L150", '1', "先に部品保存を行ってください", false},
        {"code changed since", "SFA-S45C-D20-L160", '1', "先に部品保存を行ってください", false},
    };
    for (const Case &c : cases) {
        Rig rig;
        rig.start();
        const QString path = rig.dir + QStringLiteral("/parts/one.nvf");
        rig.holdSaved(part(QStringLiteral("SFA-S45C-D20-L150")), path);
        // Cases are told apart by label: "never saved" clears PartLoaded, and "code changed since"
        // puts the changed code into the part in hand, away from the saved L150 part.
        if (QByteArray(c.what) == "never saved")
            rig.screen->PartLoaded = false;
        if (QByteArray(c.what) == "code changed since")
            rig.screen->CurrentPart = part(u8(c.pageCode));
        rig.described = part(u8(c.pageCode), c.status);
        rig.ops->btnOpenOrderClick();
        // The order screen opens exactly when no message is expected.
        EXPECT_EQ(rig.work.esteOrders.size(), c.text ? 0 : 1) << c.what;
        EXPECT_EQ(rig.shown(), c.text ? QStringList{u8(c.text)} : QStringList{}) << c.what;
        // PartLoaded stays true only in the unchanged case; the not-checked case also ends with it
        // false.
        EXPECT_EQ(rig.screen->PartLoaded, c.loaded) << c.what;
        // Every case releases the busy form again.
        EXPECT_FALSE(rig.view.form->Busy()) << c.what;
    }
}

TEST(OrunOperations, AFailedPriceIsToldOnceAndLeavesThePartAsItWas)
{
    Rig rig;
    // A result of -1 together with this message makes the price fail.
    rig.manager.result = -1;
    rig.manager.message = QStringLiteral("価格計算に失敗しました（計算結果の取得に失敗しました）");
    rig.start();
    rig.screen->CurrentPart = rig.described;
    rig.ops->btnCalcPriceClick();
    // The manager's message is shown as it is, once.
    EXPECT_EQ(rig.shown(), QStringList{rig.manager.message});
    EXPECT_EQ(rig.ui.messages()[0].kind, MessageKind::Warning);
    // No estimate number comes into the part, and no sheet is opened.
    EXPECT_TRUE(rig.screen->CurrentPart.ERNO.text().isEmpty());
    EXPECT_TRUE(rig.opened.isEmpty());
}

// Without a PDF program the price sheet shows in a document window of its
// own; when that cannot show it either, the user is told which file, and the
// sheet does not count as made.
TEST(OrunOperations, WithoutAPdfProgramThePriceSheetShowsInADocumentWindow)
{
    Rig rig;
    // Without an opener the price sheet must go to a document window of the program's own.
    rig.context.OpenDocument = docshow::NoOpener;
    rig.start();
    rig.screen->CurrentPart = rig.described;
    // Watches document windows under the rig's folder.
    docshow::ProgramWindows windows(rig.dir);
    // The sheet counts as made when the server log holds the price step's end line; made() counts
    // those lines.
    const auto made = [&] {
        return rig.view.serverLog.lines.filter(QStringLiteral("KakakuSho:CalcAndDispKakaku End")).size();
    };
    rig.ops->btnCalcPriceClick();
    EXPECT_TRUE(rig.shown().isEmpty()) << rig.shown().join(" | ").toStdString();
    // One document from the pdfs folder was shown in a window.
    EXPECT_TRUE(windows.ShowOneDocumentOf(rig.dir + QStringLiteral("/pdfs")));
    EXPECT_EQ(made(), 1);

    // From here on the document window refuses to show anything.
    docshow::RefusingDocumentWindow &refusing = windows.Refuse();
    rig.ops->btnCalcPriceClick();
    ASSERT_EQ(refusing.asked.size(), 1);
    // The refused file lies under the pdfs folder.
    EXPECT_TRUE(refusing.asked[0].startsWith(rig.dir + QStringLiteral("/pdfs/"))) << refusing.asked[0].toStdString();
    // The user is told which file could not be shown, as an error.
    EXPECT_EQ(rig.shown(), QStringList{docshow::NotShownText(refusing.asked[0])});
    EXPECT_EQ(rig.ui.messages()[0].kind, MessageKind::Error);
    // made() is 0 after the refused showing, so the server log holds no end line at that point.
    EXPECT_EQ(made(), 0);
}

// With the system's opener the price sheet shows once in a document window
// when the PDF program fails after the sheet was handed over, and at once
// when there is none.
TEST(OrunOperations, ThePriceSheetShowsWhateverTheDesktopsPdfProgramDoes)
{
    Rig rig;
    // An empty OpenDocument leaves showing the sheet to the system's opener.
    rig.context.OpenDocument = {};
    rig.start();
    rig.screen->CurrentPart = rig.described;
    docshow::ProgramWindows windows(rig.dir);
    // ExpectShownOnTheDesktop runs the click and checks the showing against the desktop's PDF
    // program.
    docshow::ExpectShownOnTheDesktop(windows, rig.dir + QStringLiteral("/pdfs"), [&] { rig.ops->btnCalcPriceClick(); });
    EXPECT_TRUE(rig.shown().isEmpty()) << rig.shown().join(" | ").toStdString();
}

// 図面表示方法切替 set to the PDF program: the drawing shows in a document
// window, never in the drawing window, when that program fails late or
// there is none.
TEST(OrunOperations, ADrawingForThePdfProgramShowsWhateverTheDesktopsPdfProgramDoes)
{
    Rig rig;
    rig.context.OpenDocument = {};
    // Answering true here sets drawings to be shown with the PDF program.
    rig.context.OpenPdfViewer = [] { return true; };
    const QString drawings = rig.dir + QStringLiteral("/qex");
    QDir().mkpath(drawings);
    // The drawing is a real PDF file in the drawing folder that ExpectShownOnTheDesktop watches.
    rig.qex.pdf = docshow::WritePdf(drawings + QStringLiteral("/QEX_1.pdf"));
    rig.start();
    rig.screen->CurrentPart = rig.described;
    docshow::ProgramWindows windows(rig.dir);
    docshow::ExpectShownOnTheDesktop(windows, drawings, [&] { rig.ops->btnPrintClick(); });
    EXPECT_TRUE(rig.shown().isEmpty()) << rig.shown().join(" | ").toStdString();
}

TEST(OrunOperations, AProblemDrawingIsAskedAboutAndCancelStopsIt)
{
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::Cancel}) {
        Rig rig;
        // A result of 21 with this message gives the problem-drawing question, which quotes the
        // driver's message.
        rig.qex.result = 21;
        rig.qex.message = QStringLiteral("PDFファイル生成失敗(Code=21)");
        rig.qex.pdf = rig.dir + QStringLiteral("/drawing.pdf");
        rig.start();
        rig.view.fields.UserPartName = QStringLiteral("名前");
        rig.ui.queueAnswer(answer);
        rig.ops->btnPrintClick();
        ASSERT_EQ(rig.ui.messages().size(), 1);
        EXPECT_EQ(rig.ui.messages()[0].text,
                  u8("パラメーターの値に問題があります。\r\n内容：PDFファイル生成失敗(Code=21)\r\n\r\n"
                     "強制的に図面を作成しますか？\r\n（図面が表示されない場合があります）"));
        // Only Cancel leaves nothing opened; Yes draws anyway.
        EXPECT_EQ(rig.opened.isEmpty(), answer == MessageAnswer::Cancel);
        // The title goes into the job and back into the part in hand either way.
        EXPECT_EQ(rig.qex.runs.at(0).data.USER_SINANM, QStringLiteral("名前"));
        EXPECT_EQ(rig.screen->CurrentPart.USER_SINANM.text(), QStringLiteral("名前"));
        // The form is enabled again after either answer.
        EXPECT_TRUE(rig.view.formEnabled);
    }
}

// DXF --------------------------------------------------------------------------

TEST(OrunOperations, TheDxfGoesToTheDriverWithTheCodeAsItIsAndIsSavedAsTheCode)
{
    Rig rig;
    rig.qex.dxf = rig.dir + QStringLiteral("/made.dxf");
    testsupport::writeFile(rig.qex.dxf, "0\nSECTION\n2\nENTITIES\n");
    rig.start();
    // The code contains %26, & and angle brackets, all of which must reach the driver and the file
    // name unchanged.
    const QString code = QStringLiteral("SFA-S45C-D20%26-L150&<x>");
    rig.described = part(code);
    const QString target = rig.dir + QStringLiteral("/dxf/copy.dxf");
    rig.dialogs.answer = target;

    rig.ops->btnDXFClick();

    // At least one DXF run was made, each with the code exactly as described.
    ASSERT_GE(rig.qex.count(QStringLiteral("dxf")), 1) << rig.shown().join(" | ").toStdString();
    for (const FakeOpsQex::Run &r : rig.qex.runs)
        EXPECT_EQ(r.catalogCode, code);
    // Making a DXF sends no result to the page.
    EXPECT_TRUE(rig.page.scripts.filter(QStringLiteral("ORUN_SetResult")).isEmpty()) << "the page takes no part";
    ASSERT_EQ(rig.dialogs.saved.size(), 1);
    // The save dialog proposes the code plus ".dxf".
    EXPECT_EQ(rig.dialogs.saved[0].proposedName, code + QStringLiteral(".dxf"));
    // The chosen file holds exactly the driver's bytes.
    EXPECT_EQ(testsupport::readFile(target), QByteArray("0\nSECTION\n2\nENTITIES\n"));
    EXPECT_TRUE(rig.ui.messages().isEmpty()) << rig.shown().join(" | ").toStdString();
}

TEST(OrunOperations, ADxfThatWasNotMadeIsTold)
{
    Rig rig;
    // Only a message is set, so no DXF is made and that message is shown.
    rig.qex.message = QStringLiteral("DXF名がありません");
    rig.start();
    rig.ops->btnDXFClick();
    EXPECT_EQ(rig.shown(), QStringList{u8("DXF名がありません")});
    // No save dialog appears when there is no DXF.
    EXPECT_TRUE(rig.dialogs.saved.isEmpty());
}

// Special estimate --------------------------------------------------------------

TEST(OrunOperations, TheSpecialEstimateTakesThePartWithoutItsTitle)
{
    Rig rig;
    rig.start();
    rig.screen->CurrentPart = rig.described;
    // The form starts modified; the special estimate must clear that.
    rig.view.form->Modified = true;
    rig.screen->CurrentPart.USER_SINANM.setText(QStringLiteral("名前"));
    // The title and an amount of 5 are set on the part in hand; the estimate gets the part with an
    // empty title and an amount of 0.
    rig.screen->CurrentPart.AMOUNT.set(5);
    rig.ops->btnKikakugaiClick();
    ASSERT_EQ(rig.work.specials.size(), 1u);
    EXPECT_EQ(rig.work.specials[0].code, QStringLiteral("SFA-S45C-D20-L150"));
    EXPECT_EQ(rig.work.specials[0].name, QStringLiteral("シャフト"));
    EXPECT_TRUE(rig.work.specials[0].part.USER_SINANM.text().isEmpty());
    EXPECT_EQ(rig.work.specials[0].part.AMOUNT.get(), 0);
    // The form is no longer modified afterwards.
    EXPECT_FALSE(rig.view.form->Modified);

    // The page's code changed since the check: checked again first.
    Rig changed;
    changed.start();
    // The part in hand has a code other than the page's, so the special estimate asks for a new
    // check first.
    changed.screen->CurrentPart = part(QStringLiteral("SFA-S45C-D20-L160"));
    changed.ops->btnKikakugaiClick();
    EXPECT_TRUE(changed.work.specials.empty());
    EXPECT_EQ(changed.shown(), QStringList{u8("直前に設計型式が変更されましたので、再度「チェック実行」してください")});
}

// Error report ---------------------------------------------------------------------

TEST(OrunOperations, TheErrorReportOpensThePageOnlineAndTheCardOffline)
{
    Rig rig;
    // The SQL server is not where the report form is.
    rig.status->Ini.ServerHost = QStringLiteral("sql.test.invalid");
    rig.start();
    // & and # in the code must be encoded as query data; decoding gives the code back whole.
    rig.screen->CurrentPart.sinacd.setText(QStringLiteral("SFA&page=9 #x"));
    rig.ops->sbtnErrOrunClick();
    ASSERT_EQ(rig.opened.size(), 1);
    const QUrl url(rig.opened[0]);
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.authority(), QString::fromLatin1(buildconfig::kProductionHost));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("CATALOGCODE"), QUrl::FullyDecoded),
              QStringLiteral("SFA&page=9 #x"));
    // The code's "page=9" adds no parameter of its own, so page stays "3".
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("page")), QStringLiteral("3"));

    Rig offline;
    // Offline, the communication-card PDF opens and an information message explains why.
    offline.online = false;
    offline.start();
    offline.ops->sbtnErrOrunClick();
    EXPECT_EQ(
        offline.opened,
        QStringList{
            QDir(offline.folder.base).filePath(u8("pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf"))});
    ASSERT_EQ(offline.ui.messages().size(), 1);
    EXPECT_EQ(offline.ui.messages()[0].kind, MessageKind::Information);
    EXPECT_TRUE(offline.ui.messages()[0].text.startsWith(u8("インターネットに接続できませんでした\r\n")));
}

// Maintenance tools ----------------------------------------------------------------

TEST(OrunOperations, TheMaintenanceChordOpensTheToolsOnlyForAMaintenanceCustomer)
{
    // Shift, Alt and Ctrl held together with the left button make the chord.
    const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    struct Case {
        const char *what;
        const char *customer;
        bool left;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const Case cases[] = {
        {"listed customer", "123456", true, chord, true},
        {"listed customer, right button", "123456", false, chord, false},
        {"listed customer, no Alt", "123456", true, Qt::ShiftModifier | Qt::ControlModifier, false},
        {"other customer", "999999", true, chord, false},
        {"no customer code", "", true, chord, false},
    };
    for (const Case &c : cases) {
        Rig rig;
        // Lists two maintenance customers, with a space after the comma that the code must still
        // match.
        rig.control.setText("[SETTING]\r\nMenteCustomers=111111, 123456\r\n");
        rig.start();
        // The customer code under test.
        rig.status->UserInfo.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, u8(c.customer));
        // Arguments: whether the left button was pressed, and the modifiers held.
        rig.ops->plInputMouseDown(c.left, c.modifiers);
        EXPECT_EQ(rig.screen->DebugShown, c.opens) << c.what;
        EXPECT_EQ(rig.opsView.tabs, c.opens ? QList<bool>{true} : QList<bool>{}) << c.what;
        // PageControlChanging is true exactly when the tools are shown.
        EXPECT_EQ(rig.ops->PageControlChanging(), c.opens) << c.what;
        if (!c.opens)
            continue;
        for (TOrunButton b :
             {TOrunButton::DebugInput, TOrunButton::WeightCalc, TOrunButton::DebugPrice, TOrunButton::Kikakugai})
            EXPECT_TRUE(rig.view.visible[b]) << c.what;
        EXPECT_TRUE(rig.view.enabled[TOrunButton::Kikakugai]) << c.what;

        // The chord again closes them and empties the bridge log.
        rig.screen->Session().Log().Add(QStringLiteral("line"));
        rig.ops->plInputMouseDown(true, chord);
        EXPECT_FALSE(rig.screen->DebugShown);
        EXPECT_EQ(rig.opsView.tabs, (QList<bool>{true, false}));
        EXPECT_TRUE(rig.screen->Session().Log().Lines().isEmpty());
        EXPECT_FALSE(rig.view.visible[TOrunButton::DebugInput]);
    }
}

TEST(OrunOperations, ThePriceWindowOpensOnlyForAnOrderCodeWithTheTypesMaterials)
{
    struct Case {
        TOrunOperations::PriceCalcItem item;
        std::optional<QStringList> materials;
        bool perMaterial;
    };
    const Case cases[] = {
        {TOrunOperations::PriceCalcItem::CodeAlone, std::nullopt, false},
        {TOrunOperations::PriceCalcItem::AllMaterials, QStringList{"S45C", "SUS304"}, false},
        {TOrunOperations::PriceCalcItem::PerMaterial, QStringList{"S45C", "SUS304"}, true},
    };
    for (const Case &c : cases) {
        Rig rig;
        // Of the four keys only the SFA-S45C and SFA-SUS304 entries give the expected materials.
        rig.folder.plain(QStringLiteral("TB_NAME_MATERIAL_M.ini"),
                         {"[DATA]", "SFA-S45C=a", "SFA-SUS304=b", "SFB-S45C=c", "SFA-LATE=d"});
        rig.start();
        // With no order code in hand, no window opens.
        rig.ops->popCalcPrice(c.item);
        EXPECT_TRUE(rig.opsView.priceWindows.isEmpty()) << "no order code, no window";

        rig.screen->CurrentPart = part(QStringLiteral("SFA-S45C-D20-L150"));
        rig.ops->popCalcPrice(c.item);
        ASSERT_EQ(rig.opsView.priceWindows.size(), 1);
        const TPriceWindowRequest &r = rig.opsView.priceWindows[0];
        EXPECT_EQ(r.Code, QStringLiteral("SFA-S45C-D20-L150"));
        // The internal code is the order code itself.
        EXPECT_EQ(r.InternalCode, r.Code);
        EXPECT_EQ(r.Materials, c.materials);
        EXPECT_EQ(r.PerMaterialMode, c.perMaterial);

        // With the window unavailable, a further call opens none.
        rig.opsView.priceWindow = false;
        rig.ops->popCalcPrice(c.item);
        EXPECT_EQ(rig.opsView.priceWindows.size(), 1) << "a program without the window opens none";
    }
}

TEST(OrunOperations, TheDebugInputHandsTheTypedCodeToThePage)
{
    Rig rig;
    rig.start();
    rig.view.filePath = QStringLiteral("/some/file.nvf");
    rig.screen->CurrentPart = part(QStringLiteral("OLD-1"));
    // Answers the question asked before the input box is shown.
    rig.ui.queueAnswer(MessageAnswer::Yes);
    rig.opsView.inputs.push_back(QStringLiteral("NAVI-SFA-{D20}"));
    rig.ops->btnDebugInputClick();
    // The input box appears once, with its title and prompt.
    EXPECT_EQ(rig.opsView.inputBoxes,
              (QList<QPair<QString, QString>>{{u8("デバッグ入力"), u8("PELT- 又は NAVI- で始まるコードを入力")}}));
    ASSERT_EQ(rig.codeInputs.size(), 1);
    // The typed code goes in as a design code with mode "1" and the other arguments empty.
    EXPECT_EQ(rig.codeInputs[0], (QStringList{QString(), "NAVI-SFA-{D20}", "1", QString(), QString(), QString()}));
    EXPECT_EQ(rig.screen->Code, QStringLiteral("NAVI-SFA-{D20}"));
    // The part in hand is emptied and the file path cleared.
    EXPECT_TRUE(rig.screen->CurrentPart.sinacd.text().isEmpty());
    EXPECT_TRUE(rig.view.filePath.isEmpty());

    // Answered No, or the box cancelled: nothing changes.
    for (const bool confirm : {false, true}) {
        Rig other;
        other.start();
        other.ui.queueAnswer(confirm ? MessageAnswer::Yes : MessageAnswer::No);
        other.ops->btnDebugInputClick();
        EXPECT_TRUE(other.page.scripts.isEmpty());
        EXPECT_EQ(other.opsView.inputBoxes.size(), confirm ? 1 : 0);
    }
}

TEST(OrunOperations, TheWeightCheckShowsTheCalculation)
{
    Rig rig;
    // The calculation data is provided in scrambled form, built from the data's source lines.
    rig.folder.scrambled(QStringLiteral("BRIXO_CALC_DATA.ini"),
                         orunfixtures::Folder::sourceLines(QStringLiteral("BRIXO_CALC_DATA.ini")));
    rig.start();
    // Typed in lower case, the code is shown in upper case in the result.
    rig.opsView.inputs.push_back(QStringLiteral("sfa-s45c-d20-l150"));
    rig.ops->sbtnWeightCalcClick();
    ASSERT_EQ(rig.ui.messages().size(), 1);
    EXPECT_TRUE(rig.ui.messages()[0].text.startsWith(u8("重量＝370 グラム\r\n区分=101\r\nフル型式=SFA-S45C-D20-L150")))
        << rig.ui.messages()[0].text.toStdString();
}

TEST(OrunOperations, SettingsSwitchAndScreensThatAreMissing)
{
    Rig rig;
    rig.start();
    // The settings screen opens at page 1 and the top screen stays open.
    rig.ops->sbtnSetteiClick();
    EXPECT_EQ(rig.opsView.settingsPages, QList<int>{1});
    EXPECT_EQ(rig.opsView.topClosed, 0);
    // If the settings screen asks to close, the top screen is closed once.
    rig.opsView.settingsAskClose = true;
    rig.ops->sbtnSetteiClick();
    EXPECT_EQ(rig.opsView.topClosed, 1);

    // Switching how drawings are shown asks about the PDF viewer once.
    rig.ops->lbChageDispClick();
    EXPECT_EQ(rig.pdfViewerQuestions, 1);
    // A double click here enables the special-estimate button.
    rig.ops->Label5DblClick();
    EXPECT_TRUE(rig.view.enabled[TOrunButton::Kikakugai]);

    // What this program lacks is not offered, and its buttons do nothing.
    rig.opsView.kikakugaiList = rig.opsView.esteOrder = rig.opsView.settingsForm = false;
    rig.opsView.priceWindow = rig.opsView.logViewer = false;
    for (TOrunButton b : {TOrunButton::Kikakugai, TOrunButton::OpenOrder, TOrunButton::Settei, TOrunButton::DebugPrice,
                          TOrunButton::Log, TOrunButton::Kapa1})
        EXPECT_FALSE(rig.ops->Offered(b)) << int(b);
    // Pricing needs none of them and is still offered.
    EXPECT_TRUE(rig.ops->Offered(TOrunButton::CalcPrice));
    rig.holdSaved(part(QStringLiteral("SFA-S45C-D20-L150")), rig.dir + QStringLiteral("/parts/a.nvf"));
    rig.ops->btnKikakugaiClick();
    rig.ops->btnOpenOrderClick();
    rig.ops->sbtnSetteiClick();
    EXPECT_TRUE(rig.work.specials.empty());
    EXPECT_TRUE(rig.work.esteOrders.isEmpty());
    // The settings click with the form unavailable adds no page, leaving the two from before.
    EXPECT_EQ(rig.opsView.settingsPages.size(), 2);
    EXPECT_TRUE(rig.page.scripts.isEmpty());

    // The add-on manager is offered once its program is there.
    const QString program = QDir(rig.folder.base).filePath(QStringLiteral("Kapa1Man"));
    testsupport::writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    EXPECT_TRUE(rig.ops->Offered(TOrunButton::Kapa1));
    // The log viewer also needs debug mode.
    rig.opsView.logViewer = true;
    EXPECT_FALSE(rig.ops->Offered(TOrunButton::Log));
    rig.debug = true;
    EXPECT_TRUE(rig.ops->Offered(TOrunButton::Log));
}

} // namespace
