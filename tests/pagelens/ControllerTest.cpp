// The main window's rules, through a recording view.
#include "pagelens/ImageDoc.h"
#include "pagelens/ImageSave.h"
#include "platform/IniFile.h"
#include "tests/pagelens/ControllerFakes.h"
#include "tests/pagelens/PagelensFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <tiffio.h>

using namespace fixtures;
using platform::MessageAnswer;

namespace {

// Writes a Group 4 TIFF of 60x40 bilevel pages, where page i (counting from 0) is drawn with seed
// + i. With the default seed of 1, page n of the file has seed n; the page and print tests compare
// against this.
QString drawing(const QString &dir, const QString &name, int pages, int seed = 1)
{
    QList<QImage> list;
    for (int i = 0; i < pages; ++i)
        list << bilevelPage(60, 40, seed + i);
    const QString path = dir + "/" + name;
    writeTiff(path, list, COMPRESSION_CCITTFAX4);
    return path;
}

} // namespace

TEST(PagelensStart, CommandLineOpensAndRotatesOnlyAReadableFile)
{
    const QString dir = testsupport::freshFolder();
    const QString file = drawing(dir, "a.tif", 1);
    const QString broken = dir + "/broken.tif";
    // A file whose content is not a TIFF, used by the unreadable row.
    testsupport::writeFile(broken, "not a tiff");
    // Rotation on show is requested only when the file opens. An unreadable or missing file gives
    // one error. An unknown extension is rejected by the command line before any open, so it gives
    // none.
    const struct {
        const char *name;
        QStringList args;
        bool opened;
        bool rotate;
        int errors;
    } rows[] = {
        {"file and lower-case yoko", {file, "/yoko"}, true, true, 0},
        {"file alone", {file}, true, false, 0},
        {"unreadable file and yoko", {broken, "/YOKO"}, false, false, 1},
        {"missing file and yoko", {dir + "/none.tif", "/YOKO"}, false, false, 1},
        {"unknown format and yoko", {dir + "/a.pcx", "/YOKO"}, false, false, 0},
    };
    for (const auto &row : rows) {
        ControllerRig rig;
        rig.controller.Start(row.args, QString());
        EXPECT_EQ(rig.controller.hasPicture(), row.opened) << row.name;
        EXPECT_EQ(rig.controller.RotateOnShow, row.rotate) << row.name;
        EXPECT_EQ(rig.ui.messages().size(), row.errors) << row.name;
        rig.controller.FormShow();
        if (row.rotate) { // turned a quarter, and not counted as a change
            EXPECT_EQ(rig.view.picture.size(), QSize(40, 60)) << row.name;
        }
        EXPECT_FALSE(rig.controller.Changed) << row.name;
        // Every case ends with a width fit after FormShow, whether or not a picture opened.
        EXPECT_EQ(rig.view.fits.last(), TFitMode::FitWidth) << row.name;
    }
}

TEST(PagelensStart, ModesWithoutFilesDoNotFail)
{
    const QString dir = testsupport::freshFolder();
    // Only /ALL closes the window when it has nothing to do. The other modes stay open and show no
    // message.
    const struct {
        const char *name;
        QStringList args;
        bool closes;
    } rows[] = {
        {"/DISP without files", {"/DISP"}, false},
        {"/ALL without files ends at once", {"/ALL"}, true},
        {"/LIST with a missing list file", {"/LIST", dir + "/missing.ini"}, false},
        {"/LIST without a list file", {"/LIST"}, false},
    };
    for (const auto &row : rows) {
        ControllerRig rig;
        rig.controller.Start(row.args, QString());
        rig.controller.FormShow();
        rig.controller.FormActivate();
        EXPECT_FALSE(rig.controller.hasPicture()) << row.name;
        EXPECT_EQ(rig.view.closed, row.closes) << row.name;
        EXPECT_TRUE(rig.ui.messages().isEmpty()) << row.name;
        EXPECT_TRUE(rig.printer.jobs.isEmpty()) << row.name;
        // Paging a list without entries shows nothing and does not fail.
        rig.controller.sbtnNextClick();
        rig.controller.sbtnPriorClick();
        EXPECT_FALSE(rig.controller.hasPicture()) << row.name;
    }
}

TEST(PagelensList, WrapsBothWaysAndLabelsTheEntry)
{
    const QString dir = testsupport::freshFolder();
    // Seeds 1, 5 and 9 keep the three drawings distinct from one another.
    const QStringList files{drawing(dir, "1.tif", 1, 1), drawing(dir, "2.tif", 1, 5), drawing(dir, "3.tif", 1, 9)};
    const QString listPath = dir + "/list.ini";
    {
        // A list file keeps its count under DATA/CNT and its entries under the keys 1 to CNT.
        platform::IniFile ini(listPath);
        ini.writeInteger("DATA", "CNT", 3);
        for (int i = 0; i < 3; ++i)
            ini.writeString("DATA", QString::number(i + 1), files[i]);
        ini.updateFile();
    }
    // The same three files reach the controller twice: once through a list file and once as /DISP
    // arguments. Both ways must page identically.
    for (const QStringList &args : {QStringList{"/LIST", listPath}, QStringList{"/DISP"} + files}) {
        ControllerRig rig;
        rig.controller.Start(args, QString());
        rig.controller.FormActivate();
        EXPECT_TRUE(rig.view.listEnabled);
        EXPECT_EQ(rig.view.listLabel, "P1");
        // List modes show each picture fitted to the full page.
        EXPECT_EQ(rig.view.fits.last(), TFitMode::FullPage);
        const struct {
            bool next;
            const char *label;
            int file;
        } steps[] = {{false, "P3", 2}, {false, "P2", 1}, {true, "P3", 2}, {true, "P1", 0}, {true, "P2", 1}};
        for (const auto &step : steps) {
            step.next ? rig.controller.sbtnNextClick() : rig.controller.sbtnPriorClick();
            EXPECT_EQ(rig.view.listLabel, step.label) << args.first().toStdString();
            EXPECT_EQ(rig.view.caption, "Pagelens -  " + files[step.file]);
        }
    }
}

TEST(PagelensList, CountWithoutEntriesShowsNothing)
{
    const QString listPath = testsupport::freshFolder() + "/list.ini";
    // A count with no entry keys behind it; ListCount takes the count as written.
    testsupport::writeFile(listPath, "[DATA]\r\nCNT=1000\r\n");
    ControllerRig rig;
    rig.controller.Start({"/LIST", listPath}, QString());
    rig.controller.FormActivate();
    EXPECT_EQ(rig.controller.ListCount, 1000);
    // Prior from the first entry wraps to the thousandth. That entry has no file, so nothing is
    // shown and no error is raised.
    rig.controller.sbtnPriorClick();
    EXPECT_EQ(rig.view.listLabel, "P1000");
    EXPECT_FALSE(rig.controller.hasPicture());
    EXPECT_TRUE(rig.ui.messages().isEmpty());
}

TEST(PagelensPages, PageTextAndPageChange)
{
    // Commas and spaces inside the text are dropped before it is read as a number, so "1,0" gives
    // 10 and "1 000" gives 1000. Empty text, or any other character, gives no page.
    const struct {
        const char *text;
        std::optional<int> page;
    } rows[] = {{"1", 1}, {"1,0", 10}, {" 2 ", 2}, {"1 000", 1000}, {"", std::nullopt}, {"x", std::nullopt},
                {"3a", std::nullopt}};
    for (const auto &row : rows)
        EXPECT_EQ(TPagelensController::PageNumberOf(row.text), row.page) << row.text;

    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(testsupport::freshFolder(), "three.tif", 3));
    EXPECT_EQ(rig.view.pageCount, 3);
    // A multi-page file gets no save target, though PageSource keeps the file its pages are read
    // from.
    EXPECT_TRUE(rig.controller.SaveTarget.isEmpty());
    EXPECT_FALSE(rig.controller.PageSource.isEmpty());
    rig.controller.PageEditChange(3);
    // Page 3 of a file drawn with seed 1 has seed 3.
    EXPECT_TRUE(sameBilevel(rig.view.picture, bilevelPage(60, 40, 3)));
    // Page 7 is out of range for three pages.
    rig.controller.PageEditChange(7); // out of range: ignored
    EXPECT_EQ(rig.controller.Page, 3);
    EXPECT_TRUE(rig.ui.messages().isEmpty());
}

TEST(PagelensEdits, RotateAndUndoRestoreThePixels)
{
    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(testsupport::freshFolder(), "one.tif", 1));
    const QImage original = rig.controller.Picture;
    // Each rotation marks the picture changed and reports progress up to 100. It can be undone
    // back to the exact original pixels, in both the model and the view.
    for (int degrees : {90, 180, 270}) {
        rig.controller.Rotate(degrees);
        EXPECT_TRUE(rig.controller.Changed);
        EXPECT_TRUE(rig.controller.canUndo());
        EXPECT_EQ(rig.view.progress.last(), 100);
        rig.controller.UndoMenuClick();
        EXPECT_FALSE(rig.controller.canUndo());
        EXPECT_EQ(rig.controller.Picture, original) << degrees;
        EXPECT_EQ(rig.view.picture, original) << degrees;
    }
    // Only one level: a second undo changes nothing.
    rig.controller.Flip(true);
    rig.controller.Negative();
    rig.controller.UndoMenuClick();
    rig.controller.UndoMenuClick();
    // Undo reverts only the negative; the flip made before it stays.
    EXPECT_EQ(rig.controller.Picture, FlipImage(original, true));
}

TEST(PagelensEdits, AngleAndResizeDialogs)
{
    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(testsupport::freshFolder(), "one.tif", 1));
    // An angle that is not a number is refused with a warning and leaves the picture unchanged.
    rig.view.angle = QStringLiteral("abc");
    rig.controller.RotateByAngle();
    ASSERT_EQ(rig.ui.messages().size(), 1);
    EXPECT_EQ(rig.ui.messages()[0].text, "指定角度が無効です。");
    EXPECT_EQ(rig.ui.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_FALSE(rig.controller.Changed);
    rig.view.angle = QStringLiteral("30");
    rig.controller.RotateByAngle();
    EXPECT_TRUE(rig.controller.Changed);
    // Turning by 30 degrees enlarges the bounding box, so the height grows past the original 40
    // pixels.
    EXPECT_GT(rig.controller.Picture.height(), 40);
    rig.view.size = QSize(30, 20);
    rig.controller.ResizeMenuClick();
    // The resize dialog's answer becomes the exact new size.
    EXPECT_EQ(rig.controller.Picture.size(), QSize(30, 20));
}

TEST(PagelensSave, PastedPictureGoesThroughSaveAs)
{
    const QString dir = testsupport::freshFolder();
    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(dir, "one.tif", 1));
    // A single-page file is its own save target.
    EXPECT_EQ(rig.controller.SaveTarget, dir + "/one.tif");
    rig.clipboard.held = colourPage(16, 16, 1);
    // Pasting marks a change and clears the save target, so the next Save has to ask for a name.
    rig.controller.PasteMenuClick();
    EXPECT_TRUE(rig.controller.Changed);
    EXPECT_TRUE(rig.controller.SaveTarget.isEmpty());
    EXPECT_EQ(rig.view.picture, rig.clipboard.held);

    rig.dialogs.answers << dir + "/pasted.png";
    EXPECT_TRUE(rig.controller.SaveMenuClick());
    ASSERT_EQ(rig.dialogs.saved.size(), 1);
    EXPECT_EQ(rig.controller.SaveTarget, dir + "/pasted.png");
    // After this save, the caption is the new path alone, without the "Pagelens -  " prefix.
    EXPECT_EQ(rig.view.caption, dir + "/pasted.png");
    EXPECT_FALSE(rig.controller.Changed);
    // Both sides are compared as RGB32, so the pixel format the PNG reader returns does not
    // matter.
    EXPECT_EQ(TImageDoc::Open(dir + "/pasted.png").loadPage(1).convertToFormat(QImage::Format_RGB32),
              rig.clipboard.held.convertToFormat(QImage::Format_RGB32));
}

