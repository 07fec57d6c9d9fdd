// The "show this drawing" seam: the drawing window unless the user chose
// the associated program; where that program is none or fails, at once or
// later, a document window.
#include "shared/drawing/DrawingWindow.h"

#include "platform/ScriptedUserInterface.h"
#include "shared/drawing/DocumentWindow.h"
#include "tests/shared/drawing/ListedDocumentWindow.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class FakeWindow : public IDrawingWindow {
public:
    bool answer = true;
    QStringList shown;
    bool ShowDrawing(const QString &pdf, const QString &code) override
    {
        shown << pdf + u'|' + code;
        return answer;
    }
    void Blank() override {}
    void Close() override {}
    bool IsOpen() const override { return !shown.isEmpty(); }
};

struct ShowCase {
    const char *name;
    bool installed;
    bool associated; // the user's switch
    bool windowShows;
    bool programOpens;
    bool documentWindowShows;
    bool inWindow;         // expected: the window took it
    bool opened;           // expected: the associated program was asked
    bool inDocumentWindow; // expected: a document window took it
    bool shown;            // expected answer
};

class SeamWindows : public ::testing::Test {
protected:
    void TearDown() override
    {
        brixo::SetDrawingWindow(nullptr);
        brixo::SetDocumentWindow(nullptr);
    }
};

class DrawingSeam : public SeamWindows, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(DrawingSeam, WindowOrAssociatedProgramOrDocumentWindow)
{
    const ShowCase &c = GetParam();
    FakeWindow window;
    window.answer = c.windowShows;
    brixo::SetDrawingWindow(c.installed ? &window : nullptr);
    drawingfakes::ListedDocumentWindow documents;
    documents.answer = c.documentWindowShows;
    brixo::SetDocumentWindow(&documents);
    QStringList opened;
    brixo::TDrawingShow how;
    how.OpenDocument = [&](const QString &file) {
        opened << file;
        return c.programOpens ? platform::StartResult{true, QString()}
                              : platform::StartResult{false, QStringLiteral("関連付けされたプログラムがありません")};
    };
    how.UseAssociatedProgram = [&] { return c.associated; };
    const platform::StartResult result = brixo::ShowDrawingPdf("/tmp/QEX_A.pdf", "SFA-S45C-D20", how);
    EXPECT_EQ(result.started, c.shown);
    EXPECT_EQ(result.error, c.shown ? QString() : QStringLiteral("関連付けされたプログラムがありません"));
    EXPECT_EQ(!window.shown.isEmpty() && c.windowShows, c.inWindow);
    EXPECT_EQ(opened, c.opened ? QStringList{"/tmp/QEX_A.pdf"} : QStringList{});
    EXPECT_EQ(!documents.shown.isEmpty() && c.documentWindowShows, c.inDocumentWindow);
    // The drawing window is asked only where the switch allows, a document
    // window only where the program failed.
    EXPECT_EQ(window.shown, c.installed && !c.associated ? QStringList{"/tmp/QEX_A.pdf|SFA-S45C-D20"} : QStringList{});
    EXPECT_EQ(documents.shown, c.opened && !c.programOpens ? QStringList{"/tmp/QEX_A.pdf"} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawingSeam,
    ::testing::Values(ShowCase{"NoWindow", false, false, true, true, true, false, true, false, true},
                      ShowCase{"Window", true, false, true, true, true, true, false, false, true},
                      ShowCase{"UserChoseTheProgram", true, true, true, true, true, false, true, false, true},
                      ShowCase{"WindowCannotShow", true, false, false, true, true, false, true, false, true},
                      ShowCase{"ChosenProgramFails", true, true, true, false, true, false, true, true, true},
                      ShowCase{"NoWindowNoProgram", false, false, true, false, true, false, true, true, true},
                      ShowCase{"NothingShowsIt", true, true, true, false, false, false, true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The switch on, the system's opener: no program for PDF files shows the
// drawing in a document window without an opener; a program that fails
// after the drawing was handed over still shows it there, once.
using DrawingSeamOnTheDesktop = SeamWindows;

TEST_F(DrawingSeamOnTheDesktop, TheChosenProgramsAbsenceOrLateFailureShowsADocumentWindow)
{
    using testsupport::DesktopOpener;
    platform::ScriptedUserInterface ui;
    const platform::ScopedUserInterface scope(ui);
    FakeWindow window;
    brixo::SetDrawingWindow(&window);
    drawingfakes::ListedDocumentWindow documents;
    brixo::SetDocumentWindow(&documents);
    const QString pdf = testsupport::freshFolder(QStringLiteral("qex")) + QStringLiteral("/QEX_A.pdf");
    testsupport::writeFile(pdf, "%PDF-1.4\n");
    const brixo::TDrawingShow how{{}, [] { return true; }};
    {
        const DesktopOpener desktop(false);
        EXPECT_TRUE(brixo::ShowDrawingPdf(pdf, "SFA-S45C-D20", how).started);
        EXPECT_EQ(documents.shown, QStringList{pdf});
        EXPECT_EQ(desktop.Calls(), 0);
    }
    documents.shown.clear();
    {
        DesktopOpener desktop;
        desktop.Plan(DesktopOpener::AtGate());
        EXPECT_TRUE(brixo::ShowDrawingPdf(pdf, "SFA-S45C-D20", how).started);
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Calls() == 1; }));
        EXPECT_TRUE(documents.shown.isEmpty());
        desktop.OpenGate(0, 3);
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.Ended(0); }));
        EXPECT_EQ(documents.shown, QStringList{pdf});
        EXPECT_EQ(desktop.Targets(), QStringList{pdf});
    }
    EXPECT_TRUE(window.shown.isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace
