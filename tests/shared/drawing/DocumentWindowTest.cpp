// The "open this document" seam: the associated program, else the program's
// document window, else an error box that names the file.
#include "shared/drawing/DocumentWindow.h"

#include "platform/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

class ListedDocumentWindow : public IDocumentWindow {
public:
    bool answer = true;
    QStringList shown;
    bool ShowDocument(const QString &path) override
    {
        shown << path;
        return answer;
    }
};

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

} // namespace