TEST(PagelensSave, SaveAsQuestions)
{
    const QString dir = testsupport::freshFolder();
    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(dir, "one.tif", 1));
    const QString existing = drawing(dir, "other.tif", 1, 7);
    const QByteArray before = testsupport::readFile(existing);

    // A name without an extension is refused with a message, and nothing is saved.
    rig.dialogs.answers << dir + "/noextension";
    EXPECT_FALSE(rig.controller.SaveAsMenuClick());
    EXPECT_EQ(rig.ui.messages().last().text, "An extension must be specifed to indicate\r the file format.");

    // Answering No to the overwrite question leaves the existing file exactly as it was, byte for
    // byte.
    rig.ui.queueAnswer(MessageAnswer::No);
    rig.dialogs.answers << existing;
    EXPECT_FALSE(rig.controller.SaveAsMenuClick());
    EXPECT_EQ(rig.ui.messages().last().text, "File " + existing + " exists.\r Overwrite ?");
    EXPECT_EQ(testsupport::readFile(existing), before);

    rig.ui.queueAnswer(MessageAnswer::Yes);
    rig.dialogs.answers << existing;
    EXPECT_TRUE(rig.controller.SaveAsMenuClick());
    EXPECT_TRUE(sameBilevel(TImageDoc::Open(existing).loadPage(1), bilevelPage(60, 40, 1)));
    // The controller asks about overwriting itself, so the save dialog is opened with its own
    // overwrite check turned off.
    EXPECT_FALSE(rig.dialogs.saved.last().confirmOverwrite);
}

TEST(PagelensSave, EditedMultiPageFileIsAskedAboutAndSavedWhole)
{
    const QString dir = testsupport::freshFolder();
    ControllerRig rig;
    const QString source = drawing(dir, "three.tif", 3);
    rig.controller.OpenImageFile(source);
    rig.controller.PageEditChange(2);
    rig.controller.Negative();
    const QImage edited = rig.controller.Picture;

    // Closing asks; Cancel keeps the window open.
    rig.ui.queueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(rig.controller.FormCloseQuery());
    EXPECT_EQ(rig.ui.messages().last().text, "画像が変更されています。保存しますか?");

    // Yes saves through the save dialog (no single target for three pages).
    rig.ui.queueAnswer(MessageAnswer::Yes);
    rig.dialogs.answers << dir + "/saved.tif";
    // Yes on closing saves through the dialog and allows the close. The saved file holds all three
    // pages, and only page 2 carries the edit.
    EXPECT_TRUE(rig.controller.FormCloseQuery());
    const QList<PageTags> tags = readTags(dir + "/saved.tif");
    ASSERT_EQ(tags.size(), 3);
    const TImageDoc saved = TImageDoc::Open(dir + "/saved.tif");
    EXPECT_TRUE(sameBilevel(saved.loadPage(1), bilevelPage(60, 40, 1)));
    EXPECT_TRUE(sameBilevel(saved.loadPage(2), edited));
    EXPECT_TRUE(sameBilevel(saved.loadPage(3), bilevelPage(60, 40, 3)));
    // The page field goes back to page 1, of the saved file.
    EXPECT_EQ(rig.view.page, 1);
    EXPECT_EQ(rig.controller.PageSource, dir + "/saved.tif");

    // A second edit, now of page 3, keeps the first one.
    rig.controller.PageEditChange(3);
    rig.controller.Negative();
    // No dialog answer is queued, yet the save succeeds into saved.tif. It keeps the earlier page
    // 2 edit alongside the new page 3 edit.
    EXPECT_TRUE(rig.controller.SaveMenuClick());
    const TImageDoc again = TImageDoc::Open(dir + "/saved.tif");
    EXPECT_TRUE(sameBilevel(again.loadPage(2), edited));
    EXPECT_TRUE(sameBilevel(again.loadPage(3), NegativeImage(bilevelPage(60, 40, 3))));
}

