/*
 * Checks the work window's tabs and surroundings. Captions set on a screen appear on its own tab
 * and, while that tab is active, as the window title. A screen's close request is only scheduled
 * and runs later. Further tests cover the top-window panel with its one-time balloon, docking only
 * screens of known classes, and the placement saved in the frmBrixoWork section. The last test
 * works without the fixture and checks the single program-wide window made by
 * EnsureBrixoWorkWindow.
 */
#include "tests/main/shell/WorkWindowFixture.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

namespace {

using WorkWindow = WorkWindowFixture;

TEST_F(WorkWindow, TabCaptionGoesToTheScreensOwnTabAndToTheWindowWhileActive)
{
    openOrun(2);
    // After two opens the second screen is active, so its caption is the title.
    EXPECT_EQ(work->windowTitle(), "Orun2");
    // Renaming the inactive first tab changes its text but leaves the title alone.
    EXPECT_TRUE(work->SetTabCaption(tabs().FormAt(0), QStringLiteral("ページA")));
    EXPECT_EQ(captions(), (QStringList{"ページA", "Orun2"}));
    EXPECT_EQ(work->windowTitle(), "Orun2");
    work->SetTabCaption(tabs().FormAt(1), QStringLiteral("ページB"));
    EXPECT_EQ(work->windowTitle(), "ページB");
    // Activating tab 0 copies its caption into the title.
    tabs().Activate(0);
    EXPECT_EQ(work->windowTitle(), "ページA");
    // A screen without a tab changes nothing.
    FakeSingleton stray(QStringLiteral("TfrmOrun"), QStringLiteral("stray"), log, nullptr);
    // The call still reports true for a screen no tab holds, and every caption stays as it was.
    EXPECT_TRUE(work->SetTabCaption(&stray, QStringLiteral("x")));
    EXPECT_EQ(captions(), (QStringList{"ページA", "ページB"}));
}

// A screen asks for its caption and close through its base, which reaches the
// window that made it; one no window made asks nothing of any.
TEST_F(WorkWindow, ScreensReachTheirOwnTabThroughTheirBase)
{
    openOrun(2);
    TBrixoCustomForm *first = tabs().FormAt(0);
    first->SetTabCaption(QStringLiteral("ページA"));
    EXPECT_EQ(captions(), (QStringList{"ページA", "Orun2"}));

    // This screen has the window as parent but was not opened by it, so its requests find no tab
    // and schedule no close.
    FakeSingleton stray(QStringLiteral("TfrmOrun"), QStringLiteral("stray"), log, work);
    stray.SetTabCaption(QStringLiteral("x"));
    stray.CloseTabLater();
    EXPECT_FALSE(work->CloseTabPending());
    EXPECT_EQ(captions(), (QStringList{"ページA", "Orun2"}));

    // The close is only scheduled here; the tab goes once waitForDeferredClose lets it run, and
    // the fake logs the screen's close.
    first->CloseTabLater();
    EXPECT_TRUE(work->CloseTabPending());
    waitForDeferredClose();
    EXPECT_EQ(captions(), QStringList{"Orun2"});
    EXPECT_TRUE(log.contains("Orun1:close work"));
}

TEST_F(WorkWindow, StatusPanelSwitchesToTheTopWindowAndEndsTheHint)
{
    auto *panel = work->findChild<QPushButton *>(QStringLiteral("pnlGotoTop"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), "トップ画面へ");
    // One click shows the top window once and clears the topGamen flag passed in through the
    // context.
    panel->click();
    EXPECT_EQ(top.topShown, 1);
    EXPECT_FALSE(topGamen);
}

TEST_F(WorkWindow, BalloonOverTheTopPanelUntilTheUserHasSwitchedOnce)
{
    QWidget *plTop = work->findChild<QWidget *>(QStringLiteral("plTop"));
    ASSERT_NE(plTop, nullptr);
    QEvent enter(QEvent::Enter);
    // Sending Enter directly shows the balloon at once, without real mouse movement.
    QCoreApplication::sendEvent(plTop, &enter);
    EXPECT_EQ(QToolTip::text(), "このボタンをクリックするとTOP画面へ切替出来ます");
    // A click anywhere closes it.
    QTest::mouseClick(work, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([] { return !QToolTip::isVisible(); }, 2000));

    // After one switch to the top window, entering the panel again brings no balloon.
    work->sbtnGotoTopClick();
    QCoreApplication::sendEvent(plTop, &enter);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(WorkWindow, ScreenOfAnUnknownClassIsNotDocked)
{
    auto *other = new FakeSingleton(QStringLiteral("TfrmSomething"), QStringLiteral("other"), log, work);
    // A form of an unknown class stays outside the frmDisplay stack and is shown as its own
    // top-level window.
    tabs().AddForm(other, QString());
    EXPECT_EQ(work->findChild<QStackedWidget *>(QStringLiteral("frmDisplay"))->indexOf(other), -1);
    EXPECT_TRUE(other->isWindow());
    EXPECT_TRUE(other->isVisible());
    // A known screen opened afterwards becomes tab 1 and is docked in the stack.
    work->Open(TBrixoScreen::BrixoGuide, {});
    EXPECT_NE(work->findChild<QStackedWidget *>(QStringLiteral("frmDisplay"))->indexOf(tabs().FormAt(1)), -1);
}

TEST_F(WorkWindow, KeepsItsPlaceInBrixoWIni)
{
    platform::IniFile place;
    // CRLF-separated ini text, using the key spellings TOP and MaxMized that the window reads.
    place.setText("[frmBrixoWork]\r\nTOP=20\r\nLeft=10\r\nWidth=700\r\nHeight=500\r\nMaxMized=0\r\n");
    TBrixoWorkContext c = context();
    c.Ini = &place;
    QPointer<TfrmBrixoWork> window = new TfrmBrixoWork(c);
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->size(), QSize(700, 500));
    EXPECT_EQ(window->pos(), QPoint(10, 20));
    window->show();
    window->resize(640, 480);
    window->move(30, 40);
    // Closing writes the current geometry; after the flushed deferred delete the QPointer is null,
    // so the window deleted itself.
    EXPECT_TRUE(window->close());
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(place.readInteger("frmBrixoWork", "Width", 0), 640);
    EXPECT_EQ(place.readInteger("frmBrixoWork", "Height", 0), 480);
    EXPECT_EQ(place.readInteger("frmBrixoWork", "Left", 0), 30);
    EXPECT_EQ(place.readInteger("frmBrixoWork", "TOP", 0), 40);
    // A window that is not maximised stores MaxMized as "0" together with its size and position.
    EXPECT_EQ(place.readString("frmBrixoWork", "MaxMized", ""), "0");
}

TEST_F(WorkWindow, MaximisedByDefaultAndThenKeepsOnlyThat)
{
    // The fixture's window read the empty BrixoW.ini.
    EXPECT_TRUE(work->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(work->close());
    flushDeletes();
    // A maximised window writes only MaxMized, with no size or position keys.
    EXPECT_EQ(ini.readSection("frmBrixoWork"), QStringList{"MaxMized"});
    EXPECT_EQ(ini.readString("frmBrixoWork", "MaxMized", ""), "1");
}

TEST_F(WorkWindow, ShownAgainFromMinimisedKeepsItsMaximisedState)
{
    // Minimised on top of maximised; ShowWorkWindow must drop only the minimised flag.
    work->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    work->ShowWorkWindow();
    EXPECT_FALSE(work->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(work->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(work->isVisible());
}

TEST(ProgramWorkWindow, OneAtATimeAndGoneOnceClosed)
{
    FakeTopLink top;
    FakeScreens screens;
    // No program window exists before the first Ensure call, and a second call returns the same
    // window.
    EXPECT_EQ(BrixoWorkWindow(), nullptr);
    TfrmBrixoWork *first = EnsureBrixoWorkWindow(&top, &screens);
    EXPECT_EQ(EnsureBrixoWorkWindow(&top, &screens), first);
    EXPECT_EQ(BrixoWorkWindow(), first);
    // Creating the window reports true to the top link once. After close the window is
    // unregistered at once, but false is reported only when the deferred delete runs.
    EXPECT_EQ(top.gotoSub, QList<bool>{true});
    EXPECT_TRUE(first->close());
    EXPECT_EQ(BrixoWorkWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(top.gotoSub, (QList<bool>{true, false}));
}

} // namespace
