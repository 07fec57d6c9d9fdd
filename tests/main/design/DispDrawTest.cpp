// The drawing window: which view an address goes to, what printing does, its
// place, printing a PDF, and the seam through which every screen's drawing
// reaches it (or the associated program).
#include "main/design/UnitDispDraw.h"

#include "main/design/PdfPane.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/web/WebProfile.h"
#include "tests/support/TestHttpServer.h"
#include "tests/main/design/DocumentShowRig.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QThread>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// A scripted view that logs each call the controller makes as one line of text in calls, so that
// tests compare the exact order of view steps; loading, loads and onTop set what the controller
// reads back.
class DrawFakeView : public TDispDrawView {
public:
    QStringList calls;
    bool loading = false;
    // What ShowPdf returns: setting it false makes the controller treat the PDF as not loaded and
    // put up an error message.
    bool loads = true;
    bool onTop = false;

    void SetCodeLabel(const QString &code) override { calls << "code " + code; }
    bool Loading() const override { return loading; }
    bool ShowPdf(const QString &path) override
    {
        calls << "pdf " + path;
        return loads;
    }
    void ShowPage(const QString &url) override { calls << "page " + url; }
    void ShowNothing() override { calls << QStringLiteral("nothing"); }
    bool StayOnTop() const override { return onTop; }
    // onTop is updated before the log line, so a later StayOnTop() read agrees with the last
    // switch.
    void SetStayOnTop(bool on) override
    {
        onTop = on;
        calls << (on ? QStringLiteral("top") : QStringLiteral("normal"));
    }
    void PrintPdf() override { calls << QStringLiteral("print pdf"); }
    void PrintPreviewPage() override { calls << QStringLiteral("preview"); }
};

// Each test gets a fresh controller wired to the fake view and to a context whose hooks record
// into this fixture, so one list holds waits and view calls in order and asked counts viewer
// questions.
class DispDraw : public ::testing::Test {
protected:
    DispDraw()
    {
        TDispDrawContext ctx;
        ctx.Ui = &ui;
        // Wait only logs into the same list as the view's calls, so a pause shows up as "wait N"
        // in its place among them, and the tests never actually sleep.
        ctx.Wait = [this](int ms) { view.calls << QStringLiteral("wait %1").arg(ms); };
        ctx.AskPdfViewer = [this] { ++asked; };
        c = std::make_unique<TDispDrawController>(ctx, view);
    }

    platform::ScriptedUserInterface ui;
    // With the scope in place, messages from the controller land in ui.messages(), as the tests
    // below check.
    platform::ScopedUserInterface scope{ui};
    DrawFakeView view;
    int asked = 0;
    // c is declared after ui and view, so it is destroyed before the objects it was built with.
    std::unique_ptr<TDispDrawController> c;
};