TEST(PagelensSave, PageChangeAsksAboutAnEditedPage)
{
    const QString dir = testsupport::freshFolder();
    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(dir, "three.tif", 3));
    rig.controller.PageEditChange(2);
    rig.controller.Negative();
    const QImage edited = rig.controller.Picture;

    rig.ui.queueAnswer(MessageAnswer::Cancel);
    // Cancel refuses the page change: the page, the page field and the edited picture all stay as
    // they were.
    rig.controller.PageEditChange(3);
    EXPECT_EQ(rig.controller.Page, 2);
    EXPECT_EQ(rig.view.page, 2); // the field goes back
    EXPECT_EQ(rig.controller.Picture, edited);

    rig.ui.queueAnswer(MessageAnswer::No);
    // No discards the edit, moves to page 3 and clears Changed. Two questions have been asked at
    // this point.
    rig.controller.PageEditChange(3);
    EXPECT_EQ(rig.controller.Page, 3);
    EXPECT_FALSE(rig.controller.Changed);
    EXPECT_EQ(rig.ui.messages().size(), 2);
    // An unedited page changes without a question.
    rig.controller.PageEditChange(1);
    EXPECT_EQ(rig.ui.messages().size(), 2);
}

TEST(PagelensSave, OpenFailureKeepsThePicture)
{
    const QString dir = testsupport::freshFolder();
    ControllerRig rig;
    const QString good = drawing(dir, "good.tif", 2);
    rig.controller.OpenImageFile(good);
    const QImage shown = rig.view.picture;
    // A folder named like a TIFF. One failing path therefore exists on disk and the other does
    // not.
    QDir(dir).mkdir("x.tif");
    for (const QString &bad : {dir + "/x.tif", dir + "/missing.tif"}) {
        rig.dialogs.answers << bad;
        // Each failed open shows an error and keeps the earlier file's picture, PageSource and
        // caption.
        rig.controller.OpenMenuClick();
    }
    EXPECT_EQ(rig.ui.messages().size(), 2);
    for (const auto &m : rig.ui.messages())
        EXPECT_EQ(m.kind, platform::MessageKind::Error);
    EXPECT_EQ(rig.view.picture, shown);
    EXPECT_EQ(rig.controller.PageSource, good);
    EXPECT_EQ(rig.view.caption, "Pagelens -  " + good);
    // The open dialog starts in the folder of the file being shown.
    EXPECT_EQ(rig.dialogs.opened.last().startDir, dir);
}

TEST(PagelensPrint, JobsPerPageChoice)
{
    const QString dir = testsupport::freshFolder();
    // On multi-page files, PageEditChange(3) makes the current page 3. firstSeed is therefore 3
    // wherever a given page of 0, or one beyond the five pages, falls back to the current page.
    // All prints every page, starting from seed 1.
    const struct {
        const char *name;
        int pages;
        TPageChoice choice;
        int given;
        int jobs;
        int firstSeed;
    } rows[] = {
        {"all of a one-page file", 1, TPageChoice::All, 0, 1, 1},
        {"all of a five-page file", 5, TPageChoice::All, 0, 5, 1},
        {"current page", 5, TPageChoice::Current, 0, 1, 3},
        {"given page 4", 5, TPageChoice::Given, 4, 1, 4},
        {"given page 0", 5, TPageChoice::Given, 0, 1, 3},
        {"given page beyond", 5, TPageChoice::Given, 9, 1, 3},
    };
    for (const auto &row : rows) {
        ControllerRig rig;
        rig.controller.OpenImageFile(drawing(dir, QString::number(row.pages) + ".tif", row.pages));
        // A one-page file stays on page 1.
        if (row.pages > 1)
            rig.controller.PageEditChange(3);
        TPrintOptions options;
        options.pages = row.choice;
        options.givenPage = row.given;
        rig.view.printOptions = options;
        rig.controller.PrintMenuClick(true);
        ASSERT_EQ(rig.printer.jobs.size(), row.jobs) << row.name;
        EXPECT_TRUE(sameBilevel(rig.printer.jobs[0], bilevelPage(60, 40, row.firstSeed))) << row.name;
    }
    // Cancelled options print nothing; without a sender the defaults print.
    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(dir, "5.tif", 5));
    // With no preset options, askPrintOptions returns nothing and nothing prints. Passing false
    // skips the question and prints every page with the default options.
    rig.controller.PrintMenuClick(true);
    EXPECT_TRUE(rig.printer.jobs.isEmpty());
    rig.controller.PrintMenuClick(false);
    ASSERT_EQ(rig.printer.jobs.size(), 5);
    // These defaults match the initial values of the print option form.
    EXPECT_EQ(rig.printer.options[0].mode, 1);
    EXPECT_EQ(rig.printer.options[0].width, 5.0);
    EXPECT_EQ(rig.printer.options[0].height, 3.0);
    // A printer failure is shown.
    rig.printer.fail = true;
    // The fake printer's exception reaches the user as one error message rather than escaping
    // PrintMenuClick.
    rig.controller.PrintMenuClick(false);
    ASSERT_EQ(rig.ui.messages().size(), 1);
    EXPECT_EQ(rig.ui.messages()[0].kind, platform::MessageKind::Error);
}

