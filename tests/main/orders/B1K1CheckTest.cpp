// The saved order-code check: its rules, and its controller over a fake form,
// a fake drawing driver and a recording price manager, looking codes up on the
// stand-in server.
#include "main/orders/B1K1CheckController.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/NowUserInfo.h"
#include "shared/text/Clock.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "tests/main/design/DocumentShowRig.h"
#include "tests/main/orders/OrderedFakes.h"
#include "tests/shared/orders/ZorFixtures.h"
#include "tests/shared/pages/OrunFixtures.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/SheetReadBack.h"
#include "tests/support/StatusFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace b1k1checktest {

using platform::MessageAnswer;

// ------------------------------------------------------------------ rules

struct BkNormalCase {
    // Raw text as a user might type it; the next field is what NormalizeCode must turn it into.
    const char *typed;
    const char *code;
};

class B1K1Normalize : public ::testing::TestWithParam<BkNormalCase> {};

TEST_P(B1K1Normalize, TrimsDropsLineBreaksAndUpperCases)
{
    EXPECT_EQ(b1k1check::NormalizeCode(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().code));
}

// Leading and trailing blanks go and letters are upper-cased (" b1-sfa-1 " gives "B1-SFA-1"), line
// breaks inside the text are dropped ("K1-\r\nX\n" gives "K1-X"), and whitespace alone gives an
// empty code.
INSTANTIATE_TEST_SUITE_P(Cases, B1K1Normalize,
                         ::testing::Values(BkNormalCase{" b1-sfa-1 ", "B1-SFA-1"}, BkNormalCase{"K1-\r\nX\n", "K1-X"},
                                           BkNormalCase{"\t\r\n", ""}));

// The name is only printed when a case fails; codes is the exact list PasteCodes must return, in
// order.
struct BkPasteCase {
    const char *name;
    const char *clipboard;
    QStringList codes;
};

class B1K1Paste : public ::testing::TestWithParam<BkPasteCase> {};

TEST_P(B1K1Paste, SplitsCommaTextAndKeepsTheFirstFive)
{
    EXPECT_EQ(b1k1check::PasteCodes(QString::fromUtf8(GetParam().clipboard)), GetParam().codes) << GetParam().name;
}

// Seven lines keep only the first five, each normalized ("b1-1" becomes "B1-1"); a blank inside a
// line splits like a comma unless the group is quoted; whitespace alone gives no codes.
INSTANTIATE_TEST_SUITE_P(Cases, B1K1Paste,
                         ::testing::Values(BkPasteCase{"seven lines",
                                                       "b1-1\r\nB1-2\r\nB1-3\r\nB1-4\r\nB1-5\r\nB1-6\r\nB1-7\r\n",
                                                       {"B1-1", "B1-2", "B1-3", "B1-4", "B1-5"}},
                                           BkPasteCase{
                                               "blanks inside a line", "B1-1 K1-2,B1-3", {"B1-1", "K1-2", "B1-3"}},
                                           BkPasteCase{"a quoted group", "\"B1-1 X\",K1-2", {"B1-1 X", "K1-2"}},
                                           BkPasteCase{"nothing", " \r\n ", {}}));

TEST(B1K1Texts, NamePageAndShortForm)
{
    // The page code goes in parentheses after two blanks; page "999" swaps the page suffix for a
    // fixed text, and an empty name becomes the not-found text with an empty page.
    EXPECT_EQ(b1k1check::NameText("Shaft", "M0101"), QStringLiteral("Shaft  (M0101ページ)"));
    EXPECT_EQ(b1k1check::NameText("Shaft", "999"), QStringLiteral("Shaft  (HP掲載品)"));
    EXPECT_EQ(b1k1check::NameText("", ""), QStringLiteral("該当データ無し  (ページ)"));
    // Eighteen characters plus twenty-two nines make a forty-character code, so the expected
    // suffix reads 40.
    const QString forty = QStringLiteral("SFA-S45C-D20-L150-") + QString(22, u'9');
    EXPECT_EQ(b1k1check::ShortFormText("B1-SFA-1", forty), forty + QStringLiteral("   (40桁)"));
    EXPECT_EQ(b1k1check::ShortFormText("B1-SFA-1", QStringLiteral("軸")), QStringLiteral("軸   (2桁)")); // bytes
    // Codes starting "K1-" get no short form at all, even when the full code is long.
    EXPECT_EQ(b1k1check::ShortFormText("K1-SFA-1", forty), QString());
}

// ------------------------------------------------------------- controller

class BkFakeView : public TB1K1CheckView, public TB1K1CheckWorkLink {
public:
    // The controller reads and sets Modified on this form, which
    // EditingACheckedCodeTakesItsActionsAway checks.
    TBrixoCustomForm form;
    // Holds the last row passed to ShowRow for each index; the tests read results, tones and
    // enabled flags from here instead of from widgets.
    std::array<TB1K1Row, b1k1check::kRowCount> shown;
    // Last value given to SetIkkatuEnabled; the batch button should follow whether any row holds a
    // code.
    bool ikkatu = false;
    QString clipboard;
    // Stays -1 until the controller calls FocusCode, so a test can tell that focus was moved at
    // all.
    int focused = -1;
    // Only compared by identity with what the price manager is bound to; the real-manager test
    // replaces it with a real browser object.
    IBrowserHost *browser = reinterpret_cast<IBrowserHost *>(0x10);

    TBrixoCustomForm &Form() override { return form; }
    void ShowRow(int index, const TB1K1Row &row) override { shown[std::size_t(index)] = row; }
    void SetIkkatuEnabled(bool enabled) override { ikkatu = enabled; }
    void FocusCode(int index) override { focused = index; }
    QString ClipboardText() const override { return clipboard; }
    IBrowserHost *Browser() override { return browser; }
    void SetTabCaption(const QString &) override {}
    void CloseTabLater() override {}
};

// One script is shared by every driver the context makes, so calls gathers checks, prints and DXF
// requests from all of them in the order they ran.
struct BkDriverScript {
    // Codes not in this map are checked as passing with an empty message.
    std::map<QString, std::pair<int, QString>> checks; // full code -> result, message
    QStringList calls;
};

class BkFakeDriver : public IQexDriver {
public:
    explicit BkFakeDriver(BkDriverScript &s) : s_(s) {}
    TQexPrintData &PrintData() override { return data_; }
    // Records the call, then returns the scripted result and keeps its message for LastMessage;
    // the L3000 code scripted in the fixture returns 21, which the row test shows as an error row
    // without actions.
    int RunCheck(const QString &code) override
    {
        s_.calls << QStringLiteral("check ") + code;
        const auto it = s_.checks.find(code);
        message_ = it == s_.checks.end() ? QString() : it->second.second;
        return it == s_.checks.end() ? 0 : it->second.first;
    }
    // Only the order and catalog codes are recorded; the flag is ignored, so print and DXF differ
    // only by the word at the front of the entry.
    int RunPrint(const QString &order, const QString &catalog, bool) override
    {
        s_.calls << QStringLiteral("print %1 %2").arg(order, catalog);
        return 99;
    }
    int RunDxf(const QString &order, const QString &catalog, bool) override
    {
        s_.calls << QStringLiteral("dxf %1 %2").arg(order, catalog);
        return 99;
    }
    QString GetPdfName() override { return {}; }
    QString GetDxfName() override { return {}; }
    QString LastMessage() const override { return message_; }

private:
    BkDriverScript &s_;
    TQexPrintData data_;
    QString message_;
};

// Shared with every recording manager the context makes; result and msg are what each price call
// reports, and browsers collects each BindBrowser argument.
struct BkManagerScript {
    int result = 0;
    QString msg;
    QStringList calls;
    QList<IBrowserHost *> browsers;
};

