/*
 * Builds one shown work window per test over the fixture's fakes and removes it afterwards.
 * Helpers read its tab bar, click a tab's close button, collect the scripted messages and open
 * screens through the window's Open. SetUp installs the scripted user interface before the window
 * exists, so questions asked while it is built or shown go to the script. TearDown deletes the
 * window and then delivers pending deferred deletes, so nothing outlives the fakes it points to.
 */
#include "tests/main/shell/WorkWindowFixture.h"

#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

void WorkWindowFixture::SetUp()
{
    // Installed before the window is constructed, so even its first questions are answered by ui.
    scope = std::make_unique<platform::ScopedUserInterface>(ui);
    // Both open-count limits are set before the window reads setInfo through its context.
    setInfo.OrunOpenNum = 3;
    setInfo.PeltOpenNum = 3;
    screens.offered = {TBrixoScreen::Setting};
    work = new TfrmBrixoWork(context());
    work->show();
}

void WorkWindowFixture::TearDown()
{
    // work is a QPointer, so data() is null once the window has deleted itself (for example after
    // close()), and deleting null does nothing.
    delete work.data();
    // Objects queued with deleteLater are destroyed now, while the fakes they may reference still
    // exist.
    flushDeletes();
}

TBrixoWorkContext WorkWindowFixture::context()
{
    TBrixoWorkContext c;
    // The context holds only addresses of fixture members, so it stays valid for the fixture's
    // lifetime; a test may swap a single pointer such as Ini.
    c.Top = &top;
    c.Screens = &screens;
    c.Jobs = &jobs;
    c.Ini = &ini;
    c.SetInfo = &setInfo;
    c.WorkTopGamen = &topGamen;
    return c;
}

void WorkWindowFixture::flushDeletes()
{
    // A null receiver sends the DeferredDelete events of every object, so each pending deleteLater
    // runs without returning to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WorkWindowFixture::waitForDeferredClose()
{
    // Until the close timer has run, however slow the machine.
    QTest::qWait(150);
    // The window may already be gone, which the QPointer reports as null; the pending close gets
    // up to 10000 ms.
    EXPECT_TRUE(testsupport::waitUntil([this] { return !work || !work->CloseTabPending(); }, 10000));
    flushDeletes();
}

QStringList WorkWindowFixture::captions()
{
    QStringList list;
    for (int i = 0; i < tabBar()->count(); ++i)
        list << tabBar()->tabText(i);
    return list;
}

void WorkWindowFixture::clickClose(int index)
{
    // Each tab's close button sits on its left side; the assertion ends the helper if the tab has
    // none.
    auto *button = qobject_cast<QAbstractButton *>(tabBar()->tabButton(index, QTabBar::LeftSide));
    ASSERT_NE(button, nullptr);
    button->click();
    // Closing may deleteLater the screen, so deletes are flushed before the caller inspects the
    // tabs.
    flushDeletes();
}

QStringList WorkWindowFixture::messageTexts() const
{
    QStringList texts;
    for (const platform::MessageRequest &m : ui.messages())
        texts << m.text;
    return texts;
}

TBrixoCustomForm *WorkWindowFixture::openOrun(int count, QWidget *sender)
{
    TBrixoOpenRequest request;
    request.Sender = sender;
    request.Code = QStringLiteral("CODE");
    TBrixoCustomForm *last = nullptr;
    // Each pass opens another Orun screen with the same code; with count 0 the result stays
    // nullptr.
    for (int i = 0; i < count; ++i)
        last = work->Open(TBrixoScreen::Orun, request);
    return last;
}

void WorkWindowFixture::openSaved(TBrixoScreen kind, const QString &folder, const QString &file)
{
    TBrixoOpenRequest request;
    request.Folder = folder;
    request.FileName = file;
    work->Open(kind, request);
}

void WorkWindowFixture::openList(const QString &code, const QString &name, const TOrunParts *part)
{
    TBrixoOpenRequest request;
    request.CatalogCode = code;
    request.PartName = name;
    request.Part = part;
    work->Open(TBrixoScreen::KikakugaiList, request);
}
