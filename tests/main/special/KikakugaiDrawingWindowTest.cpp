// A drawing shown from the request dialog while the dialog waits, modal as
// the program runs it: the drawing window takes the user's clicks (scroll,
// print, close), sent through the window system as a user's are.
#include "main/design/UnitDispDraw.h"
#include "main/special/UnitKikakugaiInput.h"
#include "platform/IniFile.h"
#include "tests/main/design/DocumentShowRig.h"
#include "tests/main/special/KikakugaiInputFixture.h"

#include <QApplication>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace kikakugaitest {
namespace {

// The input fixture's context with UseAssociatedPdfProgram answering false, so the drawing goes to
// the program's own drawing window, which host.Window() then returns.
class KikakugaiDrawingWindow : public InputFixture {
protected:
    TKikakugaiInputContext context() override
    {
        TKikakugaiInputContext c = InputFixture::context();
        c.UseAssociatedPdfProgram = [] { return false; };
        return c;
    }
};

// A click at the widget's point, through its top-level window.
void clickThroughWindow(QWidget *widget, const QPoint &at)
{
    QWidget *top = widget->window();
    // The click goes to the native window at the widget's point mapped into its top-level widget.
    // It therefore passes through the window system and the modal dialog's blocking as a user's
    // click would. processEvents lets the work it starts finish.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    QApplication::processEvents();
}

TEST_F(KikakugaiDrawingWindow, TheDrawingTakesInputWhileTheDialogWaits)
{
    // The drawing window's print dialog asks the program's user interface.
    const platform::ScopedUserInterface scope(ui);
    // A three-page PDF at the fixture's pdf path, which the drawing window must later show and
    // print whole.
    docshow::WritePdf(pdf, 3);
    platform::IniFile ini(root + QStringLiteral("/BrixoW.ini"), platform::IniFile::Mode::WriteThrough);
    TDrawingWindowHost host({}, &ini);
    // The host serves as the program-wide drawing window until it is reset to nullptr after exec,
    // so the form's draw button opens the window through it.
    brixo::SetDrawingWindow(&host);
    request.Clear();
    request.CATALOGCODE = QStringLiteral("SFA-S45C-D20-L1500");
    request.SINANM = QStringLiteral("シャフト");
    TfrmKikakugaiInput form(nullptr, context());
    TKikakugaiDialogCall call;
    call.Mode = TKikakugaiDialogMode::NewRequest;
    call.Customer = &customer;
    call.Request = &request;
    call.Part = &part;
    call.List = &list;
    form.Open(call);

    const QString printed = root + QStringLiteral("/printed.pdf");
    bool waited = false;
    // The timer fires only after exec has entered the dialog's modal loop, so everything inside
    // runs while the dialog waits.
    QTimer::singleShot(0, &form, [&] {
        // The inner lambda lets a failed ASSERT return from it alone; form.reject() below still
        // runs, so exec ends even after a failure.
        [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &form);
            QPushButton *draw = nullptr;
            // The button is found by its text; if several match, the last one wins.
            for (QPushButton *b : form.findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("特注\n図面表示"))
                    draw = b;
            ASSERT_NE(draw, nullptr);
            QTest::mouseClick(draw, Qt::LeftButton);
            TfrmDispDraw *w = host.Window();
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->Document()->pageCount(), 3);
            // At 600x400 three pages are taller than the view, so the vertical scroll bar gets a
            // maximum above zero.
            w->resize(600, 400);
            QApplication::processEvents();
            waited = true;

            QScrollBar *bar = w->findChild<QPdfView *>()->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0);
            // A click in the lower eighth of the bar, below the handle at the top, pages the view
            // down.
            clickThroughWindow(bar, QPoint(bar->width() / 2, bar->height() * 7 / 8));
            EXPECT_GT(bar->value(), 0) << "the drawing does not scroll";

            // The script accepts the print dialog and sends its printer to a PDF file at 100 dpi,
            // so printing writes printed.pdf instead of reaching a device.
            ui.queueDialogAnswer([&](QDialog &dialog) {
                dialog.accept();
                QPrinter *printer = qobject_cast<QPrintDialog *>(&dialog)->printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(printed);
                printer->setResolution(100);
            });
            clickThroughWindow(w->btnPrint, w->btnPrint->rect().center());
            QPdfDocument copy;
            EXPECT_EQ(copy.load(printed), QPdfDocument::Error::None) << "the drawing does not print";
            EXPECT_EQ(copy.pageCount(), 3);

            // The close button is clicked the same way, after which the host must report no open
            // window.
            clickThroughWindow(w->btnClose, w->btnClose->rect().center());
            EXPECT_FALSE(host.IsOpen()) << "the drawing window does not close";
        }();
        form.reject();
    });
    // exec blocks until the timer's callback rejects the form.
    form.exec();
    brixo::SetDrawingWindow(nullptr);
    // waited shows that the callback reached the drawing window instead of stopping at an earlier
    // assertion.
    EXPECT_TRUE(waited);
    // The dialog's own work went on as before.
    EXPECT_EQ(drawing.prints.size(), 1u);
}

} // namespace
} // namespace kikakugaitest
