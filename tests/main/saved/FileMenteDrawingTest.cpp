// The drawing, DXF and stored drawing of the saved part in hand: the job
// filled from the part, the questions by status, the drawing programs'
// results, and the stored drawing written and shown.
#include "tests/main/saved/SavedPartsFixture.h"

#include "SampleCatalogue.h"
#include "shared/records/CommParts.h"
#include "shared/drawing/QexInterface.h"

namespace filementedrawingtest {

using namespace savedfixture;
using platform::MessageAnswer;

// Gives each drawing test a part in hand: with writes the part to the parts folder and returns the
// redesign controller on it, and job returns the drawing job that controller fills from that part.
class SavedDrawing : public SavedParts {
protected:
    // The part becomes the one file of the folder and the part in hand.
    TReDesignController &with(const brixo::TOrunParts &p)
    {
        // The same path is used on every call, so a test that calls with twice works on the part
        // of its latest call.
        writePart(parts + "/p.nvf", p);
        return redesign();
    }
    TQexPrintData job(const brixo::TOrunParts &p)
    {
        // A fresh job each time, so the test sees only what FillDrawingJob put into it for this
        // part and nothing left from an earlier call.
        TQexPrintData data;
        with(p).FillDrawingJob(data);
        return data;
    }
};

// One row of the order-code table: the part's status, whether a short code is set, the length the
// order code is padded to, whether SINACD keeps the code, and whether KETAOVER holds the code
// itself rather than the long-code note.
struct JobCase {
    char status;
    bool shortCode;
    int length; // of the order code
    bool codeKept;
    bool noteIsCode;
};

class SavedDrawingJob : public SavedDrawing, public ::testing::WithParamInterface<JobCase> {};

TEST_P(SavedDrawingJob, TakesTheOrderCodeAndItsNoteOnlyForStandardAndAnsweredParts)
{
    const JobCase &c = GetParam();
    // The prefix has 14 characters, so a case of length 74 appends 60 nines and a case of 75
    // appends 61.
    QString code = QStringLiteral("SFA-S45C-D20-L");
    code += QString(c.length - code.size(), u'9');
    brixo::TOrunParts p = part(code, c.status);
    if (c.shortCode)
        p.NaviTanCode.setText(QStringLiteral("B1-SFA-00000001"));
    const TQexPrintData data = job(p);
    // With a short code, SINACD takes that code and KETAOVER stays empty whatever the status, even
    // for status '2', which otherwise loses its code.
    if (c.shortCode) {
        EXPECT_EQ(data.SINACD, QStringLiteral("B1-SFA-00000001"));
        EXPECT_EQ(data.KETAOVER, QString());
        return;
    }
    // Without a short code, statuses '1' and '4' keep the order code and status '2' leaves SINACD
    // empty; CATALOGNO gets the full code in every case.
    EXPECT_EQ(data.SINACD, c.codeKept ? code : QString());
    // As the table below shows, a kept 74-character code is copied into KETAOVER, while a kept
    // 75-character code is replaced there by the fixed long-code note.
    if (!c.codeKept)
        EXPECT_EQ(data.KETAOVER, QString());
    else if (c.noteIsCode)
        EXPECT_EQ(data.KETAOVER, code);
    else
        EXPECT_EQ(data.KETAOVER, TQexInterMan::LongCodeNote());
    EXPECT_EQ(data.CATALOGNO, code);
}

// Statuses '1', '4' and '2' are each tried at 74 and at 75 characters, where KETAOVER changes from
// the code to the note; the short-code rows check that the status and length then make no
// difference.
INSTANTIATE_TEST_SUITE_P(
    Parts, SavedDrawingJob,
    ::testing::Values(JobCase{'1', false, 74, true, true}, JobCase{'1', false, 75, true, false},
                      JobCase{'4', false, 74, true, true}, JobCase{'4', false, 75, true, false},
                      JobCase{'2', false, 74, false, false}, JobCase{'2', false, 75, false, false},
                      JobCase{'1', true, 74, true, true}, JobCase{'2', true, 75, true, true},
                      JobCase{'4', true, 75, true, true}));

TEST_F(SavedDrawing, TheJobCarriesThePartsTitlesItsOwnVersionAndAWeight)
{
    brixo::TOrunParts p = part("SFA-S45C-D20-L150");
    p.SysVersionNo.set(285);
    p.partsname.setText(QStringLiteral("ストレートシャフト"));
    p.USER_SINANM.setText(QStringLiteral("軸"));
    p.USER_SINACD.setText(QStringLiteral("DWG-1"));
    p.COMPANY_NAME.setText(QStringLiteral("社"));
    p.DRAFTING.setText(QStringLiteral("製"));
    p.DESIGN.setText(QStringLiteral("設"));
    p.DRAWING_CHECK.setText(QStringLiteral("検"));
    p.AMOUNT.set(12);
    p.DRAW_PART_NO.setText(QStringLiteral("P1"));
    p.MEMO.setText(QStringLiteral("メモ"));
    p.weight.set(321);
    TQexPrintData data = job(p);
    // The part's version 285 is shown as 0.285, and later 2100 as 2.10; the titles, amount, memo
    // and weight come straight from the part's own fields.
    EXPECT_EQ(data.VER, QStringLiteral("0.285"));
    EXPECT_EQ((QStringList{data.SINANAME, data.USER_SINANM, data.USER_SINACD, data.TOKUNAME, data.DRAFT, data.DESIGN,
                           data.CHECK, data.SURYO, data.BUBAN, data.COMMENT, data.WEIGHT}),
              (QStringList{u8("ストレートシャフト"), u8("軸"), "DWG-1", u8("社"), u8("製"), u8("設"), u8("検"), "12", "P1",
                           u8("メモ"), "321"}));

    // Without a weight of its own the part is weighed from its code.
    program = QString::fromUtf8(samplecatalogue::kRunDir);
    // A weight of 0 makes the job look the weight up from the code, using the brixodb folder under
    // the sample catalogue's run folder set into program just above.
    p.weight.set(0);
    p.SysVersionNo.set(2100);
    data = job(p);
    QString error;
    // The expected grams come from the same routine and folder, so the test checks that the job
    // uses it rather than a fixed number.
    const int grams = brixo::CalcPartWeight(QStringLiteral("SFA-S45C-D20-L150"), error, program + "/brixodb");
    ASSERT_GT(grams, 0) << error.toStdString();
    EXPECT_EQ(data.WEIGHT, QString::number(grams));
    EXPECT_EQ(data.VER, QStringLiteral("2.10"));
}

// One run of ShowPartDrawingOrDxf: the part's status and code, whether a DXF is asked for, the
// fake drawing program's result, the answers queued for the questions, the expected first lines of
// the messages, the number of program runs and whether any output appeared.
struct AskCase {
    const char *name;
    char status;
    const char *code;
    bool dxf;
    int result; // of the drawing program
    std::vector<MessageAnswer> answers;
    QStringList asked; // the messages' first lines
    int runs;
    bool shown; // the PDF opened or the DXF saved
};

class SavedDrawingQuestions : public SavedDrawing, public ::testing::WithParamInterface<AskCase> {};

TEST_P(SavedDrawingQuestions, FollowTheStatusAndTheProgramsResult)
{
    const AskCase &c = GetParam();
    // The fake program's result and output paths are set first; a DXF file is written in advance
    // so that a DXF run has a file to save into the chosen folder.
    qex.result = c.result;
    qex.pdf = root + "/out.pdf";
    qex.dxf = root + "/out.dxf";
    testsupport::writeFile(qex.dxf, "0\nSECTION\n");
    dialogs.folder = root + "/dxf";
    QDir().mkpath(dialogs.folder);
    // Answers are used in order, one for each question a case expects.
    for (MessageAnswer a : c.answers)
        ui.queueAnswer(a);
    with(part(QString::fromUtf8(c.code), c.status))
        .ShowPartDrawingOrDxf(c.dxf ? TFileMenteController::TDrawingOutput::Dxf
                                    : TFileMenteController::TDrawingOutput::Drawing);
    QStringList firstLines;
    // Only the first line of each message is compared, because the force question adds the
    // program's own message after a CR LF.
    for (const QString &text : messageTexts())
        firstLines << text.section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(firstLines, c.asked);
    EXPECT_EQ(qex.runs.size(), c.runs);
    if (c.dxf)
        EXPECT_EQ(QFileInfo::exists(dialogs.folder + u'/' + QString::fromUtf8(c.code).replace(u'/', QChar(0xFF0F)) +
                                    ".dxf"),
                  c.shown);
    else
        EXPECT_EQ(opened.contains(qex.pdf), c.shown);
    // On every path, including a cancel, the form ends enabled and not busy, with no busy level
    // left open.
    EXPECT_TRUE(view.formEnabled);
    EXPECT_FALSE(view.Form().Busy());
    EXPECT_EQ(ui.busyDepth(), 0);
}

const char *const kUncheckedLine = "この部品は、現在「未チェック」状態となっています。再設計してください。";
const char *const kOutLine = "この部品は、現在「規格外」となっています。";
const char *const kSpecialLine = "この部品は、「特注部品」となっています。";
const char *const kForceLine = "パラメーターの値に問題があります。";

// Status '0' only warns and never runs the program; '1' runs without asking; '2' asks first and
// Cancel stops the run. Result 6 raises the force question after the run, and Cancel then leaves
// the output unshown. T1-SFA/1 is named special when a DXF is asked, while T1-SFA-1 asked for a
// drawing gets the out-of-standard line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDrawingQuestions,
    ::testing::Values(
        AskCase{"Unchecked", '0', "SFA-1", false, 0, {}, {u8(kUncheckedLine)}, 0, false},
        AskCase{"Standard", '1', "SFA-1", false, 0, {}, {}, 1, true},
        AskCase{"OutAsked", '2', "SFA-1", false, 0, {MessageAnswer::Yes}, {u8(kOutLine)}, 1, true},
        AskCase{"OutCancelled", '2', "SFA-1", false, 0, {MessageAnswer::Cancel}, {u8(kOutLine)}, 0, false},
        AskCase{"OutDxf", '2', "SFA-1", true, 0, {MessageAnswer::Yes}, {u8(kOutLine)}, 1, true},
        AskCase{"SpecialDxf", '2', "T1-SFA/1", true, 0, {MessageAnswer::Yes}, {u8(kSpecialLine)}, 1, true},
        AskCase{"SpecialDrawing", '2', "T1-SFA-1", false, 0, {MessageAnswer::Yes}, {u8(kOutLine)}, 1, true},
        AskCase{"ForceYes", '1', "SFA-1", false, 6, {MessageAnswer::Yes}, {u8(kForceLine)}, 1, true},
        AskCase{"ForceCancel", '1', "SFA-1", false, 6, {MessageAnswer::Cancel}, {u8(kForceLine)}, 1, false},
        AskCase{"ForceDxf", '1', "SFA-1", true, 6, {MessageAnswer::Cancel}, {u8(kForceLine)}, 1, false},
        // An answered special part is drawn without the force question.
        AskCase{"AnsweredNoForce", '4', "T1-SFA-1", false, 6, {MessageAnswer::Yes}, {u8(kOutLine)}, 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SavedDrawing, TheForceQuestionCarriesTheProgramsMessage)
{
    // Result 6 brings up the force question, whose full text carries the program's message for
    // that code; the queued Yes lets the drawing go ahead.
    qex.result = 6;
    qex.pdf = root + "/out.pdf";
    ui.queueAnswer(MessageAnswer::Yes);
    with(part("SFA-1")).ShowPartDrawingOrDxf(TFileMenteController::TDrawingOutput::Drawing);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_EQ(messageTexts()[0], u8("パラメーターの値に問題があります。\r\n内容：形状IDが見当たらない(Code=6)\r\n\r\n"
                                    "強制的に図面を作成しますか？\r\n（図面が表示されない場合があります）"));
    // The fake records one run, whose command is print followed by the code twice.
    EXPECT_EQ(qex.runs, QStringList{"print SFA-1 SFA-1"});
}

TEST_F(SavedDrawing, AMissingOutputIsToldWithTheProgramsMessage)
{
    // No PDF path is set for the fake program, so there is no output to open: the program's
    // message is shown alone and nothing is opened.
    with(part("SFA-1")).ShowPartDrawingOrDxf(TFileMenteController::TDrawingOutput::Drawing);
    EXPECT_EQ(messageTexts(), QStringList{u8("形状IDが見当たらない(Code=6)")});
    EXPECT_TRUE(opened.isEmpty());
}

// ---------------------------------------------------------- stored drawing

class SavedStoredDrawing : public SavedDrawing {
protected:
    // Builds an answered special part, status '4', carrying a stored drawing: its kind byte, its
    // bytes and the length the part claims, which a test can set apart from the real size.
    brixo::TOrunParts special(char kind, const QByteArray &blob, int length)
    {
        brixo::TOrunParts p = part("T1-SFA-1", '4');
        p.BlobKind.setCh(kind);
        p.Blob.assign(blob.begin(), blob.end());
        p.BlobLength.set(length);
        return p;
    }
    // The folder stored drawings are written into before they are shown.
    QString update() const { return root + "/user/Update"; }
};

TEST_F(SavedStoredDrawing, APdfOpensAsItselfAndAnotherKindInPagelensTurned)
{
    const QByteArray pdf = "%PDF-1.4 drawing";
    // Kind '3' is written as a .pdf named from the fixture's clock and opened directly, with no
    // program started.
    TReDesignController &c = with(special('3', pdf, int(pdf.size())));
    c.ShowStoredDrawing();
    const QString first = update() + "/TMP_261216102030.pdf";
    EXPECT_EQ(opened, QStringList{first});
    EXPECT_EQ(testsupport::readFile(first), pdf);
    // The same second again: a name of its own.
    c.ShowStoredDrawing();
    // A second write in the same second gets " (2)" before the extension instead of replacing the
    // first file.
    EXPECT_EQ(opened.last(), update() + "/TMP_261216102030 (2).pdf");
    EXPECT_TRUE(started.isEmpty());

    // The size is given explicitly so the zero byte inside the data is kept. Kind '4' is written
    // as a .tif and handed to the external viewer with the /YOKO argument, never opened directly.
    const QByteArray tif("II*\0drawing", 11);
    TReDesignController &t = with(special('4', tif, int(tif.size())));
    t.ShowStoredDrawing();
    const QString image = update() + "/TMP_261216102030.tif";
    ASSERT_EQ(startedArguments.size(), 1);
    EXPECT_EQ(started[0].section(u' ', 0, 0), QStringLiteral("Pagelens"));
    EXPECT_EQ(startedArguments[0], (QStringList{image, "/YOKO"}));
    EXPECT_EQ(testsupport::readFile(image), tif);
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(SavedStoredDrawing, NeverWritesMoreThanTheDrawingHoldsNorShowsWhatIsNoPdf)
{
    // The explicit length 7 keeps the zero byte inside the data.
    const QByteArray tif("MM\0*abc", 7);
    TReDesignController &c = with(special('4', tif, int(tif.size())));
    // A length beyond the drawing, as a damaged part may claim.
    c.FileImage.Parts.front().BlobLength.set(1000);
    // Only the 7 bytes the drawing holds are written, although the part claims 1000.
    c.ShowStoredDrawing();
    EXPECT_EQ(testsupport::readFile(update() + "/TMP_261216102030.tif"), tif);

    // Kind '3' whose bytes do not begin like a PDF is not opened; the general failure message is
    // shown instead.
    with(special('3', "<html>", 6)).ShowStoredDrawing();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{u8("図面の表示に失敗しました。")});
}

TEST_F(SavedStoredDrawing, AFailedStartIsTold)
{
    // startWorks false makes the fake start of the viewer fail, which gives the start message and
    // then the general failure message.
    startWorks = false;
    with(special('4', "II*", 3)).ShowStoredDrawing();
    EXPECT_EQ(messageTexts(), (QStringList{u8("Pagelensの起動に失敗しました"), u8("図面の表示に失敗しました。")}));
    // No drawing at all.
    ui.clear();
    // Kind '0' with no bytes gives only the general failure message.
    with(special('0', QByteArray(), 0)).ShowStoredDrawing();
    EXPECT_EQ(messageTexts(), QStringList{u8("図面の表示に失敗しました。")});
}

} // namespace filementedrawingtest
