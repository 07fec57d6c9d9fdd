#include "shared/web/WebProfile.h"
#include "shared/web/ZorBrowserHost.h"
#include "shared/widgets/ZorLogMemo.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

TZorDBManContext noServer()
{
    return {};
}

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
        for (int i = 0; i < 300 && answers == 0; ++i)
            QTest::qWait(100);
        EXPECT_EQ(answers, 1) << c.html;
        EXPECT_EQ(man.BrowserResult, c.result) << c.html;
    }
}

} // namespace
