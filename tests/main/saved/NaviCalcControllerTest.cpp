// The short code and price screen's controller over a recording order
// database manager: the command rules, the screening of marked rows, short
// codes for marked parts and for one part, the reset to the long code, the
// batch price entries, the price sheet and the parts-list CSV.
#include "tests/main/saved/SavedPartsFixture.h"

#include "main/saved/NaviCalcController.h"
#include "main/special/KikakugaiSheets.h"
#include "shared/orders/ZorDBManInterface.h"
#include "shared/status/ProfileBlock.h"
#include "tests/support/SheetReadBack.h"
#include "platform/AnsiCodec.h"
#include "tests/main/design/DocumentShowRig.h"

namespace navicalctest {

using platform::MessageAnswer;
using savedfixture::part;
using savedfixture::readPart;
using savedfixture::u8;
using savedfixture::writePart;

// What the screen asked of its managers.
struct DBRecord {
    // Each manager call in order. Calls start with bind when a manager is bound to the browser.
    QStringList calls;
    // Each batch handed to a call. Tests expect it to show the batch as passed in, before the fake
    // writes codes or prices into it.
    QList<brixo::TOrunFILERec> sent;
    // Text written through WriteLog.
    QStringList log;
    // Returned by the issue and price calls; a nonzero value makes them report msg.
    int result = 0;
    QString msg = QStringLiteral("サーバーエラー");
};

// Fake manager that writes into a DBRecord held by reference, so the record must outlive it.
// navi() hands the controller a new one each time it asks.
class RecordingDBMan : public IZorDBMan {
public:
    explicit RecordingDBMan(DBRecord &r) : r_(r) {}
    void BindBrowser(IBrowserHost *) override { r_.calls << QStringLiteral("bind"); }
    void SetLogMemo(ILogSink *) override {}
    void WriteLog(const QString &text) override { r_.log << text; }
    int NaviTanAtWeb(brixo::TOrunFILERec &files, QString &msg) override
    {
        r_.calls << QStringLiteral("navitan");
        r_.sent << files;
        // msg is cleared on success and set to the record's message on failure.
        msg = r_.result ? r_.msg : QString();
        // On failure, no codes are given out.
        if (r_.result != 0)
            return r_.result;
        // As the real manager, the codes go into the entries and their files.
        int n = 0;
        // Codes are numbered from 1 within each call: B1-000001, B1-000002, and so on.
        for (brixo::TOrunFILE &f : files) {
            f.Parts.front().NaviTanCode.setText(QStringLiteral("B1-00000%1").arg(++n));
            // The code is also written into the part's own file, so a later read of that file sees
            // it.
            brixo::TOrunParts stored = readPart(f.SourcePath);
            stored.NaviTanCode = f.Parts.front().NaviTanCode;
            writePart(f.SourcePath, stored);
        }
        return 0;
    }
    // Records the mode: 10 for the bulk run and 1 for the price sheet in the tests below.
    int CalcPriceAtWeb(int mode, brixo::TOrunFILERec &files, QString &msg) override
    {
        r_.calls << QStringLiteral("price %1").arg(mode);
        r_.sent << files;
        // Fills the first tier and ERNO before looking at result, so even a failing call returns
        // priced entries.
        for (brixo::TOrunFILE &f : files) {
            brixo::TPriceTier &t = f.Parts.front().PriceTiers[0];
            t.NUMMIN.set(1);
            t.NUMMAX.set(9);
            t.URI.set(1200);
            t.NOUKI.set(3);
            f.Parts.front().ERNO.setText(QStringLiteral("E0001"));
        }
        msg = r_.result ? r_.msg : QString();
        return r_.result;
    }
    // Records the batch only, and reports success with no message.
    int FileUpdate(brixo::TOrunFILERec &files, QString &) override
    {
        r_.calls << QStringLiteral("update");
        r_.sent << files;
        return 0;
    }
    QString PriceRemark() const override { return QStringLiteral("備考"); }
    QString EstimateMessage() const override { return QString(); }

private:
    DBRecord &r_;
};

// View that stores what the controller sets, for later checks.
class NaviView : public TNaviCalcView {
public:
    std::map<TNaviCalcCommand, bool> enabled;
    TNaviCalcInfo info;
    QList<bool> sheet;
    // A command never set counts as disabled.
    bool on(TNaviCalcCommand c) const { return enabled.count(c) && enabled.at(c); }
    void SetNaviCommandEnabled(TNaviCalcCommand c, bool e) override { enabled[c] = e; }
    bool NaviCommandEnabled(TNaviCalcCommand c) const override { return on(c); }
    void ShowInfo(const TNaviCalcInfo &i) override { info = i; }
    // Keeps every call in order, so {false, true} means the sheet was disabled during a job and
    // enabled after it.
    void SetSheetEnabled(bool e) override { sheet << e; }
};

class NaviCalcFixture : public savedfixture::SavedParts {
protected:
    // Builds a new controller on each call over the shared recorders, then creates and shows the
    // form so its rows are loaded. The previous controller is destroyed when navi_ is replaced.
    TNaviCalcController &navi()
    {
        TNaviCalcContext c;
        c.Base = context();
        c.Base.NewDBMan = [this] { return std::make_unique<RecordingDBMan>(db); };
        // Read at each call, so a test can switch to offline after the controller is built.
        c.OffLine = [this] { return offline; };
        c.PdfFolder = root + QStringLiteral("/pdfs");
        // Records the sheet's data. With estimateSheetFile set, it writes a real PDF there;
        // otherwise it fails with estimateSheetError when that is set.
        c.ShowEstimateSheet = [this](const brixo::TBrixoMitumori &record, const TProfileBlock &customer,
                                     const QString &validity, int version, QString *error) {
            estimateSheets.push_back({record, customer, validity});
            if (!estimateSheetFile.isEmpty())
                return SaveEstimateSheetPdf(estimateSheetFile, record, customer, validity, version, error);
            if (!estimateSheetError.isEmpty())
                *error = estimateSheetError;
            // True exactly when no error text is set.
            return estimateSheetError.isEmpty();
        };
        navi_ = std::make_unique<TNaviCalcController>(std::move(c), view, naviView, work);
        navi_->FormCreate();
        navi_->FormShow();
        return *navi_;
    }
    // Rows can move when sorted, so they are looked up by file name each time; the result is -1
    // when no row has that file.
    int rowOf(const char *file) const
    {
        for (int r = 0; r < navi_->RowCount(); ++r)
            if (QFileInfo(navi_->Row(r).Path()).fileName() == QString::fromLatin1(file))
                return r;
        return -1;
    }
    // Marks each row by clicking its check box, as the user would.
    void mark(std::initializer_list<const char *> files)
    {
        for (const char *f : files)
            navi_->CheckBoxClicked(rowOf(f), true);
    }
    // Makes the row current and the only selected one.
    void select(const char *file)
    {
        navi_->Selection().setCurrentIndex(navi_->Model().index(rowOf(file), 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    struct ShownEstimate {
        brixo::TBrixoMitumori record;
        TProfileBlock customer;
        QString validity;
    };
    std::vector<ShownEstimate> estimateSheets;
    QString estimateSheetError;
    QString estimateSheetFile; // the sheet itself is written there when set
    // Returns the sinacd of the first part of each file in the call-th batch. value() gives an
    // empty batch for a call that never happened.
    QStringList sentCodes(int call) const
    {
        QStringList codes;
        for (const brixo::TOrunFILE &f : db.sent.value(call))
            codes << f.Parts.front().sinacd.text();
        return codes;
    }
    // A part that carries a short code as well as its long code.
    brixo::TOrunParts shortCoded(const QString &code, const QString &shortCode)
    {
        brixo::TOrunParts p = part(code);
        p.NaviTanCode.setText(shortCode);
        return p;
    }

    DBRecord db;
    NaviView naviView;
    // Read through the context's OffLine.
    bool offline = false;
    std::unique_ptr<TNaviCalcController> navi_;
};

// ------------------------------------------------------------ command rules

struct NaviCommandCase {
    const char *code;
    const char *caption;
    TNaviCalcCommands commands; // preview, DXF, issue, reset, price sheet
};

class NaviCalcCommandRules : public ::testing::TestWithParam<NaviCommandCase> {};

TEST_P(NaviCalcCommandRules, FollowThePrefixAndTheCaption)
{
    // The command set depends only on the code's prefix and the row caption.
    EXPECT_EQ(NaviCalcCommandsOf(u8(GetParam().code), u8(GetParam().caption)), GetParam().commands);
}

// From the cases: a plain code gets issue only with 内. A B1- code gets reset instead of issue
// whatever the caption, even 未, where everything else is off. K1- gets neither. 外 removes issue,
// and removes the price sheet unless the code starts with T1-; T1- with 内 keeps issue. ？ keeps
// preview and DXF but neither issue nor the price sheet.
INSTANTIATE_TEST_SUITE_P(
    Rows, NaviCalcCommandRules,
    ::testing::Values(NaviCommandCase{"SFA-1", "内", {true, true, true, false, true}},
                      NaviCommandCase{"B1-0001", "内", {true, true, false, true, true}},
                      NaviCommandCase{"K1-SFA-1", "内", {true, true, false, false, true}},
                      NaviCommandCase{"SFA-1", "外", {true, true, false, false, false}},
                      // A registered special part has its estimate sheet.
                      NaviCommandCase{"T1-SFA-1", "外", {true, true, false, false, true}},
                      NaviCommandCase{"T1-SFA-1", "内", {true, true, true, false, true}},
                      NaviCommandCase{"SFA-1", "未", {false, false, false, false, false}},
                      NaviCommandCase{"B1-0001", "未", {false, false, false, true, false}},
                      NaviCommandCase{"B1-0001", "？", {true, true, false, true, false}},
                      NaviCommandCase{"SFA-1", "？", {true, true, false, false, false}}));

// ---------------------------------------------------------------- screening

struct ScreeningCase {
    const char *name;
    // Each row's caption and order code; nothing else is filled.
    std::vector<std::pair<const char *, const char *>> rows; // caption, code
    // Indexes of the marked rows.
    std::vector<int> marked;
    // Rows the short-code screening must keep.
    std::vector<int> keptShort;
    // Heading followed by the removed codes.
    const char *textShort;
    // Rows the price screening must keep.
    std::vector<int> keptPrice;
};

class NaviCalcScreening : public ::testing::TestWithParam<ScreeningCase> {};

TEST_P(NaviCalcScreening, KeepsTheRowsTheJobTakesAndNamesTheOthersOnce)
{
    const ScreeningCase &c = GetParam();
    std::vector<savedparts::TSavedPartRow> rows;
    for (const auto &[caption, code] : c.rows) {
        savedparts::TSavedPartRow r;
        r.Caption = u8(caption);
        // Padded to kSubItemCount so that setting kOrderCode stays in range.
        for (int i = 0; i < savedparts::kSubItemCount; ++i)
            r.SubItems << QString();
        r.SubItems[savedparts::kOrderCode] = u8(code);
        rows.push_back(r);
    }
    const TNaviCalcScreening s = ScreenForShortCodes(rows, c.marked);
    EXPECT_EQ(s.Kept, c.keptShort);
    EXPECT_EQ(s.Text, u8(c.textShort));
    // Kept and removed together account for every marked row.
    EXPECT_EQ(s.Kept.size() + s.Removed.size(), c.marked.size());
    EXPECT_EQ(ScreenForPrices(rows, c.marked).Kept, c.keptPrice);
}

// In Mixed, short codes keep only the plain 内 code, while prices keep every 内 row, B1- and K1-
// included. Removed codes follow the heading in marked order, joined with CR LF; with none
// removed, the heading stands alone.
INSTANTIATE_TEST_SUITE_P(
    Marked, NaviCalcScreening,
    ::testing::Values(
        ScreeningCase{"Mixed",
                      {{"内", "SFA-1"}, {"外", "K1-SFA-2"}, {"内", "B1-3"}, {"内", "K1-SFA-4"}, {"未", "SFA-5"}},
                      {0, 1, 2, 3, 4},
                      {0},
                      "■チェックを解除した部品\r\nK1-SFA-2\r\nB1-3\r\nK1-SFA-4\r\nSFA-5",
                      {0, 2, 3}},
        ScreeningCase{"AllKept", {{"内", "SFA-1"}, {"内", "SFA-2"}}, {1}, {1}, "■チェックを解除した部品", {1}},
        ScreeningCase{"NoneKept", {{"外", "SFA-1"}}, {0}, {}, "■チェックを解除した部品\r\nSFA-1", {}}),
    [](const ::testing::TestParamInfo<ScreeningCase> &info) { return std::string(info.param.name); });

// -------------------------------------------------------------- short codes

TEST_F(NaviCalcFixture, BulkIssueWithNothingMarkedTakesStandardPartsWithoutShortCodes)
{
    // The fixture's online flag lets the job log in and reach the manager.
    online = true;
    writePart(parts + "/a.nvf", part("SFA-1"));
    writePart(parts + "/b.nvf", shortCoded("SFA-2", "B1-9"));
    writePart(parts + "/c.nvf", part("K1-SFA-3"));
    writePart(parts + "/d.nvf", part("SFA-4", '2'));
    navi();
    // With no selection and no marks, the job looks at every row.
    navi_->Selection().clearSelection();
    ui.queueAnswer(MessageAnswer::Ok); // the confirmation
    ui.queueAnswer(MessageAnswer::Ok); // go on without the K1- part
    navi_->sbtnNaviTanClick();
    EXPECT_EQ(logins, 1);
    // One manager is bound, then one issue call carries only the plain SFA-1 part.
    ASSERT_EQ(db.calls, (QStringList{"bind", "navitan"}));
    EXPECT_EQ(sentCodes(0), QStringList{"SFA-1"});
    const brixo::TOrunFILE &sent = db.sent[0].front();
    EXPECT_EQ(sent.SourcePath, parts + "/a.nvf");
    // The entry is stamped with the fixture's current time, not with the file's update time that
    // the price jobs use.
    EXPECT_EQ(sent.Parts.front().UpdatedStamp.text(), QStringLiteral("261216102030"));
    EXPECT_EQ(sent.Parts.front().SysVersionNo.get(), status().GetSysVersionNo());
    // The manager log is framed by start and end lines only.
    EXPECT_EQ(db.log, (QStringList{u8("スタート：-----------------------------"), u8("エンド：-----------------------------")}));
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 2);
    // Only the K1- part is named; b.nvf, already short-coded, and d.nvf drop out without being
    // listed.
    EXPECT_EQ(texts[1], u8("■チェックを解除した部品\r\nK1-SFA-3\r\n上記の部品は「規格内」の部品ではないか、ナビ短コード発行済み"
                           "なので、チェックを解除しました\r\n処理を続行しますか？"));
    // A finished issue marks the page modified.
    EXPECT_TRUE(view.form->Modified);
}

TEST_F(NaviCalcFixture, BulkIssueEndsWhenNoMarkedPartRemains)
{
    online = true;
    writePart(parts + "/a.nvf", part("SFA-1", '2'));
    navi();
    // The only marked part is one the screening removes.
    mark({"a.nvf"});
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnNaviTanClick();
    // No manager is even bound when nothing remains.
    EXPECT_TRUE(db.calls.isEmpty());
    EXPECT_TRUE(messageTexts().last().endsWith(u8("\r\n処理を終了します")));
}

TEST_F(NaviCalcFixture, OnePartIssueScreensOnlyItsOwnRowAndWritesTheCodeIntoTheRow)
{
    online = true;
    writePart(parts + "/a.nvf", part("SFA-1"));
    writePart(parts + "/b.nvf", part("SFA-2", '2'));
    navi();
    select("a.nvf");
    // The one-part job must ignore this mark; screening it would add a second message.
    mark({"b.nvf"}); // another marked row that no short code may have
    ASSERT_TRUE(naviView.on(TNaviCalcCommand::GetNaviTan));
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbntGetNavitanClick();
    EXPECT_EQ(sentCodes(0), QStringList{"SFA-1"});
    EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(u'|').toStdString();
    const int row = rowOf("a.nvf");
    // The row shows the new code and its length, 9 for B1-000001.
    EXPECT_EQ(navi_->Row(row).SubItems[savedparts::kOrderCode], QStringLiteral("B1-000001"));
    EXPECT_EQ(navi_->Row(row).SubItems[savedparts::kCodeLength], QStringLiteral("9"));
}

// A column click moves the selected part's row: the part's own commands
// still send its file.
TEST_F(NaviCalcFixture, AfterAColumnClickThePartsCommandsSendTheSelectedFile)
{
    online = true;
    writePart(parts + "/a.nvf", part("SFA-1"));
    writePart(parts + "/b.nvf", part("SFA-2"));
    writePart(parts + "/c.nvf", part("SFA-3"));
    navi();
    select("a.nvf");
    ASSERT_EQ(rowOf("a.nvf"), 0);
    // Sorting by column 1 moves a.nvf from row 0 to row 2.
    navi_->ColumnClick(1);
    ASSERT_EQ(rowOf("a.nvf"), 2);
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbntGetNavitanClick();
    navi_->sbtnKakakuPrevClick();
    ASSERT_EQ(db.sent.size(), 3); // the short code, the price and the file update
    for (const brixo::TOrunFILERec &files : db.sent) {
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.front().SourcePath, parts + "/a.nvf");
    }
    EXPECT_EQ(sentCodes(0), QStringList{"SFA-1"});
    EXPECT_EQ(sentCodes(1), QStringList{"B1-000001"}); // priced under its new short code
    EXPECT_EQ(navi_->Row(rowOf("a.nvf")).SubItems[savedparts::kOrderCode], QStringLiteral("B1-000001"));
    // c.nvf, now at row 0, was not touched.
    EXPECT_EQ(readPart(parts + "/c.nvf").NaviTanCode.text(), QString());
}

TEST_F(NaviCalcFixture, AFileGoneBeforeTheIssueIsLeftOutAndNamed)
{
    online = true;
    writePart(parts + "/a.nvf", part("SFA-1"));
    writePart(parts + "/b.nvf", part("SFA-2"));
    navi();
    mark({"a.nvf", "b.nvf"});
    // Removed after marking but before the job reads it.
    QFile::remove(parts + "/b.nvf");
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnNaviTanClick();
    EXPECT_EQ(sentCodes(0), QStringList{"SFA-1"});
    // The missing file is named in the final message.
    EXPECT_TRUE(messageTexts().last().contains("b.nvf")) << messageTexts().join(u'|').toStdString();
}

TEST_F(NaviCalcFixture, OfflineOrWithoutConnectionNoServerCallIsMade)
{
    writePart(parts + "/a.nvf", part("SFA-1"));
    navi();
    // Switched after the controller is built; OffLine reads it at call time.
    offline = true;
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnNaviTanClick();
    EXPECT_TRUE(messageTexts().last().startsWith(u8("現在「ネット非接続モード」になっていますので")));
    // online was never set in this test, so the price job finds no connection.
    offline = false;
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnCalcPriceClick();
    EXPECT_EQ(messageTexts().last(), u8("インターネットに接続できませんでした。"));
    // Neither job binds or calls a manager.
    EXPECT_TRUE(db.calls.isEmpty());
}

TEST_F(NaviCalcFixture, AServerFailureIsToldWithTheManagersMessage)
{
    online = true;
    // Every issue call fails with the record's message.
    db.result = -1;
    writePart(parts + "/a.nvf", part("SFA-1"));
    navi();
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnNaviTanClick();
    const QStringList texts = messageTexts();
    // The messages are the confirmation, then the manager's message, then the job's own error.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], u8("サーバーエラー"));
    EXPECT_EQ(texts[2], u8("ナビ短コード発行処理でエラーが発生しました"));
    // Disabled for the job and enabled again after the failure.
    EXPECT_EQ(naviView.sheet, (QList<bool>{false, true}));
}

// -------------------------------------------------------------------- reset

struct ResetCase {
    int length;
    // Whether the reset goes ahead.
    bool reset;
    // The file holds its navi code; without one the row completes it, and
    // the reset writes back the part as the row read it.
    bool naviCode = true;
};

class NaviCalcReset : public NaviCalcFixture, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(NaviCalcReset, TurnsBackOnlyCodesOfAtMost74Characters)
{
    // An order code of exactly length characters.
    const QString code = QStringLiteral("SFA-") + QString(GetParam().length - 4, u'1');
    brixo::TOrunParts p = shortCoded(code, QStringLiteral("B1-0001"));
    // The flag and the NBK tier are set so that their clearing shows.
    p.NBK_FLG.setCh('1');
    p.NbkPriceTiers[0].NUMMIN.set(1);
    p.NbkPriceTiers[0].URI.set(900);
    if (!GetParam().naviCode)
        p.navicode.setText(QString());
    writePart(parts + "/a.nvf", p);
    navi();
    select("a.nvf");
    ASSERT_TRUE(naviView.on(TNaviCalcCommand::ResetNaviTan));
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnResetNaviTanClick();
    const brixo::TOrunParts after = readPart(parts + "/a.nvf");
    if (GetParam().reset) {
        // One confirmation naming the short code.
        EXPECT_EQ(messageTexts(), QStringList{u8("B1-0001\r\nを発行前のコードに戻します。よろしいですか？")});
        EXPECT_EQ(after.NaviTanCode.text(), QString());
        EXPECT_EQ(after.NBK_FLG.ch(), '0');
        EXPECT_EQ(after.NbkPriceTiers[0].URI.get(), 0);
        EXPECT_EQ(after.UpdatedStamp.text(), QStringLiteral("261216102030"));
        // SFA in both reset cases, including the one whose file held no navi code.
        EXPECT_EQ(after.navicode.text(), QStringLiteral("SFA"));
        const savedparts::TSavedPartRow &row = navi_->Row(rowOf("a.nvf"));
        // The row returns to the long code and its length.
        EXPECT_EQ(row.SubItems[savedparts::kOrderCode], code);
        EXPECT_EQ(row.SubItems[savedparts::kCodeLength], QString::number(GetParam().length));
        EXPECT_EQ(row.SubItems[savedparts::kNbkFlag], QStringLiteral("0"));
    } else {
        // A 75-character code is refused with one message, and the file keeps its short code and
        // flag.
        EXPECT_EQ(messageTexts(), QStringList{u8("B1-0001\r\nナビ短コードを発行前に戻すことが出来るのは、発行前の発注型式の"
                                                 "桁数が７４桁以内の場合だけです")});
        EXPECT_EQ(after.NaviTanCode.text(), QStringLiteral("B1-0001"));
        EXPECT_EQ(after.NBK_FLG.ch(), '1');
    }
}

// 74 is the last length that may reset.
INSTANTIATE_TEST_SUITE_P(Lengths, NaviCalcReset,
                         ::testing::Values(ResetCase{74, true}, ResetCase{75, false}, ResetCase{74, true, false}));

// ------------------------------------------------------------------- prices

struct StampCase {
    const char *updated;
    const char *stamp;
};

class NaviCalcRowStamp : public ::testing::TestWithParam<StampCase> {};

// RowStamp keeps the digits from the two-digit year on: 2026/12/02 11:12:13 gives 261202111213, a
// date alone gives six digits, and empty stays empty.
TEST_P(NaviCalcRowStamp, IsTheUpdateTimeAsTwelveDigits)
{
    EXPECT_EQ(TFileMenteController::RowStamp(u8(GetParam().updated)), u8(GetParam().stamp));
}

INSTANTIATE_TEST_SUITE_P(Texts, NaviCalcRowStamp,
                         ::testing::Values(StampCase{"2026/12/02 11:12:13", "261202111213"},
                                           StampCase{"2026/12/02", "261202"}, StampCase{"", ""}));

TEST_F(NaviCalcFixture, BulkPriceSendsEachRowWithItsShortCodeStampsAndFile)
{
    online = true;
    writePart(parts + "/a.nvf", shortCoded("SFA-1", "B1-0001"));
    // Marked below along with a.nvf, yet it is not sent.
    writePart(parts + "/b.nvf", part("SFA-2", '2'));
    navi();
    mark({"a.nvf", "b.nvf"});
    ui.queueAnswer(MessageAnswer::Ok);
    ui.queueAnswer(MessageAnswer::Ok);
    navi_->sbtnCalcPriceClick();
    // Bulk pricing uses mode 10 and sends no file update.
    ASSERT_EQ(db.calls, (QStringList{"bind", "price 10"}));
    ASSERT_EQ(db.sent[0].size(), 1u);
    const brixo::TOrunFILE &f = db.sent[0].front();
    const brixo::TOrunParts &p = f.Parts.front();
    // sinacd carries the short code and catalogcd the long one.
    EXPECT_EQ(p.sinacd.text(), QStringLiteral("B1-0001"));
    EXPECT_EQ(p.NaviTanCode.text(), QStringLiteral("B1-0001")); // code kind "2"
    EXPECT_EQ(p.catalogcd.text(), QStringLiteral("SFA-1"));
    // Both stamps come from the part's update time through RowStamp, not from the clock.
    EXPECT_EQ(p.CreatedStamp.text(), QStringLiteral("261202111213"));
    EXPECT_EQ(p.UpdatedStamp.text(), QStringLiteral("261202111213"));
    EXPECT_EQ(f.SourcePath, parts + "/a.nvf");
    EXPECT_EQ(messageTexts().last(), u8("一括価格算出が終了しました"));
}

TEST_F(NaviCalcFixture, PriceSheetPricesThePartWritesThePdfAndTheFile)
{
    online = true;
    writePart(parts + "/a.nvf", part("SFA-1"));
    navi();
    select("a.nvf");
    ASSERT_TRUE(naviView.on(TNaviCalcCommand::KakakuPrev));
    navi_->sbtnKakakuPrevClick();
    // The sheet prices with mode 1, then sends a file update.
    EXPECT_EQ(db.calls, (QStringList{"bind", "price 1", "update"}));
    const brixo::TOrunParts &asked = db.sent[0].front().Parts.front();
    EXPECT_EQ(asked.UpdatedStamp.text(), QStringLiteral("261202111213"));
    EXPECT_EQ(db.sent[0].front().SourcePath, parts + "/a.nvf");
    ASSERT_EQ(opened.size(), 1);
    // One PDF opened from the PDF folder, and it is not empty.
    EXPECT_TRUE(opened.front().startsWith(root + "/pdfs/")) << opened.front().toStdString();
    EXPECT_TRUE(QFileInfo(opened.front()).size() > 0);
    // No message box on success.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
}

TEST_F(NaviCalcFixture, PriceSheetOfASpecialPartShowsItsEstimateWithoutTheServer)
{
    online = false; // no connection is needed
    brixo::TOrunParts special = part("T1-SFA-1", '2');
    special.ERNO.setText(QStringLiteral("ER2601-0007"));
    special.partsname.setText(QStringLiteral("特注シャフト"));
    // Each row gives NUMMIN, NUMMAX, URI, SITANKA and NOUKI. The second NOUKI, 70000, is past what
    // the range field holds.
    const qint32 tiers[][5] = {{1, 9, 1200, 800, 5}, {10, 99999, 900, 600, 70000}, {0, 0, 0, 0, 0}};
    for (std::size_t i = 0; i < std::size(tiers); ++i) {
        brixo::TPriceTier &t = special.PriceTiers[i];
        t.NUMMIN.set(tiers[i][0]), t.NUMMAX.set(tiers[i][1]), t.URI.set(tiers[i][2]), t.SITANKA.set(tiers[i][3]);
        t.NOUKI.set(tiers[i][4]);
    }
    special.PriceTiers[0].TierMemo.setText(QStringLiteral("初回のみ"));
    special.PriceTiers[5].NUMMAX.set(500); // tiers beyond the five ranges stay out
    writePart(parts + "/a.nvf", special);
    // A company name that must reach the sheet's customer block.
    status().UserInfo.ProfileBlock.setText(TProfileBlock::Field::Company, QStringLiteral("株式会社サンプル機械"));
    navi();
    select("a.nvf");
    ASSERT_TRUE(naviView.on(TNaviCalcCommand::KakakuPrev));
    navi_->sbtnKakakuPrevClick();
    // No manager call at all for a T1- part.
    EXPECT_TRUE(db.calls.isEmpty());
    ASSERT_EQ(estimateSheets.size(), 1u);
    const brixo::TBrixoMitumori &r = estimateSheets.front().record;
    // ERNO becomes the estimate key; the code and the name come from the part.
    EXPECT_EQ(r.ERKANRI_KEY, QStringLiteral("ER2601-0007"));
    EXPECT_EQ(r.SINACD, QStringLiteral("T1-SFA-1"));
    EXPECT_EQ(r.CATALOGCODE, QStringLiteral("T1-SFA-1"));
    EXPECT_EQ(r.SINANM, QStringLiteral("特注シャフト"));
    // Range fields follow the tier's order, with the tier memo as the last field.
    const brixo::TMitumoriRange expected[] = {{1, 9, 1200, 800, 5, {}, {}, QStringLiteral("初回のみ")},
                                              {10, 99999, 900, 600, 65535, {}, {}, {}}};
    EXPECT_EQ(r.Ranges[0], expected[0]);
    EXPECT_EQ(r.Ranges[1], expected[1]); // a shipping day past the field is held at its largest
    // Zero tiers leave their ranges empty.
    EXPECT_EQ(r.Ranges[4], brixo::TMitumoriRange());
    EXPECT_EQ(estimateSheets.front().customer.text(TProfileBlock::Field::Company), QStringLiteral("株式会社サンプル機械"));
    EXPECT_EQ(estimateSheets.front().validity, QStringLiteral("2015年3月31日"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    // The sheet is disabled while showing and enabled after.
    EXPECT_EQ(naviView.sheet, (QList<bool>{false, true}));
}

// The sheet itself, as the preview shows it, read back from paper: each
// range's unit price is the saved special part's price in yen.
TEST_F(NaviCalcFixture, TheSpecialEstimateSheetPrintsThePartsPrices)
{
    brixo::TOrunParts special = part("T1-SFA-1", '2');
    // Prices above a thousand and a range end of 99999, to check the printed grouping.
    const qint32 tiers[][5] = {{1, 9, 12345, 800, 5}, {10, 49, 9870, 600, 7}, {50, 99999, 1234567, 500, 9}};
    for (std::size_t i = 0; i < std::size(tiers); ++i) {
        brixo::TPriceTier &t = special.PriceTiers[i];
        t.NUMMIN.set(tiers[i][0]), t.NUMMAX.set(tiers[i][1]), t.URI.set(tiers[i][2]), t.SITANKA.set(tiers[i][3]);
        t.NOUKI.set(tiers[i][4]);
    }
    writePart(parts + "/a.nvf", special);
    // Makes ShowEstimateSheet write the sheet to this file.
    estimateSheetFile = root + "/special.pdf";
    navi();
    select("a.nvf");
    navi_->sbtnKakakuPrevClick();
    ASSERT_EQ(estimateSheets.size(), 1u);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    const std::vector<testsupport::PriceTierRead> expected = {
        {QStringLiteral("１"), QStringLiteral("1～9"), QStringLiteral("12,345"), QStringLiteral("実働5日目出荷")},
        {QStringLiteral("２"), QStringLiteral("10～49"), QStringLiteral("9,870"), QStringLiteral("実働7日目出荷")},
        {QStringLiteral("３"), QStringLiteral("50～99,999"), QStringLiteral("1,234,567"), QStringLiteral("実働9日目出荷")},
    };
    // Read back, each range gives a full-width row number, the quantity range joined by '～' with
    // grouping commas, the price grouped, and the shipping day count in text.
    EXPECT_EQ(testsupport::readPriceTiers(estimateSheetFile), expected);
}

TEST_F(NaviCalcFixture, AnEstimateSheetThatCannotBeShownIsTold)
{
    writePart(parts + "/a.nvf", part("T1-SFA-1", '2'));
    estimateSheetError = QStringLiteral("通常使うプリンタが設定されていません。");
    navi();
    select("a.nvf");
    // Called directly; it returns false when the sheet cannot be shown.
    EXPECT_FALSE(navi_->ShowPriceSheet(QStringLiteral("T1-SFA-1"), QStringLiteral("T1-SFA-1"), 0, QString()));
    // The sheet's error text is shown unchanged.
    EXPECT_EQ(messageTexts(), QStringList{estimateSheetError});
}

// Without a PDF program the price sheet shows in a document window; when
// that cannot show it either, the user is told which file and the prices
// still go into the part file.
TEST_F(NaviCalcFixture, WithoutAPdfProgramThePriceSheetShowsInADocumentWindow)
{
    online = true;
    // No PDF program can open the sheet.
    openWorks = false;
    writePart(parts + "/a.nvf", part("SFA-1"));
    docshow::ProgramWindows windows(root);
    navi();
    select("a.nvf");
    navi_->sbtnKakakuPrevClick();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    // The sheet reached the rig's document window from the PDF folder.
    EXPECT_TRUE(windows.ShowOneDocumentOf(root + "/pdfs"));

    // From here on, the document window refuses.
    docshow::RefusingDocumentWindow &refusing = windows.Refuse();
    navi_->sbtnKakakuPrevClick();
    ASSERT_EQ(refusing.asked.size(), 1);
    // The message names the file the window was asked to show.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("起動に失敗しました：") + refusing.asked[0]});
    // Both runs priced and updated the part, even the one whose sheet could not be shown.
    EXPECT_EQ(db.calls, (QStringList{"bind", "price 1", "update", "bind", "price 1", "update"}));
}

// With the system's opener the price sheet shows once in a document window
// when the PDF program fails after the sheet was handed over, and at once
// when there is none.
TEST_F(NaviCalcFixture, ThePriceSheetShowsWhateverTheDesktopsPdfProgramDoes)
{
    online = true;
    // The desktop's own opener is used instead.
    systemOpener = true;
    writePart(parts + "/a.nvf", part("SFA-1"));
    docshow::ProgramWindows windows(root);
    navi();
    select("a.nvf");
    // The rig's helper drives the click and checks where the sheet shows.
    docshow::ExpectShownOnTheDesktop(windows, root + "/pdfs", [&] { navi_->sbtnKakakuPrevClick(); });
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
}

// ---------------------------------------------------------------- the CSV

TEST_F(NaviCalcFixture, PartsListCsvHoldsEveryRowWhenNoneIsMarked)
{
    brixo::TOrunParts a = part("SFA-1");
    // A quote inside a field, which the output must double.
    a.USER_SINACD.setText(QStringLiteral("DW\"01"));
    a.USER_SINANM.setText(QStringLiteral("ブラケット"));
    writePart(parts + "/a.nvf", a);
    writePart(parts + "/b.nvf", shortCoded("SFA-2", "B1-0002"));
    navi();
    // Nothing is selected or marked, so every row is written.
    navi_->Selection().clearSelection();
    // The save dialog's answer; the proposed name comes from the controller.
    dialogs.folder = root;
    navi_->sbtnListExpClick();
    EXPECT_EQ(dialogs.proposed, QStringList{u8("部品リスト.CSV")});
    QFile f(root + u8("/部品リスト.CSV"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // CP932, CR LF, every field quoted, a quote inside a field doubled.
    const char *golden = "\"ノヴァリ商品名\",\"ノヴァリ発注型式\",\"お客様図番\",\"お客様部品名称\",\"更新日時\"\r\n"
                         "\"シャフト\",\"B1-0002\",\"\",\"\",\"2026/12/02 11:12:13\"\r\n"
                         "\"シャフト\",\"SFA-1\",\"DW\"\"01\",\"ブラケット\",\"2026/12/02 11:12:13\"\r\n";
    // Compared as bytes after encoding the expected text strictly. The short-coded part shows its
    // short code as the order code, and its row comes first.
    EXPECT_EQ(f.readAll(), QByteArray::fromStdString(platform::ansi::encodeStrict(golden)));
    // The message counts the rows written.
    EXPECT_EQ(messageTexts().last(), u8("2件を出力しました。"));
    EXPECT_TRUE(view.form->Modified);
}

TEST_F(NaviCalcFixture, PartsListCsvThatCannotBeWrittenIsToldAndNothingIsCounted)
{
    writePart(parts + "/a.nvf", part("SFA-1"));
    navi();
    // Marks every row.
    navi_->sbtnSelAllClick();
    // A folder at the target path makes the write fail.
    QDir().mkpath(root + "/taken.csv"); // a folder where the file belongs
    navi_->WritePartsListCsv(root + "/taken.csv");
    ASSERT_EQ(messageTexts().size(), 1);
    // The single message is not the count message.
    EXPECT_FALSE(messageTexts().front().contains(u8("件を出力しました。")));
    // The folder is left as it was.
    EXPECT_TRUE(QFileInfo(root + "/taken.csv").isDir());
}

} // namespace navicalctest