class BkRecordingManager : public IZorDBMan {
public:
    explicit BkRecordingManager(BkManagerScript &s) : s_(s) {}
    void BindBrowser(IBrowserHost *browser) override { s_.browsers << browser; }
    void SetLogMemo(ILogSink *) override {}
    void WriteLog(const QString &) override {}
    int NaviTanAtWeb(brixo::TOrunFILERec &, QString &) override { return -1; }
    // Reads the first part of the first file, so it needs a request with at least one file holding
    // one part; it writes 1800 into the first tier so the sheet made afterwards has a price to
    // show.
    int CalcPriceAtWeb(int mode, brixo::TOrunFILERec &files, QString &msg) override
    {
        const brixo::TOrunParts &p = files.at(0).Parts.at(0);
        s_.calls
            << QStringLiteral("price %1 %2 %3 %4").arg(mode).arg(files.size()).arg(p.sinacd.text(), p.catalogcd.text());
        files[0].Parts[0].PriceTiers[0].URI.set(1800);
        msg = s_.msg;
        return s_.result;
    }
    QString PriceRemark() const override { return QStringLiteral("remark"); }
    QString EstimateMessage() const override { return {}; }

private:
    BkManagerScript &s_;
};

class B1K1Road : public ::testing::Test {
protected:
    // The scope installs the scripted UI for the fixture's lifetime, and the fixed clock makes the
    // part's created stamp predictable.
    B1K1Road() : scope(ui), clock(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0)))
    {
        session.open(standIn.sessionSettings());
        // The catalogue maps the SFA prefix to a page and a name and lists the KC option; the name
        // text and page seen in TheFoundPartCarriesTheLookupsIdentity come from this entry.
        catalogue.scrambled(QStringLiteral("TB_TYPE_INFO.ini"),
                            {QStringLiteral("[DATA]"), QStringLiteral("SFA=M0101,S/SFA,\"ストレートシャフト\""),
                             QStringLiteral("[K1_OPT]"), QStringLiteral("KC=キー溝追加工")});
        folder = testsupport::freshFolder("b1k1");
        // A full code whose check fails with a message, used for the outside-the-standard row
        // case.
        drivers.checks[QStringLiteral("SFA-S45C-D20-L3000")] = {21, QStringLiteral("長さが範囲外です")};
        // The controller is built only after the session, catalogue and driver script are ready,
        // and FormCreate must run before FormShow as on a real form.
        ctrl = std::make_unique<TB1K1CheckController>(context(), view, view);
        ctrl->FormCreate();
        ctrl->FormShow();
    }
    ~B1K1Road() override
    {
        // The controller is destroyed before the session it queries is closed.
        ctrl.reset();
        session.close();
    }

    // Every callback captures this, so flags such as online, realPrices and opens that a test
    // changes after construction still take effect on later calls; systemOpener is read only here,
    // which is why its test builds a second controller.
    TB1K1CheckContext context()
    {
        TB1K1CheckContext c;
        c.Ui = &ui;
        c.Clock = &clock;
        c.Sql = &session;
        c.Status = statusFolder.status.get();
        // Read again on every check, so setting online to false in the middle of a test makes the
        // next price request fail to connect.
        c.CheckInternet = [this] { return online; };
        c.ProgramFolder = catalogue.base;
        c.PdfFolder = folder + QStringLiteral("/pdfs");
        // Every check gets a new driver, but all of them write to the same drivers script.
        c.NewCheckDriver = [this] { return std::make_unique<BkFakeDriver>(drivers); };
        c.DrawingJobs = [this] {
            brixo::TDrawingJobContext jobs;
            jobs.MakeDriver = [this] { return std::make_unique<BkFakeDriver>(drivers); };
            return jobs;
        };
        // By default prices go to the recording manager; with realPrices the real manager works on
        // the same session, clock and user as the rest of the fixture.
        c.NewDBMan = [this]() -> std::unique_ptr<IZorDBMan> {
            if (!realPrices)
                return std::make_unique<BkRecordingManager>(prices);
            TZorDBManContext z;
            z.Sql = &session;
            z.Clock = &clock;
            z.User = &user;
            return NewZorDBMan(z);
        };
        c.PartFiles = [this] {
            brixo::PartFileEnv env;
            env.partDir = folder;
            env.dialogs = &dialogs;
            return env;
        };
        // With systemOpener set, OpenDocument is left as the context default, so documents go
        // through the desktop's opener.
        if (!systemOpener)
            c.OpenDocument = [this](const QString &target) {
                opened << target;
                // When opens is false the recorder still notes the target but answers as if no
                // program were associated with it.
                return opens ? platform::StartResult{true, QString(), 1} : docshow::NoOpener(target);
            };
        return c;
    }

    // The code is typed before the check is clicked, in the same order as a user's edit followed
    // by a button press.
    void checkCode(int index, const QString &typed)
    {
        ctrl->CodeChanged(index, typed);
        ctrl->btnCheckClick(index);
    }

    QStringList messages() const { return orderedfakes::messageTexts(ui); }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope;
    TFixedClock clock;
    orunfixtures::Folder catalogue;
    QString folder;
    // Each fixture gets its own status folder, whose system version number
    // SavingWritesThePartUnderItsShortCode expects in the saved file.
    testsupport::StatusFolder statusFolder{testsupport::freshFolder("b1k1-status")};
    bool online = true;
    BkFakeView view;
    BkDriverScript drivers;
    BkManagerScript prices;
    bool realPrices = false; // the order database manager on the stand-in
    TNowUserInfo user;
    orderedfakes::SaveDialog dialogs;
    QStringList opened;
    bool opens = true;         // the associated program opens a file
    bool systemOpener = false; // the system's opener in place of the recorder
    // Declared last, so the controller is built after all the fixture members it points into.
    std::unique_ptr<TB1K1CheckController> ctrl;
};

