// The standard-code conversion screen's rules with a recording view, a
// recording work window and a converter that answers from a table; the
// batches write real files, which are compared byte for byte.
#include "main/catalogue/STDChgController.h"

#include "platform/AnsiQt.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/text/CsvCodec.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <deque>
#include <gtest/gtest.h>

namespace {

class StdChgViewRecorder : public TSTDChgView {
public:
    QString TypeText() const override { return text; }
    void SetTypeText(const QString &t) override { text = t; }
    void SetRecentEntries(const QStringList &entries) override { recent = entries; }
    void SetBatchVisible(bool visible) override { batchVisible = visible; }
    void SetStopEnabled(bool enabled) override { stopEnabled = enabled; }
    void SetCountText(const QString &t) override { count = t; }
    void SetBusy(bool b) override { busy = b; }
    QString text;
    QStringList recent;
    bool batchVisible = true;
    bool stopEnabled = true;
    bool busy = false;
    QString count;
};

class StdChgWorkRecorder : public TSTDChgWork {
public:
    void SetTabCaption(const QString &caption) override { calls << QStringLiteral("Caption:") + caption; }
    void CloseTabLater() override { calls << QStringLiteral("Close"); }
    void OpenOrunForm(const QString &code) override { calls << QStringLiteral("Orun:") + code; }
    void OpenSimilarSearch() override { calls << QStringLiteral("Similar"); }
    QStringList calls;
};

// Converts "X..." codes by prefixing "NEW-"; anything else fails with a
// two-line message. Records every code it was given and by which kind.
class StdChgTableConverter : public IStdCodeConverter {
public:
    StdChgTableConverter(bool tenStd, QStringList &log) : tenStd_(tenStd), log_(log) {}
    // Parsed is always the upper-cased input. A code starting with N fails with an error that
    // quotes the rest of the code as not an integer, so N12.5 yields 12.5 in quotes.
    TStdConvOutcome Convert(const QString &code) override
    {
        log_ << (tenStd_ ? QStringLiteral("10:") : QStringLiteral("std:")) + code;
        TStdConvOutcome out;
        out.Parsed = code.toUpper();
        if (code.startsWith(u'X')) {
            out.Ok = true;
            out.Code = QStringLiteral("NEW-") + code;
        } else if (code.startsWith(u'N')) {
            out.Error = u'"' + code.mid(1) + QStringLiteral("\" は整数ではありません");
        } else {
            out.Error = QStringLiteral("変換できません\r\n（") + code + QStringLiteral("）");
        }
        return out;
    }

private:
    bool tenStd_;
    QStringList &log_;
};

// Keeps the filter of the last open dialog and returns chosen.
class StdChgDialogs : public brixo::IFileDialogs {
public:
    QString openFile(const brixo::FileDialogOptions &options) override
    {
        filter = options.filter;
        return chosen;
    }
    QString saveFile(const brixo::FileDialogOptions &) override { return {}; }
    QString chooseFolder(const brixo::FileDialogOptions &) override { return {}; }
    QString chosen;
    QString filter;
};

class StdChgFixture : public testing::Test {
protected:
    // The recent-entry registry lives in the test's fresh folder. The controller is built and
    // FormShow runs before every test.
    StdChgFixture() : folder(testsupport::freshFolder(QStringLiteral("stdchg"))), mru(folder + QStringLiteral("/registry"))
    {
        TSTDChgContext c;
        c.Ui = &ui;
        c.MruStore = &mru;
        c.Dialogs = &dialogs;
        // The controller asks for a converter with the ten-standard flag, which the table
        // converter turns into the 10: or std: prefix of each logged code.
        c.NewConverter = [this](bool tenStd) { return std::make_unique<StdChgTableConverter>(tenStd, converted); };
        // Posted turns queue here and run only when a test calls runTurns, one turn per function.
        c.Later = [this](std::function<void()> f) { later.push_back(std::move(f)); };
        ctrl = std::make_unique<TSTDChgController>(std::move(c), view, work);
        ctrl->FormShow();
    }

    // Runs the posted turns, at most max of them.
    int runTurns(int max = 1000)
    {
        // Returns how many turns ran, which lets a test count the turns a batch takes.
        int n = 0;
        while (!later.empty() && n < max) {
            auto f = std::move(later.front());
            later.pop_front();
            f();
            ++n;
        }
        return n;
    }