TEST(PagelensPrint, AllModePrintsEachFileAndEnds)
{
    const QString dir = testsupport::freshFolder();
    ControllerRig rig;
    // a.tif gives one job, the missing file gives one error, and the two pages of b.tif give two
    // jobs. One 1000 ms wait is recorded per job, and the window closes at the end.
    rig.controller.Start({"/ALL", drawing(dir, "a.tif", 1), dir + "/missing.tif", drawing(dir, "b.tif", 2)},
                         QString());
    rig.controller.FormActivate();
    EXPECT_EQ(rig.printer.jobs.size(), 3);
    EXPECT_EQ(rig.waits, (QList<int>{1000, 1000, 1000}));
    EXPECT_EQ(rig.ui.messages().size(), 1); // the missing file
    EXPECT_TRUE(rig.view.closed);
}

TEST(PagelensPrint, BatchModeAsksFirst)
{
    for (MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::Cancel}) {
        ControllerRig rig;
        // The switch is given in upper case here. The batch path reaches the batch dialog only
        // after a Yes to the Yes/Cancel question.
        rig.controller.Start({"/P", "C:\\jobs\\batch.ini"}, QString());
        rig.ui.queueAnswer(answer);
        rig.controller.FormActivate();
        ASSERT_EQ(rig.ui.messages().size(), 1);
        EXPECT_EQ(rig.ui.messages()[0].text, "一括印刷を実行します");
        EXPECT_EQ(rig.ui.messages()[0].buttons, platform::MessageButtons::YesCancel);
        EXPECT_EQ(rig.view.batches.size(), answer == MessageAnswer::Yes ? 1 : 0);
        if (answer == MessageAnswer::Yes) {
            EXPECT_EQ(rig.view.batches[0], "C:\\jobs\\batch.ini");
        }
        // BatchDone is set only when the batch dialog was run.
        EXPECT_EQ(rig.controller.BatchDone, answer == MessageAnswer::Yes);
    }
}

TEST(PagelensClipboard, SelectionCopyAsksAndCopiesThePart)
{
    ControllerRig rig;
    rig.controller.OpenImageFile(drawing(testsupport::freshFolder(), "one.tif", 1));
    // The band text gives the top-left corner and the point just past the bottom-right: 3 + 10 =
    // 13 and 4 + 5 = 9. An empty rectangle gives empty text.
    EXPECT_EQ(TPagelensController::BandText(QRect(3, 4, 10, 5)), "(3,4),(13,9)");
    EXPECT_EQ(TPagelensController::BandText(QRect()), "");
    rig.ui.queueAnswer(MessageAnswer::No);
    // No leaves the clipboard empty; Yes copies exactly that part of the picture.
    rig.controller.SelectionFinished(QRect(3, 4, 10, 5));
    EXPECT_FALSE(rig.clipboard.hasImage());
    rig.ui.queueAnswer(MessageAnswer::Yes);
    rig.controller.SelectionFinished(QRect(3, 4, 10, 5));
    EXPECT_EQ(rig.ui.messages().last().text, "選択範囲をクリップボードにコピーしますか?");
    EXPECT_EQ(rig.clipboard.held, rig.controller.Picture.copy(3, 4, 10, 5));
    rig.controller.SelectionFinished(QRect()); // an empty band asks nothing
    // Only the two non-empty bands asked a question.
    EXPECT_EQ(rig.ui.messages().size(), 2);
}