// One row's typed text and the expected result text, tone, action flag, short form and full code
// after checking it.
struct BkRowCase {
    const char *name;
    const char *typed;
    const char *result;
    TB1K1Tone tone;
    bool actions;
    const char *shortForm;
    const char *fullCode;
};

class B1K1RowState : public B1K1Road, public ::testing::WithParamInterface<BkRowCase> {};

// Row 2 is used so the expected focus on row 0 shows that the controller moves focus back to the
// first row after a check, whatever row was checked.
TEST_P(B1K1RowState, ACheckedRowShowsItsResultAndOffersActionsOnlyWhenWithinStandard)
{
    const BkRowCase &c = GetParam();
    checkCode(2, QString::fromUtf8(c.typed));
    const TB1K1Row &row = view.shown[2];
    EXPECT_EQ(row.Result, QString::fromUtf8(c.result)) << c.name;
    EXPECT_EQ(row.Tone, c.tone) << c.name;
    EXPECT_EQ(row.ActionsEnabled, c.actions) << c.name;
    EXPECT_EQ(row.ShortForm, QString::fromUtf8(c.shortForm)) << c.name;
    EXPECT_EQ(row.FullCode, QString::fromUtf8(c.fullCode)) << c.name;
    EXPECT_TRUE(row.CheckEnabled) << c.name;
    EXPECT_FALSE(ctrl->Working);
    // After a finished check no row is marked as checking, and the progress timer has stopped.
    EXPECT_EQ(ctrl->CheckingRow, -1);
    EXPECT_FALSE(ctrl->ProgressTimer().isActive());
    EXPECT_EQ(view.focused, 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// "SFA-S45C-D20-L150" is seventeen characters, hence "(17桁)", and the L3000 code is eighteen; the
// lower-case K1 code with a leading blank is normalized first, has no short form, and its full
// code carries the KC option.
INSTANTIATE_TEST_SUITE_P(
    Cases, B1K1RowState,
    ::testing::Values(BkRowCase{"short code", "B1-SFA-26000001", "検索完了！！", TB1K1Tone::Done, true,
                                "SFA-S45C-D20-L150   (17桁)", "SFA-S45C-D20-L150"},
                      BkRowCase{"add_on code in lower case", " k1-sfa-000002", "検索完了！！", TB1K1Tone::Done, true,
                                "", "SFA-S45C-D20-L150-KC"},
                      BkRowCase{"outside the standard", "B1-SFA-26000009", "長さが範囲外です", TB1K1Tone::Error, false,
                                "SFA-S45C-D20-L3000   (18桁)", "SFA-S45C-D20-L3000"},
                      BkRowCase{"unknown", "B1-SFA-99999999", "【エラー】型式は見つかりませんでした", TB1K1Tone::Error,
                                false, "", ""},
                      BkRowCase{"QEX prefix", "QEX-SFA-1",
                                "【エラー】「B1-～」又は「K1-～」で始まる型式を指定してください。", TB1K1Tone::Error,
                                false, "", ""}));

// A B1 row takes its full code from the lookup, while a K1 row keeps the typed code in sinacd and
// puts the base code in DesignCode and the optioned code in catalogcd.
TEST_F(B1K1Road, TheFoundPartCarriesTheLookupsIdentity)
{
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    checkCode(1, QStringLiteral("K1-SFA-000002"));
    const brixo::TOrunParts &b1 = ctrl->Row(0).File.Parts.front();
    EXPECT_EQ(b1.NaviTanCode.text(), "B1-SFA-26000001");
    EXPECT_EQ(b1.sinacd.text(), "SFA-S45C-D20-L150");
    EXPECT_EQ(b1.navicode.text(), "SFA");
    EXPECT_EQ(b1.Kapa1Flag.get(), 0);
    // The fixed clock's time in two-digit year, month, day, hour, minute and second order.
    EXPECT_EQ(b1.CreatedStamp.text(), "261216093000");
    EXPECT_EQ(view.shown[0].Name, QStringLiteral("ストレートシャフト  (M0101ページ)"));
    const brixo::TOrunParts &k1 = ctrl->Row(1).File.Parts.front();
    EXPECT_TRUE(k1.NaviTanCode.empty());
    EXPECT_EQ(k1.sinacd.text(), "K1-SFA-000002");
    EXPECT_EQ(k1.DesignCode.text(), "SFA-S45C-D20-L150");
    EXPECT_EQ(k1.catalogcd.text(), "SFA-S45C-D20-L150-KC");
    EXPECT_EQ(k1.Kapa1Flag.get(), 1);
    EXPECT_EQ(k1.checkstatus.get(), '1');
    EXPECT_EQ(k1.mode.get(), '0');
}

TEST_F(B1K1Road, TheNewestRowIsTakenAndAnEmptyFullCodeIsNotFound)
{
    // Two rows are added: a later entry for an existing code, which should win over the older row,
    // and a code whose SCATALOG is empty.
    standIn.makerSideExec("INSERT INTO KAPA1DRAW (KBN, SINACD, SINANM, SCATALOG, KOUSINTIME) VALUES "
                          "('942', 'B1-SFA-26000001', 'newer', 'SFA-S45C-D30-L150', julianday('now', '+1 day')), "
                          "('942', 'B1-SFA-26000077', 'empty', '', julianday('now'))");
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    EXPECT_EQ(view.shown[0].FullCode, "SFA-S45C-D30-L150");
    checkCode(1, QStringLiteral("B1-SFA-26000077"));
    // A row that is found but has an empty full code is reported the same way as an unknown code.
    EXPECT_EQ(view.shown[1].Result, QStringLiteral("【エラー】型式は見つかりませんでした"));
}

// Any edit takes away the actions of a checked row; the check button stays enabled while text
// remains, and emptying the only row disables both it and the batch button.
TEST_F(B1K1Road, EditingACheckedCodeTakesItsActionsAway)
{
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    ASSERT_TRUE(view.shown[0].ActionsEnabled);
    ctrl->CodeChanged(0, QStringLiteral("B1-SFA-2600000"));
    EXPECT_FALSE(view.shown[0].ActionsEnabled);
    EXPECT_TRUE(view.shown[0].CheckEnabled);
    EXPECT_TRUE(view.form.Modified);
    ctrl->CodeChanged(0, QString());
    EXPECT_FALSE(view.shown[0].CheckEnabled);
    EXPECT_FALSE(view.ikkatu);
}

// Pasting over a row that already holds a code asks first: Cancel leaves the row alone and Yes
// fills the rows with the first five pasted codes.
TEST_F(B1K1Road, APasteOverTypedCodesAsksFirst)
{
    view.clipboard = QStringLiteral("B1-1\nB1-2\nB1-3\nB1-4\nB1-5\nB1-6\nB1-7");
    ctrl->CodeChanged(0, QStringLiteral("K1-KEEP"));
    ui.queueAnswer(MessageAnswer::Cancel);
    ctrl->sbtnPasteClick();
    EXPECT_EQ(view.shown[0].Code, "K1-KEEP");
    ui.queueAnswer(MessageAnswer::Yes);
    ctrl->sbtnPasteClick();
    QStringList codes;
    for (const TB1K1Row &row : view.shown)
        codes << row.Code;
    EXPECT_EQ(codes, (QStringList{"B1-1", "B1-2", "B1-3", "B1-4", "B1-5"}));
    EXPECT_TRUE(view.ikkatu);
    view.clipboard = QStringLiteral("  ");
    ctrl->sbtnPasteClick();
    // Pasting whitespace only shows a message and changes nothing.
    EXPECT_EQ(messages().last(), QStringLiteral("貼り付けるデーががありません"));
}

// The blank-separated paste fills two rows, so the batch checks exactly those two; the empty third
// row keeps its check button disabled.
TEST_F(B1K1Road, TheBatchChecksEveryTypedRow)
{
    view.clipboard = QStringLiteral("B1-SFA-26000001 K1-SFA-000002");
    ctrl->sbtnPasteClick();
    ctrl->sbtnIkkatuClick();
    EXPECT_EQ(drivers.calls, (QStringList{"check SFA-S45C-D20-L150", "check SFA-S45C-D20-L150-KC"}));
    EXPECT_TRUE(view.shown[0].ActionsEnabled && view.shown[1].ActionsEnabled);
    EXPECT_FALSE(view.shown[2].CheckEnabled);
}

// A price request sends one file in mode 1 with the typed code and the full code, binds the view's
// browser, and opens the resulting PDF.
TEST_F(B1K1Road, APriceGoesToTheManagerAndBecomesASheet)
{
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    ctrl->btnKakakuClick(0);
    EXPECT_EQ(prices.calls, QStringList{"price 1 1 B1-SFA-26000001 SFA-S45C-D20-L150"});
    EXPECT_EQ(prices.browsers, QList<IBrowserHost *>{view.browser});
    ASSERT_EQ(opened.size(), 1) << messages().join('\n').toStdString();
    EXPECT_TRUE(opened[0].endsWith(".pdf"));
    EXPECT_TRUE(view.shown[0].ActionsEnabled);

    // When the manager fails, its message is shown and no second sheet is opened.
    prices.result = -1;
    prices.msg = QStringLiteral("価格計算に失敗しました");
    ctrl->btnKakakuClick(0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("価格計算に失敗しました")});
    EXPECT_EQ(opened.size(), 1);

    // Offline, the manager is not asked at all (its call count stays at 2), and the working flag
    // is cleared after the connection message.
    online = false;
    ctrl->btnKakakuClick(0);
    EXPECT_EQ(prices.calls.size(), 2);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("インターネットに接続できませんでした。")));
    EXPECT_FALSE(ctrl->Working);
}

// The real manager prices the row's full code on the stand-in: the sheet's
// tier rows are the stand-in's prices in yen.
TEST_F(B1K1Road, ThePriceSheetShowsTheServersTiers)
{
    // The real manager needs a customer number and a browser object it can use.
    realPrices = true;
    user.CST_NO = QStringLiteral("10001");
    zortest::FakeBrowser browser;
    view.browser = &browser;
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    ctrl->btnKakakuClick(0);
    ASSERT_EQ(opened.size(), 1) << messages().join('\n').toStdString();
    // The expected tiers are read from the same table the manager uses, one column at a time, by
    // the typed B1 code.
    const QString where = QStringLiteral(" FROM BRIXO_CALC_PRICE_TBL WHERE SINACD = 'B1-SFA-26000001'");
    const auto expected = testsupport::expectedPriceTiers([&](const QString &column) {
        const auto sets = session.execute({"SELECT " + column + where}, {{column}});
        // Each column must come from exactly one row; otherwise the expected tiers would be
        // ambiguous.
        EXPECT_EQ(sets.at(0).Rows.size(), 1) << column.toStdString();
        return sets.at(0).Rows.isEmpty() ? QString() : sets[0].value(0, column);
    });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(testsupport::readPriceTiers(opened[0]), expected);
}