// Only an address whose text ends in .pdf, in any letter case, counts as a PDF: a query after it,
// a longer extension or the bare word "pdf" go to the page view.
TEST(DispDrawAddress, ThePdfViewTakesAddressesEndingInPdfInAnyCase)
{
    const struct {
        const char *url;
        bool pdf;
    } rows[] = {
        {"/tmp/QEX_A.pdf", true},         {"/tmp/QEX_A.PDF", true}, {"file:///tmp/a.Pdf", true},
        {"http://h/a.pdf?x=1", false},    {"/tmp/a.pdfx", false},   {"pdf", false},
        {"http://h/drawing.html", false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(TDispDrawController::IsPdfAddress(QString::fromLatin1(r.url)), r.pdf) << r.url;
}

TEST_F(DispDraw, ShowingGoesToItsViewAndWaitsForAPageStillLoading)
{
    c->ShowDrawing(QStringLiteral("/tmp/QEX_A.PDF"));
    c->ShowDrawing(QStringLiteral("http://h/a.html"));
    EXPECT_EQ(view.calls, (QStringList{"pdf /tmp/QEX_A.PDF", "page http://h/a.html"}));

    view.calls.clear();
    // While the view is still loading, a new address is dropped altogether: no view call, and
    // LastUrl keeps the page shown before.
    view.loading = true;
    c->ShowDrawing(QStringLiteral("/tmp/QEX_B.pdf"));
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(c->LastUrl, QStringLiteral("http://h/a.html"));

    // A PDF that does not load is told.
    view.loading = false;
    view.loads = false;
    c->ShowDrawing(QStringLiteral("/tmp/broken.pdf"));
    // Exactly one error message, whose text ends with the path that failed.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(ui.messages()[0].text.endsWith(QStringLiteral("/tmp/broken.pdf")));
}

TEST_F(DispDraw, PrintingDropsStayOnTopFirstAndFollowsTheAddress)
{
    // Each row sets LastUrl and the stay-on-top state, then checks the calls made by one print
    // click: a PDF prints directly, a page goes to preview, and a window on top first drops to
    // normal and waits 1000 ms.
    const struct {
        const char *name;
        const char *url;
        bool onTop;
        QStringList calls;
    } rows[] = {
        {"pdf", "/tmp/a.PDF", false, {"print pdf"}},
        {"page", "http://h/a.html", false, {"preview"}},
        {"pdf on top", "/tmp/a.pdf", true, {"normal", "wait 1000", "print pdf"}},
    };
    // The same controller serves every row, so LastUrl, onTop and the call log are reset at the
    // start of each.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        c->LastUrl = QString::fromLatin1(r.url);
        view.onTop = r.onTop;
        view.calls.clear();
        c->btnPrintClick();
        EXPECT_EQ(view.calls, r.calls);
    }
    // The stay-on-top switch shows the drawing again; the display method is
    // the data module's question.
    c->LastUrl = QStringLiteral("/tmp/a.pdf");
    view.calls.clear();
    // Switching on stay-on-top logs "top", waits 500 ms, then shows LastUrl again through the PDF
    // view.
    c->cbxStayTopClick(true);
    EXPECT_EQ(view.calls, (QStringList{"top", "wait 500", "pdf /tmp/a.pdf"}));
    c->lbChageDispClick();
    EXPECT_EQ(asked, 1);
    view.calls.clear();
    // Blank clears the code label with an empty code, shows nothing and empties LastUrl.
    c->Blank();
    EXPECT_EQ(view.calls, (QStringList{"code ", "nothing"}));
    EXPECT_TRUE(c->LastUrl.isEmpty());
}

// A drawing printed to a PDF file keeps every page.
TEST(DispDrawPrint, APdfPrintedToAFileKeepsItsPages)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("dispdraw"));
    QPdfDocument source;
    ASSERT_EQ(source.load(docshow::WritePdf(dir + QStringLiteral("/drawing.pdf"), 3)), QPdfDocument::Error::None);
    // Screen resolution keeps the output small; only the page count is checked.
    QPrinter printer(QPrinter::ScreenResolution); // the pages count, not their detail
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + QStringLiteral("/printed.pdf"));
    // PrintPdfDocument returns the number of pages it sent, here all 3 of the source.
    EXPECT_EQ(PrintPdfDocument(source, printer), 3);
    QPdfDocument printed;
    ASSERT_EQ(printed.load(dir + QStringLiteral("/printed.pdf")), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 3);
}

// The window keeps its place: maximised only as such, else all five keys.
TEST(DispDrawPlace, TheWindowKeepsItsPlaceInItsSection)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("dispdrawplace"));
    // Each of the two runs writes its own ini file, so one run's keys cannot show up in the
    // other's text.
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        const QString path = dir + (maximised ? QStringLiteral("/max.ini") : QStringLiteral("/normal.ini"));
        platform::IniFile ini(path, platform::IniFile::Mode::WriteThrough);
        auto *w = new TfrmDispDraw(false, {}, &ini);
        // The QPointer turns null once the window is deleted, which is how the test proves that
        // closing frees it.
        QPointer<TfrmDispDraw> alive(w);
        w->show();
        if (maximised)
            w->showMaximized();
        else
            w->setGeometry(30, 40, 500, 300);
        // Events are processed so that the maximise or the new geometry takes effect before the
        // close stores the place.
        QApplication::processEvents();
        w->close();
        QApplication::processEvents();
        // Deferred deletes are flushed here so a deleteLater from the close runs before alive is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << "closing frees the window";
        const QString text = QString::fromUtf8(testsupport::readFile(path));
        EXPECT_TRUE(text.contains(QStringLiteral("[frmDispDraw]"))) << text.toStdString();
        EXPECT_TRUE(text.contains(maximised ? QStringLiteral("MaxMized=1") : QStringLiteral("MaxMized=0")))
            << text.toStdString();
        // Width= is written only for a normal window; a maximised one stores its flag alone.
        EXPECT_EQ(text.contains(QStringLiteral("Width=")), !maximised) << text.toStdString();
    }
}

// What the user sees: the drawing on the page, not a blank sheet, when it
// shows and when the window shows the next one.
TEST(DispDrawPaint, TheDrawingIsPaintedWhenItShows)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("dispdrawpaint"));
    const QString pdf = dir + QStringLiteral("/QEX_1.pdf");
    {
        // The writer and painter live in their own block, so the PDF is finished on disk before
        // the window loads it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A3));
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&writer);
        // One quarter of the page is black, so a painted drawing gives a clearly dark share while
        // a blank sheet gives about none.
        painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 2), Qt::black);
    }
    platform::IniFile ini(dir + QStringLiteral("/BrixoW.ini"), platform::IniFile::Mode::WriteThrough);
    TDrawingWindowHost host({}, &ini);
    // darkShare grabs the PdfView child and returns the fraction of its pixels with gray below 64;
    // for example 30000 dark pixels out of 200000 gives 0.15, which passes the 0.1 bar.
    const auto darkShare = [&] {
        QWidget *view = host.Window()->findChild<QWidget *>(QStringLiteral("PdfView"));
        const QImage image = view->grab().toImage();
        qint64 dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
        return double(dark) / double(image.width() * image.height());
    };
    // The second round shows the same file into the window already open, which checks that a
    // repeat is painted too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(host.ShowDrawing(pdf, QStringLiteral("SFA-S45C-D20")));
        // Twenty rounds of events with 10 ms sleeps give rendering about 200 ms to reach the
        // screen.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_GT(darkShare(), 0.1);
    }
}

// Every screen's drawing goes through the seam: by the switch to the
// associated program, else into the one window with its code and file;
// blank and close follow.
TEST(DispDrawSeam, TheSwitchChoosesTheProgramOrTheOneWindow)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("dispdrawseam"));
    const QString pdf = docshow::WritePdf(dir + QStringLiteral("/QEX_1.pdf"), 2);
    platform::IniFile ini(dir + QStringLiteral("/BrixoW.ini"), platform::IniFile::Mode::WriteThrough);
    TDrawingWindowHost host({}, &ini);
    // The host is registered for the brixo seam functions and unregistered at the end, so later
    // tests do not reach a freed host.
    brixo::SetDrawingWindow(&host);
    bool associated = true;
    QStringList opened;
    brixo::TDrawingShow how;
    how.OpenDocument = [&](const QString &file) {
        opened << file;
        return platform::StartResult{true, QString()};
    };
    how.UseAssociatedProgram = [&] { return associated; };

    // With the switch on, the file goes only to OpenDocument and no drawing window opens.
    EXPECT_TRUE(brixo::ShowDrawingPdf(pdf, QStringLiteral("SFA-S45C-D20"), how).started);
    EXPECT_EQ(opened, QStringList{pdf});
    EXPECT_FALSE(brixo::DrawingWindowOpen());

    associated = false;
    // With the switch off, neither call reaches OpenDocument; both go into one window, and the
    // second code replaces the first.
    EXPECT_TRUE(brixo::ShowDrawingPdf(pdf, QStringLiteral("SFA-S45C-D20"), how).started);
    EXPECT_TRUE(brixo::ShowDrawingPdf(pdf, QStringLiteral("SFA-S45C-D30"), how).started);
    EXPECT_EQ(opened.size(), 1);
    ASSERT_TRUE(brixo::DrawingWindowOpen());
    TfrmDispDraw *w = host.Window();
    EXPECT_EQ(w->Controller().Sinacd, QStringLiteral("SFA-S45C-D30"));
    EXPECT_EQ(w->Document()->pageCount(), 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("確認用設計図面"));
    // Counting top-level drawing windows shows the two calls reused one window rather than opening
    // a second.
    int windows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += qobject_cast<TfrmDispDraw *>(top) ? 1 : 0;
    EXPECT_EQ(windows, 1);

    // Blanking empties the document and the code but leaves the window open.
    brixo::BlankDrawingWindow();
    EXPECT_EQ(w->Document()->pageCount(), 0);
    EXPECT_TRUE(w->Controller().Sinacd.isEmpty());
    brixo::CloseDrawingWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(brixo::DrawingWindowOpen());
    EXPECT_EQ(host.Window(), nullptr);
    brixo::SetDrawingWindow(nullptr);
}

// A page the window shows is on the program's profile, so that it is told
// the program's language as every other page.
TEST(DispDrawPage, APageIsToldTheProgramsLanguage)
{
    std::atomic<bool> told{false};
    testsupport::TestHttpServer server;
    // The handler runs on the server's thread, hence the atomic; it records whether
    // Accept-Language is exactly "ja".
    server.routes().Get("/", [&](const httplib::Request &request, httplib::Response &response) {
        told = request.get_header_value("Accept-Language") == "ja";
        response.set_content("<html><body>図面</body></html>", "text/html; charset=utf-8");
    });
    // The engine keeps idle connections open: the server's end waits for none.
    server.routes().set_keep_alive_max_count(1);
    // A read timeout of 0 s plus 100000 µs, that is 100 ms.
    server.routes().set_read_timeout(0, 100000);
    server.start();
    TfrmDispDraw w;
    w.ShowPage(QString::fromStdString(server.url("/")));
    // The wait needs both: the page finished loading and a request that carried Japanese.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w.Loading() && told; })) << "no request told Japanese";
    auto *view = w.findChild<QWebEngineView *>(QStringLiteral("WebBrowser"));
    ASSERT_NE(view, nullptr);
    // The view's page must use the same profile object the application hands out, not a profile of
    // its own.
    EXPECT_EQ(view->page()->profile(), ApplicationWebProfile());
}

} // namespace