    // Writes the bytes as an input file in the test's folder and makes the next open dialog choose
    // it.
    QString csv(const QByteArray &bytes, const QString &name = QStringLiteral("codes.csv"))
    {
        const QString path = QDir(folder).filePath(name);
        testsupport::writeFile(path, bytes);
        dialogs.chosen = path;
        return path;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    QString folder;
    platform::Registry mru;
    platform::ScriptedUserInterface ui;
    StdChgDialogs dialogs;
    StdChgViewRecorder view;
    StdChgWorkRecorder work;
    QStringList converted;
    std::deque<std::function<void()>> later;
    std::unique_ptr<TSTDChgController> ctrl;
};

struct StdChgInputCase {
    const char *name;
    QString typed;
    QString shown;     // the edit afterwards
    QString converted; // what the converter got; empty: nothing converted
    QString error;     // the error box
};

class StdChgInputTest : public StdChgFixture, public testing::WithParamInterface<StdChgInputCase> {};

// Each input goes through both buttons. Afterwards the edit must read shown, the converter log
// must hold the cleaned code under the button's prefix, and any refusal must be the only message.
TEST_P(StdChgInputTest, ChecksBeforeConverting)
{
    const StdChgInputCase &c = GetParam();
    for (const bool tenStd : {false, true}) {
        converted.clear();
        ui.clear();
        view.text = c.typed;
        tenStd ? ctrl->sbtn10StdClick() : ctrl->sbtnConvClick();
        EXPECT_EQ(view.text, c.shown);
        EXPECT_EQ(converted, c.converted.isEmpty()
                                 ? QStringList{}
                                 : QStringList{(tenStd ? QStringLiteral("10:") : QStringLiteral("std:")) + c.converted});
        EXPECT_EQ(messageTexts(), c.error.isEmpty() ? QStringList{} : QStringList{c.error});
    }
}

// Spaces, tabs and line breaks are removed wherever they are, and lower case is shown upper. An
// empty result converts nothing and says nothing. A full-width or disallowed character leaves the
// text as typed and is refused with a message, which names the character for _.
INSTANTIATE_TEST_SUITE_P(
    Inputs, StdChgInputTest,
    testing::Values(StdChgInputCase{"Trimmed", QStringLiteral("  XRWA9-W50 \t"), "XRWA9-W50", "XRWA9-W50", {}},
                    StdChgInputCase{"LineBreaksRemoved", QStringLiteral("XRWA9\r\n-W50\n"), "XRWA9-W50", "XRWA9-W50", {}},
                    StdChgInputCase{"LowerCaseShownUpper", QStringLiteral("xrwa9-w50"), "XRWA9-W50", "XRWA9-W50", {}},
                    StdChgInputCase{"Empty", QStringLiteral("  \r\n"), "", {}, {}},
                    StdChgInputCase{"DoubleByte", QStringLiteral("XRWA９"), QStringLiteral("XRWA９"), {},
                                    QStringLiteral("入力したコードに全角文字が含まれています")},
                    StdChgInputCase{"BadCharacter", QStringLiteral("XRWA9_W50"), QStringLiteral("XRWA9_W50"), {},
                                    QStringLiteral("入力したコードに不正な文字が含まれています→\"_\"")}),
    [](const testing::TestParamInfo<StdChgInputCase> &info) { return std::string(info.param.name); });

// Return in the edit and the ten-standard button each open a design screen for the converted code,
// and each success goes to the front of the recent list.
TEST_F(StdChgFixture, ResultOpensADesignScreenAndIsRemembered)
{
    view.text = QStringLiteral("xrwa9-w50");
    ctrl->edtTypeCDEnter();
    view.text = QStringLiteral("XRWB3");
    ctrl->sbtn10StdClick();
    EXPECT_EQ(work.calls, (QStringList{"Orun:NEW-XRWA9-W50", "Orun:NEW-XRWB3"}));
    EXPECT_EQ(view.recent, (QStringList{"XRWB3", "XRWA9-W50"}));
    EXPECT_TRUE(ui.messages().isEmpty());

    // A failure: one plain box with the converter's text, nothing opened or kept.
    work.calls.clear();
    view.text = QStringLiteral("RWZ1");
    ctrl->sbtn10StdClick();
    EXPECT_TRUE(work.calls.isEmpty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("変換できません\r\n（RWZ1）"));
    // The failure box is of Information kind and shows the converter's text unchanged, line break
    // included.
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(ctrl->RecentEntries(), (QStringList{"XRWB3", "XRWA9-W50"}));

    // Choosing a recent entry puts it into the edit, and Clear empties it.
    ctrl->RecentEntryChoose(QStringLiteral("XRWA9-W50"));
    EXPECT_EQ(view.text, "XRWA9-W50");
    ctrl->sbtnClearClick();
    EXPECT_EQ(view.text, "");
}

// Only a press with all four flags set counts, and each such press toggles the batch buttons,
// which FormShow hid.
TEST_F(StdChgFixture, ChordTogglesTheBatchButtons)
{
    EXPECT_FALSE(view.batchVisible);
    ctrl->Image4MouseDown(true, true, false, true);
    ctrl->Image4MouseDown(true, true, true, false);
    EXPECT_FALSE(view.batchVisible);
    ctrl->Image4MouseDown(true, true, true, true);
    EXPECT_TRUE(view.batchVisible);
    ctrl->Image4MouseDown(true, true, true, true);
    EXPECT_FALSE(view.batchVisible);
}

TEST_F(StdChgFixture, BatchWritesOneLinePerInputLine)
{
    // CP932 text, a line without a comma, quotes, an error with a line break,
    // an error that quotes the value it refuses.
    csv(platform::ansi::fromUnicode(
        QStringLiteral("品番1,XRWA9-W50\r\n\"品番2\",\"RWB\"3\r\nXNOCOMMA\r\n品番4,N12.5\r\n")));
    // The batch asks for a CSV file, then runs one line per posted turn while the view shows busy
    // and Stop enabled.
    ctrl->sbtnIkkatuClick();
    EXPECT_EQ(dialogs.filter, QStringLiteral("csvファイル|*.csv"));
    EXPECT_TRUE(view.busy);
    EXPECT_TRUE(view.stopEnabled);
    EXPECT_TRUE(ui.messages().isEmpty());
    ctrl->sbtnCloseClick(); // refused while busy
    // Four lines take five turns, one more than the number of lines.
    EXPECT_EQ(runTurns(), 5);
    // The standard batch converts the second field. A quoted field with text after its closing
    // quote reads as RWB3, and a line without a comma gives an empty second field.
    EXPECT_EQ(converted, (QStringList{"std:XRWA9-W50", "std:RWB3", "std:", "std:N12.5"}));
    // The error's quotes are doubled, as in every CSV the program writes.
    const QByteArray written = testsupport::readFile(QDir(folder).filePath("CNV_codes.csv"));
    // Each output line is the two input fields plus the result or the error, all quoted, with the
    // error's line break turned into a space.
    EXPECT_EQ(written, platform::ansi::fromUnicode(
                           QStringLiteral("\"品番1\",\"XRWA9-W50\",\"NEW-XRWA9-W50\"\r\n"
                                          "\"品番2\",\"RWB3\",\"変換できません （RWB3）\"\r\n"
                                          "\"XNOCOMMA\",\"\",\"変換できません （）\"\r\n"
                                          "\"品番4\",\"N12.5\",\"\"\"12.5\"\" は整数ではありません\"\r\n")));
    // Reading the fourth row back recovers the error with its quotes.
    EXPECT_EQ(brixo::csv::ReadRows(written).value(3),
              (QStringList{"品番4", "N12.5", QStringLiteral("\"12.5\" は整数ではありません")}));
    // The count shows the lines done, and the end of the batch clears busy and Stop and shows one
    // finishing message.
    EXPECT_EQ(view.count, QStringLiteral("4件"));
    EXPECT_FALSE(view.busy);
    EXPECT_FALSE(view.stopEnabled);
    EXPECT_EQ(messageTexts(), QStringList{"おわったよ"});
    EXPECT_TRUE(work.calls.isEmpty());
    // Close now goes through to the work window.
    ctrl->sbtnCloseClick();
    EXPECT_EQ(work.calls, QStringList{"Close"});
}

TEST_F(StdChgFixture, TenStdBatchKeepsTheWholeLine)
{
    // An existing output is not overwritten: the batch takes a free name.
    testsupport::writeFile(QDir(folder).filePath("CNV_ten.csv"), "keep");
    // Input lines end in LF only. The ten-standard batch hands each whole line, quotes included,
    // to the converter and writes two fields per line.
    csv("XA,\"B\"\nRWQ\nN1.5\n", QStringLiteral("ten.csv"));
    ctrl->sbtnIkkatuSTDClick();
    runTurns();
    EXPECT_EQ(converted, (QStringList{"10:XA,\"B\"", "10:RWQ", "10:N1.5"}));
    EXPECT_EQ(testsupport::readFile(QDir(folder).filePath("CNV_ten.csv")), "keep");
    // Quotes of the line and of an error are doubled: the first field reads
    // back as the whole line.
    const QByteArray written = testsupport::readFile(QDir(folder).filePath("CNV_ten (2).csv"));
    EXPECT_EQ(written,
              platform::ansi::fromUnicode(QStringLiteral("\"XA,\"\"B\"\"\",\"NEW-XA,\"\"B\"\"\"\r\n"
                                                         "\"RWQ\",\"変換できません （RWQ）\"\r\n"
                                                         "\"N1.5\",\"\"\"1.5\"\" は整数ではありません\"\r\n")));
    const QList<QStringList> rows = brixo::csv::ReadRows(written);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"XA,\"B\"", "NEW-XA,\"B\""}));
    EXPECT_EQ(rows[2], (QStringList{"N1.5", QStringLiteral("\"1.5\" は整数ではありません")}));
    EXPECT_EQ(messageTexts(), QStringList{"おわったよ"});
}