// Without a PDF program the price sheet shows in a document window; when
// that cannot show it either, the user is told which file.
TEST_F(B1K1Road, WithoutAPdfProgramThePriceSheetShowsInADocumentWindow)
{
    // With no associated program the sheet should still show, in a document window, and without
    // any message to the user.
    opens = false;
    docshow::ProgramWindows windows(folder);
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    ctrl->btnKakakuClick(0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_TRUE(windows.ShowOneDocumentOf(folder + QStringLiteral("/pdfs")));

    // When the document window refuses too, the user is told the exact file it was asked to show,
    // and the row stays usable.
    docshow::RefusingDocumentWindow &refusing = windows.Refuse();
    ctrl->btnKakakuClick(0);
    ASSERT_EQ(refusing.asked.size(), 1);
    EXPECT_EQ(messages(), QStringList{docshow::NotShownText(refusing.asked[0])});
    EXPECT_TRUE(view.shown[0].ActionsEnabled);
    EXPECT_FALSE(ctrl->Working);
}

// With the system's opener the price sheet shows once in a document window
// when the PDF program fails after the sheet was handed over, and at once
// when there is none.
TEST_F(B1K1Road, ThePriceSheetShowsWhateverTheDesktopsPdfProgramDoes)
{
    // The fixture's controller was built with the recorder, so a new context and controller are
    // needed for the system's opener; assigning destroys the old controller.
    systemOpener = true;
    ctrl = std::make_unique<TB1K1CheckController>(context(), view, view);
    ctrl->FormCreate();
    ctrl->FormShow();
    docshow::ProgramWindows windows(folder);
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    docshow::ExpectShownOnTheDesktop(windows, folder + QStringLiteral("/pdfs"), [&] { ctrl->btnKakakuClick(0); });
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(B1K1Road, DrawingAndDxfAskTheDriverForTheRowsCodes)
{
    checkCode(1, QStringLiteral("K1-SFA-000002"));
    // The check's own driver call is cleared so only the print and DXF requests are compared.
    drivers.calls.clear();
    // false asks for a drawing and true for DXF; both use the row's typed code and its optioned
    // full code.
    ctrl->btnZumenClick(1, false);
    ctrl->btnZumenClick(1, true);
    EXPECT_EQ(drivers.calls,
              (QStringList{"print K1-SFA-000002 SFA-S45C-D20-L150-KC", "dxf K1-SFA-000002 SFA-S45C-D20-L150-KC"}));
    EXPECT_FALSE(ctrl->Working);
}

// The dialog proposes a name ending in the short code, and the file written at the chosen path
// loads back with the part's codes and the status folder's version number.
TEST_F(B1K1Road, SavingWritesThePartUnderItsShortCode)
{
    checkCode(0, QStringLiteral("B1-SFA-26000001"));
    dialogs.answer = folder + QStringLiteral("/saved.nvf");
    ctrl->btnSaveClick(0);
    EXPECT_TRUE(dialogs.asked.proposedName.endsWith(QStringLiteral("B1-SFA-26000001.nvf")))
        << dialogs.asked.proposedName.toStdString();
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    ASSERT_TRUE(nvf.LoadFromFile(dialogs.answer)) << messages().join('\n').toStdString();
    EXPECT_EQ(nvf.fileData().Parts.front().NaviTanCode.text(), "B1-SFA-26000001");
    EXPECT_EQ(nvf.fileData().Parts.front().catalogcd.text(), "SFA-S45C-D20-L150");
    EXPECT_EQ(nvf.fileData().Parts.front().SysVersionNo.get(), statusFolder.status->GetSysVersionNo());
}

// Once closing is requested, a later check click neither calls a driver nor shows a result.
TEST_F(B1K1Road, ClosingStopsTheHandlers)
{
    ctrl->CodeChanged(0, QStringLiteral("B1-SFA-26000001"));
    ctrl->CloseRequested();
    ctrl->btnCheckClick(0);
    EXPECT_TRUE(drivers.calls.isEmpty());
    EXPECT_TRUE(view.shown[0].Result.isEmpty());
}

} // namespace b1k1checktest
