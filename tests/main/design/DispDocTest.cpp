// The document window behind the seam: a document that no program opens
// shows in a window of its own under its file name, apart from the drawing
// window; it prints, closes, and a file that does not show leaves nothing.
#include "main/design/PdfPane.h"
#include "main/design/UnitDispDoc.h"

#include "platform/ScriptedUserInterface.h"
#include "tests/main/design/DocumentShowRig.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DispDoc, EachDocumentHasAWindowOfItsOwnUnderItsName)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("dispdoc"));
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    docshow::ProgramWindows windows(dir);
    TDocumentWindowHost &host = windows.Documents();
    const QString sheet = docshow::WritePdf(dir + QStringLiteral("/SFA_260315102030_7.pdf"), 2);
    const QString estimate = docshow::WritePdf(dir + QStringLiteral("/BPM26-000042_12.pdf"));

    ASSERT_TRUE(brixo::ShowDocument(sheet, {docshow::NoOpener, &ui}));
    EXPECT_TRUE(windows.ShowOneDocumentOf(dir));
    TfrmDispDoc *first = host.Windows().front();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("SFA_260315102030_7.pdf"));
    EXPECT_EQ(first->PdfView->Document()->pageCount(), 2);
    EXPECT_EQ(first->btnPrint->text(), QStringLiteral("印刷"));
    EXPECT_EQ(first->btnClose->text(), QStringLiteral("閉じる"));

    // The same file again comes to the front in its window; another file
    // gets a window of its own.
    ASSERT_TRUE(host.ShowDocument(sheet));
    EXPECT_EQ(host.Windows(), QList<TfrmDispDoc *>{first});
    ASSERT_TRUE(host.ShowDocument(estimate));
    ASSERT_EQ(host.Windows().size(), 2);
    EXPECT_EQ(host.Windows()[1]->windowTitle(), QStringLiteral("BPM26-000042_12.pdf"));

    QTest::mouseClick(first->btnClose, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(host.Windows().size(), 1);
    EXPECT_EQ(host.Windows()[0]->windowTitle(), QStringLiteral("BPM26-000042_12.pdf"));
    EXPECT_TRUE(ui.messages().isEmpty());

    // A file that does not show leaves no window, and the user is told.
    const QString broken = dir + QStringLiteral("/broken.pdf");
    testsupport::writeFile(broken, "%PDF-1.4\nnot a document\n");
    EXPECT_FALSE(brixo::ShowDocument(broken, {docshow::NoOpener, &ui}));
    EXPECT_EQ(host.Windows().size(), 1);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, docshow::NotShownText(broken));
}

// 印刷 prints the document's pages through the print dialog.
TEST(DispDoc, PrintingSendsEveryPageToThePrinter)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("dispdoc-print"));
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    TDocumentWindowHost host;
    ASSERT_TRUE(host.ShowDocument(docshow::WritePdf(dir + QStringLiteral("/BPM26-000042_12.pdf"), 3)));
    const QString output = dir + QStringLiteral("/printed.pdf");
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        ASSERT_NE(print, nullptr);
        // The dialog hands its choice to the printer as it closes: printing
        // to a file is chosen after.
        dialog.accept();
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(output);
        print->printer()->setResolution(150);
    });
    QTest::mouseClick(host.Windows().front()->btnPrint, Qt::LeftButton);
    EXPECT_TRUE(ui.messages().isEmpty());
    QPdfDocument printed;
    ASSERT_EQ(printed.load(output), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 3);
}

} // namespace