// Stop pressed after the first turn ends the batch with two lines converted and written; the count
// reads 2件 and the usual finishing message comes.
TEST_F(StdChgFixture, StopEndsAfterTheCurrentLine)
{
    csv("1,X1\r\n2,X2\r\n3,X3\r\n4,X4\r\n5,X5\r\n");
    ctrl->sbtnIkkatuClick();
    runTurns(1);
    ctrl->sbtnStopClick();
    runTurns();
    EXPECT_EQ(converted, (QStringList{"std:X1", "std:X2"}));
    EXPECT_EQ(testsupport::readFile(QDir(folder).filePath("CNV_codes.csv")),
              QByteArray("\"1\",\"X1\",\"NEW-X1\"\r\n\"2\",\"X2\",\"NEW-X2\"\r\n"));
    EXPECT_EQ(view.count, QStringLiteral("2件"));
    EXPECT_EQ(messageTexts(), QStringList{"おわったよ"});
    EXPECT_FALSE(view.busy);

    // The next batch runs to its end: the flag went with the last one.
    ui.clear();
    converted.clear();
    csv("6,X6\r\n", QStringLiteral("more.csv"));
    // A Stop pressed while idle does not carry over into the next batch, which converts its one
    // line.
    ctrl->sbtnStopClick();
    ctrl->sbtnIkkatuClick();
    runTurns();
    EXPECT_EQ(converted, QStringList{"std:X6"});
}

