// Drawing jobs of parts: the job filled from a part, and a drawing or DXF
// made through the stand-in programs and opened or saved.
#include "shared/drawing/QexJobs.h"

#include "SampleCatalogue.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/shared/records/PartFileFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace brixo;

namespace {

const QString kBrixodb = QString::fromUtf8(samplecatalogue::kBuiltDir);

// One part: shortCode and orderCode go onto the record, checkStatus and weight are stored as
// given, and the last three fields are the SINACD, KETAOVER and WEIGHT texts MakeQexPrintData
// should write.
struct PartCase {
    const char *name;
    QString shortCode;
    QString orderCode;
    char checkStatus;
    int weight;
    QString sinacd, ketaover, weightText;
};

class MakeJobTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(MakeJobTest, FillsCodesAndWeight)
{
    const PartCase &c = GetParam();
    OrunPartsRecord part{};
    part.NaviTanCode.setText(c.shortCode);
    part.sinacd.setText(c.orderCode);
    part.catalogcd.setText("SFA-S45C-D20-L150");
    part.checkstatus.setCh(c.checkStatus);
    part.weight.set(std::uint16_t(c.weight));
    part.partsname.setText(QStringLiteral("ストレートシャフト"));
    part.COMPANY_NAME.setText(QStringLiteral("ノヴァリ工業"));
    part.AMOUNT.set(3);
    TQexPrintData data;
    // The version 2105 is written as "2.105": the thousands digit, a dot, then the remaining three
    // digits.
    MakeQexPrintData(data, part, 2105, kBrixodb);
    EXPECT_EQ(data.SINACD, c.sinacd);
    EXPECT_EQ(data.KETAOVER, c.ketaover);
    EXPECT_EQ(data.WEIGHT, c.weightText);
    EXPECT_EQ(data.VER, "2.105");
    EXPECT_EQ(data.CATALOGNO, "SFA-S45C-D20-L150");
    EXPECT_EQ(data.SINANAME, QStringLiteral("ストレートシャフト"));
    EXPECT_EQ(data.TOKUNAME, QStringLiteral("ノヴァリ工業"));
    EXPECT_EQ(data.SURYO, "3");
}

const QString kQexJobsLong = QString(75, 'B');

// SINACD takes the short code when there is one and the order code otherwise. KETAOVER gets the
// order code only when there is no short code and the check status is '1', with LongCodeNote in
// its place at 75 characters. A stored weight of 0 is replaced by the catalogue weight of 370.
INSTANTIATE_TEST_SUITE_P(
    QexJobs, MakeJobTest,
    ::testing::Values(PartCase{"ShortCodeFirst", "NT123", "SFA-S45C-D20-L150", '1', 400, "NT123", "", "400"},
                      PartCase{"CheckedCodeIntoKetaover", "", "SFA-S45C-D20-L150", '1', 0, "SFA-S45C-D20-L150",
                               "SFA-S45C-D20-L150", "370"},
                      PartCase{"LongCheckedCodeGetsTheNote", "", kQexJobsLong, '1', 10, kQexJobsLong,
                               TQexInterMan::LongCodeNote(), "10"},
                      PartCase{"LongUncheckedCodeGetsNothing", "", kQexJobsLong, '2', 10, kQexJobsLong, "", "10"}),
    [](const auto &info) { return std::string(info.param.name); });

// A driver that answers as told.
class FakeDriver : public IQexDriver {
public:
    int result = 0;
    QString pdf, dxf, message = QStringLiteral("穴径が不正です(Code=5)");
    // Must point to a list before RunPrint or RunDxf is called. RunPrint records data.WEIGHT at
    // that moment, which shows whether the job was filled before the print.
    QStringList *calls = nullptr;
    TQexPrintData data;

    TQexPrintData &PrintData() override { return data; }
    int RunCheck(const QString &) override { return result; }
    int RunPrint(const QString &o, const QString &c, bool f) override
    {
        *calls << QStringLiteral("print %1 %2 %3 weight=%4").arg(o, c).arg(f).arg(data.WEIGHT);
        return result;
    }
    int RunDxf(const QString &o, const QString &c, bool f) override
    {
        *calls << QStringLiteral("dxf %1 %2 %3").arg(o, c).arg(f);
        return result;
    }
    QString GetPdfName() override { return pdf; }
    QString GetDxfName() override { return dxf; }
    QString LastMessage() const override { return message; }
};

struct QexJobsShowCase {
    const char *name;
    bool asDxf;
    int result;
    QString message;
    // answer is the reply queued for the warning, if one is expected; done is the expected return
    // of ShowDrawingOrDxf.
    std::optional<platform::MessageAnswer> answer;
    bool done;
    QString question; // empty: none asked
};

class ShowDrawingTest : public ::testing::TestWithParam<QexJobsShowCase> {};

TEST_P(ShowDrawingTest, AsksOpensOrSaves)
{
    const QexJobsShowCase &c = GetParam();
    const QString root = testsupport::freshFolder("show");
    testsupport::writeFile(root + "/out.pdf", "%PDF-1.4");
    testsupport::writeFile(root + "/out.dxf", "0\r\nEOF\r\n");
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    if (c.answer)
        ui.queueAnswer(*c.answer);
    QStringList calls, opened;
    fixtures::FakeFileDialogs dialogs;
    dialogs.answer = root + "/saved.dxf";
    TDrawingJobContext context;
    context.Qex.BrixodbDir = kBrixodb;
    context.Files.dialogs = &dialogs;
    context.Files.dxfDir = root + "/dxf/";
    // Makes a new FakeDriver on each call, all writing to the same calls list, so the single call
    // checked below means one driver run per show.
    context.MakeDriver = [&] {
        auto d = std::make_unique<FakeDriver>();
        d->result = c.result;
        d->pdf = root + "/out.pdf";
        d->dxf = root + "/out.dxf";
        d->calls = &calls;
        return d;
    };
    context.OpenDocument = [&](const QString &path) {
        opened << path;
        platform::StartResult r;
        r.started = true;
        return r;
    };
    const QString code = "SFA-S45C-D20-L150";
    // Returns whether the drawing was opened or the DXF was saved.
    EXPECT_EQ(ShowDrawingOrDxf(code, code, c.asDxf, c.message, context), c.done);
    EXPECT_EQ(calls.size(), 1);
    if (!c.asDxf) {
        // The false flag prints as 0, and weight=370 shows that the catalogue weight was filled in
        // before the print.
        EXPECT_EQ(calls.value(0), "print " + code + " " + code + " 0 weight=370");
    }
    // A nonzero result asks exactly one warning question. With result 0 none is asked, even when a
    // caller's message is given.
    ASSERT_EQ(ui.messages().size(), c.question.isEmpty() ? 0 : 1);
    if (!c.question.isEmpty()) {
        EXPECT_EQ(ui.messages()[0].text, c.question);
        EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Warning);
    }
    EXPECT_EQ(opened.size(), (c.done && !c.asDxf) ? 1 : 0);
    // The DXF ends up at the path the file dialog answered, and the name proposed there is the
    // order code plus ".dxf".
    EXPECT_EQ(QFile::exists(root + "/saved.dxf"), c.done && c.asDxf);
    if (c.done && c.asDxf) {
        EXPECT_EQ(dialogs.saved.value(0).proposedName, code + ".dxf");
    }
    // Every path, cancelled ones included, must leave the busy state as it found it.
    EXPECT_EQ(ui.busyDepth(), 0);
}

// The question quotes the driver's LastMessage. Where the caller passes a message and the result
// is a problem, that message alone is asked instead.
const QString kAsk = QStringLiteral("パラメーターの値に問題があります。\r\n内容：穴径が不正です(Code=5)\r\n\r\n");

INSTANTIATE_TEST_SUITE_P(
    QexJobs, ShowDrawingTest,
    ::testing::Values(
        QexJobsShowCase{"DrawingMade", false, 0, "", std::nullopt, true, ""},
        QexJobsShowCase{"ProblemAskedAndForced", false, 5, "", platform::MessageAnswer::Yes, true,
                        kAsk + QStringLiteral("強制的に図面を作成しますか？\r\n（図面が表示されない場合があります）")},
        QexJobsShowCase{"ProblemCancelled", false, 5, "", platform::MessageAnswer::Cancel, false,
                        kAsk + QStringLiteral("強制的に図面を作成しますか？\r\n（図面が表示されない場合があります）")},
        QexJobsShowCase{"DxfSaved", true, 0, QStringLiteral("特注部品です"), std::nullopt, true, ""},
        QexJobsShowCase{"DxfProblemAsked", true, 21, "", platform::MessageAnswer::Yes, true,
                        kAsk + QStringLiteral("強制的にDXFを作成しますか？\r\n（DXFが生成されない場合があります）")},
        QexJobsShowCase{"DxfProblemWithCallersMessage", true, 21, QStringLiteral("特注部品です"),
                        platform::MessageAnswer::Cancel, false, QStringLiteral("特注部品です")}),
    [](const auto &info) { return std::string(info.param.name); });

// The whole road: the stand-in makes the drawing and it is opened.
TEST(QexJobsRoad, SamplePartDrawingIsOpened)
{
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    TDrawingJobContext context;
    // MakeDriver is left unset, so the programs in the run folder make the drawing. OpenDocument
    // reports a start only when the file exists.
    context.Qex.ProgramFolder = QString::fromUtf8(samplecatalogue::kRunDir);
    context.Qex.UserFolder = testsupport::freshFolder("user");
    context.Qex.BrixodbDir = kBrixodb;
    QStringList opened;
    context.OpenDocument = [&](const QString &path) {
        opened << path;
        platform::StartResult r;
        r.started = QFile::exists(path);
        return r;
    };
    EXPECT_TRUE(ShowDrawingOrDxf("GRA-S45C-M1-Z30-T10", "GRA-S45C-M1-Z30-T10", false, QString(), context));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(testsupport::readFile(opened[0]).startsWith("%PDF"));
    // This in-range gear code raises no warning.
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace
