// The viewer road: 特注図面表示 on a request whose drawing is a TIFF starts
// Pagelens on the downloaded drawing; the road runs Pagelens' window with
// the arguments it was started with, turns the drawing, saves it and prints
// it with the printer set to PDF.
#include "main/special/UnitKikakugaiList.h"
#include "pagelens/ImageDoc.h"
#include "pagelens/MainForm.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTransform>

namespace roads {
namespace {

// The seeded answered request whose drawing is a TIFF.
const QString kTiffRequest = QStringLiteral("ER26010005");

class ViewerRoad : public RoadFixture {};

TEST_F(ViewerRoad, TheSpecialDrawingIsTurnedSavedAndPrintedInPagelens)
{
    TfrmKikakugaiList *list = nullptr;
    Started start;
    std::unique_ptr<TfrmMain> viewer;
    int pages = 0;
    walk({
        {"見積・発注 → 規格外品の見積依頼 with the login",
         [&] {
             toolbarItem("tbtnOrder", QStringLiteral("規格外品の見積依頼"), {loginDialogAnswer()});
             ASSERT_TRUE(list = activeTab<TfrmKikakugaiList>()) << messagesText().toStdString();
         }},
        {"the request with the TIFF drawing, 特注図面表示",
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
             pages = TImageDoc::Open(start.arguments[0]).pageCount();
             ASSERT_GT(pages, 0);
         }},
        {"Pagelens with those arguments",
         [&] {
             TfrmMainOptions options;
             options.settingsFolder = folder + QStringLiteral("/pagelens");
             options.args = start.arguments;
             viewer = std::make_unique<TfrmMain>(options);
             viewer->show();
             ASSERT_TRUE(testsupport::waitUntilExposed(viewer.get()));
             ASSERT_TRUE(testsupport::waitUntil([&] { return viewer->SaveBtn->isEnabled(); }))
                 << messagesText().toStdString();
         }},
        {"+90, 上書き保存",
         [&] {
             const QByteArray before = testsupport::readFile(start.arguments[0]);
             // What the user sees before the turn.
             const QImage shown = viewer->controller().Picture.convertToFormat(QImage::Format_RGB32);
             QTest::mouseClick(viewer->findChild<QToolButton *>(QStringLiteral("spbp90")), Qt::LeftButton);
             // 保存 writes over the file it opened, asking nothing.
             QTest::mouseClick(viewer->SaveBtn, Qt::LeftButton);
             EXPECT_NE(testsupport::readFile(start.arguments[0]), before) << messagesText().toStdString();
             const TImageDoc saved = TImageDoc::Open(start.arguments[0]);
             EXPECT_EQ(saved.pageCount(), pages);
             // The page as it was shown, turned a quarter clockwise.
             EXPECT_TRUE(saved.loadPage(1).convertToFormat(QImage::Format_RGB32) ==
                         shown.transformed(QTransform().rotate(90)))
                 << "the saved page is not the shown one turned by +90";
         }},
        {"印刷 with the printer set to PDF",
         [&] {
             const QString pdf = folder + QStringLiteral("/drawing.pdf");
             viewer->printer().setOutputFormat(QPrinter::PdfFormat);
             viewer->printer().setOutputFileName(pdf);
             viewer->controller().PrintMenuClick(false);
             EXPECT_EQ(testsupport::pdfPageCount(pdf), pages) << messagesText().toStdString();
         }},
    });
}

} // namespace
} // namespace roads
