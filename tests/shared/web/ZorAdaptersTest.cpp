#include "shared/web/WebProfile.h"
#include "shared/web/WebWindow.h"
#include "shared/web/ZorBrowserHost.h"
#include "shared/widgets/ZorLogMemo.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

TZorDBManContext noServer()
{
    return {};
}

// A page whose answer is held until the test releases it: the small
// browser's page still on its way, as on a busy machine.
class HeldPage : public QObject {
public:
    HeldPage()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                held_ << socket;
                if (released_)
                    answer(socket);
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/control").arg(server_.serverPort())); }
    void release()
    {
        released_ = true;
        for (QTcpSocket *socket : std::as_const(held_))
            answer(socket);
    }

private:
    static void answer(QTcpSocket *socket)
    {
        const QByteArray body = "<p>control</p>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    QTcpServer server_;
    QList<QTcpSocket *> held_;
    bool released_ = false;
};

TEST(ZorAdapters, TheLogMemoIsClearedAboveItsLimit)
{
    QPlainTextEdit memo;
    TZorLogMemo log(&memo);
    TZorDBMan man(noServer());
    man.LogMemo = &log;
    for (int i = 0; i <= TZorDBMan::kMaxLogLines; ++i)
        man.WriteLog(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(memo.document()->blockCount(), TZorDBMan::kMaxLogLines + 1);
    man.WriteLog(QStringLiteral("after"));
    EXPECT_EQ(memo.document()->blockCount(), 1);
    EXPECT_TRUE(memo.toPlainText().endsWith(QStringLiteral("]after"))) << memo.toPlainText().toStdString();
}

TEST(ZorAdapters, ALoadedPageTellsTheManagerItsResult)
{
    struct Case {
        const char *html;
        int result;
    };
    for (const Case &c : {Case{"<p>OK DONE</p>", 1}, Case{"<p>NG</p>", -1}, Case{"<p>nothing</p>", 0}}) {
        TBrixoWebPage page;
        TZorBrowserHost host(&page);
        TZorDBMan man(noServer());
        man.BindBrowser(&host);
        int answers = 0;
        // The manager's handler runs first; count the calls after it.
        host.setLoadedHandler([&man, &answers](const QString &text) {
            man.BrowserDocumentComplete(text);
            ++answers;
        });
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.setHtml(QString::fromUtf8(c.html));
        ASSERT_TRUE(loaded.wait(30000)) << c.html;
        EXPECT_TRUE(testsupport::waitUntil([&] { return answers > 0; }, 30000)) << c.html;
        EXPECT_EQ(answers, 1) << c.html;
        EXPECT_EQ(man.BrowserResult, c.result) << c.html;
    }
}

// The order page's window: none before the small browser holds a page, then
// one window of the name, reused for the next address.
TEST(ZorAdapters, TheOrderWindowOpensOnceThePageHasLoaded)
{
    const auto orderWindows = [] {
        QList<TBrixoWebWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TBrixoWebWindow *>(w); window && window->objectName() == "BrixoOrder")
                found << window;
        return found;
    };
    TBrixoWebPage page;
    TZorBrowserHost host(&page);
    TZorDBMan man(noServer());
    man.BindBrowser(&host);
    EXPECT_FALSE(man.OpenOrderWindow("data:text/html,<title>one</title>"));
    EXPECT_TRUE(orderWindows().isEmpty());

    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml("<p>control</p>");
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(man.OpenOrderWindow("data:text/html,<title>one</title>"));
    ASSERT_EQ(orderWindows().size(), 1);
    TBrixoWebWindow *window = orderWindows().front();
    EXPECT_EQ(window->size(), QSize(600, 400));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->page()->profile(), ApplicationWebProfile()) << "the session's login holds in it";

    // Brought back to the front after another window took it.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == &other; }, 30000));
    TZorDBMan::BringOrderWindowToFront(&host);
    EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == window; }, 30000));
    other.close();

    ASSERT_TRUE(man.OpenOrderWindow("data:text/html,<title>two</title>"));
    ASSERT_EQ(orderWindows().size(), 1);
    EXPECT_EQ(orderWindows().front(), window);
    EXPECT_TRUE(testsupport::waitUntil([&] { return window->windowTitle() == u"two"; }, 30000));
    EXPECT_EQ(window->windowTitle(), "two");
    // A closed window goes, and the next address gets a new one.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(orderWindows().isEmpty());
    ASSERT_TRUE(man.OpenOrderWindow("data:text/html,<title>three</title>"));
    ASSERT_EQ(orderWindows().size(), 1);
    orderWindows().front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The screen sends its small browser to the control page just before the
// upload, which gives the event loop no turn; when that page is still on
// its way as the order page is asked for, the window waits for it instead
// of failing.
TEST(ZorAdapters, TheOrderWindowWaitsForThePageStillLoading)
{
    HeldPage control;
    TBrixoWebPage page;
    TZorBrowserHost host(&page);
    TZorDBMan man(noServer());
    man.BindBrowser(&host);
    host.navigate(control.url());
    // The page answers only once the window has been asked for.
    QTimer::singleShot(0, &control, [&control] { control.release(); });
    ASSERT_TRUE(man.OpenOrderWindow("data:text/html,<title>order</title>"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"BrixoOrder")
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
