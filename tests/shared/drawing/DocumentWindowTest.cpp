// The "open this document" seam: the associated program, else the program's
// document window, else an error box that names the file; with the system's
// opener decided on what the desktop answers, whenever it answers.
#include "shared/drawing/DocumentWindow.h"

#include "platform/ScriptedUserInterface.h"
#include "tests/shared/drawing/ListedDocumentWindow.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using drawingfakes::ListedDocumentWindow;

struct DocumentCase {
    const char *name;
    bool opens;     // the associated program opens the file
    bool installed; // a document window is installed
    bool windowShows;
    bool shown;      // expected answer
    bool inWindow;   // expected: the window was asked
    bool errorTold;  // expected: one error box naming the file
};

class DocumentSeam : public ::testing::TestWithParam<DocumentCase> {
protected:
    void TearDown() override { brixo::SetDocumentWindow(nullptr); }
};

TEST_P(DocumentSeam, AssociatedProgramThenDocumentWindowThenError)
{
    const DocumentCase &c = GetParam();
    const QString file = QStringLiteral("/tmp/pdfs/SFA_260315102030_7.pdf");
    ListedDocumentWindow window;
    window.answer = c.windowShows;
    brixo::SetDocumentWindow(c.installed ? &window : nullptr);
    platform::ScriptedUserInterface ui;
    QStringList opened;
    brixo::TDocumentShow how;
    how.OpenDocument = [&](const QString &target) {
        opened << target;
        return c.opens ? platform::StartResult{true, QString(), 7}
                       : platform::StartResult{false, QStringLiteral("関連付けされたプログラムがありません"), 0};
    };
    how.Ui = &ui;

    EXPECT_EQ(brixo::ShowDocument(file, how), c.shown);
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_EQ(window.shown, c.inWindow ? QStringList{file} : QStringList{});
    ASSERT_EQ(ui.messages().size(), c.errorTold ? 1 : 0);
    if (c.errorTold) {
        EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
        // The file, and why the program did not open it.
        EXPECT_EQ(ui.messages()[0].text,
                  QStringLiteral("起動に失敗しました：") + file + QStringLiteral("\r\n関連付けされたプログラムがありません"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentSeam,
                         ::testing::Values(DocumentCase{"ProgramOpensIt", true, true, true, true, false, false},
                                           DocumentCase{"NoProgramWindowShows", false, true, true, true, true, false},
                                           DocumentCase{"NoProgramWindowFails", false, true, false, false, true, true},
                                           DocumentCase{"NoProgramNoWindow", false, false, true, false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

class DocumentSeamOnTheDesktop : public ::testing::Test {
protected:
    void TearDown() override { brixo::SetDocumentWindow(nullptr); }
};

// The system's opener for documents made at once, each planned to end
// otherwise: a failure at once, after 3 s or 6 s, or a crash shows its
// document in the window exactly once, after the call has returned; a
// success shows nothing.
TEST_F(DocumentSeamOnTheDesktop, EachFailureShowsItsDocumentOnceWheneverItComes)
{
    using testsupport::DesktopOpener;
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    ListedDocumentWindow window;
    brixo::SetDocumentWindow(&window);
    DesktopOpener desktop;
    struct End {
        QString plan;
        bool shown;
    };
    const QList<End> ends{{DesktopOpener::FailsAfter(0), true},
                          {DesktopOpener::FailsAfter(3), true},
                          {DesktopOpener::FailsAfter(6, 4), true},
                          {DesktopOpener::SucceedsAfter(3), false},
                          {DesktopOpener::CrashesAfter(3), true}};
    const QString dir = testsupport::freshFolder(QStringLiteral("pdfs"));
    QStringList files, failing;
    for (int i = 0; i < ends.size(); ++i) {
        const QString name = QStringLiteral("SFA_260315102030_%1.pdf").arg(i);
        desktop.Plan(name, ends[i].plan);
        files << dir + u'/' + name;
        testsupport::writeFile(files.last(), "%PDF-1.4\n");
        if (ends[i].shown)
            failing << files.last();
    }
    for (const QString &file : files)
        EXPECT_TRUE(brixo::ShowDocument(file));
    EXPECT_TRUE(window.shown.isEmpty());

    ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Calls() == 5 && desktop.AllEnded(); }));
    QStringList targets = desktop.Targets();
    targets.sort();
    EXPECT_EQ(targets, files);
    QStringList shown = window.shown;
    shown.sort();
    EXPECT_EQ(shown, failing);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// No program for the type: the window shows the document at once and no
// opener starts; one the window cannot show is told, naming the file.
TEST_F(DocumentSeamOnTheDesktop, WithoutAProgramTheWindowShowsItAtOnce)
{
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    ListedDocumentWindow window;
    brixo::SetDocumentWindow(&window);
    const testsupport::DesktopOpener desktop(false);
    const QString file = testsupport::freshFolder(QStringLiteral("pdfs")) + QStringLiteral("/BPM26-000042_12.pdf");
    testsupport::writeFile(file, "%PDF-1.4\n");
    EXPECT_TRUE(brixo::ShowDocument(file));
    EXPECT_EQ(window.shown, QStringList{file});
    window.answer = false;
    EXPECT_FALSE(brixo::ShowDocument(file, {{}, &ui}));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("起動に失敗しました：") + file +
                                         QStringLiteral("\r\n関連付けされたプログラムがありません"));
    EXPECT_EQ(desktop.Calls(), 0);
}

// A late failure belongs to the document, not to who asked: the same file
// asked for twice is two requests, each shown once when its opener fails;
// with no window to show it, the user then in place is told.
TEST_F(DocumentSeamOnTheDesktop, ALateFailureIsOneRequestsOwn)
{
    using testsupport::DesktopOpener;
    ListedDocumentWindow window;
    brixo::SetDocumentWindow(&window);
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    DesktopOpener desktop;
    desktop.Plan(DesktopOpener::AtGate());
    const QString file = testsupport::freshFolder(QStringLiteral("pdfs")) + QStringLiteral("/SFA_260315102030_7.pdf");
    testsupport::writeFile(file, "%PDF-1.4\n");
    {
        // Whoever asked is gone before the opener ends.
        platform::ScriptedUserInterface caller;
        EXPECT_TRUE(brixo::ShowDocument(file, {{}, &caller}));
        EXPECT_TRUE(brixo::ShowDocument(file, {{}, &caller}));
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Calls() == 2; }));
    for (int call : {0, 1}) {
        desktop.OpenGate(call, 3);
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Ended(call); }));
        EXPECT_EQ(window.shown.size(), call + 1);
    }
    EXPECT_EQ(window.shown, (QStringList{file, file}));

    brixo::SetDocumentWindow(nullptr);
    EXPECT_TRUE(brixo::ShowDocument(file));
    ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Calls() == 3; }));
    desktop.OpenGate(2, 4);
    ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Ended(2); }));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("起動に失敗しました：") + file +
                                         QStringLiteral("\r\n関連付けされたプログラムがありません"));
}

} // namespace
