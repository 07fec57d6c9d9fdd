// The window's printer port on Qt's printers: a job that cannot start says
// why, and the port goes on with a printer of the same settings that takes
// new settings and prints.
#include "pagelens/QtPorts.h"
#include "shared/text/BrixoError.h"
#include "tests/pagelens/PagelensFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>


namespace {

TEST(PagelensPrintPort, AFailedJobSaysWhyAndLeavesAPrinterThatPrintsNext)
{
    const QString dir = testsupport::freshFolder("printport");
    const struct {
        const char *name;
        QString file; // none: print to a PDF without a file, as Qt does without printers
        QString said;
    } rows[] = {
        {"no printer set up", QString(),
         "印刷を開始できません：プリンターが設定されていません。「印刷設定」でプリンターか「PDF ファイルに出力」を選んで"
         "ください。"},
        {"the output folder is gone", dir + "/gone/out.pdf",
         "印刷を開始できません：" + dir + "/gone/out.pdf\r\n出力先のフォルダーがありません：" + dir + "/gone"},
        {"the output is a folder", dir, "印刷を開始できません：" + dir + "\r\n出力先のファイルに書き込めません。"},
    };
    const QImage picture = fixtures::bilevelPage(400, 300, 1);
    int n = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        TQtPrintPort port;
        port.printer().setOutputFormat(QPrinter::PdfFormat);
        if (!r.file.isEmpty())
            port.printer().setOutputFileName(r.file);
        port.printer().setPageOrientation(QPageLayout::Landscape);
        QString said;
        try {
            port.printPicture(picture, TPrintOptions());
        } catch (const TBrixoError &e) {
            said = e.message();
        }
        EXPECT_EQ(said, r.said);
        // What was chosen stays, on a printer that is not stuck in the job.
        QPrinter &next = port.printer();
        EXPECT_NE(next.printerState(), QPrinter::Active);
        EXPECT_EQ(next.outputFileName(), r.file);
        EXPECT_EQ(next.pageLayout().orientation(), QPageLayout::Landscape);
        const QString pdf = dir + QStringLiteral("/next%1.pdf").arg(++n);
        next.setOutputFileName(pdf);
        EXPECT_NO_THROW(port.printPicture(picture, TPrintOptions()));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }
}

} // namespace
