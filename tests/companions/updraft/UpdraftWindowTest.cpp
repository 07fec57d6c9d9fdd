// The updater's window: its controls as the program shows them, the clicks
// it forwards, and the road run from its first showing.
#include "companions/updraft/UpdraftMain.h"
#include "tests/companions/updraft/UpdraftFixture.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace updraft;

namespace {

// Looks up a widget by object name and type; a missing one is reported as a test failure that
// names it.
template <class T> T *child(QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST_F(UpdraftFixture, WindowShowsTheControlsOfTheToolWindow)
{
    const QString url = QString::fromStdString(http.url("/setup.exe"));
    // Constructed but not shown, so the road has not run and the controls are in their first
    // state.
    TfrmMain window(context({url, "TfrmBrixowMain"}));
    EXPECT_EQ(window.windowTitle(), "Updraft");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto *address = child<QLabel>(window, "ibDLFileURL");
    EXPECT_EQ(address->text(), url);
    EXPECT_FALSE(address->isEnabled());
    struct Button {
        const char *name;
        const char *text;
        bool shown;
    };
    for (const Button &b : {Button{"btnStop", "中止(&B)", true}, Button{"btnStart", "開始(&S)", false},
                            Button{"btnClose", "閉じる(&Q)", false}}) {
        auto *button = child<QPushButton>(window, b.name);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text)) << b.name;
        EXPECT_EQ(!button->isHidden(), b.shown) << b.name;
    }
    EXPECT_TRUE(child<QProgressBar>(window, "ProgressBar")->isHidden());
    EXPECT_TRUE(child<QPlainTextEdit>(window, "memLog")->isReadOnly());

    // The click goes through the window to the controller's stop handler.
    QTest::mouseClick(child<QPushButton>(window, "btnStop"), Qt::LeftButton);
    EXPECT_TRUE(window.Controller().StopRequested);
}

TEST_F(UpdraftFixture, ShownWindowRunsTheRoadAndCloses)
{
    TfrmMain window(context({QString::fromStdString(http.url("/setup.exe")), "TfrmBrixowMain"}));
    QSignalSpy closed(&window, &TfrmMain::closed);
    // Showing the window starts the road; the test waits up to 30 s for the closed signal.
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return closed.size() == 1; }, 30000));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(startedFiles, QStringList{target()});
    EXPECT_EQ(child<QLabel>(window, "plProgress")->text(), QStringLiteral("ダウンロード終了"));
    EXPECT_TRUE(child<QPlainTextEdit>(window, "memLog")->toPlainText().contains("HTTP/1.1 200 OK"));
    EXPECT_EQ(child<QProgressBar>(window, "ProgressBar")->value(), int(installer.size()));
}

TEST_F(UpdraftFixture, FailedTransferLeavesTheWindowOpenWithItsCloseButton)
{
    // The body is cut after 1000 bytes, so the transfer fails and leaves the window open.
    setRoute("/setup.exe", {200, installer, false, 1000});
    TfrmMain window(context({QString::fromStdString(http.url("/setup.exe")), "TfrmBrixowMain"}));
    QSignalSpy closed(&window, &TfrmMain::closed);
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ui.messages().size() == 1; }, 30000));
    // Lets pending events run, so visibility and buttons reflect the state after the message.
    QTest::qWait(0);
    EXPECT_TRUE(window.isVisible());
    auto *close = child<QPushButton>(window, "btnClose");
    EXPECT_FALSE(close->isHidden());
    EXPECT_TRUE(child<QPushButton>(window, "btnStop")->isHidden());
    QTest::mouseClick(close, Qt::LeftButton);
    // Pressing close emits closed exactly once.
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(target()));
}
