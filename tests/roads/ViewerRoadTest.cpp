// The viewer road: 特注図面表示 on a request whose drawing is a TIFF of
// three pages starts Pagelens on the downloaded drawing; the road runs
// Pagelens' window with the arguments it was started with, pages through
// the drawing, turns its first page, saves it under a new name and prints
// it with the printer set to PDF. Every page is read where the user gets
// it: in the window, in the saved file, in the printed jobs.
#include "main/special/UnitKikakugaiList.h"
#include "pagelens/ImageDoc.h"
#include "pagelens/ImageView.h"
#include "pagelens/MainForm.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTransform>

namespace roads {
namespace {

// The seeded answered request whose drawing is a TIFF.
const QString kTiffRequest = QStringLiteral("ER26010005");
const QString kTiffNumber = QStringLiteral("2601-0005");
const int kTiffPages = 3;

// Each print job into a PDF file of its own, on the printer the window
// would use, so that every printed page can be read.
class PdfJobs : public TPrintPort {
public:
    explicit PdfJobs(QString folder) : folder_(std::move(folder)) {}
    void printPicture(const QImage &picture, const TPrintOptions &options) override
    {
        const QString file = folder_ + QStringLiteral("/job%1.pdf").arg(files.size() + 1);
        port_.printer().setOutputFormat(QPrinter::PdfFormat);
        port_.printer().setOutputFileName(file);
        port_.printPicture(picture, options);
        files << file;
    }
    QStringList files;

private:
    QString folder_;
    TQtPrintPort port_;
};

class ViewerRoad : public RoadFixture {
protected:
    // Two pictures alike pixel for pixel, whatever their formats.
    static bool samePicture(const QImage &a, const QImage &b)
    {
        return a.size() == b.size() &&
               a.convertToFormat(QImage::Format_Grayscale8) == b.convertToFormat(QImage::Format_Grayscale8);
    }
    // What the window shows: its page field, the page count beside it, the
    // size labels, and whether the image box holds the picture.
    static QStringList pageShown(TfrmMain &viewer, const QImage &expected)
    {
        return {viewer.PageEdit->text(), viewer.lbALLPage->text(), viewer.XLbl->text(), viewer.YLbl->text(),
                samePicture(viewer.ImageScrollBox->picture(), expected) ? u"the page"_qs : u"another picture"_qs};
    }
    static QStringList expectedShown(int page, const QImage &expected)
    {
        return {QString::number(page), QStringLiteral("/%1").arg(kTiffPages),
                QStringLiteral("X: %1").arg(expected.width()), QStringLiteral("Y: %1").arg(expected.height()),
                u"the page"_qs};
    }
};

TEST_F(ViewerRoad, EveryPageOfTheSpecialDrawingIsShownSavedAndPrintedInPagelens)
{
    TfrmKikakugaiList *list = nullptr;
    Started start;
    std::unique_ptr<TfrmMain> viewer;
    QList<QImage> source; // the drawing's pages as the maker stored them
    const QTransform quarter = QTransform().rotate(90);
    const QString turned = folder + QStringLiteral("/turned.tif");
    walk({
        {"見積・発注 → 規格外品の見積依頼 with the login",
         [&] {
             toolbarItem("tbtnOrder", QStringLiteral("規格外品の見積依頼"), {loginDialogAnswer()});
             ASSERT_TRUE(list = activeTab<TfrmKikakugaiList>()) << messagesText().toStdString();
         }},
        {"the request with the TIFF drawing, 特注図面表示: the drawing downloaded whole",
         [&] {
             auto *requests = list->findChild<QTableView *>(QStringLiteral("lvERList"));
             ASSERT_TRUE(requests);
             int row = -1;
             ASSERT_TRUE(testsupport::waitUntil([&] { return (row = partRow(*requests, kTiffRequest)) >= 0; }))
                 << listText(*requests).toStdString();
             const QRect rect = requests->visualRect(requests->model()->index(row, 1));
             QTest::mouseClick(requests->viewport(), Qt::LeftButton, {}, rect.center());
             clickButton(*list, QStringLiteral("特注図面表示"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !startedPrograms().isEmpty(); }))
                 << messagesText().toStdString();
             start = startedPrograms().first();
             EXPECT_EQ(start.program, QStringLiteral("Pagelens"));
             ASSERT_EQ(start.arguments.size(), 2);
             EXPECT_TRUE(start.arguments[0].endsWith(u".tif"_qs)) << start.arguments[0].toStdString();
             EXPECT_EQ(start.arguments[1], QStringLiteral("/YOKO"));
             ASSERT_TRUE(QFileInfo(start.arguments[0]).isFile());
             const QString stored =
                 standIn->makerSideQuery("SELECT hex(DRAWDATA) FROM BRIXO_ER_DETAIL WHERE UKE_NO = ?1 AND DELFLG = '0'",
                                         {kTiffNumber.toStdString()})
                     .value(0)
                     .value(0);
             EXPECT_EQ(QString::fromLatin1(testsupport::readFile(start.arguments[0]).toHex().toUpper()), stored);
             const TImageDoc drawing = TImageDoc::Open(start.arguments[0]);
             ASSERT_EQ(drawing.pageCount(), kTiffPages);
             for (int n = 1; n <= kTiffPages; ++n)
                 source << drawing.loadPage(n);
             // The seed's pages are told apart by their sizes.
             EXPECT_NE(source[0].size(), source[1].size());
             EXPECT_NE(source[1].size(), source[2].size());
         }},
        {"Pagelens with those arguments: page 1 turned for the landscape view",
         [&] {
             TfrmMainOptions options;
             options.settingsFolder = folder + QStringLiteral("/pagelens");
             options.args = start.arguments;
             viewer = std::make_unique<TfrmMain>(options);
             viewer->show();
             ASSERT_TRUE(testsupport::waitUntilExposed(viewer.get()));
             ASSERT_TRUE(testsupport::waitUntil([&] { return viewer->SaveBtn->isEnabled(); }))
                 << messagesText().toStdString();
             EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Pagelens -  ") + start.arguments[0]);
             const QImage page1 = source[0].transformed(quarter);
             EXPECT_EQ(pageShown(*viewer, page1), expectedShown(1, page1));
         }},
        {"the page field up, page by page, round to page 1",
         [&] {
             for (int n : {2, 3, 1}) {
                 QTest::keyClick(viewer->PageEdit, Qt::Key_Up);
                 EXPECT_EQ(pageShown(*viewer, source[n - 1]), expectedShown(n, source[n - 1])) << "page " << n;
             }
         }},
        {"+90, 保存 under a new name: every page written, the turned one as shown",
         [&] {
             QTest::mouseClick(viewer->findChild<QToolButton *>(QStringLiteral("spbp90")), Qt::LeftButton);
             const QImage page1 = source[0].transformed(quarter);
             EXPECT_EQ(pageShown(*viewer, page1), expectedShown(1, page1));
             const QByteArray before = testsupport::readFile(start.arguments[0]);
             // A drawing of several pages has no file to write over: 保存
             // asks for a name.
             ui.queueDialogAnswer(fileDialogAnswer(turned));
             QTest::mouseClick(viewer->SaveBtn, Qt::LeftButton);
             ASSERT_TRUE(QFileInfo(turned).isFile()) << messagesText().toStdString() << dialogsText().toStdString();
             EXPECT_EQ(testsupport::readFile(start.arguments[0]), before);
             EXPECT_EQ(viewer->windowTitle(), turned);
             const TImageDoc saved = TImageDoc::Open(turned);
             ASSERT_EQ(saved.pageCount(), kTiffPages);
             const QList<QImage> expected{page1, source[1], source[2]};
             for (int n = 1; n <= kTiffPages; ++n) {
                 const QImage page = saved.loadPage(n);
                 EXPECT_EQ(PixelFormatOf(page), TPixelFormat::BlackWhite) << "page " << n;
                 EXPECT_TRUE(samePicture(page, expected[n - 1])) << "saved page " << n;
             }
             EXPECT_EQ(pageShown(*viewer, page1), expectedShown(1, page1));
         }},
        {"印刷, 全ページ with the printer set to PDF: one job a page",
         [&] {
             PdfJobs jobs(folder);
             viewer->setPrintPort(&jobs);
             ui.queueDialogAnswer([](QDialog &options) {
                 EXPECT_EQ(options.windowTitle(), QStringLiteral("印刷設定"));
                 auto *ok = options.findChild<QPushButton *>(QStringLiteral("btnOK"));
                 ASSERT_TRUE(ok);
                 ok->click();
             });
             QTest::mouseClick(viewer->PrintBtn, Qt::LeftButton);
             viewer->setPrintPort(nullptr);
             ASSERT_EQ(jobs.files.size(), kTiffPages) << messagesText().toStdString();
             const QList<QImage> expected{source[0].transformed(quarter), source[1], source[2]};
             for (int n = 1; n <= kTiffPages; ++n) {
                 const QString job = jobs.files[n - 1];
                 EXPECT_EQ(testsupport::pdfPageCount(job), 1) << job.toStdString();
                 const QList<QImage> images = testsupport::pdfImages(job);
                 ASSERT_EQ(images.size(), 1) << job.toStdString();
                 EXPECT_TRUE(samePicture(images[0], expected[n - 1]))
                     << "printed page " << n << ": " << images[0].width() << "x" << images[0].height();
             }
             // The window still shows page 1 as turned.
             EXPECT_EQ(pageShown(*viewer, expected[0]), expectedShown(1, expected[0]));
         }},
    });
    EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

} // namespace
} // namespace roads