// Each file failure ends the click before any turn is posted.
TEST_F(StdChgFixture, FilesThatFailAreToldAndNothingRuns)
{
    // Cancelled.
    dialogs.chosen.clear();
    // An empty choice counts as a cancelled dialog: nothing runs and nothing is said.
    ctrl->sbtnIkkatuClick();
    EXPECT_TRUE(later.empty());
    EXPECT_TRUE(ui.messages().isEmpty());

    // An input that is gone.
    dialogs.chosen = QDir(folder).filePath("missing.csv");
    ctrl->sbtnIkkatuClick();
    EXPECT_TRUE(later.empty());
    ASSERT_EQ(ui.messages().size(), 1);
    // The message names the path that could not be opened.
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("ファイルを開けませんでした：") + dialogs.chosen));

    // An output that cannot be created: "CNV_" and an input name of 252
    // bytes are more than any file system takes in one name, for every user;
    // a folder without write permission refuses every user but root.
    const QString locked = QDir(folder).filePath("locked");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Probes whether the read-only folder really refuses a write here, since a root user is not
    // refused; the locked case is added only when it is.
    const bool permissionsHold = !QFile(QDir(locked).filePath("probe")).open(QIODevice::WriteOnly);
    QFile::remove(QDir(locked).filePath("probe"));
    // Write permission goes back so that csv() can create the input inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Unwritable {
        const char *name;
        QString input; // below the test's folder
        bool lock;
    };
    // 248 n characters plus .csv make the 252-byte input name, which becomes 256 with the CNV_
    // prefix.
    QList<Unwritable> cases{{"a name too long", QString(248, u'n') + QStringLiteral(".csv"), false}};
    if (permissionsHold)
        cases.append({"a locked folder", QStringLiteral("locked/in.csv"), true});
    for (const Unwritable &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        csv("1,X1\r\n", c.input);
        // The folder is locked only for the click and unlocked right after, so it is writable
        // again after the case.
        if (c.lock)
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        ctrl->sbtnIkkatuClick();
        if (c.lock)
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QFileInfo input(dialogs.chosen);
        // No output file named CNV_ plus the input name is left beside the input.
        EXPECT_FALSE(QFile::exists(input.dir().filePath(QStringLiteral("CNV_") + input.fileName())));
        EXPECT_TRUE(later.empty());
        EXPECT_FALSE(view.busy);
        EXPECT_FALSE(view.stopEnabled);
        ASSERT_EQ(ui.messages().size(), 1);
        // Unlike a conversion failure, this is an Error box, and nothing reaches the converter.
        EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
        EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("ファイルを作成できませんでした：")))
            << ui.messages()[0].text.toStdString();
        EXPECT_TRUE(converted.isEmpty());
    }
}

// FormActivate sets the tab caption, the similar-search button opens the similar search, and Close
// with no batch running closes the tab, in that order.
TEST_F(StdChgFixture, OtherButtons)
{
    ctrl->FormActivate();
    ctrl->sbtnOpenRuijiClick();
    ctrl->sbtnCloseClick();
    EXPECT_EQ(work.calls, (QStringList{"Caption:標準部品型式からブリクソ類似商品を検索", "Similar", "Close"}));
}

} // namespace
